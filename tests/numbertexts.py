"""The number texts of the program, worked out from the exact value of a
number, never from a formatted print: the single form (7 significant digits,
exponent E) and the double form (16, exponent D), each with a blank or a minus
in front, and the integer form. Shared by the models of the tests."""
import math
import struct
from decimal import Context, Decimal, ROUND_HALF_UP


def single(v):
    """v rounded to the nearest IEEE single (overflow gives an infinity)."""
    try:
        return struct.unpack('<f', struct.pack('<f', v))[0]
    except OverflowError:
        return math.copysign(math.inf, v)


def digits_of(x, k):
    """|x| rounded to k significant digits, first dropped digit 5 or more up:
    (digit string without trailing zeros, exponent of its last digit)."""
    if x == 0:
        return '0', 0
    d = Context(prec=k, rounding=ROUND_HALF_UP, Emin=-10**6, Emax=10**6).plus(abs(Decimal(x)))
    _, ds, e = d.as_tuple()
    s = ''.join(map(str, ds))
    while len(s) > 1 and s.endswith('0'):
        s, e = s[:-1], e + 1
    return s, e


def numtext_real(x, k, marker):
    """The form of x with k significant digits: plain while it has no more than
    k digits before or after the point, else with the exponent marker."""
    sign = '-' if x < 0 else ' '
    m, e = digits_of(x, k)
    n = len(m)
    p = n + e
    if abs(e) <= k and p <= k:
        if p >= n:
            body = m + '0' * (p - n)
        elif p > 0:
            body = m[:p] + '.' + m[p:]
        else:
            body = '.' + '0' * (-p) + m
    else:
        x10 = e + n - 1
        body = m[0] + ('.' + m[1:] if n > 1 else '') + marker
        body += ('+' if x10 >= 0 else '-') + '%02d' % abs(x10)
    return sign + body


def numtext_int(v):
    return (' ' if v >= 0 else '-') + str(abs(v))


def numtext_single(v):
    """The single form of v, rounded to a single first."""
    return numtext_real(single(v), 7, 'E')


def numtext_double(v):
    return numtext_real(v, 16, 'D')
