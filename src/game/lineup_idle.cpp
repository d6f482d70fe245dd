// The idle animation of a player between plays (the scorer's celebration
// too): one of 11 animation groups made resident for it, played through
// once, then the player back in his stance and the next group's turn.
#include "game/lineup.h"
#include "game/rules.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "platform/rand.h"
#include "scene/anim.h"

namespace {

// The animation group (bank) of each idle kind.
constexpr uint32_t GROUPS[LINEUP_IDLEKINDS] = {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64};
constexpr int32_t IDLEANIM = 59;
constexpr uint16_t SETTLETICKS = 480;

struct Idle {
    int32_t kind = 0;
    ActorRecord* actor = nullptr;
    bool running = false;
    bool playing = false; // the idle animation has started on the figure
};
Idle idle;

} // namespace

int32_t LINEUP_idleanimready(int32_t kind)
{
    if (kind < 0 || kind >= LINEUP_IDLEKINDS || ANIM_slots == nullptr) return 0;
    for (uint32_t s = 0; s < ANIM_slotcount; ++s)
        if (ANIM_slots[s].bank == GROUPS[kind] && ANIM_slots[s].state == SLOT_READY) return 1;
    return 0;
}

void LINEUP_pickidleanim()
{
    idle.kind = static_cast<int32_t>(RAND_range(LINEUP_IDLEKINDS));
}

void LINEUP_startidleanim(ActorRecord* actor)
{
    if (actor == nullptr) return;
    if (idle.kind < 0 || idle.kind >= LINEUP_IDLEKINDS) LINEUP_pickidleanim();
    if (LINEUP_idleanimready(idle.kind) == 0 && ANIM_slots != nullptr) ANIM_loadresident(GROUPS[idle.kind]);
    idle.actor = actor;
    idle.running = true;
    idle.playing = false;
    GAME_state.options |= GAMEOPT_CELEBRATION;
    RULE_kickerset(); // the officials' event 29, 11: they stand and wait
}

void LINEUP_idleanimframe(ActorRecord* actor)
{
    if (!idle.running || actor != idle.actor) return;
    if (!idle.playing) {
        // A group that could not be made resident ends the idle at once.
        if (LINEUP_idleanimready(idle.kind) == 0 || ACT_startanim(actor, IDLEANIM, nullptr) != 0) {
            LINEUP_stopidleanim();
            return;
        }
        idle.playing = true;
        return;
    }
    if (actor->figure == nullptr || !BODY_has(actor->figure, BODY_CLIPBUSY)) LINEUP_stopidleanim();
}

void LINEUP_stopidleanim()
{
    if (!idle.running) return;
    ActorRecord* actor = idle.actor;
    if (actor != nullptr && actor->figure != nullptr) {
        ACT_startanim(actor, ANIMKEY_STAND, nullptr);
        ANIM_advance(actor->figure, SETTLETICKS);
    }
    if (ANIM_slots != nullptr) ANIM_unload(GROUPS[idle.kind]);
    GAME_state.options &= static_cast<uint8_t>(~GAMEOPT_CELEBRATION);
    idle.running = idle.playing = false;
    idle.actor = nullptr;
    idle.kind = idle.kind + 1 > 10 ? 0 : idle.kind + 1;
}

int32_t LINEUP_idleanimactive()
{
    return idle.running ? 1 : 0;
}
