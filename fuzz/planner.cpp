// Every public function of the planner engine on any doubles: each call ends
// in a value within its model's range or a DomainError or UnreachableTarget,
// never a NaN, a crash or an IterationLimit (every bound is set far above
// what convergence needs); an inverse lands back on its target. The exact
// overflow model may also refuse its parcel count or its size.
//
// Input: a function name, then its arguments as numbers in any form strtod
// reads ("nan", "-inf", "0x1p-1074", "1e-320"), separated by spaces.
#include "check.h"

#include "tavik/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;
using tavik::planner::Real;

// Prints each argument with 17 significant digits, enough for every double to read back as the
// same value, so a failing input can be rerun exactly from the report. Each value is followed by a
// space.
std::string Show(const std::vector<double>& v) {
    std::ostringstream out;
    out.precision(17);
    for (double d : v) {
        out << d << ' ';
    }
    return out.str();
}

// A NaN fails both comparisons, so a NaN probability fails this check as well as one outside [0,
// 1].
void Probability(Real p, const std::vector<double>& v) {
    FUZZ_CHECK(p >= 0 && p <= 1, Show(v));
}

// |actual / wanted - 1| within a tolerance loose enough for the condition of
// each inverse at any size, tight enough to catch a wrong root.
void LandsOn(Real actual, Real wanted, const std::vector<double>& v) {
    // The error is relative, so a blocking of 1e-300 and one of 0.5 are held to the same number of
    // digits. A NaN on either side makes the comparison false and fails the check.
    FUZZ_CHECK(tavik::planner::fabs(actual / wanted - 1) < 1e-6L, Show(v));
}

// Checks that a channel solution is the smallest whole count meeting the target. The count lies in
// [1, kMaxSize], the fractional root is positive and no larger than the count, the count's own
// blocking is within the target, and one channel fewer is over it. The blocking callback lets one
// check serve both the Erlang B and the retry models.
void CheckChannels(const ChannelSolution& s, const std::function<Real(double)>& blocking,
                   double target, const std::vector<double>& v) {
    FUZZ_CHECK(s.channels >= 1 && s.channels <= kMaxSize, Show(v));
    FUZZ_CHECK(s.fractional > 0 && s.fractional <= s.channels, Show(v));
    FUZZ_CHECK(s.blocking <= target, Show(v));
    // With a single channel there is no smaller count in range to compare against.
    if (s.channels > 1) {
        FUZZ_CHECK(blocking(static_cast<double>(s.channels - 1)) > target, Show(v));
    }
}

// A method from any double: its whole part modulo 4; NaN and infinities are
// equivalent random.
OverflowMethod MethodOf(double v) {
    // The index is a whole number in 0..3, so the cast gives the enumerator with that value. For
    // example, -6.7 truncates to -6, its magnitude is 6, and 6 mod 4 gives method 2.
    const double index = tavik::planner::isfinite(v)
                             ? std::fmod(tavik::planner::fabs(tavik::planner::trunc(v)), 4)
                             : 0;
    return static_cast<OverflowMethod>(static_cast<int>(index));
}

// Mean and variance must be non-negative and finite; a NaN fails both parts.
void CheckMoments(const OverflowMoments& m, const std::vector<double>& v) {
    FUZZ_CHECK(m.mean >= 0 && tavik::planner::isfinite(m.mean), Show(v));
    FUZZ_CHECK(m.variance >= 0 && tavik::planner::isfinite(m.variance), Show(v));
    // Overflow is peaked: z >= 1, to rounding.
    FUZZ_CHECK(m.peakedness >= 1 - 1e-15L && tavik::planner::isfinite(m.peakedness), Show(v));
}

// The parcels of an exact overflow call: v[0] of them (0 to 4), each a
// (channels, traffic) pair from v[1] on, the first again for a fourth.
std::vector<OverflowParcel> Parcels(const std::vector<double>& v) {
    // NaN is tested first because std::clamp passes NaN through, and converting NaN to size_t is
    // undefined. Otherwise 2.9 gives 2 parcels, -3 gives 0 and 1e9 gives 4.
    const auto count =
        tavik::planner::isnan(v[0]) ? 1 : static_cast<size_t>(std::clamp(v[0], 0.0, 4.0));
    std::vector<OverflowParcel> parcels;
    for (size_t i = 0; i < count; ++i) {
        // With i % 3, the parcels read pairs from v[1..6] and the fourth reuses v[1], v[2], so
        // v[7] stays free for the call's own last argument.
        parcels.push_back({v[1 + 2 * (i % 3)], v[2 + 2 * (i % 3)]});
    }
    return parcels;
}

// Whether the chain's primary states stay within bound, so that a solve
// stays quick. As the model does, it counts only the parcels that overflow;
// invalid ones are refused before any solve.
bool FewPrimaryStates(const std::vector<OverflowParcel>& parcels, double bound) {
    // The state count is the product of floor(channels) + 1 over the overflowing parcels. For
    // example, parcels of 3.5 and 9 channels give 4 * 10 = 40. It is kept in a double, so a large
    // product cannot wrap, and infinity compares above any bound.
    double states = 1;
    for (const OverflowParcel& p : parcels) {
        const bool valid =
            p.channels >= 0 && p.channels <= kMaxSize && p.traffic > 0 && p.traffic <= kMaxSize;
        // Testing validity first means ErlangB only sees arguments in its range. A parcel whose
        // blocking is 0 sends nothing on and adds no states.
        if (valid && ErlangB(p.channels, p.traffic) > 0) {
            states *= tavik::planner::floor(p.channels) + 1;
        }
    }
    return states <= bound;
}

// The lost traffic and each parcel's overflow loss get a relative slack of 1e-12 for rounding. The
// state count must stay within kMaxOverflowStates.
void CheckOverflow(const ExactOverflowFigures& f, const std::vector<double>& v) {
    FUZZ_CHECK(f.loss >= 0 && f.loss <= 1, Show(v));
    FUZZ_CHECK(f.lostTraffic >= 0 && f.lostTraffic <= f.overflowTraffic * (1 + 1e-12), Show(v));
    FUZZ_CHECK(f.states >= 1 && f.states <= kMaxOverflowStates, Show(v));
    for (const ParcelOverflowFigures& p : f.parcels) {
        FUZZ_CHECK(p.overflowLoss >= 0 && p.overflowLoss <= 1 + 1e-12, Show(v));
    }
}

using Call = std::function<void(const std::vector<double>&)>;

// Maps each function name to its argument count and a call that runs it and checks the result. The
// table is built once, on first use. Every check passes Show(v), so a failure reports the exact
// arguments.
const std::map<std::string, std::pair<size_t, Call>>& Functions() {
    static const std::map<std::string, std::pair<size_t, Call>> functions = {
        {"erlang_b", {2, [](const auto& v) { Probability(ErlangB(v[0], v[1]), v); }}},
        {"erlang_b_channels",
         {2,
          [](const auto& v) {
              // The arguments are traffic and target blocking. Beyond the whole-count checks, the
              // fractional channel count's own blocking must land on the target.
              const ChannelSolution s = ErlangBChannels(v[0], v[1]);
              CheckChannels(
                  s, [&](double n) { return ErlangB(n, v[0]); }, v[1], v);
              LandsOn(ErlangB(s.fractional, v[0]), v[1], v);
          }}},
        {"erlang_b_traffic",
         {2,
          [](const auto& v) {
              // The arguments are channels and target blocking. The traffic found must be
              // positive, within kMaxSize, and give back that blocking.
              const double a = ErlangBTraffic(v[0], v[1]);
              FUZZ_CHECK(a > 0 && a <= kMaxSize, Show(v));
              LandsOn(ErlangB(v[0], a), v[1], v);
          }}},
        {"retry",
         {3,
          [](const auto& v) {
              // The check requires the offered traffic to be at least the fresh traffic v[1], and
              // the lost traffic to be non-negative.
              const RetryFigures f = ExtendedErlangB(v[0], v[1], v[2]);
              Probability(f.blocking, v);
              FUZZ_CHECK(f.offeredTraffic >= v[1] && f.lostTraffic >= 0, Show(v));
          }}},
        {"retry_channels",
         {3,
          [](const auto& v) {
              // The arguments are traffic, target blocking and the model's third parameter. The
              // blocking callback solves with that third parameter held fixed.
              const ChannelSolution s = ExtendedErlangBChannels(v[0], v[1], v[2]);
              CheckChannels(
                  s, [&](double n) { return ExtendedErlangB(n, v[0], v[2]).blocking; }, v[1], v);
          }}},
        {"retry_traffic",
         {3,
          [](const auto& v) {
              // The inverse must bring the extended model's blocking back onto the target v[1] at
              // v[0] channels.
              const double a = ExtendedErlangBTraffic(v[0], v[1], v[2]);
              FUZZ_CHECK(a > 0 && a <= kMaxSize, Show(v));
              LandsOn(ExtendedErlangB(v[0], a, v[2]).blocking, v[1], v);
          }}},
        {"erlang_c",
         {4,
          [](const auto& v) {
              // Occupancy must lie strictly inside (0, 1), so any figures returned must come from
              // a queue below full load, or the call must end in an exception.
              const QueueFigures f = ErlangC(v[0], v[1], v[2], v[3]);
              Probability(f.waitProbability, v);
              Probability(f.serviceLevel, v);
              FUZZ_CHECK(f.averageSpeedOfAnswer >= 0 &&
                             tavik::planner::isfinite(f.averageSpeedOfAnswer),
                         Show(v));
              FUZZ_CHECK(f.occupancy > 0 && f.occupancy < 1, Show(v));
          }}},
        {"erlang_c_agents",
         {7,
          [](const auto& v) {
              // A negative target stands for "not set".
              StaffingTargets targets;
              // Written as !(v < 0) rather than v >= 0, so a NaN target counts as set and reaches
              // the function, which must refuse it or still meet it.
              if (!(v[3] < 0))
                  targets.serviceLevel = v[3];
              if (!(v[4] < 0))
                  targets.averageSpeedOfAnswer = v[4];
              if (!(v[5] < 0))
                  targets.maxOccupancy = v[5];
              // Only the targets that were set are checked. Occupancy gets a relative slack of
              // 1e-9. The agent count must exceed the first argument, and the scheduled count must
              // be at least the agent count.
              const Staffing s = ErlangCAgents(v[0], v[1], v[2], targets, v[6]);
              FUZZ_CHECK(s.agents > v[0] && s.scheduled >= s.agents, Show(v));
              if (targets.serviceLevel)
                  FUZZ_CHECK(s.figures.serviceLevel >= *targets.serviceLevel, Show(v));
              if (targets.averageSpeedOfAnswer)
                  FUZZ_CHECK(s.figures.averageSpeedOfAnswer <= *targets.averageSpeedOfAnswer,
                             Show(v));
              if (targets.maxOccupancy)
                  FUZZ_CHECK(s.figures.occupancy <= *targets.maxOccupancy * (1 + 1e-9), Show(v));
          }}},
        {"erlang_a",
         {5,
          [](const auto& v) {
              // All four probabilities must lie in [0, 1]. The times and the queue length must be
              // finite and non-negative.
              const AbandonFigures f = ErlangA(v[0], v[1], v[2], v[3], v[4]);
              for (Real p : {f.waitProbability, f.abandonProbability, f.serviceLevel,
                             f.serviceLevelAnswered}) {
                  Probability(p, v);
              }
              // A call answered in time has not abandoned, so the service level may not exceed 1
              // minus the abandon probability, up to rounding.
              FUZZ_CHECK(f.serviceLevel <= 1 - f.abandonProbability + 1e-15L, Show(v));
              // Only a call that waits can abandon, so abandoning is no likelier than waiting.
              FUZZ_CHECK(f.abandonProbability <= f.waitProbability, Show(v));
              for (Real t : {f.averageSpeedOfAnswer, f.meanWait, f.queueLength}) {
                  FUZZ_CHECK(t >= 0 && tavik::planner::isfinite(t), Show(v));
              }
              FUZZ_CHECK(f.occupancy >= 0 && f.occupancy <= 1 + 1e-15, Show(v));
          }}},
        {"erlang_a_agents",
         {9,
          [](const auto& v) {
              // A negative target stands for "not set".
              AbandonTargets targets;
              if (!(v[4] < 0))
                  targets.serviceLevel = v[4];
              if (!(v[5] < 0))
                  targets.averageSpeedOfAnswer = v[5];
              if (!(v[6] < 0))
                  targets.maxAbandon = v[6];
              if (!(v[7] < 0))
                  targets.maxOccupancy = v[7];
              // Unlike the Erlang C case, the targets here are checked with no slack.
              const AbandonStaffing s = ErlangAAgents(v[0], v[1], v[2], v[3], targets, v[8]);
              FUZZ_CHECK(s.agents >= 1 && s.agents <= kMaxSize && s.scheduled >= s.agents, Show(v));
              if (targets.serviceLevel)
                  FUZZ_CHECK(s.figures.serviceLevel >= *targets.serviceLevel, Show(v));
              if (targets.averageSpeedOfAnswer)
                  FUZZ_CHECK(s.figures.averageSpeedOfAnswer <= *targets.averageSpeedOfAnswer,
                             Show(v));
              if (targets.maxAbandon)
                  FUZZ_CHECK(s.figures.abandonProbability <= *targets.maxAbandon, Show(v));
              if (targets.maxOccupancy)
                  FUZZ_CHECK(s.figures.occupancy <= *targets.maxOccupancy, Show(v));
              // When no target is set, the condition below is false, so any answer of more than
              // one agent fails the check.
              if (s.agents > 1) {
                  // One agent fewer misses a target: the count is the smallest.
                  const AbandonFigures f =
                      ErlangA(static_cast<double>(s.agents - 1), v[0], v[1], v[2], v[3]);
                  FUZZ_CHECK(
                      (targets.serviceLevel && f.serviceLevel < *targets.serviceLevel) ||
                          (targets.averageSpeedOfAnswer &&
                           f.averageSpeedOfAnswer > *targets.averageSpeedOfAnswer) ||
                          (targets.maxAbandon && f.abandonProbability > *targets.maxAbandon) ||
                          (targets.maxOccupancy && f.occupancy > *targets.maxOccupancy),
                      Show(v));
              }
          }}},
        {"patience",
         {2,
          [](const auto& v) {
              // The patience estimate must be finite and positive for any data that is not
              // refused.
              const double p = PatienceFromData(v[0], v[1]);
              FUZZ_CHECK(p > 0 && tavik::planner::isfinite(p), Show(v));
          }}},
        {"engset",
         {3,
          [](const auto& v) {
              // Call congestion may not exceed time congestion beyond a relative rounding slack of
              // 1e-15.
              const EngsetFigures f = Engset(v[0], v[1], v[2]);
              Probability(f.timeCongestion, v);
              Probability(f.callCongestion, v);
              FUZZ_CHECK(f.callCongestion <= f.timeCongestion * (1 + 1e-15L), Show(v));
          }}},
        {"engset_channels",
         {4,
          [](const auto& v) {
              // Only a positive v[3] selects time congestion; zero, negatives and NaN select call
              // congestion.
              const auto kind = v[3] > 0 ? Congestion::Time : Congestion::Call;
              const EngsetChannels c = EngsetChannelsFor(v[0], v[1], v[2], kind);
              // The channel count must lie between 0 and the first argument, and its congestion
              // must be within the target v[2].
              FUZZ_CHECK(c.channels >= 0 && c.channels <= v[0] && c.congestion <= v[2], Show(v));
          }}},
        {"engset_traffic",
         {4,
          [](const auto& v) {
              const auto kind = v[3] > 0 ? Congestion::Time : Congestion::Call;
              const double a = EngsetTraffic(v[0], v[1], v[2], kind);
              // The traffic must stay positive and strictly below the first argument.
              FUZZ_CHECK(a > 0 && a < v[0], Show(v));
              const EngsetFigures f = Engset(v[0], v[1], a);
              // The inverse is checked against the same congestion kind it solved for.
              LandsOn(kind == Congestion::Time ? f.timeCongestion : f.callCongestion, v[2], v);
          }}},
        {"overflow", {2, [](const auto& v) { CheckMoments(Overflow(v[0], v[1]), v); }}},
        {"overflow_sum",
         {4,
          [](const auto& v) {
              // Two parcels whose overflow moments are summed into one stream.
              const OverflowParcel parcels[] = {{v[0], v[1]}, {v[2], v[3]}};
              CheckMoments(Overflow(parcels), v);
          }}},
        {"equivalent_random",
         {2,
          [](const auto& v) {
              // The arguments are the mean and the variance of the overflow stream to match.
              const EquivalentGroup g = EquivalentRandom(v[0], v[1]);
              FUZZ_CHECK(g.traffic > 0 && g.traffic <= kMaxSize, Show(v));
              FUZZ_CHECK(g.channels >= 0 && g.channels <= kMaxSize, Show(v));
              // The group's own overflow has the moments asked for.
              const OverflowMoments back = Overflow(g.channels, g.traffic);
              if (v[0] >= 1e-290) { // the mean of a group rounded to doubles
                  LandsOn(back.mean, v[0], v);
                  // Peakedness is variance over mean; for example, mean 2 and variance 5 give 2.5.
                  // The division is done in Real, so the ratio keeps Real's precision.
                  LandsOn(back.peakedness, static_cast<Real>(v[1]) / v[0], v);
              }
          }}},
        {"overflow_loss",
         {4,
          [](const auto& v) {
              // The lost traffic may not exceed the first argument, up to rounding.
              const OverflowFigures f = OverflowLoss(v[0], v[1], v[2], MethodOf(v[3]));
              Probability(f.loss, v);
              FUZZ_CHECK(f.lostTraffic >= 0 && f.lostTraffic <= v[0] * (1 + 1e-15), Show(v));
          }}},
        {"overflow_channels",
         {4,
          [](const auto& v) {
              const OverflowMethod method = MethodOf(v[3]);
              // Zero channels is a valid answer here, unlike in CheckChannels, so the minimality
              // check is written out, using the same method for one channel fewer.
              const ChannelSolution s = OverflowChannels(v[0], v[1], v[2], method);
              FUZZ_CHECK(s.channels >= 0 && s.channels <= kMaxSize, Show(v));
              FUZZ_CHECK(s.fractional >= 0 && s.fractional <= s.channels, Show(v));
              FUZZ_CHECK(s.blocking <= v[2], Show(v));
              if (s.channels > 0) {
                  const double fewer = static_cast<double>(s.channels - 1);
                  FUZZ_CHECK(OverflowLoss(v[0], v[1], fewer, method).loss > v[2], Show(v));
              }
          }}},
        {"offered",
         {3,
          [](const auto& v) {
              const OfferedFigures f = OfferedFromCarried(v[0], v[1], v[2]);
              Probability(f.blocking, v);
              FUZZ_CHECK(f.totalOffered >= v[1] && f.totalOffered <= kMaxSize, Show(v));
              FUZZ_CHECK(f.offeredTraffic >= 0 && f.offeredTraffic <= f.totalOffered, Show(v));
              FUZZ_CHECK(f.lostTraffic >= 0 && tavik::planner::isfinite(f.lostTraffic), Show(v));
              // Carried to rounding of the total, however near saturation, where
              // 1 - B keeps enough digits to tell (not on 1e-100 channels).
              if (v[1] > 0 && f.blocking < 1 - 1e-6L) {
                  const Real carried = f.totalOffered * (1 - f.blocking);
                  FUZZ_CHECK(tavik::planner::fabs(carried - v[1]) <= 1e-9L * v[0], Show(v));
              }
          }}},
        {"exact_overflow",
         {8,
          [](const auto& v) {
              // Dividing each bound by v[7] + 1 counts the overflow group's channels into the
              // states. A chain past the model's bound is still called, so that its refusal is
              // tested. One between 2e4 / (v[7] + 1) and that bound is skipped to keep each run
              // short. A NaN v[7] makes every comparison false, so the call is made.
              const std::vector<OverflowParcel> parcels = Parcels(v);
              // Chains past the bound are refused at once; below it, small ones only.
              const bool refused = !FewPrimaryStates(parcels, kMaxOverflowStates / (v[7] + 1));
              if (!refused && !FewPrimaryStates(parcels, 2e4 / (v[7] + 1))) {
                  return;
              }
              CheckOverflow(ExactOverflow(parcels, v[7]), v);
          }}},
        {"exact_overflow_channels",
         {8,
          [](const auto& v) {
              // Here v[7] is the target loss. `!(traffic <= 50)` also skips a NaN traffic.
              const std::vector<OverflowParcel> parcels = Parcels(v);
              // Small primaries and traffics, whose answer has few states.
              for (const OverflowParcel& p : parcels) {
                  if (!(p.traffic <= 50)) {
                      return;
                  }
              }
              // This bound is not scaled by v[7], since v[7] is a loss here rather than a channel
              // count.
              if (!FewPrimaryStates(parcels, 100)) {
                  return;
              }
              const ExactOverflowChannels c = ExactOverflowChannelsFor(parcels, v[7]);
              CheckOverflow(c.figures, v);
              FUZZ_CHECK(c.figures.loss <= v[7], Show(v));
              if (c.channels > 0) {
                  FUZZ_CHECK(ExactOverflow(parcels, static_cast<double>(c.channels - 1)).loss >
                                 v[7],
                             Show(v));
              }
          }}},
        {"staff",
         {2,
          [](const auto& v) {
              // Restates the entry's filter: only a count below 1e18 converts to int64_t with a
              // defined result.
              FUZZ_CHECK(tavik::planner::fabs(v[0]) < 1e18, "only counts that fit");
              // Staff to schedule must never be fewer than the count given.
              const int64_t staff = StaffToSchedule(static_cast<int64_t>(v[0]), v[1]);
              FUZZ_CHECK(staff >= static_cast<int64_t>(v[0]), Show(v));
          }}},
        {"calls",
         {3, [](const auto& v) { FUZZ_CHECK(TrafficFromCalls(v[0], v[1], v[2]) >= 0, Show(v)); }}},
        {"ccs", {1, [](const auto& v) { FUZZ_CHECK(TrafficFromCcs(v[0]) >= 0, Show(v)); }}},
    };
    // The table is returned by reference to the one static instance.
    return functions;
}

} // namespace

// The input is read as a name, then up to the function's argument count of words. strtod with no
// end pointer turns an unreadable word into 0, so "erlang_b 10 abc" runs with {10, 0}. Extra words
// are ignored, and too few drop the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string name, word;
    in >> name;
    const auto found = Functions().find(name);
    if (found == Functions().end()) {
        return 0;
    }
    std::vector<double> args;
    while (in >> word && args.size() < found->second.first) {
        args.push_back(std::strtod(word.c_str(), nullptr));
    }
    if (args.size() < found->second.first) {
        return 0;
    }
    // Converting a double outside int64_t's range is undefined, and 1e18 is below 2^63, so such
    // counts are dropped before the call.
    if (name == "staff" && !(tavik::planner::fabs(args[0]) < 1e18)) {
        return 0; // the count is an int64_t argument
    }
    // The four planner exceptions are accepted outcomes. Any other std::exception fails, with the
    // arguments and its message.
    try {
        found->second.second(args);
    } catch (const DomainError&) {
    } catch (const UnreachableTarget&) {
    } catch (const ParcelCount&) {
    } catch (const TooManyStates&) {
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, Show(args) + e.what());
    }
    return 0;
}
