#!/usr/bin/env python3
"""Reads the "SEAS" chunk of a save file on its own, with struct, and prints
what a season holds: the magic and week, each league position's games of
weeks 0-16 (games, home games, byes, the first bye week, the most games in
one week), each standing with its points for and against read at +9
and +11, the twelve playoff seeds (conference 1's seeds 1-6, then conference
0's) and the games of weeks 17-21.  A fantasy league's chunk (its own magic)
is printed in its own form: the count and week, each team's flags, id and
name length, each week's games, the standings and seeding list, and from the
"ROST" chunk each team's drafted keys counted by position group (and those
standing in another group's slots).  A tournament's chunk (its own magic) is
printed in its own form too: the entry count and current game, each entry's
team and name, each bracket slot, the quarter length and style, and the
champion (255 while the final is unplayed).  A checksum that does not match
is printed as an error line and ends the reading."""
import struct
import sys

from statchunk import chunks  # the save image's chunk walk, checksums and all

CHUNK_BYTES = 2944
SCHEDULE_AT, STANDINGS_AT, SEEDS_AT = 66, 2046, 2436
POSITIONS, SLOTS, REGULAR, WEEKS, SEEDS = 30, 15, 17, 22, 12

FANTASY_MAGIC = 0xA5A5
NAMES_AT, HUMAN_AT, ROUNDS_AT, IDS_AT, DONE_AT, STRATEGY_AT = 4, 196, 212, 213, 261, 277
FANTASY_SCHEDULE_AT, FANTASY_STANDINGS_AT, FANTASY_SEEDS_AT = 293, 815, 1023
TOURNAMENT_MAGIC = 0x5AA5
ENTRIES_AT, ENTRY_BYTES, NAME_BYTES, BRACKET_AT, QUARTER_AT, STYLE_AT = 4, 12, 11, 196, 286, 288
BRACKET_SLOTS = {8: 7, 16: 15}
# Games by week of each team count's layout.
LAYOUTS = {4: [2] * 6 + [1], 8: [4] * 6 + [2, 1], 16: [8] * 10 + [4, 2, 1]}
# The position groups' slot counts in a team's row, in group order (the
# group is the position code).
GROUP_SLOTS = [2, 2, 2, 4, 3, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1]
ROW_SLOTS, EDITS_POSITIONS_AT, EMPTY_KEY = 55, 3556, 0xFFFF


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    seas = dict(chunks(image)).get("SEAS")
    if seas is None or len(seas) != CHUNK_BYTES:
        print("error no chunk")
        return
    magic, quarter, week, kind = struct.unpack_from("<HHBB", seas, 0)
    if magic == FANTASY_MAGIC:
        fantasy(seas, dict(chunks(image)).get("ROST"))
        return
    if magic == TOURNAMENT_MAGIC:
        tournament(seas)
        return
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


def fantasy(seas, rost):
    magic, count, week = struct.unpack_from("<HBB", seas, 0)
    print("fantasy magic", magic, count, week)
    layout = LAYOUTS.get(count)
    if layout is None:
        print("error team count")
        return
    for t in range(count):
        name = seas[NAMES_AT + 12 * t:NAMES_AT + 12 * (t + 1)]
        ident = struct.unpack_from("<H", seas, IDS_AT + 2 * t)[0]
        print("team", t, seas[HUMAN_AT + t], ident, seas[STRATEGY_AT + t], seas[DONE_AT + t],
              name.index(0) if 0 in name else -1)
    print("rounds", 0, seas[ROUNDS_AT])
    at = FANTASY_SCHEDULE_AT
    for w, games in enumerate(layout):
        for g in range(games):
            h, v, hs, vs, state = struct.unpack_from("<5B", seas, at)
            print("game", "%d_%d" % (w, g), h, v, hs, vs, state & 15)
            at += 6
    for t in range(count):
        at = FANTASY_STANDINGS_AT + 13 * t
        print("standing", t, *struct.unpack_from("<3B", seas, at), *struct.unpack_from("<HH", seas, at + 9))
    print("seeds", 0, *struct.unpack_from("<%dH" % count, seas, FANTASY_SEEDS_AT))
    if rost is None:
        print("error no roster chunk")
        return
    for t in range(count):
        keys = struct.unpack_from("<%dH" % ROW_SLOTS, rost, 2 * ROW_SLOTS * t)
        positions = rost[EDITS_POSITIONS_AT + ROW_SLOTS * t:EDITS_POSITIONS_AT + ROW_SLOTS * (t + 1)]
        counts, elsewhere, first = [], 0, 0
        for group, slots in enumerate(GROUP_SLOTS):
            filled = [s for s in range(first, first + slots) if keys[s] != EMPTY_KEY]
            counts.append(len(filled))
            elsewhere += sum(1 for s in filled if positions[s] & 0x3F != group)
            first += slots
        past = sum(1 for s in range(first, ROW_SLOTS) if keys[s] != EMPTY_KEY)
        print("drafted", t, sum(counts), elsewhere, past, *counts)


def tournament(seas):
    magic, game, count = struct.unpack_from("<HBB", seas, 0)
    print("tournament magic", magic, count, game)
    slots = BRACKET_SLOTS.get(count)
    if slots is None:
        print("error entry count")
        return
    for e in range(count):
        entry = seas[ENTRIES_AT + ENTRY_BYTES * e:ENTRIES_AT + ENTRY_BYTES * (e + 1)]
        name = entry[:NAME_BYTES]
        if 0 not in name:
            print("error entry name", e)
            return
        print("entry", e, entry[ENTRY_BYTES - 1], name.index(0))
        print("name", "%d_%s" % (e, name[:name.index(0)].decode("latin-1").replace(" ", "_")))
    for s in range(slots):
        print("slot", s, *struct.unpack_from("<6B", seas, BRACKET_AT + 6 * s))
    quarter, style = struct.unpack_from("<HB", seas, QUARTER_AT)
    print("setting", 0, quarter, style)
    final = struct.unpack_from("<6B", seas, BRACKET_AT + 6 * (slots - 1))
    a, b, score_a, score_b, state = final[:5]
    print("champion", 0, (a if score_b < score_a else b) if state == 8 else 255)


if __name__ == "__main__":
    main(sys.argv[1])
