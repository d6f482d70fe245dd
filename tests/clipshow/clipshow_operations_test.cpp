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

// Real time for the stream to run ahead of a caller that takes nothing:
// enough for it to publish two frames and wait.  A library that works passes
// however little of it the stream gets; one that lets the stream run on
// fails when the stream uses it.
void let_the_stream_run()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    let_the_stream_run();

    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1); // paused: runs
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int first = h.number_at(frame);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 1) << "a paused stream holds its first frame back";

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
    let_the_stream_run();
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 1) << "the stream published more than two frames without the caller";

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Meanwhile the next two frames go to the other two slots; the held
        // one stays as it was.
        let_the_stream_run();
        EXPECT_EQ(h.number_at(frame), number);
        uint8_t* next = h.take_frame();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(h.slot_of(next), h.slot_of(frame));
        int next_number = h.number_at(next);
        EXPECT_GT(next_number, number);
        EXPECT_LE(next_number, number + 2);
        frame = next;
        number = next_number;
    }
    EXPECT_EQ(take_to_end(h, number), 11);
}

TEST(ClipOperations, StopEndsTheWaitAndDropsTheNextFrame)
{
    Harness h("clipstop");
    ASSERT_GT(h.play_numbered(10), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int taken = h.number_at(frame);
    let_the_stream_run();                    // it publishes two more and waits for the caller
    EXPECT_EQ(h.operation(CLIP_OP_STOP), 1); // returns although the stream waited for the caller
    EXPECT_EQ(h.get_frame(), nullptr);

    // Running again goes on from the frame on show: the last one published,
    // or the one the stream held when it stopped.
    EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
    frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    EXPECT_GE(number, taken);
    EXPECT_LE(number, taken + 4);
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
    let_the_stream_run(); // newer frames pending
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
    ASSERT_GT(h.play_numbered(40), 0);
    EXPECT_EQ(h.operation(CLIP_OP_NORMALRATE), 1); // stopped: nothing to do but the rate
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* frame = h.take_frame();
    ASSERT_NE(frame, nullptr);
    int number = h.number_at(frame);
    EXPECT_EQ(h.operation(CLIP_OP_NORMALRATE), 1);
    // A stream that stopped waiting would drop the frames that follow the
    // two it publishes, and the caller would see a gap.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        let_the_stream_run();
        frame = h.take_frame();
        ASSERT_NE(frame, nullptr);
        int next = h.number_at(frame);
        EXPECT_GT(next, number);
        EXPECT_LE(next, number + 2);
        number = next;
    }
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
        EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
        EXPECT_EQ(take_to_end(h, -1), 5);
    }
}

TEST(ClipOperations, AnUnknownOperationEndsTheStreamsWaitForTheCaller)
{
    Harness h("clipnopacing");
    ASSERT_GT(h.play_numbered(40), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    uint8_t* last_frame = h.take_frame();
    ASSERT_NE(last_frame, nullptr);
    int last = h.number_at(last_frame);
    let_the_stream_run(); // it publishes two more and waits for the caller
    EXPECT_EQ(h.operation(9), 1);
    // The stream drops what it cannot publish and reaches the end; the
    // frames taken on the way still come in order.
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
