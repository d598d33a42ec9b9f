#!/usr/bin/python3
"""50-digit references for the real agent count of an Erlang C interval.

For each case: the traffic A, handling time h, answer time t, the targets
(service level, ASA, occupancy; "-" for none), the whole agents that meet
them and the real N in (agents - 1, agents] at which the binding target is
met exactly, on Erlang C with the continuous Erlang B
B(x, a) = a^x e^-a / Gamma(x + 1, a). The root is found twice, with B from
the upper incomplete gamma and from its integral, and the two must agree.
Writes fractional_reference.tsv beside this script (python3-mpmath).
"""
import os
from mpmath import mp, mpf, gammainc, exp, log, quad, findroot, inf

mp.dps = 50


def b_gamma(x, a):
    return exp(x * log(a) - a) / gammainc(x + 1, a)


def b_integral(x, a):
    return 1 / (a * quad(lambda u: exp(-a * u) * (1 + u) ** x, [0, 1, 10, inf]))


def figures(b, n, a, h, t):
    bl = b(n, a)
    c = n * bl / (n - a * (1 - bl))
    return 1 - c * exp(-(n - a) * t / h), c * h / (n - a)


def real_n(b, a, h, t, level, asa, occupancy, agents):
    lo = max(mpf(agents - 1), a * (1 + mpf(10) ** -30))
    roots = [a / occupancy] if occupancy else []
    tests = []
    if level:
        tests.append(lambda n: figures(b, n, a, h, t)[0] - level)
    if asa:
        tests.append(lambda n: asa - figures(b, n, a, h, t)[1])
    for f in tests:
        if f(lo) < 0:
            roots.append(findroot(f, (lo, mpf(agents)), solver="anderson"))
    return min(max(roots + [lo]), mpf(agents))


def whole(a, h, t, level, asa, occupancy):
    n = int(a) + 1
    while True:
        sl, w = figures(b_gamma, mpf(n), a, h, t)
        if (not level or sl >= level) and (not asa or w <= asa) and \
                (not occupancy or a / n <= occupancy):
            return n
        n += 1


CASES = [  # traffic, hold, answer time, service level, ASA, occupancy
    (10.0, 180.0, 20.0, 0.8, None, None),
    (250 * 200 / 1800, 200.0, 20.0, 0.8, None, None),
    (10.0, 180.0, 0.0, None, 25.0, None),
    (20.0, 180.0, 20.0, 0.8, None, 0.8),
    (2.4718055555555556, 240.5, 20.0, None, 15.0, 0.85),
    (150.0, 240.0, 15.0, 0.9, 10.0, None),
    (0.5, 300.0, 30.0, 0.95, None, None),
]

rows = ["traffic\thold\tanswer_time\tservice_level\tasa\tmax_occupancy\tagents\tfractional"]
for a, h, t, level, asa, occ in CASES:
    A, H, T = mpf(a), mpf(h), mpf(t)
    L = mpf(level) if level else None
    Q = mpf(asa) if asa else None
    O = mpf(occ) if occ else None
    agents = whole(A, H, T, L, Q, O)
    first = real_n(b_gamma, A, H, T, L, Q, O, agents)
    second = real_n(b_integral, A, H, T, L, Q, O, agents)
    assert abs(first - second) < mpf(10) ** -25, (a, first, second)
    cell = lambda v: "-" if v is None else repr(v)
    rows.append("\t".join([repr(a), repr(h), repr(t), cell(level), cell(asa), cell(occ),
                           str(agents), mp.nstr(first, 25)]))

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "fractional_reference.tsv"),
          "w") as out:
    out.write("\n".join(rows) + "\n")
