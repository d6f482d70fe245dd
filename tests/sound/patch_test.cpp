// Playing patches: which layers start, groups and their leader, failures that
// take back what the play started, and the random draws of a layer.
#include <gtest/gtest.h>

#include "platform/rand.h"
#include "platform/randstream.h"
#include "sound/banks.h"
#include "sound/engine.h"
#include "sound/mixer.h"
#include "support/sound_banks.h"

namespace {

using devdata::SoundLayer;
using support::sound_loopedlayer;

using Patches = support::SoundEngineTest;

// A voice reduced to what a snapshot compares. The defaulted equality lets two whole vectors be
// compared in one expectation; a change in another field, such as volume, would not show.
struct VoiceView {
    uint8_t state;
    VoiceHandle handle;
    bool operator==(const VoiceView&) const = default;
};

// Copies by value in slot order, so entry s belongs to slot s and stays as it was while SND_voices
// goes on changing.
std::vector<VoiceView> voices()
{
    std::vector<VoiceView> out;
    for (const SoundVoice& v : SND_voices)
        out.push_back({v.state, v.handle});
    return out;
}

TEST_F(Patches, KeyRangesChooseTheLayer)
{
    int32_t bank;
    ASSERT_EQ(
        banks.link({{false, false, {sound_loopedlayer(0, 59, {{14, 50}}), sound_loopedlayer(60, 127, {{14, 100}})}}},
                   &bank),
        SND_LINKFIXED);
    // Key 60 is the first key of the second layer and one past the end of the first, so this tests
    // the exact boundary between the two ranges.
    SoundRequest r = support::sound_request(bank, 0, 60);
    VoiceHandle h = SND_playpatch(&r);
    ASSERT_GE(h, 0);
    int32_t playing = 0;
    for (const SoundVoice& v : SND_voices)
        playing += v.state != SND_VOICEFREE;
    EXPECT_EQ(playing, 1);
    // The low four bits of a handle give the voice's slot; the tests below rely on this too.
    const SoundVoice& v = SND_voices[h & 15];
    EXPECT_EQ(v.volume, 100) << "the second layer";
    // A play that starts a single voice forms no group: both group and leader stay 0.
    EXPECT_EQ(v.group, 0);
    EXPECT_EQ(v.leader, 0);
    EXPECT_EQ(v.bank, bank);
    EXPECT_EQ(v.sample, 0);
}

TEST_F(Patches, NoLayerForTheVelocityLeavesEveryVoice)
{
    int32_t bank;
    // Tags 1 and 2 bound the velocity to 0..50 here, so the request below with velocity 51 just
    // misses both layers.
    SoundLayer soft = sound_loopedlayer(0, 127, {{1, 0}, {2, 50}});
    ASSERT_EQ(banks.link({{false, false, {soft, soft}}, {false, false, {sound_loopedlayer()}}}, &bank), SND_LINKFIXED);
    // A voice of the other patch sounds first, so that the snapshot holds something a failed play
    // could disturb.
    SoundRequest other = support::sound_request(bank, 1);
    ASSERT_GE(SND_playpatch(&other), 0);
    std::vector<VoiceView> before = voices();
    SoundRequest r = support::sound_request(bank, 0, 60, 51);
    EXPECT_EQ(SND_playpatch(&r), SND_NOVOICE);
    EXPECT_EQ(voices(), before);
}

TEST_F(Patches, SeveralLayersMakeOneGroupLedByTheLast)
{
    int32_t bank;
    ASSERT_EQ(banks.link({{false, false, {sound_loopedlayer(), sound_loopedlayer(), sound_loopedlayer()}}}, &bank),
              SND_LINKFIXED);
    SoundRequest r = support::sound_request(bank, 0);
    VoiceHandle h = SND_playpatch(&r);
    ASSERT_GE(h, 0);
    std::vector<int32_t> slots;
    for (int32_t s = 0; s < SND_VOICES; ++s)
        if (SND_voices[s].state != SND_VOICEFREE) slots.push_back(s);
    ASSERT_EQ(slots.size(), 3u);
    // The group number is read from the returned voice. It must not be 0, which marks a voice
    // without a group.
    uint8_t group = SND_voices[h & 15].group;
    EXPECT_NE(group, 0);
    for (int32_t s : slots) {
        EXPECT_EQ(SND_voices[s].group, group);
        EXPECT_EQ(SND_voices[s].leader, s == (h & 15) ? 1 : 0);
    }
    // The handle returned is the voice started last.
    for (int32_t s : slots)
        EXPECT_LE(SND_voices[s].handle, h);
    // The handle of the leader is enough to stop all three voices, and each slot must be silent in
    // the mixer as well as free in the voice table.
    EXPECT_EQ(SND_voicestop(h), 0);
    for (int32_t s : slots) {
        EXPECT_EQ(SND_voices[s].state, SND_VOICEFREE) << s;
        EXPECT_FALSE(MIX_active(s));
    }
}

TEST_F(Patches, AFailingLayerTakesBackWhatThePlayStarted)
{
    SoundLayer bad = sound_loopedlayer();
    bad.sample.bits = 12; // no mixer source plays it
    // Tag 11 sets how many slots a voice takes. Five is accepted; six and zero make the play fail
    // with SND_BADHANDLE.
    SoundLayer tooMany = sound_loopedlayer(0, 127, {{11, 6}});
    SoundLayer none = sound_loopedlayer(0, 127, {{11, 0}});
    SoundLayer five = sound_loopedlayer(0, 127, {{11, 5}});
    int32_t bank;
    // In patches 0 and 1 the failing layer comes last, so good voices have already started when
    // the error appears and must be given back.
    ASSERT_EQ(banks.link({{false, false, {sound_loopedlayer(), sound_loopedlayer(), bad}},
                          {false, false, {sound_loopedlayer(), tooMany}},
                          {false, false, {none}},
                          {false, false, {five}}},
                         &bank),
              SND_LINKFIXED);
    // Patch 3 keeps five slots busy through all the failing plays, which shows that taking back
    // touches only the slots of the failed play.
    SoundRequest keep = support::sound_request(bank, 3);
    VoiceHandle kept = SND_playpatch(&keep);
    ASSERT_GE(kept, 0);
    int32_t taken = 0;
    for (const SoundVoice& v : SND_voices)
        taken += v.state != SND_VOICEFREE;
    EXPECT_EQ(taken, 5) << "a voice and its four linked slots";
    std::vector<VoiceView> before = voices();
    const struct {
        int32_t patch, result;
    } cases[] = {{0, SND_BADFORMAT}, {1, SND_BADHANDLE}, {2, SND_BADHANDLE}};
    for (const auto& c : cases) {
        SoundRequest r = support::sound_request(bank, c.patch);
        EXPECT_EQ(SND_playpatch(&r), c.result) << c.patch;
        // Only the states are compared with the snapshot; the handles of the slots are left out.
        for (int32_t s = 0; s < SND_VOICES; ++s)
            EXPECT_EQ(SND_voices[s].state, before[static_cast<size_t>(s)].state) << c.patch << " voice " << s;
    }
    EXPECT_EQ(SND_voicealive(kept), 0);
    EXPECT_EQ(SND_voicestop(kept), 0);
    for (const SoundVoice& v : SND_voices)
        EXPECT_EQ(v.state, SND_VOICEFREE) << "the linked slots go with their voice";
}

// Repeats the engine's draws on a copy of the seed, then checks each voice field against the value
// worked out from them. The order of the draws matters, because each one advances the seed for the
// next.
TEST_F(Patches, RandomDrawsComeInOrder)
{
    SoundLayer drawn = sound_loopedlayer(
        0, 127,
        {{36, 25}, {12, 40}, {13, 20}, {14, 100}, {15, 30}, {16, 5}, {17, 40}, {7, 62}, {28, 0}, {31, 1}, {35, 1}});
    drawn.envelope = {{10, 127}, {-1, 127}};
    // Seven tremolo and nine vibrato entries: the start positions are drawn from ranges of these
    // sizes, so changing a table's length means changing the matching draw below.
    drawn.tremolo = {127, 120, 110, 100, 110, 120, 127};
    drawn.vibrato = {64, 66, 68, 66, 64, 62, 60, 62, 64};
    SoundLayer later = sound_loopedlayer(0, 127, {{16, -7}, {12, 90}, {14, 60}});
    int32_t bank;
    ASSERT_EQ(banks.link({{false, false, {drawn, later}}}, &bank), SND_LINKFIXED);

    for (uint32_t seed : {1u, 4321u, 0xDEADBEEFu}) {
        // The draws by hand: tag 36 as it is read, then per started layer
        // tags 13, 17 and 15 and the tremolo and vibrato start positions.
        // They come from the engine's own seed and leave the game's alone.
        uint32_t after = seed;
        auto detune = static_cast<int32_t>(RAND_rangeof(after, 25));
        auto pan = static_cast<int32_t>(RAND_rangeof(after, 20));
        auto cents = static_cast<int32_t>(RAND_rangeof(after, 40));
        auto volume = static_cast<int32_t>(RAND_rangeof(after, 30));
        auto tremolo = static_cast<int32_t>(RAND_rangeof(after, 7));
        auto vibrato = static_cast<int32_t>(RAND_rangeof(after, 9));

        SND_randomseed = seed;
        // The game's seed gets the complement, so it differs from the engine's seed and a draw
        // from the wrong one would be noticed.
        RAND_setseed(~seed);
        SoundRequest r = support::sound_request(bank, 0, 67, 127);
        VoiceHandle h = SND_playpatch(&r);
        ASSERT_GE(h, 0);
        EXPECT_EQ(SND_randomseed, after) << "six draws in all";
        EXPECT_EQ(RAND_getseed(), ~seed) << "the game's seed is not drawn";
        // Two voices play and the handle names the later layer's, so the one other busy slot holds
        // the first layer.
        int32_t first = -1;
        for (int32_t s = 0; s < SND_VOICES; ++s)
            if (SND_voices[s].state != SND_VOICEFREE && s != (h & 15)) first = s;
        ASSERT_GE(first, 0);
        const SoundVoice& a = SND_voices[first];
        const SoundVoice& b = SND_voices[h & 15];
        // Tag 7 gives root 62, so key 67 lies five semitones up: 5 + 500 = 505 cents before the
        // two draws are added.
        EXPECT_EQ(a.cents, 5 - (62 - 67) * 100 + detune + cents) << seed;
        EXPECT_EQ(a.basePan, 40 + pan) << seed;
        EXPECT_EQ(a.panCurved, 40 + pan) << seed;
        // Tag 14 gives 100, so a draw above 27 would pass the limit and is cut to 127.
        EXPECT_EQ(a.volume, std::min(127, 100 + volume)) << seed;
        // The envelope climbs to 127 in 10 ticks, in 16.16 fixed point: 8323072 / 10 = 832307 a
        // tick.
        EXPECT_EQ(a.envStep, 127 * 65536 / 10) << seed;
        EXPECT_EQ(a.tremoloPos, tremolo) << seed;
        EXPECT_EQ(a.vibratoPos, vibrato) << seed;
        // This layer sets no root and keeps 60: -7 + 700 = 693 cents, plus the same detune as the
        // first layer. It gets no other draw.
        EXPECT_EQ(b.cents, -7 - (60 - 67) * 100 + detune) << "tag 36 reaches the later layer";
        EXPECT_EQ(b.basePan, 90);
        EXPECT_EQ(b.volume, 60);
        EXPECT_EQ(b.envStep, 0) << "held at 127";
        // Frees both voices before the next seed; a leftover voice could be taken for the first
        // layer by the slot search above.
        EXPECT_EQ(SND_voicestop(h), 0);
    }
}

} // namespace
