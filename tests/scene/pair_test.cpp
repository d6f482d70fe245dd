// Paired engagement animations with the on-field actors and the demo banks:
// the measured variants, the weighted choice of a fitting variant, the
// refusals of a start, and the leader's and follower's state machines.
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "onfield/user.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/pair.h"
#include "support/anim_banks.h"
#include "support/heap_fixture.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t YARD = 1 << 20;

class Pairs : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20, 4096);
        banks = std::make_unique<support::AnimBanks>();
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        COLL_createpool(COLL_RECORDS);
        ACT_createall(22, layer);
        savedticks = VIEW_frameticks;
        VIEW_frameticks = 1;
        a = ACT_slots[0][3];
        b = ACT_slots[1][5];
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    void TearDown() override
    {
        VIEW_frameticks = savedticks;
        ACT_freeall();
        COLL_destroypool();
        OBJ_shutdown();
        banks.reset();
        support::heap_stop(true);
    }

    // B at the origin facing +y, A a yard and a half ahead of him facing back.
    void facing()
    {
        b->figure->x = b->figure->y = 0;
        a->figure->x = 0;
        a->figure->y = 3 * YARD / 2;
        ACT_setfacing(b, 0);
        ACT_setfacing(a, 2048);
    }
    // An entry that fits the pair of facing().
    static PairAnimEntry fitting(uint8_t slot, uint8_t variant)
    {
        PairAnimEntry e = {};
        e.clip[4] = variant;
        e.slot = slot;
        e.distance = 3 * YARD / 2;
        e.bearing = 0;
        e.turn = 2048;
        e.distancetolerance = e.distance / 2;
        e.bearingtolerance = PAIR_BEARINGTOLERANCE;
        e.turntolerance = PAIR_TURNTOLERANCE;
        return e;
    }

    std::unique_ptr<support::AnimBanks> banks;
    DisplayLayer* layer = nullptr;
    ActorRecord* a = nullptr;
    ActorRecord* b = nullptr;
    uint16_t savedticks = 0;
};

TEST_F(Pairs, LoadMeasuresTheVariantsOfKey61WithTheScratchFigure)
{
    ASSERT_NE(PAIR_state.scratch, nullptr);
    EXPECT_EQ(PAIR_state.leadhold[0], 60);
    EXPECT_EQ(PAIR_state.leadhold[1], 0);
    EXPECT_EQ(PAIR_state.followhold[0], 60);
    PAIR_load();
    EXPECT_EQ(static_cast<CharacterHead*>(PAIR_state.scratch->instance)->scale, PAIR_SCALE);
    // The demo banks hold variants 0, 1 (bank 16) and 2, 3 (bank 20) of key 61.
    ASSERT_EQ(PAIR_state.count, 4u);
    std::vector<uint8_t> variants;
    for (uint32_t i = 0; i < PAIR_state.count; ++i) {
        const PairAnimEntry& e = PAIR_state.entries[i];
        variants.push_back(e.clip[4]);
        EXPECT_EQ(e.distancetolerance, e.distance / 2);
        EXPECT_EQ(e.bearingtolerance, 853);
        EXPECT_EQ(e.turntolerance, 568);
        EXPECT_EQ(e.spare, 6);
    }
    std::sort(variants.begin(), variants.end());
    EXPECT_EQ(variants, (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(Pairs, NoFittingEntryGivesMinusOne)
{
    facing();
    PAIR_state.count = 2;
    PAIR_state.entries[0] = fitting(0, 0);
    PAIR_state.entries[0].distance = 6 * YARD; // too far
    PAIR_state.entries[0].distancetolerance = 3 * YARD / 2;
    PAIR_state.entries[1] = fitting(0, 1);
    PAIR_state.entries[1].turn = 1024; // turned a quarter away
    EXPECT_EQ(PAIR_choose(a, b), -1);
    PAIR_state.count = 0;
    EXPECT_EQ(PAIR_choose(a, b), -1);
}

// With no on-field players in the program the hooks are unset: a fitting entry
// is not chosen, and neither a start nor the leader's start moves anything.
TEST_F(Pairs, WithTheActorHooksUnsetNothingIsChosenOrStarted)
{
    facing();
    PAIR_state.count = 1;
    PAIR_state.entries[0] = fitting(0, 0);
    const PairHooks hooks = PAIR_hooks;
    PAIR_hooks = {};
    EXPECT_EQ(PAIR_choose(a, b), -1);
    const AssignmentEntry froma = a->queue[0], fromb = b->queue[0];
    const int32_t ax = a->figure->x, ay = a->figure->y;
    PAIR_start(a, b, 0);
    EXPECT_EQ(a->queue[0].opcode, froma.opcode);
    EXPECT_EQ(b->queue[0].opcode, fromb.opcode);
    a->queue[0] = {PAIR_LEADOPCODE, {b->slot, 0, 0}};
    EXPECT_EQ(PAIR_leadstart(a), 0);
    EXPECT_EQ(a->scratch[PAIR_PARTNER], ACT_NOREF);
    EXPECT_EQ(a->figure->x, ax);
    EXPECT_EQ(a->figure->y, ay);
    PAIR_release(a);
    a->queue[0] = froma;
    PAIR_hooks = hooks;
    EXPECT_EQ(PAIR_choose(a, b), 0) << "set again, the fitting entry is chosen";
}

TEST_F(Pairs, FixedSlotEntriesAreChosenFourTimesToThree)
{
    facing();
    PAIR_state.count = 3;
    PAIR_state.entries[0] = fitting(0, 0);                          // a fixed slot: weight 20
    PAIR_state.entries[1] = fitting(uint8_t(ANIM_fixedslots()), 1); // swappable: 15
    PAIR_state.entries[2] = fitting(0, 2);
    PAIR_state.entries[2].bearing = 2048; // behind him: never
    RAND_setseed(31337);
    uint32_t counts[3] = {};
    for (int draw = 0; draw < 14000; ++draw) {
        const int32_t chosen = PAIR_choose(a, b);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, 3);
        ++counts[chosen];
    }
    EXPECT_EQ(counts[2], 0u);
    EXPECT_NEAR(double(counts[0]) / double(counts[1]), 4.0 / 3.0, 0.08);
}

TEST_F(Pairs, StartIsRefusedByTheRunningOpcodes)
{
    struct Case {
        uint8_t aop, bop;
        int32_t bvz;
        int32_t started;
    };
    const Case cases[] = {{5, 0, 0, 0}, {6, 0, 0, 0},  {26, 0, 0, 0}, {0, 6, 0, 0}, {0, 26, 0, 0},
                          {0, 5, 0, 0}, {0, 5, -4, 0}, {0, 5, 4, 1},  {0, 0, 0, 1}, {1, 2, 0, 1}};
    facing();
    PAIR_state.count = 1;
    PAIR_state.entries[0] = fitting(0, 0);
    for (const Case& c : cases) {
        ASGN_clear(a);
        ASGN_clear(b);
        a->flags = b->flags = 0;
        a->queue[0].opcode = c.aop;
        b->queue[0].opcode = c.bop;
        BODY_vz(b->figure) = c.bvz;
        EXPECT_EQ(PAIR_start(a, b, 0), c.started) << int(c.aop) << " " << int(c.bop) << " " << c.bvz;
        if (c.started) {
            EXPECT_EQ(b->queue[0].opcode, PAIR_LEADOPCODE);
            EXPECT_EQ(b->queue[0].args[0], a->slot);
            EXPECT_EQ(b->queue[0].args[1], 0);
            EXPECT_EQ(a->queue[0].opcode, PAIR_FOLLOWOPCODE);
            EXPECT_EQ(a->queue[0].args[0], b->slot);
            EXPECT_NE(a->flags & ACTF_SEQUENCE, 0);
            EXPECT_NE(b->flags & ACTF_SEQUENCE, 0);
        } else {
            EXPECT_EQ(a->queue[0].opcode, c.aop);
            EXPECT_EQ(b->queue[0].opcode, c.bop);
        }
    }
}

TEST_F(Pairs, TheLeaderPlacesBothAndRumbles)
{
    facing();
    a->figure->x = YARD / 4; // a little off his line
    PAIR_state.count = 1;
    PAIR_state.entries[0] = fitting(0, 0);
    b->impact = 80;
    // Both are human players, so both controllers feel it.
    a->controller = 0x40 | 1;
    b->controller = 0x40 | 2;
    static std::vector<std::string> felt;
    felt.clear();
    USER_vibration = [](int32_t slot, int32_t strength, int32_t time) {
        felt.push_back(std::to_string(slot) + ":" + std::to_string(strength) + "," + std::to_string(time));
    };
    ASSERT_EQ(PAIR_start(a, b, 0), 1);
    USER_vibration = nullptr;
    a->controller = b->controller = 0;
    // Each by his own impact: 80 gives 60 + 40 and 6 + 8, none 60 and 6.
    EXPECT_EQ(felt, (std::vector<std::string>{"2:100,14", "1:60,6"}));
    // The leader moved so that the partner stands distance + distance / 8 away.
    const int64_t dx = int64_t{a->figure->x} - b->figure->x, dy = int64_t{a->figure->y} - b->figure->y;
    const double length = std::sqrt(double(dx * dx + dy * dy));
    EXPECT_NEAR(length, double(3 * YARD / 2 + 3 * YARD / 16), YARD / 64.0);
    EXPECT_EQ(ACT_getfacing(a), (ACT_getfacing(b) + 2048) & 0xFFF);
    EXPECT_EQ(a->figure->motion[0], 0);
}

TEST_F(Pairs, LeaderAndFollowerRunTheirStatesToTheHandOver)
{
    facing();
    PAIR_state.count = 1;
    PAIR_state.entries[0] = fitting(0, 0);
    ASSERT_EQ(PAIR_start(a, b, 0), 1);
    ActorRecord* leader = b;
    ActorRecord* follower = a;
    EXPECT_EQ(leader->scratch[PAIR_STATE], 0);
    EXPECT_EQ(follower->scratch[PAIR_STATE], 0);

    // A locked figure cannot start the clip yet: the leader waits in state 0.
    leader->figure->scriptflags |= 0x01;
    EXPECT_EQ(PAIR_leadupdate(leader), 0);
    EXPECT_EQ(leader->scratch[PAIR_STATE], 0);
    leader->figure->scriptflags &= uint8_t(~0x01);

    // Both clips start: the leader's key 61 and the follower's key 62.
    EXPECT_EQ(PAIR_leadupdate(leader), 0);
    EXPECT_EQ(leader->scratch[PAIR_STATE], 1);
    EXPECT_EQ(follower->scratch[PAIR_STATE], 1);
    EXPECT_EQ(leader->currentanim, PAIR_LEADKEY);
    EXPECT_EQ(follower->currentanim, PAIR_FOLLOWKEY);
    EXPECT_NE(leader->figure->scriptflags & 0x01, 0);

    // While the clips play (script bit 1) both wait.
    leader->figure->scriptflags |= 0x02;
    follower->figure->scriptflags |= 0x02;
    EXPECT_EQ(PAIR_leadupdate(leader), 0);
    EXPECT_EQ(PAIR_followupdate(follower), 0);
    EXPECT_EQ(leader->scratch[PAIR_STATE], 1);

    // Clips over: the hold of selector 0 (60 ticks), and the follower leaves the collision tests.
    leader->figure->scriptflags &= uint8_t(~0x02);
    follower->figure->scriptflags &= uint8_t(~0x02);
    follower->figure->collisionflags |= OBJ_COLLIDES;
    EXPECT_EQ(PAIR_leadupdate(leader), 0);
    EXPECT_EQ(PAIR_followupdate(follower), 0);
    EXPECT_EQ(leader->scratch[PAIR_STATE], 2);
    EXPECT_EQ(leader->scratch[PAIR_HOLD], 60);
    EXPECT_EQ(follower->scratch[PAIR_HOLD], 60);
    EXPECT_EQ(follower->figure->collisionflags & OBJ_COLLIDES, 0);

    VIEW_frameticks = 15;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(PAIR_leadupdate(leader), 0) << frame; // 45, 30, 15, 0: not negative yet
        EXPECT_EQ(PAIR_followupdate(follower), 0) << frame;
    }
    EXPECT_EQ(PAIR_leadupdate(leader), 1);
    EXPECT_EQ(leader->queue[0].opcode, 6);
    EXPECT_EQ(leader->queue[0].args[1], follower->slot);
    EXPECT_EQ(PAIR_followupdate(follower), 1);
    EXPECT_EQ(follower->queue[0].opcode, 6);
    EXPECT_EQ(follower->queue[0].args[1], 0);
    auto* record = static_cast<CollisionRecord*>(leader->figure->collisionrecord);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shape1.bottom, -26);
    EXPECT_EQ(record->shape1.radius, 10);
}

TEST_F(Pairs, ScriptBitTwoEndsTheLeaderAtOnceAndReleaseClearsThePair)
{
    facing();
    PAIR_state.count = 1;
    PAIR_state.entries[0] = fitting(0, 0);
    ASSERT_EQ(PAIR_start(a, b, 0), 1);
    EXPECT_EQ(PAIR_leadupdate(b), 0);
    ASSERT_EQ(b->scratch[PAIR_STATE], 1);
    b->figure->scriptflags = uint8_t((b->figure->scriptflags & ~0x02) | 0x04);
    EXPECT_EQ(PAIR_leadupdate(b), 1);
    EXPECT_EQ(b->flags & ACTF_SEQUENCE, 0);
    EXPECT_EQ(b->figure->scriptflags & 0x01, 0);
    EXPECT_EQ(b->queue[0].opcode, PAIR_LEADOPCODE); // the dispatch pops it

    EXPECT_EQ(PAIR_release(a), 1);
    EXPECT_EQ(a->flags & ACTF_SEQUENCE, 0);
    EXPECT_EQ(a->figure->scriptflags & 0x01, 0);
    // The assignment table's rows 52 and 53 are the pair's.
    EXPECT_EQ(ASGN_table.handlers[52].start, PAIR_leadstart);
    EXPECT_EQ(ASGN_table.handlers[53].update, PAIR_followupdate);
    EXPECT_EQ(ASGN_table.handlers[53].interruptible, PAIR_release);
}

} // namespace
