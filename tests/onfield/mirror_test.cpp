// Mirrored commands: every rule undone by a second application, the rules'
// own cases, the queue walk that stops at the first empty entry, the
// defence's pair step and the return side chosen at a kick.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/mirror.h"
#include "onfield/play.h"
#include "onfield_fixture.h"

#include <vector>

namespace {

using onfieldtest::FieldTest;
using onfieldtest::YARD;

// Checks mirroring from the smallest unit upwards: one command, one player's queue, queues
// exchanged between players, and a whole flipped play. The first tests work on loose entries
// without a field, compared by opcode and all three arguments. The queue tests set up a field,
// empty all 22 queues and fill those they need. The last test lets the setup do the flipping and
// then runs the play twice to compare the digests.
bool same(const AssignmentEntry& a, const AssignmentEntry& b)
{
    return a.opcode == b.opcode && a.args[0] == b.args[0] && a.args[1] == b.args[1] && a.args[2] == b.args[2];
}

TEST(MirrorTest, EveryRuleTwiceGivesTheCommandBack)
{
    for (uint32_t op = 0; op < ASGN_OPCODES; ++op) {
        // The zone numbers of the deep zone: those of the table, the deep middle and one beyond both.
        // Angles are 7-bit.
        uint32_t values = op == 43 ? 16 : op == 10 || op == 16 || op == 22 ? 128 : 256;
        for (uint32_t v = 0; v < values; ++v) {
            uint8_t b = static_cast<uint8_t>(v);
            // Each value is tried in two forms. Three equal arguments put it through whichever
            // argument a rule reads; the second form, {0, 9, 255} for value 0, would show a rule
            // that writes one argument into another's place.
            for (AssignmentEntry original :
                 {AssignmentEntry{static_cast<uint8_t>(op), {b, b, b}},
                  AssignmentEntry{static_cast<uint8_t>(op), {b, 9, static_cast<uint8_t>(255 - v)}}}) {
                // The two rule sets work in place, so each gets its own copy of the entry.
                AssignmentEntry offence = original, defence = original;
                ASGN_flipoffensecommand(&offence);
                ASGN_flipoffensecommand(&offence);
                EXPECT_TRUE(same(offence, original)) << "offence op " << op << " value " << v;
                ASGN_flipdefensecommand(&defence);
                ASGN_flipdefensecommand(&defence);
                // Roles mirror as 6 - role: 1 and 5 change places, 3 stays. Role 6 becomes 0, and
                // 0 means a role chosen later, which the rule leaves alone, so the second flip
                // cannot bring 6 back.
                if (op == 25 && b == 6)
                    EXPECT_EQ(defence.args[0], 0) << "role 6 becomes 0 and stays";
                else
                    EXPECT_TRUE(same(defence, original)) << "defence op " << op << " value " << v;
            }
        }
    }
}

// One command before and after a single flip. The offence flag selects the rule set, which matters
// because an opcode can behave differently in each: 25 with role 2 stays on offence, while on
// defence role 1 becomes 5.
struct MirrorCase {
    bool offence;
    AssignmentEntry in, out;
};

TEST(MirrorTest, RulesOfEachOpcode)
{
    // Angles of opcodes 10, 16 and 22 mirror as 128 - a in 7 bits: 32 gives 96, 1 gives 127, 0
    // stays 0. Opcode 44 uses 127 - a instead, so 10 gives 117 and 0 gives 127. Route codes 0 and
    // 7 change places, as do 8 and 10, while 9 and 11 stay.
    const MirrorCase cases[] = {
        {true, {10, {8, 0, 3}}, {10, {8, 0, 3}}},   // straight downfield stays
        {true, {10, {8, 32, 3}}, {10, {8, 96, 3}}}, // a quarter turn to one side
        {true, {16, {4, 96, 0}}, {16, {4, 32, 0}}},
        {true, {27, {0, 7, 8}}, {27, {7, 0, 10}}}, // route codes end for end
        {true, {47, {10, 9, 11}}, {47, {8, 9, 11}}},
        {true, {25, {2, 0, 0}}, {25, {2, 0, 0}}}, // not an offensive rule
        {false, {10, {8, 32, 3}}, {10, {8, 96, 3}}},
        {false, {22, {12, 1, 0}}, {22, {12, 127, 0}}},
        {false, {25, {0, 1, 2}}, {25, {0, 1, 2}}}, // role chosen later: unchanged
        {false, {25, {1, 1, 2}}, {25, {5, 1, 2}}},
        {false, {44, {0, 10, 0}}, {44, {6, 117, 0}}}, // 127 - a, argument 1 always
        {false, {44, {2, 0, 0}}, {44, {4, 127, 0}}},
        {false, {45, {0, 9, 0}}, {45, {6, 10, 0}}},
        {false, {45, {3, 11, 0}}, {45, {3, 11, 0}}},
        {false, {46, {1, 11, 0}}, {46, {5, 12, 0}}},
        {false, {46, {1, 9, 0}}, {46, {5, 9, 0}}},
        {false, {43, {0, 0, 0}}, {43, {0, 1, 0}}}, // halves
        {false, {43, {0, 2, 0}}, {43, {0, 4, 0}}}, // thirds
        {false, {43, {0, 3, 0}}, {43, {0, 3, 0}}},
        {false, {43, {0, 5, 0}}, {43, {0, 8, 0}}}, // quarters
        {false, {43, {0, 6, 0}}, {43, {0, 7, 0}}},
        {false, {43, {0, 9, 0}}, {43, {0, 10, 0}}}, // flats and curls with their partners
        {false, {43, {0, 12, 0}}, {43, {0, 11, 0}}},
        {false, {43, {0, 14, 0}}, {43, {0, 14, 0}}}, // the deep middle
        {false, {43, {0, 13, 0}}, {43, {0, 13, 0}}}, // names no zone: left as it is
    };
    for (const MirrorCase& c : cases) {
        // Copied because the flip overwrites its argument and the failure message still prints the
        // input.
        AssignmentEntry entry = c.in;
        if (c.offence)
            ASGN_flipoffensecommand(&entry);
        else
            ASGN_flipdefensecommand(&entry);
        EXPECT_TRUE(same(entry, c.out)) << int{c.in.opcode} << " " << int{c.in.args[0]} << " " << int{c.in.args[1]}
                                        << " -> " << int{entry.args[0]} << " " << int{entry.args[1]} << " "
                                        << int{entry.args[2]};
    }
}

class MirrorQueueTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        config = onfieldtest::basic_config(3);
        rig->setup(config);
        // Emptied after the setup, so a slot that a test does not fill has no orders; the pair
        // test relies on this for slot 7.
        for (uint32_t slot = 0; slot < 11; ++slot) {
            ASGN_clear(offence(slot));
            ASGN_clear(defence(slot));
        }
    }
    static void fill(ActorRecord* actor, std::vector<AssignmentEntry> entries)
    {
        // Writes the whole queue and zeroes what lies past the list, so nothing from an earlier
        // fill remains behind the new commands.
        for (uint32_t i = 0; i < ASGN_QUEUE; ++i)
            actor->queue[i] = i < entries.size() ? entries[i] : AssignmentEntry{};
    }
    support::RunConfig config;
};

TEST_F(MirrorQueueTest, FlipQueueStopsAtTheFirstEmptyEntry)
{
    ActorRecord* d = defence(0);
    fill(d, {{43, {0, 2, 0}}, {22, {4, 32, 0}}, {0, {0, 0, 0}}, {43, {0, 2, 0}}});
    ASGN_flipqueue(d);
    EXPECT_EQ(d->queue[0].args[1], 4);
    EXPECT_EQ(d->queue[1].args[1], 96);
    // The same command as the first entry, yet it keeps zone 2 because it lies behind the empty
    // one.
    EXPECT_EQ(d->queue[3].args[1], 2);
}

TEST_F(MirrorQueueTest, DefencePairsAreMirroredAndExchanged)
{
    // Kind 1: slots 6 and 5 swap, 0 is mirrored alone, 4 takes 7's empty queue.
    fill(defence(6), {{43, {0, 0, 0}}});
    fill(defence(5), {{25, {1, 0, 0}}});
    fill(defence(0), {{22, {8, 32, 0}}});
    fill(defence(4), {{22, {8, 32, 0}}});
    ASGN_flipdefencepairs(1);
    // Commands are mirrored as they cross: role 1 from slot 5 arrives here as role 5, and this
    // slot's zone 0 arrives there as zone 1.
    EXPECT_TRUE(same(defence(6)->queue[0], {25, {5, 0, 0}}));
    EXPECT_TRUE(same(defence(5)->queue[0], {43, {0, 1, 0}}));
    EXPECT_TRUE(same(defence(0)->queue[0], {22, {8, 96, 0}}));
    EXPECT_EQ(defence(4)->queue[0].opcode, ASGN_IDLE);
    EXPECT_TRUE(same(defence(7)->queue[0], {22, {8, 96, 0}}));
    // Kind 2 pairs 0 with 1 and leaves 9 alone; other kinds do nothing.
    fill(defence(1), {{25, {2, 0, 0}}});
    fill(defence(9), {{25, {3, 0, 0}}});
    ASGN_flipdefencepairs(2);
    EXPECT_TRUE(same(defence(0)->queue[0], {25, {4, 0, 0}}));
    // Slot 0 still held angle 96 from the kind 1 step; crossing to slot 1 mirrors it again, 128 -
    // 96 = 32.
    EXPECT_TRUE(same(defence(1)->queue[0], {22, {8, 32, 0}}));
    EXPECT_TRUE(same(defence(9)->queue[0], {25, {3, 0, 0}}));
    ASGN_flipdefencepairs(3);
    EXPECT_TRUE(same(defence(0)->queue[0], {25, {4, 0, 0}}));
}

TEST_F(MirrorQueueTest, ReturnFlipChoosesTheSideAndMirrorsTheRuns)
{
    support::PlayScript special;
    // This word is the only difference between the two plays. With it a return side is chosen;
    // without it the side stays 0.
    special.word = 0x6000;
    // The teams' currentplay is only a span over these bytes, so both vectors are declared outside
    // the loop that uses them.
    std::vector<uint8_t> play = support::write_play(special);
    support::PlayScript pass;
    std::vector<uint8_t> passplay = support::write_play(pass);
    struct Case {
        int16_t state;
        int32_t x;
        bool special;
        uint8_t side;
    };
    // A kickoff landing at x of 0 or below gives side 1 and above 0 gives side 2; a punt gives the
    // opposite sides.
    const Case cases[] = {{BALL_KICKOFF, -5 * YARD, true, 1}, {BALL_KICKOFF, 0, true, 1},
                          {BALL_KICKOFF, 5 * YARD, true, 2},  {BALL_PUNTED, 5 * YARD, true, 1},
                          {BALL_PUNTED, -5 * YARD, true, 2},  {BALL_KICKOFF, -5 * YARD, false, 0}};
    for (const Case& c : cases) {
        GAME_teams[0].currentplay =
            c.special ? ByteSpan{play.data(), play.size()} : ByteSpan{passplay.data(), passplay.size()};
        // Reset for each row, since the last one expects 0 and would otherwise see the side chosen
        // before it.
        ONF_play.returnside = 0;
        ONF_play.ballstate = c.state;
        ONF_play.landingset = true;
        ONF_play.landing = {c.x, 0, 0};
        // Refilled for each row because a flip changes the queues. The run of slot 0 stands
        // second, behind opcode 17, so the exchange with slot 1 has to find it and not just swap
        // the front entries.
        fill(offence(0), {{17, {0, 0, 0}}, {10, {8, 32, 3}}});
        fill(offence(1), {{10, {12, 100, 12}}});
        fill(offence(2), {{10, {4, 16, 0}}});
        ASGN_returnflip(0);
        EXPECT_EQ(ONF_play.returnside, c.side);
        if (c.side == 1) {
            // Exchanged, then mirrored: argument 2 negated, argument 3 - 9 below 10.
            EXPECT_TRUE(same(offence(0)->queue[1], {10, {12, 28, 12}}));
            // Slot 0's run, mirrored: 128 - 32 = 96, and 3 - 9 = -6, which is 250 in a byte. The
            // 12 that went the other way is not below 10 and stays.
            EXPECT_TRUE(same(offence(1)->queue[0], {10, {8, 96, 250}}));
            // Slot 2 has no partner and is mirrored where it is: 128 - 16 = 112, and 0 - 9 wraps
            // to 247.
            EXPECT_TRUE(same(offence(2)->queue[0], {10, {4, 112, 247}}));
        } else {
            // Side 2 and the ordinary play leave the runs exactly as they were filled.
            EXPECT_TRUE(same(offence(0)->queue[1], {10, {8, 32, 3}}));
            EXPECT_TRUE(same(offence(1)->queue[0], {10, {12, 100, 12}}));
        }
    }
}

} // namespace

namespace {

// A run to the right and two defenders of a kind-1 defence, flipped.
support::RunConfig flippedplay(uint32_t seed)
{
    support::RunConfig config = onfieldtest::basic_config(seed);
    // Every player first gets the same single command; the three set below are the ones whose
    // mirroring the test follows.
    for (auto& orders : config.orders[0])
        orders = {{49, {0, 0, 0}}};
    for (auto& orders : config.orders[1])
        orders = {{49, {0, 0, 0}}};
    config.plays[1].word = 1;
    config.orders[0][8] = {{10, {40, 32, 0}}};
    config.orders[1][6] = {{43, {0, 0, 0}}};
    config.orders[1][5] = {{25, {1, 0, 0}}};
    config.flipped = true;
    // Bounds the run, so a play that does not end by itself still stops.
    config.maxticks = 300;
    return config;
}

TEST_F(FieldTest, AFlippedPlayRunsMirroredTheSameWayTwice)
{
    support::RunConfig config = flippedplay(21);
    rig->setup(config);
    rig->snap(config);
    // The queues are read after the snap and before the run: slot 8's angle 32 has become 96, and
    // defenders 6 and 5 have exchanged their mirrored commands.
    EXPECT_EQ(ONF_play.analysis.flipped, 1);
    EXPECT_EQ(offence(8)->queue[0].args[1], 96);
    EXPECT_EQ(defence(6)->queue[0].opcode, 25);
    EXPECT_EQ(defence(6)->queue[0].args[0], 5);
    EXPECT_EQ(defence(5)->queue[0].opcode, 43);
    EXPECT_EQ(defence(5)->queue[0].args[1], 1);
    support::RunResult first = rig->run(config);
    // Equal digests mean that the second run depends on the configuration alone and takes nothing
    // over from the first.
    EXPECT_EQ(rig->run(config).digest, first.digest);
}

} // namespace
