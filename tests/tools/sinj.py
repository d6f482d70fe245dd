#!/usr/bin/env python3
"""Reads a season injury chunk ("SINJ", 484 bytes) and prints its count and
entries: "count all N" then "entry I KEY ID STATUS" per entry."""
import struct
import sys


def main(path):
    data = open(path, "rb").read()
    if len(data) != 484:
        print("size bad %d" % len(data))
        return 1
    (count,) = struct.unpack_from("<H", data, 0)
    print("count all %d" % count)
    for i in range(min(count, 120)):
        key, injury, status = struct.unpack_from("<HBB", data, 2 + 4 * i)
        print("entry %d %d %d %d" % (i, key, injury, status))
    tail = data[2 + 4 * min(count, 120):]
    print("tail zero %d" % (1 if not any(tail) else 0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
