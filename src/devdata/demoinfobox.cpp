// The demo set's info-box prims of a game: another game's score (88), the
// two stat cards (160, 168), the team's pass-zone line (184) and the matchup
// card (456) of the in-game prim set.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"

namespace devdata {

namespace {

// A box under the scoreboard with own strings first..last on rows of 14
// pixels, the first row's letters 6 pixels below the box's top.
PrimDesc boxprim(uint8_t first, uint8_t last, uint8_t red, uint8_t green, uint8_t blue)
{
    PrimStream stream;
    const int16_t rows = static_cast<int16_t>(last - first + 1);
    stream.rect(0, {{red, green, blue}}, 8, 70, 248, static_cast<int16_t>(76 + 14 * rows));
    for (uint8_t line = first; line <= last; ++line)
        stream.slottext(false, 1, 16, static_cast<int16_t>(84 + 14 * (line - first)), line);
    return bare_prim(stream);
}

} // namespace

void demo_infoboxprims(std::map<uint32_t, PrimDesc>& prims)
{
    // 88: both team names, both scores and the quarter.
    prims[DEMO_OTHERGAMEPRIM / 4] = boxprim(1, 5, 30, 30, 90);
    // 160 and 168: jersey, name, up to four label and value pairs, the title.
    prims[DEMO_STATCARDPRIM / 4] = boxprim(1, 11, 20, 40, 80);
    prims[DEMO_STATCARD2PRIM / 4] = boxprim(1, 11, 80, 40, 20);
    // 184: the six pass-zone counters.
    prims[DEMO_TEAMLINEPRIM / 4] = boxprim(1, 6, 40, 80, 40);
    // 456: both names and jerseys, the position and three rows of label and values.
    prims[DEMO_MATCHUPPRIM / 4] = boxprim(1, 14, 60, 60, 20);
}

} // namespace devdata
