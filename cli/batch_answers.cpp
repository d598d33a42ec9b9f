/*
 * Turns a figure's value into erlangb's text by the figure's kind. NaN becomes "-", and counts
 * always go through Count. The double form can ask for the shortest full text; the planner's real
 * goes to Erlangs, Seconds and Probability without a cast.
 */
#include "batch_answers.h"

#include "output.h"

#include <cmath>

namespace erlangb {

using K = tavik::planning::FigureKind;

std::string FigureText(const tavik::planning::Figure& c, double v, bool exact) {
    if (std::isnan(v)) {
        return "-";
    }
    if (c.kind == K::Count) {
        return Count(v);
    }
    // exact is tested after the Count case, so counts stay whole even when full text is asked for.
    if (exact || c.kind == K::Full) {
        return ShortestDouble(v);
    }
    switch (c.kind) {
    case K::Erlangs:
        return Erlangs(v);
    case K::Seconds:
        return Seconds(v);
    default:
        break;
    }
    return Probability(v);
}

std::string FigureText(const tavik::planning::Figure& c, Real v) {
    if (tavik::planner::isnan(v)) {
        return "-";
    }
    switch (c.kind) {
    case K::Count:
        return Count(static_cast<double>(v));
    case K::Full:
        return ShortestDouble(static_cast<double>(v));
    case K::Erlangs:
        return Erlangs(v);
    case K::Seconds:
        return Seconds(v);
    case K::Probability:
        break;
    }
    return Probability(v);
}

} // namespace erlangb
