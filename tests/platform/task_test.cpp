// The per-frame task list: delays, the run cap, removal while running and the
// insertion order by priority.
#include "platform/heap.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ran;

void routinea(Task*)
{
    ran.push_back("a");
}
void routineb(Task*)
{
    ran.push_back("b");
}
void routinec(Task*)
{
    ran.push_back("c");
}
void routined(Task*)
{
    ran.push_back("d");
}

// Removes its own task on its second run.
void selfremover(Task* task)
{
    ran.push_back("self");
    if (++task->words[0] == 2) TASK_remove(task);
}

// Removes the task after its own: the run must go on past it safely.
void nextremover(Task*)
{
    ran.push_back("killer");
    TASK_removebyroutine(routineb);
}

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(256 * 1024, 256);
        TASK_init(16);
        ran.clear();
        VIEW_frameticks = 1;
    }
    void TearDown() override
    {
        TASK_shutdown();
        support::heap_stop(false);
        VIEW_frameticks = 1;
    }

    // One frame of the given game ticks; what ran, joined.
    static std::string frame(uint16_t ticks = 1)
    {
        ran.clear();
        VIEW_frameticks = ticks;
        TASK_tick();
        TASK_run();
        std::string out;
        for (const std::string& r : ran)
            out += r;
        return out;
    }
};

TEST_F(TaskTest, DelayZeroRunsEveryTick)
{
    TASK_add(routinea, 5, 0);
    EXPECT_EQ(frame(), "a");
    EXPECT_EQ(frame(), "a");
    EXPECT_EQ(frame(3), "aaa");
}

TEST_F(TaskTest, DelayFiveRunsAfterSixTicksThenEverySix)
{
    TASK_add(routinea, 5, 5);
    std::string pattern;
    for (int tick = 1; tick <= 18; tick++)
        pattern += frame().empty() ? '.' : 'a';
    EXPECT_EQ(pattern, ".....a.....a.....a");
}

TEST_F(TaskTest, AtMostThirtyRunsAFrameAndTheRestAreLost)
{
    TASK_add(routinea, 5, 0);
    EXPECT_EQ(frame(45).size(), 30u);
    EXPECT_EQ(frame(1).size(), 1u);
}

TEST_F(TaskTest, ARoutineRemovingItselfStopsRepeatingAndTheNextStillRuns)
{
    TASK_add(selfremover, 1, 0);
    TASK_add(routineb, 2, 0);
    EXPECT_EQ(frame(3), "selfselfbbb");
    EXPECT_EQ(TASK_findbyroutine(selfremover), nullptr);
    EXPECT_EQ(frame(1), "b");
}

TEST_F(TaskTest, RemovingTheFollowingTaskDuringTheRunIsSafe)
{
    TASK_add(nextremover, 1, 0);
    TASK_add(routineb, 2, 0);
    TASK_add(routinec, 3, 0);
    EXPECT_EQ(frame(1), "killerc");
    EXPECT_EQ(TASK_count(), 2u);
}

TEST_F(TaskTest, InsertionFollowsTheFirstRecordWithAtLeastThePriority)
{
    struct {
        const char* name;
        std::vector<std::pair<TaskRoutine, uint16_t>> adds;
        const char* order;
    } cases[] = {
        {"ascending", {{routinea, 1}, {routineb, 3}, {routinec, 4}}, "abc"},
        {"lands between 3 and 4", {{routinea, 1}, {routineb, 3}, {routinec, 4}, {routined, 2}}, "abdc"},
        {"priority 0 goes first", {{routinea, 1}, {routineb, 3}, {routined, 0}}, "dab"},
        {"equal priority goes after the first equal", {{routinea, 2}, {routineb, 2}, {routinec, 2}}, "acb"},
    };
    for (const auto& c : cases) {
        TASK_removeall();
        for (const auto& [routine, priority] : c.adds)
            TASK_add(routine, priority, 0);
        EXPECT_EQ(frame(), c.order) << c.name;
    }
}

TEST_F(TaskTest, SetRoutineReplacesWhatTheTaskRuns)
{
    Task* task = TASK_add(routinea, 1, 0);
    EXPECT_EQ(frame(), "a");
    EXPECT_EQ(TASK_setroutine(task, routineb), task);
    EXPECT_EQ(frame(), "b");
    EXPECT_EQ(TASK_findbyroutine(routineb), task);
    EXPECT_EQ(TASK_findbyroutine(routinea), nullptr);
}

TEST_F(TaskTest, FindAndUserWords)
{
    Task* task = TASK_add(routinea, 1, 0);
    EXPECT_EQ(TASK_getword(task, 0), 0u);
    TASK_setword(routinea, 0x1234, 2);
    EXPECT_EQ(TASK_findword(routinea, 2), 0x1234u);
    EXPECT_EQ(TASK_findword(routineb, 2), 0u);
    TASK_setword(routineb, 5, 0); // no such task: nothing happens
    EXPECT_EQ(TASK_findbyroutine(routinea), task);
    TASK_removebyroutine(routineb);
    EXPECT_EQ(TASK_count(), 1u);
    TASK_remove(task);
    TASK_remove(task); // not in the list any more: left alone
    EXPECT_EQ(TASK_count(), 0u);
    EXPECT_EQ(frame(), "");
}

TEST_F(TaskTest, FifteenTasksFitAndASixteenthEndsTheProgram)
{
    for (int i = 0; i < 15; i++)
        ASSERT_NE(TASK_add(routinea, 1, 0), nullptr);
    EXPECT_DEATH(TASK_add(routineb, 1, 0), "task list is full");
    TASK_removeall();
    EXPECT_NE(TASK_add(routineb, 1, 0), nullptr) << "removeall gave the records back";
}

} // namespace
