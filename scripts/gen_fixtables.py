#!/usr/bin/env python3
"""Writes src/scene/fixtables.cpp: the quarter-wave sine table and the arc-tangent table.

sine[k]   = min(65535, floor(65536 * sin(k * pi / 2048)))      k = 0..1024
arctan[k] = ceil(atan(k / 4096) * 65536 / (2 * pi))            k = 0..4096 (1/65536 of a turn)

Run from the repository root after changing a formula; tests/scene/fixmath_test.cpp checks the
written tables against the same formulas.
"""
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "scene" / "fixtables.cpp"


def sine_table():
    return [min(65535, math.floor(65536 * math.sin(k * math.pi / 2048))) for k in range(1025)]


def atan_table():
    return [math.ceil(math.atan(k / 4096) * 65536 / (2 * math.pi)) for k in range(4097)]


def emit(name, values):
    lines = [f"const uint16_t {name}[{len(values)}] = {{"]
    for start in range(0, len(values), 16):
        row = ", ".join(str(v) for v in values[start:start + 16])
        lines.append(f"    {row},")
    lines.append("};")
    return "\n".join(lines)


def main():
    text = "\n".join([
        "// The trigonometry tables, written by scripts/gen_fixtables.py (do not edit by hand).",
        '#include "scene/fixmath.h"',
        "",
        "// clang-format off",
        "// Quarter-wave sine, 1.0 = 65535.",
        emit("FIX_sintable", sine_table()),
        "",
        "// Arc tangent of k / 4096 in 1/65536 of a turn, rounded up.",
        emit("FIX_atantable", atan_table()),
        "// clang-format on",
        "",
    ])
    OUT.write_text(text)


if __name__ == "__main__":
    main()
