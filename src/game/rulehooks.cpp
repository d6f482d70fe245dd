// The rules' small answers to the on-field simulation: the commentary cue a
// big hit or a turnover may give, and whether a player may celebrate now.
#include "game/rules.h"
#include "game/state.h"
#include "platform/rand.h"

namespace {

constexpr int16_t LATESECONDS = 120;

} // namespace

void GAME_stubevent(int32_t) {}

void RULE_commentchance(int32_t event, int32_t percent)
{
    // One number is drawn whatever the chance, so that the draws keep their
    // order when the cue is given or not.
    if (static_cast<int32_t>(RAND_range(100)) < percent) GAME_stubevent(event);
}

int32_t RULE_celebrationallowed(const ActorRecord*)
{
    if (GAME_state.kind == GAMEKIND_PRACTICE) return 0;
    const bool running = (GAME_play.flags & PLAY_GAMECLOCK) != 0;
    const bool halfends = GAME_state.period == 2 || GAME_state.period == 4;
    return running && halfends && GAME_state.timeleft <= LATESECONDS ? 0 : 1;
}
