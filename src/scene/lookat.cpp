// Look-at chains: lists of skeleton joints from the root down to an end joint
// whose angles are replaced, when the character is drawn, by angles that aim
// the joint at a target within a cone and a turn rate; and the controller that
// keeps one head chain per actor.
#include "graphics/object.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "scene/anim.h"
#include "scene/animint.h"
#include "scene/fixmath.h"
#include "scene/matrix.h"
#include "scene/uniform.h"

// Bends a character's pose toward a target. ANIM_lookatfor starts a look and takes a chain from
// the pools, ANIM_lookatupdate counts it down and writes the target into the chain, and
// ANIM_applychains overwrites the angles of each chain's last joint; the joints above it only
// supply the frame to aim in. ANIM_chainpools must run first, as no chain can be built without the
// pools. The pools, the enabling flag and the bypass are shared by all characters.
int32_t UI_listdrawrowvalue = 0;

namespace {

Pool* chainpool = nullptr;
Pool* linkpool = nullptr;
bool lookatenabled = true;
int32_t bypass = 0;

constexpr int32_t YAWLOW = 227;
constexpr int32_t YAWHIGH = 3868;
constexpr int32_t PITCHLOW = 682;
constexpr int32_t PITCHHIGH = 3413;
constexpr int32_t HEADTILT = 120;
constexpr int32_t MAXSTEP = 170;
constexpr int16_t EASEBACK = 30;

// A pool that has not been made counts as empty, so lookat_chain refuses instead of reaching into
// it.
uint32_t freecount(const Pool* pool)
{
    return pool != nullptr ? pool->free : 0;
}

LookAtChain*& chainsof(DisplayObject* character)
{
    return static_cast<CharacterHead*>(character->instance)->chains;
}

int32_t jointdepth(const uint8_t* skeleton, uint32_t joint)
{
    return BYTES_le16(skeleton + joint * ANIM_JOINTBYTES + 2);
}

FixVec jointoffset(const uint8_t* skeleton, uint32_t joint)
{
    const uint8_t* r = skeleton + joint * ANIM_JOINTBYTES;
    return {static_cast<int32_t>(BYTES_le32(r + 4)), static_cast<int32_t>(BYTES_le32(r + 8)),
            static_cast<int32_t>(BYTES_le32(r + 12))};
}

// The span between low and high is the forbidden part of a 4096 turn, and the cone lies around 0.
// With the yaw limits, about 20 degrees either way, 1000 becomes 227 and 3000 becomes 3868, while
// 4000 passes unchanged.
int32_t clampcone(int32_t angle, int32_t low, int32_t high)
{
    if (angle > low && angle < high) return angle <= 2048 ? low : high;
    return angle;
}

// The angle moved from stored toward wanted by at most the frame's step.
uint16_t limited(uint16_t stored, int32_t wanted, uint32_t ticks)
{
    // The distance going upward, wrapped to one turn; from 2048 on, going down is as short or
    // shorter. From 100 toward 500 in one tick the step is 400 / 16 + 2 = 27, giving 127. From 100
    // toward 4000, e is 3900 and the distance 196, so the step is 14 and the change 4082, which
    // wraps to 86. Far angles move faster, and the added 2 lets near ones arrive.
    const int32_t e = (wanted - stored) & 0xFFF;
    const int32_t dist = e < 2048 ? e : 4096 - e;
    int32_t step = ((dist >> 4) + 2) * static_cast<int32_t>(ticks);
    const int32_t most = MAXSTEP * static_cast<int32_t>(ticks);
    if (step > most) step = most;
    int32_t change = 0;
    if (e < 2048)
        change = e < step ? e : step;
    else
        change = e > 4096 - step ? e : 4096 - step;
    return static_cast<uint16_t>((stored + change) & 0xFFF);
}

// The wanted angles of the chain's end joint toward its target.
void aim(DisplayObject* character, const int16_t angles[ANIM_JOINTS][3], const LookAtChain* chain, int32_t out[3])
{
    const CharacterHead* head = static_cast<const CharacterHead*>(character->instance);
    const uint8_t* skeleton = ANIM_skeleton(&head->anim);
    MTX_pushidentity();
    const FixVec position = {character->x, character->y, character->z};
    MTX_translate(&position);
    MTX_rotatex(1024);
    MTX_rotatey((2048 - head->anim.heading) & 0xFFF);
    // The character's scale word in field units per body unit, as the
    // player figures place their joints.
    const int32_t scale = static_cast<int32_t>((int64_t{head->scale} * 13653) >> 16);
    MTX_scale(scale, scale, scale);
    const FixVec root = UNI_rootoffset(character);
    MTX_translate(&root);
    for (const LookAtLink* link = chain->links; link != nullptr; link = link->next) {
        const FixVec offset = jointoffset(skeleton, link->joint);
        MTX_translate(&offset);
        // Stops short of the end joint's own rotation, which is what is being worked out. The
        // matrix then holds that joint's position in its parent's frame.
        if (link->next == nullptr) break;
        MTX_rotatez(angles[link->joint][2]);
        MTX_rotatey(angles[link->joint][1]);
        MTX_rotatex(angles[link->joint][0]);
    }
    MTX_rotatez(HEADTILT);
    FixVec p = {};
    MTX_gettranslation(&p);
    const FixVec v = {p.x - chain->record.x, p.y - chain->record.y, chain->record.z - p.z};
    // The transpose undoes the rotation and brings the direction into the joint's frame. The scale
    // is the same on all axes, so it alters only the length, not the angles taken below.
    MTX_transpose();
    FixVec local = {};
    MTX_rotatevector(&v, &local);
    MTX_pop();
    const int32_t yaw = clampcone(FIX_atan2(local.y, local.x) & 0xFFF, YAWLOW, YAWHIGH);
    const int32_t pitch = clampcone(FIX_atan2(local.y, local.z) & 0xFFF, PITCHLOW, PITCHHIGH);
    out[0] = pitch;
    out[1] = 0;
    // Adds back the tilt turned into the frame above, so the angle counts from the parent joint
    // again: yaw 4000 gives 4120, which wraps to 24.
    out[2] = (yaw + HEADTILT) & 0xFFF;
}

LookAtLink* lastlink(LookAtChain* chain)
{
    LookAtLink* link = chain->links;
    while (link != nullptr && link->next != nullptr)
        link = link->next;
    return link;
}

} // namespace

int32_t UI_listdrawrow()
{
    return UI_listdrawrowvalue;
}

// Replaces any earlier pools. Pointers held by characters and LookAtStates are not cleared here,
// so chains must be let go first.
void ANIM_chainpools(uint32_t chains, uint32_t links)
{
    ANIM_freechainpools();
    chainpool = MEM_poolcreate(0, chains, sizeof(LookAtChain));
    linkpool = MEM_poolcreate(0, links, sizeof(LookAtLink));
}

void ANIM_freechainpools()
{
    if (chainpool != nullptr) MEM_pooldestroy(chainpool);
    if (linkpool != nullptr) MEM_pooldestroy(linkpool);
    chainpool = nullptr;
    linkpool = nullptr;
}

uint32_t ANIM_freechains()
{
    return freecount(chainpool);
}

uint32_t ANIM_freelinks()
{
    return freecount(linkpool);
}

// Forgets the list without giving its chains back to the pools, so it suits a character that holds
// none.
void ANIM_clearchains(DisplayObject* character)
{
    chainsof(character) = nullptr;
}

// Returns null when look-at is off, a pool runs short, the joint is out of range or there is no
// skeleton. A new chain joins the end of the character's list.
LookAtChain* lookat_chain(DisplayObject* character, const uint16_t record[2])
{
    const uint32_t end = record[1];
    if (!lookatenabled || freecount(chainpool) == 0 || end >= ANIM_JOINTS) return nullptr;
    const uint8_t* skeleton = ANIM_skeleton(ANIM_characterstate(character));
    if (skeleton == nullptr) return nullptr;
    uint16_t joints[ANIM_JOINTS];
    uint32_t count = 0;
    int32_t a = jointdepth(skeleton, end) + 1;
    // Walks back through the joint table and keeps each joint shallower than the last one kept,
    // which finds the parents only if they stand before their children. With depths 0, 1, 2, 1, 2
    // and end joint 4 it keeps 4, 3 and 0.
    for (int32_t r = static_cast<int32_t>(end); r >= 0 && a != 0; --r) {
        const int32_t depth = jointdepth(skeleton, static_cast<uint32_t>(r));
        if (depth >= a) continue;
        joints[count++] = static_cast<uint16_t>(r);
        a = depth;
    }
    // Checked before anything is taken, so a refusal leaves both pools untouched.
    if (freecount(linkpool) < count) return nullptr;
    auto* chain = static_cast<LookAtChain*>(MEM_pooltake(chainpool));
    *chain = {};
    LookAtChain** tail = &chainsof(character);
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = chain;
    LookAtLink** next = &chain->links;
    // The joints were gathered from the end upward, so they are linked in reverse to put the root
    // first, the order aim needs.
    for (uint32_t i = count; i > 0; --i) {
        auto* link = static_cast<LookAtLink*>(MEM_pooltake(linkpool));
        *link = {nullptr, joints[i - 1], {0, 0, 0}};
        *next = link;
        next = &link->next;
    }
    return chain;
}

void ANIM_freechain(DisplayObject* character, LookAtChain* chain)
{
    if (chain == nullptr) return;
    for (LookAtLink* link = chain->links; link != nullptr;) {
        // Read before the link goes back to the pool, after which it must not be touched.
        LookAtLink* next = link->next;
        MEM_poolgive(linkpool, link);
        link = next;
    }
    for (LookAtChain** at = &chainsof(character); *at != nullptr; at = &(*at)->next)
        if (*at == chain) {
            *at = chain->next;
            break;
        }
    MEM_poolgive(chainpool, chain);
}

void ANIM_setchaintarget(DisplayObject*, LookAtChain* chain, const LookAtRecord* record)
{
    chain->record = *record;
}

void ANIM_applychains(DisplayObject* character, int16_t angles[ANIM_JOINTS][3])
{
    if (!lookatenabled) return;
    // Chains share one set of angles, so a later chain aims from the pose that earlier ones have
    // already changed.
    for (LookAtChain* chain = chainsof(character); chain != nullptr; chain = chain->next)
        ANIM_applychain(character, angles, chain);
}

void ANIM_applychain(DisplayObject* character, int16_t angles[ANIM_JOINTS][3], LookAtChain* chain)
{
    LookAtLink* end = lastlink(chain);
    if (end == nullptr || ANIM_skeleton(ANIM_characterstate(character)) == nullptr) return;
    // The first use starts from the animated pose, so the head turns away from where it is and
    // does not jump.
    if (chain->initialised == 0) {
        for (LookAtLink* link = chain->links; link != nullptr; link = link->next) {
            link->angles[0] = static_cast<uint16_t>(angles[link->joint][0] & 0xFFF);
            link->angles[1] = 0;
            link->angles[2] = static_cast<uint16_t>(angles[link->joint][2] & 0xFFF);
        }
        chain->initialised = 1;
    }
    // The animated pose is the default goal. In any mode but 0 the joint therefore eases back to
    // the animation.
    int32_t wanted[3] = {angles[end->joint][0], angles[end->joint][1], angles[end->joint][2]};
    if (chain->record.mode == 0) aim(character, angles, chain, wanted);
    uint16_t result[3] = {static_cast<uint16_t>(wanted[0] & 0xFFF), static_cast<uint16_t>(wanted[1] & 0xFFF),
                          static_cast<uint16_t>(wanted[2] & 0xFFF)};
    // Only angles 0 and 2 are rate limited; angle 1 is taken as wanted. A nonzero bypass makes all
    // three jump straight to the goal.
    if (bypass == 0) {
        result[0] = limited(end->angles[0], wanted[0], VIEW_frameticks);
        result[2] = limited(end->angles[2], wanted[2], VIEW_frameticks);
    }
    for (int i = 0; i < 3; ++i) {
        angles[end->joint][i] = static_cast<int16_t>(result[i]);
        // Kept as the starting point of the next call's limited step.
        end->angles[i] = result[i];
    }
}

void ANIM_setlookatbypass(int32_t flag)
{
    bypass = flag;
}

// Overwrites the chain pointer without freeing the old chain, which is why ANIM_lookatfor detaches
// first. The chain stays null if lookat_chain refuses, and the look then does nothing.
void ANIM_attachhead(LookAtState* lookat, DisplayObject* character, DisplayObject* target)
{
    static const uint16_t HEAD[2] = {16, LOOK_HEADJOINT};
    lookat->chain = character != nullptr ? lookat_chain(character, HEAD) : nullptr;
    lookat->target = target;
}

void ANIM_lookatfor(LookAtState* lookat, DisplayObject* character, DisplayObject* target, int16_t duration)
{
    ANIM_lookatdetach(lookat, character);
    ANIM_attachhead(lookat, character, target);
    lookat->mode = 0;
    lookat->remaining = duration;
}

void ANIM_lookatdetach(LookAtState* lookat, DisplayObject* character)
{
    if (lookat->chain != nullptr && character != nullptr) ANIM_freechain(character, lookat->chain);
    lookat->chain = nullptr;
}

void ANIM_lookatreset(LookAtState* lookat, DisplayObject* character)
{
    ANIM_lookatdetach(lookat, character);
}

// Drops the pointer without freeing the chain, unlike ANIM_lookatdetach.
void ANIM_lookatclear(LookAtState* lookat)
{
    lookat->chain = nullptr;
}

DisplayObject* ANIM_lookattarget(const LookAtState* lookat)
{
    return lookat->chain != nullptr ? lookat->target : nullptr;
}

void ANIM_lookatupdate(LookAtState* lookat, DisplayObject* character)
{
    if (lookat->chain == nullptr) return;
    // A duration of 0x7FFF never counts down, so such a look lasts until it is detached.
    if (lookat->remaining != 0x7FFF) {
        lookat->remaining = static_cast<int16_t>(lookat->remaining - VIEW_frameticks);
        if (lookat->remaining <= 0) {
            ANIM_lookatdetach(lookat, character);
            return;
        }
    }
    LookAtRecord record = {2, 0, 0, 0};
    // The target's position is read afresh on each call, so the target must outlive the look.
    // During the last 30 ticks mode 2 lets the head ease back before the chain goes, or it would
    // snap. At two ticks a call, a duration of 90 aims for 29 calls and then eases back; one of 30
    // or less never aims.
    if (lookat->remaining > EASEBACK && lookat->target != nullptr)
        record = {0, lookat->target->x, lookat->target->y, lookat->target->z};
    ANIM_setchaintarget(character, lookat->chain, &record);
}
