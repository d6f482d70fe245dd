// The triple buffer under load: the stream writes numbered frames as fast as
// it may while the caller takes frames at random intervals and holds each
// for a random while.
#include "clip_harness.h"

#include "clipshow/clipshow.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using cliptest::Harness;

TEST(ClipStress, FramesTakenAreWholeInOrderAndUntouchedWhileHeld)
{
    constexpr int frames = 600;
    Harness h("clipstress");
    support::AviClip clip = cliptest::numbered_clip(frames, 32, 16);
    clip.rate = 100000; // the media clock never holds the stream back for long
    ASSERT_GT(h.play(h.write("stress.avi", clip), CLIP_FORMAT_RGB32, 32, 16), 0);
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);

    std::mt19937 random(20260);
    int last = -1;
    int taken = 0;
    uint8_t* last_frame = nullptr;
    while (h.callbacks() == 0) {
        uint8_t* frame = h.get_frame();
        if (!frame) {
            for (unsigned i = random() % 40; i > 0; --i)
                std::this_thread::yield();
            continue;
        }
        ASSERT_GE(h.slot_of(frame), 0);
        int number = h.number_at(frame);
        ASSERT_GE(number, 0) << "a torn frame";
        // While playing nothing is dropped: between two takes the stream
        // publishes at most two frames, then waits.
        ASSERT_GT(number, last);
        ASSERT_LE(number, last + 2);
        for (unsigned i = random() % 200; i > 0; --i)
            ASSERT_EQ(h.number_at(frame), number) << "the held frame was written";
        last = number;
        last_frame = frame;
        ++taken;
    }
    EXPECT_EQ(last, frames - 1);
    EXPECT_GE(taken, frames / 2);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), last_frame);
}

TEST(ClipStress, TwoContextsPlayAtOnce)
{
    Harness first("clipfirst");
    Harness second("clipsecond");
    ASSERT_GT(first.play_numbered(50), 0);
    ASSERT_GT(second.play_numbered(30, 8, 2), 0);
    ASSERT_EQ(first.operation(CLIP_OP_RUN), 1);
    ASSERT_EQ(second.operation(CLIP_OP_RUN), 1);
    int last[2] = {-1, -1};
    Harness* players[2] = {&first, &second};
    while (first.callbacks() == 0 || second.callbacks() == 0) {
        for (int i = 0; i < 2; ++i) {
            if (uint8_t* frame = players[i]->get_frame()) {
                int number = players[i]->number_at(frame);
                ASSERT_GT(number, last[i]);
                last[i] = number;
            }
        }
        std::this_thread::yield();
    }
    EXPECT_EQ(last[0], 49);
    EXPECT_EQ(last[1], 29);
}

} // namespace
