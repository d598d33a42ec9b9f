#include "tavik/extended.h"

#include <cfenv>
#include <fpu_control.h>

namespace tavik {

void InitFloatingPoint() {
    // Extended precision, round to nearest, every exception masked: the
    // checked operations detect faults themselves, deterministically, at the
    // operation that causes them.
    fpu_control_t cw = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                       _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);
    std::fesetround(FE_TONEAREST);
}

void ResetFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    InitFloatingPoint();
}

} // namespace tavik
