// The calculator engine's formulas, written once over the arithmetic that
// rounds them: HardwareArithmetic (the x87 unit) or SoftArithmetic (MPFR).
// The order of every operation is fixed here, so both give the same bits.
#pragma once

#include "tavik/errors.h"
#include "tavik/extended.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace tavik {

template <class A> struct ErlangFormulas {
    // The arithmetic's own values: long double on the x87 unit, and the
    // engine's Extended on MPFR.
    using Extended = typename A::Value;

    // Factorial(1755) overflows, so no evaluation ever gets past the term 1755.
    static constexpr int32_t kTermLimit = 1756;

    // The relative tolerance of the traffic bisection: the extended value
    // nearest to 0.0001.
    static constexpr Extended kTolerance = literals::Exact<Extended>("0xd.1b71758e219652cp-17");

    // The partial sums of B(n, a) for one traffic a, term by term.
    //
    // It reproduces the rounding of the textbook evaluation bit for bit while
    // doing O(1) work per term:
    //  - Factorial(k) = k x Factorial(k - 1) exactly, because Factorial builds
    //    its product in ascending order;
    //  - the sum of B(n, a) is the first n + 1 partial sums of B(n + 1, a);
    //  - IntegerPower(a, k) = IntegerPower(a, k - 2^t) x a^(2^t), t the top bit
    //    of k: repeated squaring from the low bits multiplies the squares of
    //    the set bits in ascending order, so the product over the bits below t
    //    is IntegerPower(a, k - 2^t), and a^(2^t) is the same chain of squares.
    // Each fault therefore comes from the same operation as in the textbook
    // order.
    class Series {
    public:
        explicit Series(Extended a) : squares_{a} {}

        // Adds the term k = terms(), a^k / k!, to the sum.
        void AddTerm() {
            const int32_t k = count_;
            if (k >= kTermLimit) {
                throw EOverflow(); // unreachable: Factorial(1755) overflowed already
            }
            if (k == 0) {
                powers_[0] = 1;
            } else {
                const int t = 31 - __builtin_clz(static_cast<uint32_t>(k));
                if (t > top_) {
                    squares_[t] = A::Mul(squares_[t - 1], squares_[t - 1]);
                    top_ = t;
                }
                powers_[k] = A::Mul(powers_[k - (int32_t{1} << t)], squares_[t]);
                factorial_ = A::Mul(static_cast<Extended>(k), factorial_);
            }
            sum_ = A::Add(A::Div(powers_[k], factorial_), sum_);
            ++count_;
        }

        int32_t terms() const { return count_; }

        // B(n, a) for n = terms() - 1: a^n / (n! x sum).
        Extended Blocking() const { return A::Div(powers_[count_ - 1], A::Mul(factorial_, sum_)); }

    private:
        std::array<Extended, 32> squares_; // a^(2^t)
        int top_ = 0;
        std::array<Extended, kTermLimit> powers_;
        Extended factorial_ = 1;
        Extended sum_ = 0;
        int32_t count_ = 0;
    };

    // B(n, a) by the textbook steps for n < 0, where the sum has no terms.
    static Extended BlockingWithoutTerms(int32_t n, Extended a) {
        const Extended p = IntegerPower(a, n);
        const Extended d = A::Mul(Factorial(n), Extended{0});
        return A::Div(p, d);
    }

    static Extended Factorial(int32_t n) {
        Extended r = 1;
        for (int32_t i = 1; i <= n; ++i) {
            r = A::Mul(static_cast<Extended>(i), r);
        }
        return r;
    }

    static Extended IntegerPower(Extended base, int32_t exponent) {
        base = A::Round(base);
        Extended result = 1;
        // |exponent| as unsigned 32 bits, so -2^31 gives 2^31.
        uint32_t e =
            exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent);
        if (e == 0) {
            return 1;
        }
        Extended x = base;
        for (;;) {
            const bool bit = (e & 1u) != 0;
            e >>= 1;
            if (bit) {
                result = A::Mul(result, x);
            }
            if (e == 0) {
                break;
            }
            x = A::Mul(x, x);
        }
        return exponent < 0 ? A::Div(Extended{1}, result) : result;
    }

    static Extended BlockingProbability(int32_t n, Extended a) {
        a = A::Round(a);
        if (n < 0) {
            return BlockingWithoutTerms(n, a);
        }
        Series series(a);
        while (series.terms() <= n) {
            series.AddTerm();
        }
        return series.Blocking();
    }

    static int32_t FindChannelCount(Extended a, Extended target) {
        a = A::Round(a);
        target = A::Round(target);
        // Every candidate's sum extends the previous one's, so one series
        // serves the whole search.
        Series series(a);
        series.AddTerm();
        int32_t n = 0;
        for (;;) {
            if (__builtin_add_overflow(n, 1, &n)) {
                throw EIntOverflow();
            }
            series.AddTerm();
            const Extended b = series.Blocking();
            if (target >= b) {
                return n;
            }
        }
    }

    static Extended FindOfferedTraffic(int32_t n, Extended target) {
        target = A::Round(target);
        int32_t twice = 0;
        if (__builtin_mul_overflow(n, 2, &twice)) {
            throw EIntOverflow();
        }
        Extended low = 0;
        Extended high = static_cast<Extended>(twice);
        for (;;) {
            // Three separate (low + high) / 2, not one kept midpoint: each
            // rounds on its own, and the window's figures depend on those
            // roundings.
            Extended mid = A::Div(A::Add(low, high), 2);
            const Extended b = BlockingProbability(n, mid);
            if (b == target) {
                return mid;
            }
            const Extended lastLow = low;
            const Extended lastHigh = high;
            if (target < b) {
                high = A::Div(A::Add(low, high), 2);
            }
            if (target > b) {
                low = A::Div(A::Add(low, high), 2);
            }
            mid = A::Div(A::Add(low, high), 2);
            const Extended r = A::Div(Abs(A::Sub(b, target)), target);
            if (r < kTolerance) {
                return mid;
            }
            // low only rises and high only falls, each to a point between
            // them, and there are finitely many extended values: so either the
            // loop exits or a probe leaves both ends where they were. From
            // then on every probe is the same point with the same blocking,
            // and the loop would spin forever.
            if (low == lastLow && high == lastHigh) {
                throw ENoConvergence();
            }
        }
    }

    static Extended FindOfferedTrafficPrecise(int32_t n, Extended target) {
        target = A::Round(target);
        if (n < 1) {
            throw EOutOfDomain("the channel count must be at least 1");
        }
        if (!(target > 0 && target < 1)) {
            throw EOutOfDomain("the loss must lie strictly between 0 and 1");
        }
        // B(n, 0) = 0 <= target, and B(n, A) > 1 - n/A for A > n, so the
        // blocking at n / (1 - target) already exceeds the target.
        Extended low = 0;
        Extended high = A::Div(static_cast<Extended>(n), A::Sub(1, target));
        for (;;) {
            const Extended mid = A::Div(A::Add(low, high), 2);
            if (mid == low || mid == high) {
                return low;
            }
            if (BlockingProbability(n, mid) <= target) {
                low = mid;
            } else {
                high = mid;
            }
        }
    }
};

} // namespace tavik
