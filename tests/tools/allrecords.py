#!/usr/bin/env python3
"""Reads the "AREC" chunk of a save file on its own, with struct, and prints
each single-game record: "record <n> <value> <key> <team>" and
"holder <n> <character codes of the name>"."""
import struct
import sys

COUNT, HOLDER = 14, 13
HOLDERS_AT, VALUES_AT, KEYS_AT, TEAMS_AT = 0, 182, 210, 238
CHUNK_BYTES = 252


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


def main():
    with open(sys.argv[1], "rb") as f:
        image = f.read()
    for tag, data in chunks(image):
        if tag != "AREC":
            continue
        if len(data) < CHUNK_BYTES:
            print("error arec size")
            return
        for n in range(COUNT):
            value, = struct.unpack_from("<H", data, VALUES_AT + 2 * n)
            key, = struct.unpack_from("<H", data, KEYS_AT + 2 * n)
            team = data[TEAMS_AT + n]
            print("record", n, value, key, team)
            name = data[HOLDERS_AT + HOLDER * n:HOLDERS_AT + HOLDER * (n + 1)].split(b"\0")[0]
            print("holder", n, " ".join(str(c) for c in name))


main()
