#!/usr/bin/env python3
"""Reads a playbook entry on its own, with struct, from the format's tables,
and prints its formations' labels, its plays with their names, words and
scripts, and the play-calling tree from groups 0-2 down to the plays, one
line each, as the playbook tests print them through the accessors."""
import struct
import sys

# Argument bytes of each opcode 0-69.
ARGS = ([0, 1, 3, 3, 3, 1, 0, 0, 0, 0, 3, 2, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 2, 0, 1, 3, 0, 0, 0, 1, 1, 1, 0, 0, 0,
         1, 3, 1, 2, 0, 2, 0, 1, 3, 3, 3, 3, 3, 0, 0, 1, 2, 2, 2, 2, 0, 3, 0, 0, 0, 2] + [0] * 9)


def main(path):
    with open(path, "rb") as f:
        book = f.read()
    groups, formations, plays, _sets, strings, _defaults = struct.unpack_from("<6I", book, 4)

    def string(n):
        (at,) = struct.unpack_from("<I", book, strings + 4 + 4 * n)
        return book[at:book.index(0, at)].decode("latin-1")

    (count,) = struct.unpack_from("<H", book, formations)
    for i in range(count):
        record = formations + 4 + 132 * i
        print("formation|%d|%s - %s" % (i, string(book[record]), string(book[record + 1])))

    (count,) = struct.unpack_from("<I", book, plays)
    for i in range(count):
        record, _summary = struct.unpack_from("<II", book, plays + 4 + 8 * i)
        name, word = struct.unpack_from("<HH", book, record)
        scripts = []
        if word & 0x8000:
            at = record + 9
            for _slot in range(11):
                entries = []
                while True:
                    opcode = book[at]
                    size = 1 + ARGS[opcode & 0x7F]
                    entries.append(book[at:at + size].hex())
                    at += size
                    if opcode & 0x80:
                        break
                scripts.append(".".join(entries))
        print("play|%d|%s|%04x|%s" % (i, string(name), word, " ".join(scripts)))

    def items(group):
        (at,) = struct.unpack_from("<I", book, groups + 4 + 4 * (group + 1))
        (n,) = struct.unpack_from("<H", book, at)
        return [struct.unpack_from("<BBH", book, at + 4 + 4 * k)[1:] for k in range(n)]

    for top in range(3):
        for family, (f1, setgroup) in enumerate(items(top)):
            for setitem, (f2, playgroup) in enumerate(items(setgroup)):
                for k, (f3, word) in enumerate(items(playgroup)):
                    print("tree|%d.%d.%d.%d|%d %d %d|%d" % (top, family, setitem, k, f1, f2, f3, word & 0x1FFF))


if __name__ == "__main__":
    main(sys.argv[1])
