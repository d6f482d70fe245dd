// The demo set's assignment library: choice lists for the quarterback, the
// backs, the receivers, the linemen, the defensive line, the linebackers and
// the defensive backs, with class rows for the demo books' formations
// (offence row 0, the 4-3 row 1, the 3-4 row 2).  Slot 7 of the offence is
// kept a blocker: a receiver there could not be shown.
#include "devdata/demoset.h"
#include "devdata/library_writer.h"

namespace devdata {

LibraryDesc demo_librarydesc()
{
    LibraryDesc l;
    l.names = {"DROP BACK", "SHORT DROP", "LONG DROP",  "QB KEEP",    "SNEAK",     "BOOTLEG",
               "HAND OFF",  "DIVE LEFT",  "DIVE RIGHT", "SWEEP",      "FLAT",      "FLAT ROUTE",
               "WHEEL",     "SLANT",      "QUICK",      "DEEP SLANT", "DEEP",      "GO",
               "HOOK",      "BLOCK",      "PASS BLOCK", "STAY HOME",  "RUSH",      "CONTAIN",
               "BLITZ",     "SHOW BLITZ", "COVER",      "MAN",        "DEEP ZONE", "DEEP MIDDLE"};
    // glyph, name, entries (at most 8 each)
    l.scripts = {
        {1, 1, {{1, 1}, {19}}},               // 0 short drop
        {1, 2, {{1, 2}, {19}}},               // 1 long drop
        {2, 4, {{10, 8, 0, 0}, {9}}},         // 2 sneak
        {2, 5, {{10, 16, 96, 0}, {9}}},       // 3 bootleg
        {3, 7, {{10, 12, 120, 0}, {9}}},      // 4 dive left
        {3, 8, {{10, 12, 8, 0}, {9}}},        // 5 dive right
        {3, 9, {{10, 16, 96, 0}, {58}, {9}}}, // 6 sweep
        {4, 10, {{16, 8, 32}}},               // 7 flat
        {4, 12, {{10, 16, 96, 0}, {15}}},     // 8 wheel
        {5, 14, {{10, 40, 16, 0}}},           // 9 quick slant
        {5, 15, {{10, 60, 16, 0}}},           // 10 deep slant
        {6, 17, {{10, 60, 0, 0}}},            // 11 go
        {6, 18, {{29, 32}, {15}}},            // 12 hook
        {0, 20, {{17}}},                      // 13 pass block
        {0, 21, {{29, 20}, {17}}},            // 14 stay home
        {0, 22, {{22, 20, 64}}},              // 15 rush
        {0, 23, {{22, 24, 64}, {18}}},        // 16 contain
        {0, 24, {{55}, {22, 28, 64}}},        // 17 blitz
        {0, 25, {{55}, {18}}},                // 18 show blitz
        {0, 27, {{25, 1, 0, 0}}},             // 19 man
        {0, 28, {{43, 0, 1, 0}}},             // 20 deep zone
        {0, 29, {{43, 0, 3, 0}}},             // 21 deep middle
    };
    l.groups = {
        {0, {0, 1}},       // 0 drop back
        {3, {2, 3}},       // 1 qb keep
        {6, {4, 5, 6}},    // 2 hand off
        {11, {7, 8}},      // 3 flat route
        {13, {9, 10}},     // 4 slant
        {16, {11, 12}},    // 5 deep
        {19, {13, 14}},    // 6 block
        {22, {15, 16}},    // 7 rush
        {24, {17, 18}},    // 8 blitz
        {26, {19, 20, 21}} // 9 cover
    };
    l.classes = {
        {{0, -1}, {1, 0}},           // 0 quarterback
        {{6, -1}, {2, 0}, {3, -2}},  // 1 backs
        {{4, -2}, {5, -2}, {6, -1}}, // 2 receivers
        {{6, -1}},                   // 3 linemen
        {{7, -1}, {8, -1}},          // 4 defensive line
        {{8, -1}, {9, -1}},          // 5 linebackers
        {{9, -1}, {8, -1}},          // 6 defensive backs
    };
    l.rows = {{3, 3, 3, 3, 3, 0, 1, 3, 2, 2, 1}, {5, 4, 4, 4, 6, 5, 5, 6, 6, 4, 6}, {5, 5, 4, 4, 6, 5, 5, 6, 6, 4, 6}};
    return l;
}

std::vector<uint8_t> demo_library()
{
    return write_library(demo_librarydesc());
}

} // namespace devdata
