// What the planner window shows, computed without Qt: the answer for the
// chosen model and direction, the figures of the counts around it, and the
// curves of its chart. Every failure is a tavik::Error from the engine.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace planner_window {

enum class Model { ErlangB, Retry, ErlangC, Engset };
enum class Goal { Count, Traffic, Figures }; // Erlang C has Count and Figures

inline constexpr double kNone = NAN;

struct Inputs {
    Model model = Model::ErlangB;
    Goal goal = Goal::Count;
    double traffic = 0, channels = 0, loss = 0.01, retry = 0, sources = 0;
    double handlingTime = 180, answerTime = 20, shrinkage = 0;
    std::optional<double> serviceLevel, asa, maxOccupancy;
    int around = 5; // counts either side in the sensitivity table
};

// The figures of one count; kNone where the model has no such figure.
struct Figures {
    double count = 0;
    double blocking = kNone; // B, Extended B, Engset call congestion; Erlang C P(wait)
    double timeCongestion = kNone;
    double offered = kNone, lost = kNone; // with retries
    double serviceLevel = kNone, asa = kNone, occupancy = kNone, scheduled = kNone;
};

struct Curve {
    std::string name;
    std::vector<std::pair<double, double>> points;
    bool rightAxis = false; // Erlang C's ASA
};

struct Chart {
    std::vector<Curve> curves;
    std::vector<std::pair<double, double>> targets; // horizontal lines: {value, 0 left / 1 right}
    std::pair<double, double> marker{kNone, kNone}; // the answer
    bool logBlocking = false;
};

struct Answer {
    double value = kNone;      // the count, the traffic or the blocking asked for
    double fractional = kNone; // channels that meet the loss exactly
    Figures at;                // figures at the answer's count and traffic
    double traffic = kNone;    // the offered traffic of the answer
    std::vector<Figures> rows; // the sensitivity table
    int answerRow = -1;
    Chart chart;
};

Answer Solve(const Inputs& in);

} // namespace planner_window
