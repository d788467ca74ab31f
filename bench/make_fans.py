#!/usr/bin/env python3
"""Discs of long thin faces, as CAD exports write the caps of cylinders.

usage: bench/make_fans.py DIR
ngon2000.obj: one face of 2,000 corners (the reader splits it into a fan of 1,998 slivers).
hub20000.obj: 20,000 triangles around the disc's centre.
Every splat's patch on such a disc holds faces that run far past the splat.
"""
import math
import os
import sys


def rim(n):
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n), 0.0) for i in range(n)]


def write(path, points, faces):
    with open(path, 'w') as f:
        for p in points:
            f.write('v %.9g %.9g %.9g\n' % p)
        for face in faces:
            f.write('f ' + ' '.join(str(i + 1) for i in face) + '\n')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, 'ngon2000.obj'), rim(2000), [range(2000)])
    n = 20000
    write(os.path.join(out, 'hub20000.obj'), [(0.0, 0.0, 0.0)] + rim(n),
          [(0, 1 + i, 1 + (i + 1) % n) for i in range(n)])


if __name__ == '__main__':
    main()
