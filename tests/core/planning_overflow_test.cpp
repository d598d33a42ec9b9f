// Overflow routing through the planning layer: every method side by side,
// where each input's error belongs, failures kept per method, and the
// offered traffic behind a carried one. The losses are rows of
// tests/reference/overflow_reference.tsv and overflow_exact_reference.tsv
// (8 E on 10 channels and 12 E on 14, overflowing to 11 channels).
#include "tavik/planner/overflow_exact.h"
#include "tavik/planning/overflow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tavik::planning;
namespace pl = tavik::planner;

OverflowQuestion TwoParcels() {
    OverflowQuestion q;
    q.parcels = {{10, 8}, {14, 12}};
    q.channels = 11;
    return q;
}

// ExpectRelative bounds the gap by tolerance times |want|, so the bound scales with the expected
// value: with want 1.0e-2 and tolerance 1e-9, a difference of up to 1e-11 passes. A want of zero
// demands exact equality.
void ExpectRelative(double got, double want, double tolerance, const char* what) {
    EXPECT_LE(std::fabs(got - want), tolerance * std::fabs(want)) << what << ": " << got;
}

// compare asks for all four methods, around=1 asks for rows one channel either side of the 11
// given, and chart asks for curves. That gives three rows (10, 11, 12), with the answer in the
// middle row, index 1.
TEST(PlanningOverflow, EveryMethodSideBySide) {
    OverflowQuestion q = TwoParcels();
    q.compare = true;
    q.around = 1;
    q.chart = true;
    const OverflowAnswer a = SolveOverflow(q);
    ExpectRelative(static_cast<double>(a.moments.mean), 2.379807033531796949121556, 1e-14, "M");
    // The losses follow the order of kOverflowMethods. The fourth is the exact chain (the rows'
    // loss[3] column), which gets the looser 1e-9 tolerance against 1e-13 for the others.
    const double want[] = {8.651299702487446546463671e-3, 9.454381127597834741757902e-3,
                           4.217129943187328553866816e-3, 1.05763611452664692521459e-2};
    for (std::size_t i = 0; i < 4; ++i) {
        const MethodAnswer& m = a.methods[i];
        EXPECT_FALSE(m.error);
        EXPECT_EQ(m.method, kOverflowMethods[i]);
        EXPECT_EQ(m.channels, 11);
        ExpectRelative(m.loss, want[i], i == 3 ? 1e-9 : 1e-13, "loss");
        // Lost traffic is each method's loss times the overflow mean M asserted above.
        ExpectRelative(m.lostTraffic, want[i] * 2.379807033531797, i == 3 ? 1e-9 : 1e-13, "lost");
    }
    // Hayward reports no equivalent traffic (NaN), while Rapp's equivalent random group must have
    // positive traffic.
    EXPECT_TRUE(std::isnan(a.chosen(OverflowMethod::Hayward).equivalentTraffic));
    EXPECT_GT(a.chosen(OverflowMethod::Rapp).equivalentTraffic, 0);
    ASSERT_EQ(a.rows.size(), 3u);
    EXPECT_EQ(a.rows[0].channels, 10);
    EXPECT_EQ(a.answerRow, 1);
    ExpectRelative(a.rows[0].loss[3], 1.878209657391349300413507e-2, 1e-9, "exact at 10");
    ExpectRelative(a.rows[2].loss[3], 5.785586263912458430900047e-3, 1e-9, "exact at 12");
    ASSERT_EQ(a.chart.curves.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Each curve's method field is its index, matching the method order of the answer.
        EXPECT_EQ(a.chart.curves[static_cast<std::size_t>(i)].method, i);
        EXPECT_EQ(a.chart.curves[static_cast<std::size_t>(i)].points.size(), 3u);
    }
    // The first chart target is the equivalent random method's loss at the given channels.
    EXPECT_EQ(a.chart.targets.at(0).value, a.chosen(OverflowMethod::EquivalentRandom).loss);
}

// ERT and Rapp would stop at 11 channels for 1 %; the chain needs 12.
TEST(PlanningOverflow, SizesTheGroupByEachMethod) {
    // Goal::Count with a 1 % loss sizes the overflow group for each method. The expected counts
    // {11, 11, 10, 12} follow method order, so Hayward needs only 10, and each count must reach a
    // loss at or below the target.
    OverflowQuestion q = TwoParcels();
    q.goal = Goal::Count;
    q.loss = 0.01;
    q.compare = true;
    const OverflowAnswer a = SolveOverflow(q);
    const double channels[] = {11, 11, 10, 12};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.methods[i].channels, channels[i]) << i;
        EXPECT_LE(a.methods[i].loss, 0.01) << i;
    }
    // Only the chosen method is answered unless all are compared.
    q.compare = false;
    // Without compare, only the chosen method is filled. The exact method is left with a NaN loss
    // and no error, so a missing answer is not reported as a failure.
    q.method = OverflowMethod::Hayward;
    const OverflowAnswer one = SolveOverflow(q);
    EXPECT_EQ(one.chosen(OverflowMethod::Hayward).channels, 10);
    EXPECT_TRUE(std::isnan(one.chosen(OverflowMethod::Exact).loss));
    EXPECT_FALSE(one.chosen(OverflowMethod::Exact).error);
}

TEST(PlanningOverflow, EachErrorNamesItsField) {
    // parcel is the index of the offending parcel, or -1 when the error belongs to the question as
    // a whole.
    struct Case {
        const char* name;
        OverflowQuestion q;
        OverflowField field;
        int parcel;
        pl::Input input;
    };
    OverflowQuestion badTraffic = TwoParcels();
    badTraffic.parcels[1].traffic = -1;
    OverflowQuestion badChannels = TwoParcels();
    badChannels.channels = -2;
    OverflowQuestion badLoss = TwoParcels();
    badLoss.goal = Goal::Count;
    // A loss of 1 is refused as a Count target.
    badLoss.loss = 1;
    OverflowQuestion noMoments;
    // A moments-only question (mean and variance, no parcels) cannot use the exact method, and the
    // error is filed under the method field.
    OverflowQuestion exactOnMoments;
    exactOnMoments.mean = 2;
    exactOnMoments.variance = 5;
    exactOnMoments.method = OverflowMethod::Exact;
    const Case cases[] = {
        {"parcel traffic", badTraffic, OverflowField::Parcel, 1, pl::Input::Traffic},
        {"overflow channels", badChannels, OverflowField::OverflowChannels, -1,
         pl::Input::Channels},
        {"loss", badLoss, OverflowField::Loss, -1, pl::Input::Loss},
        {"no moments", noMoments, OverflowField::Mean, -1, pl::Input::OverflowMean},
        {"exact on moments", exactOnMoments, OverflowField::Method, -1, pl::Input::OverflowMethod},
    };
    for (const Case& c : cases) {
        const std::vector<OverflowInputError> problems = CheckOverflow(c.q);
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_EQ(problems[0].field(), c.field) << c.name;
        EXPECT_EQ(problems[0].parcel(), c.parcel) << c.name;
        EXPECT_EQ(problems[0].input(), c.input) << c.name;
        // SolveOverflow must throw the same error type that CheckOverflow reports.
        EXPECT_THROW(SolveOverflow(c.q), OverflowInputError) << c.name;
    }
    // An empty question reports the missing mean and variance separately, with the mean first.
    EXPECT_EQ(CheckOverflow(noMoments).size(), 2u); // the mean and the variance
}

TEST(PlanningOverflow, AMethodsFailureIsItsOwn) {
    // Smooth traffic: no equivalent random group, but Hayward answers.
    OverflowQuestion smooth;
    // A variance of 1 below a mean of 2 is smooth traffic. The equivalent random method refuses it
    // under the Peaked rule, Hayward still gives a positive loss, and the exact method fails
    // because there are no parcels.
    smooth.mean = 2;
    smooth.variance = 1;
    smooth.channels = 3;
    smooth.compare = true;
    const OverflowAnswer a = SolveOverflow(smooth);
    ASSERT_TRUE(a.chosen(OverflowMethod::EquivalentRandom).error);
    // Only a DomainError is caught here; any other exception type escapes the handler and fails
    // the test.
    try {
        std::rethrow_exception(a.chosen(OverflowMethod::EquivalentRandom).error);
    } catch (const pl::DomainError& e) {
        EXPECT_EQ(e.rule(), pl::Rule::Peaked);
    }
    EXPECT_FALSE(a.chosen(OverflowMethod::Hayward).error);
    EXPECT_GT(a.chosen(OverflowMethod::Hayward).loss, 0);
    EXPECT_TRUE(a.chosen(OverflowMethod::Exact).error); // no parcels to build a chain of
    // Four parcels are beyond the chain; the approximations still answer.
    OverflowQuestion four = TwoParcels();
    // Two more parcels make four, more than the exact chain takes, so only the exact method fails,
    // with ParcelCount.
    four.parcels.push_back({3, 2});
    four.parcels.push_back({3, 2});
    four.compare = true;
    const OverflowAnswer b = SolveOverflow(four);
    EXPECT_FALSE(b.chosen(OverflowMethod::EquivalentRandom).error);
    ASSERT_TRUE(b.chosen(OverflowMethod::Exact).error);
    EXPECT_THROW(std::rethrow_exception(b.chosen(OverflowMethod::Exact).error), pl::ParcelCount);
}

// A bound on the chain (a window's, smaller than the engine's) takes the
// exact method out where the chain passes it: 11 x 15 primary states times
// 12 for 11 overflow channels are 1980; the approximations still answer.
TEST(PlanningOverflow, TheExactChainWithinABound) {
    OverflowQuestion q = TwoParcels();
    q.compare = true;
    q.around = 1;
    // The 1980 states exceed a limit of 1979 by one. For both goals the exact method fails with
    // TooManyStates, its column in the rows is NaN, and Rapp still sizes 11 channels.
    q.exactStates = 1979;
    for (const Goal goal : {Goal::Figures, Goal::Count}) {
        q.goal = goal;
        const OverflowAnswer a = SolveOverflow(q);
        ASSERT_TRUE(a.chosen(OverflowMethod::Exact).error) << static_cast<int>(goal);
        try {
            std::rethrow_exception(a.chosen(OverflowMethod::Exact).error);
        } catch (const pl::TooManyStates& e) {
            EXPECT_EQ(e.limit(), 1979);
            EXPECT_EQ(e.states(), 1980); // the target: 10 channels are short of it
        }
        EXPECT_EQ(a.chosen(OverflowMethod::Rapp).channels, 11);
        ASSERT_EQ(a.rows.size(), 3u);
        EXPECT_TRUE(std::isnan(a.rows[0].loss[3]));
    }
    q.goal = Goal::Figures;
    // Raising the limit to exactly 1980 admits the chain and restores the exact loss at 11
    // channels.
    q.exactStates = 1980;
    const OverflowAnswer within = SolveOverflow(q);
    EXPECT_FALSE(within.chosen(OverflowMethod::Exact).error);
    ExpectRelative(within.chosen(OverflowMethod::Exact).loss, 1.05763611452664692521459e-2, 1e-9,
                   "exact at 11");
}

TEST(PlanningOverflow, NothingOverflowsNothingIsLost) {
    OverflowQuestion q;
    // A parcel carrying 0 E overflows nothing. Every method answers 0 channels at 0 loss, with no
    // error even under Goal::Count.
    q.parcels = {{10, 0}};
    q.goal = Goal::Count;
    q.compare = true;
    const OverflowAnswer a = SolveOverflow(q);
    EXPECT_EQ(a.moments.mean, 0);
    for (const MethodAnswer& m : a.methods) {
        EXPECT_FALSE(m.error);
        EXPECT_EQ(m.channels, 0);
        EXPECT_EQ(m.loss, 0);
    }
}

TEST(PlanningOffered, BehindACarriedTraffic) {
    // Offered traffic A with blocking B carries A(1-B). Here 196.075 × (1 - 0.49509) ≈ 99 on 100
    // channels.
    const pl::OfferedFigures f = OfferedBehind(99, 100);
    ExpectRelative(f.offeredTraffic, 1.960750097740187940560288e+2, 1e-14, "99 on 100");
    ExpectRelative(static_cast<double>(f.blocking), 4.950911892642519720294766e-1, 1e-14, "B");
    try {
        // A carried traffic equal to the channel count is refused under BelowChannels with limit
        // 10. ADD_FAILURE flags the case where nothing is thrown.
        OfferedBehind(10, 10);
        ADD_FAILURE() << "no error";
    } catch (const pl::DomainError& e) {
        EXPECT_EQ(e.input(), pl::Input::Carried);
        EXPECT_EQ(e.rule(), pl::Rule::BelowChannels);
        EXPECT_EQ(e.limit(), 10);
    }
}

} // namespace
