#!/usr/bin/env python3
"""Reads a PLAYBOOK PROFILE file (a save image holding one "USPR" chunk of
3,972 bytes) on its own, with struct, and prints one line per value:
"what which values"."""
import struct
import sys

PROFILE_BYTES = 3972


def unpack_group(data, at):
    """One group of a packed 6-bit table: four values in three bytes."""
    b0, b1, b2 = data[at], data[at + 1], data[at + 2]
    values = [b0 & 63, b1 & 63, b2 & 63, (b0 >> 6) << 4 | (b1 >> 6) << 2 | (b2 >> 6)]
    return [255 if v == 63 else v for v in values]


def main(path):
    with open(path, "rb") as f:
        image = f.read()
    magic, length, total = struct.unpack_from("<4sII", image, 0)
    print("image magic ", *magic)
    print("image length ", length, len(image))
    print("image sum ", 1 if sum(image[12:]) & 0xFFFFFFFF == total else 0)
    tag, chunklength, chunksum = struct.unpack_from("<4sII", image, 12)
    print("chunk tag ", *tag)
    print("chunk length ", chunklength - 12)
    data = image[24:24 + chunklength - 12]
    if len(data) != PROFILE_BYTES:
        print("error size ", len(data))
        return
    print("chunk sum ", 1 if sum(data) & 0xFFFFFFFF == chunksum else 0)
    print("user name ", *data[0:11])
    print("custom flag ", data[11])
    print("playbook team ", struct.unpack_from("<H", data, 12)[0])
    print("saved flag ", data[15])
    print("team and ", data[20], data[21], data[22], data[23])
    print("audible plays ", *struct.unpack_from("<4h", data, 24))
    print("audible formations ", *struct.unpack_from("<4h", data, 60))
    print("offence group ", *unpack_group(data, 96))
    print("defence group ", *unpack_group(data, 510))
    print("depth group ", *unpack_group(data, 717))
    for side, at in (("offence", 762), ("defence", 1674)):
        for slot in range(24):
            play = data[at + 38 * slot:at + 38 * slot + 38]
            name = play[4:15].split(b"\0")[0]
            if name != b"EMPTY":
                print("%s play%d" % (side, slot), struct.unpack_from("<H", play, 0)[0], *name)
    print("custom node ", data[2586], data[2587])
    print("custom entry ", data[2684], data[2685])
    print("records wins ", *struct.unpack_from("<3H", data, 3860))
    print("records opponent ", *data[3876:3887])


if __name__ == "__main__":
    main(sys.argv[1])
