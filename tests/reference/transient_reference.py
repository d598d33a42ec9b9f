#!/usr/bin/python3
"""References for a queue through a day as it unfolds (M(t)/M/s(t)+M).

State n, the callers in the system, truncated at N where no mass reaches.
Within an interval the generator Q is constant: births lambda, deaths
mu min(n, s) + theta (n - s)+. Two independent solutions of each interval:

1. the matrix exponential of the augmented generator [[Q, I], [0, 0]] T,
   whose blocks give p(T) = p(0) e^(QT) and the integral of p(t) over T
   (scipy.linalg.expm, scaling and squaring);
2. the forward equations p' = p Q with the integral as more unknowns, by
   scipy's stiff Radau solver at rtol 1e-13.

A caller who finds n >= s needs n - s + 1 departures ahead of it, at rate
s mu + (m - 1) theta while m are due, before its own patience (rate
theta) and within tau: the passage chain's absorption within tau, again by
expm (1) and, for the check, the Poisson tail without patience and Radau with it (2).

The figures of interval i are those of its arrivals, which see the time
average of p: service level sum p_n w(n), P(wait), ASA (answered callers),
P(abandon) = theta E[queue] / lambda, occupancy E[min(n, s)] / s, and the
expected queue at the interval's end. The two methods must agree to 1e-10
(relative for the ASA, in seconds);
method 1's figures are written, 17 significant digits.

Writes transient_reference.tsv beside this script; the tests read it.
python3-scipy and python3-numpy; about three minutes.
"""
import math
import os

import numpy as np
from scipy.integrate import solve_ivp
from scipy.linalg import expm
from scipy.stats import poisson

# name, handling time, patience (0: none), answer time, start ("empty" or
# the steady law of the first interval), intervals of (calls, length, agents).
DAYS = [
    ("ramp", 180.0, 0.0, 20.0, "empty",
     [(20, 1800, 2), (60, 1800, 6), (100, 1800, 11), (140, 1800, 14), (140, 1800, 16),
      (100, 1800, 14), (60, 1800, 8), (20, 1800, 4)]),
    ("long calls", 900.0, 0.0, 20.0, "empty",
     [(4, 1800, 3), (8, 1800, 5), (12, 1800, 7), (16, 1800, 10), (12, 1800, 10),
      (8, 1800, 7), (4, 1800, 5)]),
    ("patient", 240.0, 300.0, 30.0, "empty",
     [(50, 900, 5), (120, 900, 10), (200, 900, 14), (200, 900, 12), (90, 900, 9),
      (30, 900, 0), (10, 900, 4)]),
    ("mid-day", 300.0, 600.0, 20.0, "steady",
     [(90, 900, 33), (110, 900, 36), (130, 900, 30), (60, 900, 22), (0, 900, 10)]),
]


def generator(lam, mu, theta, s, size):
    q = np.zeros((size, size))
    for n in range(size):
        death = mu * min(n, s) + theta * max(0, n - s)
        if n + 1 < size:
            q[n, n + 1] = lam
        if n > 0:
            q[n, n - 1] = death
        q[n, n] = -q[n].sum()
    return q


def steady(lam, mu, theta, s, size):
    pi = np.zeros(size)
    pi[0] = 1.0
    for n in range(1, size):
        pi[n] = pi[n - 1] * lam / (mu * min(n, s) + theta * max(0, n - s))
    return pi / pi.sum()


def by_expm(q, p, length):
    size = len(p)
    big = np.zeros((2 * size, 2 * size))
    big[:size, :size] = q
    big[:size, size:] = np.eye(size)
    e = expm(big * length)
    return p @ e[:size, :size], p @ e[:size, size:]


def by_radau(q, p, length):
    size = len(p)

    def f(_, y):
        x = y[:size]
        return np.concatenate([x @ q, x])

    r = solve_ivp(f, (0, length), np.concatenate([p, np.zeros(size)]), method="Radau",
                  rtol=1e-13, atol=1e-16, jac=lambda *_: np.block(
                      [[q.T, np.zeros((size, size))], [np.eye(size), np.zeros((size, size))]]))
    return r.y[:size, -1], r.y[size:, -1]


def passage(s, mu, theta, tau, count, method):
    """P(answered within tau), P(answered), E[wait; answered] for m = 1 .. count due."""
    rates = [s * mu + (m - 1) * theta for m in range(1, count + 1)]
    within = np.zeros(count)
    if tau > 0 and count:
        if method == 1:
            # States 0 (answered), 1 .. count due, count + 1 (hung up).
            g = np.zeros((count + 2, count + 2))
            for m in range(1, count + 1):
                g[m, m - 1] = rates[m - 1]
                g[m, count + 1] = theta
                g[m, m] = -(rates[m - 1] + theta)
            within = expm(g * tau)[1:count + 1, 0]
        elif theta == 0:
            within = np.array([poisson.sf(m - 1, s * mu * tau) for m in range(1, count + 1)])
        else:
            def f(_, v):  # backward equation, v(m) = P(answered within t | m due)
                out = np.zeros(count + 1)
                for m in range(1, count + 1):
                    r = rates[m - 1]
                    out[m] = r * v[m - 1] - (r + theta) * v[m]
                return out

            v0 = np.zeros(count + 1)
            v0[0] = 1
            within = solve_ivp(f, (0, tau), v0, method="Radau", rtol=1e-13,
                               atol=1e-16).y[1:, -1]
    answered, wait = np.zeros(count), np.zeros(count)
    a, w = 1.0, 0.0
    for m in range(count):
        out = rates[m] + theta
        a = a * rates[m] / out if out > 0 else 0.0
        w = w + 1 / out if out > 0 else math.inf
        answered[m], wait[m] = a, (a * w if a > 0 else 0.0)
    return within, answered, wait


def figures(lam, mu, theta, s, tau, mean, end, method):
    size = len(mean)
    within, answered, wait = passage(s, mu, theta, tau, max(0, size - s), method)
    level = waiting = ans = waited = busy = queue = 0.0
    for n in range(size):
        p = mean[n]
        if n < s:
            level += p
            ans += p
            busy += n * p
            continue
        m = n - s
        waiting += p
        level += p * within[m]
        ans += p * answered[m]
        waited += p * wait[m]
        busy += s * p
        queue += m * p
    return [level, waiting, waited / ans if ans > 0 else math.nan,
            min(1.0, theta * queue / lam) if lam > 0 else 0.0,
            busy / s if s else math.nan,
            sum((n - s) * end[n] for n in range(s, size))]


def day(hold, patience, tau, start, intervals, method):
    mu, theta = 1 / hold, (1 / patience if patience else 0.0)
    size = int(max(c for c, _, _ in intervals) * 1.0 + 8 * math.sqrt(max(c for c, _, _ in intervals)) + 120)
    c0, t0, s0 = intervals[0]
    p = steady(c0 / t0, mu, theta, s0, size) if start == "steady" else np.eye(size)[0]
    rows = []
    for calls, length, s in intervals:
        lam = calls / length
        q = generator(lam, mu, theta, s, size)
        end, integral = (by_expm if method == 1 else by_radau)(q, p, length)
        assert end[-5:].sum() < 1e-13, "the truncation holds mass"
        assert abs(end.sum() - 1) < 1e-10, (method, end.sum() - 1)  # expm squares to ~1e-12
        rows.append(figures(lam, mu, theta, s, tau, integral / length, end, method))
        p = end
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# name, handling time, patience (0: none), answer time, start, interval number,",
             "# calls, length, agents; service level, P(wait), ASA, P(abandon), occupancy,",
             "# queue at end. Made by transient_reference.py; do not edit by hand."]
    for name, hold, patience, tau, start, intervals in DAYS:
        first = day(hold, patience, tau, start, intervals, 1)
        second = day(hold, patience, tau, start, intervals, 2)
        for i, (a, b) in enumerate(zip(first, second)):
            for x, y in zip(a, b):
                assert (math.isnan(x) and math.isnan(y)) or abs(x - y) < 1e-10 * max(1, abs(x)), (name, i, x, y)
            calls, length, s = intervals[i]
            lines.append("\t".join([name, repr(hold), repr(patience), repr(tau), start, str(i),
                                    repr(float(calls)), repr(float(length)), str(s)] +
                                   ["%.17g" % x for x in a]))
    with open(os.path.join(here, "transient_reference.tsv"), "w") as f:
        f.write("\n".join(lines) + "\n")


main()
