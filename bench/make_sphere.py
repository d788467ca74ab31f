#!/usr/bin/env python3
"""Writes a UV sphere of about FACES faces as OBJ: the dense-mesh cases of docs/PERFORMANCE.md.
Usage: bench/make_sphere.py FACES OUT.obj"""
import math
import sys


def sphere(path, target):
    m = int(math.sqrt(target / 4))
    n = 2 * m
    with open(path, "w") as f:
        f.write("v 0 1 0\n")
        for i in range(1, m):
            t = math.pi * i / m
            for j in range(n):
                p = 2 * math.pi * j / n
                f.write("v %.9g %.9g %.9g\n" % (math.sin(t) * math.cos(p), math.cos(t),
                                                math.sin(t) * math.sin(p)))
        f.write("v 0 -1 0\n")

        def v(i, j):
            return 2 + (i - 1) * n + (j % n)
        for j in range(n):
            f.write("f 1 %d %d\n" % (v(1, j + 1), v(1, j)))
        for i in range(1, m - 1):
            for j in range(n):
                a, b, c, d = v(i, j), v(i, j + 1), v(i + 1, j + 1), v(i + 1, j)
                f.write("f %d %d %d\nf %d %d %d\n" % (a, b, c, a, c, d))
        last = 2 + (m - 1) * n
        for j in range(n):
            f.write("f %d %d %d\n" % (last, v(m - 1, j), v(m - 1, j + 1)))


if __name__ == "__main__":
    sphere(sys.argv[2], int(sys.argv[1]))
