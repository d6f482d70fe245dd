#!/usr/bin/env python3
"""Reads a saved game in progress ("SVGM", 23,098 bytes, a raw file) on its
own, with struct, and prints one line per value: "name - value ..."."""
import struct
import sys

IMAGE_BYTES, TEAM_BYTES = 23098, 11490


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    if len(image) != IMAGE_BYTES:
        print("error size -", len(image))
        return
    print("present -", image[0])
    for side in range(2):
        at = 1 + side * TEAM_BYTES
        team = image[at]
        offbook, defbook = struct.unpack_from("<II", image, at + 111)
        bookteam, profileflags, profileslot = struct.unpack_from("<hHH", image, at + 127)
        score, timeouts = struct.unpack_from("<hh", image, at + 11338)
        print("team%d - %d %d %d %d %d %d %d %d" % (side, team, offbook, defbook, bookteam, profileflags,
                                                    profileslot, score, timeouts))
    print("lineup -", image[22981], image[22982])
    print("sides -", *struct.unpack_from("<hh", image, 22983))
    direction, speed = struct.unpack_from("<hh", image, 22987)
    level, = struct.unpack_from("<i", image, 22987 + 5)
    print("weather -", direction, speed, level, image[22987 + 9], struct.unpack_from("<b", image, 22987 + 15)[0])
    period, unused1, timeleft, ticks, quarter, unused2, down = struct.unpack_from("<7h", image, 23023)
    print("clock -", period, timeleft, ticks, quarter, unused1, unused2)
    print("down -", down, struct.unpack_from("<i", image, 23037)[0])
    print("toss -", *struct.unpack_from("<hh", image, 23041))
    print("place -", *struct.unpack_from("<4h", image, 23045))
    print("spots -", *struct.unpack_from("<4i", image, 23053))
    print("flags -", struct.unpack_from("<I", image, 23069)[0])
    print("controllers -", *image[23073:23082])
    print("controllersides -", *image[23082:23098])


if __name__ == "__main__":
    main(sys.argv[1])
