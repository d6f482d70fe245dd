#!/usr/bin/env python3
"""Reference decoder of the speech clips' 9-byte ADPCM blocks, written from
the block format alone: it decodes 10,000 random blocks (filters 0-3, shifts
0-15) and compares its samples bit for bit with the game's decoder, run
through the sound test program."""

import os
import subprocess
import sys
import tempfile

import numpy as np

BLOCKS = 10000
COEF = {0: (0, 0), 1: (240, 0), 2: (488, -240), 3: (460, -208)}


def wrap32(v):
    return ((int(v) + 2**31) % 2**32) - 2**31


def decode(blocks):
    out = np.zeros(len(blocks) // 9 * 16, dtype=np.int16)
    s1 = s2 = 0
    k = 0
    for b in range(0, len(blocks), 9):
        header = int(blocks[b])
        shift, flt = header >> 4, (header >> 2) & 3
        c1, c2 = COEF[flt]
        nibbles = np.empty(16, dtype=np.int64)
        nibbles[0::2] = blocks[b + 1:b + 9] >> 4
        nibbles[1::2] = blocks[b + 1:b + 9] & 15
        values = np.where(nibbles < 8, nibbles, nibbles - 16)
        for n in values:
            d = wrap32(int(n) << shift)
            if flt == 0:
                s = d
            else:
                p = wrap32(wrap32(s1 * c1) + wrap32(s2 * c2)) >> 8
                s = wrap32(d + p)
            out[k] = np.int16(((s + 2**15) % 2**16) - 2**15)
            k += 1
            s2, s1 = s1, s
    return out


def main():
    program = sys.argv[1]
    rng = np.random.default_rng(1999)
    blocks = rng.integers(0, 256, size=BLOCKS * 9, dtype=np.uint8)
    # Every filter and shift, and no end flags until the last block.
    headers = (rng.integers(0, 16, BLOCKS) << 4) | (rng.integers(0, 4, BLOCKS) << 2)
    blocks[0::9] = headers.astype(np.uint8)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "blocks.bin")
        dst = os.path.join(tmp, "samples.bin")
        blocks.tofile(src)
        env = dict(os.environ, PIGSKIN_ADPCM_IN=src, PIGSKIN_ADPCM_OUT=dst)
        run = subprocess.run([program, "--gtest_filter=SpeechDecode.ReferenceFile"], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            print(run.stdout)
            return 1
        game = np.fromfile(dst, dtype="<i2")
    reference = decode(blocks)
    if game.shape != reference.shape:
        print(f"sample counts differ: {game.shape} against {reference.shape}")
        return 1
    wrong = np.nonzero(game != reference)[0]
    if wrong.size:
        i = wrong[0]
        print(f"{wrong.size} samples differ; the first at {i} (block {i // 16}): {game[i]} against {reference[i]}")
        return 1
    print(f"{BLOCKS} blocks, {reference.size} samples: identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
