// Paired engagement animations: the variants of key 61 measured at each snap
// with a scratch figure, the weighted choice of a variant that fits two
// players, the start of a pair, and the leader's and follower's assignments.
#include "scene/pair.h"

#include "graphics/object.h"
#include "onfield/records/coll.h"
#include "onfield/records/figure.h"
#include "onfield/records/phys.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/hooks.h"
#include "scene/uniform.h"

// Plays two-player engagement clips whose figures must meet at the right place and angle.
// PAIR_init makes the scratch figure, which PAIR_load needs to measure the clip variants.
// PAIR_choose compares two players with those measurements, and PAIR_start gives both the chosen
// index as an assignment argument. The leader's start handler places and turns the pair, and his
// update tries to start both clips in one step. From there each role keeps its own state in its
// scratch words: 0 waiting, 1 playing, 2 holding.
PairState PAIR_state = {};
constinit PairHooks PAIR_hooks = {};

// The second column is what followvariant returns. As filled here every row maps to itself, so
// leader variant 7 is met by follower variant 7.
const uint8_t PAIR_followup[24][2] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},
                                      {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15},
                                      {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21}, {22, 22}, {23, 23}};

// Leader first, then follower, in the order of opcodes 52 and 53. Both share PAIR_release, so it
// must not depend on the role.
const AssignmentHandlers PAIR_handlers[2] = {
    {PAIR_leadstart, PAIR_leadupdate, nullptr, PAIR_release, nullptr},
    {PAIR_followstart, PAIR_followupdate, nullptr, PAIR_release, nullptr},
};

namespace {

// Of these bits only the lock is set and cleared here; the other two are read to follow the clip.
constexpr uint8_t SCRIPT_LOCK = 0x01;    // the pair's clip may not be replaced
constexpr uint8_t SCRIPT_PLAYING = 0x02; // the clip runs
constexpr uint8_t SCRIPT_ENDED = 0x04;   // the clip asks to end the pair at once
constexpr CollisionShape DOWNSHAPE = {0, 0, -26, 5, 10};

// The on-field calls through the hooks, with their answers when unset.
ActorRecord* lookup(int32_t row, int32_t index)
{
    return PAIR_hooks.lookup ? PAIR_hooks.lookup(row, index) : nullptr;
}
int32_t refof(const ActorRecord* actor)
{
    return PAIR_hooks.ref ? PAIR_hooks.ref(actor) : ACT_NOREF;
}
ActorRecord* fromref(int32_t ref)
{
    return PAIR_hooks.fromref ? PAIR_hooks.fromref(ref) : nullptr;
}
int32_t getfacing(const ActorRecord* actor)
{
    return PAIR_hooks.getfacing ? PAIR_hooks.getfacing(actor) : 0;
}
void setfacing(ActorRecord* actor, int32_t angle)
{
    if (PAIR_hooks.setfacing) PAIR_hooks.setfacing(actor, angle);
}
void replace(ActorRecord* actor, const AssignmentEntry* entry)
{
    if (PAIR_hooks.replace) PAIR_hooks.replace(actor, entry);
}
void clearqueue(ActorRecord* actor)
{
    if (PAIR_hooks.clear) PAIR_hooks.clear(actor);
}

// Shortest way round for a difference of two angles, on a circle of 4096 units. The mask wraps
// negative differences first. A difference of 3900 gives 195, and -1 becomes 4095 and gives 0.
int32_t gap(int32_t angle)
{
    angle &= 0xFFF;
    return angle > 4095 - angle ? 4095 - angle : angle;
}

// Subtracting as unsigned lets far-apart coordinates wrap, where a signed overflow would be
// undefined.
FieldVector between(const DisplayObject* to, const DisplayObject* from)
{
    return {int32_t(uint32_t(to->x) - uint32_t(from->x)), int32_t(uint32_t(to->y) - uint32_t(from->y))};
}

// Null when the assignment's second argument names no measured variant. As count is at most 16, a
// stored 255 is refused.
const PairAnimEntry* entryof(const ActorRecord* actor)
{
    const uint8_t index = actor->queue[0].args[1];
    return index < PAIR_state.count ? &PAIR_state.entries[index] : nullptr;
}

// The scratch word holds a reference, not a pointer, so the partner is resolved again on each
// update and may come back null.
ActorRecord* partnerof(const ActorRecord* actor)
{
    return fromref(actor->scratch[PAIR_PARTNER]);
}

// Variants past the end of the table pass through unchanged: 24 stays 24.
uint8_t followvariant(uint8_t variant)
{
    return variant < 24 ? PAIR_followup[variant][1] : variant;
}

// A missing entry counts as selector 0, which is 60 ticks after PAIR_init. Selectors above 1 give
// no hold.
int32_t holdtime(const int32_t holds[2], const PairAnimEntry* entry)
{
    const uint8_t selector = entry ? entry->clip[5] : 0;
    return selector <= 1 ? holds[selector] : 0;
}

// Starts a key with a wanted variant number; 1 when it started.
bool startvariant(ActorRecord* actor, int32_t key, uint8_t variant)
{
    // An unset hook and a nonzero answer both count as failure; the role concerned then stays in
    // state 0 and can be tried again on a later update.
    AnimContext context = {actor, 0, {int16_t(variant), -1, -1, -1}};
    return PAIR_hooks.startanim && PAIR_hooks.startanim(actor, key, &context) == 0;
}

// The shared end of both roles: lying shape for the facing, then opcode 6.
void handover(ActorRecord* actor, ActorRecord* partner)
{
    if (SCENE_hooks.setshape) SCENE_hooks.setshape(actor->figure, &DOWNSHAPE);
    const AssignmentEntry lie = {6, {0, 0, 0}};
    replace(actor, &lie);
    if (!partner) return;
    // The partner's slot is written into the queued entry after the replacement, so that entry has
    // to be searched for. The follower passes no partner, and his argument stays 0.
    for (AssignmentEntry& entry : actor->queue)
        if (entry.opcode == 6) {
            entry.args[1] = partner->slot;
            break;
        }
}

// Rumble, dirt and fatigue of an engagement.
void contact(ActorRecord* actor)
{
    // The cap bounds the rumble: an impact of 40 gives strength 80 for time 10, and 100 or more
    // gives 110 for 16.
    const int32_t strength = actor->impact < 100 ? actor->impact : 100;
    if (PAIR_hooks.rumble) PAIR_hooks.rumble(actor, 60 + strength / 2, 6 + strength / 10);
    if (PAIR_hooks.soiluniform) PAIR_hooks.soiluniform(actor);
    if (PAIR_hooks.addfatigue) PAIR_hooks.addfatigue(actor);
}

// The end of the pair's action: the two figures are drawn apart again.
void unlink(DisplayObject* figure)
{
    if (figure && BUILD_variant.unpairfigure) BUILD_variant.unpairfigure(figure);
}

void stop(DisplayObject* figure)
{
    if (!figure) return;
    figure->motion[0] = figure->motion[1] = figure->motion[2] = 0;
}

} // namespace

// ---- the measured variants --------------------------------------------------------------

void PAIR_init()
{
    PAIR_state.count = 0;
    PAIR_state.leadhold[0] = 60;
    PAIR_state.leadhold[1] = 0;
    PAIR_state.followhold[0] = 60;
    PAIR_state.followhold[1] = 0;
    PAIR_state.scratch = OBJ_createunlinked(ANIM_CHARACTERTYPE, nullptr);
    if (PAIR_state.scratch) static_cast<CharacterHead*>(PAIR_state.scratch->instance)->scale = 256;
}

void PAIR_free()
{
    // With the pointer and count cleared, a later PAIR_load returns early and PAIR_choose finds
    // nothing to fit.
    if (PAIR_state.scratch) OBJ_destroyunlinked(PAIR_state.scratch);
    PAIR_state.scratch = nullptr;
    PAIR_state.count = 0;
}

void PAIR_load()
{
    DisplayObject* scratch = PAIR_state.scratch;
    // Cleared before the scratch test, so a load without a figure leaves no earlier variants to
    // choose from.
    PAIR_state.count = 0;
    if (!scratch) return;
    static_cast<CharacterHead*>(scratch->instance)->scale = PAIR_SCALE;
    const AnimVariantList* list = ANIM_variants(scratch, PAIR_LEADKEY);
    // Variants past the sixteenth are ignored, because the entries and the weights in PAIR_choose
    // have room for no more.
    const uint32_t count = list->count < PAIR_MAXENTRIES ? list->count : PAIR_MAXENTRIES;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t slot = 0, variant = 0;
        ANIM_variantslot(i, &slot, &variant);
        PairAnimEntry& entry = PAIR_state.entries[i];
        entry = {};
        const uint8_t* bytes = ANIM_variantbytes({uint16_t(slot), uint16_t(variant)});
        for (uint32_t k = 0; k < 8; ++k)
            entry.clip[k] = bytes[k];
        entry.slot = uint8_t(slot);
        entry.index = uint16_t(variant);
    }
    PAIR_state.count = count;
    for (uint32_t i = 0; i < count; ++i)
        PAIR_measure(i);
}

void PAIR_measure(uint32_t index)
{
    PairAnimEntry& entry = PAIR_state.entries[index];
    DisplayObject* scratch = PAIR_state.scratch;
    // With the figure at the origin, the joint's position is itself the offset from leader to
    // partner.
    scratch->x = scratch->y = scratch->z = 0;
    ANIM_startclip(scratch, entry.slot, PAIR_LEADKEY, entry.index);
    FixVec position = {};
    int16_t angles[3] = {};
    UNI_jointposition(scratch, UNI_HELD, &position, angles);
    const FieldVector first = {position.x, position.y};
    entry.distance = SCENE_vectorlength(first);
    entry.bearing = uint16_t(SCENE_vectorangle(first));
    const CharacterAnimState* state = ANIM_characterstate(scratch);
    // Advancing by the ticks left in the current frame brings the second reading to the next one.
    // A count that is not positive, or reaches ANIM_HELD, is replaced by one tick.
    const int16_t toframe = state->remaining > 0 && state->remaining < ANIM_HELD ? state->remaining : 1;
    ANIM_advance(scratch, uint16_t(toframe));
    UNI_jointposition(scratch, UNI_HELD, &position, angles);
    // This second angle serves as the partner's facing relative to the leader's, both in
    // PAIR_choose and in PAIR_leadstart.
    entry.turn = uint16_t(SCENE_vectorangle({position.x, position.y}));
    entry.spare = 6;
    entry.distancetolerance = entry.distance / 2;
    entry.bearingtolerance = PAIR_BEARINGTOLERANCE;
    entry.turntolerance = PAIR_TURNTOLERANCE;
}

// ---- choosing and starting a pair ------------------------------------------------------------

int32_t PAIR_choose(ActorRecord* a, ActorRecord* b)
{
    // The vector runs from b to a because b becomes the leader: his facing is subtracted from both
    // angles, which makes them comparable with the measured bearing and turn.
    const FieldVector d = between(a->figure, b->figure);
    const int32_t bfacing = getfacing(b);
    const int32_t bearing = (SCENE_vectorangle(d) - bfacing) & 0xFFF;
    const int32_t facing = (getfacing(a) - bfacing) & 0xFFF;
    const int32_t distance = SCENE_vectorlength(d);
    uint8_t weights[PAIR_MAXENTRIES] = {};
    bool any = false;
    for (uint32_t i = 0; i < PAIR_state.count; ++i) {
        const PairAnimEntry& e = PAIR_state.entries[i];
        // The 64-bit difference cannot overflow. All three limits are strict: a measured distance
        // of 1000 has a tolerance of 500, so 501 to 1499 fit. The angle limits are about 75 and 50
        // degrees.
        const int64_t off = int64_t{e.distance} - distance;
        const bool fits = (off < 0 ? -off : off) < e.distancetolerance && gap(e.bearing - bearing) < 853 &&
                          gap(e.turn - facing) < 568;
        if (!fits) continue;
        // Variants from the fixed slots weigh more, 20 against 15; those that do not fit keep
        // weight 0.
        weights[i] = e.slot < ANIM_fixedslots() ? 20 : 15;
        any = true;
    }
    if (!any) return -1;
    // Without a draw hook there is no choice, even when variants fit, and the answer is the same
    // -1.
    if (!PAIR_hooks.drawchoice) return -1;
    if (PAIR_hooks.setchoices) PAIR_hooks.setchoices(PAIR_state.count, weights);
    return int32_t(PAIR_hooks.drawchoice());
}

int32_t PAIR_start(ActorRecord* a, ActorRecord* b, int32_t entry)
{
    // Opcode 6 is what handover leaves a player with, so someone lying from an earlier pair is
    // refused. Opcode 5 bars the follower outright, but the leader only while he is not moving
    // upward.
    const uint8_t aop = a->queue[0].opcode, bop = b->queue[0].opcode;
    if (aop == 5 || aop == 6 || aop == 26) return 0;
    if (bop == 6 || bop == 26) return 0;
    if (bop == 5 && (!b->figure || BODY_vz(b->figure) <= 0)) return 0;
    // Each assignment carries the other player's slot. The entry is narrowed to a byte, so -1 from
    // PAIR_choose must be caught before this call: it would become 255, which entryof refuses, and
    // the clips would not start.
    const AssignmentEntry lead = {PAIR_LEADOPCODE, {a->slot, uint8_t(entry), 0}};
    const AssignmentEntry follow = {PAIR_FOLLOWOPCODE, {b->slot, uint8_t(entry), 0}};
    clearqueue(b);
    replace(b, &lead);
    clearqueue(a);
    replace(a, &follow);
    return 1;
}

// ---- the leader ------------------------------------------------------------------------------

uint16_t PAIR_leadstart(ActorRecord* leader)
{
    ActorRecord* partner = lookup(leader->team ^ 1, leader->queue[0].args[0]);
    leader->scratch[PAIR_PARTNER] = refof(partner);
    leader->scratch[PAIR_STATE] = 0;
    leader->flags |= ACTF_SEQUENCE;
    const PairAnimEntry* e = entryof(leader);
    if (!partner || !e) return 0;
    stop(leader->figure);
    stop(partner->figure);

    // Here b is the true direction to the partner and t the one the clip expects from the leader's
    // present facing. The correction is split by taking m halfway. Facing 1000 with bearing 200
    // gives t 1200; if b is 1600, m is 1400 and the leader turns to 1200. The second branch
    // handles a b on the other side of t.
    const int32_t b = SCENE_vectorangle(between(partner->figure, leader->figure));
    const int32_t t = (getfacing(leader) + e->bearing) & 0xFFF;
    const int32_t delta = (b - t) & 0xFFF;
    const int32_t m = (delta < 2047 ? t + delta / 2 : t - (4095 - delta) / 2) & 0xFFF;
    FieldVector v = {};
    // The partner keeps his place and the leader is moved, an eighth further away than measured:
    // 800 becomes 900.
    SCENE_anglevector(m, &v, e->distance + e->distance / 8);
    leader->figure->x = int32_t(uint32_t(partner->figure->x) - uint32_t(v.x));
    leader->figure->y = int32_t(uint32_t(partner->figure->y) - uint32_t(v.y));
    setfacing(leader, (m - e->bearing) & 0xFFF);
    setfacing(partner, (m - e->bearing + e->turn) & 0xFFF);
    if (BUILD_variant.linkfigures) BUILD_variant.linkfigures(leader->figure, partner->figure);

    contact(leader);
    // The lock is dropped so that the engagement clip can replace the current one; state 0 of the
    // update sets it again.
    leader->figure->scriptflags &= uint8_t(~SCRIPT_LOCK);
    return 0;
}

uint16_t PAIR_leadupdate(ActorRecord* leader)
{
    ActorRecord* partner = partnerof(leader);
    const PairAnimEntry* e = entryof(leader);
    DisplayObject* figure = leader->figure;
    switch (leader->scratch[PAIR_STATE]) {
    case 0:
        // Waits until the partner's front assignment is the follower's, since his clip is started
        // from here too.
        if (!partner || !e || partner->queue[0].opcode != PAIR_FOLLOWOPCODE) return 0;
        if (!startvariant(leader, PAIR_LEADKEY, e->clip[4])) return 0;
        leader->scratch[PAIR_STATE] = 1;
        figure->scriptflags |= SCRIPT_LOCK;
        // Starting the partner in the same step keeps the clips together. If it fails, he stays in
        // state 0 and his own update tries again.
        if (startvariant(partner, PAIR_FOLLOWKEY, followvariant(e->clip[4]))) {
            partner->scratch[PAIR_STATE] = 1;
            partner->figure->scriptflags |= SCRIPT_LOCK;
        }
        return 0;
    case 1:
        if (figure->scriptflags & SCRIPT_PLAYING) return 0;
        // This end skips the hold and handover, so the leader is not put into the lying
        // assignment.
        if (figure->scriptflags & SCRIPT_ENDED) {
            leader->flags &= uint8_t(~ACTF_SEQUENCE);
            figure->scriptflags &= uint8_t(~SCRIPT_LOCK);
            unlink(figure);
            return 1;
        }
        leader->scratch[PAIR_STATE] = 2;
        leader->scratch[PAIR_HOLD] = holdtime(PAIR_state.leadhold, e);
        return 0;
    default:
        // The hold must fall below zero: 60 ticks at 2 an update end on the 31st update, and a
        // hold of 0 on the first that counts a tick.
        leader->scratch[PAIR_HOLD] -= VIEW_frameticks;
        if (leader->scratch[PAIR_HOLD] >= 0) return 0;
        handover(leader, partner);
        unlink(figure);
        return 1;
    }
}

// ---- the follower ----------------------------------------------------------------------------

uint16_t PAIR_followstart(ActorRecord* follower)
{
    ActorRecord* partner = lookup(follower->team ^ 1, follower->queue[0].args[0]);
    follower->scratch[PAIR_PARTNER] = refof(partner);
    follower->flags |= ACTF_SEQUENCE;
    follower->scratch[PAIR_STATE] = 0;
    // Placing and turning are left to the leader's start; only the lock is dropped here, for the
    // coming clip.
    follower->figure->scriptflags &= uint8_t(~SCRIPT_LOCK);
    contact(follower);
    return 0;
}

uint16_t PAIR_followupdate(ActorRecord* follower)
{
    ActorRecord* partner = partnerof(follower);
    const PairAnimEntry* e = entryof(follower);
    DisplayObject* figure = follower->figure;
    switch (follower->scratch[PAIR_STATE]) {
    case 0:
        // A fallback for when the leader could not start this clip himself: it applies only while
        // he is in state 1.
        if (!partner || !e || partner->queue[0].opcode != PAIR_LEADOPCODE || partner->scratch[PAIR_STATE] != 1)
            return 0;
        if (!startvariant(follower, PAIR_FOLLOWKEY, followvariant(e->clip[4]))) return 0;
        follower->scratch[PAIR_STATE] = 1;
        figure->scriptflags |= SCRIPT_LOCK;
        return 0;
    case 1:
        if (figure->scriptflags & SCRIPT_PLAYING) return 0;
        follower->scratch[PAIR_STATE] = 2;
        follower->scratch[PAIR_HOLD] = holdtime(PAIR_state.followhold, e);
        // Collision goes off once the clip is over, before the hold begins.
        figure->collisionflags &= uint8_t(~OBJ_COLLIDES);
        return 0;
    default:
        follower->scratch[PAIR_HOLD] -= VIEW_frameticks;
        if (follower->scratch[PAIR_HOLD] >= 0) return 0;
        handover(follower, nullptr);
        return 1;
    }
}

uint16_t PAIR_release(ActorRecord* player)
{
    // Takes the same three steps as the leader's early end, but also copes with a player who has
    // no figure.
    if (player->figure) player->figure->scriptflags &= uint8_t(~SCRIPT_LOCK);
    unlink(player->figure);
    player->flags &= uint8_t(~ACTF_SEQUENCE);
    return 1;
}
