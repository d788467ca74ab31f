#!/usr/bin/env python3
"""Writes fifteen test shapes as OBJ files into OUT_DIR: models none of the example files is
like (thin limbs and poles, spikes, a thin ring, chains, boxes, open surfaces of revolution), so
that picture quality is also judged on shapes it was not tuned on (docs/QUALITY.md).

Usage: bench/make_shapes.py OUT_DIR
Then:  bench/quality --models OUT_DIR --seeds 1-2 --print

Every shape is y up and made of closed or open parts that may overlap, as hand-made models
often are; each part faces outward on its own. Needs numpy.
"""
import os
import sys

import numpy as np


def sphere(centre, r, n=24, scale=(1, 1, 1)):
    """A UV sphere (its two poles repeated per column), stretched by `scale`."""
    verts, faces = [], []
    for i in range(n + 1):
        t = np.pi * i / n
        for j in range(2 * n):
            p = np.pi * j / n
            verts.append([centre[0] + r * scale[0] * np.sin(t) * np.cos(p),
                          centre[1] + r * scale[1] * np.cos(t),
                          centre[2] + r * scale[2] * np.sin(t) * np.sin(p)])
    for i in range(n):
        for j in range(2 * n):
            a, b = i * 2 * n + j, i * 2 * n + (j + 1) % (2 * n)
            if i > 0:
                faces.append([a, b, a + 2 * n])
            if i < n - 1:
                faces.append([b, b + 2 * n, a + 2 * n])
    return np.array(verts), np.array(faces), True


def cylinder(p0, p1, r, n=20, rings=8):
    """A capped cylinder from p0 to p1."""
    p0, p1 = np.array(p0, float), np.array(p1, float)
    axis = p1 - p0
    length = np.linalg.norm(axis)
    axis /= length
    u = np.cross(axis, [1, 0, 0])
    if np.linalg.norm(u) < 1e-3:
        u = np.cross(axis, [0, 1, 0])
    u /= np.linalg.norm(u)
    v = np.cross(axis, u)
    verts, faces = [], []
    for k in range(rings + 1):
        for j in range(n):
            t = 2 * np.pi * j / n
            verts.append(p0 + axis * length * k / rings + r * (np.cos(t) * u + np.sin(t) * v))
    for k in range(rings):
        for j in range(n):
            a, b = k * n + j, k * n + (j + 1) % n
            faces += [[a, b, b + n], [a, b + n, a + n]]
    c0, c1 = len(verts), len(verts) + 1
    verts += [p0, p1]
    for j in range(n):
        faces += [[c0, (j + 1) % n, j], [c1, rings * n + j, rings * n + (j + 1) % n]]
    return np.array(verts), np.array(faces), True


def box(lo, hi, n=6):
    """An axis-aligned box, each side an n x n grid."""
    lo, hi = np.array(lo, float), np.array(hi, float)
    verts, faces = [], []
    for ax in range(3):
        u, w = (ax + 1) % 3, (ax + 2) % 3
        for high in (False, True):
            base = len(verts)
            for i in range(n + 1):
                for j in range(n + 1):
                    p = np.zeros(3)
                    p[ax] = hi[ax] if high else lo[ax]
                    p[u] = lo[u] + (hi[u] - lo[u]) * i / n
                    p[w] = lo[w] + (hi[w] - lo[w]) * j / n
                    verts.append(p)
            for i in range(n):
                for j in range(n):
                    a = base + i * (n + 1) + j
                    faces += [[a, a + n + 1, a + n + 2], [a, a + n + 2, a + 1]]
    return np.array(verts), np.array(faces), True


def torus(centre, big, small, axis='y', n=32, m=16):
    """A torus around the y axis, or lying in the x-y plane (axis 'z')."""
    verts, faces = [], []
    for i in range(n):
        for j in range(m):
            t, p = 2 * np.pi * i / n, 2 * np.pi * j / m
            x = (big + small * np.cos(p)) * np.cos(t)
            z = (big + small * np.cos(p)) * np.sin(t)
            y = small * np.sin(p)
            off = [x, y, z] if axis == 'y' else [x, z, y]
            verts.append([centre[k] + off[k] for k in range(3)])
    for i in range(n):
        for j in range(m):
            a, b = i * m + j, i * m + (j + 1) % m
            c, d = ((i + 1) % n) * m + j, ((i + 1) % n) * m + (j + 1) % m
            faces += [[a, b, d], [a, d, c]]
    return np.array(verts), np.array(faces), False


def revolve(profile, n=40):
    """The surface swept by (radius, height) points around the y axis; a radius of 0 makes a
    pole of coinciding vertices, as careless exporters write."""
    verts, faces = [], []
    for r, y in profile:
        for j in range(n):
            t = 2 * np.pi * j / n
            verts.append([r * np.cos(t), y, r * np.sin(t)])
    for k in range(len(profile) - 1):
        for j in range(n):
            a, b = k * n + j, k * n + (j + 1) % n
            faces += [[a, b + n, b], [a, a + n, b + n]]
    return np.array(verts), np.array(faces), False


def outward(verts, faces, convex):
    """Turns a part's faces to face away from it: face by face for a convex part, as a whole
    (by signed volume) otherwise."""
    faces = faces.copy()
    corners = verts[faces]
    normals = np.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    if convex:
        inward = ((corners.mean(1) - verts.mean(0)) * normals).sum(1) < 0
        faces[inward] = faces[inward][:, ::-1]
    elif (np.cross(corners[:, 0], corners[:, 1]) * corners[:, 2]).sum() < 0:
        faces = faces[:, ::-1]
    return faces


def save(out_dir, name, parts):
    with open(os.path.join(out_dir, name + '.obj'), 'w') as f:
        offset = 0
        for verts, faces, convex in parts:
            for v in verts:
                f.write('v %.5f %.5f %.5f\n' % tuple(v))
            for face in outward(verts, faces, convex) + offset + 1:
                f.write('f %d %d %d\n' % tuple(face))
            offset += len(verts)


def shapes():
    legs = [(x, z) for x in (-0.45, 0.45) for z in (-0.45, 0.45)]
    spikes = np.random.default_rng(3).normal(size=(12, 3))
    return {
        'stickman': [sphere((0, 1.7, 0), 0.12), cylinder((0, 0.9, 0), (0, 1.55, 0), 0.1),
                     cylinder((0, 1.5, 0), (-0.5, 1.1, 0), 0.04),
                     cylinder((0, 1.5, 0), (0.5, 1.1, 0), 0.04),
                     cylinder((0, 0.9, 0), (-0.2, 0, 0), 0.05),
                     cylinder((0, 0.9, 0), (0.2, 0, 0), 0.05)],
        'chair': [box((-.5, .5, -.5), (.5, .6, .5)), box((-.5, .6, .4), (.5, 1.5, .5))] +
                 [box((x - .05, 0, z - .05), (x + .05, .5, z + .05)) for x, z in legs],
        'table': [box((-1, .9, -.6), (1, 1, .6))] +
                 [box((x - .05, 0, z - .05), (x + .05, .9, z + .05))
                  for x in (-.9, .9) for z in (-.5, .5)],
        'dog': [sphere((0, .8, 0), .5, scale=(1.6, .7, .7)), sphere((.9, 1.1, 0), .3)] +
               [cylinder((x, .7, z), (x, 0, z), .09) for x in (-.5, .5) for z in (-.2, .2)] +
               [cylinder((-.75, .9, 0), (-1.2, 1.3, 0), .05)],
        'mug': [revolve([(.5, 0), (.5, 1), (.45, 1), (.45, .05), (0, .05)]),
                torus((.6, .5, 0), .25, .05, axis='z')],
        'vase': [revolve([(0, 0), (.4, 0), (.6, .4), (.5, .9), (.25, 1.3), (.3, 1.6),
                          (.27, 1.6)])],
        'chain': [torus((0, 0, 0), 1, .3), torus((1, 0, 0), 1, .3, axis='z')],
        'tree': [cylinder((0, 0, 0), (0, 1, 0), .12), sphere((0, 1.6, 0), .7),
                 sphere((.4, 1.3, .2), .4)],
        'plane': [sphere((0, 0, 0), .2, scale=(6, 1, 1)), box((-.3, -.03, -1.5), (.3, .03, 1.5)),
                  box((-1.2, 0, -.5), (-1, .05, .5)), box((-1.2, 0, -.02), (-1, .5, .02))],
        'lamp': [cylinder((0, 0, 0), (0, .05, 0), .4), cylinder((0, .05, 0), (0, 1.2, 0), .03),
                 revolve([(.1, 1.5), (.4, 1.1), (.38, 1.1), (.08, 1.48)])],
        'hand': [box((-.4, 0, -.1), (.4, .9, .1))] +
                [cylinder((x, .9, 0), (x, .9 + h, 0), .08)
                 for x, h in ((-.3, .6), (-.1, .75), (.1, .7), (.3, .55))] +
                [cylinder((-.4, .3, 0), (-.8, .7, 0), .09)],
        'letter_e': [box((0, 0, 0), (.2, 1.5, .2)), box((0, 0, 0), (1, .2, .2)),
                     box((0, .65, 0), (.8, .85, .2)), box((0, 1.3, 0), (1, 1.5, .2))],
        'ring': [torus((0, 0, 0), 1, .12, axis='z')],
        'snowman': [sphere((0, .5, 0), .5), sphere((0, 1.25, 0), .35),
                    sphere((0, 1.75, 0), .22)],
        'spiky': [sphere((0, 0, 0), .5)] + [cylinder((0, 0, 0), tuple(d), .04) for d in spikes],
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, parts in shapes().items():
        save(out_dir, name, parts)


if __name__ == '__main__':
    main()
