#!/usr/bin/env python3
"""Reads a replay chunk ("IRSV", 117,902 bytes: a 23,098-byte game image, then
the 94,804-byte recording) on its own, with struct, and prints one line per
value: "name - value ...".  Team names print as their byte values up to the
first zero."""
import struct
import sys

IMAGE_BYTES, TEAM_BYTES, BUFFER_BYTES = 23098, 11490, 94804
FRAMES, ACTORS = 592, 26


def frameslot(f):
    """Keyframe slot (key, n) or delta slot (delta, n) of frame index f."""
    return ("key", f // 8) if f % 8 == 0 else ("delta", f - f // 8 - 1)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != IMAGE_BYTES + BUFFER_BYTES:
        print("error size -", len(data))
        return
    image, rec = data[:IMAGE_BYTES], data[IMAGE_BYTES:]
    print("present -", image[0])
    for side in range(2):
        at = 1 + side * TEAM_BYTES
        name = image[at + 1:at + 1 + 95].split(b"\0")[0]
        score, = struct.unpack_from("<h", image, at + 11338)
        print("team%d - %d %d" % (side, image[at], score))
        print("name%d - %s" % (side, " ".join(str(c) for c in name) or "0"))
    print("clock -", *struct.unpack_from("<hxxh", image, 23023))
    start, offence, mirrored, window, nxt, line, marker = struct.unpack_from("<IhhHHii", rec, 0)
    print("header -", start, offence, mirrored, window, nxt, line, marker)
    print("players -", *struct.unpack_from("<22H", rec, 20))
    # The frames written: from the window start up to the next frame.
    f = window
    while f != nxt:
        words = struct.unpack_from("<4I", rec, 64 + 16 * f)
        ticks = (words[1] >> 25) & 15
        ones = words[3] >> 22
        kind, n = frameslot(f)
        if kind == "key":
            first = rec[9536 + 208 * n:9536 + 208 * n + 4]
            x = struct.unpack_from("<I", first)[0] & 0xFFF
            facing = rec[78800 + 26 * n]
        else:
            first = rec[24928 + 104 * n:24928 + 104 * n + 4]
            x = struct.unpack_from("<I", first)[0] & 0x3F
            facing = rec[80724 + 26 * n]
        if x & 0x800 and kind == "key":
            x -= 0x1000
        if x & 0x20 and kind == "delta":
            x -= 0x40
        print("frame %d %d %d %d %d %d" % (f, 1 if kind == "key" else 0, ticks, ones, x, facing))
        print("carrier %d %d" % (f, rec[94192 + f]))
        f = (f + 1) % FRAMES


if __name__ == "__main__":
    main(sys.argv[1])
