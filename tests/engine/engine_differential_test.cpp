// The shipped engine against the word-for-word reference on seeded random
// inputs: every result must match to the last bit, every error in kind.
#include "error_kind.h"
#include "extended_bits.h"
#include "literal_erlang.h"
#include "tavik/erlang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

namespace {

using tavik::Extended;

// The value's 80 bits as hex, or the error's kind.
template <class F> std::string Outcome(F f) {
    try {
        std::optional<Extended> v = f();
        return v ? bits80::Bits(*v) : "no end";
    } catch (const tavik::ENoConvergence&) {
        return "no end"; // as the transcription's search that never ends
    } catch (const tavik::Error&) {
        return ErrorKind(std::current_exception());
    }
}

// Inputs spread over what matters: typical values, both signs, zero, values
// near the ends of the extended range.
class Inputs {
public:
    explicit Inputs(unsigned seed) : rng_(seed) {}

    int32_t Channels(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
    }

    Extended Traffic(int32_t n) {
        switch (Pick(10)) {
        case 0:
            return 0;
        case 1:
            return -Uniform(0, 5);
        case 2:
            return Magnitude(-4950, 4932);
        case 3:
            return -Magnitude(-4950, 4932);
        default:
            return Uniform(0, 2.5L * (n > 0 ? n : 1));
        }
    }

    Extended Target() {
        switch (Pick(12)) {
        case 0:
            return 0;
        case 1:
            return -Uniform(0, 1);
        case 2:
            return Magnitude(-4950, -10);
        case 3:
            return Uniform(0.5L, 1.5L);
        case 4:
            return -Magnitude(-4950, 0);
        default:
            return Uniform(0.0001L, 0.5L);
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    long double Draw(long double lo, long double hi) {
        return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng_);
    }
    // Values of the 80-bit format, whatever long double is; drawn in long
    // double, which on a narrow one reaches fewer of them.
    Extended Uniform(long double lo, long double hi) {
        return bits80::Nearest(static_cast<Extended>(Draw(lo, hi)));
    }
    Extended Magnitude(int lo, int hi) {
        return bits80::Nearest(static_cast<Extended>(std::pow(10.0L, Draw(lo, hi))));
    }
    std::mt19937 rng_;
};

// The reference that detects faults by the x87 unit's flags, for single
// evaluations; the searches, which repeat such evaluations many times, use the
// faster transcription with tested results. Without the x87 unit the
// transcription is the reference for both: the engine's formulas against the
// literal ones, on the one arithmetic there is.
#if defined(TAVIK_X87_LONG_DOUBLE)
using Ref = literal::Reference;
constexpr int kShare = 1;
#else
using Ref = literal::Transcription;
// The transcription evaluates every term from scratch, which on MPFR under
// an emulator takes minutes: a tenth of the single evaluations there.
constexpr int kShare = 10;
#endif

// The reference's values: the x87 unit's long double even where Extended80
// carries the engine's, and both hold every 80-bit value.
using RefValue = Ref::Extended;
RefValue In(Extended x) {
    return static_cast<RefValue>(x);
}
std::optional<Extended> Out(std::optional<RefValue> x) {
    return x ? std::optional(static_cast<Extended>(*x)) : std::nullopt;
}

TEST(EngineAgainstReference, BlockingProbability) {
    Inputs in(20261215);
    for (int i = 0; i < 500 / kShare; ++i) {
        const int32_t n = in.Channels(-5, 1800);
        const Extended a = in.Traffic(n);
        SCOPED_TRACE(testing::Message() << "n=" << n << " a=" << static_cast<double>(a));
        ASSERT_EQ(Outcome([&] { return std::optional(tavik::BlockingProbability(n, a)); }),
                  Outcome([&] {
                      literal::FlagOps::Begin();
                      return Out(Ref::BlockingProbability(n, In(a)));
                  }));
    }
}

TEST(EngineAgainstReference, IntegerPower) {
    Inputs in(7);
    for (int i = 0; i < 3000; ++i) {
        const int32_t e = in.Channels(-70000, 70000);
        const Extended x = in.Traffic(in.Channels(1, 100));
        SCOPED_TRACE(testing::Message() << "x=" << static_cast<double>(x) << " e=" << e);
        ASSERT_EQ(Outcome([&] { return std::optional(tavik::IntegerPower(x, e)); }), Outcome([&] {
                      literal::FlagOps::Begin();
                      return Out(Ref::IntegerPower(In(x), e));
                  }));
    }
}

TEST(EngineAgainstReference, FindChannelCount) {
    Inputs in(42);
    for (int i = 0; i < 300; ++i) {
        // The reference search is cubic in its result. Traffic stays below
        // 150 E, and targets that are never met or need huge groups (tiny or
        // negative targets, most negative traffic) are kept for traffic so
        // large that its powers overflow within a few dozen channels, apart
        // from the one run to the overflow at 1755 channels in the first case.
        Extended a = in.Traffic(in.Channels(0, 60));
        Extended target = in.Target();
        if (i == 0) {
            a = -2.5;
            target = -1;
        } else if (tavik::Abs(a) < EXT(1e100)) {
            target = std::max(target, EXT(1e-9));
            a = std::min(tavik::Abs(a), Extended{150});
        }
        SCOPED_TRACE(testing::Message() << "a=" << static_cast<double>(a)
                                        << " target=" << static_cast<double>(target));
        ASSERT_EQ(
            Outcome([&] { return std::optional<Extended>(tavik::FindChannelCount(a, target)); }),
            Outcome([&] {
                return std::optional<Extended>(literal::Transcription::FindChannelCount(a, target));
            }));
    }
}

TEST(EngineAgainstReference, FindOfferedTraffic) {
    Inputs in(1474);
    for (int i = 0; i < 400 / kShare; ++i) {
        const int32_t n = i % 40 == 0 ? in.Channels(1400, 1600) : in.Channels(-5, 300);
        const Extended target = in.Target();
        SCOPED_TRACE(testing::Message() << "n=" << n << " target=" << static_cast<double>(target));
        ASSERT_EQ(Outcome([&] { return std::optional(tavik::FindOfferedTraffic(n, target)); }),
                  Outcome([&] { return Out(Ref::FindOfferedTraffic(n, In(target))); }));
    }
}

} // namespace
