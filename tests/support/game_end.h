// A game ended on its first frame as the test says it was played (the game's
// kind and season week, the humans' sides, the score, the clock run out),
// and what the teardown and the front end's first frame after it left in the
// mode record.  The game runs through the test-only game entry.
#pragma once

#include "frontend/frontend.h"
#include "game/fieldmode.h"
#include "game/start.h"
#include "game/state.h"
#include "game/team.h"
#include "league/records/week.h"
#include "onfield/usercontrol.h"
#include "platform/mode.h"

#include <cstdint>
#include <cstring>

namespace support {

struct PlayedGame {
    int16_t kind;
    uint8_t week;
    bool bothsides; // humans on both sides, else on side 0 only
    uint16_t scores[2];
};
inline PlayedGame gameendplayed = {};

struct ModeSeen {
    int32_t args[2] = {};
    int32_t count = 0;
    ModeRoutine mode = nullptr, next = nullptr;
};
// Right after the teardown, and on the front end's first frame.
inline ModeSeen gameendleft, gameendfrontend;

inline ModeSeen gameendseen()
{
    const ModeRecord& m = GAME_moderecord;
    return {{m.args[0], m.args[1]}, m.count, m.mode, m.next};
}

inline intptr_t gameendfrontendmode(int32_t slots)
{
    gameendfrontend = gameendseen();
    GAME_moderecord.mode = FE_mode;
    return FE_mode(slots);
}

inline intptr_t gameendnow(int32_t)
{
    const PlayedGame& game = gameendplayed;
    GAME_state.kind = game.kind;
    SEAS_fieldweek = game.week;
    std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
    GAME_state.activecontrollers[0] = 0;
    GAME_state.controllerside[0] = 0;
    if (game.bothsides) {
        GAME_state.activecontrollers[1] = 1;
        GAME_state.controllerside[1] = 1;
    }
    GAME_teams[0].score = game.scores[0];
    GAME_teams[1].score = game.scores[1];
    GAME_state.period = 8;
    game_teardown();
    gameendleft = gameendseen();
    // The front end's first frame, straight or after the transition.
    if (GAME_moderecord.next == FE_mode) GAME_moderecord.next = gameendfrontendmode;
    if (GAME_moderecord.mode == FE_mode) GAME_moderecord.mode = gameendfrontendmode;
    return 0;
}

// The entry's start routine: the game starts, and its first frame ends it.
inline intptr_t gameendstart(int32_t slots)
{
    GAME_start(slots);
    GAME_moderecord.mode = gameendnow;
    return 0;
}

} // namespace support
