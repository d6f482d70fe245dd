// Playback operations of the clip library: run, pause and stop, the stream
// that waits for the caller while playing, the end of the stream, close,
// the steps of 30 frames, the normal rate and unknown operations.
#include "clip_harness.h"

#include "clipshow/clipshow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using cliptest::Harness;

std::vector<int> other_slots(int slot)
{
    std::vector<int> others;
    for (int i = 0; i < 3; ++i) {
        if (i != slot) others.push_back(i);
    }
    return others;
}

// Takes frames until the end-of-stream callback; the number of the last one.
int take_to_end(Harness& h, int after)
{
    int last = after;
    while (h.callbacks() == 0) {
        uint8_t* frame = h.take_frame(true);
        if (!frame) break;
        int number = h.number_at(frame);
        EXPECT_GT(number, last);
        last = number;
    }
    return last;
}

TEST(ClipOperations, FramesComeOnlyWhileRunning)
{
    Harness h("clipstates");
    ASSERT_GT(h.play_numbered(20), 0);
    EXPECT_EQ(h.get_frame(), nullptr) << "stopped after dsPlayFile";
    EXPECT_EQ(h.operation(CLIP_OP_PAUSE), 1);
    EXPECT_EQ(h.get_frame(), nullptr) << "paused";
    EXPECT_EQ(h.slot_number(0), -1) << "a paused stream holds its first frame back";

    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1); // paused: runs
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int first = h.number_at(frame);
    EXPECT_GE(first, 0);

    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1); // running: pauses
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1); // runs again
    frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(h.number_at(frame), first);

    EXPECT_EQ(h.operation(CLIP_OP_STOP), 1);
    EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.operation(CLIP_OP_CLOSE), 0);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.context().renderer, nullptr);
    EXPECT_EQ(h.get_frame(), nullptr);
}

TEST(ClipOperations, APlayingStreamWaitsForTheCallerAndSparesTheHeldFrame)
{
    Harness h("clippacing");
    ASSERT_GT(h.play_numbered(12), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    ASSERT_TRUE(h.wait_slot(0, 0));
    ASSERT_TRUE(h.wait_slot(1, 1));
    // A stream that went on without the caller would fill the third slot now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(h.slot_number(2), -1);

    int last = -1;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        uint8_t* frame = h.take_frame();
        ASSERT_NE(frame, nullptr);
        int number = h.number_at(frame);
        EXPECT_GT(number, last);
        // The next two frames go to the other two slots; the held one stays.
        std::vector<int> others = other_slots(h.slot_of(frame));
        ASSERT_TRUE(h.wait_slots_above(others, number));
        std::vector<int> next = {h.slot_number(others[0]), h.slot_number(others[1])};
        std::sort(next.begin(), next.end());
        EXPECT_EQ(next, (std::vector<int>{number + 1, number + 2}));
        EXPECT_EQ(h.number_at(frame), number);
        last = number;
    }
}

TEST(ClipOperations, StopEndsTheWaitAndDropsTheNextFrame)
{
    Harness h("clipstop");
    ASSERT_GT(h.play_numbered(10), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    ASSERT_TRUE(h.wait_slot(0, 0));
    ASSERT_TRUE(h.wait_slot(1, 1));
    EXPECT_EQ(h.operation(CLIP_OP_STOP), 1); // returns although the stream waited for the caller
    EXPECT_EQ(h.slot_number(2), -1);
    EXPECT_EQ(h.get_frame(), nullptr);

    // Running again goes on from the frame on show.
    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 3);
    EXPECT_EQ(take_to_end(h, number), 9);
}

TEST(ClipOperations, EndOfStreamCallsBackOnceWithTheLastFrameTaken)
{
    Harness h("clipend");
    ASSERT_GT(h.play_numbered(3), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* last = nullptr;
    while (h.callbacks() == 0) {
        uint8_t* frame = h.take_frame(true);
        if (!frame) break;
        last = frame;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(h.number_at(last), 2);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), last);
    EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.callbacks(), 1);
}

TEST(ClipOperations, AClipWithoutFramesEndsAtOnce)
{
    Harness h("clipempty");
    ASSERT_GT(h.play_numbered(0), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    EXPECT_EQ(h.take_frame(true), nullptr);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), h.slot(0)) << "the read slot before any frame was taken";
    EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.get_frame(), nullptr);
    EXPECT_EQ(h.callbacks(), 1);
}

TEST(ClipOperations, ClosePassesTheFrameTakenLastAndFreesTheContext)
{
    Harness h("clipclose");
    ASSERT_GT(h.play_numbered(10), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    ASSERT_TRUE(h.wait_slots_above(other_slots(h.slot_of(frame)), number)); // newer frames pending
    EXPECT_EQ(h.operation(CLIP_OP_CLOSE), 0);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), frame);
    EXPECT_EQ(h.number_at(frame), number);
    EXPECT_EQ(h.context().renderer, nullptr);

    // The context plays again.
    ASSERT_GT(h.play_numbered(4), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    EXPECT_EQ(take_to_end(h, -1), 3);
}

TEST(ClipOperations, StepsMoveThirtyFramesWithinTheClip)
{
    const struct {
        bool paused; // else stopped
        std::vector<int32_t> steps;
        int position;
    } table[] = {
        {true, {CLIP_OP_FORWARD}, 30},
        {true, {CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_FORWARD}, 90},
        {true, {CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_FORWARD}, 100},
        {true, {CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_BACK}, 70},
        {true, {CLIP_OP_BACK}, 0},
        {true, {CLIP_OP_FORWARD, CLIP_OP_BACK, CLIP_OP_BACK}, 0},
        {true, {CLIP_OP_FORWARD, CLIP_OP_FORWARD, CLIP_OP_BACK}, 30},
        {false, {CLIP_OP_FORWARD, CLIP_OP_FORWARD}, 60},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << "to " << row.position << (row.paused ? " paused" : " stopped"));
        Harness h("clipsteps");
        ASSERT_GT(h.play_numbered(100), 0);
        if (row.paused) {
            EXPECT_EQ(h.operation(CLIP_OP_PAUSE), 1);
        }
        for (int32_t step : row.steps)
            EXPECT_EQ(h.operation(step), 1);
        EXPECT_EQ(h.get_frame(), nullptr);
        EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
        uint8_t* frame = h.take_frame(true);
        if (row.position == 100) {
            EXPECT_EQ(frame, nullptr) << "at the end of the clip";
            EXPECT_EQ(h.callbacks(), 1);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        int number = h.number_at(frame);
        EXPECT_TRUE(number == row.position || number == row.position + 1) << number;
    }
}

TEST(ClipOperations, NormalRateKeepsTheStreamWaitingForTheCaller)
{
    Harness h("cliprate");
    ASSERT_GT(h.play_numbered(12), 0);
    EXPECT_EQ(h.operation(CLIP_OP_NORMALRATE), 1); // stopped: nothing to do but the rate
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    ASSERT_TRUE(h.wait_slot(1, 1));
    EXPECT_EQ(h.operation(CLIP_OP_NORMALRATE), 1);
    // A stream that stopped waiting would drop the frames that follow by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    std::vector<int> others = other_slots(h.slot_of(frame));
    ASSERT_TRUE(h.wait_slots_above(others, number));
    std::vector<int> next = {h.slot_number(others[0]), h.slot_number(others[1])};
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (std::vector<int>{number + 1, number + 2}));
}

TEST(ClipOperations, UnknownOperationsAnswerOneAndChangeNothing)
{
    for (int32_t op : {0, 8, 9, -1, 1000}) {
        SCOPED_TRACE(op);
        Harness h("clipunknown");
        ASSERT_GT(h.play_numbered(6), 0);
        EXPECT_EQ(h.operation(op), 1);
        EXPECT_EQ(h.get_frame(), nullptr) << "still stopped";
        EXPECT_EQ(h.operation(CLIP_OP_PAUSE), 1);
        EXPECT_EQ(h.operation(op), 1);
        EXPECT_EQ(h.get_frame(), nullptr) << "still paused";
        EXPECT_EQ(h.slot_number(0), -1);
        EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
        EXPECT_EQ(take_to_end(h, -1), 5);
    }
}

TEST(ClipOperations, AnUnknownOperationEndsTheStreamsWaitForTheCaller)
{
    Harness h("clipnopacing");
    ASSERT_GT(h.play_numbered(40), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    ASSERT_TRUE(h.wait_slot(1, 1));
    EXPECT_EQ(h.operation(9), 1);
    // The stream drops what it cannot publish and reaches the end; the
    // frames taken on the way still come in order.
    int last = -1;
    uint8_t* last_frame = nullptr;
    while (h.callbacks() == 0) {
        uint8_t* frame = h.take_frame(true);
        if (!frame) break;
        EXPECT_GT(h.number_at(frame), last);
        last = h.number_at(frame);
        last_frame = frame;
    }
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), last_frame);
}

} // namespace
