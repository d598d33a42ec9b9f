// The planner chart's axes: ranges that end where the data end, a few
// round ticks inside them, and labels in the locale's numbers.
#pragma once

class QChart;
class QLogValueAxis;
class QValueAxis;

namespace planner_axes {

// A round step (1, 2 or 5 times a power of ten) that cuts span into about
// that many parts.
double NiceStep(double span, int parts);

// The range low to high exactly, with round ticks inside it.
void SetLinear(QValueAxis* axis, double low, double high);

// The decades around target, within the data's low to high (both > 0) and
// never above 1: a few readable ticks whatever the size of the traffic,
// labelled in the window's numbers on an axis of chart's beside it.
void SetLog(QChart* chart, QLogValueAxis* axis, double target, double low, double high);

} // namespace planner_axes
