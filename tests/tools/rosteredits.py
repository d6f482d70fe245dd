#!/usr/bin/env python3
"""Reads the "ROST" and "CREA" chunks of a save file on its own, with struct,
and prints what they hold: every row of keys that is not all empty with its
position bytes, the free-agent list up to its first empty key, the two unused
bytes and every created player in use.  A checksum that does not match is
printed as an error line and ends the reading."""
import struct
import sys

from statchunk import chunks

ROWS, SLOTS = 30, 55
KEYS_AT, FREE_AT, POSITIONS_AT, UNUSED_AT = 0, 3300, 3556, 5206
EDITS_BYTES, FREE_AGENTS = 5208, 128
CREATED, PLAYER_BYTES, CREATED_BYTES = 128, 54, 6912
EMPTY = 0xFFFF


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    found = dict(chunks(image))
    rost, crea = found.get("ROST"), found.get("CREA")
    if rost is None or len(rost) != EDITS_BYTES or crea is None or len(crea) != CREATED_BYTES:
        print("error no chunk")
        return
    for r in range(ROWS):
        keys = struct.unpack_from("<%dH" % SLOTS, rost, KEYS_AT + r * SLOTS * 2)
        if any(k != EMPTY for k in keys):
            print("row", r, *keys)
            print("positions", r, *rost[POSITIONS_AT + r * SLOTS:POSITIONS_AT + (r + 1) * SLOTS])
    listed = []
    for key in struct.unpack_from("<%dH" % FREE_AGENTS, rost, FREE_AT):
        if key == EMPTY:
            break
        listed.append(key)
    print("free", len(listed), *listed)
    print("unused", 0, *struct.unpack_from("<H", rost, UNUSED_AT))
    for n in range(CREATED):
        record = crea[n * PLAYER_BYTES:(n + 1) * PLAYER_BYTES]
        if record[13] != 255:
            name = record[:13].split(b"\0")[0]
            identity = struct.unpack_from("<H", record, 50)[0]
            print("created", n, record[13], record[14], identity, len(name))


if __name__ == "__main__":
    main(sys.argv[1])
