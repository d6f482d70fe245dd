// The commentary's note on a player who plays with weeks of an injury behind
// him: asked after every play's injury check, given once a game per player.
#include "game/injury.h"
#include "game/options.h"
#include "game/playbyplay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "platform/rand.h"
#include "sound/speech.h"

namespace {

constexpr int16_t GAMEKIND_EXHIBITION = 0;
constexpr uint32_t NOTECHANCE = 100, NOTEABOVE = 59; // 40 in 100
constexpr int32_t NOTEPHRASE = 44;
constexpr uint32_t NOTEPHRASES = 3; // the phrases that follow the first one
constexpr uint8_t STATEMASK = 0xE0;

// Players noted this game, by side and roster slot.
bool noted[2][TEAM_ROSTER] = {};

// The season's list still counts weeks for the player.
bool pastinjury(uint16_t key)
{
    const int32_t status = INJ_getseasoninjury(key, INJFIELD_STATUS);
    return status != INJ_NONE && (status & STATEMASK) == INJ_WEEKS;
}

bool speechidle()
{
    return SPCH_clipstate() == SPCH_CLIP_IDLE && SPCH_playbackkind() == SPCH_KIND_NONE;
}

} // namespace

void MSG_injurynote(const ActorRecord* actor)
{
    if (actor == nullptr || actor->team > 1 || actor->slot >= 11) return;
    const int32_t side = actor->team;
    const int32_t slot = GAME_teams[side].fieldroster[actor->slot];
    if (slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return;
    if (noted[side][slot] || !speechidle() || !pastinjury(GAME_teams[side].keys[slot])) return;
    if (RAND_range(NOTECHANCE) <= NOTEABOVE) return;
    GAME_stubevent(NOTEPHRASE + static_cast<int32_t>(RAND_range(NOTEPHRASES)));
    // With the commentary off an exhibition game may note him again.
    if (GAME_state.kind == GAMEKIND_EXHIBITION && GAME_options.commentary == 0) return;
    noted[side][slot] = true;
}

int32_t MSG_injurynoted(int32_t side, int32_t slot)
{
    if (side < 0 || side > 1 || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
    return noted[side][slot] ? 1 : 0;
}

void MSG_injurynotereset()
{
    for (auto& team : noted)
        for (bool& n : team)
            n = false;
}
