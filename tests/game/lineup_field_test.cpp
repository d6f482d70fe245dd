// The players on the field and a play's assignments loaded at the snap: the
// ratings a player takes onto the field, a team with nobody to put there,
// the queues from the play's scripts with their leading pauses, and the
// flipped play's receiver swap and defensive pairs, and the demo books' sides
// each lined up on its own side of the ball.
#include "devdata/demoset.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/play.h"
#include "plays/playbook.h"
#include "scene/anim.h"
#include "support/books.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t ROUTE = 10; // a command whose first argument survives both mirrors

class LineupField : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig = std::make_unique<support::PlayRig>();
        config.situation.line = -20 * 0x100000;
        for (uint32_t slot = 0; slot < 11; ++slot) {
            int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48);
            config.formations[0].spots[slot] = {x, -16};
            config.formations[0].ids[slot] = static_cast<uint8_t>(ROLE_QB + slot);
            config.formations[1].spots[slot] = {x, -32};
            config.formations[1].ids[slot] = static_cast<uint8_t>(ROLE_LE + slot);
            // Each slot's script names its slot.
            config.plays[0].slots[slot] = {{ROUTE, static_cast<uint8_t>(slot), 0, 3}};
            config.plays[1].slots[slot] = {{ROUTE, static_cast<uint8_t>(20 + slot), 0, 3}};
        }
        config.plays[1].word = 1; // the defensive play's kind
        rig->setup(config);
        GAME_play.offenceplay = 0;
        GAME_state.practicedefenceoff = 0;
        GAME_state.fatigueon = 0;
    }
    void TearDown() override
    {
        rig.reset();
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        GAME_state.fatigueon = 0;
    }
    static ActorRecord* actor(int32_t side, int32_t slot) { return ACT_lookup(side, slot); }
    // The first arguments of the queue up to its end.
    static std::vector<int32_t> queue(int32_t side, int32_t slot)
    {
        std::vector<int32_t> out;
        for (const AssignmentEntry& e : actor(side, slot)->queue) {
            if (e.opcode == 0) break;
            out.push_back(e.opcode == ROUTE ? e.args[0] : -e.args[0]); // a pause as minus its ticks
        }
        return out;
    }
    void load()
    {
        LINEUP_loadassignments(0, GAME_teams[0].currentplay);
        LINEUP_loadassignments(1, GAME_teams[1].currentplay);
    }
    std::unique_ptr<support::PlayRig> rig;
    support::RunConfig config;
};

TEST_F(LineupField, APlaysScriptsFillTheQueuesAndTheDefenceWaitsATick)
{
    GAME_play.down = 2;
    load();
    for (int32_t slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(queue(0, slot), (std::vector<int32_t>{slot}));
        EXPECT_EQ(queue(1, slot), (std::vector<int32_t>{-1, 20 + slot}));
    }
    // A player in a sequence keeps what he has and gets no pause.
    actor(1, 3)->flags |= ACTF_SEQUENCE;
    ASGN_clear(actor(1, 3));
    load();
    EXPECT_TRUE(queue(1, 3).empty());
    actor(1, 3)->flags &= static_cast<uint8_t>(~ACTF_SEQUENCE);
    // The practice defence switched off only empties the defence's queues.
    GAME_state.practicedefenceoff = 1;
    load();
    EXPECT_TRUE(queue(1, 0).empty());
    EXPECT_EQ(queue(0, 0), (std::vector<int32_t>{0}));
}

TEST_F(LineupField, AKickStartsTheKickingTeamInAWaveFromTheKicker)
{
    GAME_play.down = -1;
    load();
    // The receiving team (offence) waits 6; the kicking team (side 1) waits
    // (3 x (6 - n)) / 2 + 2 up to n = 5, (3 x (n - 5)) / 2 + 2 beyond; the kicker not at all.
    EXPECT_EQ(queue(0, 4), (std::vector<int32_t>{-6, 4}));
    const int32_t waits[11] = {0, 9, 8, 6, 5, 3, 3, 5, 6, 8, 9};
    EXPECT_EQ(queue(1, 0), (std::vector<int32_t>{20}));
    for (int32_t n = 1; n < 11; ++n)
        EXPECT_EQ(queue(1, n), (std::vector<int32_t>{-waits[n], 20 + n})) << n;
}

TEST_F(LineupField, AFlippedPlaySwapsTheReceiversAndTheDefencesPairs)
{
    GAME_play.down = 1;
    // The offence's chart row: WR at slot 3, WR2 at slot 4.
    LINEUP_clearcharts(0);
    for (int32_t slot = 0; slot < 11; ++slot)
        GAME_teams[0].offencecharts[0][slot] = static_cast<uint8_t>(slot == 3 ? 3 : slot == 4 ? 0x23 : 5);
    GAME_teams[0].currentformation = 0;
    GAME_play.offenceplay = 0x2000;
    ONF_play.analysis.flipped = 1;
    ASGN_motion.slot = 3;
    load();
    const int32_t offence[11] = {0, 1, 2, 4, 3, 5, 10, 9, 8, 7, 6};
    for (int32_t slot = 0; slot < 11; ++slot)
        EXPECT_EQ(queue(0, slot), (std::vector<int32_t>{offence[slot]})) << slot;
    EXPECT_EQ(ASGN_motion.slot, 4) << "the man in motion follows his queue";
    // Kind 1's pairs: (6,5), (3,2), (7,4), (0,-), (8,10), (9,1).
    const int32_t defence[11] = {0, 9, 3, 2, 7, 6, 5, 4, 10, 1, 8};
    for (int32_t slot = 0; slot < 11; ++slot)
        EXPECT_EQ(queue(1, slot), (std::vector<int32_t>{-1, 20 + defence[slot]})) << slot;

    // Without the mirror bit nothing is swapped.
    GAME_play.offenceplay = 0;
    ONF_play.analysis.flipped = 0;
    load();
    for (int32_t slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(queue(0, slot), (std::vector<int32_t>{slot}));
        EXPECT_EQ(queue(1, slot), (std::vector<int32_t>{-1, 20 + slot}));
    }
}

TEST_F(LineupField, TheLineUpWalksToTheFormationsSpotsAndTakesTheStance)
{
    GAME_play.ballspotx = 3 * 0x100000;
    GAME_play.line = -20 * 0x100000;
    const uint32_t* spots = LINEUP_setformationspots(0, 0, 0);
    ASSERT_NE(spots, nullptr);
    EXPECT_EQ(GAME_teams[0].spottable, spots);
    ASSERT_NE(LINEUP_setformationspots(1, 0, 0), nullptr);
    ASGN_motion.slot = 4;
    LINEUP_queuelineup(0);
    LINEUP_queuelineup(1);
    EXPECT_EQ(ASGN_motion.slot, -1) << "no man in motion yet";
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            SCOPED_TRACE(::testing::Message() << side << " " << slot);
            const AssignmentEntry* q = actor(side, slot)->queue;
            uint32_t at = 0;
            if (side == 0 && slot == 0) {
                EXPECT_EQ(q[0].opcode, 1) << "the offence's first player waits";
                EXPECT_EQ(q[0].args[0], 6);
                at = 1;
            }
            EXPECT_EQ(q[at].opcode, 3) << "a walk to his spot";
            EXPECT_EQ(q[at + 1].opcode, 4) << "then the stance";
            EXPECT_EQ(q[at + 1].args[1], ANIMKEY_STAND);
            EXPECT_EQ(q[at + 2].opcode, 0);
            int16_t x = static_cast<int16_t>((slot - 5) * 48), y = side == 0 ? -16 : -32;
            EXPECT_EQ(ASGN_spots[side][slot][0], 3 * 16 + x);
            EXPECT_EQ(ASGN_spots[side][slot][1], -20 * 16 + y);
        }
}

// The demo set's books lined up as the game lines them up: every formation of
// the offence's book stands behind the line of scrimmage and every one of the
// defence's (the fronts, the kick-off's kicking side, the punt return, the
// field-goal block with its deep safety) beyond it, so nobody waits in the
// other side's backfield.
TEST_F(LineupField, TheDemoBooksLineEachSideUpOnItsOwnSideOfTheBall)
{
    constexpr int32_t LINE = 10;
    GAME_play.ballspotx = 0;
    GAME_play.line = LINE * 0x100000;
    for (bool arcade : {false, true}) {
        support::install_bookbytes(devdata::demo_playbook(false, 1, arcade), devdata::demo_playbook(true, 1, arcade));
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t formation = 0; formation < PLAY_formationcount(side); ++formation) {
                ASSERT_NE(LINEUP_setformationspots(side, formation, 0), nullptr);
                LINEUP_queuelineup(side);
                for (int32_t slot = 0; slot < 11; ++slot) {
                    SCOPED_TRACE(::testing::Message()
                                 << (arcade ? "arcade " : "") << (side == 0 ? "offence" : "defence") << " formation "
                                 << formation << " slot " << slot);
                    const int32_t depth = ASGN_spots[side][slot][1] - LINE * 16;
                    if (side == 0)
                        EXPECT_LT(depth, 0);
                    else
                        EXPECT_GT(depth, 0);
                }
            }
    }
}

// The kind whose animation group is resident, or -1.
int32_t residentidle()
{
    for (int32_t kind = 0; kind < LINEUP_IDLEKINDS; ++kind)
        if (LINEUP_idleanimready(kind) != 0) return kind;
    return -1;
}

TEST_F(LineupField, TheIdleAnimationPlaysOnceThenTheNextKindsTurnComes)
{
    ActorRecord* player = actor(0, 8);
    LINEUP_pickidleanim();
    int32_t previous = -1;
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GAME_state.options = 0;
        LINEUP_startidleanim(player);
        int32_t kind = residentidle();
        ASSERT_GE(kind, 0) << "its group is made resident";
        if (previous >= 0) {
            EXPECT_EQ(kind, previous == 10 ? 0 : previous + 1);
        }
        EXPECT_EQ(LINEUP_idleanimactive(), 1);
        EXPECT_NE(GAME_state.options & GAMEOPT_CELEBRATION, 0);
        LINEUP_idleanimframe(player);
        EXPECT_EQ(player->currentanim, 59);
        int32_t frames = 0;
        for (; LINEUP_idleanimactive() != 0 && frames < 100; ++frames) {
            ANIM_advance(player->figure, 16);
            LINEUP_idleanimframe(player);
        }
        EXPECT_LT(frames, 100) << "the animation's end ends it";
        EXPECT_EQ(player->currentanim, ANIMKEY_STAND);
        EXPECT_EQ(GAME_state.options & GAMEOPT_CELEBRATION, 0);
        EXPECT_EQ(residentidle(), -1) << "the group is let go";
        previous = kind;
    }
}

// Row 0 of side 0's offensive charts: QB, HB, FB, WR, WR2, TE, LT, LG, C, RG, RT, nobody in it.
void row()
{
    const uint8_t codes[11] = {0, 1, 2, 3, 0x23, 4, 5, 6, 7, 8, 9};
    LINEUP_clearcharts(0);
    std::memcpy(GAME_teams[0].offencecharts[0], codes, 11);
    GAME_teams[0].currentformation = 0;
}

// Side 0's roster: players of the listed positions in slots 0.., their
// ratings all 60 but STR 70, AWR awareness, RBK 100 and TAK 100.
void roster(const std::vector<uint8_t>& positions, uint8_t awareness)
{
    InGameTeam& t = GAME_teams[0];
    for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot) {
        bool used = slot < positions.size();
        t.keys[slot] = used ? static_cast<uint16_t>(slot) : ROSTER_NOKEY;
        std::memset(t.players[slot], 60, TEAM_PLAYERBYTES);
        t.players[slot][PLAYER_POSITION] = used ? positions[slot] : PLAYER_NOPOSITION;
        t.players[slot][PLAYER_RATINGS + 2] = 70;
        t.players[slot][PLAYER_RATINGS + 6] = awareness;
        t.players[slot][PLAYER_RATINGS + 17] = t.players[slot][PLAYER_RATINGS + 14] = 100;
        t.game[slot].fatigue = 0;
    }
}

TEST_F(LineupField, TheFormationGoesOnTheFieldWithTheRatingsItPlaysWith)
{
    GAME_state.lineupsource[0] = 1;
    GAME_state.skill = 1;
    // The empty row is filled by the automatic choice as it goes on the field.
    roster({0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 0}, 90);
    GAME_teams[0].game[11].fatigue = 7;
    row();
    for (uint8_t slot = 0; slot < 11; ++slot)
        GAME_teams[0].fieldroster[slot] = 0xEEEE;
    LINEUP_putformationonfield(0);
    EXPECT_EQ(GAME_teams[0].game[11].fatigue, 0) << "fatigue off: everyone fresh";
    for (int32_t slot = 0; slot < 11; ++slot) {
        SCOPED_TRACE(slot);
        const ActorRecord* a = actor(0, slot);
        EXPECT_EQ(GAME_teams[0].fieldroster[slot], slot);
        EXPECT_EQ(a->role, LINEUP_slotposition(0, 0, 0, slot));
        EXPECT_EQ(a->ownposition, GAME_teams[0].players[slot][PLAYER_POSITION]);
        EXPECT_EQ(a->strength, 70);
        EXPECT_EQ(a->speed, 60);
        EXPECT_EQ(a->awareness, (3 * 90 - 255) / 2) << "awareness below the top skill";
        EXPECT_NEAR(a->runblocking, 100, 15) << "a per-game spread";
        EXPECT_NEAR(a->tackling, 100, 15);
    }
    // Awareness under 86 counts for nothing; a player out of position keeps
    // a quarter of it and loses a quarter of his speed.
    roster({0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}, 85);
    LINEUP_putplayer(0, 0, 0);
    EXPECT_EQ(actor(0, 0)->awareness, 0);
    GAME_state.skill = 2;
    GAME_play.flags |= PLAY_HUMANOFFENCE;
    LINEUP_putplayer(0, 0, 0);
    EXPECT_EQ(actor(0, 0)->awareness, 85) << "kept at the top skill";
    actor(0, 0)->role = 20; // a passer at safety
    LINEUP_putplayer(0, 0, 0);
    EXPECT_EQ(actor(0, 0)->awareness, 85 / 4);
    EXPECT_EQ(actor(0, 0)->speed, 60 - 60 / 4);
    GAME_play.flags &= ~PLAY_HUMANOFFENCE;
    // Fatigue takes its share: 20 tired costs 30 speed and a fifth of strength.
    GAME_state.fatigueon = 1;
    GAME_teams[0].game[0].fatigue = 20;
    actor(0, 0)->role = 0;
    LINEUP_putplayer(0, 0, 0);
    EXPECT_EQ(actor(0, 0)->speed, 60 - 30);
    EXPECT_EQ(actor(0, 0)->strength, 70 * 80 / 100);
}

TEST_F(LineupField, ATeamWithNobodyPutsNobodyOnTheField)
{
    roster({}, 90);
    GAME_state.lineupsource[0] = 1;
    row();
    actor(0, 0)->strength = 77;
    for (uint8_t slot = 0; slot < 11; ++slot)
        GAME_teams[0].fieldroster[slot] = 0xEEEE;
    LINEUP_putformationonfield(0);
    EXPECT_EQ(actor(0, 0)->strength, 77) << "nobody copied in";
    for (int32_t slot = 0; slot < 11; ++slot)
        EXPECT_EQ(GAME_teams[0].fieldroster[slot], 0xEEEE);
    LINEUP_putplayer(0, 0, 55); // a slot beyond the roster does nothing
    EXPECT_EQ(actor(0, 0)->strength, 77);
}

} // namespace
