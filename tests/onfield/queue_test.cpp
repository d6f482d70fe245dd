// The assignment queue: its operations on full and empty queues, chains of
// entries that finish at once, replacing a running assignment, swaps, and the
// controller level an assignment start leaves.
#include "onfield/assign.h"
#include "onfield_fixture.h"
#include "pending/trace.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using onfieldtest::FieldTest;

constexpr uint8_t WAIT = 1;     // interruptible, starts and stays
constexpr uint8_t ANIMATE = 4;  // not interruptible
constexpr uint8_t MARKER = 55;  // finishes at once
constexpr uint8_t NOTHING = 49; // never finishes

std::vector<uint8_t> opcodes(const ActorRecord* actor)
{
    std::vector<uint8_t> list;
    for (const AssignmentEntry& entry : actor->queue)
        list.push_back(entry.opcode);
    return list;
}

void fill(ActorRecord* actor, std::initializer_list<uint8_t> list)
{
    for (AssignmentEntry& entry : actor->queue)
        entry = {0, {0, 0, 0}};
    uint8_t place = 0;
    for (uint8_t opcode : list) {
        actor->queue[place] = {opcode, {place, 0, 0}}; // the first argument tells the place
        ++place;
    }
}

bool noted(const std::vector<std::string>& trace, const std::string& prefix)
{
    return std::any_of(trace.begin(), trace.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

class QueueTest : public FieldTest {
protected:
    ActorRecord* actor() const { return offence(3); }
};

TEST_F(QueueTest, FullQueueDropsItsLastEntryOnPushAndInsert)
{
    const AssignmentEntry entry = {NOTHING, {7, 7, 7}};
    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    ASGN_pushfront(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{NOTHING, WAIT, 10, 11, 12, 13, 14, 15, 16, 17}));

    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    ASGN_insertsecond(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{WAIT, NOTHING, 10, 11, 12, 13, 14, 15, 16, 17}));

    // With room left, the end marker moves down and nothing is lost.
    fill(actor(), {WAIT, 10});
    ASGN_insertnext(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{WAIT, NOTHING, 10, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(QueueTest, AppendToIdleStartsAtOnceAndAppendToFullIsRefused)
{
    ASGN_clear(actor());
    PENDING_record();
    const AssignmentEntry entry = {29, {4, 0, 0}};
    ASGN_append(actor(), &entry);
    EXPECT_TRUE(noted(PENDING_taken(), "ASGN_start op 29"));
    EXPECT_EQ(actor()->queue[0].opcode, 29);

    ASGN_append(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{29, 29, 0, 0, 0, 0, 0, 0, 0, 0}));

    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    ASGN_append(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(QueueTest, ReplaceQueuesBehindAnUninterruptibleEntryExceptOnTheUpdatingActor)
{
    const AssignmentEntry running = {ANIMATE, {0, 0, 0}};
    const AssignmentEntry order = {WAIT, {9, 0, 0}};
    ASGN_clear(actor());
    ASGN_replace(actor(), &running);
    ASGN_replace(actor(), &order);
    EXPECT_EQ(opcodes(actor())[0], ANIMATE);
    EXPECT_EQ(opcodes(actor())[1], WAIT);

    ASGN_clear(actor());
    ASGN_replace(actor(), &running);
    ACT_updating = actor();
    ASGN_replace(actor(), &order);
    ACT_updating = nullptr;
    EXPECT_EQ(actor()->queue[0].opcode, WAIT);
    EXPECT_EQ(actor()->queue[0].args[0], 9);
}

TEST_F(QueueTest, AChainOfInstantFinishesEndsIdleInOneCall)
{
    fill(actor(), {MARKER, MARKER, MARKER, MARKER});
    ASGN_start(actor());
    EXPECT_EQ(opcodes(actor()), std::vector<uint8_t>(10, 0));

    fill(actor(), {MARKER, MARKER, WAIT, MARKER});
    ASGN_start(actor());
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{WAIT, MARKER, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(QueueTest, SwapWhereOneSideKeepsItsFront)
{
    ActorRecord* a = offence(1);
    ActorRecord* b = offence(2);
    fill(a, {20, 21, 22});
    fill(b, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
    a->flags |= ACTF_SEQUENCE;
    ASGN_swapqueues(a, b);
    EXPECT_EQ(opcodes(a), (std::vector<uint8_t>{20, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
    EXPECT_EQ(opcodes(b), (std::vector<uint8_t>{21, 22, 0, 0, 0, 0, 0, 0, 0, 0}));

    a->flags &= ~ACTF_SEQUENCE;
    fill(a, {20, 21});
    fill(b, {30});
    ASGN_swapqueues(a, b);
    EXPECT_EQ(opcodes(a)[0], 30);
    EXPECT_EQ(opcodes(b)[1], 21);
}

TEST_F(QueueTest, ForceFeedbackLevelSixKeepsTheControllersLevel)
{
    actor()->controller = 64 + 2;
    struct Case {
        uint8_t opcode;
        bool setslevel;
        bool playseffect;
    };
    for (Case c : {Case{1, false, false}, Case{2, true, false}, Case{5, true, true}, Case{42, false, false}}) {
        fill(actor(), {c.opcode});
        PENDING_record();
        ASGN_start(actor());
        auto trace = PENDING_taken();
        EXPECT_EQ(noted(trace, "FF_setlevel(2,"), c.setslevel) << int(c.opcode);
        EXPECT_EQ(noted(trace, "FF_play(2,"), c.playseffect) << int(c.opcode);
    }
    actor()->controller = 0;
    fill(actor(), {5});
    PENDING_record();
    ASGN_start(actor());
    EXPECT_FALSE(noted(PENDING_taken(), "FF_"));
}

TEST_F(QueueTest, AnOpcodeBeyondTheTableRunsAsIdle)
{
    fill(actor(), {70});
    ASGN_start(actor());
    EXPECT_EQ(actor()->queue[0].opcode, 0);
}

TEST_F(QueueTest, FindQueuedAndGotoSpots)
{
    fill(actor(), {WAIT, 3, WAIT, 3});
    AssignmentEntry out = {};
    EXPECT_EQ(ASGN_findqueued(0, 3, WAIT, 1, &out), 1);
    EXPECT_EQ(out.args[0], 2); // the entry in place 2
    EXPECT_EQ(ASGN_findqueued(0, 3, WAIT, 2, &out), -1);
    EXPECT_EQ(ASGN_makegoto(actor(), &out, 5 * 0x10000, -7 * 0x10000), 0);
    EXPECT_EQ(out.opcode, 3);
    EXPECT_EQ(ASGN_spots[0][3][0], 5);
    EXPECT_EQ(ASGN_spots[0][3][1], -7);
    fill(actor(), {WAIT});
    EXPECT_EQ(ASGN_makegoto(actor(), &out, 0, 0), 1);
}

} // namespace
