// Every overflow method side by side, and the table and chart that compare
// them.
#include "tavik/planning/overflow.h"

#include "tavik/planner/inputs.h"
#include "tavik/planner/overflow_exact.h"

#include <algorithm>
#include <cmath>

namespace tavik::planning {

namespace pl = tavik::planner;

namespace {

bool Exact(OverflowMethod m) {
    return m == OverflowMethod::Exact;
}

// The moments the approximations work from: the parcels' overflows added, or
// the ones given.
pl::OverflowMoments MomentsOf(const OverflowQuestion& q) {
    // Given parcels, the moments come from their combined overflow; otherwise from the given mean
    // and variance, the third value being their ratio, so a mean of 4 and a variance of 8 give 2.
    // SolveOverflow reaches this only after CheckOverflow has passed.
    if (!q.parcels.empty()) {
        return pl::Overflow(q.parcels);
    }
    return {*q.mean, *q.variance, *q.variance / *q.mean};
}

// Adds the error of input at value, if any, as field's.
void Check(std::vector<OverflowInputError>& problems, OverflowField field, int parcel, Input input,
           double value) {
    // Every problem is collected rather than only the first, so all bad fields can be shown at
    // once.
    try {
        pl::CheckInput(input, value);
    } catch (const pl::DomainError& e) {
        problems.emplace_back(field, parcel, e);
    }
}

pl::OverflowSolveLimits LimitsOf(const OverflowQuestion& q) {
    pl::OverflowSolveLimits limits;
    limits.maxStates = q.exactStates;
    return limits;
}

double Loss(const OverflowQuestion& q, const pl::OverflowMoments& m, double n, OverflowMethod how) {
    // With no overflow traffic, no method is asked at all.
    if (m.mean == 0) {
        return 0; // nothing overflows, so nothing is lost
    }
    if (Exact(how)) {
        // The exact chain works from the parcels themselves; the other methods use only the mean
        // and variance.
        return pl::ExactOverflow(q.parcels, n, LimitsOf(q)).loss;
    }
    return static_cast<double>(
        pl::OverflowLoss(static_cast<double>(m.mean), static_cast<double>(m.variance), n, how)
            .loss);
}

MethodAnswer AnswerBy(const OverflowQuestion& q, const pl::OverflowMoments& m, OverflowMethod how) {
    MethodAnswer a;
    a.method = how;
    const double mean = static_cast<double>(m.mean), variance = static_cast<double>(m.variance);
    // With a channel goal the answer is 0 channels; with a figures goal the given channels stand.
    if (mean == 0) {
        // Parcels that overflow nothing: no channel is needed and none loses.
        a.channels = q.goal == Goal::Count ? 0 : q.channels;
        a.loss = a.lostTraffic = 0;
        return a;
    }
    try {
        // Only these two methods describe the overflow by an equivalent group, whose traffic and
        // channels are reported.
        if (how == OverflowMethod::EquivalentRandom || how == OverflowMethod::Rapp) {
            const pl::EquivalentGroup g = how == OverflowMethod::Rapp
                                              ? pl::RappGroup(mean, variance)
                                              : pl::EquivalentRandom(mean, variance);
            a.equivalentTraffic = g.traffic;
            a.equivalentChannels = g.channels;
        }
        if (q.goal == Goal::Count) {
            // The exact solution supplies its own lost traffic, so it returns before the loss ×
            // mean below.
            if (Exact(how)) {
                const pl::ExactOverflowChannels s =
                    pl::ExactOverflowChannelsFor(q.parcels, q.loss, LimitsOf(q));
                a.channels = static_cast<double>(s.channels);
                a.loss = s.figures.loss;
                a.lostTraffic = s.figures.lostTraffic;
                return a;
            }
            const pl::ChannelSolution s = pl::OverflowChannels(mean, variance, q.loss, how);
            a.channels = static_cast<double>(s.channels);
            a.fractional = s.fractional;
            a.loss = static_cast<double>(s.blocking);
        } else {
            a.channels = q.channels;
            a.loss = Loss(q, m, q.channels, how);
        }
        // A loss of 0.02 on a mean of 5 erlangs loses 0.1 erlangs.
        a.lostTraffic = a.loss * mean;
    } catch (const Error&) {
        a = MethodAnswer{};
        a.method = how;
        a.error = std::current_exception();
    }
    return a;
}

void AddRows(const OverflowQuestion& q, OverflowAnswer& a) {
    const MethodAnswer& chosen = a.chosen(q.method);
    // A table around the answer needs a positive width and a channel count from the chosen method.
    if (q.around <= 0 || std::isnan(chosen.channels)) {
        return;
    }
    const double n = chosen.channels;
    // A count of 10 with around 3 gives rows 7 to 13 in steps of 1, clipped to 0 and kMaxSize.
    for (double r = std::max(0.0, n - q.around); r <= std::min(n + q.around, pl::kMaxSize); ++r) {
        OverflowRow row{r, {}};
        for (std::size_t i = 0; i < kOverflowMethods.size(); ++i) {
            // A method with no answer at the group has none around it either.
            if (a.methods[i].error || std::isnan(a.methods[i].loss)) {
                row.loss[i] = kNone;
                continue;
            }
            try {
                row.loss[i] = Loss(q, a.moments, r, kOverflowMethods[i]);
            } catch (const Error&) {
                row.loss[i] = kNone;
            }
        }
        // answerRow is set only when a row lands exactly on n; a starting point clipped to 0 with
        // a fractional n never reaches it.
        if (r == n) {
            a.answerRow = static_cast<int>(a.rows.size());
        }
        a.rows.push_back(row);
    }
}

void AddChart(const OverflowQuestion& q, OverflowAnswer& a) {
    for (std::size_t i = 0; i < kOverflowMethods.size(); ++i) {
        Curve c;
        c.kind = Curve::Kind::OverflowLoss;
        c.method = static_cast<int>(i);
        for (const OverflowRow& row : a.rows) {
            // Only positive finite losses are plotted, since the chart sets logBlocking and draws
            // loss on a log scale.
            if (std::isfinite(row.loss[i]) && row.loss[i] > 0) {
                c.points.emplace_back(row.channels, row.loss[i]);
            }
        }
        if (!c.points.empty()) {
            a.chart.curves.push_back(std::move(c));
        }
    }
    const MethodAnswer& chosen = a.chosen(q.method);
    // The target line is the requested loss for a channel goal, otherwise the loss the chosen
    // method found.
    const double target = q.goal == Goal::Count ? q.loss : chosen.loss;
    a.chart.targets.push_back({target, Curve::Kind::OverflowLoss, false});
    a.chart.marker = {chosen.channels, chosen.loss};
    a.chart.logBlocking = true;
}

} // namespace

std::vector<OverflowInputError> CheckOverflow(const OverflowQuestion& q) {
    std::vector<OverflowInputError> problems;
    for (std::size_t i = 0; i < q.parcels.size(); ++i) {
        const auto at = static_cast<int>(i);
        Check(problems, OverflowField::Parcel, at, Input::Channels, q.parcels[i].channels);
        // A parcel may offer nothing: it overflows nothing.
        if (q.parcels[i].traffic != 0) {
            Check(problems, OverflowField::Parcel, at, Input::Traffic, q.parcels[i].traffic);
        }
    }
    if (q.parcels.empty()) {
        // Without parcels the mean and variance are required, and an absent one is checked as
        // kNone.
        Check(problems, OverflowField::Mean, -1, Input::OverflowMean, q.mean.value_or(kNone));
        Check(problems, OverflowField::Variance, -1, Input::OverflowVariance,
              q.variance.value_or(kNone));
        // The exact method needs parcels, so without them it is refused.
        if (Exact(q.method)) {
            problems.emplace_back(OverflowField::Method, -1,
                                  pl::DomainError(Input::OverflowMethod, pl::Rule::NeedsParcels));
        }
    }
    if (q.goal == Goal::Count) {
        Check(problems, OverflowField::Loss, -1, Input::Loss, q.loss);
    } else {
        Check(problems, OverflowField::OverflowChannels, -1, Input::Channels, q.channels);
    }
    if (Exact(q.method) && !q.parcels.empty()) {
        // The exact chain counts whole channels, the overflow group's too.
        const auto whole = [&](OverflowField field, int parcel, double channels) {
            // A channel count of 2.5 is refused for the exact chain; values that are not finite
            // are left to the other checks.
            if (std::isfinite(channels) && channels != std::floor(channels)) {
                problems.emplace_back(
                    field, parcel,
                    pl::DomainError(Input::Channels, pl::Rule::Whole, kNone, channels));
            }
        };
        for (std::size_t i = 0; i < q.parcels.size(); ++i) {
            whole(OverflowField::Parcel, static_cast<int>(i), q.parcels[i].channels);
        }
        if (q.goal == Goal::Figures) {
            whole(OverflowField::OverflowChannels, -1, q.channels);
        }
    }
    return problems;
}

OverflowAnswer SolveOverflow(const OverflowQuestion& q) {
    // Solving an overflow group for its traffic is refused.
    if (q.goal == Goal::Traffic) {
        throw Error("an overflow group is solved for its channels or for its loss");
    }
    if (const auto problems = CheckOverflow(q); !problems.empty()) {
        // Only the first problem is thrown; callers that want every problem call CheckOverflow
        // themselves.
        throw problems.front();
    }
    OverflowAnswer a;
    a.moments = MomentsOf(q);
    for (std::size_t i = 0; i < kOverflowMethods.size(); ++i) {
        const OverflowMethod how = kOverflowMethods[i];
        // Every slot is labelled with its method even when skipped, so an unsolved slot still
        // names its method.
        a.methods[i].method = how;
        if (!q.compare && how != q.method) {
            continue;
        }
        // Reached only when compare is set, since CheckOverflow has already refused Exact as the
        // chosen method without parcels.
        if (Exact(how) && q.parcels.empty()) {
            a.methods[i].method = how;
            a.methods[i].error = std::make_exception_ptr(
                pl::DomainError(Input::OverflowMethod, pl::Rule::NeedsParcels));
            continue;
        }
        a.methods[i] = AnswerBy(q, a.moments, how);
    }
    // Rows come before the chart, which plots them.
    AddRows(q, a);
    if (q.chart) {
        AddChart(q, a);
    }
    return a;
}

planner::OfferedFigures OfferedBehind(double carried, double channels, double retry) {
    return pl::OfferedFromCarried(channels, carried, retry);
}

} // namespace tavik::planning
