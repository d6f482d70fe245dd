// Coach blocks: a hostile block handed to the computer play caller as the
// playbooks hand it over, and every decision of both sides asked in a few
// situations, so that every script of the block runs.
#include "fuzzenv.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/playcall.h"
#include "pending/plays_books.h"
#include "platform/rand.h"
#include "support/coach_block.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 16)) return 0;
    fuzzenv::start();
    PENDING_booksreset();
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
    support::install_playset(0, 0, {{0x2001, 10}, {0x4002, 10}});
    support::install_playset(0, 1, {{0x2003, 5}});
    support::install_playset(1, 0, {{0x0003, 10}, {0x0004, 1}});
    std::vector<uint8_t> play = {0, 0, 0x01, 0x20};
    GAME_teams[0].currentplay = {play.data(), play.size()};
    support::install_coachblock(std::vector<uint8_t>(data, data + size));
    for (int16_t down : {1, 3, 4}) {
        GAME_play.down = down;
        GAME_play.line = -down * 0x500000;
        GAME_play.firstdown = GAME_play.line + 0xA00000;
        for (int16_t kind = 0; kind <= 4; ++kind) {
            CAI_offencedecision(kind);
            CAI_defencedecision(kind);
        }
        CAI_pickplay(0);
        CAI_pickplay(1);
    }
    GAME_teams[0].currentplay = {};
    PENDING_booksreset();
    return 0;
}
