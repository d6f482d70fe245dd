// After the whistle: the celebration with its partner and milling about the
// dead-ball spot, with the crowd scan that keeps the players apart.
#include "onfield/asgnbasic.h"

#include "game/lineup.h"
#include "game/present.h"
#include "game/state.h"
#include "onfield/asgnhelpers.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/move.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "sound/fx.h"

// Drives players once the ball is dead, as two assignments with a start and an update step each.
// In the celebration a leader picks a variant, may call in a teammate, waits for him to reach his
// anchor and starts both clips; in milling a player waits a while and then walks or jogs to a spot
// near the dead ball, steering round others. State lives in the scratch words s(actor, n), whose
// meaning differs between the two, so the start step must run before the update. A result of 1
// from the celebration steps means it is over.
const int16_t ASGN_milloffsets[2][11][2] = {
    {{0, -144},
     {-30, -192},
     {30, -192},
     {-10, -200},
     {10, -200},
     {40, -184},
     {-40, -184},
     {-30, -168},
     {-20, -152},
     {20, -152},
     {30, -168}},
    {{0, 36}, {-40, 64}, {-20, 64}, {0, 64}, {-20, 84}, {40, 64}, {-40, 84}, {20, 64}, {0, 84}, {20, 84}, {40, 84}},
};

namespace {

constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;
constexpr int32_t GATHERWIDTH = 0x2C0000; // 2.75 yards
constexpr uint32_t CELEBRATION = 6;
// Both limits are compared with s4, which findvariant sets back to 0 on success, so the search and
// the start each get their own time.
constexpr int32_t NOVARIANT_END = 220;
constexpr int32_t NOSTART_END = 241;
constexpr uint32_t BODY_MARKER1 = BODY_MARKER0 << 1;
constexpr uint32_t BODY_MARKER2 = BODY_MARKER0 << 2;
constexpr uint32_t BODY_MARKER3 = BODY_MARKER0 << 3;
// Tries the smallest turn first, alternating sides, up to three sectors or 67.5 degrees away.
constexpr int8_t SECTORORDER[6] = {1, -1, 2, -2, 3, -3};

using asgn::arg;
using asgn::balllive;
using asgn::rnd;
using asgn::s;

int32_t headingto(const ActorRecord* from, int32_t x, int32_t y)
{
    return PHYS_vectorangle({x - from->figure->x, y - from->figure->y});
}

// ---- the celebration --------------------------------------------------------------------

// The four key bytes of the chosen variant, kept packed in s7.
AnimContext celebrationcontext(ActorRecord* actor)
{
    // Lowest byte first: 0x00020101 unpacks to 1, 1, 2, 0, so the partner mode is 1 and the facing
    // mode 2.
    uint32_t packed = static_cast<uint32_t>(s(actor, 7));
    AnimContext context = {actor, 0, {}};
    for (int i = 0; i < 4; ++i)
        context.params[i] = static_cast<int16_t>((packed >> (8 * i)) & 0xFF);
    return context;
}

void queuemessage(ActorRecord* actor)
{
    FieldEvent event = {MSG_celebrationevent, {ACT_ref(actor), 0, 0}, 0};
    MSG_queueevent(&event);
    // Marks the event as queued, so the update step does not send it again.
    s(actor, 5) = 1;
}

uint16_t endcelebration(ActorRecord* actor)
{
    // A message that was merely queued leaves s5 at 1, and the option then stays as it is.
    if (s(actor, 5) == 2) GAME_state.options &= static_cast<uint8_t>(~GAMEOPT_CELEBRATION);
    actor->flags &= ~ACTF_SEQUENCE;
    // Gives back the collisions that ASGN_celebratestart switched off; leaving by another way
    // would let others run through him.
    BODY_set(actor->figure, BODY_COLLIDES);
    return 1;
}

ActorRecord* nearestteammate(ActorRecord* actor)
{
    ActorRecord* best = nullptr;
    int64_t bestdistance = 0;
    for (int32_t slot = 0; slot < 11; ++slot) {
        ActorRecord* mate = ACT_lookup(actor->team, slot);
        // A mate already in a sequence is passed over, so nobody is called into two celebrations.
        // At equal distance the lower slot wins.
        if (mate == nullptr || mate == actor || (mate->flags & ACTF_SEQUENCE) != 0) continue;
        int64_t d = PHYS_octdistance(mate->figure->x - actor->figure->x, mate->figure->y - actor->figure->y);
        if (actor->reachbottom == 0) d *= 3;
        if (best == nullptr || d < bestdistance) {
            best = mate;
            bestdistance = d;
        }
    }
    return best;
}

// The facing and the partner of the celebration; 1 when it cannot go on.
uint16_t ASGN_celebratepartner(ActorRecord* actor)
{
    AnimContext context = celebrationcontext(actor);
    int32_t partnermode = context.params[1], facingmode = context.params[2];
    if (facingmode == 0) s(actor, 2) = 0;
    // The mask rounds down to one of eight headings: 700 becomes 512.
    if (facingmode == 1) s(actor, 2) = ACT_getfacing(actor) & 0xE00;
    if (facingmode == 2 && ONF_play.carrier != nullptr)
        s(actor, 2) = headingto(actor, ONF_play.carrier->figure->x, ONF_play.carrier->figure->y);
    if (partnermode == 0) {
        // Mode 0 goes on as mode 1. The 682, about 60 degrees, matters for the player called in,
        // whose anchor angle adds it to the leader's heading.
        s(actor, 2) = 682;
        partnermode = 1;
    }
    // Other modes are celebrated alone: s3 keeps ACT_NOREF and the anchor stays where he stood.
    if (partnermode != 1) return 0;
    // A nonzero second argument marks the player who was called in and holds the leader's slot
    // plus one. His anchor lies 13/16 yard from the leader's, and he faces the opposite way: 512
    // gives 2560.
    if (arg(actor, 1) != 0) {
        ActorRecord* partner = ACT_lookup(actor->team, arg(actor, 1) - 1);
        if (partner == nullptr) return 0;
        FieldVector offset = {};
        PHYS_anglevector((s(actor, 2) + s(partner, 2)) & 0xFFF, &offset, 0xD0000);
        s(actor, 0) = s(partner, 0) + offset.x;
        s(actor, 1) = s(partner, 1) + offset.y;
        s(actor, 2) = s(partner, 2) + 2048;
        return 0;
    }
    ActorRecord* partner = nearestteammate(actor);
    if (partner == nullptr) {
        BODY_set(actor->figure, BODY_COLLIDES);
        return 1;
    }
    s(actor, 2) = headingto(actor, partner->figure->x, partner->figure->y) & 0xE00;
    // The slot is sent plus one so that 0 can go on meaning "leader" in this argument.
    AssignmentEntry entry = {51, {arg(actor, 0), static_cast<uint8_t>(actor->slot + 1), 0}};
    ASGN_pushfront(partner, &entry);
    s(actor, 3) = ACT_ref(partner);
    return 0;
}

// Looks for the celebration variant of the kind; 1 when the celebration ends.
uint16_t findvariant(ActorRecord* actor)
{
    // Until the animation for this kind is ready, he stays in the search phase and s4 keeps
    // counting.
    if (LINEUP_idleanimready(arg(actor, 0)) != 0) {
        const AnimVariantList* list = ANIM_variants(actor->figure, CELEBRATION);
        uint8_t kind = arg(actor, 0) < 5 ? 1 : 0;
        for (uint32_t i = 0; list != nullptr && i < list->count; ++i) {
            const uint8_t* bytes = ANIM_variantbytes(list->items[i]);
            if (bytes[4] != kind) continue;
            // Has to be stored before ASGN_celebratepartner, which unpacks its modes from s7. The
            // first variant of the wanted kind is taken.
            s(actor, 7) = static_cast<int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24);
            s(actor, 6) = 1;
            s(actor, 4) = 0;
            return ASGN_celebratepartner(actor) != 0 ? endcelebration(actor) : 0;
        }
    }
    return s(actor, 4) > NOVARIANT_END ? endcelebration(actor) : 0;
}

bool onanchor(ActorRecord* actor)
{
    // Exact equality works because the update step snaps the figure onto the anchor once he is
    // close.
    return actor->figure->x == s(actor, 0) && actor->figure->y == s(actor, 1);
}

void step(ActorRecord* actor, int32_t sixteenths)
{
    FieldVector v = {};
    PHYS_anglevector(s(actor, 2) & 0xFFF, &v, sixteenths * SIXTEENTH);
    actor->figure->x += v.x;
    actor->figure->y += v.y;
    // The anchor moves along with the figure, so onanchor stays true after a step.
    s(actor, 0) = actor->figure->x;
    s(actor, 1) = actor->figure->y;
}

// The moments of the celebration animation.
void moments(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    if (BODY_has(figure, BODY_MARKER0)) {
        // Just the leader plays the sound, or a pair would sound twice. Volume setting 10 gives
        // 98; from 16 up it is capped at 127.
        if (arg(actor, 1) == 0) {
            int32_t volume = 48 + 5 * SND_getfxvolume();
            SND_playfx(32, volume > 127 ? 127 : volume, 16);
        }
        // Clearing each marker after use makes its moment happen once, not on every frame.
        BODY_clear(figure, BODY_MARKER0);
    }
    if (BODY_has(figure, BODY_MARKER1)) {
        step(actor, 1);
        BODY_clear(figure, BODY_MARKER1);
    }
    if (BODY_has(figure, BODY_MARKER2)) {
        step(actor, 2);
        BODY_clear(figure, BODY_MARKER2);
    }
    if (BODY_has(figure, BODY_MARKER3)) {
        if (ONF_play.carrier != nullptr) BALL_loose(0);
        BODY_clear(figure, BODY_MARKER3);
    }
}

} // namespace

uint16_t ASGN_celebratestart(ActorRecord* actor)
{
    DisplayObject* figure = actor->figure;
    // Without this, two players less than a yard apart would push each other off their anchors.
    BODY_clear(figure, BODY_COLLIDES);
    s(actor, 3) = ACT_NOREF;
    s(actor, 0) = figure->x;
    s(actor, 1) = figure->y;
    // A negative heading means "do not turn", and it survives if the variant's facing mode sets
    // none.
    s(actor, 2) = -1;
    s(actor, 4) = 0;
    s(actor, 5) = 0;
    s(actor, 6) = 0;
    // With the ball still live nothing is sent; the update step queues the message later, while s5
    // is 0.
    if (!balllive() && arg(actor, 1) == 0) queuemessage(actor);
    actor->flags |= ACTF_SEQUENCE;
    CAM_setcue(0);
    return 0;
}

uint16_t ASGN_celebrateupdate(ActorRecord* actor)
{
    s(actor, 4) += VIEW_frameticks;
    if (s(actor, 6) == 0) return findvariant(actor);
    DisplayObject* figure = actor->figure;
    // The leader's anchor is where he stood, so it is normally the called-in player who has to
    // walk. Within half a yard he is placed on it and stopped.
    if (actor->currentanim != static_cast<int32_t>(CELEBRATION) && !onanchor(actor)) {
        int32_t dx = s(actor, 0) - figure->x, dy = s(actor, 1) - figure->y;
        if (PHYS_octdistance(dx, dy) > YARD / 2) {
            ACT_move(actor, PHYS_vectorangle({dx, dy}), 0);
        } else {
            figure->x = s(actor, 0);
            figure->y = s(actor, 1);
            BODY_vx(figure) = BODY_vy(figure) = 0;
        }
        return 0;
    }
    if (s(actor, 2) >= 0) ACT_setfacing(actor, s(actor, 2));
    if (actor->currentanim == static_cast<int32_t>(CELEBRATION)) {
        if (BODY_has(figure, BODY_CLIPBUSY) && ACT_isset(actor) == 0) {
            moments(actor);
            return 0;
        }
        return endcelebration(actor);
    }
    ActorRecord* partner = ACT_fromref(s(actor, 3));
    // Waits for the partner's exact arrival and a dead ball. The called-in player has no partner
    // reference of his own, so null lets him pass too.
    if ((partner == nullptr || onanchor(partner)) && !balllive()) {
        if (s(actor, 5) == 0 && arg(actor, 1) == 0 && (GAME_state.options & GAMEOPT_CELEBRATION) == 0)
            queuemessage(actor);
        AnimContext context = celebrationcontext(actor);
        if (ACT_startanim(actor, CELEBRATION, &context) == 0) {
            if (partner != nullptr) {
                // Both get the same variant bytes, so their clips belong together.
                AnimContext same = context;
                same.actor = partner;
                ACT_startanim(partner, CELEBRATION, &same);
            }
            return 0;
        }
    }
    // Also reached when the start was refused; he tries again each frame until 241 ticks after the
    // variant was found.
    return s(actor, 4) >= NOSTART_END ? endcelebration(actor) : 0;
}

// ---- milling about -----------------------------------------------------------------------------

void ASGN_millspot(ActorRecord* actor)
{
    int32_t gx = GAME_play.deadballx;
    // Keeps the gathering near midfield. A ball dead 5 yards out counts as 2.75, so offence slot 1
    // goes to x 0.875 yards, 12 yards below the ball's y.
    gx = gx > GATHERWIDTH ? GATHERWIDTH : gx < -GATHERWIDTH ? -GATHERWIDTH : gx;
    int32_t side = actor->team == GAME_play.offence ? 0 : 1;
    int32_t slot = actor->slot < 11 ? actor->slot : 0;
    s(actor, 0) = gx + ASGN_milloffsets[side][slot][0] * SIXTEENTH;
    s(actor, 1) = GAME_play.deadbally + ASGN_milloffsets[side][slot][1] * SIXTEENTH;
}

int32_t ASGN_crowdscan(ActorRecord* actor, int32_t counters[16], int32_t radius)
{
    int32_t any = 0;
    for (int i = 0; i < 16; ++i)
        counters[i] = 0;
    for (ActorRecord* other = ACT_listhead; other != nullptr; other = other->next) {
        if (other == actor) continue;
        FieldVector d = {other->figure->x - actor->figure->x, other->figure->y - actor->figure->y};
        int32_t l = PHYS_vectorlength(d);
        if (l > radius) continue;
        any = 1;
        // Sixteen sectors of 256 units, rounded to the nearest: heading 300 falls in sector 1.
        int32_t sector = ((PHYS_vectorangle(d) + 127) >> 8) & 15;
        // A neighbour blocks three sectors, or seven when nearer than 1.25 yards. Both teams
        // count.
        for (int32_t k : {0, 1, -1})
            ++counters[(sector + k) & 15];
        if (l < YARD + YARD / 4)
            for (int32_t k : {2, 3, -2, -3})
                ++counters[(sector + k) & 15];
    }
    return any;
}

int32_t ASGN_freeheading(ActorRecord* actor, int32_t heading)
{
    // While a hit is still fading he is given no new heading.
    if (actor->impact != 0) return -1;
    int32_t counters[16];
    ASGN_crowdscan(actor, counters, 2 * YARD + YARD / 2);
    int32_t p = ((heading + 127) >> 8) & 15;
    if (counters[p] == 0) return heading;
    for (int8_t k : SECTORORDER) {
        int32_t q = (p + k) & 15;
        // A detour returns the sector's own heading: if 300 is blocked, 512 is tried, then 0, then
        // 768.
        if (counters[q] == 0) return q * 256;
    }
    // With no way free he brakes, losing half his speed on each call until a gap opens.
    BODY_vx(actor->figure) /= 2;
    BODY_vy(actor->figure) /= 2;
    return -1;
}

int32_t ASGN_millheading(ActorRecord* actor)
{
    int32_t dx = s(actor, 0) - actor->figure->x, dy = s(actor, 1) - actor->figure->y;
    // Within a yard he has arrived; -1 tells the update step not to steer.
    if (PHYS_octdistance(dx, dy) <= YARD) return -1;
    return ASGN_freeheading(actor, PHYS_vectorangle({dx, dy}));
}

uint16_t ASGN_millstart(ActorRecord* actor)
{
    s(actor, 3) = 0;
    // The random wait keeps the players from setting off together.
    s(actor, 4) = 15 + rnd(80);
    ANIM_lookatdetach(&actor->lookat, actor->figure);
    int32_t r = rnd(5);
    s(actor, 2) = r <= 2 ? 1 : r == 3 ? 2 : 0; // walk, jog, stand
    // A standing player gets no spot; the update step reads s0 and s1 just for modes 1 and 2.
    if (s(actor, 2) != 0) ASGN_millspot(actor);
    return 0;
}

uint16_t ASGN_millupdate(ActorRecord* actor)
{
    if ((GAME_play.flags & PLAY_PRESNAP) != 0) {
        static constexpr AssignmentEntry IDLE = {0, {0, 0, 0}};
        // Ends the milling when the next play lines up.
        ASGN_replace(actor, &IDLE);
        return 0;
    }
    if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) return 0;
    s(actor, 4) -= VIEW_frameticks;
    if (s(actor, 4) > 0) return 0;
    // Held at 0 so that the wait, once over, stays over on later frames.
    s(actor, 4) = 0;
    int32_t mode = s(actor, 2);
    if (mode == 1 || mode == 2) {
        int32_t h = ASGN_millheading(actor);
        if (h != -1) {
            ACT_moveface(actor, h, h, mode == 1 ? MOVE_WALK : MOVE_JOG);
            // Replaces the run key ACT_frame asked for at the start of the frame; moving() then
            // starts the walk or jog.
            ACT_requestanim(actor, mode == 1 ? 60 : 28);
            return 0;
        }
    }
    DisplayObject* figure = actor->figure;
    // Still gliding without a heading: asking for the current clip stops moving() from switching
    // to the default run.
    if (BODY_vx(figure) != 0 || BODY_vy(figure) != 0) ACT_requestanim(actor, actor->currentanim);
    return 0;
}
