#!/usr/bin/env python3
"""Reads the "SEAS" chunk of a save file on its own and checks a generated
17-week schedule against the league's rules.  Arguments: the save file, the
seed, then for league positions 0-29 "division:place" (division index 0-5,
last season's place 1-5).  Prints "fail <rule> <numbers>" for every rule
broken, then "checked games <count>"."""
import struct
import sys

from statchunk import chunks  # the save image's chunk walk, checksums and all

CHUNK_BYTES = 2944
SCHEDULE_AT = 66
TEAMS, SLOTS, REGULAR, WEEKS = 30, 15, 17, 22
WEEK_SIZES = [15, 15, 13, 13, 12, 13, 13, 12, 14] + [15] * 8
SPECIAL_WEEK = [12, 12, 12, 12, 13, 13, 12, 12, 12, 12, 13, 12, 12, 12, 12]


def fail(rule, *numbers):
    print("fail", rule, *numbers)


def seed0_bye(division, place):
    """The bye week of seed 0 as the rotation 2, 3, 4, 1, 5, 0 gives it."""
    fifth = place == 5
    if division == 2 and not fifth:
        return 2
    if division == 3 and not fifth:
        return 3
    if division == 4 or (division == 2 and fifth):
        return 4
    if division == 1 and not fifth:
        return 5
    if division == 5 and not fifth:
        return 6
    if division == 0 or (division == 3 and fifth):
        return 7
    return 8


def main(path, seed, teams):
    with open(path, "rb") as f:
        image = f.read()
    seas = dict(chunks(image)).get("SEAS")
    if seas is None or len(seas) != CHUNK_BYTES:
        print("error no chunk")
        return
    weeks = []
    for w in range(WEEKS):
        games = []
        for s in range(SLOTS):
            home, away, hs, vs, status, user = struct.unpack_from("<6B", seas, SCHEDULE_AT + 90 * w + 6 * s)
            if home == 255 or away == 255:
                if home != away or status != 0:
                    fail("empty", w, s)
                continue
            if w >= REGULAR:
                fail("late", w, s)
                continue
            if home >= TEAMS or away >= TEAMS or home == away:
                fail("teams", w, s)
                continue
            if hs or vs or status & 0x0F or user:
                fail("unplayed", w, s)
            games.append((home, away, status >> 4))
        weeks.append(games)
    total = sum(len(g) for g in weeks)
    for w in range(REGULAR):
        if len(weeks[w]) != WEEK_SIZES[w]:
            fail("weeksize", w, len(weeks[w]))
        seen = [t for g in weeks[w] for t in g[:2]]
        if len(seen) != len(set(seen)):
            fail("twice", w)
    special = SPECIAL_WEEK[seed]
    for t in range(TEAMS):
        played = [w for w in range(REGULAR) if any(t in g[:2] for g in weeks[w])]
        if len(played) != 16:
            fail("games", t, len(played))
        off = [w for w in range(REGULAR) if w not in played]
        if len(off) != 1 or not 2 <= off[0] <= 8:
            fail("bye", t, *off)
        elif seed == 0 and off[0] != seed0_bye(*teams[t]):
            fail("seed0bye", t, off[0])
        streak = 0
        for w in range(REGULAR):
            for home, away, _ in weeks[w]:
                if t == home:
                    streak = 1 if streak < 0 else streak + 1
                elif t == away:
                    streak = -1 if streak > 0 else streak - 1
                else:
                    continue
                if abs(streak) > (2 if w < 9 else 3):
                    fail("streak", t, w, streak)
    for w in range(1, REGULAR):
        before = {(h, a) for h, a, _ in weeks[w - 1]}
        for home, away, _ in weeks[w]:
            if (away, home) in before:
                fail("rematch", w, home, away)
    groups = {}
    for home, away, group in weeks[special]:
        if away in (9, 17):
            fail("specialaway", special, away)
        for t in (9, 17):
            if t == home:
                groups[t] = group
    if sorted(groups.values()) != sorted([5, 6][:len(groups)]):
        fail("specialgroups", *groups.values())
    for w in range(REGULAR):
        homes = {h for h, _, _ in weeks[w]}
        if w < 15 and 14 in homes and 16 in homes:
            fail("stadium", w)
        if w >= 15 and not any(g == 8 and (14 in (h, a) or 16 in (h, a)) for h, a, g in weeks[w]):
            fail("stadiumgroup", w)
        for _, _, group in weeks[w]:
            if not 0 <= group <= 14:
                fail("group", w, group)
    print("checked games", total)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), [tuple(int(x) for x in a.split(":")) for a in sys.argv[3:]])
