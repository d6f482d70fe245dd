// The line-up rules the substitution screens rest on: which player
// positions may fill a slot code, and a side's lineup source switched
// between the automatic depth charts and a user profile's saved lineup.
#include "frontend/frontend.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/state.h"
#include "game/subs.h"
#include "game/team.h"
#include "platform/mode.h"
#include "plays/profile.h"

#include <initializer_list>

namespace {

// Bit n set: player position n may fill a slot of that code.
constexpr uint32_t bits(std::initializer_list<int32_t> positions)
{
    uint32_t mask = 0;
    for (int32_t p : positions)
        mask |= 1u << p;
    return mask;
}

constexpr uint32_t QB = bits({0}), BACKS = bits({1, 2}), RECEIVERS = bits({0, 1, 2, 3, 4, 17, 18, 19, 20}),
                   LINE = bits({5, 6, 7, 8, 9}), FRONT = bits({10, 11, 12, 13, 14, 15, 16}),
                   SECONDARY = bits({3, 17, 18, 19, 20}), KICKERS = bits({21, 22}),
                   RETURNERS = bits({1, 2, 3, 10, 11, 17, 18, 19, 20}),
                   ANYOFFENCE = bits({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 20, 21, 22}),
                   ANYDEFENCE = bits({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});

constexpr uint32_t FITS[28] = {QB,      BACKS,   BACKS,     RECEIVERS, RECEIVERS, LINE,       LINE,
                               LINE,    LINE,    LINE,      FRONT,     FRONT,     FRONT,      FRONT,
                               FRONT,   FRONT,   FRONT,     SECONDARY, SECONDARY, SECONDARY,  SECONDARY,
                               KICKERS, KICKERS, RETURNERS, RETURNERS, 0,         ANYOFFENCE, ANYDEFENCE};

} // namespace

int32_t LINEUP_positionfits(int32_t slotcode, int32_t position)
{
    if (slotcode < 0 || slotcode >= 28 || position < 0 || position >= 32) return 0;
    return (FITS[slotcode] >> position) & 1u;
}

void LINEUP_applyprofile(int32_t source, int32_t side)
{
    side &= 1;
    if (GAME_state.lineupsource[side] == source) return;
    GAME_state.lineupsource[side] = static_cast<uint8_t>(source);
    if (source == 1) {
        LINEUP_builddepthcharts(side);
        return;
    }
    // The saved lineup starts from fresh automatic charts.
    const uint8_t fatigue = GAME_state.fatigueon;
    GAME_state.fatigueon = 0;
    LINEUP_builddepthcharts(side);
    GAME_state.fatigueon = fatigue;
    InGameTeam& team = GAME_teams[side];
    if ((team.profileflags & 1) == 0) return;
    // In the front end the current profile is the side's; a game (its start
    // or its pause menu) takes the profile bound to the side.
    if (PAUSE_state.menuup == 0 && GAME_moderecord.mode == FE_mode) {
        PROF_applysubs(&team);
        GAME_state.lineupsource[side] = 0;
    } else {
        PROF_applysubsingame(&team, team.profileslot);
    }
}
