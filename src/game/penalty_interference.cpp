// Pass interference, looked at each frame for the target receiver of a
// forward pass in the air: his cover is flagged by what it runs and by how
// long the two have been in contact, the receiver when he pushes off.
#include "game/penalty.h"

#include "game/state.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/play.h"
#include "platform/framestate.h"

#include <cstdlib>

namespace {

// Decides each frame whether the target receiver or his cover is to be flagged, from their
// distances to the landing spot, their current behaviour and a running tick count. Every foul goes
// through PEN_call, which may still refuse it by its roll or because a penalty is pending. The
// count lives between frames and starts again when the watch ends or a timed check has been made.
constexpr int32_t YARD = 1 << 20;
constexpr int32_t KIND_DEFENCE = 4, KIND_OFFENCE = 5;
constexpr uint8_t CONTESTS = 31, COVERS = 5; // the cover's behaviours that reach through the receiver
constexpr AssignmentEntry STUMBLE = {26, {0, 0, 0}};

int32_t contact = 0;

// An estimate without a square root: 4 yards across and 6 along give 6 + 2 = 8.
int32_t tolanding(const ActorRecord* actor)
{
    int32_t dx = std::abs(actor->figure->x - ONF_play.landing.x);
    int32_t dy = std::abs(actor->figure->y - ONF_play.landing.y);
    return dx > dy ? dx + dy / 2 : dy + dx / 2;
}

bool watching(const ActorRecord* receiver)
{
    const uint32_t flags = GAME_play.flags;
    return ONF_play.ballstate == BALL_PASSED && (flags & PLAY_BALLLIVE) != 0 && GAME_play.postplaytimer == 0 &&
           ONF_play.carrier == nullptr && (flags & PLAY_TURNOVER) == 0 && ONF_play.landingset && receiver != nullptr &&
           receiver->figure != nullptr && receiver->figure->y - GAME_play.line > 5 * YARD;
}

uint8_t behaviour(const ActorRecord* actor)
{
    return actor->queue[0].opcode;
}

} // namespace

void PEN_checkinterference(ActorRecord* receiver)
{
    if (!watching(receiver)) {
        contact = 0;
        return;
    }
    ActorRecord* cover = receiver->opponent;
    if (cover == nullptr || cover->figure == nullptr || cover->team == receiver->team) return;
    contact += VIEW_frameticks;
    const int32_t r = tolanding(receiver), e = tolanding(cover);
    // Each level runs from 0 to 8, so the reach shrinks from 5 yards with both at 0 to 1 yard with
    // both at 8.
    const int32_t reach = YARD + (16 - PEN_getlevel(KIND_DEFENCE) - PEN_getlevel(KIND_OFFENCE)) * YARD / 4;
    const bool ahead = receiver->figure->y > BALL_gety();
    if (r < reach && ahead) {
        if (behaviour(cover) == CONTESTS) {
            // The receiver stumbles only if the call was really recorded and his runticks is
            // nonzero.
            if (PEN_call(KIND_DEFENCE, cover, cover->figure->y, cover->figure->y) != 0 && receiver->runticks != 0)
                ASGN_replace(receiver, &STUMBLE);
        } else if (behaviour(cover) == COVERS && contact > 3) {
            PEN_call(KIND_DEFENCE, cover, cover->figure->y, cover->figure->y);
        } else if (behaviour(receiver) == COVERS && e < r && contact > 12) {
            PEN_call(KIND_OFFENCE, receiver, receiver->figure->y, receiver->figure->y);
        }
        return;
    }
    if (behaviour(cover) == CONTESTS || behaviour(cover) == COVERS) {
        PEN_call(KIND_DEFENCE, cover, cover->figure->y, cover->figure->y);
        return;
    }
    // Higher levels wait less: 6 ticks at level 0, 4 at level 8.
    if (contact < 6 - PEN_getlevel(KIND_DEFENCE) / 3) return;
    if (e > r) PEN_call(KIND_DEFENCE, cover, cover->figure->y, cover->figure->y);
    // Cleared even when nothing was called, so the next roll needs a full wait again.
    contact = 0;
}
