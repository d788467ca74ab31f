#!/usr/bin/python3
"""Coarse models of a few large flat faces: tetrahedra, prisms, pyramids, a cone and a gem of
few sides, random convex rocks, a squashed icosahedron.

usage: bench/make_lowpoly.py DIR        (numpy and scipy, as the picture measures need)
Each is the convex hull of its corners, wound outward. On such models the faces round a
splat's nearest corner reach behind the surface.
"""
import os
import sys

import numpy as np
from scipy.spatial import ConvexHull


def write(path, points, faces):
    points = np.asarray(points, float)
    centre = points.mean(0)
    with open(path, 'w') as f:
        for p in points:
            f.write('v %.6f %.6f %.6f\n' % tuple(p))
        for t in faces:
            a, b, c = points[t[0]], points[t[1]], points[t[2]]
            if np.dot(np.cross(b - a, c - a), (a + b + c) / 3 - centre) < 0:
                t = (t[0], t[2], t[1])
            f.write('f %d %d %d\n' % tuple(i + 1 for i in t))


def ring(n, radius=1.0, z=0.0, turn=0.0):
    a = np.linspace(0, 2 * np.pi, n + 1)[:-1] + turn
    return np.c_[radius * np.cos(a), radius * np.sin(a), np.full(n, z)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(out, exist_ok=True)
    rng = np.random.default_rng(7)
    t = (1 + 5 ** 0.5) / 2
    icosahedron = np.array([(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t),
                            (0, 1, t), (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1),
                            (-t, 0, -1), (-t, 0, 1)], float)
    models = {
        'tet_corner': [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)],
        'tet_regular': [(1, 1, 1), (1, -1, -1), (-1, 1, -1), (-1, -1, 1)],
        'tet_flat': [(0, 0, 0), (3, 0, 0), (0, 2, 0), (1, 0.7, 0.6)],
        'tet_tall': [(0, 0, 0), (1, 0, 0), (0.5, 0.8, 0), (0.4, 0.3, 2.5)],
        'prism3': [(0, 0, 0), (1, 0, 0), (0.5, 0.85, 0), (0, 0, 2), (1, 0, 2), (0.5, 0.85, 2)],
        'pyramid4': [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0.5, 0.5, 1.4)],
        'hexprism': np.vstack([ring(6), ring(6, z=0.6)]),
        'cone6': np.vstack([ring(6), [(0, 0, 1.8)]]),
        'wedge': [(0, 0, 0), (2, 0, 0), (0, 1, 0), (2, 1, 0), (0, 0, 0.8), (0, 1, 0.8)],
        'rock12': rng.normal(size=(12, 3)) * [1.5, 1, 0.8],
        'rock20': rng.normal(size=(20, 3)) * [1, 1.3, 0.7],
        'gem': np.vstack([ring(8), ring(8, 0.6, 0.4, 0.4), [(0, 0, -1.2)]]),
        'ico_squash': icosahedron * [1.6, 1, 0.6],
    }
    for name, corners in models.items():
        corners = np.asarray(corners, float)
        write(os.path.join(out, name + '.obj'), corners, ConvexHull(corners).simplices)


if __name__ == '__main__':
    main()
