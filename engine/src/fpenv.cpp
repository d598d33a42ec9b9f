#include "tavik/extended.h"

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace tavik {

void InitFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
    // Extended precision, round to nearest, every exception masked: the
    // checked operations detect faults themselves, deterministically, at the
    // operation that causes them. The MPFR arithmetic needs none of this,
    // but the x87 unit still serves the planner's long double.
    fpu_control_t cw = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                       _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(cw);
#endif
    std::fesetround(FE_TONEAREST);
}

void ResetFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
    InitFloatingPoint();
}

} // namespace tavik
