// The exact overflow model against the 50-digit references of
// reference/overflow_exact_reference.tsv (made by overflow_exact_reference.py,
// which checks them against a simulation), closed forms, and its refusals.
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;

// One reference line: the leading figure, the parcels as channel and traffic pairs, and every
// number after them in out, in file order.
struct Row {
    double first = 0; // n, or the loss target
    std::vector<OverflowParcel> parcels;
    std::vector<double> out;
    std::string text;
};

// Opens and scans the whole file on every call and keeps only lines whose first field equals kind.
// After the name come the leading figure, the parcel count, that many channel and traffic pairs,
// then outputs to the end of the line. A missing file or no matching line gives an empty vector
// and a non-fatal failure.
std::vector<Row> Rows(const std::string& kind) {
    std::ifstream file(TAVIK_OVERFLOW_EXACT_REFERENCE);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        // The name is read up to the first tab; the remaining fields are split on whitespace by
        // operator>>.
        if (!std::getline(fields, name, '\t') || name != kind) {
            continue;
        }
        Row row;
        row.text = line;
        size_t count = 0;
        fields >> row.first >> count;
        row.parcels.resize(count);
        for (OverflowParcel& p : row.parcels) {
            fields >> p.channels >> p.traffic;
        }
        // Reading stops at the first field that does not parse as a double, so out holds only the
        // leading numbers.
        for (double v; fields >> v;) {
            row.out.push_back(v);
        }
        rows.push_back(row);
    }
    // EXPECT rather than ASSERT: the caller still receives the empty vector and its loop simply
    // runs zero times.
    EXPECT_FALSE(rows.empty()) << kind;
    return rows;
}

::testing::AssertionResult Within(double actual, double expected, double relative) {
    // The tolerance is relative to the expected value, so an expected 0 passes only an exact 0,
    // and an exact match always passes through <=.
    if (tavik::planner::fabs(actual - expected) <= relative * tavik::planner::fabs(expected)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    // 17 significant digits print any double uniquely, so a failure shows the true difference.
    out.precision(17);
    out << actual << " vs " << expected;
    return ::testing::AssertionFailure() << out.str();
}

TEST(ExactOverflowReference, LossLostAndOfferedTraffic) {
    for (const Row& r : Rows("exact_overflow")) {
        const ExactOverflowFigures f = ExactOverflow(r.parcels, r.first);
        // Columns are loss, lost traffic and overflow traffic, then one lost traffic per parcel
        // from out[3] on.
        EXPECT_TRUE(Within(f.loss, r.out[0], 1e-9)) << r.text;
        EXPECT_TRUE(Within(f.lostTraffic, r.out[1], 1e-9)) << r.text;
        EXPECT_TRUE(Within(f.overflowTraffic, r.out[2], 1e-13)) << r.text;
        // ASSERT stops this row before the per-parcel loop could index past f.parcels.
        ASSERT_EQ(f.parcels.size(), r.parcels.size()) << r.text;
        for (size_t i = 0; i < r.parcels.size(); ++i) {
            EXPECT_TRUE(Within(f.parcels[i].lostTraffic, r.out[3 + i], 1e-9)) << r.text;
        }
    }
}

TEST(ExactOverflowReference, DimensioningFindsTheSmallestGroup) {
    for (const Row& r : Rows("exact_overflow_channels")) {
        // Dimensioning rows give the channel count at out[0] and the loss at that count at out[1].
        const ExactOverflowChannels c = ExactOverflowChannelsFor(r.parcels, r.first);
        EXPECT_EQ(c.channels, static_cast<int64_t>(r.out[0])) << r.text;
        EXPECT_TRUE(Within(c.figures.loss, r.out[1], 1e-9)) << r.text;
    }
}

// The example planners quote: 8 E on 10 channels and 12 E on 14 overflowing
// to 11 channels lose about 1.06 %, and 12 channels are the fewest for 1 %.
TEST(ExactOverflow, TwoParcelExample) {
    const std::vector<OverflowParcel> parcels = {{10, 8}, {14, 12}};
    const ExactOverflowFigures f = ExactOverflow(parcels, 11);
    EXPECT_NEAR(f.loss, 0.0105763611, 1e-10);
    // The state count is the product of channels plus one over every group: (10+1)(14+1)(11+1) =
    // 1980.
    EXPECT_EQ(f.states, 11 * 15 * 12);
    const ExactOverflowChannels c = ExactOverflowChannelsFor(parcels, 0.01);
    // The channel count found must itself meet the 1 % target, checked on the figures returned
    // with it.
    EXPECT_EQ(c.channels, 12);
    EXPECT_LE(c.figures.loss, 0.01);
}

// One parcel overflows as the first N channels of one group of N + n do:
// the loss is B(N + n, A) / B(N, A), whatever the sizes.
TEST(ExactOverflow, OneParcelIsErlangBRatio) {
    struct Case {
        double channels, traffic, overflow;
    };
    for (const Case& c : std::vector<Case>{
             {10, 8, 5}, {50, 45, 20}, {100, 80, 10}, {3, 30, 40}, {0, 3, 5}, {200, 150, 400}}) {
        const std::vector<OverflowParcel> parcel = {{c.channels, c.traffic}};
        // The ratio is taken in Real and narrowed to double only at the end.
        const double closed = static_cast<double>(ErlangB(c.channels + c.overflow, c.traffic) /
                                                  ErlangB(c.channels, c.traffic));
        const ExactOverflowFigures f = ExactOverflow(parcel, c.overflow);
        EXPECT_TRUE(Within(f.loss, closed, 1e-9))
            << c.channels << " " << c.traffic << " " << c.overflow;
    }
}

// Primaries of no channel overflow everything: Erlang B of the sum.
TEST(ExactOverflow, PrimariesOfNoChannelGiveErlangBOfTheSum) {
    // 2.5 + 4 + 1.25 = 7.75 E reaches the overflow group. Each zero-channel primary contributes a
    // factor of 1 to the states, leaving 9 + 1 = 10.
    const std::vector<OverflowParcel> parcels = {{0, 2.5}, {0, 4}, {0, 1.25}};
    const ExactOverflowFigures f = ExactOverflow(parcels, 9);
    EXPECT_TRUE(Within(f.loss, static_cast<double>(ErlangB(9, 7.75)), 1e-12));
    EXPECT_EQ(f.states, 10);
}

TEST(ExactOverflow, NothingOverflowingLosesNothingAndNoChannelLosesAll) {
    const std::vector<OverflowParcel> idle = {{10, 0}, {0, 0}};
    const ExactOverflowFigures none = ExactOverflow(idle, 4);
    EXPECT_EQ(none.loss, 0);
    EXPECT_EQ(none.overflowTraffic, 0);
    EXPECT_EQ(none.states, 5); // the overflow group alone
    // With nothing offered, zero channels already meet a 1 % target.
    EXPECT_EQ(ExactOverflowChannelsFor(idle, 0.01).channels, 0);
    // B(2000, 1) is far below the extended range: the parcel offers nothing.
    const std::vector<OverflowParcel> large = {{2000, 1}};
    EXPECT_EQ(ExactOverflow(large, 3).loss, 0);

    const std::vector<OverflowParcel> parcels = {{10, 8}, {14, 12}};
    // With no overflow channel, every overflowing call is lost, so the totals and each parcel's
    // overflow loss are 1.
    const ExactOverflowFigures all = ExactOverflow(parcels, 0);
    EXPECT_EQ(all.loss, 1);
    EXPECT_EQ(all.lostTraffic, all.overflowTraffic);
    EXPECT_EQ(all.parcels[1].overflowLoss, 1);
}

TEST(ExactOverflow, ParcelFiguresAddUpInTheOrderGiven) {
    // The idle middle parcel must keep its slot, so per-parcel figures stay aligned with the input
    // order.
    const std::vector<OverflowParcel> parcels = {{4, 3}, {0, 0}, {6, 2}};
    const ExactOverflowFigures f = ExactOverflow(parcels, 3);
    ASSERT_EQ(f.parcels.size(), 3u);
    EXPECT_EQ(f.parcels[1].overflowTraffic, 0);
    EXPECT_EQ(f.parcels[1].lostTraffic, 0);
    // The idle parcel adds nothing, so the two busy parcels' lost traffic must sum to the total.
    EXPECT_TRUE(Within(f.parcels[0].lostTraffic + f.parcels[2].lostTraffic, f.lostTraffic, 1e-14));
    // The busier parcel overflows more and loses a larger share of it: its
    // overflow comes in longer bursts.
    EXPECT_GT(f.parcels[0].overflowLoss, f.parcels[2].overflowLoss);
    // Call loss is the parcel's lost traffic over its own offered traffic, here 3 E.
    EXPECT_TRUE(Within(f.parcels[0].callLoss, f.parcels[0].lostTraffic / 3, 1e-15));
}

TEST(ExactOverflow, IterationBoundIsHonoured) {
    const std::vector<OverflowParcel> parcels = {{10, 8}, {14, 12}};
    OverflowSolveLimits limits;
    // Two iterations are too few for this case, so the solver has to throw IterationLimit rather
    // than return figures.
    limits.maxIterations = 2;
    EXPECT_THROW(ExactOverflow(parcels, 11, limits), IterationLimit);
}

TEST(ExactOverflow, Refusals) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        std::function<void()> call;
        Input input;
        Rule rule;
        double value;
    };
    const std::vector<Case> domain = {
        {"negative traffic",
         [] {
             ExactOverflow(std::vector<OverflowParcel>{{5, -1}}, 2);
         },
         Input::Traffic, Rule::NotNegative, -1},
        {"NaN traffic",
         [&] {
             // The bad traffic is on the second parcel, so the checks must reach beyond the first.
             ExactOverflow(std::vector<OverflowParcel>{{5, 1}, {3, nan}}, 2);
         },
         Input::Traffic, Rule::Finite, nan},
        {"NaN channels",
         [&] {
             ExactOverflow(std::vector<OverflowParcel>{{nan, 1}}, 2);
         },
         Input::Channels, Rule::Finite, nan},
        {"part of a channel",
         [] {
             ExactOverflow(std::vector<OverflowParcel>{{2.5, 1}}, 2);
         },
         Input::Channels, Rule::Whole, 2.5},
        {"overflow below 0",
         [] {
             // A negative overflow group is reported under Input::Channels, the same input as a
             // primary's channels.
             ExactOverflow(std::vector<OverflowParcel>{{2, 1}}, -1);
         },
         Input::Channels, Rule::NotNegative, -1},
        {"target 1",
         [] {
             ExactOverflowChannelsFor(std::vector<OverflowParcel>{{2, 1}}, 1);
         },
         Input::Loss, Rule::OpenUnit, 1},
    };
    for (const Case& c : domain) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DomainError& e) {
            EXPECT_EQ(e.input(), c.input) << c.what;
            EXPECT_EQ(e.rule(), c.rule) << c.what;
            // A NaN value can only be matched with isnan, since NaN never equals itself.
            if (tavik::planner::isnan(c.value)) {
                EXPECT_TRUE(tavik::planner::isnan(e.value())) << c.what;
            } else {
                EXPECT_EQ(e.value(), c.value) << c.what;
            }
        }
    }

    // Both 0 and 4 parcels are refused with a limit of 3, with the count reported as a double.
    for (size_t count : {0u, 4u}) {
        // Every parcel is valid on its own, so only the count can be at fault.
        const std::vector<OverflowParcel> parcels(count, OverflowParcel{2, 1});
        try {
            ExactOverflow(parcels, 2);
            ADD_FAILURE() << count << " parcels were accepted";
        } catch (const ParcelCount& e) {
            EXPECT_EQ(e.count(), static_cast<double>(count));
            EXPECT_EQ(e.limit(), 3);
        }
    }

    struct Size {
        std::vector<OverflowParcel> parcels;
        double overflow; // or, below 0, the target of a dimensioning
        double states;
    };
    // The reported count is the product of channels plus one over all groups, for example 151 *
    // 151 * 91; for 1e8 channels that product is about 1e32.
    for (const Size& s : std::vector<Size>{
             {{{150, 140}, {150, 135}}, 90, 151.0 * 151 * 91},
             {{{1e8, 1e8}, {1e8, 1e8}, {1e8, 1e8}}, 1e8, tavik::planner::pow(1e8 + 1, 4)},
             // 1.5e6 primary states leave no room for a single overflow channel.
             {{{99, 90}, {99, 90}, {149, 140}}, -0.01, 100.0 * 100 * 150 * 2}}) {
        try {
            // A negative overflow field selects dimensioning, with the target as its magnitude.
            // Dimensioning reports the count for a one-channel overflow group, hence the factor 2.
            if (s.overflow >= 0) {
                ExactOverflow(s.parcels, s.overflow);
            } else {
                ExactOverflowChannelsFor(s.parcels, -s.overflow);
            }
            ADD_FAILURE() << s.states << " states were accepted";
        } catch (const TooManyStates& e) {
            EXPECT_EQ(e.states(), s.states);
            EXPECT_EQ(e.limit(), kMaxOverflowStates);
            // The message must contain the state count as LimitText formats it.
            EXPECT_NE(std::string(e.what()).find(LimitText(s.states)), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
