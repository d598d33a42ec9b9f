#!/usr/bin/python3
"""References for the queues' traffic direction: the largest traffic that N
agents answer while meeting every target, Erlang C and Erlang A.

Each case is solved twice and the two must agree to 25 digits:
  1. the textbook closed forms (Erlang B by the incomplete gamma function,
     Erlang A by its series A(x, y)) at 50 digits, bisection to 45 digits;
  2. independent forms (Erlang B by its recurrence or its integral, Erlang A
     by the truncated birth-death chain and the virtual wait's density) at
     40 digits, with mpmath's Illinois root finder on the bracket.
It also scans every Erlang A figure for monotonicity in the traffic around
the answer. Writes capacity_reference.tsv beside this script (python3-mpmath);
the table is committed and the tests read it. Inputs are Python float reprs.
"""
import math
import os
from mpmath import mp, mpf, exp, log, gammainc, findroot

mp.dps = 50
nan = float("nan")


def erlang_b(x, a, independent=False):
    x, a = mpf(x), mpf(a)
    if not independent:
        return exp(x * log(a) - a) / gammainc(x + 1, a)
    if x == int(x):
        b = mpf(1)
        for k in range(1, int(x) + 1):
            b = a * b / (k + a * b)
        return b
    # 1/B = int_0^inf (1 + u/a)^x e^-u du
    return 1 / mp.quad(lambda u: exp(x * mp.log1p(u / a) - u), [0, x + 1, mp.inf])


def erlang_c(n, a, h, t, independent=False):
    n, a, h, t = mpf(n), mpf(a), mpf(h), mpf(t)
    b = erlang_b(n, a, independent)
    c = n * b / (n - a * (1 - b))
    return {"sl": 1 - c * exp(-(n - a) * t / h), "asa": c * h / (n - a), "occ": a / n}


def series_a(x, y):
    total, term, j = mpf(1), mpf(1), 0
    while True:
        j += 1
        term *= y / (x + j)
        total += term
        if term < total * mpf(10) ** -(mp.dps + 5) and y < x + j:
            return total


def virtual_wait(n, a, h, p, pi_n):
    # The density of the wait a caller of infinite patience would have.
    lam, nmu, th = a / h, n / h, 1 / p
    return lambda s: nmu * pi_n * exp(lam * (1 - exp(-th * s)) / th - nmu * s)


def erlang_a(n, a, h, p, t, asa_needed=True):
    n, a, h, p, t = (mpf(v) for v in (n, a, h, p, t))
    r = p / h
    x, y, rho, big_t = n * r, a * r, a / n, t / p
    e = erlang_b(n, a)
    ax = series_a(x, y)
    wait = 1 / (1 + (1 / e - 1) / ax)
    pi_n = wait / ax
    abandon = wait * (1 / (rho * ax) + 1 - 1 / rho)
    y2 = y * exp(-big_t)
    g = exp(y - y2 - x * big_t)
    level = 1 - wait + pi_n / rho * ((ax - 1) - g * (series_a(x, y2) - 1))
    asa = mpf(nan)
    if asa_needed:
        f = virtual_wait(n, a, h, p, pi_n)
        scale = 1 / (n / h - a / p + 1 / p) if n / h > a / p else p
        pts = [mpf(0)] + [scale * 2 ** k for k in range(-4, 12)] + [mp.inf]
        asa = mp.quad(lambda s: s * f(s) * exp(-s / p), pts) / (1 - abandon)
    return {"sl": level, "asa": asa, "ab": abandon, "occ": a * (1 - abandon) / n}


def erlang_a_chain(n, a, h, p, t):
    # The birth-death chain on 0..n+depth solved outright; a tagged caller
    # with j callers ahead is answered with probability u_j, after a mean
    # wait m_j; the service level from the virtual wait's density.
    n = int(n)
    a, h, p, t = mpf(a), mpf(h), mpf(p), mpf(t)
    lam, mu, th = a / h, 1 / h, 1 / p
    pi = [mpf(1)]
    k = 0
    while True:
        k += 1
        pi.append(pi[-1] * lam / (min(k, n) * mu + max(k - n, 0) * th))
        if k > n and pi[-1] < sum(pi) * mpf(10) ** -(mp.dps + 5):
            break
    z = sum(pi)
    pi = [v / z for v in pi]
    depth = len(pi) - 1 - n
    wait = sum(pi[n:])
    abandon = th * sum(j * pi[n + j] for j in range(depth + 1)) / lam
    u, m, us, ms = mpf(1), mpf(0), [], []
    for j in range(depth + 1):
        c = n * mu + j * th + th
        q = (n * mu + j * th) / c
        u, m = q * u, q * u / c + q * m
        us.append(u)
        ms.append(m)
    answered = sum(pi[:n]) + sum(pi[n + j] * us[j] for j in range(depth + 1))
    asa = sum(pi[n + j] * ms[j] for j in range(depth + 1)) / answered
    f = virtual_wait(n, a, h, p, pi[n])
    level = 1 - wait + (mp.quad(lambda s: f(s) * exp(-th * s), [0, t]) if t > 0 else 0)
    return {"sl": level, "asa": asa, "ab": abandon, "occ": a * (1 - abandon) / n}


def gaps(figures, targets):
    # Each target's margin, >= 0 where it holds; falling in the traffic.
    out = {}
    for key, wanted in targets.items():
        if key == "sl":
            out[key] = lambda a, w=wanted: log(1 - w) - log(1 - figures(a)["sl"])
        else:
            out[key] = lambda a, w=wanted, k=key: log(w / figures(a)[k])
    return out


def bracket(gap, start, ceiling, open_ceiling):
    lo = mpf(start)
    while gap(lo) < 0:
        lo /= 16
    hi = lo
    while gap(hi) >= 0:
        lo = hi
        hi = ceiling - (ceiling - lo) / 2 if open_ceiling else hi * 4
    return lo, hi


def bisect(gap, lo, hi):
    for _ in range(400):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if gap(mid) >= 0 else (lo, mid)
        if hi - lo <= mid * mpf(10) ** -32:
            break
    return (lo + hi) / 2


def largest(figures, targets, start, ceiling, open_ceiling, finder):
    roots = []
    for key, gap in gaps(figures, targets).items():
        lo, hi = bracket(gap, start, ceiling, open_ceiling)
        roots.append(finder(gap, lo, hi))
    return min(roots)


def illinois(gap, lo, hi):
    return findroot(gap, (lo, hi), solver="illinois", tol=mpf(10) ** -60, maxsteps=400)


def check_monotone(figures, root, targets):
    prev = None
    for k in range(1, 30):
        f = figures(root * mpf(k) / 10)
        if prev is not None:
            for key in targets:
                # Never better, beyond the last digits: at small traffic a level
                # rounds to 1, and in overload the occupancy to 1.
                slack = abs(prev[key]) * mpf(10) ** -30
                worse = (f[key] <= prev[key] + slack if key == "sl" else
                         f[key] >= prev[key] - slack)
                assert worse, (key, root, k)
        prev = f
    first, last = figures(root / 10), figures(root * 3)
    for key in targets:
        assert (last[key] < first[key]) if key == "sl" else (last[key] > first[key]), key


rows = []


def add(kind, inputs, traffic, figures):
    out = [traffic] + [figures[k] for k in ("sl", "asa", "occ")]
    if "ab" in figures:
        out.append(figures["ab"])
    rows.append("\t".join([kind] + [repr(float(v)) for v in inputs] +
                          [mp.nstr(v, 25, min_fixed=1, max_fixed=0) for v in out]))


def targets_of(sl, asa, ab, occ):
    t = {"sl": sl, "asa": asa, "ab": ab, "occ": occ}
    return {k: mpf(v) for k, v in t.items() if v is not None}


# agents, hold, answer time, service level, ASA, max occupancy
erlang_c_cases = [
    (10, 180, 20, 0.8, None, None), (13, 180, 20, 0.8, 15, None), (100, 300, 30, 0.9, None, None),
    (5, 120, 0, None, 10, None), (50, 240, 20, 0.8, None, 0.85), (1000, 180, 15, 0.95, None, None),
    (2, 60, 0, 0.5, None, None), (7.5, 180, 20, 0.8, None, None), (10000, 200, 0, None, 5, None),
    (1, 100, 10, 0.99, 1, None), (30, 180, 20, 0.8, 30, 0.7),
]
for n, h, t, sl, asa, occ in erlang_c_cases:
    targets = targets_of(sl, asa, None, occ)
    one = largest(lambda a: erlang_c(n, a, h, t), targets, mpf(n) / 2, mpf(n), True, bisect)
    with mp.workdps(40):
        two = largest(lambda a: erlang_c(n, a, h, t, True), targets, mpf(n) / 2, mpf(n), True,
                      illinois)
    assert abs(two / one - 1) < mpf(10) ** -25, (n, one, two)
    add("erlang_c_traffic", [n, h, t] + [nan if v is None else v for v in (sl, asa, occ)], one,
        erlang_c(n, one, h, t))
    print("erlang_c", n, one, flush=True)

# agents, hold, patience, answer time, service level, ASA, max abandon, max occupancy
erlang_a_cases = [
    (13, 180, 300, 20, 0.8, None, None, None), (13, 180, 300, 20, None, None, 0.03, None),
    (10, 180, 60, 20, None, 20, None, None), (50, 300, 120, 30, 0.9, None, 0.02, None),
    (5, 60, 600, 10, 0.7, 15, 0.05, 0.9), (3, 200, 20, 0, None, None, 0.5, None),
    (200, 180, 180, 20, 0.8, None, None, None), (1, 100, 50, 10, 0.6, None, None, None),
    (20, 120, 1e4, 15, None, None, None, 0.95),
]
for n, h, p, t, sl, asa, ab, occ in erlang_a_cases:
    targets = targets_of(sl, asa, ab, occ)
    figures = lambda a: erlang_a(n, a, h, p, t, asa is not None)
    one = largest(figures, targets, mpf(n), mpf(10) ** 8, False, bisect)
    check_monotone(figures, one, targets)
    with mp.workdps(36):
        two = largest(lambda a: erlang_a_chain(n, a, h, p, t), targets, mpf(n), mpf(10) ** 8,
                      False, illinois)
    assert abs(two / one - 1) < mpf(10) ** -25, (n, one, two)
    add("erlang_a_traffic", [n, h, p, t] + [nan if v is None else v for v in (sl, asa, ab, occ)],
        one, erlang_a(n, one, h, p, t))
    print("erlang_a", n, one, flush=True)

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "capacity_reference.tsv"), "w") as out:
    out.write("# kind, inputs as exact doubles (nan: no such target), then the largest\n"
              "# traffic and the service level, ASA and occupancy there (Erlang A: and\n"
              "# P(abandon)), to 25 digits. Made by capacity_reference.py; do not edit.\n")
    out.write("\n".join(rows) + "\n")
