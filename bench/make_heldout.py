#!/usr/bin/python3
"""Writes a dozen held-out OBJ triangle meshes into OUT_DIR, unlike the example models and the
bench shapes: smooth organic surfaces polygonised from signed distance functions (horse, cat,
bird, fish, bust, teddy bear), a noisy rock, a torus knot, a teapot of overlapping parts, a gear,
a car of boxes and wheels and a bottle with a wall.  Axes and units are mixed as users mix them.

Usage: bench/make_heldout.py OUT_DIR        (needs numpy and scipy)
Then:  bench/quality --models OUT_DIR --seeds 1-5 --print
"""
import os
import sys

import numpy as np
import scipy.sparse as sp


# ----------------------------------------------------------------------------------------------
# signed distance primitives (negative inside); p is an (N, 3) array

def _v(a):
    return np.asarray(a, float)


def sd_sphere(p, c, r):
    return np.linalg.norm(p - _v(c), axis=1) - r


def sd_ellipsoid(p, c, radii, rot=None):
    q = p - _v(c)
    if rot is not None:
        q = q @ rot            # rows of rot.T are the ellipsoid's axes in world space
    r = _v(radii)
    k0 = np.linalg.norm(q / r, axis=1)
    k1 = np.linalg.norm(q / (r * r), axis=1)
    return k0 * (k0 - 1.0) / np.maximum(k1, 1e-12)


def sd_round_cone(p, a, b, r1, r2):
    """A capsule from a (radius r1) to b (radius r2), tangent-continuous."""
    a, b = _v(a), _v(b)
    ba = b - a
    l2 = ba @ ba
    rr = r1 - r2
    a2 = l2 - rr * rr
    il2 = 1.0 / l2
    pa = p - a
    y = pa @ ba
    z = y - l2
    w = pa * l2 - np.outer(y, ba)
    x2 = (w * w).sum(1)
    y2 = y * y * l2
    z2 = z * z * l2
    k = np.sign(rr) * rr * rr * x2
    d_mid = (np.sqrt(np.maximum(x2 * a2 * il2, 0)) + y * rr) * il2 - r1
    d_b = np.sqrt(x2 + z2) * il2 - r2
    d_a = np.sqrt(x2 + y2) * il2 - r1
    return np.where(np.sign(z) * a2 * z2 > k, d_b, np.where(np.sign(y) * a2 * y2 < k, d_a, d_mid))


def sd_capsule(p, a, b, r):
    return sd_round_cone(p, a, b, r, r * 0.999)


def sd_chain(p, points, radii):
    """Round cones along a polyline, radius per point."""
    d = None
    for i in range(len(points) - 1):
        di = sd_round_cone(p, points[i], points[i + 1], radii[i], radii[i + 1])
        d = di if d is None else np.minimum(d, di)
    return d


def smin(a, b, k):
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return b * (1 - h) + a * h - k * h * (1 - h)


def smax(a, b, k):
    return -smin(-a, -b, k)


def rot_xyz(ax, ay, az):
    """Rotation matrix (degrees), applied as q = p @ R for world->local."""
    ax, ay, az = np.radians([ax, ay, az])
    rx = np.array([[1, 0, 0], [0, np.cos(ax), -np.sin(ax)], [0, np.sin(ax), np.cos(ax)]])
    ry = np.array([[np.cos(ay), 0, np.sin(ay)], [0, 1, 0], [-np.sin(ay), 0, np.cos(ay)]])
    rz = np.array([[np.cos(az), -np.sin(az), 0], [np.sin(az), np.cos(az), 0], [0, 0, 1]])
    return rz @ ry @ rx


# ----------------------------------------------------------------------------------------------
# marching tetrahedra over a regular grid, then a few smoothing passes projected back onto the
# zero set

_CUBE = np.array([[i, j, k] for i in (0, 1) for j in (0, 1) for k in (0, 1)])   # corner c = 4i+2j+k
_TETS = []
for perm in ([0, 1, 2], [0, 2, 1], [1, 0, 2], [1, 2, 0], [2, 0, 1], [2, 1, 0]):
    c, path = np.zeros(3, int), [0]
    for ax in perm:
        c[ax] = 1
        path.append(4 * c[0] + 2 * c[1] + c[2])
    _TETS.append(path)
_TETS = np.array(_TETS)


def _tet_cases():
    """For each of the 16 inside-patterns, triangles as lists of three tet edges (a, b)."""
    cases = []
    for code in range(16):
        ins = [i for i in range(4) if code >> i & 1]
        out = [i for i in range(4) if not code >> i & 1]
        tris = []
        if len(ins) in (1, 3):
            lone, others = (ins[0], out) if len(ins) == 1 else (out[0], ins)
            tris.append([(lone, o) for o in others])
        elif len(ins) == 2:
            a, b = ins
            c, d = out
            tris.append([(a, c), (a, d), (b, d)])
            tris.append([(a, c), (b, d), (b, c)])
        cases.append(tris)
    return cases


_CASES = _tet_cases()


def _grad(sdf, p, eps):
    g = np.empty_like(p)
    for ax in range(3):
        e = np.zeros(3)
        e[ax] = eps
        g[:, ax] = (sdf(p + e) - sdf(p - e)) / (2 * eps)
    return g


def polygonise(sdf, lo, hi, h, smooth=4):
    lo, hi = _v(lo) - 2 * h, _v(hi) + 2 * h
    n = np.ceil((hi - lo) / h).astype(int) + 1
    xs = [lo[a] + h * np.arange(n[a]) for a in range(3)]
    vals = np.empty(tuple(n))
    yy, zz = np.meshgrid(xs[1], xs[2], indexing='ij')
    yz = np.stack([yy.ravel(), zz.ravel()], 1)
    for i, x in enumerate(xs[0]):
        pts = np.column_stack([np.full(len(yz), x), yz])
        vals[i] = sdf(pts).reshape(n[1], n[2])
    vals[np.abs(vals) < 1e-7 * h] = 1e-7 * h          # keep every grid value off the zero set
    inside = vals < 0
    # cubes whose corners are not all on one side
    cmin = np.ones(tuple(n - 1), bool)
    cmax = np.zeros(tuple(n - 1), bool)
    for c in _CUBE:
        s = inside[c[0]:n[0] - 1 + c[0], c[1]:n[1] - 1 + c[1], c[2]:n[2] - 1 + c[2]]
        cmin &= s
        cmax |= s
    ci = np.argwhere(cmax & ~cmin)
    corner_idx = np.stack([np.ravel_multi_index((ci + c).T, tuple(n)) for c in _CUBE], 1)
    flat = vals.ravel()
    tet_idx = corner_idx[:, _TETS].reshape(-1, 4)               # (cubes*6, 4) grid indices
    tv = flat[tet_idx]
    code = ((tv < 0) * (1 << np.arange(4))).sum(1)
    ntot = flat.size
    keys, tri_keys_all, orient_all = [], [], []

    def grid_pos(idx):
        return lo + h * np.column_stack(np.unravel_index(idx, tuple(n)))

    for cval in range(1, 15):
        sel = np.nonzero(code == cval)[0]
        if len(sel) == 0:
            continue
        ti = tet_idx[sel]
        tvv = tv[sel]
        insd = (tvv < 0)
        tp = grid_pos(ti.ravel()).reshape(-1, 4, 3)
        # direction from the inside corners to the outside corners: the outward side
        wi = insd / insd.sum(1, keepdims=True)
        wo = (~insd) / (~insd).sum(1, keepdims=True)
        outdir = (tp * wo[:, :, None]).sum(1) - (tp * wi[:, :, None]).sum(1)
        for tri in _CASES[cval]:
            ek, ep = [], []
            for a, b in tri:
                ga, gb = ti[:, a], ti[:, b]
                ek.append(np.minimum(ga, gb) * ntot + np.maximum(ga, gb))
                t = tvv[:, a] / (tvv[:, a] - tvv[:, b])
                ep.append(tp[:, a] + t[:, None] * (tp[:, b] - tp[:, a]))
            nrm = np.cross(ep[1] - ep[0], ep[2] - ep[0])
            orient_all.append((nrm * outdir).sum(1) >= 0)
            tri_keys_all.append(np.stack(ek, 1))
    tri_keys = np.concatenate(tri_keys_all)
    orient = np.concatenate(orient_all)
    ukeys, inv = np.unique(tri_keys.ravel(), return_inverse=True)
    faces = inv.reshape(-1, 3)
    faces[~orient] = faces[~orient][:, ::-1]
    ga, gb = ukeys // ntot, ukeys % ntot
    fa, fb = flat[ga], flat[gb]
    t = np.clip(fa / (fa - fb), 0.05, 0.95)
    pa, pb = grid_pos(ga), grid_pos(gb)
    verts = pa + t[:, None] * (pb - pa)
    # smoothing: move to the neighbours' mean, then back onto the surface along the gradient
    nv = len(verts)
    e = np.concatenate([faces[:, [0, 1]], faces[:, [1, 2]], faces[:, [2, 0]]])
    adj = sp.coo_matrix((np.ones(len(e)), (e[:, 0], e[:, 1])), shape=(nv, nv)).tocsr()
    adj = ((adj + adj.T) > 0).astype(float)
    deg = np.asarray(adj.sum(1)).ravel()
    for _ in range(smooth):
        verts = 0.5 * verts + 0.5 * (adj @ verts) / deg[:, None]
        for _ in range(2):
            d = sdf(verts)
            g = _grad(sdf, verts, 0.25 * h)
            gg = np.maximum((g * g).sum(1), 1e-12)
            step = (d / gg)[:, None] * g
            sl = np.linalg.norm(step, axis=1)
            step *= np.minimum(1.0, h / np.maximum(sl, 1e-12))[:, None]
            verts = verts - step
    return verts, faces


# ----------------------------------------------------------------------------------------------
# explicit parts: each returns (verts, faces) of a closed, consistently wound surface

def orient_closed(verts, faces):
    c = verts[faces]
    vol = (np.cross(c[:, 0], c[:, 1]) * c[:, 2]).sum()
    return faces if vol > 0 else faces[:, ::-1].copy()


def grid_faces(rows, cols, wrap_cols=True, wrap_rows=False, base=0):
    f = []
    rr = rows if wrap_rows else rows - 1
    cc = cols if wrap_cols else cols - 1
    for i in range(rr):
        for j in range(cc):
            a = base + i * cols + j
            b = base + i * cols + (j + 1) % cols
            c = base + ((i + 1) % rows) * cols + j
            d = base + ((i + 1) % rows) * cols + (j + 1) % cols
            f += [[a, b, d], [a, d, c]]
    return f


def lathe(profile, n=64, axis=1):
    """Surface of revolution of (radius, height) points; endpoints with radius 0 become poles."""
    profile = [tuple(map(float, q)) for q in profile]
    start_pole = profile[0][0] == 0
    end_pole = profile[-1][0] == 0
    ring = profile[1 if start_pole else 0: len(profile) - 1 if end_pole else len(profile)]
    th = 2 * np.pi * np.arange(n) / n
    verts = []
    for r, y in ring:
        for t in th:
            verts.append([r * np.cos(t), y, r * np.sin(t)])
    faces = grid_faces(len(ring), n)
    if start_pole:
        pi = len(verts)
        verts.append([0, profile[0][1], 0])
        faces += [[pi, (j + 1) % n, j] for j in range(n)]
    if end_pole:
        pi = len(verts)
        verts.append([0, profile[-1][1], 0])
        base = (len(ring) - 1) * n
        faces += [[pi, base + j, base + (j + 1) % n] for j in range(n)]
    verts = np.array(verts)
    if axis == 2:
        verts = verts[:, [0, 2, 1]]
    faces = np.array(faces)
    return verts, orient_closed(verts, faces)


def tube(points, radii, n=24, caps=True, closed=False, frame_ref=None):
    """A tube around a polyline (closed loop if `closed`), with optional flat capped ends."""
    P = _v(points)
    m = len(P)
    if closed:
        T = np.roll(P, -1, 0) - np.roll(P, 1, 0)
    else:
        T = np.gradient(P, axis=0)
    T /= np.linalg.norm(T, axis=1, keepdims=True)
    if frame_ref is not None:
        N = frame_ref - (frame_ref * T).sum(1, keepdims=True) * T
    else:
        N = np.zeros_like(P)
        ref = np.array([0, 0, 1.0]) if abs(T[0, 2]) < 0.9 else np.array([1.0, 0, 0])
        N[0] = ref - (ref @ T[0]) * T[0]
        for i in range(1, m):
            v = N[i - 1] - (N[i - 1] @ T[i]) * T[i]
            N[i] = v
    N /= np.linalg.norm(N, axis=1, keepdims=True)
    B = np.cross(T, N)
    th = 2 * np.pi * np.arange(n) / n
    radii = np.broadcast_to(_v(radii), (m,))
    verts = (P[:, None, :] + radii[:, None, None] *
             (np.cos(th)[None, :, None] * N[:, None, :] + np.sin(th)[None, :, None] * B[:, None, :]))
    verts = verts.reshape(-1, 3)
    faces = grid_faces(m, n, wrap_rows=closed)
    if caps and not closed:
        c0 = len(verts)
        verts = np.vstack([verts, P[0], P[-1]])
        faces += [[c0, (j + 1) % n, j] for j in range(n)]
        base = (m - 1) * n
        faces += [[c0 + 1, base + j, base + (j + 1) % n] for j in range(n)]
    faces = np.array(faces)
    return verts, orient_closed(verts, faces)


def torus(centre, big, small, n=64, m=24, axis=2):
    u = 2 * np.pi * np.arange(n) / n
    v = 2 * np.pi * np.arange(m) / m
    U, V = np.meshgrid(u, v, indexing='ij')
    x = (big + small * np.cos(V)) * np.cos(U)
    y = (big + small * np.cos(V)) * np.sin(U)
    z = small * np.sin(V)
    verts = np.stack([x, y, z], -1).reshape(-1, 3)
    if axis == 1:
        verts = verts[:, [0, 2, 1]]
    elif axis == 0:
        verts = verts[:, [2, 0, 1]]
    verts = verts + _v(centre)
    faces = np.array(grid_faces(n, m, wrap_rows=True))
    return verts, orient_closed(verts, faces)


def box(lo, hi, n=(1, 1, 1)):
    lo, hi = _v(lo), _v(hi)
    verts, faces = [], []
    for ax in range(3):
        u, w = (ax + 1) % 3, (ax + 2) % 3
        for side in (0, 1):
            nu, nw = n[u], n[w]
            base = len(verts)
            for i in range(nu + 1):
                for j in range(nw + 1):
                    p = np.empty(3)
                    p[ax] = hi[ax] if side else lo[ax]
                    p[u] = lo[u] + (hi[u] - lo[u]) * i / nu
                    p[w] = lo[w] + (hi[w] - lo[w]) * j / nw
                    verts.append(p)
            for i in range(nu):
                for j in range(nw):
                    a = base + i * (nw + 1) + j
                    b, c, d = a + nw + 1, a + 1, a + nw + 2
                    fq = [[a, b, d], [a, d, c]]      # u x w = +ax
                    if not side:
                        fq = [f[::-1] for f in fq]
                    faces += fq
    verts = np.array(verts)
    # merge the shared edge vertices of the six sides
    _, idx, inv = np.unique(np.round(verts, 9), axis=0, return_index=True, return_inverse=True)
    return verts[idx], inv.ravel()[np.array(faces)]


def cylinder(p0, p1, r, n=32):
    return tube([p0, p1], r, n=n, caps=True)


def merge(parts):
    vs, fs, off = [], [], 0
    for v, f in parts:
        vs.append(v)
        fs.append(f + off)
        off += len(v)
    return np.vstack(vs), np.vstack(fs)


# ----------------------------------------------------------------------------------------------
# smooth value noise

class Noise:
    def __init__(self, seed, size=64):
        self.r = np.random.default_rng(seed).random((size, size, size)) * 2 - 1
        self.size = size

    def __call__(self, p):
        f = np.floor(p)
        t = p - f
        t = t * t * t * (t * (t * 6 - 15) + 10)
        i = f.astype(int) % self.size
        j = (i + 1) % self.size
        out = 0
        for dx in (0, 1):
            for dy in (0, 1):
                for dz in (0, 1):
                    ix = j[:, 0] if dx else i[:, 0]
                    iy = j[:, 1] if dy else i[:, 1]
                    iz = j[:, 2] if dz else i[:, 2]
                    w = ((t[:, 0] if dx else 1 - t[:, 0]) * (t[:, 1] if dy else 1 - t[:, 1]) *
                         (t[:, 2] if dz else 1 - t[:, 2]))
                    out = out + w * self.r[ix, iy, iz]
        return out

    def fbm(self, p, octaves=5, lac=2.03, gain=0.5):
        s, a, q = 0, 1.0, p
        for o in range(octaves):
            s = s + a * self(q + 17.3 * o)
            a *= gain
            q = q * lac
        return s


# ----------------------------------------------------------------------------------------------
# the shapes

def horse():
    """z up, standing on z=0, facing +x; about 2.4 long."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0, 1.35), (0.75, 0.3, 0.32))
        d = smin(d, sd_ellipsoid(p, (0.45, 0, 1.4), (0.35, 0.3, 0.34)), 0.15)       # chest
        d = smin(d, sd_ellipsoid(p, (-0.5, 0, 1.4), (0.35, 0.31, 0.32)), 0.15)      # hindquarters
        d = smin(d, sd_round_cone(p, (0.6, 0, 1.5), (0.95, 0, 2.05), 0.24, 0.14), 0.12)  # neck
        d = smin(d, sd_round_cone(p, (0.95, 0, 2.08), (1.35, 0, 1.8), 0.15, 0.09), 0.08)  # head
        for s in (-1, 1):
            d = smin(d, sd_round_cone(p, (0.92, 0.06 * s, 2.18), (0.88, 0.08 * s, 2.36),
                                      0.045, 0.012), 0.03)                          # ears
            d = smin(d, sd_sphere(p, (1.1, 0.12 * s, 2.02), 0.035), 0.02)           # eyes
        for x, s, front in ((0.5, 1, 1), (0.5, -1, 1), (-0.55, 1, 0), (-0.55, -1, 0)):
            y = 0.15 * s
            if front:
                pts = [(x, y, 1.3), (x + 0.02, y, 0.75), (x - 0.02, y, 0.35), (x + 0.02, y, 0.06)]
            else:
                pts = [(x, y, 1.35), (x + 0.12, y, 0.85), (x - 0.08, y, 0.4), (x - 0.04, y, 0.06)]
            rad = [0.14, 0.075, 0.055, 0.065]
            d = smin(d, sd_chain(p, pts, rad), 0.08)
            d = smin(d, sd_ellipsoid(p, (pts[-1][0] + 0.02, y, 0.045), (0.08, 0.075, 0.05)), 0.02)
        tail = [(-0.78, 0, 1.55), (-0.98, 0, 1.45), (-1.05, 0, 1.1), (-1.02, 0, 0.8)]
        d = smin(d, sd_chain(p, tail, [0.07, 0.09, 0.08, 0.03]), 0.08)
        return d
    v, f = polygonise(sdf, (-1.2, -0.4, -0.02), (1.5, 0.4, 2.45), 0.029)
    return v + np.array([3.0, -1.5, 0.0]), f


def cat():
    """y up, a cat sitting, facing +z; about 0.3 tall (metres)."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0.12, -0.02), (0.075, 0.11, 0.08), rot_xyz(-20, 0, 0))  # torso
        d = smin(d, sd_ellipsoid(p, (0, 0.06, -0.05), (0.095, 0.065, 0.1)), 0.04)      # haunches
        d = smin(d, sd_sphere(p, (0, 0.25, 0.035), 0.055), 0.03)                         # head
        d = smin(d, sd_ellipsoid(p, (0, 0.235, 0.085), (0.03, 0.022, 0.022)), 0.015)      # muzzle
        d = smin(d, sd_sphere(p, (0, 0.245, 0.106), 0.008), 0.004)                     # nose
        for s in (-1, 1):
            d = smin(d, sd_sphere(p, (0.022 * s, 0.265, 0.078), 0.011), 0.004)           # eyes
            d = smin(d, sd_round_cone(p, (0.03 * s, 0.285, 0.03), (0.045 * s, 0.335, 0.025),
                                      0.022, 0.004), 0.012)                             # ears
            d = smin(d, sd_capsule(p, (0.03 * s, 0.16, 0.045), (0.028 * s, 0.012, 0.07), 0.017),
                     0.02)                                                               # forelegs
            d = smin(d, sd_ellipsoid(p, (0.028 * s, 0.01, 0.08), (0.02, 0.012, 0.028)), 0.01)
            d = smin(d, sd_ellipsoid(p, (0.07 * s, 0.05, -0.03), (0.03, 0.05, 0.07)), 0.02)  # thighs
            d = smin(d, sd_ellipsoid(p, (0.07 * s, 0.01, 0.02), (0.022, 0.012, 0.04)), 0.01)  # feet
        tail = [(0.02, 0.015, -0.13), (0.09, 0.012, -0.12), (0.13, 0.012, -0.05),
                (0.125, 0.013, 0.02), (0.1, 0.014, 0.07)]
        d = smin(d, sd_chain(p, tail, [0.018, 0.016, 0.015, 0.014, 0.012]), 0.02)
        return np.maximum(d, -p[:, 1])          # flat where it sits on the floor
    return polygonise(sdf, (-0.13, -0.005, -0.17), (0.17, 0.35, 0.13), 0.0058)


def bird():
    """y up, a bird standing on two thin legs, facing +x."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0.62, 0), (0.26, 0.17, 0.16), rot_xyz(0, 0, 25))          # body
        d = smin(d, sd_sphere(p, (0.2, 0.86, 0), 0.105), 0.08)                           # head
        d = smin(d, sd_round_cone(p, (0.28, 0.86, 0), (0.42, 0.83, 0), 0.04, 0.006), 0.02)  # beak
        for s in (-1, 1):
            d = smin(d, sd_ellipsoid(p, (-0.03, 0.64, 0.14 * s), (0.22, 0.1, 0.035),
                                     rot_xyz(0, 0, 20)), 0.07)                            # wings
            d = smin(d, sd_sphere(p, (0.26, 0.89, 0.075 * s), 0.018), 0.01)              # eyes
        d = smin(d, sd_ellipsoid(p, (-0.33, 0.5, 0), (0.18, 0.025, 0.08), rot_xyz(0, 0, 30)),
                 0.04)                                                                    # tail
        for s in (-1, 1):
            z = 0.06 * s
            d = smin(d, sd_round_cone(p, (0.0, 0.5, z), (0.02, 0.3, z), 0.045, 0.02), 0.03)  # thigh
            d = np.minimum(d, sd_capsule(p, (0.02, 0.3, z), (0.03, 0.025, z), 0.014))      # shank
            for a in (-35, 0, 35):
                t = np.radians(a)
                d = smin(d, sd_round_cone(p, (0.03, 0.018, z),
                                          (0.03 + 0.11 * np.cos(t), 0.012, z + 0.11 * np.sin(t)),
                                          0.014, 0.008), 0.01)                             # toes
            d = smin(d, sd_round_cone(p, (0.03, 0.018, z), (-0.04, 0.012, z), 0.014, 0.008), 0.01)
        return d
    return polygonise(sdf, (-0.52, -0.01, -0.2), (0.45, 0.98, 0.2), 0.0107)


def fish():
    """y up, swimming along +x, centred away from the origin."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0, 0), (0.5, 0.22, 0.1))                                  # body
        d = smin(d, sd_ellipsoid(p, (-0.42, 0, 0), (0.16, 0.07, 0.045)), 0.05)            # stem
        for s in (-1, 1):
            d = smin(d, sd_ellipsoid(p, (-0.63, 0.13 * s, 0), (0.14, 0.05, 0.02),
                                     rot_xyz(0, 0, -45 * s)), 0.04)                       # tail lobes
            d = smin(d, sd_ellipsoid(p, (0.14, -0.06, 0.1 * s), (0.1, 0.04, 0.018),
                                     rot_xyz(25 * s, 0, -30)), 0.02)                     # pectorals
            d = smin(d, sd_sphere(p, (0.34, 0.05, 0.06 * s), 0.03), 0.01)                # eyes
        d = smin(d, sd_ellipsoid(p, (-0.02, 0.23, 0), (0.2, 0.08, 0.02), rot_xyz(0, 0, -20)),
                 0.04)                                                                    # dorsal
        d = smin(d, sd_ellipsoid(p, (-0.2, -0.19, 0), (0.1, 0.06, 0.018), rot_xyz(0, 0, 25)),
                 0.03)                                                                    # anal fin
        d = smax(d, -sd_ellipsoid(p, (0.5, -0.03, 0), (0.05, 0.018, 0.05)), 0.01)          # mouth
        return d
    v, f = polygonise(sdf, (-0.8, -0.3, -0.14), (0.52, 0.33, 0.14), 0.0108)
    return v + np.array([-2.0, 1.2, 0.7]), f


def bust():
    """z up, millimetres, about 300 tall, facing -y, standing away from the origin."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0, 215), (72, 88, 98))                                    # skull
        d = smin(d, sd_ellipsoid(p, (0, -30, 170), (55, 60, 60)), 25)                     # jaw
        d = smin(d, sd_ellipsoid(p, (0, -58, 140), (24, 20, 16)), 15)                     # chin
        d = smin(d, sd_round_cone(p, (0, -80, 215), (0, -100, 180), 7, 12), 8)           # nose
        d = smin(d, sd_ellipsoid(p, (0, -96, 178), (14, 9, 7)), 5)
        for s in (-1, 1):
            d = smax(d, -sd_ellipsoid(p, (30 * s, -96, 218), (18, 14, 12)), 6)            # sockets
            d = smin(d, sd_sphere(p, (30 * s, -74, 218), 12), 2)                          # eyeballs
            d = smin(d, sd_ellipsoid(p, (28 * s, -74, 238), (24, 12, 11)), 12)            # brows
            d = smin(d, sd_ellipsoid(p, (73 * s, 5, 205), (9, 20, 30), rot_xyz(0, 0, -15 * s)),
                     5)                                                                   # ears
        d = smin(d, sd_ellipsoid(p, (0, -82, 158), (20, 7, 5)), 4)                        # lips
        d = smin(d, sd_capsule(p, (0, 8, 150), (0, 8, 60), 45), 20)                      # neck
        chest = sd_ellipsoid(p, (0, 10, 40), (150, 75, 80))
        chest = smin(chest, sd_sphere(p, (-110, 10, 55), 45), 30)
        chest = smin(chest, sd_sphere(p, (110, 10, 55), 45), 30)
        d = smin(d, chest, 25)
        return smax(d, -p[:, 2], 5)                                                     # flat base
    v, f = polygonise(sdf, (-160, -110, -5), (160, 100, 315), 5.2)
    return v + np.array([240.0, 180.0, 35.0]), f


def teddy():
    """y up, a seated teddy bear facing +z."""
    def sdf(p):
        d = sd_ellipsoid(p, (0, 0.45, 0), (0.3, 0.36, 0.26))                              # body
        d = smin(d, sd_sphere(p, (0, 0.98, 0.02), 0.25), 0.08)                           # head
        d = smin(d, sd_ellipsoid(p, (0, 0.93, 0.22), (0.1, 0.08, 0.09)), 0.04)            # muzzle
        d = smin(d, sd_ellipsoid(p, (0, 0.97, 0.31), (0.035, 0.025, 0.02)), 0.01)         # nose
        for s in (-1, 1):
            ear = sd_ellipsoid(p, (0.19 * s, 1.19, -0.02), (0.09, 0.09, 0.04))
            ear = smax(ear, -sd_sphere(p, (0.19 * s, 1.19, 0.06), 0.06), 0.01)
            d = smin(d, ear, 0.03)                                                        # ears
            d = smin(d, sd_sphere(p, (0.09 * s, 1.04, 0.22), 0.025), 0.01)               # eyes
            d = smin(d, sd_round_cone(p, (0.22 * s, 0.65, 0.02), (0.38 * s, 0.38, 0.16),
                                      0.09, 0.08), 0.06)                                  # arms
            d = smin(d, sd_round_cone(p, (0.16 * s, 0.2, 0.05), (0.22 * s, 0.12, 0.38),
                                      0.11, 0.1), 0.06)                                   # legs
            d = smin(d, sd_ellipsoid(p, (0.23 * s, 0.13, 0.46), (0.09, 0.11, 0.04)), 0.04)  # soles
        return d
    return polygonise(sdf, (-0.5, -0.02, -0.3), (0.5, 1.3, 0.52), 0.0185)


def rock():
    """y up, about 1 cm across (metres), an icosphere pushed in and out by noise."""
    t = (1 + 5 ** 0.5) / 2
    ico = np.array([[-1, t, 0], [1, t, 0], [-1, -t, 0], [1, -t, 0], [0, -1, t], [0, 1, t],
                    [0, -1, -t], [0, 1, -t], [t, 0, -1], [t, 0, 1], [-t, 0, -1], [-t, 0, 1]], float)
    ico /= np.linalg.norm(ico, axis=1, keepdims=True)
    tris = [[0, 11, 5], [0, 5, 1], [0, 1, 7], [0, 7, 10], [0, 10, 11], [1, 5, 9], [5, 11, 4],
            [11, 10, 2], [10, 7, 6], [7, 1, 8], [3, 9, 4], [3, 4, 2], [3, 2, 6], [3, 6, 8],
            [3, 8, 9], [4, 9, 5], [2, 4, 11], [6, 2, 10], [8, 6, 7], [9, 8, 1]]
    n = 45
    pts, faces = [], []
    for A, B, C in ico[tris]:
        base = len(pts)
        idx = {}
        for i in range(n + 1):
            for j in range(n + 1 - i):
                idx[i, j] = len(pts) - base
                pts.append(A + (B - A) * i / n + (C - A) * j / n)
        for i in range(n):
            for j in range(n - i):
                faces.append([base + idx[i, j], base + idx[i + 1, j], base + idx[i, j + 1]])
                if j < n - i - 1:
                    faces.append([base + idx[i + 1, j], base + idx[i + 1, j + 1],
                                  base + idx[i, j + 1]])
    pts = np.array(pts)
    pts /= np.linalg.norm(pts, axis=1, keepdims=True)
    _, first, inv = np.unique(np.round(pts, 8), axis=0, return_index=True, return_inverse=True)
    verts = pts[first]
    faces = inv.ravel()[np.array(faces)]
    c = verts[faces]
    nrm = np.cross(c[:, 1] - c[:, 0], c[:, 2] - c[:, 0])
    flip = (nrm * c.mean(1)).sum(1) < 0
    faces[flip] = faces[flip][:, ::-1]
    noise = Noise(7)
    big = noise.fbm(verts * 1.2 + 3.1, octaves=2)
    fine = noise.fbm(verts * 4.0 + 9.7, octaves=5)
    ridge = 1 - np.abs(noise(verts * 2.2 + 40.0))
    r = 1 + 0.32 * big + 0.07 * fine + 0.05 * ridge
    verts = verts * r[:, None] * np.array([1.25, 0.75, 1.0])
    verts[:, 1] = np.maximum(verts[:, 1], -0.55 + 0.03 * verts[:, 1])    # a flattish underside
    verts -= verts.min(0)
    verts *= 0.01 / verts.max()
    return verts + np.array([0.004, 0.0, -0.012]), faces


def torus_knot():
    """y up, a (2, 3) torus knot tube lying in the xz plane."""
    p, q, R, r, tr = 2, 3, 1.0, 0.42, 0.16
    m = 600
    t = 2 * np.pi * np.arange(m) / m
    rad = R + r * np.cos(q * t)
    pts = np.stack([rad * np.cos(p * t), r * np.sin(q * t) * 1.3, rad * np.sin(p * t)], 1)
    core = np.stack([R * np.cos(p * t), np.zeros(m), R * np.sin(p * t)], 1)
    v, f = tube(pts, tr, n=32, caps=False, closed=True, frame_ref=pts - core)
    return v, f


def teapot():
    """y up, a lathe body with a spout, a handle and a lid that overlap it, as modelled by hand."""
    y = np.linspace(0.0, 0.92, 40)
    r = 0.6 + 0.32 * np.sin(np.pi * np.clip(y / 0.92, 0, 1) ** 0.85) - 0.05 * (y / 0.92) ** 2
    body = lathe([(0, 0)] + list(zip(r, y)) + [(0, 0.92)], n=72)
    prof = [(0, 0.88), (0.6, 0.88), (0.6, 0.92), (0.56, 0.96), (0.45, 1.03), (0.3, 1.08),
            (0.12, 1.1), (0.1, 1.13)]
    knob = [(0.1, 1.13), (0.16, 1.16), (0.17, 1.2), (0.14, 1.24), (0.07, 1.26), (0, 1.265)]
    lid = lathe(prof + knob[1:], n=72)
    s = np.linspace(0, 1, 40)
    P0, P1, P2, P3 = map(np.array, ([0.55, 0.3, 0], [1.05, 0.35, 0], [1.1, 0.75, 0],
                                    [1.4, 0.95, 0]))
    curve = ((1 - s) ** 3)[:, None] * P0 + (3 * (1 - s) ** 2 * s)[:, None] * P1 + \
        (3 * (1 - s) * s ** 2)[:, None] * P2 + (s ** 3)[:, None] * P3
    spout = tube(curve, 0.15 - 0.09 * s, n=28)
    handle = torus((-0.9, 0.5, 0), 0.32, 0.06, n=64, m=20, axis=2)
    v, f = merge([body, lid, spout, handle])
    return v, f


def gear():
    """z up, millimetres, a spur gear 84 across with a hub, a bore and a keyway, off the origin."""
    teeth, r_root, r_tip, r_bore, thick = 24, 36.0, 42.0, 10.0, 8.0
    ang, rad = [], []
    pitch = 2 * np.pi / teeth
    for k in range(teeth):
        for fr, rr in ((0.0, r_root), (0.1, r_root), (0.2, r_root + 1.5), (0.3, r_tip - 0.6),
                       (0.35, r_tip), (0.5, r_tip), (0.65, r_tip), (0.7, r_tip - 0.6),
                       (0.8, r_root + 1.5), (0.9, r_root)):
            ang.append((k + fr) * pitch)
            rad.append(rr)
    ang, rad = np.array(ang), np.array(rad)
    # the bore radius grows to a flat-bottomed keyway slot on +x
    inner = np.full(len(ang), r_bore)
    key = (np.abs(np.sin(ang)) * r_bore < 2.5) & (np.cos(ang) > 0)
    inner[key] = 12.5 / np.cos(ang[key])
    plate = extrude_ring(ang, rad, inner, 0.0, thick)
    hub = extrude_ring(ang, np.full(len(ang), 16.0), inner, thick - 0.5, 16.0)
    v, f = merge([plate, hub])
    return v + np.array([60.0, 45.0, 0.0]), f


def extrude_ring(ang, r_out, r_in, z0, z1):
    """A closed prism between two star-shaped outlines sampled at the same angles."""
    m = len(ang)
    c, s = np.cos(ang), np.sin(ang)
    verts = np.vstack([np.column_stack([r * c, r * s, np.full(m, z)])
                       for r, z in ((r_out, z0), (r_out, z1), (r_in, z1), (r_in, z0))])
    faces = np.array(grid_faces(4, m, wrap_rows=True))
    return verts, orient_closed(verts, faces)


def car():
    """z up, metres, a car of boxes on four cylinder wheels, facing +x."""
    parts = [box((-2.0, -0.85, 0.3), (2.1, 0.85, 0.95), n=(8, 4, 2)),                   # body
             box((-1.1, -0.75, 0.95), (0.8, 0.75, 1.45), n=(4, 3, 1)),                  # cabin
             box((0.8, -0.7, 0.95), (1.05, 0.7, 1.25), n=(1, 3, 1)),                    # windscreen
             box((2.1, -0.8, 0.35), (2.2, 0.8, 0.55), n=(1, 4, 1)),                     # bumper
             box((-2.1, -0.8, 0.35), (-2.0, 0.8, 0.55), n=(1, 4, 1))]
    for x in (-1.3, 1.35):
        for y in (-0.8, 0.8):
            yo = y + np.sign(y) * 0.12
            yi = y - np.sign(y) * 0.12
            parts.append(cylinder((x, yi, 0.33), (x, yo, 0.33), 0.33, n=36))            # tyre
            parts.append(cylinder((x, yo, 0.33), (x, yo + np.sign(y) * 0.02, 0.33), 0.18,
                                  n=24))                                                # hub cap
    for y in (-0.55, 0.55):
        parts.append(cylinder((2.08, y, 0.78), (2.14, y, 0.78), 0.11, n=20))            # lamps
    v, f = merge(parts)
    return v + np.array([0.0, 3.0, 0.0]), f


def bottle():
    """y up, metres, a wine bottle with a wall, an open mouth and a punt, standing on y=0."""
    outer = [(0, 0.012), (0.02, 0.01), (0.034, 0.0), (0.037, 0.003), (0.038, 0.02),
             (0.038, 0.19), (0.036, 0.215), (0.028, 0.24), (0.018, 0.262), (0.0145, 0.28),
             (0.0145, 0.315), (0.0165, 0.318), (0.0165, 0.326), (0.0145, 0.33)]
    inner = [(0.0105, 0.33), (0.0105, 0.285), (0.0135, 0.262), (0.0235, 0.24),
             (0.0318, 0.215), (0.0335, 0.19), (0.0335, 0.025), (0.03, 0.008), (0.02, 0.017),
             (0, 0.022)]
    prof = outer + inner
    # refine the straight wall so its triangles are not too long and thin
    fine = [prof[0]]
    for a, b in zip(prof[:-1], prof[1:]):
        k = max(1, int(np.hypot(b[0] - a[0], b[1] - a[1]) / 0.01))
        for i in range(1, k + 1):
            fine.append((a[0] + (b[0] - a[0]) * i / k, a[1] + (b[1] - a[1]) * i / k))
    return lathe(fine, n=64)


# ----------------------------------------------------------------------------------------------

SHAPES = {
    'horse': horse, 'cat': cat, 'bird': bird, 'fish': fish, 'bust': bust, 'teddy': teddy,
    'rock': rock, 'knot': torus_knot, 'teapot': teapot, 'gear': gear, 'car': car,
    'bottle': bottle,
}


def check(name, v, f):
    assert np.isfinite(v).all(), name
    assert f.min() >= 0 and f.max() < len(v), name
    c = v[f]
    area = 0.5 * np.linalg.norm(np.cross(c[:, 1] - c[:, 0], c[:, 2] - c[:, 0]), axis=1)
    keep = (area > 1e-12 * (np.ptp(v, 0).max() ** 2)) & (f[:, 0] != f[:, 1]) & \
        (f[:, 1] != f[:, 2]) & (f[:, 0] != f[:, 2])
    f = f[keep]
    e = np.concatenate([f[:, [0, 1]], f[:, [1, 2]], f[:, [2, 0]]])
    _, cnt = np.unique(e, axis=0, return_counts=True)
    und = np.sort(e, 1)
    _, ucnt = np.unique(und, axis=0, return_counts=True)
    c = v[f]
    vol = (np.cross(c[:, 0], c[:, 1]) * c[:, 2]).sum() / 6
    print('%-8s %6d verts %6d faces  dropped %d  repeated directed edges %d  '
          'open edges %d  non-manifold edges %d  volume %.4g' %
          (name, len(v), len(f), (~keep).sum(), (cnt > 1).sum(), (ucnt == 1).sum(),
           (ucnt > 2).sum(), vol))
    return f


def save(path, v, f):
    with open(path, 'w') as out:
        out.write(''.join('v %.6g %.6g %.6g\n' % tuple(p) for p in v))
        out.write(''.join('f %d %d %d\n' % tuple(t) for t in f + 1))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    out_dir = sys.argv[1]
    only = sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SHAPES.items():
        if only and name not in only:
            continue
        v, f = make()
        f = check(name, v, f)
        save(os.path.join(out_dir, name + '.obj'), v, f)


if __name__ == '__main__':
    main()
