// Where the planner opens: beside the calculator, on its screen, so that
// neither covers the other.
#pragma once

#include <QRect>
#include <QSize>

// The frame for a window of frame size wanted (at least minimum) beside the
// frame anchor within the available area: to the right if it fits, else to
// the left, else below, else above; failing those, shrunk to the side with
// most room; failing that, where it covers the least of anchor.
QRect PlaceBeside(const QRect& anchor, QSize wanted, QSize minimum, const QRect& available);
