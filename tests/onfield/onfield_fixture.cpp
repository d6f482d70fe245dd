// The shared formations and plays of the on-field tests.
#include "onfield_fixture.h"

#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/figure.h"
#include "onfield/play.h"
#include "platform/framestate.h"

namespace onfieldtest {

// Builds the plain line-up that the on-field tests start from and offers a way to snap it and
// clear the field. basic_config only fills in a config, which a test may change before handing it
// to the rig. snapapart runs that config through set-up and snap and then overwrites the live
// state, so changes to players or play must follow it.
support::RunConfig basic_config(uint32_t seed)
{
    support::RunConfig config;
    config.seed = seed;
    config.situation.line = -20 * YARD;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        // Spots count 16 to the yard: slot 0 is at -240, 15 yards left, and slot 10 at +240.
        int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48); // 3 yards apart
        config.formations[0].spots[slot] = {x, -16};
        config.formations[0].ids[slot] = static_cast<uint8_t>(slot < 5 ? ROLE_LT + slot : uint32_t{ROLE_WR});
        config.formations[1].spots[slot] = {x, -32};
        config.formations[1].ids[slot] = static_cast<uint8_t>(ROLE_LE + slot);
        config.plays[0].slots[slot] = {{0}};
        config.plays[1].slots[slot] = {{0}};
    }
    // Must follow the loop, which made slot 7 a receiver.
    config.formations[0].ids[7] = ROLE_QB;
    config.formations[0].ballslot = 2;
    return config;
}

void place(ActorRecord* a, int32_t x, int32_t y)
{
    a->figure->x = x;
    a->figure->y = y;
    BODY_vx(a->figure) = BODY_vy(a->figure) = 0;
}

void snapapart(support::PlayRig& rig, const support::RunConfig& config, int32_t defencey)
{
    rig.setup(config);
    rig.snap(config);
    VIEW_frameticks = 1;
    GAME_play.line = 0;
    GAME_play.ballspotx = 0;
    GAME_play.postplaytimer = 0;
    // No ball and no carrier, although the state says snapped.
    ONF_play.ball = nullptr;
    ONF_play.carrier = nullptr;
    ONF_play.ballstate = BALL_SNAPPED;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* o = ACT_lookup(0, slot);
        ActorRecord* d = ACT_lookup(1, slot);
        place(o, -24 * YARD + slot * YARD, -40 * YARD);
        place(d, 24 * YARD - slot * YARD, defencey);
        o->queue[0].opcode = 0;
        d->queue[0].opcode = 0;
    }
}

} // namespace onfieldtest
