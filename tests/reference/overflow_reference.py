#!/usr/bin/python3
"""50-digit reference values for the planner's overflow models and the
offered traffic behind a carried traffic.

Evaluates every quantity from its definition with mpmath and writes
overflow_reference.tsv beside this script, after checking each against a
second method: the overflow moments against the partial moments of the
two-dimensional birth-death chain of a primary group and an infinite
overflow group; the equivalent random groups by the moments of their own
overflow; the offered traffics by the carried traffic they give with Erlang
B from its recurrence or its integral form. Run it by hand after changing
the cases (python3-mpmath); the table is committed and the tests read it.

Inputs are written as Python float reprs, so the references are for exactly
the doubles the tests pass; outputs carry 25 significant digits.
"""
import os
from mpmath import mp, mpf, gammainc, exp, log, ceil, sqrt

mp.dps = 50


def erlang_b_integral(x, a):
    # Gamma(x + 1, a) = a^x e^-a int_0^inf (1 + u/a)^x e^-u du: 1/B is the
    # integral of a smooth bump, at u = 0 for x <= a, at u = x - a above.
    peak = max(mpf(0), x - a)
    width = sqrt(max(x, mpf(1)))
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
        return erlang_b_integral(x, a)


def erlang_b_recurrence(n, a):
    b = mpf(1)
    for k in range(1, n + 1):
        b = a * b / (k + a * b)
    return b


def root(f, lo, hi, digits=45):
    """The root of a monotone f in [lo, hi], by bisection."""
    flo, fhi = f(lo), f(hi)
    assert (flo > 0) != (fhi > 0), (lo, hi, flo, fhi)
    for _ in range(600):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo <= abs(mid) * mpf(10) ** -digits:
            break
    return (lo + hi) / 2


def moments(x, a):
    """Riordan's mean and variance of the overflow of x channels offered a.
    In heavy overload the variance cancels as many digits as x is large:
    30 more carry them."""
    with mp.workdps(mp.dps + 30):
        x, a = mpf(x), mpf(a)
        m = a * erlang_b(x, a)
        v = m * (1 - m + a / (x + 1 - a + m))
    return +m, +v


def chain_moments(n, a):
    """The same from the chain (primary i, overflow j >= 0), whole n: with
    M_i = E[j; i] and S_i = E[j^2; i], E[Q f] = 0 for f = j 1{i=k} and
    f = j^2 1{i=k} gives two tridiagonal systems; the primary group's own
    distribution is Erlang's truncated Poisson."""
    a = mpf(a)
    w = [a ** k / mp.factorial(k) for k in range(n + 1)]
    p = [v / sum(w) for v in w]

    def solve(rhs):
        mat = mp.matrix(n + 1, n + 1)
        for k in range(n + 1):
            if k >= 1:
                mat[k, k - 1] += a
            if k < n:
                mat[k, k] -= a
                mat[k, k + 1] += k + 1
            mat[k, k] -= k + rhs[1]
        vec = mp.matrix([-rhs[0](k) for k in range(n + 1)])
        return mp.lu_solve(mat, vec)

    first = solve((lambda k: a * p[n] if k == n else mpf(0), 1))
    second = solve((lambda k: first[k] + (a * (2 * first[n] + p[n]) if k == n else 0), 2))
    mean = sum(first)
    return mean, sum(second) - mean ** 2


def rapp(mean, variance):
    z = variance / mean
    a = variance + 3 * z * (z - 1)
    return a, max(mpf(0), a * (mean + z) / (mean + z - 1) - mean - 1)


def equivalent_random(mean, variance):
    mean, variance = mpf(mean), mpf(variance)
    z = variance / mean
    if z == 1:
        return mean, mpf(0)

    def f(a, n):
        m, v = moments(n, a)
        return [log(m / mean), v / m - z]

    a0, n0 = rapp(mean, variance)
    a, n = mp.findroot(f, (a0, max(n0, mpf(10) ** -3)), tol=mpf(10) ** -80)
    return a, n


def overflow_loss(mean, variance, n, method):
    mean, variance, n = mpf(mean), mpf(variance), mpf(n)
    if method == "hayward":
        z = variance / mean
        return erlang_b(n / z, mean / z)
    a, x = equivalent_random(mean, variance) if method == "ert" else rapp(mean, variance)
    return min(mpf(1), a * erlang_b(x + n, a) / mean)


def overflow_channels(mean, variance, target, method):
    target = mpf(target)
    if method == "hayward":
        z = mpf(variance) / mpf(mean)
        loss = lambda n: erlang_b(n / z, mpf(mean) / z)
    else:
        a, x = (equivalent_random(mean, variance) if method == "ert"
                else rapp(mpf(mean), mpf(variance)))
        loss = lambda n: min(mpf(1), a * erlang_b(x + n, a) / mpf(mean))
    if loss(0) <= target:
        return 0, mpf(0)
    hi = mpf(1)
    while loss(hi) > target:
        hi *= 2
    frac = root(lambda n: log(loss(n)) - log(target), mpf(0), hi)
    count = int(ceil(frac))
    assert loss(count) <= target and (count == 0 or loss(count - 1) > target)
    return count, frac


def offered(x, y):
    """The A with A (1 - B(x, A)) = y, in u = ln A."""
    x, y = mpf(x), mpf(y)
    f = lambda u: u + log(1 - erlang_b(x, exp(u))) - log(y)
    hi = log(y) + 1
    while f(hi) < 0:
        hi += 1
    return exp(root(f, log(y) - mpf(10) ** -60, hi, 48))


rows = []


def add(kind, inputs, outputs):
    rows.append("\t".join([kind] + [repr(float(v)) for v in inputs] +
                          [mp.nstr(v, 25, min_fixed=0, max_fixed=0) for v in outputs]))


def close(a, b, digits):
    return abs(a - b) <= abs(b) * mpf(10) ** -digits


# Riordan's moments against the chain's.
for n, a in [(10, 8), (1, 0.5), (4, 6.5), (15, 10), (30, 29.9), (3, 20)]:
    m, v = moments(n, a)
    cm, cv = chain_moments(n, a)
    assert close(m, cm, 40) and close(v, cv, 40), (n, a, m, cm, v, cv)

moment_cases = [
    (10, 8), (0, 5), (3.5, 2.2), (32.4, 30), (14, 12), (0.5, 3), (20, 19.5), (100, 50),
    (1000, 10), (1000, 1000), (1e6, 1e6), (1e6, 999000.5), (1e6, 1001000), (1e7, 1e7),
    (1e7, 9996000), (1e6, 990000), (10, 1e4), (1000, 1e5), (10, 1e8), (1e5, 1e7), (1, 1e-6),
    (1e-9, 3), (250.25, 260.75), (5e4, 1e6), (5e5, 1.5e6), (1e6, 2e6), (1e7, 1.2e7),
]
for x, a in moment_cases:
    m, v = moments(x, a)
    add("overflow_moments", [x, a], [m, v, v / m])


def check_group(mean, variance, a, n):
    # The found group's own overflow has the moments asked for.
    m, v = moments(n, a)
    assert close(m, mpf(mean), 35) and close(v, mpf(variance), 35), (mean, variance, a, n, m, v)


# From the moments of known groups, rounded to doubles as a caller has them,
# and from arbitrary moments.
ert_cases = [(float(m), float(v)) for m, v in (moments(x, a) for x, a in
             [(10, 8), (20, 19.5), (5, 12), (50.5, 48), (2, 1)])]
ert_cases += [(1, 1.5), (2, 2.0002), (3, 3.003), (5, 50), (0.1, 1), (10, 300), (1, 100),
              (100, 150), (0.01, 0.02), (7, 7), (1e4, 1.5e4), (1e6, 1.5e6), (1e-20, 1.5e-20)]
for mean, variance in ert_cases:
    a, n = equivalent_random(mean, variance)
    check_group(mean, variance, a, n)
    add("equivalent_random", [mean, variance], [a, n])
    ra, rn = rapp(mpf(mean), mpf(variance))
    add("rapp", [mean, variance], [ra, rn])

# Two parcels, 8 E on 10 channels and 12 E on 14, overflow to 11 channels.
m1, v1 = moments(10, 8)
m2, v2 = moments(14, 12)
assert close(m1 + m2, chain_moments(10, 8)[0] + chain_moments(14, 12)[0], 40)
two = (float(m1 + m2), float(v1 + v2))
add("overflow_sum", [10, 8, 14, 12], [m1 + m2, v1 + v2, (v1 + v2) / (m1 + m2)])

loss_cases = [two + (11,), two + (0,), two + (4.5,), (1, 1.5, 3), (5, 50, 20), (0.1, 1, 2),
              (10, 300, 60), (2, 2.0002, 5), (100, 150, 130)]
for method in ["ert", "rapp", "hayward"]:
    for mean, variance, n in loss_cases:
        add("overflow_loss_" + method, [mean, variance, n],
            [overflow_loss(mean, variance, n, method)])
    for mean, variance, target in [two + (0.01,), two + (0.001,), (5, 50, 0.01),
                                   (100, 150, 0.02), (1, 1.5, 1e-6), (10, 300, 0.05)]:
        count, frac = overflow_channels(mean, variance, target, method)
        add("overflow_channels_" + method, [mean, variance, target], [count, frac])

# Offered from carried: saturation, tiny carried traffic, large groups.
offered_cases = [(100, 99), (10, 9.9), (30, 29.9), (100, 95), (10, 9), (10, 1e-12),
                 (50.5, 1e-200), (10, 9.999999), (1e6, 999000), (1e6, 990000), (1e7, 9999900),
                 (32.4, 27.5), (1, 0.5), (0.5, 0.25), (1e4, 5000), (2, 1.999), (1e-9, 9.9e-10)]
for x, y in offered_cases:
    a = offered(x, y)
    b = erlang_b(x, a)
    if mpf(x) == int(x) and x <= 1e4:
        check = erlang_b_recurrence(int(x), a)
    else:
        check = erlang_b_integral(mpf(x), a)
    assert close(a * (1 - check), mpf(y), 35), (x, y)
    add("offered", [x, y, 0], [a, a, b, a * b])
for x, y, r in [(44, 30, 0.6), (10, 9.9, 1), (100, 99, 0.5), (20, 5, 0.9)]:
    a = offered(x, y)
    b = erlang_b(x, a)
    add("offered", [x, y, r], [a * (1 - mpf(r) * b), a, b, (1 - mpf(r)) * a * b])

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "overflow_reference.tsv"), "w") as out:
    out.write("# kind, inputs as exact doubles, then 50-digit references to 25 digits.\n")
    out.write("# Made by overflow_reference.py; do not edit by hand.\n")
    out.write("\n".join(rows) + "\n")
