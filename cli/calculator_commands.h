// erlangb --calculator: the window's figures bit for bit, with the
// calculator engine, its 1e-4 bisection, its range and its refusals.
#pragma once

#include "options.h"

#include <ostream>

namespace erlangb {

void CalculatorChannels(const Options& o, std::ostream& out);
void CalculatorTraffic(const Options& o, std::ostream& out);
void CalculatorBlocking(const Options& o, std::ostream& out);
void CalculatorTable(const Options& o, std::ostream& out);

} // namespace erlangb
