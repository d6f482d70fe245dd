#!/usr/bin/env python3
"""Writes tests/league/gamedates.h: the date text of a season game of year 0
for every week (0-21) and slot kind (0-15), worked out with datetime from the
year's start, SEPT. 6 (1997-09-06; the season runs into a
February of 28 days).  Weeks 20 and 21 come one week later (an open week
before the championship) and keep the day whatever the kind; earlier weeks
move it by the kind: 4 and 14 one day later, 5-7 three days earlier, 8-10
one day earlier.  Run it again only to change the table:
    python3 tests/tools/gamedates.py > tests/league/gamedates.h"""
import datetime

START = datetime.date(1997, 9, 6)
MONTHS = {8: "AUG.", 9: "SEPT.", 10: "OCT.", 11: "NOV.", 12: "DEC.", 1: "JAN.", 2: "FEB."}
WEEKS, KINDS = 22, 16


def shift(kind):
    if kind in (4, 14):
        return 1
    if kind in (5, 6, 7):
        return -3
    if kind in (8, 9, 10):
        return -1
    return 0


def date(week, kind):
    counted = week + 1 if week >= 20 else week
    days = 7 * counted + (shift(kind) if counted < 20 else 0)
    day = START + datetime.timedelta(days=days)
    return "%s %d" % (MONTHS[day.month], day.day)


def main():
    print("// Written by tests/tools/gamedates.py with Python's datetime: the date of a")
    print("// season game of year 0 by week (rows) and slot kind (columns).")
    print("#pragma once")
    print()
    print("namespace seasontest {")
    print()
    print("// clang-format off")
    print("constexpr const char* GAMEDATES[%d][%d] = {" % (WEEKS, KINDS))
    for week in range(WEEKS):
        texts = ", ".join('"%s"' % date(week, kind) for kind in range(KINDS))
        print("    {%s}," % texts)
    print("};")
    print("// clang-format on")
    print()
    print("} // namespace seasontest")


if __name__ == "__main__":
    main()
