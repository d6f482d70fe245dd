// Pan and placement: the linear split, the placement by angle with its phase
// inversion for sounds from behind, and what reaches a channel.
#include <gtest/gtest.h>

#include "sound/driver.h"
#include "sound/mixer.h"
#include "support/sound_rig.h"

namespace {

TEST(SoundPan, LinearSplit)
{
    struct Case {
        int32_t pan, volume, left, right;
    };
    const Case cases[] = {
        {64, 127, 127, 127}, {0, 127, 127, 0}, {127, 127, 0, 127}, {32, 100, 100, 50},
        {96, 127, 61, 127},  {63, 64, 64, 63}, {65, 64, 62, 64},   {64, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t l, r;
        SND_panlinear(c.pan, c.volume, &l, &r);
        EXPECT_EQ(l, c.left) << c.pan << " " << c.volume;
        EXPECT_EQ(r, c.right) << c.pan << " " << c.volume;
    }
}

TEST(SoundPan, PlacementByAngleAndQuadrant)
{
    struct Case {
        int32_t angle, volume;
        int32_t prevLeft, prevRight; // the channel's previous levels
        int32_t left, right;
    };
    const Case cases[] = {
        {0x0000, 100, 0, 0, 100, 100},        // ahead: both sides, in phase
        {0x4000, 100, 0, 0, 0, -127},         // right: the left side silent, the right doubled and capped; exactly
                                              // a quarter turn already counts as behind
        {0xC000, 100, 0, 0, 127, 0},          // left
        {0x2000, 64, 0, 0, 18, 109},          // ahead right: (1 -+ sin 45 deg) * 64
        {0x8000, 100, 0, 0, 100, -100},       // behind, from in phase: the right side inverted
        {0x8000, 100, 100, -100, 100, -100},  // behind, already inverted: stays
        {0x0000, 100, 100, -100, 100, 100},   // back to the front: in phase again
        {0x0000, 100, -100, 100, -100, -100}, // ... unless the left side was the inverted one
        {0x6000, 64, 0, 0, 18, -109},         // behind right
        {0x6000, 64, -10, -20, 18, -109}, // both negative, left above right: quadrant 2, left < right: left turned back
        {0x6000, 64, -30, -20, -18, 109}, // quadrant 1: the right side turned back
        {0xE000, 64, 0, 40, 109, 18},     // ahead left from quadrant 2
        {0xE000, 64, -40, 30, -109, -18}, // signs differ, |left| larger: quadrant 4, the right side inverted
    };
    for (const Case& c : cases) {
        int32_t l = c.prevLeft, r = c.prevRight;
        SND_panplace(c.angle, c.volume, &l, &r);
        EXPECT_EQ(l, c.left) << std::hex << c.angle << std::dec << " from " << c.prevLeft << "," << c.prevRight;
        EXPECT_EQ(r, c.right) << std::hex << c.angle << std::dec << " from " << c.prevLeft << "," << c.prevRight;
        int32_t al = c.prevLeft, ar = c.prevRight;
        SND_panangle(c.angle, c.volume, &al, &ar);
        EXPECT_EQ(al, std::abs(c.left));
        EXPECT_EQ(ar, std::abs(c.right));
    }
}

TEST(SoundPan, WhatReachesTheChannel)
{
    auto plain = support::sound_sample({.loopStart = 0, .loopEnd = 9}, support::sound_constant(10, 100));
    auto placed =
        support::sound_sample({.loopStart = 0, .loopEnd = 9, .placement = 1}, support::sound_constant(10, 100));
    support::SoundRig rig(0x808);
    ASSERT_EQ(rig.startResult(), 0);
    struct Case {
        const support::SoundSample* sample;
        int32_t pan, placedFlag, angle;
        int32_t left, right;
        uint8_t kind;
    };
    const Case cases[] = {
        {&plain, 0, 0, 0, 127, 0, SND_KIND_SOFT},         // linear split
        {&plain, 64, 1, 0x4000, 0, 127, SND_KIND_SOFT},   // placement pair: the angle's levels, unsigned
        {&plain, 64, 1, 0x8000, 127, 127, SND_KIND_SOFT}, // behind, but a plain channel has no phase
        {&placed, 64, 1, 0x8000, 127, -127, SND_KIND_PLACED},
        {&placed, 127, 0, 0, 0, 127, SND_KIND_PLACED}, // pan 127: angle (127 - 64) * 256
    };
    for (const Case& c : cases) {
        SND_lock();
        for (SoundChannel& ch : SND_channels)
            ch.left = ch.right = 0; // no previous sound on the channel
        SND_unlock();
        VoiceHandle h =
            support::sound_play(*c.sample, support::SoundPlay{.pan = c.pan, .placed = c.placedFlag, .angle = c.angle});
        ASSERT_GE(h, 0);
        int32_t slot = h & 15;
        EXPECT_EQ(SND_channels[slot].kind, c.kind);
        EXPECT_EQ(MIX_channels[slot].left, c.left) << c.pan << " " << c.angle;
        EXPECT_EQ(MIX_channels[slot].right, c.right) << c.pan << " " << c.angle;
        SND_voicestop(h);
    }
    // Moving a voice: pan and placement change the channel's targets.
    VoiceHandle h = support::sound_play(plain);
    int32_t slot = h & 15;
    EXPECT_EQ(SND_voicepan(h, 0), 0);
    EXPECT_EQ(MIX_channels[slot].targetLeft, 127);
    EXPECT_EQ(MIX_channels[slot].targetRight, 0);
    EXPECT_EQ(SND_voiceplace(h, 0x4000, 99999), 0);
    EXPECT_EQ(MIX_channels[slot].targetLeft, 0);
    EXPECT_EQ(MIX_channels[slot].targetRight, 127);
    // A volume change keeps the placement.
    EXPECT_EQ(SND_voicevolume(h, 64), 0);
    EXPECT_EQ(MIX_channels[slot].targetLeft, 0);
    EXPECT_EQ(MIX_channels[slot].targetRight, 127);
}

} // namespace
