#!/usr/bin/env python3
"""Reads the "STAT" chunk of a save file on its own, with struct, and prints
what it holds: every player record that is not all zero, every team record
that is not, the returner entries and the built marker.  A checksum that does
not match is printed as an error line and ends the reading."""
import struct
import sys

PLAYERS, RECORD = 1778, 28
TEAMS_AT, TEAM_WORDS = 49784, 31
KICK_AT, PUNT_AT, MARKER_AT = 51644, 52124, 52364
CHUNK_BYTES = 52368


def chunks(image):
    magic, length, total = struct.unpack_from("<4sII", image, 0)
    if sum(image[12:]) & 0xFFFFFFFF != total:
        print("error image sum")
        return
    at = 12
    while at + 12 <= len(image):
        tag, size, checksum = struct.unpack_from("<4sII", image, at)
        if size < 12 or at + size > len(image):
            print("error chunk size")
            return
        data = image[at + 12:at + size]
        if sum(data) & 0xFFFFFFFF != checksum:
            print("error chunk sum", tag.decode("latin-1"))
            return
        yield tag.decode("latin-1"), data
        at += size


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    stat = dict(chunks(image)).get("STAT")
    if stat is None or len(stat) != CHUNK_BYTES:
        print("error no chunk")
        return
    for r in range(PLAYERS):
        raw = stat[r * RECORD:(r + 1) * RECORD]
        if any(raw):
            kind, games, extra = struct.unpack_from("<HBB", raw, 0)
            fields = struct.unpack_from("<12h", raw, 4)
            print("record", r, kind, games, extra, *fields)
    for t in range(30):
        words = struct.unpack_from("<31h", stat, TEAMS_AT + t * TEAM_WORDS * 2)
        if any(words):
            print("team", t, *words)
    for t in range(30):
        for e in range(2):
            print("kick", t * 2 + e, *struct.unpack_from("<4h", stat, KICK_AT + (t * 2 + e) * 8))
        print("punt", t, *struct.unpack_from("<4h", stat, PUNT_AT + t * 8))
    print("marker", struct.unpack_from("<I", stat, MARKER_AT)[0])


if __name__ == "__main__":
    main(sys.argv[1])
