#!/usr/bin/python3
"""The 80-bit extended format's sums, differences, products, quotients and
decimal texts, worked out exactly, for the calculator's arithmetic on every
machine: the x87 unit where there is one, MPFR elsewhere.

A value of the format is m x 2^(e - 16383 - 63) with a 64-bit significand m
(its top bit set unless e = 0, a denormal) and a 15-bit biased exponent e; it
is written here as its 80 bits, "eeee:mmmmmmmmmmmmmmmm" in hex, the sign in the
exponent's top bit. Each operation's exact rational result is rounded to
nearest, ties to even, once, to 64 bits or, below 2^-16382, to a multiple of
2^-16445; a result that rounds to 2^16384 or beyond overflows.

Every rounded value is checked a second way, with mpmath: the operation done
at 40000 bits (exact for +, - and x, and far past any tie for /) and rounded
by mpmath to 64 bits or to the denormal grid. Texts are rounded by Python's
decimal module as the second way. Run it by hand (python3-mpmath) after
changing anything here; its output, extended_operations.tsv, is committed.
"""
import decimal
import os
import random
import sys
from fractions import Fraction
from mpmath import mp, mpf, ldexp, nint

BIAS = 16383
MIN_NORMAL = Fraction(1, 2 ** (BIAS - 1))  # 2^-16382
QUANTUM = Fraction(1, 2 ** (BIAS - 1 + 63))  # the smallest denormal, 2^-16445
TOP = Fraction(2 ** 16384)


class Fault(Exception):
    pass


def floor_log2(q):
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    return e


def round_even(q):
    n, r = divmod(q.numerator, q.denominator)
    twice = 2 * r
    if twice > q.denominator or (twice == q.denominator and n % 2 == 1):
        n += 1
    return n


def nearest(q):
    """q rounded to the format: a Fraction, or Fault('EOverflow')."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    q = abs(q)
    step = QUANTUM if q < MIN_NORMAL else Fraction(2) ** (floor_log2(q) - 63)
    value = round_even(q / step) * step
    if value >= TOP:
        raise Fault("EOverflow")
    return sign * value


def bits(value, negative):
    """The 80 bits of an exact value of the format, with the sign given."""
    top = 0x8000 if negative else 0
    m = 0
    if value != 0:
        v = abs(value)
        if v < MIN_NORMAL:
            m = int(v / QUANTUM)
        else:
            e = floor_log2(v)
            m = int(v / Fraction(2) ** (e - 63))
            top |= e + BIAS
        assert Fraction(m) * (QUANTUM if top & 0x7FFF == 0 else
                              Fraction(2) ** ((top & 0x7FFF) - BIAS - 63)) == v
    return f"{top:04x}:{m:016x}"


def value_of(text):
    top, m = (int(part, 16) for part in text.split(":"))
    e = top & 0x7FFF
    v = Fraction(m) * (QUANTUM if e == 0 else Fraction(2) ** (e - BIAS - 63))
    return (-v if top & 0x8000 else v), bool(top & 0x8000)


# Operands over what matters: denormals, both ends of the range, signed
# zeros, small integers, short significands whose sums and products tie.
def operand(rng):
    negative = rng.random() < 0.5
    m = rng.getrandbits(64) | 1 << 63
    kind = rng.randrange(9)
    if kind == 0:
        top, m = 0, rng.getrandbits(64) >> (1 + rng.randrange(63))
    elif kind == 1:
        top = 0x7FFE - rng.randrange(80)
    elif kind == 2:
        top = 1 + rng.randrange(80)
    elif kind == 3:
        top, m = 0, 0
    elif kind == 4:
        n = rng.randrange(2001) - 1000
        return bits(Fraction(n), n < 0 or (n == 0 and negative))
    elif kind == 5:
        m = (rng.getrandbits(64) | 1) << (31 + rng.randrange(3)) & (2 ** 64 - 1) | 1 << 63
        top = BIAS + rng.randrange(129) - 64
    elif kind == 6:
        top = BIAS + rng.randrange(129) - 64
    else:
        top = 1 + rng.randrange(0x7FFE)
    return f"{top | (0x8000 if negative else 0):04x}:{m:016x}"


def partner(rng, a):
    """A second operand near the first: cancellation, ties, overflow."""
    va, na = value_of(a)
    kind = rng.randrange(5)
    if kind == 0 or va == 0:
        return operand(rng)
    e = floor_log2(abs(va))
    if kind == 1:  # the same significand, scaled
        try:
            v = nearest(va * Fraction(2) ** (rng.randrange(130) - 65))
        except Fault:
            return operand(rng)
        v = -v if rng.random() < 0.5 else v
        return bits(v, v < 0)
    if kind == 2:  # half a unit of a's last place, or a neighbour of it
        v = Fraction(2) ** (e - 64 + rng.randrange(3) - 1) * rng.choice([1, -1])
        if abs(v) < QUANTUM:
            return operand(rng)
        return bits(v, v < 0)
    if kind == 3:  # -a plus a little: cancellation
        try:
            v = nearest(-va + nearest(va * Fraction(1, 2 ** rng.randrange(70))))
        except Fault:
            return operand(rng)
        return bits(v, v < 0 or (v == 0 and not na))
    m = rng.getrandbits(64) | 1 << 63  # near the top, a's sign: overflow
    return f"{(0x7FFE - rng.randrange(2)) | (0x8000 if na else 0):04x}:{m:016x}"


def top_pair(rng, op):
    """Two values near the top whose sum or difference may overflow."""
    negative = rng.random() < 0.5
    same = op != "sub"
    a, b = ((0x7FFE - rng.randrange(2), rng.getrandbits(64) | 1 << 63) for _ in range(2))
    sign_b = negative if same else not negative
    return (f"{a[0] | (0x8000 if negative else 0):04x}:{a[1]:016x}",
            f"{b[0] | (0x8000 if sign_b else 0):04x}:{b[1]:016x}")


def operate(op, a, b):
    """(result text) of a op b as the format computes it."""
    va, na = value_of(a)
    vb, nb = value_of(b)
    if op == "div" and vb == 0:
        return "EInvalidOp" if va == 0 else "EZeroDivide"
    if op == "add":
        exact, zero_negative = va + vb, na and nb
    elif op == "sub":
        exact, zero_negative = va - vb, na and not nb
    elif op == "mul":
        exact, zero_negative = va * vb, na != nb
    else:
        exact, zero_negative = va / vb, na != nb
    try:
        v = nearest(exact)
    except Fault as f:
        return str(f)
    check_with_mpmath(op, va, vb, v)
    if v == 0:
        # An exact zero sum is +0 when rounding to nearest; a product or a
        # quotient, or a result too small to keep, keeps its own sign.
        negative = zero_negative if exact == 0 else exact < 0
    else:
        negative = v < 0
    return bits(v, negative)


def check_with_mpmath(op, va, vb, v):
    mp.prec = 40000
    x, y = (mpf(q.numerator) / q.denominator for q in (va, vb))
    r = {"add": x + y, "sub": x - y, "mul": x * y, "div": x / y if y else mpf(0)}[op]
    if r != 0 and abs(r) < ldexp(1, -16382):
        got = Fraction(int(nint(ldexp(r, 16445))), 2**16445)
    else:
        mp.prec = 64
        m, e = (+r).man_exp  # the magnitude's
        got = Fraction(m) * Fraction(2) ** e * (-1 if r < 0 else 1)
    mp.prec = 53
    assert got == v, (op, va, vb)


def exact_decimal(v):
    """The exact decimal text of a non-negative value of the format."""
    n, d = v.numerator, v.denominator
    scale = d.bit_length() - 1  # d is a power of two
    return f"{n * 5 ** scale}e-{scale}" if scale else str(n)


def text_cases(rng):
    """Decimal texts: random ones over the range, and ties with neighbours."""
    for _ in range(1500):
        whole = "".join(rng.choice("0123456789") for _ in range(1 + rng.randrange(21)))
        size = 40 + rng.randrange(40) if rng.random() < 0.25 else 1 + rng.randrange(21)
        fraction = "".join(rng.choice("0123456789") for _ in range(size))
        e = (4920 + rng.randrange(30) if rng.random() < 0.5 else -4980 + rng.randrange(60)) \
            if rng.random() < 1 / 3 else rng.randrange(9900) - 4950
        yield ("-" if rng.random() < 0.5 else "") + f"{whole}.{fraction}e{e}"
    halves = [(rng.getrandbits(64) | 1 << 63, rng.randrange(260) - 200) for _ in range(500)]
    halves += [(k, -16445) for k in (0, 1, 2, 3, 12345)] + [(2 ** 64 - 1, 16384 - 64)]
    for m, e in halves:
        tie = Fraction(2 * m + 1) * Fraction(2) ** (e - 1)
        text = exact_decimal(tie)
        digits, _, scale = text.partition("e-")
        scale = int(scale or 0)
        yield f"{digits}.0e-{scale}"
        yield f"{digits}1.0e-{scale + 1}"
        yield f"{int(digits) - 1}99999.0e-{scale + 5}"


def parse(text):
    q = Fraction(decimal.Decimal(text))
    try:
        v = nearest(q)
    except Fault:
        return "none"
    return bits(v, text.startswith("-"))


def significant(v, count):
    """count significant digits of |v|, ties to even: 0.ddd x 10^exponent."""
    v = abs(v)
    exponent = len(str(v.numerator // v.denominator)) if v >= 1 else 0
    while Fraction(10) ** exponent <= v:
        exponent += 1
    while exponent > -5000 and Fraction(10) ** (exponent - 1) > v:
        exponent -= 1
    n = round_even(v * Fraction(10) ** (count - exponent))
    if n == 10 ** count:
        n, exponent = 10 ** (count - 1), exponent + 1
    digits = f"{n:0{count}d}"
    with decimal.localcontext() as ctx:
        ctx.prec, ctx.rounding = count, decimal.ROUND_HALF_EVEN
        d = decimal.Decimal(v.numerator) / decimal.Decimal(v.denominator)
        _, ds, exp = d.as_tuple()
        assert "".join(map(str, ds)).ljust(count, "0") == digits, (v, count)
        assert exp + len(ds) == exponent, (v, count)
    return f"{digits}e{exponent}"


def digit_cases(rng):
    for i in range(3000):
        a = operand(rng)
        v, _ = value_of(a)
        count = 18 if rng.random() < 1 / 3 else 1 + rng.randrange(21)
        if rng.random() < 0.25:  # n + 1/2 to n's digits: a decimal tie
            n = rng.getrandbits(64) >> (4 + rng.randrange(60))
            v = Fraction(n) + Fraction(1, 2)
            a = bits(v, False)
            count = len(str(n)) if n > 0 else count
        if v == 0:
            continue
        yield a, count, significant(v, count)


def main():
    sys.set_int_max_str_digits(0)  # the ties between denormals have 16,000 digits
    decimal.getcontext().prec = 100000
    decimal.getcontext().Emin = -999999
    decimal.getcontext().Emax = 999999
    rng = random.Random(20261217)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "extended_operations.tsv"), "w") as out:
        out.write("# written by extended_operations.py: op, operands, the 80-bit result\n")
        for op in ("add", "sub", "mul", "div"):
            pairs = [(a, partner(rng, a)) for a in (operand(rng) for _ in range(2400))]
            pairs += [top_pair(rng, op) for _ in range(100)]
            for a, b in pairs:
                out.write(f"{op}\t{a}\t{b}\t{operate(op, a, b)}\n")
        for text in text_cases(rng):
            out.write(f"parse\t{text}\t-\t{parse(text)}\n")
        for a, count, digits in digit_cases(rng):
            out.write(f"digits\t{a}\t{count}\t{digits}\n")


if __name__ == "__main__":
    main()
