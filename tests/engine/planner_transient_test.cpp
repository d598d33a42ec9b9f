// A queue through a day: the identities the chain must keep whatever the
// staffing (callers as patient as the calls are long make the number in the
// system Poisson), the stationary laws a long constant run tends to, the
// drain of an interval without calls, and refusals as facts.
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/errors.h"
#include "tavik/planner/transient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;

// P(Poisson(m) >= s), summed up to s.
double PoissonAtLeast(double m, int64_t s) {
    long double term = std::exp(-static_cast<long double>(m)), below = 0;
    for (int64_t k = 0; k < s; ++k) {
        below += term;
        term *= m / (k + 1);
    }
    return static_cast<double>(1 - below);
}

// Gauss-Legendre nodes and weights on [0, 1].
std::vector<std::pair<double, double>> Legendre(int n) {
    std::vector<std::pair<double, double>> nodes;
    for (int i = 1; i <= n; ++i) {
        long double x = std::cos(M_PI * (i - 0.25) / (n + 0.5)), dp = 0;
        for (int it = 0; it < 100; ++it) {
            long double p0 = 1, p1 = x;
            for (int k = 2; k <= n; ++k) {
                const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1);
            const long double dx = p1 / dp;
            x -= dx;
            if (std::fabs(static_cast<double>(dx)) < 1e-19) {
                break;
            }
        }
        nodes.push_back(
            {static_cast<double>((1 - x) / 2), static_cast<double>(1 / ((1 - x * x) * dp * dp))});
    }
    return nodes;
}

template <class F> void ExpectDomainError(F f, Input input, Rule rule) {
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const DomainError& e) {
        EXPECT_EQ(e.input(), input) << e.what();
        EXPECT_EQ(e.rule(), rule) << e.what();
    }
}

struct Step {
    double calls, length;
    int64_t agents;
};

// With patience equal to the handling time every caller leaves at rate mu,
// served or not: M(t)/M/infinity, n ~ Poisson(m(t)), m' = lambda - mu m, for
// any staffing, drops to none included, and a surge met by enough agents,
// whose law spreads far past any drift.
TEST(TransientChain, PatienceEqualToHoldingIsPoisson) {
    const QueueTimes times{.handlingTime = 300, .patience = 300, .answerTime = 20};
    const Step day[] = {{30, 900, 8},  {120, 900, 30}, {250, 900, 60},    {250, 900, 20},
                        {80, 1800, 0}, {10, 600, 5},   {2000, 1800, 400}, {0, 900, 3}};
    const double mu = 1 / times.handlingTime;
    const auto gauss = Legendre(48);
    QueueLaw law;
    double m = 0; // the mean at the interval's start
    for (const Step& s : day) {
        const double lambda = s.calls / s.length, steady = lambda / mu;
        const auto mean = [&](double t) { return steady + (m - steady) * std::exp(-mu * t); };
        double wait = 0;
        for (const auto& [x, w] : gauss) {
            wait += w * PoissonAtLeast(mean(x * s.length), s.agents);
        }
        const DynamicFigures f = Advance(times, {s.calls, s.length, s.agents}, law);
        EXPECT_NEAR(f.waitProbability, wait, 1e-12) << s.calls << " calls, " << s.agents;
        m = mean(s.length);
        long double term = std::exp(-static_cast<long double>(m));
        for (std::size_t n = 0; n < law.first() + law.p().size() + 5; ++n) {
            EXPECT_NEAR(law.at(n), static_cast<double>(term), 1e-12) << n;
            term *= m / (n + 1);
        }
        EXPECT_NEAR(std::accumulate(law.p().begin(), law.p().end(), 0.0), 1, 1e-12);
    }
}

// A long run of equal intervals forgets its empty start: its last interval
// has the stationary figures, and a day opened in the steady law has them at
// once.
TEST(TransientChain, LongConstantRunIsStationary) {
    const struct {
        double patience;
        int64_t agents;
    } cases[] = {{0, 12}, {300, 12}, {300, 9}, {120, 11}};
    for (const auto& c : cases) {
        const QueueTimes times{.handlingTime = 180, .patience = c.patience, .answerTime = 20};
        const DayInterval interval{.calls = 100, .length = 1800, .agents = c.agents};
        const double traffic = 10;
        double level, wait, asa, occupancy, abandon = 0;
        if (c.patience == 0) {
            const QueueFigures q = ErlangC(c.agents, traffic, 180, 20);
            level = static_cast<double>(q.serviceLevel);
            wait = static_cast<double>(q.waitProbability);
            asa = static_cast<double>(q.averageSpeedOfAnswer);
            occupancy = q.occupancy;
        } else {
            const AbandonFigures a = ErlangA(c.agents, traffic, 180, c.patience, 20);
            level = static_cast<double>(a.serviceLevel);
            wait = static_cast<double>(a.waitProbability);
            asa = static_cast<double>(a.averageSpeedOfAnswer);
            occupancy = a.occupancy;
            abandon = static_cast<double>(a.abandonProbability);
        }
        QueueLaw fromEmpty, steady = SteadyLaw(times, interval);
        DynamicFigures f;
        for (int i = 0; i < 40; ++i) {
            f = Advance(times, interval, fromEmpty);
        }
        for (const DynamicFigures& g : {f, Advance(times, interval, steady)}) {
            EXPECT_NEAR(g.serviceLevel, level, 1e-10) << c.patience << " " << c.agents;
            EXPECT_NEAR(g.waitProbability, wait, 1e-10);
            EXPECT_NEAR(g.asa, asa, 1e-9);
            EXPECT_NEAR(g.occupancy, occupancy, 1e-10);
            EXPECT_NEAR(g.abandonProbability, abandon, 1e-10);
        }
    }
}

// A backlog built in overload drains in an interval without calls, and the
// law keeps its mass through both.
TEST(TransientChain, NoCallsDrainsTheBacklog) {
    for (double patience : {0.0, 600.0}) {
        const QueueTimes times{.handlingTime = 240, .patience = patience, .answerTime = 30};
        QueueLaw law;
        const DynamicFigures peak = Advance(times, {600, 1800, 40}, law);
        EXPECT_GT(peak.queueAtEnd, 20) << patience;
        EXPECT_LT(peak.serviceLevel, 0.5);
        // 600 calls on 40 agents leave about 300 waiting: they take half an hour
        // to drain, the calls in service then end within three hours.
        const DynamicFigures after = Advance(times, {0, 14400, 40}, law);
        EXPECT_LT(after.queueAtEnd, 1e-12);
        EXPECT_EQ(after.abandonProbability, 0);
        EXPECT_NEAR(law.at(0), 1, 1e-9);
        EXPECT_NEAR(std::accumulate(law.p().begin(), law.p().end(), 0.0), 1, 1e-12);
    }
}

TEST(TransientChain, RefusalsAreFacts) {
    const QueueTimes good{.handlingTime = 180, .patience = 0, .answerTime = 20};
    const DayInterval fine{.calls = 10, .length = 900, .agents = 3};
    const struct {
        QueueTimes times;
        DayInterval interval;
        Input input;
        Rule rule;
    } cases[] = {
        {good, {-1, 900, 3}, Input::Calls, Rule::NotNegative},
        {good, {NAN, 900, 3}, Input::Calls, Rule::Finite},
        {good, {10, 0, 3}, Input::Period, Rule::Positive},
        {good, {10, 900, -1}, Input::Agents, Rule::NotNegative},
        {{0, 0, 20}, fine, Input::HandlingTime, Rule::Positive},
        {{180, -5, 20}, fine, Input::Patience, Rule::NotNegative},
        {{180, NAN, 20}, fine, Input::Patience, Rule::NotNegative},
        {{180, 0, -1}, fine, Input::AnswerTime, Rule::NotNegative},
        {{180, 1e-9, 20}, fine, Input::Patience, Rule::PatienceRatio},
        {{180, 2e13, 20}, fine, Input::Patience, Rule::PatienceRatio},
        // Calls a microsecond long on a thousand agents: 1e12 jumps an interval.
        {{1e-6, 0, 20}, {10, 900, 1000}, Input::Period, Rule::AtMost},
        // Two hundred million calls on nobody: a backlog past the states kept.
        {good, {2e8, 900, 0}, Input::Calls, Rule::AtMost},
    };
    for (const auto& c : cases) {
        QueueLaw law;
        ExpectDomainError([&] { Advance(c.times, c.interval, law); }, c.input, c.rule);
    }
    // Without patience the steady law needs a stable queue.
    ExpectDomainError([&] { SteadyLaw(good, {100, 1800, 10}); }, Input::Agents, Rule::AboveTraffic);
}

} // namespace

namespace {

// Days solved by matrix exponential and by a stiff solver
// (tests/reference/transient_reference.py): every figure within 1e-9.
TEST(TransientChain, MatchesTheReferenceDays) {
    std::ifstream in(TAVIK_TRANSIENT_REFERENCE);
    ASSERT_TRUE(in) << TAVIK_TRANSIENT_REFERENCE;
    std::string line, day;
    QueueLaw law;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream cells(line);
        std::string name, start;
        QueueTimes times;
        int index = 0;
        DayInterval interval;
        double want[6];
        std::getline(cells, name, '\t');
        cells >> times.handlingTime >> times.patience >> times.answerTime >> start >> index >>
            interval.calls >> interval.length >> interval.agents;
        for (std::string cell; double& w : want) {
            cells >> cell;
            w = std::strtod(cell.c_str(), nullptr); // "nan" where no caller is answered
        }
        if (index == 0) {
            law = start == "steady" ? SteadyLaw(times, interval) : QueueLaw();
        }
        const DynamicFigures f = Advance(times, interval, law);
        const double got[] = {f.serviceLevel,       f.waitProbability, f.asa,
                              f.abandonProbability, f.occupancy,       f.queueAtEnd};
        for (int i = 0; i < 6; ++i) {
            if (std::isnan(want[i])) {
                EXPECT_TRUE(std::isnan(got[i])) << name << " " << index << " figure " << i;
            } else {
                EXPECT_NEAR(got[i], want[i], 1e-9) << name << " " << index << " figure " << i;
            }
        }
        ++rows;
    }
    EXPECT_EQ(rows, 27);
}

} // namespace
