// Which player each controller drives: the assignment at a play start,
// switching to the player nearest the ball, walking the formation, and the
// receiver choice, laterals and spin side of a human's player.
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "plays/records.h"

#include <algorithm>

namespace {

// Decides which player each controller drives and carries out some choices of that player.
// USER_assigncontrollers hands out players for a team at the start; later switches go to the
// player nearest a target point, to the next free one, or one step around the eleven slots. The
// switches end in USER_takecontrol, and most searches skip players a human already drives, so two
// controllers on a team do not land on the same man. Positions are fixed point with 0x100000 to
// the yard.
constexpr int32_t YARD = 0x100000;
constexpr int32_t PASSERVIEW = 5;

bool downinprogress()
{
    return GAME_play.down != -1;
}

bool ballwaspass()
{
    return ONF_play.ballstate == BALL_PASSED || BALL_state.previousstate == BALL_PASSED;
}

bool active(const ActorRecord* actor)
{
    return actor != nullptr && (actor->figure->flags & OBJ_VISIBLE) != 0;
}

FieldVector position(const ActorRecord* actor)
{
    return {actor->figure->x, actor->figure->y};
}

FieldVector ballahead()
{
    const DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return {0, 0};
    // One step of motion is added, so the choice leans to where the ball is going.
    return {ball->x + ball->motion[0], ball->y + ball->motion[1]};
}

int64_t squared(FieldVector from, FieldVector to)
{
    // The shift by 4 turns a yard into 0x10000, and the square shifted by 16 gives 0x10000 per
    // square yard. The 64-bit type holds the product before that shift.
    const int64_t dx = (from.x - to.x) >> 4;
    const int64_t dy = (from.y - to.y) >> 4;
    return ((dx * dx) >> 16) + ((dy * dy) >> 16);
}

// The target point of a switch; null target player when none is taken
// directly, else the player who takes the controller at once.
FieldVector switchtarget(int32_t team, ActorRecord** direct)
{
    *direct = nullptr;
    // A carrier outranks all else. Without one, the landing point is used if known, else the ball;
    // a tipped pass makes the landing point useless, so the ball is used again.
    if (ONF_play.carrier != nullptr) return position(ONF_play.carrier);
    FieldVector target = ONF_play.landingset ? FieldVector{ONF_play.landing.x, ONF_play.landing.y} : ballahead();
    if (ONF_play.ballstate != BALL_PASSED) return target;
    if ((GAME_play.flags & PLAY_TIPPED) != 0) return ballahead();
    ActorRecord* receiver = ONF_play.target;
    if (team != GAME_play.defence) {
        // The passing side goes straight to the intended receiver, with no distance search, unless
        // a human already has him.
        if (receiver != nullptr && !ACT_human(receiver)) *direct = receiver;
        return target;
    }
    if (ONF_play.landingset && receiver != nullptr) {
        // On a pass more than 25 yards past the line, repeated switches alternate: from 0 the
        // first aims at the receiver, the second at the landing point. Shorter passes reset this
        // and aim at the receiver.
        if (receiver->figure->y - GAME_play.line > 25 * YARD) {
            USER_state.alternate ^= 1;
            return USER_state.alternate ? position(receiver) : target;
        }
        USER_state.alternate = 0;
        return position(receiver);
    }
    return target;
}

// The formation record of the team's current formation.
ByteSpan teamformation(int32_t team)
{
    const int32_t book = team == GAME_play.offence ? 0 : 1;
    return PLAY_getformation(book, GAME_teams[team & 1].currentformation);
}

// From the slot on, the first player of the team no human drives.
ActorRecord* firstfree(int32_t team, int32_t from)
{
    // The start slot itself is tried first and the search wraps, so from 9 it goes 9, 10, 0, 1. A
    // start of 11 is accepted and means 0.
    for (int32_t step = 0; step < 11; ++step) {
        ActorRecord* actor = ACT_lookup(team, (from + step) % 11);
        if (actor != nullptr && !ACT_human(actor)) return actor;
    }
    return nullptr;
}

// The play's receivers by place: slot, or USER_NONE.
uint32_t receiverslots(int32_t team, uint8_t slots[5])
{
    uint32_t n = 0;
    for (uint32_t place = 0; place < 5; ++place) {
        const uint8_t byte = PLAY_receiver(GAME_teams[team & 1].currentplay, place);
        slots[place] = USER_NONE;
        // A place counts when its high four bits are not zero and the low four name a slot under
        // 11. Skipped places keep USER_NONE, so positions in the array still match the play's
        // places.
        if ((byte & 0xF0) == 0 || (byte & 0x0F) >= 11) continue;
        if (!active(ACT_lookup(team, byte & 0x0F))) continue;
        slots[place] = byte & 0x0F;
        ++n;
    }
    return n;
}

} // namespace

int32_t USER_canswitch()
{
    return (CAM_getview() == PASSERVIEW && (GAME_play.flags & PLAY_BALLLIVE) != 0) ? 0 : 1;
}

void USER_switchnearest(int32_t slot, int32_t team, int32_t yoffset)
{
    ActorRecord* direct = nullptr;
    const FieldVector target = switchtarget(team, &direct);
    if (direct != nullptr) {
        USER_takecontrol(direct, slot);
        return;
    }
    ActorRecord* nearest = nullptr;
    int64_t best = 0;
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* actor = ACT_lookup(team, s);
        if (!active(actor) || ACT_human(actor)) continue;
        // The offset shifts the player, not the target: with the defence's one yard, a man at y 11
        // is measured as if at 10, which favours those a yard beyond the ball.
        const int64_t d = squared({actor->figure->x, actor->figure->y - yoffset}, target);
        if (nearest == nullptr || d < best) {
            nearest = actor;
            best = d;
        }
    }
    if (nearest != nullptr) USER_takecontrol(nearest, slot);
}

void USER_switchoffense(int32_t slot)
{
    // The lock holds the offence's controllers to their player during a down, until the ball has
    // been passed.
    const bool locked = GAME_play.playerlock != 0 && downinprogress() && GAME_play.playerlockslot >= 0;
    if (locked && !ballwaspass()) return;
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) USER_switchnearest(slot, USER_slotteam(slot), 0);
}

void USER_switchdefense(int32_t slot)
{
    if ((GAME_play.flags & PLAY_HUMANDEFENCE) != 0) USER_switchnearest(slot, USER_slotteam(slot), YARD);
}

int32_t USER_formationslot(int32_t position, const uint8_t* formation)
{
    if (formation == nullptr) return 11;
    for (int32_t slot = 0; slot < 11; ++slot)
        if (formation[FORMATION_IDS + slot] == position) return slot;
    return 11;
}

void USER_assigncontrollers(int32_t team)
{
    // The whole team is released before anyone is assigned; otherwise firstfree would pass over
    // players still held from the last play.
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* actor = ACT_lookup(team, s);
        if (actor != nullptr && ACT_human(actor)) USER_releasecontrol(actor);
    }
    for (uint32_t slot = 0; slot < USER_CONTROLLERS; ++slot)
        if (ACT_controlled[slot] != nullptr && ACT_controlled[slot]->team == team) ACT_controlled[slot] = nullptr;
    const bool offence = team == GAME_play.offence;
    if (offence) CAM_settarget(ONF_play.ball);
    if ((GAME_play.flags & PLAY_KICKOFFHOLD) != 0) GAME_play.playerlockslot = -1;
    const ByteSpan formation = teamformation(team);
    const bool hasformation = formation.size >= FORMATION_BYTES;
    const int32_t defaultslot =
        hasformation ? USER_formationslot(PLAY_formationcontrolled(formation), formation.data) : 11;
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t slot = USER_listslot(i);
        if (USER_slotteam(slot) != team) continue;
        int32_t start = defaultslot;
        const uint8_t preset = USER_state.presets[slot][offence ? 0 : 1];
        // A saved preset comes before the lock, and the lock before the formation's default. The
        // lock applies to the defence alone and moves the camera to its player.
        if (USER_state.presetoption == 1 && downinprogress() && preset < 11) {
            start = preset;
        } else if (GAME_play.playerlock != 0 && !offence && GAME_play.playerlockslot >= 0 &&
                   GAME_play.playerlockslot < 11) {
            start = GAME_play.playerlockslot;
            if (ActorRecord* locked = ACT_lookup(team, start)) CAM_settarget(locked->figure);
        }
        if (start >= 11) start = 0;
        // If the wanted player was taken earlier in this loop, the next free one follows: two
        // controllers starting at 5 get 5 and 6.
        if (ActorRecord* actor = firstfree(team, start)) USER_takecontrol(actor, slot);
    }
    USER_receiverbuttons();
}

ActorRecord* USER_cycleplayer(int32_t team, int32_t forward)
{
    ActorRecord* last = nullptr;
    for (uint32_t i = 0; USER_listslot(i) != USER_NONE; ++i) {
        const uint8_t slot = USER_listslot(i);
        if (USER_slotteam(slot) != team) continue;
        const ActorRecord* now = ACT_controlled[slot];
        const int32_t from = now != nullptr ? now->slot : 0;
        // Adding 10 modulo 11 steps back by one without going negative: from 0 it reaches 10.
        ActorRecord* next = ACT_lookup(team, (from + (forward ? 1 : 10)) % 11);
        if (next == nullptr) continue;
        USER_takecontrol(next, slot);
        next->holdticks = 0;
        next->flags &= ~ACTF_HUMANSUSPENDED;
        last = next;
    }
    return last;
}

void USER_switchtonext(ActorRecord* actor, int32_t slot)
{
    // The search ends on the actor's own slot, so he comes up last, and is passed over if a human
    // drives him.
    if (ActorRecord* next = firstfree(actor->team, actor->slot + 1)) USER_takecontrol(next, slot);
}

int32_t USER_lateral(ActorRecord* actor, int32_t kind)
{
    if (ONF_play.carrier != actor || (GAME_play.flags & PLAY_BALLLIVE) == 0) return 0;
    ActorRecord* nearest = nullptr;
    int32_t best = 0;
    for (int32_t s = 0; s < 11; ++s) {
        ActorRecord* mate = ACT_lookup(actor->team, s);
        if (mate == actor || !active(mate)) continue;
        const DisplayObject* figure = mate->figure;
        const int32_t dy = figure->y - actor->figure->y;
        // A mate ahead of the carrier is refused, as is one 24 yards or more from the middle or
        // below y -59.
        if (std::abs(figure->x) >= 24 * YARD || figure->y < -59 * YARD || dy > 0) continue;
        const int32_t e = std::abs(figure->x + 16 * figure->motion[0] - actor->figure->x);
        const int32_t c = std::abs(dy + 20 * figure->motion[1]);
        // The longer side plus half the shorter stands in for the true distance: 3 and 2 yards
        // give 4, which is already too far, since the limit is exclusive.
        const int32_t d = std::max(e, c) + std::min(e, c) / 2;
        if (nearest == nullptr || d < best) {
            nearest = mate;
            best = d;
        }
    }
    if (nearest == nullptr || best >= (kind == 1 ? 3 : 4) * YARD) return 0;
    // Kind 11 drops the carrier's assignments for two new ones; other kinds put one entry in
    // front, so the old ones follow it.
    if (kind == 11) {
        ASGN_clear(actor);
        const AssignmentEntry handoff = {11, {static_cast<uint8_t>(nearest->slot + 128), 0, 0}};
        ASGN_replace(actor, &handoff);
        const AssignmentEntry block = {17, {0, 0, 0}};
        ASGN_append(actor, &block);
    } else {
        const AssignmentEntry motion = {54, {1, nearest->slot, 0}};
        ASGN_pushfront(actor, &motion);
    }
    return 1;
}

void USER_pickreceiver(ActorRecord* passer)
{
    uint8_t places[5];
    receiverslots(passer->team, places);
    struct Candidate {
        uint8_t slot;
        int32_t dx;
    };
    Candidate sorted[5];
    int32_t n = 0;
    for (uint8_t slot : places) {
        if (slot == USER_NONE) continue;
        sorted[n++] = {slot, ACT_lookup(passer->team, slot)->figure->x - passer->figure->x};
    }
    if (n == 0) return;
    std::stable_sort(sorted, sorted + n, [](const Candidate& a, const Candidate& b) { return a.dx < b.dx; });
    // The starting choice comes from the middle of the left-to-right order: all of up to three
    // receivers, the middle two of four, the middle one of five. Among these the one nearest the
    // passer across the field wins.
    const int32_t w = n <= 3 ? n : 6 - n;
    int32_t c = n / 2 - w / 2;
    for (int32_t i = n / 2 - w / 2; i < n / 2 - w / 2 + w; ++i)
        if (std::abs(sorted[i].dx) < std::abs(sorted[c].dx)) c = i;
    int32_t slot = ACT_human(passer) ? static_cast<int32_t>(USER_actorslot(passer)) : -1;
    if (slot < 0) {
        for (uint32_t i = 0; USER_listslot(i) != USER_NONE && slot < 0; ++i)
            if (USER_slotteam(USER_listslot(i)) == passer->team) slot = USER_listslot(i);
    }
    const int32_t heading = slot >= 0 ? USER_maskheading(static_cast<uint32_t>(slot)) : -1;
    // The heading shifts the choice by up to two places. 1024 gives 4 and so c + 2, 3072 gives 0
    // and so c - 2, and 0 or 2048 gives 2, which keeps c. No direction, -1, also gives 2. The
    // clamp holds it inside the list.
    int32_t index = (((heading + 256) >> 9) + 2) % 8;
    if (index > 4) index = 8 - index;
    const int32_t choice = std::clamp(c - 2 + index, 0, n - 1);
    USER_state.picked = sorted[choice].slot;
}

int32_t USER_spinside(ActorRecord* actor)
{
    const FieldVector at = position(actor);
    const int32_t facing = ACT_getfacing(actor);
    const ActorRecord* opponent = ACT_nearestinarc(at, 1 - actor->team, 0, 11, facing, 1024);
    if (opponent == nullptr) return 0;
    const int32_t angle = PHYS_vectorangle({opponent->figure->x - at.x, opponent->figure->y - at.y});
    return ANGLE_fold(angle, facing) < 0 ? 1 : 0;
}

int32_t USER_openness(ActorRecord* receiver)
{
    // The crowd map has to be built for this receiver first, since the sums read below are shared
    // and hold the last player's result.
    STEER_crowdmap(receiver);
    const int32_t octant = PHYS_vectoroctant({receiver->figure->motion[0], receiver->figure->motion[1]});
    return STEER_crowdsums[octant] * 0x10000;
}
