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
                (1e5, 1.2e5, 0.99)]:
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

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "planner_reference.tsv"), "w") as out:
    out.write("# kind, inputs as exact doubles, then 50-digit references to 25 digits.\n")
    out.write("# Made by planner_reference.py; do not edit by hand.\n")
    out.write("\n".join(rows) + "\n")
