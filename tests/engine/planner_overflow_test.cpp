// Overflow traffic and the offered traffic behind a carried traffic, against
// the 50-digit references of reference/overflow_reference.tsv (made by
// reference/overflow_reference.py), and the typed errors outside the domain.
#include "reference_rows.h"
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;
using namespace tavik::reference;
using tavik::planner::Real;

// The table is read once, on first use, into a function-local static shared by every test; C++
// makes that initialisation thread-safe.
const Tables& Overflows() {
    static const Tables table = ReadTable(TAVIK_OVERFLOW_REFERENCE);
    return table;
}

// Inputs gives the number of leading input columns for that kind; the outputs follow at the next
// column indices.
const std::vector<Row>& Cases(const std::string& kind, size_t inputs) {
    return Rows(Overflows(), kind, inputs);
}

TEST(OverflowReference, Moments) {
    for (const auto& r : Cases("overflow_moments", 2)) {
        // Overflow of traffic r.in[1] on r.in[0] channels, compared as mean, variance and
        // peakedness.
        const OverflowMoments m = Overflow(r.in[0], r.in[1]);
        EXPECT_TRUE(Close(m.mean, r.out[2], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(m.variance, r.out[3], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(m.peakedness, r.out[4], 1e-14L)) << r.text;
    }
    for (const auto& r : Cases("overflow_sum", 4)) {
        // Four inputs make two parcels, each a channel count and a traffic.
        const OverflowParcel parcels[] = {{r.in[0], r.in[1]}, {r.in[2], r.in[3]}};
        const OverflowMoments m = Overflow(parcels);
        EXPECT_TRUE(Close(m.mean, r.out[4], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(m.variance, r.out[5], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(m.peakedness, r.out[6], 1e-14L)) << r.text;
    }
}

TEST(OverflowReference, EquivalentRandomAndRappGroups) {
    for (const auto& r : Cases("equivalent_random", 2)) {
        const EquivalentGroup g = EquivalentRandom(r.in[0], r.in[1]);
        EXPECT_TRUE(Close(g.traffic, r.out[2], 1e-12L)) << r.text;
        // A reference of exactly 0 channels is checked with equality instead of a relative
        // closeness.
        if (r.out[3] == 0) {
            EXPECT_EQ(g.channels, 0) << r.text;
        } else {
            EXPECT_TRUE(Close(g.channels, r.out[3], 1e-12L)) << r.text;
        }
    }
    for (const auto& r : Cases("rapp", 2)) {
        const EquivalentGroup g = RappGroup(r.in[0], r.in[1]);
        EXPECT_TRUE(Close(g.traffic, r.out[2], 1e-14L)) << r.text;
        // Rapp is held to 1e-14 on traffic and 1e-13 on channels, with the same exact check for 0
        // channels.
        EXPECT_TRUE(r.out[3] == 0 ? g.channels == 0 : Close(g.channels, r.out[3], 1e-13L))
            << r.text;
    }
}

// Each name is the suffix of the row kinds checked for that method.
const std::pair<const char*, OverflowMethod> kMethods[] = {
    {"ert", OverflowMethod::EquivalentRandom},
    {"rapp", OverflowMethod::Rapp},
    {"hayward", OverflowMethod::Hayward},
};

TEST(OverflowReference, LossAndDimensioning) {
    for (const auto& [name, method] : kMethods) {
        for (const auto& r : Cases(std::string("overflow_loss_") + name, 3)) {
            // Loss rows hold mean, variance and overflow channels. Lost traffic must be the loss
            // times the mean.
            const OverflowFigures f = OverflowLoss(r.in[0], r.in[1], r.in[2], method);
            EXPECT_TRUE(Close(f.loss, r.out[3], 1e-12L)) << name << " " << r.text;
            EXPECT_TRUE(Close(f.lostTraffic, r.out[3] * r.in[0], 1e-12L)) << name << " " << r.text;
        }
        for (const auto& r : Cases(std::string("overflow_channels_") + name, 3)) {
            // The search gives a whole count and a fractional one. The blocking at the whole count
            // must not exceed the target in r.in[2].
            const ChannelSolution s = OverflowChannels(r.in[0], r.in[1], r.in[2], method);
            EXPECT_EQ(s.channels, static_cast<int64_t>(r.out[3])) << name << " " << r.text;
            EXPECT_TRUE(Close(s.fractional, r.out[4], 1e-12L)) << name << " " << r.text;
            EXPECT_LE(s.blocking, r.in[2]) << name << " " << r.text;
        }
    }
}

TEST(OverflowReference, OfferedFromCarried) {
    for (const auto& r : Cases("offered", 3)) {
        // Offered rows hold channels, carried traffic and retry fraction. A lost traffic of
        // exactly 0 is checked with equality.
        const OfferedFigures f = OfferedFromCarried(r.in[0], r.in[1], r.in[2]);
        EXPECT_TRUE(Close(f.offeredTraffic, r.out[3], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(f.totalOffered, r.out[4], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(f.blocking, r.out[5], 1e-14L)) << r.text;
        EXPECT_TRUE(r.out[6] == 0 ? f.lostTraffic == 0 : Close(f.lostTraffic, r.out[6], 1e-14L))
            << r.text;
    }
}

// Figures as published for these cases, to their printed digits.
TEST(OverflowPublished, TextbookFigures) {
    const OverflowMoments ten = Overflow(10, 8);
    EXPECT_NEAR(static_cast<double>(ten.mean), 0.973289, 5e-7);
    EXPECT_NEAR(static_cast<double>(ten.variance), 1.985661, 5e-7);
    // The moments of a group give that group back.
    const EquivalentGroup back =
        EquivalentRandom(static_cast<double>(ten.mean), static_cast<double>(ten.variance));
    // The equivalent group found from these moments must again be 8 E on 10 channels.
    EXPECT_NEAR(static_cast<double>(back.traffic), 8, 8e-12);
    EXPECT_NEAR(static_cast<double>(back.channels), 10, 1e-11);
    // 8 E on 10 channels and 12 E on 14 overflow to 11 channels.
    const OverflowParcel parcels[] = {{10, 8}, {14, 12}};
    const OverflowMoments two = Overflow(parcels);
    const auto mean = static_cast<double>(two.mean), variance = static_cast<double>(two.variance);
    // The same two-parcel moments give three different losses on 11 channels, one per method.
    EXPECT_NEAR(static_cast<double>(
                    OverflowLoss(mean, variance, 11, OverflowMethod::EquivalentRandom).loss),
                0.0087, 5e-5);
    EXPECT_NEAR(static_cast<double>(OverflowLoss(mean, variance, 11, OverflowMethod::Rapp).loss),
                0.0095, 5e-5);
    EXPECT_NEAR(static_cast<double>(OverflowLoss(mean, variance, 11, OverflowMethod::Hayward).loss),
                0.0042, 5e-5);
    // 99 E carried on 100 channels needs about 196 E offered; 9.9 E on 10 needs about 108.
    EXPECT_NEAR(static_cast<double>(OfferedFromCarried(100, 99).offeredTraffic), 196.075, 5e-4);
    EXPECT_NEAR(static_cast<double>(OfferedFromCarried(10, 9.9).offeredTraffic), 107.82, 5e-3);
}

TEST(OverflowProperties, EdgesOfTheDomain) {
    // Poisson traffic: no channels in front of it.
    const EquivalentGroup poisson = EquivalentRandom(7, 7);
    EXPECT_EQ(poisson.traffic, 7);
    EXPECT_EQ(poisson.channels, 0);
    // EXPECT_EQ: with no channels in front, the loss must equal ErlangB(5, 7) bit for bit.
    EXPECT_EQ(OverflowLoss(7, 7, 5, OverflowMethod::EquivalentRandom).loss, ErlangB(5, 7));
    // No traffic overflows nothing; no channel passes everything on.
    const OverflowMoments none = Overflow(5, 0);
    EXPECT_EQ(none.mean, 0);
    EXPECT_EQ(none.variance, 0);
    // With no channel every call overflows, so mean and variance both equal the offered 3.5 E.
    const OverflowMoments all = Overflow(0, 3.5);
    EXPECT_EQ(all.mean, 3.5L);
    EXPECT_EQ(all.variance, 3.5L);
    EXPECT_EQ(OverflowLoss(2, 5, 0, OverflowMethod::EquivalentRandom).loss, 1);
    EXPECT_EQ(OfferedFromCarried(10, 0).offeredTraffic, 0);
    // Moments at the limits answer or refuse, never a NaN.
    for (const auto& [mean, variance] :
         {std::pair{1e-300, 2e-300}, std::pair{1e-300, 1e-299}, std::pair{5e-324, 1e-323},
          std::pair{1e8, 1e8}, std::pair{1e-5, 5.0}, std::pair{3.0, 3 + 1e-15}}) {
        // The pairs include a subnormal mean, a peakedness of 5e5 and a variance just 1e-15 above
        // the mean. Each must either answer in range or throw a DomainError.
        try {
            const EquivalentGroup g = EquivalentRandom(mean, variance);
            EXPECT_TRUE(g.traffic > 0 && g.channels >= 0) << mean << " " << variance;
            const Real loss =
                OverflowLoss(mean, variance, 3, OverflowMethod::EquivalentRandom).loss;
            EXPECT_TRUE(loss >= 0 && loss <= 1) << mean << " " << variance;
        } catch (const DomainError& e) {
            // A mean too small for the real's range (a double-double's, and
            // the pair's, is double's) is refused as such.
            const bool tooSmall = e.rule() == Rule::AtLeast && e.input() == Input::OverflowMean &&
                                  std::numeric_limits<Real>::max_exponent < 16384;
            // An EquivalentSize refusal is always accepted. A too-small mean is accepted only
            // where Real's exponent range is narrower than 16384.
            EXPECT_TRUE(e.rule() == Rule::EquivalentSize || tooSmall) << mean << " " << variance;
        }
    }
}

// The least mean is the smallest normal double times the search limit's 8e8
// in a double-double, and far below any double elsewhere.
TEST(OverflowProperties, MeansBelowTheRealsRange) {
    // 16384 is the maximum exponent of the x87 extended and quadruple formats. There the tiny pair
    // is answered, not refused.
    if (std::numeric_limits<Real>::max_exponent >= 16384) {
        const EquivalentGroup g = EquivalentRandom(5e-324, 1e-323);
        EXPECT_GT(g.traffic, 1900); // peakedness 2 of so little needs a large group
        return;
    }
    try {
        EquivalentRandom(1e-305, 2e-305);
        ADD_FAILURE() << "answered";
    } catch (const DomainError& e) {
        EXPECT_EQ(e.input(), Input::OverflowMean);
        EXPECT_EQ(e.rule(), Rule::AtLeast);
        // The limit must match to the bit, while what() prints it to 15 significant digits.
        EXPECT_EQ(e.limit(), 1.7800590868057611e-299);
        EXPECT_EQ(e.value(), 1e-305);
        EXPECT_STREQ(e.what(), "the overflow mean must be at least 1.78005908680576e-299");
    }
    // Just above it, the x87 format's figure.
    EXPECT_NEAR(static_cast<double>(EquivalentRandom(1e-298, 2e-298).traffic), 1784.4977430182987,
                1784.5 * 1e-13);
}

// Like the Erlang A refusals, but checking the reported limit. NaN means the limit must itself be
// NaN.
struct Refusal {
    const char* name;
    std::function<void()> call;
    Input input;
    Rule rule;
    double limit;
};

TEST(OverflowErrors, InputsOutsideTheDomain) {
    const double nan = std::nan(""), inf = INFINITY;
    const auto ert = OverflowMethod::EquivalentRandom;
    // A negative mean reports Positive with limit 0, and non-finite inputs report a NaN limit.
    const Refusal refusals[] = {
        {"smooth traffic", [] { EquivalentRandom(2, 1.5); }, Input::OverflowVariance, Rule::Peaked,
         2},
        {"smooth for Rapp", [] { RappGroup(2, 1.5); }, Input::OverflowVariance, Rule::Peaked, 2},
        {"smooth loss", [&] { OverflowLoss(2, 1.5, 3, ert); }, Input::OverflowVariance,
         Rule::Peaked, 2},
        {"no mean", [] { EquivalentRandom(0, 1); }, Input::OverflowMean, Rule::Positive, 0},
        {"negative mean", [] { EquivalentRandom(-1, 1); }, Input::OverflowMean, Rule::Positive, 0},
        {"NaN mean", [&] { EquivalentRandom(nan, 1); }, Input::OverflowMean, Rule::Finite, nan},
        {"huge mean", [] { EquivalentRandom(2e8, 3e8); }, Input::OverflowMean, Rule::AtMost, 1e8},
        {"infinite variance", [&] { EquivalentRandom(1, inf); }, Input::OverflowVariance,
         Rule::Finite, nan},
        {"group past the range", [] { EquivalentRandom(1, 1e12); }, Input::OverflowVariance,
         Rule::EquivalentSize, 1e8},
        {"negative channels", [] { Overflow(-1, 3); }, Input::Channels, Rule::NotNegative, 0},
        {"negative traffic", [] { Overflow(3, -1); }, Input::Traffic, Rule::NotNegative, 0},
        {"infinite traffic", [&] { Overflow(3, inf); }, Input::Traffic, Rule::Finite, nan},
        {"negative overflow channels", [&] { OverflowLoss(1, 2, -1, ert); }, Input::Channels,
         Rule::NotNegative, 0},
        {"NaN overflow channels", [&] { OverflowLoss(1, 2, nan, ert); }, Input::Channels,
         Rule::Finite, nan},
        {"target of 1", [&] { OverflowChannels(1, 2, 1, ert); }, Input::Loss, Rule::OpenUnit, nan},
        {"exact from moments", [] { OverflowLoss(1, 2, 3, OverflowMethod::Exact); },
         Input::OverflowMethod, Rule::NeedsParcels, nan},
        {"carried at the channels", [] { OfferedFromCarried(10, 10); }, Input::Carried,
         Rule::BelowChannels, 10},
        {"carried above them", [] { OfferedFromCarried(10, 12); }, Input::Carried,
         Rule::BelowChannels, 10},
        {"carried on no channel", [] { OfferedFromCarried(0, 0); }, Input::Carried,
         Rule::BelowChannels, 0},
        {"negative carried", [] { OfferedFromCarried(10, -1); }, Input::Carried, Rule::NotNegative,
         0},
        {"NaN carried", [&] { OfferedFromCarried(10, nan); }, Input::Carried, Rule::Finite, nan},
        {"infinite channels", [&] { OfferedFromCarried(inf, 3); }, Input::Channels, Rule::Finite,
         nan},
        {"retry above 1", [] { OfferedFromCarried(10, 3, 1.5); }, Input::Retry, Rule::UnitRange,
         nan},
        {"NaN retry", [&] { OfferedFromCarried(10, 3, nan); }, Input::Retry, Rule::Finite, nan},
    };
    // DomainError is matched on input, rule and limit. Any other std::exception is caught and
    // reported by its message as the wrong kind.
    for (const auto& r : refusals) {
        try {
            r.call();
            ADD_FAILURE() << r.name << ": no error";
        } catch (const DomainError& e) {
            EXPECT_EQ(e.input(), r.input) << r.name;
            EXPECT_EQ(e.rule(), r.rule) << r.name;
            EXPECT_TRUE(tavik::planner::isnan(r.limit) ? tavik::planner::isnan(e.limit())
                                                       : e.limit() == r.limit)
                << r.name << " " << e.limit();
        } catch (const std::exception& e) {
            ADD_FAILURE() << r.name << ": wrong kind of error: " << e.what();
        }
    }
}

TEST(OverflowErrors, EnglishDescriptions) {
    // Each refusal's what() must equal its English sentence exactly.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { EquivalentRandom(2, 1.5); },
         "the overflow variance must be at least the mean, 2: smooth traffic has no equivalent "
         "random group"},
        {[] { OfferedFromCarried(10, 12); },
         "the carried traffic must be below the channel count, 10"},
        {[] { OfferedFromCarried(10, 3, 2); }, "the retry fraction must be from 0 to 1"},
    };
    for (const auto& [call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << text << ": no error";
        } catch (const DomainError& e) {
            EXPECT_EQ(e.what(), text);
        }
    }
}

TEST(OverflowErrors, TargetsNoCountCanMeet) {
    // Carried traffic 1e-13 below the channels passes the BelowChannels rule, yet is refused as
    // UnreachableTarget.
    EXPECT_THROW(OfferedFromCarried(10, 10 - 1e-13), UnreachableTarget);
    // A loss target of 1e-300 for 1e8 E of overflow with Hayward is refused the same way.
    EXPECT_THROW(OverflowChannels(1e8, 1e8, 1e-300, OverflowMethod::Hayward), UnreachableTarget);
}

} // namespace
