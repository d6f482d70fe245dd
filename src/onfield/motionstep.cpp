// The steps of a pre-snap motion taken on request (opcode 56): one point on
// toward the end of the motion or one back, the once-per-play start of the
// motion, and the step chosen by the facing of a player.
#include "game/state.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/defence.h"
#include "onfield/play.h"

#include <utility>

namespace {

constexpr uint8_t OP_MOTION = 56;
constexpr uint8_t STEP_STOPPOINT = 0x04; // argument 3 of a motion command
constexpr int32_t ANIM_MOTIONWAIT = 45, ANIM_MOTIONSIGNAL = 39;
// The working words of a motion: the index of the point he is at and of the
// point he goes to.
constexpr int AT = 4, TO = 5;

ActorRecord* offenceplayer(int32_t slot)
{
    int16_t side = GAME_play.offence;
    if (side < 0 || side > 1 || slot < 0 || slot > 10) return nullptr;
    return ACT_lookup(side, slot);
}

// Whether the player's script holds motion command n and it is not a stop point.
bool stepfree(const ActorRecord* actor, int32_t n)
{
    if (n < 0) return false;
    AssignmentEntry command;
    if (ASGN_findscriptcmd(actor->team, actor->slot, OP_MOTION, n, &command) != n) return false;
    return (command.args[2] & STEP_STOPPOINT) == 0;
}

// The first step of the play's motion lets every other player in motion go
// one point on and the quarterback signal for it.
void startmotion(const ActorRecord* actor)
{
    if (ASGN_motion.flag == 0) return;
    ASGN_motion.flag = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* p = offenceplayer(slot);
        if (p == nullptr || p == actor || slot == ASGN_motion.slot || p->queue[0].opcode != OP_MOTION) continue;
        p->scratch[TO] += 1;
    }
    ActorRecord* qb = offenceplayer(0);
    if (qb != nullptr && qb->currentanim == ANIM_MOTIONWAIT) ACT_startanim(qb, ANIM_MOTIONSIGNAL, nullptr);
}

// One step on (next) or back; forward is toward the end of the motion when
// its last point lies left of the first.
void motionstep(ActorRecord* actor, bool next)
{
    MotionPath path;
    if (!ASGN_motionpath(actor, &path)) return;
    const int32_t last = path.last;
    ONF_play.analysis.motionstepped = 1;
    int32_t* w = actor->scratch;
    const bool forward = path.leftward == next;
    if (w[AT] == w[TO]) {
        if (forward) {
            if (w[AT] == 0) startmotion(actor);
            if (w[AT] != last) w[TO] += 1;
        } else if (w[AT] != 0 && stepfree(actor, w[TO] - 1)) {
            w[TO] -= 1;
        }
        return;
    }
    if (forward ? w[TO] < w[AT] : w[AT] < w[TO] && stepfree(actor, w[TO] - 1)) std::swap(w[AT], w[TO]);
}

} // namespace

void ASGN_motionnext(ActorRecord* actor)
{
    motionstep(actor, true);
}

void ASGN_motionprevious(ActorRecord* actor)
{
    motionstep(actor, false);
}

void ASGN_motionbyfacing(ActorRecord* actor, int32_t slot)
{
    ActorRecord* p = offenceplayer(slot);
    if (p == nullptr || ACT_human(actor)) return;
    int32_t octant = ((ACT_getfacing(p) + 255) >> 9) & 7;
    if (octant == 6) ASGN_motionnext(actor);
    if (octant == 2) ASGN_motionprevious(actor);
}

void ASGN_motionreset()
{
    startmotion(nullptr);
}
