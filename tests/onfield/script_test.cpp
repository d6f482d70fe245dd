// Plays into queues: the script decoder against the record writer, the team
// set-up's entries and draws, and the weighted choice.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/play.h"
#include "onfield_fixture.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "scene/anim.h"
#include "support/books.h"

#include <algorithm>

#include <vector>

namespace {

using onfieldtest::FieldTest;
using support::write_play;

// Installs a play as the current play of side 0.
class ScriptTest : public FieldTest {
protected:
    void install(const support::PlayScript& play)
    {
        bytes = write_play(play);
        GAME_teams[0].currentplay = {bytes.data(), bytes.size()};
    }
    void TearDown() override
    {
        GAME_teams[0].currentplay = {};
        FieldTest::TearDown();
    }
    std::vector<uint8_t> bytes;
};

TEST_F(ScriptTest, DecodesTheNthMatchOfASlotsList)
{
    support::PlayScript play;
    play.slots[0] = {{29, 5}, {2, 1, 2, 3}};
    play.slots[1] = {{25, 4, 8, 0}, {29, 6}, {55}, {29, 7}};
    install(play);
    AssignmentEntry out = {};
    struct Case {
        int32_t slot, opcode, n, result;
        uint8_t arg;
    };
    for (Case c : {Case{1, 29, 0, 0, 6}, Case{1, 29, 1, 1, 7}, Case{0, 2, 0, 0, 1}, Case{1, 29, 2, 0xFFFF, 0},
                   Case{0, 25, 0, 0xFFFF, 0}, Case{2, 0, 0, -1, 0}}) {
        out = {};
        EXPECT_EQ(ASGN_findscriptcmd(0, c.slot, c.opcode, c.n, &out), c.result) << c.slot << " " << c.n;
        if (c.result >= 0 && c.result != 0xFFFF) {
            EXPECT_EQ(out.args[0], c.arg);
        }
    }
    EXPECT_EQ(ASGN_playhasopcode(0, 55), 1);
    EXPECT_EQ(ASGN_playhasopcode(0, 33), 0);
}

TEST_F(ScriptTest, UnscriptedMalformedAndCutShortScripts)
{
    AssignmentEntry out = {};
    GAME_teams[0].currentplay = {};
    EXPECT_EQ(ASGN_findscriptcmd(0, 0, 0, 0, &out), 0xFFFF);

    support::PlayScript play;
    play.scripted = false;
    play.slots[0] = {{29, 5}};
    install(play);
    EXPECT_EQ(ASGN_findscriptcmd(0, 0, 29, 0, &out), 0xFFFF);

    play.scripted = true;
    play.slots[0] = {{70}};
    install(play);
    EXPECT_EQ(ASGN_findscriptcmd(0, 0, 29, 0, &out), -1);

    play.slots[0] = std::vector<std::vector<uint8_t>>(9, {29, 1});
    install(play);
    EXPECT_EQ(ASGN_findscriptcmd(0, 1, 29, 0, &out), -1);
    play.slots[0] = std::vector<std::vector<uint8_t>>(8, {29, 1});
    play.slots[1] = {{29, 9}};
    install(play);
    EXPECT_EQ(ASGN_findscriptcmd(0, 1, 29, 0, &out), 0);

    // A record cut inside a command's arguments.
    bytes.resize(bytes.size() - 1);
    GAME_teams[0].currentplay = {bytes.data(), bytes.size()};
    EXPECT_EQ(ASGN_findscriptcmd(0, 1, 29, 0, &out), -1);
}

TEST_F(ScriptTest, ArgumentsBeyondTheLimitsDecodeAsIdle)
{
    support::PlayScript play;
    play.slots[0] = {{29, 200}};
    install(play);
    AssignmentLimits kept = ASGN_table.limits[29];
    ASGN_table.limits[29] = {{100, 255, 255}};
    AssignmentEntry out = {};
    EXPECT_EQ(ASGN_findscriptcmd(0, 0, 29, 0, &out), 0);
    EXPECT_EQ(out.opcode, 0);
    ASGN_table.limits[29] = kept;
}

TEST_F(ScriptTest, TeamSetUpQueuesFalseStartChancesAndSeededLineUps)
{
    support::RunConfig config = onfieldtest::basic_config(77);
    // Defence: slot 0 shows a blitz marker, slots 3..6 are linebackers, slot 9 aligns on receiver 4.
    config.plays[1].slots[0] = {{55}};
    config.plays[1].slots[9] = {{25, 4, 0x0C, 0}};
    for (uint32_t slot = 3; slot <= 6; ++slot)
        config.formations[1].ids[slot] = static_cast<uint8_t>(ROLE_LOLB + slot - 3);
    // The false-start chances start at the set-up and draw before the
    // defence's line-up.
    config.penaltylevels = {{7, 8}};
    rig->setup(config);

    for (uint32_t slot = 0; slot < 11; ++slot) {
        AssignmentEntry out = {};
        bool chance = ASGN_findqueued(0, static_cast<int32_t>(slot), 39, 0, &out) == 0;
        EXPECT_EQ(chance, slot >= 6) << slot;
    }
    // The draws in set-up order: the offence's five false-start chances, each
    // started twice (appended to an empty queue, then as the front entry),
    // each start drawing its pause and its roll at level 8 (none ends at once:
    // all five stay queued); then the defence's blitzes, slot 0 (60 in 100)
    // and each linebacker (30 in 100).
    RAND_setseed(77);
    for (uint32_t start = 0; start < 10; ++start) {
        RAND_range(12);
        RAND_range(8);
    }
    bool blitz[11] = {};
    blitz[0] = RAND_range(100) < 60;
    for (uint32_t slot = 3; slot <= 6; ++slot)
        blitz[slot] = RAND_range(100) < 30;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        AssignmentEntry out = {};
        ASSERT_EQ(ASGN_findqueued(1, static_cast<int32_t>(slot), 30, 0, &out), 0) << slot;
        EXPECT_EQ(out.args[0], slot == 9 ? 0 : blitz[slot] ? 2 : 255) << slot;
        if (slot == 9) {
            EXPECT_EQ(out.args[1], 4);
        }
    }
    EXPECT_EQ(ONF_play.analysis.plan[PLAN_DEFENCEMAN], 0);
}

TEST(ChoiceTest, WalksBackFromTheLastWeight)
{
    const uint8_t none[3] = {0, 0, 0};
    ASGN_setchoices(3, none);
    uint32_t seed = RAND_getseed();
    EXPECT_EQ(ASGN_drawchoice(), 0u);
    EXPECT_EQ(RAND_getseed(), seed); // no draw

    const uint8_t weights[4] = {5, 0, 3, 2};
    ASGN_setchoices(4, weights);
    RAND_setseed(1234);
    uint32_t counts[4] = {};
    std::vector<uint32_t> draws;
    for (int i = 0; i < 200; ++i)
        ++counts[ASGN_drawchoice()];
    EXPECT_EQ(counts[1], 0u);
    RAND_setseed(1234);
    for (int i = 0; i < 200; ++i) {
        int32_t r = static_cast<int32_t>(RAND_range(10));
        uint32_t expected = r < 2 ? 3 : r < 5 ? 2 : 0; // walking back: 2 for entry 3, then 3 for entry 2
        draws.push_back(expected);
    }
    RAND_setseed(1234);
    for (uint32_t expected : draws)
        EXPECT_EQ(ASGN_drawchoice(), expected);

    std::vector<uint8_t> many(200, 0);
    many[160] = 9; // beyond the 150 kept
    ASGN_setchoices(200, many.data());
    EXPECT_EQ(ASGN_drawchoice(), 0u);
}

} // namespace

namespace {

class AlignTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        support::RunConfig config = onfieldtest::basic_config(9);
        config.plays[1].word = 0x0010 | 0x01; // alignment toggle allowed, kind 1
        config.plays[1].slots[0] = {{55}};
        rig->setup(config);
        for (uint32_t slot = 0; slot < 11; ++slot)
            defence(slot)->currentanim = ANIMKEY_STAND;
    }
    uint8_t arg1(uint32_t slot) const { return defence(slot)->queue[0].args[0]; }
};

TEST_F(AlignTest, TogglesRewriteLineUpEntriesButKeepBlitzes)
{
    defence(3)->queue[0].args[0] = 2; // a shown blitz
    defence(5)->queue[0].args[0] = 255;
    defence(4)->currentanim = 1; // still getting up: left alone
    uint8_t before4 = arg1(4);
    ASGN_defalignon();
    EXPECT_EQ(ASGN_alignment, 1);
    EXPECT_EQ(arg1(5), 0);
    EXPECT_EQ(arg1(3), 2);
    EXPECT_EQ(arg1(4), before4);
    ASGN_defalignoff();
    EXPECT_EQ(arg1(5), 1);
    EXPECT_EQ(arg1(3), 2);

    // Kind 1 forces its slots, blitz or not; slot 4 is not among them.
    ASGN_defalignon();
    ASGN_defapplyalign();
    EXPECT_EQ(arg1(3), 0);
    EXPECT_EQ(defence(3)->queue[0].args[1], 255);
    EXPECT_EQ(arg1(4), before4);
}

TEST_F(AlignTest, CelebrationsAreRefusedLateInTheHalfAndQueuedBehindBusyPlayers)
{
    ActorRecord* p = offence(4);
    GAME_state.kind = 8;
    GAME_state.period = 4;
    GAME_state.timeleft = 100;
    GAME_play.flags = PLAY_GAMECLOCK;
    EXPECT_EQ(ASGN_startcelebration(p, 2), 0);
    GAME_play.flags = 0;
    EXPECT_EQ(ASGN_startcelebration(p, 2), 0) << "its animation group is not loaded";
    ANIM_loadresident(55); // kinds 2 and 3
    ANIM_loadresident(56);
    AssignmentEntry busy = {4, {0, 0, 0}};
    ASGN_clear(p);
    ASGN_replace(p, &busy);
    EXPECT_EQ(ASGN_startcelebration(p, 2), 1);
    EXPECT_EQ(p->queue[0].opcode, 4);
    EXPECT_EQ(p->queue[1].opcode, 51);
    EXPECT_EQ(p->queue[1].args[0], 2);
    ACT_updating = p;
    EXPECT_EQ(ASGN_startcelebration(p, 3), 1);
    ACT_updating = nullptr;
    EXPECT_EQ(p->queue[0].opcode, 51);
    GAME_state.kind = GAMEKIND_PRACTICE;
    EXPECT_EQ(ASGN_startcelebration(p, 3), 0);
    ANIM_unload(55);
    ANIM_unload(56);
}

} // namespace

namespace {

TEST_F(AlignTest, NextVariantCyclesThroughPlaysOfTheSameFormation)
{
    support::PlaybookDesc books[2] = {support::installed_book(0), support::installed_book(1)};
    const support::BookPlay base = books[1].plays[0];
    struct Variant {
        uint8_t formation, variant;
    };
    books[1].plays.clear();
    // A defence play's formation byte and variant lie over its name's index
    // and its first receiver byte.
    for (Variant v : {Variant{7, 1}, Variant{8, 2}, Variant{7, 3}, Variant{7, 2}}) {
        support::BookPlay play = base;
        play.nameindex = v.formation;
        play.script.receivers[0] = v.variant;
        books[1].plays.push_back(play);
    }
    support::install_books(books[0], books[1]);
    GAME_teams[1].currentplay = PLAY_getplay(1, 0);
    GAME_teams[1].playindex = 0;
    // Each new variant puts the defence's formation on the field again: with
    // fatigue off that leaves every player fresh.
    GAME_state.fatigueon = 0;
    auto placed = [] {
        bool fresh = GAME_teams[1].game[0].fatigue == 0;
        GAME_teams[1].game[0].fatigue = 7;
        return fresh;
    };
    placed();
    ASGN_defnextvariant();
    EXPECT_EQ(GAME_teams[1].playindex, 3);
    EXPECT_TRUE(placed());
    ASGN_defnextvariant();
    EXPECT_EQ(GAME_teams[1].playindex, 2);
    EXPECT_TRUE(placed());
    ASGN_defnextvariant();
    EXPECT_EQ(GAME_teams[1].playindex, 0);
    EXPECT_TRUE(placed());

    books[1].plays[0].script.receivers[0] = 0; // no variant: nothing changes
    support::install_books(books[0], books[1]);
    GAME_teams[1].currentplay = PLAY_getplay(1, 0);
    ASGN_defnextvariant();
    EXPECT_EQ(GAME_teams[1].playindex, 0);
    EXPECT_FALSE(placed());
    GAME_teams[1].game[0].fatigue = 0;
}

} // namespace
