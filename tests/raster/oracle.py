#!/usr/bin/env python3
"""An independent model of the rasterizer's triangle set-up, checked against
the C++ one pixel for pixel.

It draws random triangles of mode 0 (sub-pixel shifts 0 and 4, texel inset on
and off) into maps of coverage and texel picks, asks the test program to draw
the same list (raster_tests under RASTER_ORACLE_IN / RASTER_ORACLE_OUT, from a
page whose texels hold their u and one whose texels hold their v), and
compares.

The model follows the set-up's own description: float32 reciprocals of the
heights (entry 0 is 2.0), float64 gradients with one division by the area,
fixed point rounded half to even, and the products of the rounding choices
the C++ writes down: float values widened to double before a product, x step =
dx * (1/dy) * 2^s, pre-steps f/65536 * step, u and v moved across by
(ceil(x) - x) * du/dx.

Usage: oracle.py RASTER_TESTS_PROGRAM [COUNT]
"""
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

W, H = 64, 48
RECIP = np.empty(8192, dtype=np.float32)
RECIP[0] = np.float32(2.0)
RECIP[1:] = np.float32(1.0) / np.arange(1, 8192, dtype=np.float32)


def round32(value):
    """Half to even, taken modulo 2^32, as a signed 32-bit number."""
    r = float(np.rint(value))
    if not math.isfinite(r):
        return 0
    r = math.fmod(r, 4294967296.0)
    if r < 0:
        r += 4294967296.0
    n = int(r)
    return n - (1 << 32) if n >= (1 << 31) else n


def wrap32(n):
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n >= (1 << 31) else n


def ceil_whole(value):
    return (value + 0xFFFF) >> 16


class Edge:
    pass


def draw(s, inset, corners):
    """corners: three (x, y, u, v) in the caller's units.  Returns a map of
    -1 (not drawn) or the texel (u, v) pair packed as u | v << 8."""
    out = np.full((H, W), -1, dtype=np.int32)
    p = [list(c) for c in corners]
    # Compare-exchange on y; equal values are exchanged.
    if p[0][1] >= p[1][1]:
        p[0], p[1] = p[1], p[0]
    if p[0][1] >= p[2][1]:
        p[0], p[2] = p[2], p[0]
    if p[1][1] >= p[2][1]:
        p[1], p[2] = p[2], p[1]
    vs = [{"x": (c[0] << 16) >> s, "y": (c[1] << 16) >> s, "u": c[2] << 16, "v": c[3] << 16} for c in p]
    A, B, C = vs
    if C["y"] <= A["y"] or C["y"] < 0 or A["y"] >= H << 16:
        return out
    outside = sum(1 for c in vs if c["x"] < 0 or c["x"] >= W << 16)
    if outside == 3:
        return out
    if inset:
        for key in ("u", "v"):
            low = min(c[key] for c in vs)
            high = max(c[key] for c in vs)
            for c in vs:
                if c[key] <= low:
                    c[key] += 0x1000
                if c[key] >= high:
                    c[key] += 0xF000

    def edge(up, lo):
        e = Edge()
        e.dy = lo["y"] - up["y"]
        e.dx = lo["x"] - up["x"]
        e.y = up["y"]
        e.x = up["x"]
        e.upper = up
        e.index = e.dy >> (16 - s)
        e.rdy = RECIP[e.index & 8191]
        return e

    E1, E2, E3 = edge(A, B), edge(A, C), edge(B, C)
    if any(e.index >= 8192 for e in (E1, E2, E3)):
        for e in (E1, E2, E3):
            if e.dy >= 0x2000:
                e.rdy = np.float32(1.0) / np.float32(e.index)
    t_y = min((C["y"] + 0xFFFF) & ~0xFFFF, H << 16)

    ax, bx = float(A["x"]) - float(C["x"]), float(B["x"]) - float(C["x"])
    ay, by = float(A["y"]) - float(C["y"]), float(B["y"]) - float(C["y"])
    au, bu = float(A["u"]) - float(C["u"]), float(B["u"]) - float(C["u"])
    av, bv = float(A["v"]) - float(C["v"]), float(B["v"]) - float(C["v"])
    area = ax * by - bx * ay
    rarea = 1.0 / area if area != 0.0 else 0.0
    dudx = (au * by - bu * ay) * rarea
    dvdx = (av * by - bv * ay) * rarea
    dudy = round32((bu * ax - au * bx) * rarea * 65536.0)
    dvdy = round32((bv * ax - av * bx) * rarea * 65536.0)

    def split(d):
        r = float(np.rint(d * 4294967296.0))
        if not math.isfinite(r):
            return 0
        r = math.fmod(r, 2.0**40)
        if r < 0:
            r += 2.0**40
        return int(r)

    du_split, dv_split = split(dudx), split(dvdx)
    power = float(np.float32(2.0**s))
    for e in (E1, E2, E3):
        e.step = round32(float(e.dx) * float(e.rdy) * power)
    e2left = E2.step - E1.step < 0
    left_edges = [E2] if e2left else [E1, E3]
    for e in left_edges:
        e.u, e.v = e.upper["u"], e.upper["v"]
        e.k = e.step >> 16
        if e.step < 0 and e.step & 0xFFFF == 0:
            e.k -= 1
        e.ustep = [round32((e.k + i) * dudx * 65536.0) for i in (0, 1)]
        e.vstep = [round32((e.k + i) * dvdx * 65536.0) for i in (0, 1)]

    def start(e, is_left):
        y0 = e.y
        if e.y < 0:
            e.y = 0
        f = (ceil_whole(e.y) << 16) - y0
        upper_x = e.x
        if f:
            e.x = wrap32(e.x + round32(float(f) * float(e.step) * (1.0 / 65536.0)))
            if is_left:
                e.u = wrap32(e.u + round32(float(f) * float(dudy) * (1.0 / 65536.0)))
                e.v = wrap32(e.v + round32(float(f) * float(dvdy) * (1.0 / 65536.0)))
        if is_left:
            across = (ceil_whole(e.x) << 16) - upper_x
            e.u = wrap32(e.u + round32(float(across) * dudx))
            e.v = wrap32(e.v + round32(float(across) * dvdx))

    def rows(left, right, first, count):
        for row in range(first, first + count):
            c0, c1 = ceil_whole(left.x), ceil_whole(right.x)
            lo, hi = max(c0, 0), min(c1, W)
            if hi > lo:
                u, v = left.u, left.v
                if lo != c0:
                    u = wrap32(u + round32((lo - c0) * dudx * 65536.0))
                    v = wrap32(v + round32((lo - c0) * dvdx * 65536.0))
                n = np.arange(hi - lo, dtype=np.uint64)
                uacc = np.uint64(((u >> 16) & 0xFF) << 32 | ((u << 16) & 0xFFFFFFFF)) + n * np.uint64(du_split)
                vacc = np.uint64(((v >> 16) & 0xFF) << 32 | ((v << 16) & 0xFFFFFFFF)) + n * np.uint64(dv_split)
                tu = ((uacc >> np.uint64(32)) & np.uint64(0xFF)).astype(np.int32)
                tv = ((vacc >> np.uint64(32)) & np.uint64(0xFF)).astype(np.int32)
                out[row, lo:hi] = tu | tv << 8
            left.x = wrap32(left.x + left.step)
            change = ceil_whole(left.x) - c0
            if change in (left.k, left.k + 1):
                left.u = wrap32(left.u + left.ustep[change - left.k])
                left.v = wrap32(left.v + left.vstep[change - left.k])
            else:
                left.u = wrap32(left.u + round32(change * dudx * 65536.0))
                left.v = wrap32(left.v + round32(change * dvdx * 65536.0))
            left.u = wrap32(left.u + dudy)
            left.v = wrap32(left.v + dvdy)
            right.x = wrap32(right.x + right.step)

    # The chain E1, E2, E3 with the terminator in front of the first of E2
    # and E3 that does not start above it.
    chain = [E1]
    for e in (E2, E3):
        if e.y >= t_y:
            break
        chain.append(e)
    chain.append(None)
    left = right = None
    for i, e in enumerate(chain[:-1]):
        is_left = e in left_edges
        start(e, is_left)
        if is_left:
            left = e
        else:
            right = e
        nxt_y = chain[i + 1].y if chain[i + 1] is not None else t_y
        if nxt_y > e.y and left is not None and right is not None:
            first = ceil_whole(e.y)
            count = ceil_whole(nxt_y) - first
            if count > 0:
                rows(left, right, first, count)
    return out


def triangles(count, seed=20261214):
    rng = np.random.default_rng(seed)
    for i in range(count):
        s = (0, 4)[i % 2]
        inset = (i // 2) % 2
        kind = rng.integers(0, 10)
        if kind == 0:  # large: heights past the reciprocal table with s = 4
            span = 1900
        elif kind < 4:
            span = 6
        else:
            span = 60
        cx, cy = rng.integers(-16, W + 16), rng.integers(-12, H + 12)
        scale = 1 << s
        corners = []
        for j in range(3):
            x = (cx + rng.integers(-span, span + 1)) * scale + rng.integers(0, scale)
            y = (cy + rng.integers(-span, span + 1)) * scale + rng.integers(0, scale)
            if kind == 0 and j == 0:  # one corner on the surface, so that it draws
                x, y = rng.integers(0, W * scale), rng.integers(0, H * scale)
            x = int(np.clip(x, -32768, 32767))
            y = int(np.clip(y, -32768, 32767))
            corners.append((x, y, int(rng.integers(0, 256)), int(rng.integers(0, 256))))
        yield s, inset, corners


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    cases = list(triangles(count))
    with tempfile.TemporaryDirectory() as folder:
        listing = os.path.join(folder, "triangles.txt")
        maps = os.path.join(folder, "maps.bin")
        with open(listing, "w") as f:
            for s, inset, corners in cases:
                f.write(f"{s} {inset} " + " ".join(f"{x} {y} {u} {v}" for x, y, u, v in corners) + "\n")
        env = dict(os.environ, RASTER_ORACLE_IN=listing, RASTER_ORACLE_OUT=maps)
        subprocess.run([program, "--gtest_filter=RasterOracle.*"], env=env, check=True, stdout=subprocess.DEVNULL)
        drawn = np.fromfile(maps, dtype=np.uint16).reshape(len(cases), 2, H, W)

    failures = 0
    covered = 0
    for i, (s, inset, corners) in enumerate(cases):
        want = draw(s, inset, corners)
        got_u, got_v = drawn[i, 0].astype(np.int32), drawn[i, 1].astype(np.int32)
        got_cover = (got_u & 0x8000) != 0
        if not np.array_equal(got_cover, (got_v & 0x8000) != 0):
            print(f"triangle {i}: the two draws cover different pixels")
            failures += 1
            continue
        got = np.where(got_cover, (got_u & 0xFF) | (got_v & 0xFF) << 8, -1)
        covered += int(got_cover.sum())
        if not np.array_equal(got, want):
            failures += 1
            if failures <= 5:
                bad = np.argwhere(got != want)
                y, x = bad[0]
                print(f"triangle {i} (s {s}, inset {inset}, corners {corners}): {len(bad)} pixels differ, "
                      f"first at ({x}, {y}): drawn {got[y, x]:#x}, model {want[y, x]:#x}")
    print(f"{len(cases)} triangles, {covered} pixels drawn, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
