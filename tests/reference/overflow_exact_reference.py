#!/usr/bin/python3
"""60-digit references for the exact overflow model, and a simulation beside them.

Parcels i offer Poisson traffic A_i to N_i channels of their own; calls that
find them full go to n shared overflow channels, or are lost. The chain of
(busy primaries x, busy overflow y) is solved by shooting in y: with pi_y the
row vector of level y over the primary states, the balance of level y < n
gives pi_{y+1} from pi_y and pi_{y-1}, so every level is pi_0 T_y for
matrices T_y that do not depend on n, and the balance of level n with the
normalisation fixes pi_0. The shooting loses digits as T_y grows, so it runs
at 60 digits and is checked against a run at 90; 30 are kept.

Checks asserted here: the primaries' marginal is the product of truncated
Poisson laws (M from the chain equals sum A_i B(N_i, A_i)); one parcel gives
B(N + n, A) / B(N, A); a parcel without traffic changes nothing; and a seeded
simulation of the calls agrees within 4 standard errors of its batch means.

Writes overflow_exact_reference.tsv beside this script; the tests read it.
Inputs are exact doubles; outputs carry 25 significant digits. Pure Python
with python3-mpmath; about two minutes.
"""
import math
import os
import random
from mpmath import mp, mpf

mp.dps = 60


def gauss(a, rhs):
    """Solves a v = rhs by elimination with partial pivoting; a is a list of rows."""
    p = len(a)
    a = [row[:] + [b] for row, b in zip(a, rhs)]
    for c in range(p):
        pivot = max(range(c, p), key=lambda r: abs(a[r][c]))
        a[c], a[pivot] = a[pivot], a[c]
        head = a[c]
        inverse = 1 / head[c]
        for r in range(c + 1, p):
            row = a[r]
            f = row[c] * inverse
            if f:
                for j in range(c + 1, p + 1):
                    row[j] -= f * head[j]
    v = [mpf(0)] * p
    for c in reversed(range(p)):
        v[c] = (a[c][p] - sum(a[c][j] * v[j] for j in range(c + 1, p))) / a[c][c]
    return v


def erlang_b(n, a):
    b = mpf(1)
    for k in range(1, n + 1):
        b = a * b / (k + a * b)
    return b


class Chain:
    """The primary states x (x_k fastest) and the rates between them."""

    def __init__(self, parcels):
        self.channels = [int(c) for c, _ in parcels]
        self.traffic = [mpf(a) for _, a in parcels]
        self.states = [()]
        for c in self.channels:
            self.states = [s + (j,) for s in self.states for j in range(c + 1)]
        self.index = {s: i for i, s in enumerate(self.states)}
        self.overflow = [sum((a for a, c, xi in zip(self.traffic, self.channels, s) if xi == c),
                             mpf(0)) for s in self.states]
        # into[x] = [(x', rate of x' -> x)], and the rate of leaving x.
        self.into, self.leave = [], []
        for s in self.states:
            links, out = [], mpf(0)
            for i, (a, c) in enumerate(zip(self.traffic, self.channels)):
                if s[i] > 0:  # from x - e_i by an arrival
                    links.append((self.index[s[:i] + (s[i] - 1,) + s[i + 1:]], a))
                if s[i] < c:  # from x + e_i by a departure
                    links.append((self.index[s[:i] + (s[i] + 1,) + s[i + 1:]], mpf(s[i] + 1)))
                out += s[i] + (a if s[i] < c else 0)
            self.into.append(links)
            self.leave.append(out)

    def times_q(self, row, shift):
        """row (Q - diag(shift)), Q the generator of the primaries."""
        out = []
        for x, links in enumerate(self.into):
            v = -row[x] * (self.leave[x] + shift[x])
            for x2, rate in links:
                v += row[x2] * rate
            out.append(v)
        return out

    def levels(self, top):
        """T_0 .. T_top, each as a list of rows (one per unit vector of pi_0)."""
        p = len(self.states)
        t = [[[mpf(int(r == c)) for c in range(p)] for r in range(p)]]
        previous = [[mpf(0)] * p for _ in range(p)]
        for y in range(top):
            shift = [lam + y for lam in self.overflow]
            nxt = []
            for r in range(p):
                v = self.times_q(t[y][r], shift)
                nxt.append([-(v[x] + previous[r][x] * self.overflow[x]) / (y + 1) for x in range(p)])
            previous = t[y]
            t.append(nxt)
        return t

    def solve(self, t, n):
        """The levels pi_0 .. pi_n of the chain with n overflow channels."""
        p = len(self.states)
        shift = [mpf(n)] * p
        below = t[n - 1] if n > 0 else [[mpf(0)] * p for _ in range(p)]
        # pi_0 E = 0 with E = T_{n-1} Lambda + T_n (Q - n I), one column of
        # E swapped for the normalisation sum_y pi_y 1 = 1.
        e = [[below[r][x] * self.overflow[x] + v for x, v in enumerate(self.times_q(t[n][r], shift))]
             for r in range(p)]
        a = [[e[r][c] for r in range(p)] for c in range(p)]
        a[0] = [sum(sum(t[y][r]) for y in range(n + 1)) for r in range(p)]
        pi0 = gauss(a, [mpf(1)] + [mpf(0)] * (p - 1))
        return [[sum(pi0[r] * t[y][r][x] for r in range(p)) for x in range(p)] for y in range(n + 1)]

    def figures(self, levels):
        n = len(levels) - 1
        offered = sum(lam * sum(levels[y][x] for y in range(n + 1))
                      for x, lam in enumerate(self.overflow))
        lost = sum(lam * levels[n][x] for x, lam in enumerate(self.overflow))
        closed = sum(a * erlang_b(c, a) for a, c in zip(self.traffic, self.channels))
        assert abs(offered - closed) <= mpf(10) ** -30 * max(closed, 1), (offered, closed)
        loss = lost / offered if offered > 0 else mpf(0)
        parcels = [a * sum(levels[n][x] for x, s in enumerate(self.states) if s[i] == c)
                   for i, (a, c) in enumerate(zip(self.traffic, self.channels))]
        return loss, lost, offered, parcels


def exact(parcels, ns):
    chain = Chain(parcels)
    t = chain.levels(max(ns))
    return {n: chain.figures(chain.solve(t, n)) for n in ns}


def simulate(parcels, n, arrivals, seed, batches=20):
    """Calls of the chain's jumps (no clock: losses are counted per call)."""
    rng = random.Random(seed)
    channels = [int(c) for c, _ in parcels]
    traffic = [float(a) for _, a in parcels]
    offered_total = sum(traffic)
    busy, over = [0] * len(parcels), 0
    counts = []
    warm = arrivals // 50
    per_batch = (arrivals - warm) // batches
    seen = overflowed = lost = 0
    while len(counts) < batches:
        u = rng.random() * (offered_total + sum(busy) + over)
        if u < offered_total:
            i = 0
            while u >= traffic[i]:
                u -= traffic[i]
                i += 1
            seen += 1
            if busy[i] < channels[i]:
                busy[i] += 1
            else:
                overflowed += 1
                if over < n:
                    over += 1
                else:
                    lost += 1
            if seen == warm:
                overflowed = lost = 0
            elif seen > warm and (seen - warm) % per_batch == 0:
                counts.append((overflowed, lost))
                overflowed = lost = 0
            continue
        u -= offered_total
        for i in range(len(busy)):
            if u < busy[i]:
                busy[i] -= 1
                break
            u -= busy[i]
        else:
            over -= 1
    ratios = [l / o for o, l in counts]
    estimate = sum(l for _, l in counts) / sum(o for o, _ in counts)
    mean = sum(ratios) / batches
    error = math.sqrt(sum((r - mean) ** 2 for r in ratios) / (batches - 1) / batches)
    return estimate, error


def show(v):
    return mp.nstr(v, 25, min_fixed=1, max_fixed=0) if v != 0 else "0"


def main():
    example = [(10.0, 8.0), (14.0, 12.0)]
    cases = [
        (example, list(range(15))),
        ([(10.0, 8.0)], [0, 1, 5, 12]),
        ([(3.0, 2.5)], [4]),
        ([(15.0, 20.0)], [10]),
        ([(10.0, 8.0), (5.0, 0.0)], [5]),        # a parcel without traffic
        ([(0.0, 0.0), (10.0, 8.0)], [5]),
        ([(0.0, 1.5), (4.0, 3.0)], [4]),         # a primary of no channel
        ([(6.0, 4.7), (11.0, 9.3)], [8]),
        ([(2.0, 1e7), (60.0, 55.0)], [3]),        # the overflow group stiff, a primary slow
        ([(3.0, 2.0), (2.0, 1.5), (4.0, 3.0)], list(range(9))),
    ]
    rows, losses = [], {}
    for parcels, ns in cases:
        figures = exact(parcels, ns)
        for n in ns:
            loss, lost, offered, parcel_lost = figures[n]
            losses[(tuple(parcels), n)] = loss
            if len(parcels) == 1:
                (c, a), = parcels
                closed = erlang_b(int(c) + n, mpf(a)) / erlang_b(int(c), mpf(a))
                assert abs(loss - closed) <= mpf(10) ** -30 * closed, (parcels, n, loss, closed)
            fields = [repr(float(n)), str(len(parcels))]
            fields += [repr(v) for parcel in parcels for v in parcel]
            rows.append("\t".join(["exact_overflow"] + fields + [show(loss), show(lost), show(offered)] +
                                  [show(v) for v in parcel_lost]))

    # Leaving out a parcel without traffic changes nothing.
    single = losses[(((10.0, 8.0),), 5)]
    assert abs(losses[(((10.0, 8.0), (5.0, 0.0)), 5)] - single) <= mpf(10) ** -30 * single
    assert abs(losses[(((0.0, 0.0), (10.0, 8.0)), 5)] - single) <= mpf(10) ** -30 * single

    # The shooting's digits: the example at 90 digits agrees to 30.
    with mp.workdps(90):
        deep = exact(example, [11, 14])
    for n in (11, 14):
        assert abs(deep[n][0] - losses[(tuple(example), n)]) <= mpf(10) ** -30 * deep[n][0]

    # Dimensioning: the smallest n whose loss is at most the target, each
    # target well away from the losses on either side.
    for parcels, ns in (cases[0], cases[-1]):
        for target in (0.2, 0.05, 0.02, 0.01, 0.001, 1e-4):
            meets = [n for n in ns if losses[(tuple(parcels), n)] <= target]
            if not meets or meets[0] == ns[0]:
                continue
            n = meets[0]
            above, at = losses[(tuple(parcels), n - 1)], losses[(tuple(parcels), n)]
            assert above > target * (1 + 1e-6) and at < target * (1 - 1e-6)
            fields = [repr(target), str(len(parcels))] + [repr(v) for p in parcels for v in p]
            rows.append("\t".join(["exact_overflow_channels"] + fields + [str(n), show(at)]))

    # The calls themselves, simulated with a fixed seed.
    for parcels, n, seed in ((example, 11, 20240611), (cases[-1][0], 4, 7)):
        estimate, error = simulate(parcels, n, 1_500_000, seed)
        truth = float(losses[(tuple(parcels), n)])
        assert abs(estimate - truth) <= 4 * error, (parcels, n, estimate, error, truth)
        print(f"simulated {parcels} n={n}: {estimate:.5f} +- {error:.5f}, exact {truth:.5f}")

    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "overflow_exact_reference.tsv"), "w") as out:
        out.write("# exact_overflow: n, parcel count, (channels, traffic) of each; loss, lost and\n")
        out.write("# offered traffic, then the traffic lost of each parcel.\n")
        out.write("# exact_overflow_channels: target, parcel count, parcels; channels, loss there.\n")
        out.write("# Made by overflow_exact_reference.py; do not edit by hand.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
