#!/usr/bin/env python3
"""A second, plain working of the broken-line search, for the program's tests.

Usage: minsurf_reference.py N X1 Y1 SHAPE   (SHAPE 0 disks, 1 cone)
Prints the minimum in the program's double form and the number of evaluations,
separated by a tab, as the result screen should show them.
"""
import math
import sys

from numbertexts import numtext_double, numtext_int

PENALTY = 9.999999933815813e36  # 1E+37 held as a single


def search(n, x1, y1, shape):
    m = n - 1
    pi = 4 * math.atan(1.0)
    eps = 1e-6
    y = [0.0] * (n + 2)
    y[0] = 1.0
    count = 0

    def area():
        nonlocal count
        count += 1
        if y[1] < 0:
            return PENALTY
        s = 0.0
        for k in range(2, n + 1):
            t = (y[k] - y[k - 1]) * m / x1
            s = math.sqrt(t * t + 1) * (y[k] + y[k - 1]) + s
            if y[k] < 0:
                s = PENALTY
                break
        return pi * (abs(1 - y[1] * y[1]) + abs(y1 * y1 - y[n] * y[n]) + s * x1 / m)

    for k in range(1, n + 1):
        y[k] = 0.0 if shape == 0 else 1 + (y1 - 1) * (k - 1) / m
    h = 1 / n if y1 > 1 else y1 / n
    b = y[:]
    q = y[:]

    fb = area()
    f0 = fb
    pattern = False
    while True:
        for i in range(1, n + 1):
            y[i] = b[i] + h
            f = area()
            if not f < fb:
                y[i] = b[i] - h
                f = area()
                if not f < fb:
                    y[i] = b[i]
            b[i] = y[i]
            fb = area()
        if f0 - eps > fb:
            for k in range(1, n + 1):
                p = 2 * b[k] - q[k]
                q[k] = b[k]
                y[k] = p
                b[k] = p
            f = area()
            f0 = fb
            pattern = True
            fb = f
        elif pattern:
            for k in range(1, n + 1):
                b[k] = q[k]
                y[k] = q[k]
            f = area()
            pattern = False
            fb = f
            f0 = f
        else:
            h = h * 0.5
            if h < eps:
                return f0, count


if __name__ == '__main__':
    n, x1, y1, shape = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    f0, count = search(n, x1, y1, shape)
    print(numtext_double(f0) + '\t' + numtext_int(count))
