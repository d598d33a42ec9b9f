// A word-for-word transcription of the Erlang B evaluation and its searches,
// kept as the reference the shipped engine is compared against. It is slow on
// purpose: every factorial and every power is computed from scratch.
//
// Ops decides how faults are detected: CheckedOps tests each result (as the
// engine does), FlagOps reads the hardware's sticky exception flags after
// each operation, an independent way of finding the first faulting operation.
#pragma once

#include "tavik/extended.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace literal {

using tavik::Extended;

struct CheckedOps {
    using Extended = tavik::Extended;
    static void Begin() {}
    static Extended Add(Extended a, Extended b) { return tavik::checked::Add(a, b); }
    static Extended Sub(Extended a, Extended b) { return tavik::checked::Sub(a, b); }
    static Extended Mul(Extended a, Extended b) { return tavik::checked::Mul(a, b); }
    static Extended Div(Extended a, Extended b) { return tavik::checked::Div(a, b); }
};

// The x87 unit's own values, even where Extended80 carries the engine's.
struct FlagOps {
    using Extended = long double;
    static void Begin() { std::feclearexcept(FE_ALL_EXCEPT); }
    static void Raise() {
        const int f = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        if (f & FE_INVALID) {
            throw tavik::EInvalidOp();
        }
        if (f & FE_DIVBYZERO) {
            throw tavik::EZeroDivide();
        }
        if (f & FE_OVERFLOW) {
            throw tavik::EOverflow();
        }
    }
    // volatile pins each operation before the flag test that follows it.
    static Extended Add(Extended a, Extended b) {
        volatile Extended r = a + b;
        Raise();
        return r;
    }
    static Extended Sub(Extended a, Extended b) {
        volatile Extended r = a - b;
        Raise();
        return r;
    }
    static Extended Mul(Extended a, Extended b) {
        volatile Extended r = a * b;
        Raise();
        return r;
    }
    static Extended Div(Extended a, Extended b) {
        volatile Extended r = a / b;
        Raise();
        return r;
    }
};

template <class Ops> struct Literal {
    using Extended = typename Ops::Extended;

    static Extended Factorial(int32_t n) {
        Extended r = 1;
        for (int32_t i = 1; i <= n; ++i) {
            r = Ops::Mul(static_cast<Extended>(i), r);
        }
        return r;
    }

    static Extended IntegerPower(Extended base, int32_t exponent) {
        Extended result = 1;
        uint32_t e =
            exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent);
        if (e == 0) {
            return 1;
        }
        Extended x = base;
        for (;;) {
            const bool bit = e & 1u;
            e >>= 1;
            if (bit) {
                result = Ops::Mul(result, x);
            }
            if (e == 0) {
                break;
            }
            x = Ops::Mul(x, x);
        }
        return exponent < 0 ? Ops::Div(1, result) : result;
    }

    static Extended BlockingProbability(int32_t n, Extended a) {
        Extended sum = 0;
        for (int32_t k = 0; k <= n; ++k) {
            const Extended term = Ops::Div(IntegerPower(a, k), Factorial(k));
            sum = Ops::Add(term, sum);
        }
        const Extended p = IntegerPower(a, n);
        const Extended d = Ops::Mul(Factorial(n), sum);
        return Ops::Div(p, d);
    }

    static int32_t FindChannelCount(Extended a, Extended target) {
        Ops::Begin();
        int32_t n = 0;
        for (;;) {
            if (__builtin_add_overflow(n, 1, &n)) {
                throw tavik::EIntOverflow();
            }
            const Extended b = BlockingProbability(n, a);
            if (target >= b) {
                return n;
            }
        }
    }

    // std::nullopt where the loop would never end: a pass that leaves low and
    // high unchanged repeats itself forever.
    static std::optional<Extended> FindOfferedTraffic(int32_t n, Extended target) {
        Ops::Begin();
        int32_t twice = 0;
        if (__builtin_mul_overflow(n, 2, &twice)) {
            throw tavik::EIntOverflow();
        }
        Extended low = 0;
        Extended high = twice;
        Extended mid;
        for (;;) {
            const Extended seenLow = low;
            const Extended seenHigh = high;
            mid = Ops::Div(Ops::Add(low, high), 2);
            const Extended b = BlockingProbability(n, mid);
            if (b == target) {
                return mid;
            }
            if (target < b) {
                high = Ops::Div(Ops::Add(low, high), 2);
            }
            if (target > b) {
                low = Ops::Div(Ops::Add(low, high), 2);
            }
            mid = Ops::Div(Ops::Add(low, high), 2);
            const Extended r = Ops::Div(tavik::Abs(Ops::Sub(b, target)), target);
            // 0.0001L on the x87 unit, whatever the carrier.
            if (r < tavik::literals::Exact<Extended>("0xd.1b71758e219652cp-17")) {
                return mid;
            }
            if (low == seenLow && high == seenHigh) {
                return std::nullopt;
            }
        }
    }
};

using Reference = Literal<FlagOps>;
using Transcription = Literal<CheckedOps>;

} // namespace literal
