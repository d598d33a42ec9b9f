#include "planner_place.h"

#include <algorithm>

namespace {

constexpr int kGap = 8; // between the two frames

int Clamp(int v, int low, int high) {
    return std::max(low, std::min(v, high));
}

struct Side {
    int room;     // the free extent beside anchor, across the side
    bool across;  // true when the side is right or left (room is a width)
    bool forward; // right or below
};

// The frame of the given size on a side of the anchor, slid along it to stay on screen.
QRect Frame(const QRect& anchor, const QRect& available, const Side& side, QSize size) {
    QRect r(QPoint(), size);
    if (side.across) {
        r.moveLeft(side.forward ? anchor.right() + 1 + kGap : anchor.left() - kGap - size.width());
        r.moveTop(Clamp(anchor.top(), available.top(), available.bottom() + 1 - size.height()));
    } else {
        r.moveTop(side.forward ? anchor.bottom() + 1 + kGap : anchor.top() - kGap - size.height());
        r.moveLeft(Clamp(anchor.left(), available.left(), available.right() + 1 - size.width()));
    }
    return r;
}

// No room beside it: within the screen, covering as little as it can.
QRect LeastCovering(const QRect& anchor, const QRect& available, const Side (&sides)[4],
                    QSize wanted) {
    QRect least;
    long covered = -1;
    for (const Side& side : sides) {
        QRect r = Frame(anchor, available, side, wanted);
        r.moveLeft(Clamp(r.left(), available.left(), available.right() + 1 - r.width()));
        r.moveTop(Clamp(r.top(), available.top(), available.bottom() + 1 - r.height()));
        const QRect overlap = r.intersected(anchor);
        const long area = static_cast<long>(overlap.width()) * overlap.height();
        if (covered < 0 || area < covered) {
            least = r;
            covered = area;
        }
    }
    return least;
}

} // namespace

QRect PlaceBeside(const QRect& anchor, QSize wanted, QSize minimum, const QRect& available) {
    wanted = wanted.boundedTo(available.size()).expandedTo(minimum);
    const Side sides[4] = {
        {available.right() - anchor.right() - kGap, true, true},
        {anchor.left() - available.left() - kGap, true, false},
        {available.bottom() - anchor.bottom() - kGap, false, true},
        {anchor.top() - available.top() - kGap, false, false},
    };
    for (const Side& side : sides) {
        if (side.room >= (side.across ? wanted.width() : wanted.height())) {
            return Frame(anchor, available, side, wanted);
        }
    }
    // Shrunk to fit the side with the most room, if the window can be that small.
    const Side* best = nullptr;
    long bestArea = 0;
    for (const Side& side : sides) {
        QSize size = wanted;
        (side.across ? size.rwidth() : size.rheight()) = side.room;
        const bool fits = size.width() >= minimum.width() && size.height() >= minimum.height();
        const long area = static_cast<long>(size.width()) * size.height();
        if (fits && area > bestArea) {
            best = &side;
            bestArea = area;
        }
    }
    if (best) {
        QSize size = wanted;
        (best->across ? size.rwidth() : size.rheight()) = best->room;
        return Frame(anchor, available, *best, size);
    }
    return LeastCovering(anchor, available, sides, wanted);
}
