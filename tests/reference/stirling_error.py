#!/usr/bin/python3
"""Exact values for the planner's Stirling error where its definition cancels.

stirlerr(x) = lnGamma(x + 1) - (x + 1/2) ln x + x - ln sqrt(2 pi) is a small
difference of terms up to 40 times its size below x = 15, so the planner takes
it at the half-integers and integers there from a table, and the asymptotic
series B_2k / (2k (2k - 1) x^(2k - 1)) from 15 on. This script writes both sets
of constants, to 40 significant digits, into engine/src/planner/stirling_error.inc.

Each tabulated value is evaluated twice: with mpmath's lnGamma at 60 digits,
and from exact factorials, lnGamma(n + 1) = ln n! and lnGamma(n + 3/2) =
ln((2n + 2)! sqrt(pi) / (4^(n + 1) (n + 1)!)); the two must agree to 50 digits.
The series coefficients are Bernoulli numbers as exact fractions. Run it by
hand (python3-mpmath) after changing anything here; its output is committed.
"""
import math
import os
from fractions import Fraction
from mpmath import mp, mpf, loggamma, log, sqrt, pi, bernoulli, nstr

mp.dps = 60
HALVES = range(1, 30)  # x = 1/2, 1, ..., 29/2
TERMS = 9


def by_loggamma(x):
    return loggamma(x + 1) - (x + mpf(1) / 2) * log(x) + x - log(sqrt(2 * pi))


def by_factorials(halves):
    x = mpf(halves) / 2
    if halves % 2 == 0:
        log_gamma = log(mpf(math.factorial(halves // 2)))
    else:
        n = halves // 2  # x = n + 1/2, Gamma(x + 1) = Gamma(n + 3/2)
        ratio = Fraction(math.factorial(2 * n + 2), 4 ** (n + 1) * math.factorial(n + 1))
        log_gamma = log(mpf(ratio.numerator)) - log(mpf(ratio.denominator)) + log(sqrt(pi))
    return log_gamma - (x + mpf(1) / 2) * log(x) + x - log(sqrt(2 * pi))


def literal(v):
    # TAVIK_REAL: a long double literal, or the pair's own reading of it.
    return "TAVIK_REAL(" + nstr(v, 40, min_fixed=-1, max_fixed=1, strip_zeros=False) + ")"


def main():
    lines = []
    for h in HALVES:
        a, b = by_loggamma(mpf(h) / 2), by_factorials(h)
        assert abs(a - b) <= mpf(10) ** -50 * abs(a), (h, a, b)
        lines.append(f"    {literal(a)}, // {h / 2:g}")
    coefficients = []
    for k in range(1, TERMS + 1):
        exact = mp.bernoulli(2 * k) / (2 * k * (2 * k - 1))
        coefficients.append(f"    {literal(exact)}, // B_{2 * k} / ({2 * k} * {2 * k - 1})")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "src",
                       "planner", "stirling_error.inc")
    with open(out, "w") as f:
        f.write("// Made by tests/reference/stirling_error.py; do not edit by hand.\n")
        f.write("// stirlerr(x) = lnGamma(x + 1) - (x + 1/2) ln x + x - ln sqrt(2 pi) at x = k / 2,\n")
        f.write("// k = 1..29, by mpmath to 60 digits, checked against exact factorials.\n")
        f.write("inline constexpr Extended kStirlingErrorAtHalves[] = {\n")
        f.write("\n".join(lines) + "\n};\n\n")
        f.write("// B_2k / (2k (2k - 1)), k = 1..9: the series of stirlerr in 1 / x.\n")
        f.write("inline constexpr Extended kStirlingSeries[] = {\n")
        f.write("\n".join(coefficients) + "\n};\n")


main()
