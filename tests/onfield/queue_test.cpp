// The assignment queue: its operations on full and empty queues, chains of
// entries that finish at once, replacing a running assignment, swaps, and the
// controller level and effect an assignment start leaves.
#include "devdata/holding_writer.h"
#include "host/dieffect.h"
#include "host/hostfs.h"
#include "host/inputmachine.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/ff.h"
#include "onfield/assign.h"
#include "onfield_fixture.h"
#include "platform/filetest.h"
#include "support/support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using onfieldtest::FieldTest;

// Checks the ten-place assignment queue by writing it directly, running one operation and
// comparing the opcodes in order. Opcode 0 is idle and marks the end of the list, and place 0
// holds the running entry. ASGN_start starts that entry and moves on to the next one as long as
// entries finish at once. A second fixture adds a gamepad with force feedback, so that the level
// and the effect left by an entry's start can be read back.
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

// Writes the entries without starting any of them and leaves the remaining places idle. The list
// may hold at most ten opcodes, the length of the queue.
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

class QueueTest : public FieldTest {
protected:
    ActorRecord* actor() const { return offence(3); }
};

TEST_F(QueueTest, FullQueueDropsItsLastEntryOnPushAndInsert)
{
    const AssignmentEntry entry = {NOTHING, {7, 7, 7}};
    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    // All ten places are taken, so moving the entries down pushes 18 out.
    ASGN_pushfront(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{NOTHING, WAIT, 10, 11, 12, 13, 14, 15, 16, 17}));

    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    // The running entry WAIT keeps place 0, and only the entries behind it move.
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
    const AssignmentEntry entry = {29, {4, 0, 0}};
    ASGN_append(actor(), &entry);
    // The run straight started: its distance is 4 quarter yards and 1 yard.
    EXPECT_EQ(actor()->scratch[2], 2 * 0x100000);
    EXPECT_EQ(actor()->queue[0].opcode, 29);

    // The first entry is still running, so this one only waits behind it.
    ASGN_append(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{29, 29, 0, 0, 0, 0, 0, 0, 0, 0}));

    fill(actor(), {WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    // Unlike a push, an append to a full queue drops nothing and leaves the new entry out.
    ASGN_append(actor(), &entry);
    EXPECT_EQ(opcodes(actor()), (std::vector<uint8_t>{WAIT, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(QueueTest, ReplaceQueuesBehindAnUninterruptibleEntryExceptOnTheUpdatingActor)
{
    const AssignmentEntry running = {ANIMATE, {0, 0, 0}};
    const AssignmentEntry order = {WAIT, {9, 0, 0}};
    ASGN_clear(actor());
    ASGN_replace(actor(), &running);
    // ANIMATE may not be interrupted from outside, so the order goes to place 1.
    ASGN_replace(actor(), &order);
    EXPECT_EQ(opcodes(actor())[0], ANIMATE);
    EXPECT_EQ(opcodes(actor())[1], WAIT);

    ASGN_clear(actor());
    ASGN_replace(actor(), &running);
    // While an actor is the one being updated, a replace on him takes effect at once, even over
    // ANIMATE. The pointer is global and must go back to null, or later replaces on him would
    // behave the same way.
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

    // The two leading markers finish and drop out, WAIT stays in front, and the marker behind it
    // is not started.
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
    // With this flag a keeps its front entry 20, so only 21 and 22 go over to b. That leaves nine
    // places in a for b's ten entries, and 39 is lost.
    a->flags |= ACTF_SEQUENCE;
    ASGN_swapqueues(a, b);
    EXPECT_EQ(opcodes(a), (std::vector<uint8_t>{20, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
    EXPECT_EQ(opcodes(b), (std::vector<uint8_t>{21, 22, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Without the flag the whole queues change places, fronts included.
    a->flags &= ~ACTF_SEQUENCE;
    fill(a, {20, 21});
    fill(b, {30});
    ASGN_swapqueues(a, b);
    EXPECT_EQ(opcodes(a)[0], 30);
    EXPECT_EQ(opcodes(b)[1], 21);
}

// The controller of the human player is a gamepad with force feedback in
// slot 2 (a keyboard and a mouse before it), on a drive whose "holding.dat"
// holds the effect project.
class QueueFFTest : public QueueTest {
protected:
    void SetUp() override
    {
        QueueTest::SetUp();
        HOST_fsreset();
        dir = support::make_temp_dir("queueff");
        HostDriveInfo t;
        t.letter = filetest::kDrive;
        t.root = dir.string();
        t.label = "TESTVOL";
        t.sector_size = 512;
        ASSERT_TRUE(HOST_fsadddrive(t));
        ASSERT_TRUE(HOST_fssetcurrentdir("T:\\"));
        // The archive has to be on the drive before the archives are started, since the effect
        // project comes from it.
        support::write_file(dir / "game" / "holding.dat",
                            devdata::holding_archive(devdata::ff_project(devdata::ff_gameeffects())));
        filetest::startarchives("\"T:\\game\\pigskin3d.exe\"");
        HostInputDeviceSpec keys, mouse, pad;
        ASSERT_TRUE(HOST_inputspec("keyboard", "keys", &keys));
        ASSERT_TRUE(HOST_inputspec("mouse", "mouse", &mouse));
        ASSERT_TRUE(HOST_inputspec("gamepad", "pad", &pad));
        pad.forcefeedback = true;
        // The order of this list decides the slots: keyboard 0, mouse 1, pad 2.
        HOST_inputsetdevices({keys, mouse, pad});
        CTRL_started = 0;
        ASSERT_EQ(CTRL_init(), 3u);
        ASSERT_EQ(FF_hasdevice(2), 1);
        // Takes away the records left by start-up, so that a test sees only the effects it causes
        // itself.
        HOST_fftaken();
    }
    void TearDown() override
    {
        CTRL_devshutdown();
        filetest::stoparchives();
        HOST_fsreset();
        // The directory is removed only after the archives are stopped and the drive that points
        // to it is gone.
        std::filesystem::remove_all(dir);
        HOST_inputreset();
        QueueTest::TearDown();
    }
    // Whether an effect of that name was made since the last look.
    static bool made(const char* name)
    {
        std::vector<HostFFRecord> records = HOST_fftaken();
        return std::any_of(records.begin(), records.end(),
                           [&](const HostFFRecord& r) { return r.action == HOST_FF_CREATE && r.name == name; });
    }
    std::filesystem::path dir;
};

TEST_F(QueueFFTest, ForceFeedbackLevelSixKeepsTheControllersLevel)
{
    // The value is 64 plus the controller slot, here slot 2.
    actor()->controller = 64 + 2;
    // FF_levels is indexed by device number and not by slot.
    int32_t device = CTRL_slots[2].device;
    struct Case {
        uint8_t opcode;
        int32_t level; // FF_NOLEVEL: kept
        bool jumps;
    };
    for (Case c : {Case{1, FF_NOLEVEL, false}, Case{2, 1, false}, Case{5, 3, true}, Case{61, FF_NOLEVEL, false}}) {
        fill(actor(), {c.opcode});
        // Starting from FF_NOLEVEL shows whether the start wrote a level: opcode 5 leaves 3, while
        // 1 and 61 leave it as it was.
        FF_levels[device] = FF_NOLEVEL;
        ASGN_start(actor());
        EXPECT_EQ(FF_levels[device], c.level) << int(c.opcode);
        EXPECT_EQ(made("Jump"), c.jumps) << int(c.opcode);
    }
    // With controller 0 the same opcode 5 sets no level and makes no effect.
    actor()->controller = 0;
    fill(actor(), {5});
    FF_levels[device] = FF_NOLEVEL;
    ASGN_start(actor());
    EXPECT_EQ(FF_levels[device], FF_NOLEVEL);
    EXPECT_TRUE(HOST_fftaken().empty());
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
    // Matches are counted from 0, so 1 asks for the second WAIT. Asking for 2 fails, as there is
    // no third.
    EXPECT_EQ(ASGN_findqueued(0, 3, WAIT, 1, &out), 1);
    EXPECT_EQ(out.args[0], 2); // the entry in place 2
    EXPECT_EQ(ASGN_findqueued(0, 3, WAIT, 2, &out), -1);
    EXPECT_EQ(ASGN_makegoto(actor(), &out, 5 * 0x10000, -7 * 0x10000), 0);
    EXPECT_EQ(out.opcode, 3);
    // The spot is kept per side and slot in units of 0x10000, so 5 * 0x10000 is stored as 5.
    EXPECT_EQ(ASGN_spots[0][3][0], 5);
    EXPECT_EQ(ASGN_spots[0][3][1], -7);
    fill(actor(), {WAIT});
    // With opcode 3 in the queue the result was 0, and without one it is 1.
    EXPECT_EQ(ASGN_makegoto(actor(), &out, 0, 0), 1);
}

} // namespace
