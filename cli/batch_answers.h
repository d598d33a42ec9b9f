// How erlangb writes a figure of an answer, by its kind (core's
// tavik/planning/figures.h says which figures an answer has).
#pragma once

#include "tavik/planning/figures.h"

#include <string>

namespace erlangb {

// The figure's text of v: "-" for none, in full with exact.
std::string FigureText(const tavik::planning::Figure& c, double v, bool exact);
// The same from the planner's real, as a single answer holds it.
std::string FigureText(const tavik::planning::Figure& c, tavik::planner::Real v);

// The figure of the answer's own count.
inline double ValueOf(const tavik::planning::Figure& c, const tavik::planning::BatchAnswer& a) {
    return static_cast<double>(c.of(a, a.answer.at));
}

} // namespace erlangb
