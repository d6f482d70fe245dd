// Whole playbooks on the field: a hostile offensive and defensive book as
// entries 72 and 103 of "ig.dat", read and checked by the playbooks'
// start-up, the called plays and their formations handed to both teams as
// the game's play set-up takes them, the team set-up reading their command
// scripts, the snap and a few seconds of the play run on the field of a game.
#include "devdata/coach_writer.h"
#include "support/books.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The input: the offence's and the defence's play index and formation index
// (a byte each), the offensive book's length (2 bytes, little-endian), the
// offensive book, then the defensive book (the rest).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t HEADER = 6;
    if (size < HEADER || size > (1 << 17)) return 0;
    // The demo coach block goes with every book installed after it.
    static support::PlayRig* rig = [] {
        auto* made = new support::PlayRig(true);
        support::install_coachbytes(devdata::demo_coachblock());
        return made;
    }();
    support::RunConfig config = support::offence_formation(1);
    for (auto& side : config.orders)
        for (auto& orders : side)
            orders.clear();
    config.maxticks = 120;
    config.ticksafterend = 10;
    config.playindex[0] = data[0];
    config.playindex[1] = data[1];
    config.formationindex[0] = data[2];
    config.formationindex[1] = data[3];
    const size_t offence = std::min<size_t>(data[4] | data[5] << 8, size - HEADER);
    support::install_bookbytes({data + HEADER, data + HEADER + offence}, {data + HEADER + offence, data + size});
    config.booksinstalled = true;
    rig->run(config);
    return 0;
}
