// Written by tests/tools/gamedates.py with Python's datetime: the date of a
// season game of year 0 by week (rows) and slot kind (columns).
#pragma once

namespace seasontest {

// clang-format off
constexpr const char* GAMEDATES[22][16] = {
    {"SEPT. 6", "SEPT. 6", "SEPT. 6", "SEPT. 6", "SEPT. 7", "SEPT. 3", "SEPT. 3", "SEPT. 3", "SEPT. 5", "SEPT. 5", "SEPT. 5", "SEPT. 6", "SEPT. 6", "SEPT. 6", "SEPT. 7", "SEPT. 6"},
    {"SEPT. 13", "SEPT. 13", "SEPT. 13", "SEPT. 13", "SEPT. 14", "SEPT. 10", "SEPT. 10", "SEPT. 10", "SEPT. 12", "SEPT. 12", "SEPT. 12", "SEPT. 13", "SEPT. 13", "SEPT. 13", "SEPT. 14", "SEPT. 13"},
    {"SEPT. 20", "SEPT. 20", "SEPT. 20", "SEPT. 20", "SEPT. 21", "SEPT. 17", "SEPT. 17", "SEPT. 17", "SEPT. 19", "SEPT. 19", "SEPT. 19", "SEPT. 20", "SEPT. 20", "SEPT. 20", "SEPT. 21", "SEPT. 20"},
    {"SEPT. 27", "SEPT. 27", "SEPT. 27", "SEPT. 27", "SEPT. 28", "SEPT. 24", "SEPT. 24", "SEPT. 24", "SEPT. 26", "SEPT. 26", "SEPT. 26", "SEPT. 27", "SEPT. 27", "SEPT. 27", "SEPT. 28", "SEPT. 27"},
    {"OCT. 4", "OCT. 4", "OCT. 4", "OCT. 4", "OCT. 5", "OCT. 1", "OCT. 1", "OCT. 1", "OCT. 3", "OCT. 3", "OCT. 3", "OCT. 4", "OCT. 4", "OCT. 4", "OCT. 5", "OCT. 4"},
    {"OCT. 11", "OCT. 11", "OCT. 11", "OCT. 11", "OCT. 12", "OCT. 8", "OCT. 8", "OCT. 8", "OCT. 10", "OCT. 10", "OCT. 10", "OCT. 11", "OCT. 11", "OCT. 11", "OCT. 12", "OCT. 11"},
    {"OCT. 18", "OCT. 18", "OCT. 18", "OCT. 18", "OCT. 19", "OCT. 15", "OCT. 15", "OCT. 15", "OCT. 17", "OCT. 17", "OCT. 17", "OCT. 18", "OCT. 18", "OCT. 18", "OCT. 19", "OCT. 18"},
    {"OCT. 25", "OCT. 25", "OCT. 25", "OCT. 25", "OCT. 26", "OCT. 22", "OCT. 22", "OCT. 22", "OCT. 24", "OCT. 24", "OCT. 24", "OCT. 25", "OCT. 25", "OCT. 25", "OCT. 26", "OCT. 25"},
    {"NOV. 1", "NOV. 1", "NOV. 1", "NOV. 1", "NOV. 2", "OCT. 29", "OCT. 29", "OCT. 29", "OCT. 31", "OCT. 31", "OCT. 31", "NOV. 1", "NOV. 1", "NOV. 1", "NOV. 2", "NOV. 1"},
    {"NOV. 8", "NOV. 8", "NOV. 8", "NOV. 8", "NOV. 9", "NOV. 5", "NOV. 5", "NOV. 5", "NOV. 7", "NOV. 7", "NOV. 7", "NOV. 8", "NOV. 8", "NOV. 8", "NOV. 9", "NOV. 8"},
    {"NOV. 15", "NOV. 15", "NOV. 15", "NOV. 15", "NOV. 16", "NOV. 12", "NOV. 12", "NOV. 12", "NOV. 14", "NOV. 14", "NOV. 14", "NOV. 15", "NOV. 15", "NOV. 15", "NOV. 16", "NOV. 15"},
    {"NOV. 22", "NOV. 22", "NOV. 22", "NOV. 22", "NOV. 23", "NOV. 19", "NOV. 19", "NOV. 19", "NOV. 21", "NOV. 21", "NOV. 21", "NOV. 22", "NOV. 22", "NOV. 22", "NOV. 23", "NOV. 22"},
    {"NOV. 29", "NOV. 29", "NOV. 29", "NOV. 29", "NOV. 30", "NOV. 26", "NOV. 26", "NOV. 26", "NOV. 28", "NOV. 28", "NOV. 28", "NOV. 29", "NOV. 29", "NOV. 29", "NOV. 30", "NOV. 29"},
    {"DEC. 6", "DEC. 6", "DEC. 6", "DEC. 6", "DEC. 7", "DEC. 3", "DEC. 3", "DEC. 3", "DEC. 5", "DEC. 5", "DEC. 5", "DEC. 6", "DEC. 6", "DEC. 6", "DEC. 7", "DEC. 6"},
    {"DEC. 13", "DEC. 13", "DEC. 13", "DEC. 13", "DEC. 14", "DEC. 10", "DEC. 10", "DEC. 10", "DEC. 12", "DEC. 12", "DEC. 12", "DEC. 13", "DEC. 13", "DEC. 13", "DEC. 14", "DEC. 13"},
    {"DEC. 20", "DEC. 20", "DEC. 20", "DEC. 20", "DEC. 21", "DEC. 17", "DEC. 17", "DEC. 17", "DEC. 19", "DEC. 19", "DEC. 19", "DEC. 20", "DEC. 20", "DEC. 20", "DEC. 21", "DEC. 20"},
    {"DEC. 27", "DEC. 27", "DEC. 27", "DEC. 27", "DEC. 28", "DEC. 24", "DEC. 24", "DEC. 24", "DEC. 26", "DEC. 26", "DEC. 26", "DEC. 27", "DEC. 27", "DEC. 27", "DEC. 28", "DEC. 27"},
    {"JAN. 3", "JAN. 3", "JAN. 3", "JAN. 3", "JAN. 4", "DEC. 31", "DEC. 31", "DEC. 31", "JAN. 2", "JAN. 2", "JAN. 2", "JAN. 3", "JAN. 3", "JAN. 3", "JAN. 4", "JAN. 3"},
    {"JAN. 10", "JAN. 10", "JAN. 10", "JAN. 10", "JAN. 11", "JAN. 7", "JAN. 7", "JAN. 7", "JAN. 9", "JAN. 9", "JAN. 9", "JAN. 10", "JAN. 10", "JAN. 10", "JAN. 11", "JAN. 10"},
    {"JAN. 17", "JAN. 17", "JAN. 17", "JAN. 17", "JAN. 18", "JAN. 14", "JAN. 14", "JAN. 14", "JAN. 16", "JAN. 16", "JAN. 16", "JAN. 17", "JAN. 17", "JAN. 17", "JAN. 18", "JAN. 17"},
    {"JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31", "JAN. 31"},
    {"FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7", "FEB. 7"},
};
// clang-format on

} // namespace seasontest
