#!/usr/bin/python3
"""50-digit reference values for the planner engine's tests.

Evaluates every model from its definition with mpmath and writes
planner_reference.tsv beside this script. Run it by hand after changing the
cases (python3-mpmath); the table is committed and the tests read it.

Inputs are written as Python float reprs, so the references are for exactly
the doubles the tests pass; outputs carry 25 significant digits.
"""
import os
from mpmath import mp, mpf, gammainc, exp, log, binomial, findroot, ceil, floor, expm1

mp.dps = 50


def erlang_b_integral(x, a):
    # Gamma(x + 1, a) = a^x e^-a int_0^inf (1 + u/a)^x e^-u du, so 1/B is the
    # integral of a smooth bump: at u = 0 for x <= a, at u = x - a above.
    peak = max(mpf(0), x - a)
    width = mp.sqrt(max(x, mpf(1)))
    points = [mpf(0)] + ([peak] if peak > 0 else [])
    points += [peak + width * mpf(2) ** k for k in range(-12, 24)] + [mp.inf]
    return 1 / mp.quad(lambda u: exp(x * mp.log1p(u / a) - u), points)


def erlang_b(x, a):
    x, a = mpf(x), mpf(a)
    if x == 0:
        return mpf(1)
    try:
        return exp(x * log(a) - a) / gammainc(x + 1, a)
    except mp.NoConvergence:
        # mpmath's incomplete gamma gives up a little below the diagonal at
        # large sizes; the integral form is slower but always converges.
        return erlang_b_integral(x, a)


def erlang_b_recurrence(n, a):
    b = mpf(1)
    for k in range(1, n + 1):
        b = a * b / (k + a * b)
    return b


def root(f, lo, hi):
    """The root of a monotone f in [lo, hi], by bisection to 45 digits."""
    flo, fhi = f(lo), f(hi)
    assert (flo > 0) != (fhi > 0), (lo, hi, flo, fhi)
    for _ in range(400):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo <= abs(mid) * mpf(10) ** -45:
            break
    return (lo + hi) / 2


def channels_for(a, g):
    a, g = mpf(a), mpf(g)
    f = lambda x: log(erlang_b(x, a)) - log(g)
    hi = a + 20 * mp.sqrt(a) + 60
    # Below a (1 - g) the blocking exceeds g (carried traffic <= x); keeping
    # the bracket this narrow keeps mpmath's gammainc in its fast regimes.
    x = root(f, a * (1 - g) * (1 - mpf(10) ** -30), hi)
    n = int(ceil(x))
    assert erlang_b(n, a) <= g and (n == 1 or erlang_b(n - 1, a) > g)
    return n, x


def traffic_for(x, g):
    x, g = mpf(x), mpf(g)
    f = lambda u: log(erlang_b(x, exp(u))) - log(g)
    return exp(root(f, log(x) - 2000, log(x / (1 - g)) + mpf(10) ** -30))


def offered_with_retries(x, a, r):
    x, a, r = mpf(x), mpf(a), mpf(r)
    if r == 0:
        return a
    return root(lambda t: t * (1 - r * erlang_b(x, t)) - a, a, a / (1 - r))


def erlang_c(n, a, h, t):
    n, a, h, t = mpf(n), mpf(a), mpf(h), mpf(t)
    b = erlang_b(n, a)
    c = n * b / (n - a * (1 - b))
    return c, 1 - c * exp(-(n - a) * t / h), c * h / (n - a)


def engset_time(s, n, beta):
    if n > s:
        return mpf(0)
    terms = [binomial(s, i) * beta ** i for i in range(n + 1)]
    return terms[-1] / sum(terms)


def engset(s, n, a):
    beta = mpf(a) / (s - mpf(a))
    return engset_time(s, n, beta), engset_time(s - 1, n, beta)


def engset_pick(kind, s, n, beta):
    return engset_time(s if kind == "time" else s - 1, n, beta)


rows = []


def add(kind, inputs, outputs):
    rows.append("\t".join([kind] + [repr(float(v)) for v in inputs] +
                          [mp.nstr(v, 25, min_fixed=0, max_fixed=0) for v in outputs]))


# The two evaluations agree where both work.
for x, a in [(32.4, 30), (1e6, 1.01e6), (1000, 10), (0.5, 3), (2e5, 1.9e5)]:
    x, a = mpf(x), mpf(a)
    assert abs(erlang_b_integral(x, a) / (exp(x * log(a) - a) / gammainc(x + 1, a)) - 1) < mpf(10) ** -40

# The continuous form agrees with the textbook recurrence for whole N.
for n, a in [(1, 0.5), (15, 10), (200, 180.5), (1500, 1400)]:
    assert abs(erlang_b(n, a) / erlang_b_recurrence(n, mpf(a)) - 1) < mpf(10) ** -40

erlang_b_cases = [
    (3, 10.4), (32.4, 30), (15, 10), (1000, 1000), (1e4, 1e4), (1e6, 1e6), (1e7, 1e7),
    (100, 50), (1000, 10), (92161, 71898.7326), (2294, 2216.5325), (1e7, 0.99e7),
    (1e6, 0.99e6), (1e6, 1.01e6), (1e7, 9999000.5), (500, 20), (2000, 50), (1e5, 1e3),
    (10, 1e7), (1, 1e-6), (0, 5), (0.5, 1e-6), (0.3, 2.5), (0.999, 0.001), (1.5, 1e-6),
    (14.5, 14.7), (15.5, 14.7), (16, 15), (40, 39.9999), (1754, 100), (1755, 1500),
    (250.25, 1e6), (3.5, 1e8), (1e8, 1e8), (5e7, 4.9e7), (12345.678, 12000.5), (1e-9, 3),
]
for x, a in erlang_b_cases:
    add("erlang_b", [x, a], [erlang_b(x, a)])

for a, g in [(10, 0.02), (1000, 0.01), (1e6, 0.01), (1e7, 0.001), (10, 0.05), (0.5, 0.1),
             (1e-6, 0.5), (50, 1e-10), (30, 0.0897575125184326), (2000, 0.05), (5e4, 1e-30),
             (1e5, 0.5), (3, 0.999)]:
    n, x = channels_for(a, g)
    add("erlang_b_channels", [a, g], [n, x])

for x, g in [(15, 0.01), (15, 0.05), (1474, 0.05), (1e6, 0.01), (1e7, 0.001), (0.5, 0.1),
             (100, 1e-100), (10, 1e-300), (3, 0.7411421161935), (1e4, 0.99), (32.4, 0.02),
             (2.5e5, 1e-6)]:
    add("erlang_b_traffic", [x, g], [traffic_for(x, g)])

for x, a, r in [(44, 35, 0.6), (10, 5, 0), (20, 30, 0.9), (1000, 990, 0.5), (5.5, 3, 0.3),
                (1e5, 1.2e5, 0.99), (8283672, 8178016.2, 0.59), (981958, 956434.554, 0.4),
                (1e7, 9985000, 0.5)]:
    t = offered_with_retries(x, a, r)
    b = erlang_b(x, t)
    add("retry", [x, a, r], [b, t, (1 - mpf(r)) * t * b])

for a, g, r in [(35, 0.03, 0.6), (100, 0.01, 0.5), (1e5, 0.02, 0.9), (10, 0.05, 0)]:
    n, x = channels_for(mpf(a) / (1 - mpf(r) * mpf(g)), g)
    add("retry_channels", [a, g, r], [n, x])

for x, g, r in [(44, 0.03, 0.6), (1000, 0.01, 0.5), (10.5, 0.2, 0.99)]:
    add("retry_traffic", [x, g, r], [traffic_for(x, g) * (1 - mpf(r) * mpf(g))])

for n, a, h, t in [(14, 10, 180, 20), (11, 10, 180, 20), (100, 99.999, 300, 15),
                   (10100, 1e4, 240, 30), (50, 5, 60, 0), (1e6, 999000, 200, 10),
                   (30.5, 25, 100, 20)]:
    add("erlang_c", [n, a, h, t], erlang_c(n, a, h, t))


def agents_for(a, h, t, sl=None, asa=None):
    n = int(floor(a)) + 1
    while True:
        c, level, speed = erlang_c(n, a, h, t)
        if (sl is None or level >= sl) and (asa is None or speed <= asa):
            return n
        n += 1


for a, h, t, sl in [(10, 180, 20, 0.8), (100, 300, 20, 0.9), (1e4, 180, 20, 0.8),
                    (2.5, 120, 10, 0.95)]:
    add("erlang_c_agents_sl", [a, h, t, sl], [agents_for(a, h, t, sl=sl)])
for a, h, t, asa in [(10, 180, 20, 10), (500, 240, 20, 5), (1e3, 200, 0, 1e-3)]:
    add("erlang_c_agents_asa", [a, h, t, asa], [agents_for(a, h, t, asa=asa)])

for s, n, a in [(20, 10, 5), (10, 10, 5), (1, 0, 0.5), (1, 1, 0.5), (100, 60, 50),
                (1000, 30, 20), (10**6, 20, 10), (200, 5, 150), (5000, 2600, 2500),
                (50, 3, 1e-5)]:
    add("engset", [s, n, a], list(engset(s, n, a)))

for s, a, g, kind in [(100, 50, 0.01, "call"), (100, 50, 0.01, "time"), (30, 25, 0.05, "call"),
                      (1000, 100, 0.001, "call")]:
    n = 0
    while engset_pick(kind, s, n, mpf(a) / (s - mpf(a))) > g:
        n += 1
    add("engset_channels_" + kind, [s, a, g], [n])

for s, n, g, kind in [(100, 60, 0.01, "call"), (100, 60, 0.01, "time"), (20, 1, 0.5, "call"),
                      (500, 40, 1e-6, "time")]:
    # In u = ln beta the congestion rises over the whole line.
    f = lambda u: log(engset_pick(kind, s, n, exp(u))) - log(g)
    u = root(f, mpf(-60), mpf(60))
    add("engset_traffic_" + kind, [s, n, g], [s / (1 + exp(-u))])

# Erlang A (M/M/N+M). x = N mu / theta, y = lambda / theta, in units of the
# mean patience; A(x, y) = sum_j y^j / prod_{i<=j} (x + i) = x e^y y^-x gamma(x, y).
def psi_quad(x, y, weight, upper=mp.inf):
    # int_0^upper e^psi(s) weight(s) ds, psi = y (1 - e^-s) - x s: tanh-sinh
    # between points a local scale of psi apart, out from the bump's top
    # until e^psi falls below 1e-70 of it.
    psi = lambda s: y * (1 - exp(-s)) - x * s
    scale = lambda s: 1 / (abs(y * exp(-s) - x) + mp.sqrt(y * exp(-s)))
    start = min(mp.log(y / x) if y > x else mpf(0), upper)
    top = psi(start)
    pts = [start]
    for direction in (1, -1):
        s = start
        while psi(s) - top > -160:
            s += direction * min(scale(s), 1 + abs(s) / 2)
            if s <= 0 or s >= upper:
                break
            pts.append(s)
    pts = sorted(set(pts + ([mpf(0)] if pts[0] > 0 and psi(min(pts)) - top > -160 else [])))
    if upper < mp.inf and pts[-1] < upper:
        pts.append(upper)
    elif upper == mp.inf:
        pts.append(mp.inf)
    f = lambda s: exp(psi(s) - top) * weight(s)
    return mp.quad(f, pts) * exp(top)


def series_a(x, y):
    total, term, j = mpf(1), mpf(1), 0
    while True:
        j += 1
        term *= y / (x + j)
        total += term
        if term < total * mpf(2) ** -(mp.prec + 20) and y < x + j:
            return total


def a_function(x, y):
    if y == 0:
        return mpf(1)
    if y < x / 2 or x < 1e4:
        return series_a(x, y) if y < 5 * x + 1000 else x * exp(y) * y ** -x * gammainc(x, 0, y)
    try:
        return x * exp(y) * y ** -x * gammainc(x, 0, y)
    except mp.NoConvergence:
        return x * psi_quad(x, y, lambda s: 1)


def erlang_a(n, a, h, p, t):
    def figures(quad_level=None):
        n_, a_, h_, p_, t_ = (mpf(v) for v in (n, a, h, p, t))
        r = p_ / h_
        x, y, rho, T = n_ * r, a_ * r, a_ / n_, t_ / p_
        e = erlang_b(n_, a_)
        ax = a_function(x, y)
        idle = (1 / e - 1) / ax
        wait, no_wait = 1 / (1 + idle), idle / (1 + idle)
        pi_n = wait / ax
        abandon = wait * (1 / (rho * ax) + 1 - 1 / rho)
        if quad_level is None:
            # The integral forms, from the virtual wait's density.
            level = no_wait + (x * pi_n * psi_quad(x, y, lambda s: exp(-s), T) if T > 0 else 0)
            asa = p_ * x * pi_n * psi_quad(x, y, lambda s: s * exp(-s)) / (1 - abandon)
            return [wait, abandon, level, asa]
        y2 = y * exp(-T)
        g = exp(y - y2 - x * T)
        return [wait, abandon, no_wait + pi_n / rho * ((ax - 1) - g * (a_function(x, y2) - 1))]

    wait, abandon, level, asa = figures()
    # The gamma form of the service level cancels as many digits as the level
    # is small beside P(wait): carry them, where that stays affordable.
    digits = int(max(0, mp.log10(wait / level)))
    if digits < 300 and mpf(n) * p / h < 1e8:
        with mp.workdps(160 + 2 * digits):
            wait_g, abandon_g, level_g = figures(level)
        assert abs(wait_g / wait - 1) < mpf(10) ** -40
        assert abs(abandon_g / abandon - 1) < mpf(10) ** -35
        assert abs(level_g / level - 1) < mpf(10) ** -25, (n, a, level, level_g)
    mean_wait = abandon * p
    return [wait, abandon, level, level / (1 - abandon), asa, mean_wait, mpf(a) / h * mean_wait]


def erlang_a_chain(n, a, h, p, t, depth):
    # The birth-death chain on 0..n+depth solved outright; a tagged caller's
    # wait by its own absorbing chain (uniformised for the service level).
    n, depth = int(n), int(depth)
    a, h, p, t = mpf(a), mpf(h), mpf(p), mpf(t)
    lam, mu, th = a / h, 1 / h, 1 / p
    pi = [mpf(1)]
    for k in range(1, n + depth + 1):
        pi.append(pi[-1] * lam / (min(k, n) * mu + max(k - n, 0) * th))
    z = sum(pi)
    pi = [v / z for v in pi]
    assert pi[-1] < mpf(10) ** -40
    wait = sum(pi[n:])
    abandon = th * sum(j * pi[n + j] for j in range(depth + 1)) / lam
    # u_j, m_j: P(answered), E[wait; answered] with j callers ahead.
    u, m, us, ms = mpf(1), mpf(0), [], []
    for j in range(depth + 1):
        c = n * mu + j * th + th
        q = (n * mu + j * th) / c
        u, m = q * u, q * u / c + q * m
        us.append(u)
        ms.append(m)
    answered = sum(pi[:n]) + sum(pi[n + j] * us[j] for j in range(depth + 1))
    assert abs(answered / (1 - abandon) - 1) < mpf(10) ** -35
    asa = sum(pi[n + j] * ms[j] for j in range(depth + 1)) / answered
    big = n * mu + depth * th + th
    v = [pi[n + j] for j in range(depth + 1)]
    served, level, term = mpf(0), mpf(0), exp(-big * t)
    for step in range(100000):
        level += term * served
        if step > big * t and term < mpf(10) ** -45:
            break
        nv = [mpf(0)] * (depth + 1)
        served += v[0] * n * mu / big
        for j in range(depth + 1):
            nv[j] += v[j] * (1 - (n * mu + j * th + th) / big)
            if j > 0:
                nv[j - 1] += v[j] * (n * mu + j * th) / big
        v = nv
        term *= big * t / (step + 1)
    level += sum(pi[:n])
    return [wait, abandon, level, asa]


for case, depth in [((13, 100 / 1800 * 180, 180, 300, 20), 200), ((3, 5, 60, 120, 30), 300),
                    ((1, 0.5, 100, 50, 10), 80), ((8, 8, 100, 100, 15), 200)]:
    ref, chain = erlang_a(*case), erlang_a_chain(*case, depth)
    for got, want in zip([ref[0], ref[1], ref[2], ref[4]], chain):
        assert abs(got / want - 1) < mpf(10) ** -30, (case, got, want)

erlang_a_cases = [
    (13, 100 / 1800 * 180, 180, 300, 20), (1, 0.5, 100, 50, 10), (5, 8, 60, 600, 30),
    (10, 10, 100, 100, 20), (20, 15, 180, 1.8, 5), (20, 15, 180, 1.8e8, 20), (3, 30, 100, 1e4, 50),
    (50, 49.5, 200, 1000, 0), (50, 60, 200, 20000, 1e4), (1e4, 9900, 180, 300, 20),
    (1e4, 1e4, 180, 180, 20), (1e4, 10200, 180, 18000, 20), (1e4, 9000, 180, 1.8, 1),
    (1e6, 999000, 200, 400, 10), (1e6, 1.002e6, 200, 2e5, 10), (1e8, 1e8, 100, 100, 1),
    (1e8, 9.99e7, 100, 1e4, 1), (1e8, 9.999e7, 100, 1e8, 30), (100, 120, 100, 1e8, 30),
    (2e5, 2e5, 100, 1e4, 10), (1e4, 1.2e4, 180, 90, 2), (1e4, 9990, 180, 1.8e8, 20),
    (9e7, 1e8, 100, 1, 5), (1e6, 1e6, 200, 2, 100), (1e8, 1e8, 100, 1e8, 1e5),
    (1e6, 9.5e5, 200, 2e8, 0), (1e4, 1.5e4, 180, 1.8, 3),
]
for case in erlang_a_cases:
    add("erlang_a", list(case), erlang_a(*case))


def erlang_a_agents(a, h, p, t, sl, asa, abandon, occupancy):
    def meets(n):
        f = erlang_a(n, a, h, p, t)
        return ((sl is None or f[2] >= sl) and (asa is None or f[4] <= asa) and
                (abandon is None or f[1] <= abandon) and
                (occupancy is None or mpf(a) * (1 - f[1]) / n <= occupancy))
    hi = 1
    while not meets(hi):
        hi *= 2
    lo = hi // 2  # fails, or 0
    while hi - lo > 1:
        mid = (lo + hi) // 2
        lo, hi = (lo, mid) if meets(mid) else (mid, hi)
    assert meets(hi) and (hi == 1 or not meets(hi - 1))
    return hi


nan = float("nan")
for a, h, p, t, sl, asa, ab, occ in [
        (100 / 1800 * 180, 180, 300, 20, 0.8, None, None, None),
        (50, 180, 30, 20, None, None, 0.3, None), (1e4, 180, 300, 20, 0.8, None, None, None),
        (100, 300, 600, 20, None, 5, None, None), (100, 300, 600, 20, None, None, None, 0.9),
        (20, 120, 60, 10, 0.9, None, 0.01, None), (0.5, 100, 1e4, 0, None, None, 0.2, None),
        (1e6, 200, 400, 10, None, None, 1e-3, None)]:
    n = erlang_a_agents(a, h, p, t, sl, asa, ab, occ)
    add("erlang_a_agents", [a, h, p, t] + [nan if v is None else v for v in (sl, asa, ab, occ)], [n])

for share, wait in [(0.025, 7.5), (0.1, 30), (1e-6, 1e-3), (0.999, 1e5)]:
    add("erlang_a_patience", [share, wait], [mpf(wait) / mpf(share)])

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "planner_reference.tsv"), "w") as out:
    out.write("# kind, inputs as exact doubles, then 50-digit references to 25 digits.\n")
    out.write("# Made by planner_reference.py; do not edit by hand.\n")
    out.write("\n".join(rows) + "\n")
