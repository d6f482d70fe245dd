// The sorted collision list: the pool of records, sorting by y, the shape
// and pair tests, the contact matrix and the momentum exchange.
#include "onfield/coll.h"

#include "game/state.h"
#include "input/ff.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/carry.h"
#include "onfield/figure.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"
#include "scene/view.h"
#include "sound/fx.h"

#include <cstdlib>
#include <numbers>
#include <utility>

// Finds contacts between listed objects and settles what each does to velocities, tackles and
// impact counts. COLL_test puts the moved object in its place in a list kept by falling y, tries
// neighbours on both sides within COLL_REACH, and sends touching pairs to a handler chosen by
// their two kinds. A player handler works out the bounce into COLL_impulse first and copies it to
// the figures last, so the game rules between can alter or drop it. The pool must exist before
// COLL_add is called.
const CollisionShape COLL_DIVESHAPES[8] = {{0, 14, 0, 9, 6},   {10, 10, 0, 9, 6}, {14, 0, 0, 9, 6},
                                           {10, -10, 0, 9, 6}, {0, -14, 0, 9, 6}, {-10, -10, 0, 9, 6},
                                           {-14, 0, 0, 9, 6},  {-10, 10, 0, 9, 6}};
const CollisionShape COLL_DOWNSHAPES[4][3] = {
    {{0, 0, -26, 5, 10}, {0, 0, -26, 5, 10}, {0, 0, -26, 5, 10}},
    {{0, 0, 0, 12, 10}, {0, 0, 0, 12, 10}, {0, 0, 0, 12, 10}},
    {{0, 5, 0, 10, 4}, {0, 0, 0, 10, 4}, {0, 4, 0, 10, 4}},
    {{0, 0, -26, 5, 10}, {0, 0, -26, 5, 10}, {0, 0, -26, 5, 10}},
};

// Holds the outcome of the latest COLL_pairimpulse. Nobody's velocity changes until takeimpulse
// copies it over, and the next pair overwrites it.
CollisionImpulse COLL_impulse = {};

namespace {

Pool* pool = nullptr;

using ContactHandler = int32_t (*)(DisplayObject* neighbour, DisplayObject* object);

CollisionRecord* recordof(const DisplayObject* object)
{
    return static_cast<CollisionRecord*>(object->collisionrecord);
}

uint16_t kindof(const DisplayObject* object)
{
    // An object without a record counts as a field object, so callers needn't test for null.
    const CollisionRecord* record = recordof(object);
    return record != nullptr ? record->kind : uint16_t{COLL_FIELDOBJECT};
}

ActorRecord* playerof(DisplayObject* object)
{
    uint16_t kind = kindof(object);
    return kind == COLL_PLAYER || kind == COLL_OFFICIAL ? ACT_offigure(object) : nullptr;
}

bool balllive()
{
    return (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

bool playover()
{
    return GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0;
}

int32_t frontopcode(const ActorRecord* actor)
{
    return actor->queue[0].opcode;
}

bool paired(const ActorRecord* actor)
{
    // These are the animation numbers that the carrier's burst (52) and spin (53) start.
    return actor->currentanim == 52 || actor->currentanim == 53;
}

bool lowered(const ActorRecord* actor)
{
    int32_t op = frontopcode(actor);
    return op == 5 || op == 6 || op == 26;
}

// x / q << 8 as the exchange divides by a length taken >> 8.
int32_t perlength(int64_t value, int32_t q)
{
    // The length comes with its low 8 bits dropped, and the shift afterwards restores the scale:
    // 10.0 over length 2.0 is 655360 / 512 = 1280, and << 8 gives 327680, or 5.0. Shifting as
    // unsigned lets a large result wrap instead of overflowing a signed value.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(value / q)) << 8);
}

void hitfeel(ActorRecord* actor, DisplayObject* towards, float strength, bool smack)
{
    // The flag set at the end allows one rumble until it is cleared elsewhere, so a player touched
    // by several others in a row feels just the first hit.
    if (actor == nullptr || !ACT_human(actor) || (actor->flags2 & ACTF2_FELTHIT) != 0) return;
    int32_t heading = PHYS_vectorangle({towards->x - actor->figure->x, towards->y - actor->figure->y});
    int32_t yaw = 0;
    if (GAME_mainview != nullptr) {
        uint16_t angles[3];
        VIEW_getangles(GAME_mainview, angles);
        yaw = angles[2];
    }
    // The direction is turned by the camera's yaw so that it matches the screen, then changed from
    // 4096 steps to radians: 1024 + 512 becomes about 2.36.
    float angle = static_cast<float>(yaw + heading) * 2.0f * std::numbers::pi_v<float> / 4096.0f;
    int32_t slot = actor->controller & 0x3F;
    FF_play(slot, angle, strength, 1);
    if (smack) FF_play(slot, angle, strength, 3);
    actor->flags2 |= ACTF2_FELTHIT;
}

void takeimpulse(DisplayObject* a, DisplayObject* b)
{
    BODY_vx(a) = COLL_impulse.avx;
    BODY_vy(a) = COLL_impulse.avy;
    BODY_vz(a) = COLL_impulse.avz;
    BODY_vx(b) = COLL_impulse.bvx;
    BODY_vy(b) = COLL_impulse.bvy;
    BODY_vz(b) = COLL_impulse.bvz;
}

int32_t ballplayer(DisplayObject* ball, DisplayObject* player)
{
    return BALL_touchplayer(player, ball);
}
int32_t ballofficial(DisplayObject* ball, DisplayObject* official)
{
    return BALL_touchofficial(official, ball);
}
int32_t officialplayer(DisplayObject* official, DisplayObject* player)
{
    return COLL_playerofficial(player, official);
}
int32_t officialball(DisplayObject* official, DisplayObject* ball)
{
    return BALL_touchofficial(official, ball);
}

// [kind of the neighbour][kind of the moving object]; every handler is
// handed its objects in the order its own parameters name.
const ContactHandler MATRIX[4][4] = {
    {COLL_playerplayer, BALL_touchplayer, COLL_playerofficial, nullptr},
    {ballplayer, nullptr, ballofficial, nullptr},
    {officialplayer, officialball, nullptr, nullptr},
    {COLL_postplayer, BALL_touchpost, nullptr, nullptr},
};

bool shapestouch(const DisplayObject* n, const CollisionShape& ns, const DisplayObject* o, const CollisionShape& os)
{
    // Offsets are whole units and positions 16.16, hence the shifts. The sums are made in 64 bits
    // so that distant objects can't overflow.
    int64_t dx = (int64_t{ns.xoffset} << 16) + n->x - o->x - (int64_t{os.xoffset} << 16);
    int64_t dy = (int64_t{ns.yoffset} << 16) + n->y - o->y - (int64_t{os.yoffset} << 16);
    int64_t ax = dx < 0 ? -dx : dx;
    int64_t ay = dy < 0 ? -dy : dy;
    // The longer side plus half the shorter stands in for the distance without a square root. It
    // is exact along an axis and up to about 12% too long elsewhere: 10 by 10 gives 15, where the
    // true figure is 14.1.
    int64_t d = (ax > ay ? ax + ay / 2 : ay + ax / 2) >> 16;
    if (d > int64_t{ns.radius} + os.radius) return false;
    int32_t nb = (n->z >> 16) + ns.bottom, nt = (n->z >> 16) + ns.top;
    int32_t ob = (o->z >> 16) + os.bottom, ot = (o->z >> 16) + os.top;
    // The spans meet if either end of the object lies within the neighbour's; the last test
    // catches an object that encloses the neighbour. Edges that just meet count as touching.
    return (ot >= nb && ot <= nt) || (ob >= nb && ob <= nt) || (nt >= ob && nt <= ot);
}

int32_t pairtest(DisplayObject* n, DisplayObject* o)
{
    const CollisionRecord* nr = recordof(n);
    const CollisionRecord* orec = recordof(o);
    // Kinds above 3 have no row or column in MATRIX, so they must be turned away before the
    // lookup.
    if (nr == nullptr || orec == nullptr || nr->kind > 3 || orec->kind > 3) return 0;
    bool touch = false;
    // A record can hold two shapes, each used when its flag bit is set. The first pair of shapes
    // to touch is enough, so one handler runs once per pair of objects.
    for (int ni = 0; ni < 2 && !touch; ++ni) {
        if ((nr->flags & (1u << ni)) == 0) continue;
        const CollisionShape& ns = ni == 0 ? nr->shape1 : nr->shape2;
        if ((orec->flags & COLL_SHAPE1) != 0 && shapestouch(n, ns, o, orec->shape1)) touch = true;
        if (!touch && (orec->flags & COLL_SHAPE2) != 0 && shapestouch(n, ns, o, orec->shape2)) touch = true;
    }
    if (!touch) return 0;
    ContactHandler handler = MATRIX[nr->kind][orec->kind];
    return handler != nullptr ? handler(n, o) : 0;
}

void unlink(DisplayObject* object)
{
    if (object->collisionprev != nullptr)
        object->collisionprev->collisionnext = object->collisionnext;
    else if (COLL_listhead == object)
        COLL_listhead = object->collisionnext;
    if (object->collisionnext != nullptr) object->collisionnext->collisionprev = object->collisionprev;
    object->collisionnext = object->collisionprev = nullptr;
}

// Swaps an object with its successor in the list.
void swapnext(DisplayObject* object)
{
    // The object must have a successor; callers test collisionnext or collisionprev before they
    // come here.
    DisplayObject* next = object->collisionnext;
    DisplayObject* prev = object->collisionprev;
    DisplayObject* after = next->collisionnext;
    if (prev != nullptr)
        prev->collisionnext = next;
    else
        COLL_listhead = next;
    next->collisionprev = prev;
    next->collisionnext = object;
    object->collisionprev = next;
    object->collisionnext = after;
    if (after != nullptr) after->collisionprev = object;
}

} // namespace

void COLL_createpool(uint32_t count)
{
    // Any earlier pool is dropped first, which also empties the collision list.
    COLL_destroypool();
    pool = MEM_poolcreate(0, count, sizeof(CollisionRecord));
    if (pool == nullptr) APP_report("COLL_createpool - no memory for %u records", count);
}

void COLL_destroypool()
{
    for (DisplayObject* object = COLL_listhead; object != nullptr;) {
        // Each object is detached before the pool goes, since its record lies in that memory. The
        // successor is read first because the links are cleared on the way.
        DisplayObject* next = object->collisionnext;
        BODY_clear(object, BODY_INCOLLISIONLIST);
        object->collisionrecord = nullptr;
        object->collisionnext = object->collisionprev = nullptr;
        object = next;
    }
    COLL_listhead = nullptr;
    if (pool != nullptr) MEM_pooldestroy(pool);
    pool = nullptr;
}

CollisionRecord* COLL_add(DisplayObject* object)
{
    // The object must not be in the list already: added a second time at the head, it would become
    // its own successor.
    auto* record = pool != nullptr ? static_cast<CollisionRecord*>(MEM_pooltake(pool)) : nullptr;
    if (record == nullptr) {
        APP_report("COLL_add - no collision record left");
        return nullptr;
    }
    *record = {};
    BODY_set(object, BODY_INCOLLISIONLIST);
    object->collisionrecord = record;
    object->collisionprev = nullptr;
    // It enters at the head whatever its y; COLL_resort or COLL_sortall moves it to its place.
    object->collisionnext = COLL_listhead;
    if (COLL_listhead != nullptr) COLL_listhead->collisionprev = object;
    COLL_listhead = object;
    return record;
}

void COLL_remove(DisplayObject* object)
{
    // The flag makes a second removal harmless, so a record isn't given back to the pool twice.
    if (!BODY_has(object, BODY_INCOLLISIONLIST)) return;
    BODY_clear(object, BODY_INCOLLISIONLIST);
    unlink(object);
    if (pool != nullptr && object->collisionrecord != nullptr) MEM_poolgive(pool, object->collisionrecord);
    object->collisionrecord = nullptr;
}

void COLL_setshape(DisplayObject* object, const CollisionShape* shape)
{
    CollisionRecord* record = recordof(object);
    // An object that isn't visible keeps its old shape, so it must be made visible before its
    // shape is set. The shape is copied, and the caller's own needn't outlive the call.
    if (record == nullptr || !BODY_has(object, BODY_VISIBLE)) return;
    record->shape1 = *shape;
    record->flags |= COLL_SHAPE1;
}

void COLL_setshape2(DisplayObject* object, const CollisionShape* shape)
{
    CollisionRecord* record = recordof(object);
    if (record == nullptr || !BODY_has(object, BODY_VISIBLE)) return;
    record->shape2 = *shape;
    record->flags |= COLL_SHAPE2;
}

void COLL_setflags(DisplayObject* object, uint16_t bits)
{
    if (CollisionRecord* record = recordof(object)) record->flags |= bits;
}

void COLL_clearflags(DisplayObject* object, uint16_t bits)
{
    if (CollisionRecord* record = recordof(object)) record->flags &= static_cast<uint16_t>(~bits);
}

uint16_t COLL_getflags(const DisplayObject* object)
{
    const CollisionRecord* record = recordof(object);
    return record != nullptr ? record->flags : 0;
}

void COLL_sortall()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (DisplayObject* object = COLL_listhead; object != nullptr && object->collisionnext != nullptr;) {
            // After a swap the same object is compared with its new successor, so it sinks as far
            // as it must in one pass. The strict comparison leaves equal y values in order, which
            // also lets the loop come to an end.
            if (object->y < object->collisionnext->y) {
                swapnext(object);
                swapped = true;
            } else {
                object = object->collisionnext;
            }
        }
    }
}

void COLL_resort(DisplayObject* object)
{
    if (!BODY_has(object, BODY_INCOLLISIONLIST)) return;
    // Moves this one object and relies on the others being in order already. At most one of the
    // two loops has work to do.
    while (object->collisionprev != nullptr && object->y > object->collisionprev->y)
        swapnext(object->collisionprev);
    while (object->collisionnext != nullptr && object->y < object->collisionnext->y)
        swapnext(object);
}

int32_t COLL_test(DisplayObject* object)
{
    if (!BODY_has(object, BODY_INCOLLISIONLIST)) return 0;
    // The object may have moved since its last test, and both walks below stop at the first
    // neighbour beyond COLL_REACH, which is right only while the list is in order.
    COLL_resort(object);
    if (!BODY_has(object, BODY_COLLIDES)) return 0;
    int32_t result = 0;
    int64_t y = object->y;
    // The link to the next neighbour is read after the handler has run, so a handler that took n
    // off the list would cut the walk short.
    for (DisplayObject* n = object->collisionnext; n != nullptr && y - n->y <= COLL_REACH; n = n->collisionnext)
        if (BODY_has(n, BODY_COLLIDES)) result |= pairtest(n, object);
    for (DisplayObject* n = object->collisionprev; n != nullptr && n->y - y <= COLL_REACH; n = n->collisionprev)
        if (BODY_has(n, BODY_COLLIDES)) result |= pairtest(n, object);
    uint16_t kind = kindof(object);
    // The answers are combined bit by bit, and exactly 1 puts the mover back where he began the
    // frame. His height and his new velocity stay as they are.
    if (result == 1 && (kind == COLL_PLAYER || kind == COLL_OFFICIAL)) {
        if (ActorRecord* actor = ACT_offigure(object)) {
            object->x = actor->framestartx;
            object->y = actor->framestarty;
        }
    }
    return result;
}

int32_t COLL_pairimpulse(DisplayObject* a, DisplayObject* b, int32_t* closing)
{
    int32_t dvx = BODY_vx(b) - BODY_vx(a), dvy = BODY_vy(b) - BODY_vy(a);
    int32_t nx = a->x - b->x, ny = a->y - b->y;
    int64_t dot = ((int64_t{dvx} * nx) >> 16) + ((int64_t{dvy} * ny) >> 16);
    // The line n runs from b to a, so a negative product means the two are already drawing apart
    // and there is nothing to exchange.
    if (dot < 0) return 0;
    int64_t squared = ((int64_t{nx} * nx) >> 16) + ((int64_t{ny} * ny) >> 16);
    int32_t length = FIX_sqrt(static_cast<int32_t>(squared > 0x7FFFFFFF ? 0x7FFFFFFF : squared));
    // Lengths up to 2047 would shift down to 7 or less, so 8 is used; two objects on the same spot
    // then don't divide by zero.
    int32_t q = length > 2047 ? length >> 8 : 8;
    // The velocity of b relative to a is split in two: s is the closing speed along the line of
    // centres and t the part across it.
    int32_t s = perlength(dot, q);
    int64_t cross = ((int64_t{dvx} * ny) >> 16) - ((int64_t{dvy} * nx) >> 16);
    int32_t t = perlength(cross, q);
    if (closing != nullptr) *closing = s;

    // A bonus counts twice, for its owner and against the other: masses 200 and 220 with bonuses
    // 20 and 0 become 220 and 200. The floor of 1 keeps the sum from reaching zero.
    int32_t ma = BODY_mass(a) + BODY_bonus(a) - BODY_bonus(b);
    int32_t mb = BODY_mass(b) + BODY_bonus(b) - BODY_bonus(a);
    if (ma < 1) ma = 1;
    if (mb < 1) mb = 1;
    // The masses are whole units taken as 16.16 values: the 16.16 product with
    // s, divided by the sum with its fraction cut to 8 bits.
    int64_t product = int64_t{s} * (mb - ma / 4);
    // Along the line a gains o and b ends with l, both measured from a's old velocity. With equal
    // masses and s at 65536, l is 24576 and o is 40960, so they part at a quarter of the closing
    // speed.
    int32_t l = static_cast<int32_t>(product / (int64_t{ma + mb} << 8) * 256);
    int32_t o = l + s / 4;

    int32_t avx = BODY_vx(a) + perlength((int64_t{o} * nx) >> 16, q);
    int32_t avy = BODY_vy(a) + perlength((int64_t{o} * ny) >> 16, q);
    // Up to just under a quarter is added at random to a's new velocity. The x and y draws are
    // separate, so his direction shifts as well as his speed.
    int32_t rx = static_cast<int32_t>(RAND_next() & 0x3FFF);
    avx = avx + FX_mul(avx, rx, 16);
    int32_t ry = static_cast<int32_t>(RAND_next() & 0x3FFF);
    avy = avy + FX_mul(avy, ry, 16);
    // b is built up from a's old velocity plus the sideways part t, which stays whole, and the
    // reduced closing part l.
    int32_t bvx = BODY_vx(a) + perlength(((int64_t{t} * ny) >> 16) + ((int64_t{l} * nx) >> 16), q);
    int32_t bvy = BODY_vy(a) + perlength(((int64_t{l} * ny) >> 16) - ((int64_t{t} * nx) >> 16), q);
    COLL_impulse = {avx, avy, BODY_vz(a), bvx, bvy, BODY_vz(b)};

    for (DisplayObject* object : {a, b}) {
        if (kindof(object) != COLL_PLAYER) continue;
        ActorRecord* actor = ACT_offigure(object);
        // Animation 26 is the one the hurdle starts. A player in it, or in 10, has his horizontal
        // result halved while off the ground.
        if (actor == nullptr || (actor->currentanim != 10 && actor->currentanim != 26)) continue;
        bool isa = object == a;
        if (object->z > 0) {
            (isa ? COLL_impulse.avx : COLL_impulse.bvx) /= 2;
            (isa ? COLL_impulse.avy : COLL_impulse.bvy) /= 2;
        }
        if (BODY_vz(object) > 0 && actor->impactthisframe != 0) {
            COLL_impulse.avz = 0;
            COLL_impulse.bvz /= 2;
        }
    }
    return 1;
}

int32_t COLL_playerplayer(DisplayObject* fa, DisplayObject* fb)
{
    int32_t s = 0;
    // The velocities are worked out before any of the rules below, but a return ahead of
    // takeimpulse leaves them unused.
    if (COLL_pairimpulse(fa, fb, &s) == 0) return 0;
    ActorRecord* a = playerof(fa);
    ActorRecord* b = playerof(fb);
    if (a == nullptr || b == nullptr) return 0;
    // The impact grows with closing speed and weight: s of 126000 gives 30, and masses adding up
    // to 416 give 13 more, so 43.
    int32_t r = s / 4200;
    if (r < 10) r = 10;
    r += (BODY_mass(fa) + BODY_mass(fb)) / 32;

    if (balllive() && !playover()) {
        // The hit that ended the play is felt at full strength, as 60 is where the strength
        // reaches 1.0. Impacts under 17 aren't felt.
        if (((a->flags2 | b->flags2) & ACTF2_ENDEDPLAY) != 0 && r < 60) r = 60;
        if (r >= 17) {
            float strength = static_cast<float>(r < 60 ? r : 60) / 60.0f;
            hitfeel(a, fb, strength, (a->flags2 & ACTF2_ENDEDPLAY) != 0);
            hitfeel(b, fa, strength, (b->flags2 & ACTF2_ENDEDPLAY) != 0);
        }
    }

    bool pa = paired(a), pb = paired(b);
    if (pa && pb) return 0;
    if (pa != pb) {
        ActorRecord* holder = pa ? a : b;
        ActorRecord* other = pa ? b : a;
        // When the one in the paired animation isn't being updated, the other is thrown straight
        // away from him: gently if in the air, otherwise at 73018, or about one time in ten at
        // double that with a knock-down. When he is the one being updated, the ordinary contact
        // rules follow.
        if (holder != ACT_updating) {
            int32_t speed = 18254;
            if (other->figure->z <= 0) speed = RAND_range(100) < 10 ? 146037 : 73018;
            FieldVector away = {};
            PHYS_anglevector(
                PHYS_vectorangle({other->figure->x - holder->figure->x, other->figure->y - holder->figure->y}), &away,
                speed);
            BODY_vx(other->figure) = away.x;
            BODY_vy(other->figure) = away.y;
            if (speed == 146037) TACKLE_knockdown(other);
            return 1;
        }
    }

    if (a->team != b->team) {
        // With one offensive player in the pair, a becomes that player, and the carrier and target
        // tests below look at a alone.
        if ((a->flags & ACTF_OFFENCE) == 0 && (b->flags & ACTF_OFFENCE) != 0) {
            std::swap(a, b);
            std::swap(fa, fb);
            // The impulse results follow their objects.
            std::swap(COLL_impulse.avx, COLL_impulse.bvx);
            std::swap(COLL_impulse.avy, COLL_impulse.bvy);
            std::swap(COLL_impulse.avz, COLL_impulse.bvz);
        }
        // impact adds up over contacts, while impactthisframe holds just the latest one.
        a->impact = static_cast<int16_t>(a->impact + r);
        b->impact = static_cast<int16_t>(b->impact + r);
        a->impactthisframe = b->impactthisframe = static_cast<int16_t>(r);
        a->opponent = b;
        b->opponent = a;
        if (a == ONF_play.carrier) {
            // The spot is marked before the tackle is tried, so it is taken where the contact came
            // and not where he ends up.
            CARRY_markprogress(a);
            int32_t chance = 100;
            bool tackled = false;
            // A defender gets no new attempt until his cooldown is back at zero. Contact in
            // between goes down the broken-tackle branch, with chance still at 100.
            if (b->tacklecooldown == 0) {
                b->tacklecooldown = 3;
                int32_t op = frontopcode(a);
                if (op == 6 || op == 26) {
                    TACKLE_hitsound(a, 0);
                } else if (op != 5) {
                    int32_t strength = TACKLE_strength(a, b, &chance);
                    // A strength of 35 succeeds on draws up to 75 of 150, about half the time. The
                    // -9999 for an impossible tackle can't succeed on any draw.
                    tackled = strength + 40 >= static_cast<int32_t>(RAND_range(150));
                }
            }
            if (tackled) {
                TACKLE_hitsound(a, 1);
                // An answer of 1 means the velocities have been set already, so the exchange must
                // not be copied over them.
                if (TACKLE_resolve(a, b, chance) == 1) return 0;
            } else {
                // Breaking free wears down his break-tackle rating by time and impact: 2 ticks at
                // impact 43 take 28, stopping at 0.
                int32_t loss = VIEW_frameticks * r / 3;
                a->breaktackle = static_cast<uint8_t>(a->breaktackle > loss ? a->breaktackle - loss : 0);
                if (fb->y < fa->y && (GAME_play.flags & PLAY_KICKPLAY) != 0) {
                    COLL_impulse.avy /= 2;
                    COLL_impulse.bvy /= 2;
                }
                SND_trackmarker(2);
                ++ONF_play.brokentackles;
                if (balllive()) SND_playfx(22 + static_cast<int32_t>(RAND_range(3)), 120, 16);
                if (chance == 0) return 1;
            }
        } else {
            TACKLE_hitsound(a, 0);
            // In the arcade style a receiver may be knocked back while the pass is still in the
            // air. A defender facing within 45 degrees of him manages it about 83% of the time,
            // and otherwise about 62%.
            if (GAME_state.style == 1 && a == ONF_play.target && ONF_play.ballstate == BALL_PASSED && !lowered(a) &&
                (frontopcode(b) == 5 || frontopcode(b) == 31)) {
                int32_t toward = PHYS_vectorangle({fa->x - fb->x, fa->y - fb->y});
                bool facing = std::abs(ANGLE_fold(ACT_getfacing(b), toward)) < 512;
                if (static_cast<int32_t>(RAND_range(facing ? 120 : 160)) < 100) TACKLE_knockback(a, b);
            }
            // Opponents meeting away from the carrier have their impacts counted but don't
            // exchange velocities here.
            return 0;
        }
    } else if ((a->flags & ACTF_OFFENCE) != 0 && (GAME_play.flags & PLAY_PRESNAP) != 0) {
        // Before the snap, offensive teammates may overlap without pushing one another.
        return 0;
    }
    takeimpulse(fa, fb);
    return 1;
}

int32_t COLL_playerofficial(DisplayObject* player, DisplayObject* official)
{
    int32_t s = 0;
    if (COLL_pairimpulse(player, official, &s) == 0) return 0;
    int32_t impact = s / 4800;
    if (impact < 10) impact = 10;
    if (ActorRecord* o = ACT_offigure(official)) {
        o->impact = static_cast<int16_t>(o->impact + impact);
        o->impactthisframe = static_cast<int16_t>(impact);
        // An official's opponent is recorded only when the other object is a player, so no stale
        // one is left from an earlier contact.
        o->opponent = kindof(player) == COLL_PLAYER ? ACT_offigure(player) : nullptr;
    }
    if (kindof(player) == COLL_PLAYER)
        hitfeel(ACT_offigure(player), official, static_cast<float>(impact > 50 ? impact : 50) * 0.02f, false);
    takeimpulse(player, official);
    return 1;
}

int32_t COLL_postplayer(DisplayObject* post, DisplayObject* player)
{
    int32_t nx = post->x - player->x, ny = post->y - player->y;
    int32_t vx = BODY_vx(player), vy = BODY_vy(player);
    int64_t dot = ((int64_t{vx} * nx) >> 16) + ((int64_t{vy} * ny) >> 16);
    // Unlike the player exchange, a product of exactly zero counts as no contact: he must be
    // moving towards the post.
    if (dot <= 0) return 0;
    int64_t squared = ((int64_t{nx} * nx) >> 16) + ((int64_t{ny} * ny) >> 16);
    int32_t length = FIX_sqrt(static_cast<int32_t>(squared > 0x7FFFFFFF ? 0x7FFFFFFF : squared));
    int32_t q = length > 2047 ? length >> 8 : 8;
    int32_t s = perlength(dot, q);
    // Back along the line of centres with 18/16 of the speed it came in.
    int32_t back = s + s * 18 / 16;
    // The post stays put, so he takes the whole bounce: an inward speed of 160 makes back 340 and
    // leaves 180 outward. His speed along the post is unchanged.
    BODY_vx(player) = vx - perlength((int64_t{back} * nx) >> 16, q);
    BODY_vy(player) = vy - perlength((int64_t{back} * ny) >> 16, q);
    int32_t impact = s / 3800;
    impact = impact < 15 ? 15 : impact > 80 ? 80 : impact;
    ActorRecord* actor = ACT_offigure(player);
    if (actor != nullptr) {
        hitfeel(actor, post, static_cast<float>(impact) / 80.0f, false);
        // At 15, the lowest value, he keeps his feet; a closing speed of 60800 or more makes 16
        // and pushes him down. The carrier and players already on a lowered opcode are spared.
        if (impact > 15 && actor != ONF_play.carrier && !lowered(actor)) TACKLE_pushdown(actor);
    }
    return 1;
}

namespace {

// The goal posts and the pairs enter the collision list and set their shapes.
[[maybe_unused]] const bool scenehookset = [] {
    // The hooks are filled in by the initialiser of a constant that nothing reads, so scene code
    // can reach these functions without an explicit setup call.
    SCENE_hooks.collisionadd = COLL_add;
    SCENE_hooks.setshape = COLL_setshape;
    SCENE_hooks.setshape2 = COLL_setshape2;
    return true;
}();

} // namespace
