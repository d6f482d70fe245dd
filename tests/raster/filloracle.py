#!/usr/bin/env python3
"""An independent model of the triangle fillers' scan conversion, checked
against every C++ member.

For random triangles (slivers narrower than 1/16 pixel, vertices at -0.5,
vertices on the clip bounds, clip rectangles inside and past the surface) it
computes each member's map: coverage, texel picks, gouraud colours, keys and
the shadow, with integer arithmetic and C's truncating division as the
fillers' description states it; asks the test program (raster_tests under
RASTER_FILLORACLE_IN / RASTER_FILLORACLE_OUT) to draw the same list with
every member, and compares one weighted sum per map.

The model walks the rows as described: sort by three compare-exchanges, side
choice by the signed width, edges from their upper vertex, every row stepped
(rows outside the member's bounds are stepped through without drawing),
spans floor(left) to floor(right) - 1 (the 8-bit textured twin ceil(left) to
ceil(right) - 1), pixels tested against the member's column bounds.  The
8-bit members are also held to the surface.

Usage: filloracle.py RASTER_TESTS_PROGRAM [COUNT]
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

W, H = 48, 36
KEY = 0x5417  # the transparent pixel of a 5:5:5 display
MASK64 = (1 << 64) - 1

NAMES = ["flat8", "flat16", "shaded16", "textured16", "keyed16", "shadow16", "textured8 u", "textured8 v",
         "keyed8 u", "keyed8 v"]


def wrap32(n):
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n >= (1 << 31) else n


def cdiv(a, b):
    """C's division, truncated toward zero."""
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def weights():
    i = np.arange(W * H, dtype=np.uint64)
    with np.errstate(over="ignore"):
        return (i * np.uint64(0x9E3779B97F4A7C15) + np.uint64(0x632BE59BD9B4E019)) | np.uint64(1)


WEIGHTS = weights()


def digest(m):
    with np.errstate(over="ignore"):
        return int(((m.reshape(-1).astype(np.uint64) + np.uint64(1)) * WEIGHTS).sum(dtype=np.uint64))


def rgb555(colour):
    """IMG_fromrgb then IMG_to1555 on a 5:5:5 display: three 5-bit channels."""
    return [(colour >> 3) & 31, (colour >> 11) & 31, (colour >> 19) & 31]


class Edge:
    def __init__(self, a, b, left):
        self.rows = b[1] - a[1]
        self.x = a[0] << 16
        self.xstep = cdiv(wrap32((b[0] - a[0]) << 16), self.rows) if self.rows else 0
        self.u = a[2] << 16
        self.v = a[3] << 16
        self.ustep = cdiv(wrap32((b[2] - a[2]) << 16), self.rows) if self.rows and left else 0
        self.vstep = cdiv(wrap32((b[3] - a[3]) << 16), self.rows) if self.rows and left else 0
        ca, cb = rgb555(a[4]), rgb555(b[4])
        self.c = [k << 16 for k in ca]
        self.cstep = [cdiv(wrap32((cb[k] - ca[k]) << 16), self.rows) if self.rows else 0 for k in range(3)]

    def step(self):
        self.x = wrap32(self.x + self.xstep)
        self.u = wrap32(self.u + self.ustep)
        self.v = wrap32(self.v + self.vstep)
        self.c = [wrap32(self.c[k] + self.cstep[k]) for k in range(3)]


class Member:
    def __init__(self, name, shift, fast, twin, ceil_twin, kind):
        self.name, self.shift, self.fast, self.twin, self.ceil_twin, self.kind = name, shift, fast, twin, ceil_twin, kind


def inside(bounds, x, y):
    l, t, r, b = bounds
    return l <= x < r and t <= y < b


def scan(member, verts, clip):
    """verts: three (x, y, u, v, colour) with x, y in 16.16; returns the map."""
    L, T, R, B = clip
    if member.kind == "shadow16":
        out = np.full((H, W), 0x7FFF, dtype=np.int64)
    else:
        out = np.zeros((H, W), dtype=np.int64)
    # The keyed 8-bit member is handed whole pixels (it does not shift):
    # the same values.
    p = [(x >> 16, y >> 16, u, v, c) for x, y, u, v, c in verts]
    fast = member.fast(L, T, R, B)
    twin = member.twin(L, T, R, B)
    if not inside(fast, p[0][0], p[0][1]):
        start = 0
    elif not inside(fast, p[1][0], p[1][1]) or not inside(fast, p[2][0], p[2][1]):
        start = 1
    else:
        start = None
    if start == 0:
        l, t, r, b = twin
        if max(q[1] for q in p) < t or min(q[1] for q in p) >= b or max(q[0] for q in p) < l or \
                min(q[0] for q in p) >= r:
            return out
    rounding_ceil = start is not None and member.ceil_twin
    if start is None:
        l, t, r, b = -(1 << 40), -(1 << 40), 1 << 40, 1 << 40  # the fast path tests nothing
    else:
        l, t, r, b = twin

    # Sort: first and second, first and third, second and third.
    if p[1][1] < p[0][1]:
        p[0], p[1] = p[1], p[0]
    if p[2][1] < p[0][1]:
        p[0], p[2] = p[2], p[0]
    if p[2][1] < p[1][1]:
        p[1], p[2] = p[2], p[1]
    top, mid, bot = p
    if top[1] == bot[1]:
        return out
    tt = cdiv((mid[1] - top[1]) << 16, bot[1] - top[1])
    width = tt * (bot[0] - top[0]) + ((top[0] - mid[0]) << 16)
    if width == 0:
        return out
    long_edge = [(top, bot)]
    short_edges = [(top, mid), (mid, bot)]
    left_list, right_list = (long_edge, short_edges) if width < 0 else (short_edges, long_edge)

    gw = width
    if -4096 < gw < 4096:
        gw = -4096 if gw < 0 else 4096

    def gradient(k):
        num = ((top[k] - mid[k]) << 22) + tt * ((bot[k] - top[k]) << 6)
        return wrap32(cdiv(num << 10, gw))

    dudx, dvdx = gradient(2), gradient(3)

    def first(side):
        i = 0
        e = Edge(*side[0], True)
        if e.rows <= 0:
            i = 1
            if i >= len(side):
                return None, i
            e = Edge(*side[i], True)
            if e.rows <= 0:
                return None, i
        return e, i

    le, li = first(left_list)
    re_, ri = first(right_list)
    if le is None or re_ is None:
        return out
    lrows, rrows = le.rows, re_.rows
    y = top[1]
    while True:
        if y >= b:
            break
        if y >= t:
            if rounding_ceil:
                x0 = (le.x + 0xFFFF) >> 16
                x1 = (wrap32(re_.x - 1) >> 16) + 1
            else:
                x0 = le.x >> 16
                x1 = re_.x >> 16
            if x1 > x0:
                draw_span(member, out, y, x0, x1, l, r, le, re_, dudx, dvdx)
        # left side, then right side
        lrows -= 1
        if lrows > 0:
            le.step()
        else:
            li += 1
            if li >= len(left_list):
                break
            le = Edge(*left_list[li], True)
            lrows = le.rows
            if lrows <= 0:
                break
        rrows -= 1
        if rrows > 0:
            re_.step()
        else:
            ri += 1
            if ri >= len(right_list):
                break
            re_ = Edge(*right_list[ri], False)
            rrows = re_.rows
            if rrows <= 0:
                break
        y += 1
    return out


def draw_span(member, out, y, x0, x1, l, r, le, re_, dudx, dvdx):
    xs = np.arange(x0, x1, dtype=np.int64)
    keep = (xs >= l) & (xs < r) & (xs >= 0) & (xs < W)
    if not 0 <= y < H:
        return
    k = xs - x0
    kind = member.kind
    if kind == "flat8":
        vals = np.full(len(xs), 0xAB)
    elif kind == "flat16":
        vals = np.full(len(xs), 0x7FFF)
    elif kind == "shaded16":
        lc = [(c >> 16) & 31 for c in le.c]
        rc = [(c >> 16) & 31 for c in re_.c]
        if lc == rc:
            vals = np.full(len(xs), lc[0] << 10 | lc[1] << 5 | lc[2])
        else:
            w = x1 - x0
            vals = np.zeros(len(xs), dtype=np.int64)
            for ch in range(3):
                d = cdiv((rc[ch] - lc[ch]) << 16, w)
                c = (lc[ch] << 16) + k * d
                vals |= ((c >> 16) & 31) << (10 - 5 * ch)
    else:
        us = (le.u + k * dudx) & 0xFFFFFFFF
        vs = (le.v + k * dvdx) & 0xFFFFFFFF
        tu, tv = (us >> 16) & 255, (vs >> 16) & 255
        texel = tv << 8 | tu
        if kind == "textured16":
            vals = texel
        elif kind == "keyed16":
            keep = keep & (texel != KEY)
            vals = texel
        elif kind == "shadow16":
            keep = keep & (texel != KEY)
            vals = np.full(len(xs), 0x3DEF)
        else:
            vals = tu if kind.endswith(" u") else tv
            if kind.startswith("keyed8"):
                keep = keep & (vals != 0)
    out[y, xs[keep]] = vals[keep]


def surface8(l, t, r, b):
    return (max(l, 0), max(t, 0), min(r, W), min(b, H))


def full(L, T, R, B):
    return (max(L, 0), max(T, 0), min(R, W), min(B, H))


MEMBERS = [
    Member("flat8", True, lambda L, T, R, B: (0, 0, R, B), lambda L, T, R, B: surface8(0, 0, R, B), False, "flat8"),
    Member("flat16", True, full, full, False, "flat16"),
    Member("shaded16", True, full, full, False, "shaded16"),
    Member("textured16", True, full, full, False, "textured16"),
    Member("keyed16", True, full, full, False, "keyed16"),
    Member("shadow16", True, full, full, False, "shadow16"),
    Member("textured8", True, lambda L, T, R, B: (L, T, R, B), lambda L, T, R, B: surface8(0, T, R, B), True,
           "textured8 u"),
    Member("textured8", True, lambda L, T, R, B: (L, T, R, B), lambda L, T, R, B: surface8(0, T, R, B), True,
           "textured8 v"),
    Member("keyed8", False, lambda L, T, R, B: (0, 0, R, B), lambda L, T, R, B: surface8(0, 0, R, B), False,
           "keyed8 u"),
    Member("keyed8", False, lambda L, T, R, B: (0, 0, R, B), lambda L, T, R, B: surface8(0, 0, R, B), False,
           "keyed8 v"),
]

CLIPS = [(0, 0, W, H), (4, 3, 44, 33), (7, 5, 60, 50), (0, 0, 30, 20)]


def triangles(count, rng):
    for n in range(count):
        clip = CLIPS[n % len(CLIPS)]
        L, T, R, B = clip
        kind = n % 10
        corners = []
        if kind == 0:
            # A sliver: the middle vertex within 1/16 pixel of the long edge.
            while True:
                tx, ty = int(rng.integers(-4, W)), int(rng.integers(-4, H))
                dy = int(rng.integers(8, 40))
                dx = int(rng.choice([-1, 1]))
                my = ty + int(rng.integers(1, dy))
                width = cdiv((my - ty) << 16, dy) * dx
                if width != 0 and -4096 < width < 4096:
                    break
            pts = [(tx, ty), (tx, my), (tx + dx, ty + dy)]
            order = rng.permutation(3)
            pts = [pts[i] for i in order]
            corners = [(x << 16 | int(rng.integers(0, 65536)), y << 16) for x, y in pts]
        else:
            for _ in range(3):
                choice = rng.integers(0, 8)
                x = int(rng.integers(-10 << 16, (W + 10) << 16))
                y = int(rng.integers(-10 << 16, (H + 10) << 16))
                if choice == 0:
                    x = -32768  # -0.5
                elif choice == 1:
                    x = int(rng.choice([L, R, R - 1, W])) << 16
                elif choice == 2:
                    y = int(rng.choice([T, B, B - 1, H])) << 16
                elif choice == 3:
                    y = -32768
                corners.append((x, y))
        full_corners = []
        for x, y in corners:
            u = int(rng.integers(-300, 600)) if rng.integers(0, 4) == 0 else int(rng.integers(0, 256))
            v = int(rng.integers(0, 256))
            colour = int(rng.integers(0, 1 << 24))
            full_corners.append((x, y, u, v, colour))
        yield clip, full_corners


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    rng = np.random.default_rng(20261214)
    cases = list(triangles(count, rng))
    with tempfile.TemporaryDirectory() as folder:
        listing = os.path.join(folder, "triangles.txt")
        sums = os.path.join(folder, "sums.bin")
        with open(listing, "w") as f:
            for clip, corners in cases:
                f.write(" ".join(map(str, clip)) + " " +
                        " ".join(f"{x} {y} {u} {v} {c}" for x, y, u, v, c in corners) + "\n")
        env = dict(os.environ, RASTER_FILLORACLE_IN=listing, RASTER_FILLORACLE_OUT=sums)
        subprocess.run([program, "--gtest_filter=RasterFillOracle.*"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        drawn = np.fromfile(sums, dtype=np.uint64).reshape(len(cases), len(MEMBERS))

    failures = 0
    drawn_maps = 0
    for i, (clip, corners) in enumerate(cases):
        for j, member in enumerate(MEMBERS):
            want = scan(member, corners, clip)
            background = 0x7FFF if member.kind == "shadow16" else 0
            drawn_maps += int((want != background).any())
            if digest(want) != int(drawn[i, j]):
                failures += 1
                if failures <= 8:
                    print(f"triangle {i} ({NAMES[j]}, clip {clip}, corners {corners}): the maps differ")
    print(f"{len(cases)} triangles, {len(MEMBERS)} members, {drawn_maps} maps with pixels, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
