#!/usr/bin/env python3
"""Reads the "SEAS" chunk of a save file on its own, with struct, and prints
what a season holds: the magic and week, each league position's games of
weeks 0-16 (games, home games, byes, the first bye week, the most games in
one week), each standing with its points for and against read at +9
and +11, the twelve playoff seeds (conference 1's seeds 1-6, then conference
0's) and the games of weeks 17-21.  A checksum that does not match is printed as an error line and
ends the reading."""
import struct
import sys

from statchunk import chunks  # the save image's chunk walk, checksums and all

CHUNK_BYTES = 2944
SCHEDULE_AT, STANDINGS_AT, SEEDS_AT = 66, 2046, 2436
POSITIONS, SLOTS, REGULAR, WEEKS, SEEDS = 30, 15, 17, 22, 12


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    seas = dict(chunks(image)).get("SEAS")
    if seas is None or len(seas) != CHUNK_BYTES:
        print("error no chunk")
        return
    magic, quarter, week, kind = struct.unpack_from("<HHBB", seas, 0)
    print("season magic", magic, quarter, week, kind)
    games = [0] * POSITIONS
    home = [0] * POSITIONS
    weekly = [[0] * REGULAR for _ in range(POSITIONS)]
    for w in range(REGULAR):
        for s in range(SLOTS):
            h, v = struct.unpack_from("<BB", seas, SCHEDULE_AT + 90 * w + 6 * s)
            if h == 255:
                continue
            for p in (h, v):
                if p < POSITIONS:
                    games[p] += 1
                    weekly[p][w] += 1
            if h < POSITIONS:
                home[h] += 1
    for p in range(POSITIONS):
        byes = [w for w in range(REGULAR) if weekly[p][w] == 0]
        print("schedule", p, games[p], home[p], len(byes), byes[0] if byes else -1, max(weekly[p]))
    for p in range(POSITIONS):
        at = STANDINGS_AT + 13 * p
        print("standing", p, *struct.unpack_from("<9B", seas, at), *struct.unpack_from("<HH", seas, at + 9))
    for n in range(SEEDS):
        print("seed", n, *struct.unpack_from("<3B", seas, SEEDS_AT + 3 * n))
    for w in range(REGULAR, WEEKS):
        for s in range(SLOTS):
            h, v, hs, vs, state = struct.unpack_from("<5B", seas, SCHEDULE_AT + 90 * w + 6 * s)
            if h != 255:
                print("playoff", "%d_%d" % (w, s), h, v, hs, vs, state & 15)


if __name__ == "__main__":
    main(sys.argv[1])
