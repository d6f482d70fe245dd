// Coach blocks: a hostile block as entry 139 of "ig.dat" beside the demo set's
// whole playbooks, read by the playbooks' start-up and handed to the computer
// play caller, and every decision of both sides asked in a few situations,
// so that every script of the block runs and its picks draw from the books'
// play sets.
#include "devdata/demoset.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/playcall.h"
#include "platform/rand.h"
#include "plays/playbook.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/coach_block.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16)) return 0;
    static support::DataDrive* drive = [] {
        support::heap_start(16 << 20, 4096);
        auto* made = new support::DataDrive;
        support::install_books(devdata::demo_playbookdesc(false, 0, false), devdata::demo_playbookdesc(true, 0, false));
        return made;
    }();
    (void)drive;
    GAME_state = {};
    GAME_play = {};
    GAME_teams[0] = {};
    GAME_teams[1] = {};
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    GAME_state.activecontrollers[0] = 0xFF;
    CAI_state = {};
    CAI_setrepeatchances(1);
    RAND_setseed(7);
    support::install_coachblock(std::vector<uint8_t>(data, data + size));
    GAME_teams[0].currentplay = PLAY_getplay(0, 0);
    GAME_teams[1].currentplay = PLAY_getplay(1, 0);
    for (int16_t down : {1, 3, 4}) {
        GAME_play.down = down;
        GAME_play.line = -down * 0x500000;
        GAME_play.firstdown = GAME_play.line + 0xA00000;
        GAME_play.flags ^= PLAY_KICKPLAY;
        for (int16_t kind = 0; kind <= 4; ++kind) {
            CAI_offencedecision(kind);
            CAI_defencedecision(kind);
        }
        CAI_pickplay(0);
        CAI_pickplay(1);
        const ByteSpan play = GAME_teams[0].currentplay;
        if (play.size >= 4) {
            CAI_recordplay(PLAY_playword(play));
            CAI_repeatcheck(PLAY_playword(play));
        }
    }
    GAME_teams[0].currentplay = {};
    GAME_teams[1].currentplay = {};
    return 0;
}
