#!/usr/bin/env python3
"""An independent model of the number conversions, checked against the
`numbers` filter on many values: numtext of singles and doubles, textnum,
realint. The decimal digits come from exact rational arithmetic, never from a
formatted print. Usage: numbers_reference.py NUMBERS_EXE"""
import os
import random
import struct
import subprocess
import sys
from fractions import Fraction

from numbertexts import numtext_real

# ---- the model ---------------------------------------------------------------

def numtext_single(bits):
    return numtext_real(struct.unpack("<f", struct.pack("<I", bits))[0], 7, "E")


def numtext_double(bits):
    return numtext_real(struct.unpack("<d", struct.pack("<Q", bits))[0], 16, "D")


SKIPPED = b" \t\n\r"


def textnum(t):
    """The value (a Fraction) of the number the bytes t start with."""
    s = bytes(c for c in t if c not in SKIPPED).upper()
    i = 0
    if s[:2] in (b"&H", b"&O"):
        base, i = (16, 2) if s[1:2] == b"H" else (8, 2)
        v = 0
        alphabet = b"0123456789ABCDEF"[:base]
        while i < len(s) and s[i] in alphabet:
            v = v * base + alphabet.index(s[i])
            i += 1
        return Fraction(v)
    neg = False
    if i < len(s) and s[i] in b"+-":
        neg, i = s[i] == ord("-"), i + 1
    mant, scale, point = 0, 0, False
    while i < len(s):
        c = s[i]
        if 48 <= c <= 57:
            mant = mant * 10 + c - 48
            scale -= point
        elif c == ord(".") and not point:
            point = True
        else:
            break
        i += 1
    exp = 0
    if i < len(s) and s[i] in b"ED":
        i += 1
        eneg = False
        if i < len(s) and s[i] in b"+-":
            eneg, i = s[i] == ord("-"), i + 1
        while i < len(s) and 48 <= s[i] <= 57:
            exp = exp * 10 + s[i] - 48
            i += 1
        exp = -exp if eneg else exp
    p = exp + scale
    if mant == 0 or p + len(str(mant)) < -400:
        return Fraction(0)
    if p + len(str(mant)) > 400:
        return None  # beyond every double
    v = Fraction(mant) * Fraction(10) ** p
    return -v if neg else v


def realint(bits):
    x = struct.unpack("<d", struct.pack("<Q", bits))[0]
    r = round(x)  # Python rounds halves to even
    return str(r) if -32768 <= r <= 32767 else "Overflow"

# ---- the cases -------------------------------------------------------------

rng = random.Random(20240607)
# NUMBERS_SCALE=k multiplies the random cases (a longer run by hand).
scale = int(os.environ.get("NUMBERS_SCALE", "1"))


def fbits(x):
    try:
        return struct.unpack("<I", struct.pack("<f", x))[0]
    except OverflowError:
        return 0x7F800000


def dbits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def finite_f(b):
    return (b >> 23) & 0xFF != 0xFF


def finite_d(b):
    return (b >> 52) & 0x7FF != 0x7FF


def around(b, finite, top):
    """b and its neighbours of one and two units in the last place."""
    return [c for c in (b - 2, b - 1, b, b + 1, b + 2) if 0 <= c < top and finite(c)]


singles, doubles = set(), set()
while len(singles) < 60000 * scale:
    b = rng.getrandbits(32)
    if finite_f(b):
        singles.add(b)
while len(doubles) < 60000 * scale:
    b = rng.getrandbits(64)
    if finite_d(b):
        doubles.add(b)
# Numbers of the sizes a program shows, with short and long decimal forms.
for _ in range(25000 * scale):
    x = rng.uniform(-1, 1) * 10.0 ** rng.randint(-12, 20)
    singles.add(fbits(x))
    doubles.add(dbits(x))
for k in range(-1000, 1001):
    for x in (0.1 * k, k / 3, k / 7, k * 0.25, k * 1e-3, k * 1e5):
        singles.add(fbits(x))
        doubles.add(dbits(x))
        singles.add(fbits(float(struct.unpack("<f", struct.pack("<f", 0.1))[0] * k)))
for p in range(-46, 39):
    for b in around(fbits(float(Fraction(10) ** p)), finite_f, 1 << 32):
        singles.add(b)
        singles.add(b | 1 << 31)
    for m in (9999999, 99999995, 1234567, 12345675, 15):
        for b in around(fbits(float(m * Fraction(10) ** p)) & 0x7F7FFFFF, finite_f, 1 << 32):
            singles.add(b)
for p in range(-325, 309):
    for b in around(dbits(float(Fraction(10) ** p)), finite_d, 1 << 64):
        doubles.add(b)
        doubles.add(b | 1 << 63)
    for m in (9999999999999999, 99999999999999995, 1234567890123456, 12345678901234565, 15):
        for b in around(dbits(float(min(m * Fraction(10) ** p, Fraction(2) ** 1023))), finite_d, 1 << 64):
            doubles.add(b)
# Halfway at the last kept digit: a digit 5 right after the 7th (16th) one.
for _ in range(12000 * scale):
    m = rng.randrange(10**7, 10**8) // 10 * 10 + 5
    for b in around(fbits(float(m * Fraction(10) ** rng.randint(-15, 15))), finite_f, 1 << 32):
        singles.add(b)
    m = rng.randrange(10**16, 10**17) // 10 * 10 + 5
    for b in around(dbits(float(m * Fraction(10) ** rng.randint(-30, 30))), finite_d, 1 << 64):
        doubles.add(b)
for x in (0.0, -0.0, 2.5, -0.5, 100.0, 0.001, -0.001, 9999999.0, 1e7, 123456789.0, 1e-7, 1.2e-7,
          1.5e-7, 0.01234567, 0.3, 1234500.0, 0.30000012):
    singles.add(fbits(x))
for x in (0.0, 1 / 3, 1e16, 1e15, 0.5, 2.0**-1074, 1.7976931348623157e308, 9999999999999999.0):
    doubles.add(dbits(x))

texts = [b"", b" 1 2.5", b"-3e2", b"12abc", b"abc", b"+.5", b"-.", b"1e", b"1e+", b"1.2.3",
         b"1d-3", b"1 E 2", b"\t1\r\n5", b"&h1F", b"&o17", b"--1", b"+-1", b"5-3", b".e3",
         b"0.000000000000000000000000000000000000001", b"1" * 40, b"9" * 25 + b".5",
         b"2.4703282292062327e-324", b"2.4703282292062328e-324", b"4.9e-324",
         b"1.7976931348623157e308", b"9007199254740993", b"0.1", b"1e-300"]
alphabet = b"0123456789" * 4 + b".eEdD+- \t"
for _ in range(30000 * scale):
    texts.append(bytes(rng.choice(alphabet) for _ in range(rng.randint(1, 14))))
for _ in range(20000 * scale):
    t = b"%s%s%s%s" % (rng.choice([b"", b"-", b"+"]),
                       b"".join(rng.choice(b"0123456789").to_bytes(1, "little") for _ in range(rng.randint(0, 20))),
                       rng.choice([b"", b"."]) + bytes(rng.choice(b"0123456789") for _ in range(rng.randint(0, 20))),
                       rng.choice([b"", b"E%d" % rng.randint(-330, 300), b"d+%d" % rng.randint(0, 40)]))
    texts.append(t)
for x in sorted(doubles)[::10]:
    v = struct.unpack("<d", struct.pack("<Q", x))[0]
    if 1e-300 < abs(v) < 1e300:
        texts.append(repr(v).encode())

reals = set()
for k in range(-70000, 70001, 7):
    reals.add(dbits(k / 2))
for x in (0.5, 1.5, -0.5, -2.5, 2.5, 3.5, 32767.0, 32767.49999999999, 32767.5, 32766.5, -32768.0,
          -32768.5, -32769.5, -32767.5, 1e10, -1e10, 0.49999999999999994):
    reals.add(dbits(x))
for _ in range(10000 * scale):
    reals.add(dbits(rng.uniform(-40000, 40000)))

# ---- the comparison ----------------------------------------------------------

singles, doubles, reals = sorted(singles), sorted(doubles), sorted(reals)
requests = ["f %08x" % b for b in singles] + ["d %016x" % b for b in doubles]
requests += ["t " + (t.hex() or "-") for t in texts] + ["r %016x" % b for b in reals]
out = subprocess.run([sys.argv[1]], input="\n".join(requests) + "\n", capture_output=True,
                     text=True, encoding="latin-1", check=True).stdout.split("\n")

failures = 0


def fail(what, got, want):
    global failures
    failures += 1
    if failures <= 30:
        print("differs: %s: got %r, expected %r" % (what, got, want))


i = 0
for b in singles:
    want = numtext_single(b)
    if out[i] != want:
        fail("numtext single %08x (%r)" % (b, struct.unpack("<f", struct.pack("<I", b))[0]), out[i], want)
    i += 1
for b in doubles:
    want = numtext_double(b)
    if out[i] != want:
        fail("numtext double %016x (%r)" % (b, struct.unpack("<d", struct.pack("<Q", b))[0]), out[i], want)
    i += 1
for t in texts:
    v = textnum(t)
    try:
        want = dbits(float(v)) if v is not None else None
    except OverflowError:
        want = None
    got = int(out[i], 16)
    if want is None:  # too large for a double: infinity of the sign read
        same = got & ~(1 << 63) == 0x7FF0000000000000
    else:
        same = got == want or (v == 0 and got & ~(1 << 63) == 0)
    if not same:
        fail("textnum %r" % t, struct.unpack("<d", struct.pack("<Q", got))[0],
             "overflow" if want is None else float(v))
    i += 1
for b in reals:
    want = realint(b)
    if out[i] != want:
        fail("realint %r" % struct.unpack("<d", struct.pack("<Q", b))[0], out[i], want)
    i += 1

print("%d singles, %d doubles, %d texts, %d reals compared; %d differ"
      % (len(singles), len(doubles), len(texts), len(reals), failures))
sys.exit(1 if failures else 0)
