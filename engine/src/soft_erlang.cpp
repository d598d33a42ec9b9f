/*
 * Exposes the Erlang formulas in tavik::soft, each function forwarding unchanged to ErlangFormulas
 * over SoftArithmetic, so every result rounds through the MPFR-based extended arithmetic rather
 * than the hardware's.
 */
#include "tavik/soft_erlang.h"

#include "erlang_formulas.h"

namespace tavik::soft {

using Formulas = ErlangFormulas<SoftArithmetic>;

Extended Factorial(int32_t n) {
    return Formulas::Factorial(n);
}

Extended IntegerPower(Extended base, int32_t exponent) {
    return Formulas::IntegerPower(base, exponent);
}

Extended BlockingProbability(int32_t n, Extended a) {
    return Formulas::BlockingProbability(n, a);
}

int32_t FindChannelCount(Extended a, Extended target) {
    return Formulas::FindChannelCount(a, target);
}

Extended FindOfferedTraffic(int32_t n, Extended target) {
    return Formulas::FindOfferedTraffic(n, target);
}

Extended FindOfferedTrafficPrecise(int32_t n, Extended target) {
    return Formulas::FindOfferedTrafficPrecise(n, target);
}

} // namespace tavik::soft
