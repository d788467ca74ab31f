#!/usr/bin/python3
"""Writes thirteen OBJ triangle meshes into OUT_DIR, unlike the example models, the bench shapes
and the held-out ones: lathes (a chess pawn, an hourglass, a cup on a saucer, an umbrella made z
up), tubes swept along curves (a banana, a spiral), unions of overlapping closed parts (a
dumbbell, a duck, a row of beads, a cross), an extruded star, stairs of boxes and the frame of
a cube of thin bars.

Usage: bench/make_sweeps.py OUT_DIR        (plain Python)
Then:  bench/quality --models OUT_DIR --seeds 1-3 --print
"""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else sys.exit(__doc__)
class M:
    def __init__(s): s.v = []; s.f = []
    def add(s, verts, faces):
        o = len(s.v); s.v += verts; s.f += [tuple(i + o for i in f) for f in faces]
    def write(s, name):
        with open(os.path.join(OUT, name + '.obj'), 'w') as fh:
            for v in s.v: fh.write('v %.6f %.6f %.6f\n' % v)
            for f in s.f: fh.write('f ' + ' '.join(str(i + 1) for i in f) + '\n')
def lathe(m, prof, n=64, axis='y', off=(0, 0, 0)):
    # prof: list of (r, h) from bottom to top; closed at ends if r==0
    verts = []; faces = []
    for (r, h) in prof:
        for k in range(n):
            a = 2 * math.pi * k / n; x, z = r * math.cos(a), r * math.sin(a)
            p = (x, h, z) if axis == 'y' else (x, z, h)
            verts.append((p[0] + off[0], p[1] + off[1], p[2] + off[2]))
    for i in range(len(prof) - 1):
        for k in range(n):
            a = i * n + k; b = i * n + (k + 1) % n; c = (i + 1) * n + (k + 1) % n; d = (i + 1) * n + k
            faces += [(a, d, c), (a, c, b)]
    m.add(verts, faces)
def sphere(m, c, r, n=32):
    prof = [(r * math.sin(math.pi * i / n), -r * math.cos(math.pi * i / n)) for i in range(n + 1)]
    lathe(m, prof, n=2 * n, off=c)
def box(m, c, s):
    x, y, z = c; a, b, d = s[0] / 2, s[1] / 2, s[2] / 2
    v = [(x - a, y - b, z - d), (x + a, y - b, z - d), (x + a, y + b, z - d), (x - a, y + b, z - d),
         (x - a, y - b, z + d), (x + a, y - b, z + d), (x + a, y + b, z + d), (x - a, y + b, z + d)]
    f = [(0, 2, 1), (0, 3, 2), (4, 5, 6), (4, 6, 7), (0, 1, 5), (0, 5, 4), (2, 3, 7), (2, 7, 6), (1, 2, 6), (1, 6, 5), (0, 4, 7), (0, 7, 3)]
    m.add(v, f)
def sweep(m, path, r, n=20):
    # tube along a polyline path (list of 3D points), closed at its ends by fans
    verts = []; faces = []
    for i, p in enumerate(path):
        q = path[min(i + 1, len(path) - 1)]; o = path[max(i - 1, 0)]
        t = [q[j] - o[j] for j in range(3)]; L = math.sqrt(sum(x * x for x in t)) or 1; t = [x / L for x in t]
        up = (0, 0, 1) if abs(t[2]) < 0.9 else (1, 0, 0)
        u = [t[1] * up[2] - t[2] * up[1], t[2] * up[0] - t[0] * up[2], t[0] * up[1] - t[1] * up[0]]
        L = math.sqrt(sum(x * x for x in u)); u = [x / L for x in u]
        w = [t[1] * u[2] - t[2] * u[1], t[2] * u[0] - t[0] * u[2], t[0] * u[1] - t[1] * u[0]]
        for k in range(n):
            a = 2 * math.pi * k / n
            verts.append(tuple(p[j] + r * (math.cos(a) * u[j] + math.sin(a) * w[j]) for j in range(3)))
    for i in range(len(path) - 1):
        for k in range(n):
            a = i * n + k; b = i * n + (k + 1) % n; c = (i + 1) * n + (k + 1) % n; d = (i + 1) * n + k
            faces += [(a, b, c), (a, c, d)]
    s0 = len(verts); verts.append(path[0]); s1 = len(verts); verts.append(path[-1]); last = (len(path) - 1) * n
    for k in range(n):
        faces.append((s0, (k + 1) % n, k)); faces.append((s1, last + k, last + (k + 1) % n))
    m.add(verts, faces)
def extrude(m, poly, h):
    n = len(poly); v = [(x, 0, y) for x, y in poly] + [(x, h, y) for x, y in poly]
    cx = sum(p[0] for p in poly) / n; cy = sum(p[1] for p in poly) / n
    v += [(cx, 0, cy), (cx, h, cy)]; f = []
    for i in range(n):
        j = (i + 1) % n; f += [(i, j, n + j), (i, n + j, n + i), (2 * n, j, i), (2 * n + 1, n + i, n + j)]
    m.add(v, f)
os.makedirs(OUT, exist_ok=True)
head = [(0.3 * math.sin(math.pi * i / 12), 1.4 - 0.3 * math.cos(math.pi * i / 12)) for i in range(1, 13)]
m = M(); lathe(m, [(0, 0), (0.5, 0), (0.5, 0.1), (0.35, 0.2), (0.2, 0.5), (0.15, 0.9), (0.3, 1.0), (0.15, 1.1)] + head); m.write('pawn')
m = M(); sphere(m, (-1, 0, 0), 0.45); sphere(m, (1, 0, 0), 0.45); sweep(m, [(-1 + 2 * i / 20, 0, 0) for i in range(21)], 0.12); m.write('dumbbell')
star = [((1.0 if i % 2 == 0 else 0.45) * math.cos(math.pi * i / 5 + math.pi / 2), (1.0 if i % 2 == 0 else 0.45) * math.sin(math.pi * i / 5 + math.pi / 2)) for i in range(10)]
m = M(); extrude(m, star, 0.35); m.write('star')
m = M()
for i in range(6): box(m, (0, 0.1 + 0.2 * i, -0.25 * i), (1.2, 0.2 + 0.4 * i, 0.25))
m.write('stairs')
m = M()
for a in (-0.5, 0.5):
    for b in (-0.5, 0.5):
        box(m, (a, b, 0), (0.06, 0.06, 1.06)); box(m, (a, 0, b), (0.06, 1.06, 0.06)); box(m, (0, a, b), (1.06, 0.06, 0.06))
m.write('frame')
m = M(); sweep(m, [(math.cos(t) * 1.2, math.sin(t) * 1.2, 0) for t in [math.pi * (0.15 + 0.7 * i / 40) for i in range(41)]], 0.22); m.write('banana')
m = M(); lathe(m, [(0, 0), (0.3, 0), (0.32, 0.05), (0.38, 0.6), (0.35, 0.6), (0.28, 0.07), (0, 0.07)]); lathe(m, [(0, -0.02), (0.7, -0.02), (0.75, 0.02), (0.65, 0.0), (0, 0.0)]); sweep(m, [(0.37 + 0.15 * math.sin(t), 0.33 + 0.17 * math.cos(t), 0) for t in [math.pi * i / 20 for i in range(21)]], 0.03, n=10); m.write('cup')
m = M(); sphere(m, (0, 0, 0), 0.6); sphere(m, (0.55, 0.5, 0), 0.32); sweep(m, [(0.8, 0.47, 0), (1.05, 0.42, 0)], 0.08, n=12); m.write('duck')
m = M(); box(m, (0, 0, 0), (0.3, 1.6, 0.3)); box(m, (0, 0.3, 0), (1.0, 0.3, 0.3)); m.write('cross')
m = M(); lathe(m, [(0, 0), (0.6, 0), (0.05, 0.8), (0.6, 1.6), (0, 1.6)]); m.write('hourglass')
m = M(); sweep(m, [(0.6 * math.cos(t), 0.15 * t, 0.6 * math.sin(t)) for t in [4 * math.pi * i / 160 for i in range(161)]], 0.1); m.write('spiral')
m = M()
for i in range(5): sphere(m, (0.7 * i, 0.25 * math.sin(i), 0), 0.4, n=24)
m.write('beads')
m = M(); lathe(m, [(0, 0), (0.8, 0), (0.8, 0.05), (0.1, 0.1), (0.08, 1.5), (0.3, 1.6), (0.0, 1.62)], axis='z'); m.write('z_umbrella')
print('written', len(os.listdir(OUT)), 'meshes to', OUT)
