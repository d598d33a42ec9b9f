// The offered traffic behind a measured carried traffic.
//
// A group of N channels carries Y = A (1 - B(N, A)) of the A erlangs offered
// to it; Y rises with A towards N, so for 0 <= Y < N there is one A. Where
// blocked calls retry with probability R, the total A_t offered (fresh calls
// and retries) carries Y in the same way, and the fresh traffic is
// A_t (1 - R B): the carried traffic plus what is lost for good.
#pragma once

#include "tavik/planner/real.h"

namespace tavik::planner {

struct OfferedFigures {
    double offeredTraffic = 0; // the fresh traffic, A_t (1 - R B)
    double totalOffered = 0;   // A_t, fresh calls and retries
    Real blocking = 0;         // B(N, A_t)
    Real lostTraffic = 0;      // (1 - R) A_t B, lost for good
};

// The offered traffic that carries `carried` on `channels`. Domain:
// 0 <= channels <= kMaxSize, real; 0 <= carried < channels (Rule::
// BelowChannels, limit the channel count); 0 <= retry <= 1 (Rule::UnitRange:
// with R = 1 every blocked call comes back until carried). Within 1e-14
// relative up to saturation. Raises UnreachableTarget where the total would
// exceed kMaxSize.
OfferedFigures OfferedFromCarried(double channels, double carried, double retry = 0);

} // namespace tavik::planner
