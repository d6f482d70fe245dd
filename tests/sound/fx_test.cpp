// The game's sound-effect layer: the sound table, sets and swaps, modes and
// rates, and the calls with sound disabled.
#include "gamesound.h"

#include "devdata/archive_writer.h"
#include "platform/heap.h"
#include "sound/banks.h"
#include "support/sound_banks.h"

#include <vector>

namespace {

// The voice slot of a handle, or -1.
int32_t slotof(VoiceHandle handle)
{
    // A refused play gives a negative handle, which becomes -1 here without reaching
    // SND_voiceresolve, so callers check a single condition, slot >= 0, before they index
    // SND_voices.
    return handle < 0 ? -1 : SND_voiceresolve(handle);
}

using FxTest = GameSoundTest;

// Walks the whole sound table and checks two steps: the entry's bank index goes through
// SND_fx.banks to a linked bank, and the entry's patch number reaches the voice unchanged.
TEST_F(FxTest, EverySoundStartsThePatchOfItsBankIndex)
{
    // The game set is needed because it fills all five bank indexes; with the front-end set,
    // sounds of the other indexes would be refused.
    start(FX_GAMESET);
    for (int32_t i = 0; i < 5; i++)
        ASSERT_GE(SND_fx.banks[i], 0) << i;
    for (int32_t sound = 0; sound < FX_SOUNDS; sound++) {
        SCOPED_TRACE(sound);
        // Clears the voices of earlier passes, so the table can be longer than the voice pool
        // without a sound failing for lack of a voice.
        SND_stopall();
        const SoundTableEntry& e = SND_soundtable[sound];
        int32_t handle = SND_playfx(sound, 100, 16);
        if (e.patch == FX_NOPATCH) {
            EXPECT_LT(handle, 0);
            EXPECT_EQ(SND_fxplaying(sound), 0);
            continue;
        }
        int32_t slot = slotof(handle);
        ASSERT_GE(slot, 0);
        const SoundVoice& v = SND_voices[slot];
        int32_t bank = SND_fx.banks[e.bank];
        EXPECT_EQ(v.bank, bank);
        EXPECT_EQ(v.sample, e.patch); // a voice keeps its patch number as its sample index
        // 100 * 127 is 12700, and the shift by 7 leaves 99.
        EXPECT_EQ(v.volume, 100 * 127 >> 7);
        EXPECT_EQ(SND_fxplaying(sound), 1);
    }
}

TEST_F(FxTest, VelocityFollowsTheEffectsVolumeAndZeroStartsNothing)
{
    start(FX_FRONTENDSET);
    struct Case {
        int32_t volume, fx, expected;
    };
    // The volume is clamped to 0..127 before it is scaled: 200 counts as 127, so 127 * 64 >> 7 is
    // 63, where an unclamped 200 would give 100. 70 * 100 >> 7 is 54. A request of -5 still takes
    // a voice, at volume 0.
    for (const Case& c : {Case{127, 127, 126}, Case{200, 64, 63}, Case{70, 100, 54}, Case{-5, 127, 0}}) {
        SND_stopall();
        SND_setfxvolume(c.fx);
        int32_t slot = slotof(SND_playfx(35, c.volume, 16));
        ASSERT_GE(slot, 0);
        EXPECT_EQ(SND_voices[slot].volume, c.expected) << c.volume << " " << c.fx;
    }
    SND_stopall();
    // Unlike a sound volume of 0, an effects volume of 0 refuses the play outright: the handle is
    // negative and no voice is taken.
    SND_setfxvolume(0);
    EXPECT_LT(SND_playfx(35, 127, 16), 0);
    EXPECT_LT(SND_playfxat(36, 127, 2048, 0), 0);
    EXPECT_LT(SND_playfxnote(37, 72, 127, 16), 0);
    for (const SoundVoice& v : SND_voices)
        EXPECT_EQ(v.state, SND_VOICEFREE);
}

TEST_F(FxTest, PlayReleasesThePreviousVoicePlacedPlayKeepsIt)
{
    start(FX_FRONTENDSET);
    int32_t first = SND_playfx(35, 127, 0);
    int32_t second = SND_playfx(35, 127, 31);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // SND_voicealive answers 0 for a voice that still plays and 1 for one that has been released,
    // so the 1 here means the second play let the first voice go.
    EXPECT_EQ(SND_voicealive(first), 1);
    EXPECT_EQ(SND_voicealive(second), 0);
    EXPECT_EQ(SND_voices[slotof(second)].pan, 124); // 31 * 4, clamped below 128

    int32_t a = SND_playfxat(36, 127, -2048, 0);
    int32_t b = SND_playfxat(36, 127, 2048, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(SND_voicealive(a), 0);
    EXPECT_EQ(SND_voicealive(b), 0);
    // The table keeps one handle per sound, so the second placed play overwrites the first. The
    // stop below therefore acts on b, although both voices were playing.
    EXPECT_EQ(SND_fx.handles[36], b);
    SND_stopfx(36);
    EXPECT_EQ(SND_voicealive(b), 1);
    EXPECT_EQ(SND_fxplaying(36), 0);
}

TEST_F(FxTest, SoundsOutsideTheTableAndUnloadedBanksPlayNothing)
{
    start(FX_FRONTENDSET);
    EXPECT_EQ(SND_playfx(-1, 127, 16), SND_BADHANDLE);
    EXPECT_EQ(SND_playfx(66, 127, 16), SND_BADHANDLE);
    EXPECT_EQ(SND_playfxat(1000, 127, 0, 0), SND_BADHANDLE);
    EXPECT_EQ(SND_playfx(40, 127, 16), SND_BADHANDLE); // bank index 2 is not loaded
    // Stop and query answer 0 for a sound outside the table, where the play calls answer
    // SND_BADHANDLE.
    EXPECT_EQ(SND_stopfx(70), 0);
    EXPECT_EQ(SND_fxplaying(70), 0);
}

TEST_F(FxTest, TheFrontEndSetLinksEntryFifteenOnly)
{
    start(FX_FRONTENDSET);
    EXPECT_EQ(SND_fx.bankCount, 1);
    ASSERT_GE(SND_fx.banks[0], 0);
    int32_t linked = 0;
    // Counts over all bank slots rather than the set's own indexes, so a bank linked by mistake
    // elsewhere would show.
    for (const SoundBankSlot& slot : SND_banks)
        linked += slot.data != nullptr;
    EXPECT_EQ(linked, 1);
    // A bank with sample headers stays in archive memory.
    EXPECT_EQ(SND_fx.entries[0], 15);
    EXPECT_EQ(SND_fx.copies[0], nullptr);
}

TEST_F(FxTest, TheCrowdChoosesTheGameSetsEntriesByModeAndRandom)
{
    for (int32_t mode : {0, 3}) {
        SCOPED_TRACE(mode);
        SND_setoutputmode(mode);
        ASSERT_EQ(SND_start("snddata.dat", 204), 0);
        RAND_setseed(77);
        // Repeats the draws expected of CROWD_setup from the same seed, so their order matters:
        // first the offset for bank 4, then two different values for bank 2, the second redrawn
        // while it equals the first.
        int32_t four = static_cast<int32_t>(RAND_range(4));
        int32_t a = 4 + static_cast<int32_t>(RAND_range(3)), b;
        do {
            b = 4 + static_cast<int32_t>(RAND_range(3));
        } while (b == a);
        // Rewinds the generator, since the prediction above has used up the draws.
        RAND_setseed(77);
        CROWD_setup();
        const SoundSetEntry* set = SND_sets[FX_GAMESET];
        EXPECT_EQ(set[FX_GAMESET_BANK1].entry, mode == 3 ? 1 : 0);
        EXPECT_EQ(set[FX_GAMESET_BANK3].entry, mode == 3 ? 3 : 2);
        // With a draw of 2, mode 0 expects entry 9 and mode 3 entry 13.
        EXPECT_EQ(set[FX_GAMESET_BANK4].entry, (mode == 3 ? 11 : 7) + four);
        // The demo's alternatives grow with their entry number.
        EXPECT_EQ(set[FX_GAMESET_BANK2].entry, std::max(a, b));
        EXPECT_EQ(CROWD_state.alternatives[1], std::min(a, b));
        // Must follow CROWD_setup, which has just written the entries this load reads from
        // SND_sets.
        SND_loadset(FX_GAMESET);
        EXPECT_EQ(SND_fx.bankCount, 5);
        for (int32_t i = 0; i < 5; i++)
            EXPECT_GE(SND_fx.banks[i], 0) << i;
        EXPECT_EQ(SND_fx.entries[2], std::max(a, b));
        SND_shutdown();
    }
}

TEST_F(FxTest, AMovableBankIsCopiedAndItsEntryReleased)
{
    // A bank of patches without samples links as movable.
    std::vector<devdata::SoundPatchDesc> patches(1);
    patches[0].layers.push_back(devdata::SoundLayer{});
    patches[0].layers[0].hasSample = false;
    std::vector<devdata::ArchiveMember> members;
    // Entry 15 is the one the front-end set loads, so the archive needs at least 16 members; all
    // of them hold the same bank.
    for (int32_t e = 0; e < 17; e++)
        members.push_back(devdata::stored_member(devdata::sound_bank(patches).bytes));
    put("snddata.dat", devdata::make_archive(members).bytes);
    start(FX_FRONTENDSET);
    ASSERT_GE(SND_fx.banks[0], 0);
    EXPECT_NE(SND_fx.copies[0], nullptr);
    EXPECT_EQ(SND_fx.entries[0], -1);
    EXPECT_EQ(ARC_entrystate(SND_state.archive, 15) & ARC_INMEMORY, 0u);
    // The archive memory is gone by now, so the linked bank has to point into the copy.
    EXPECT_EQ(SND_banks[SND_fx.banks[0]].data, SND_fx.copies[0]);
}

TEST_F(FxTest, ABankThatCannotLinkKeepsItsIndexEmpty)
{
    std::vector<devdata::ArchiveMember> members;
    for (int32_t e = 0; e < 17; e++)
        members.push_back(devdata::stored_member({1, 2, 3}));
    put("snddata.dat", devdata::make_archive(members).bytes);
    start(FX_GAMESET);
    // The count covers the set's indexes, including those whose link failed; a failed one is
    // recognised by its -1.
    EXPECT_EQ(SND_fx.bankCount, 5);
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(SND_fx.banks[i], -1);
    EXPECT_EQ(SND_playfx(35, 127, 16), SND_BADHANDLE);
}

TEST_F(FxTest, ASwapCompletesAfterItsReadAndStopsTheOldBanksVoices)
{
    start(FX_GAMESET);
    int32_t before = SND_fx.entries[2];
    // Picks an entry that differs from the loaded one, whichever the set holds, so the swap has
    // something to change.
    int32_t other = before == 6 ? 4 : 6;
    int32_t old = SND_playfx(40, 127, 16);
    ASSERT_GE(old, 0);
    ASSERT_EQ(SND_swapbank(2, other), 0);
    EXPECT_EQ(SND_fx.swaps[2].done, 0);
    // A second swap of the same index waits for the first.
    EXPECT_EQ(SND_swapbank(2, 5), 0);
    EXPECT_EQ(SND_fx.swaps[2].entry, other);
    // The order matters: SND_swapbank has only queued the read, and SND_reloadset can finish the
    // swap once the data has arrived.
    ARC_waitreads(0);
    SND_reloadset();
    EXPECT_EQ(SND_fx.swaps[2].done, 1);
    EXPECT_EQ(SND_fx.entries[2], other);
    EXPECT_EQ(SND_voicealive(old), 1);
    EXPECT_EQ(ARC_entrystate(SND_state.archive, before) & ARC_INMEMORY, 0u);
    int32_t slot = slotof(SND_playfx(40, 127, 16));
    ASSERT_GE(slot, 0);
    EXPECT_EQ(SND_voices[slot].bank, SND_fx.banks[2]);
    SND_resetswaps();
    EXPECT_EQ(SND_fx.swaps[2].done, 1);
}

TEST_F(FxTest, OutputModesSetFormatAndPlacement)
{
    struct Case {
        int32_t mode;
        int32_t caps;
        uint32_t format, placement;
    };
    // Without the 3D bit, mode 3 falls back to no placement, while mode 0 keeps software placement
    // either way.
    const int32_t plain = HOST_SNDDRV_CAPS & ~SND_DRIVER3D;
    for (const Case& c :
         {Case{0, HOST_SNDDRV_CAPS, SND_FMT_16STEREO, SND_SOFTPLACE}, Case{0, plain, SND_FMT_16STEREO, SND_SOFTPLACE},
          Case{1, HOST_SNDDRV_CAPS, SND_FMT_16STEREO, 0}, Case{2, plain, SND_FMT_16MONO, 0},
          Case{3, HOST_SNDDRV_CAPS | SND_DRIVER3D, SND_FMT_16STEREO, SND_DRIVER3D},
          Case{3, plain, SND_FMT_16STEREO, 0}}) {
        SCOPED_TRACE(c.mode);
        HOST_sounddrvsetcaps(c.caps);
        // The capabilities have to be set first, because the placement depends on them when the
        // mode is chosen.
        SND_setoutputmode(c.mode);
        EXPECT_EQ(SND_getoutputmode(), c.mode);
        EXPECT_EQ(SND_state.formatBits, c.format);
        EXPECT_EQ(SND_state.placement, c.placement);
    }
    // Host driver capabilities outlast the loop, so the usual ones are put back for the tests that
    // follow.
    HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
}

TEST_F(FxTest, RateCodes)
{
    struct Case {
        int32_t code, word, answer;
    };
    // Gives the first case a known setting: code 7 is expected to leave rate code 2 in place, so
    // that case must stay first.
    SND_setratecode(2);
    for (const Case& c : {Case{7, SND_RATE_22050, 2}, Case{0, 0, 0}, Case{1, SND_RATE_11025, 1},
                          Case{3, SND_RATE_44100, 3}, Case{255, SND_DEFAULTRATE, 0}, Case{4, SND_DEFAULTRATE, 0}}) {
        SND_setratecode(c.code);
        EXPECT_EQ(SND_state.rateWord, c.word) << c.code;
        // Codes 0, 4 and 255 all read back as 0, so the rate word is what tells no rate from the
        // default.
        EXPECT_EQ(SND_getratecode(), c.answer) << c.code;
    }
    // Without a rate nothing starts.
    SND_setratecode(0);
    // A start without a rate also returns 0, so the started flag has to be checked as well.
    EXPECT_EQ(SND_start("snddata.dat", 204), 0);
    EXPECT_FALSE(SND_state.started);
    // The default rate starts at the probe's rate.
    SND_setratecode(255);
    start(FX_FRONTENDSET);
    EXPECT_EQ(HOST_sounddrvinfo().rate, 44100);
}

TEST_F(FxTest, WithSoundDisabledEveryCallDoesNothing)
{
    SND_state.devicePresent = 0;
    EXPECT_EQ(SND_start("snddata.dat", 204), 0);
    EXPECT_FALSE(SND_isstarted());
    // Disabled calls hand back their first argument. The varied numbers show that it is an echo,
    // not a fixed answer, and a result of 35 is no usable handle.
    EXPECT_EQ(SND_playfx(35, 127, 16), 35);
    EXPECT_EQ(SND_playfxnote(36, 60, 127, 16), 36);
    EXPECT_EQ(SND_playfxat(37, 127, 0, 0), 37);
    EXPECT_EQ(SND_stopfx(38), 38);
    EXPECT_EQ(SND_fxplaying(39), 39);
    EXPECT_EQ(SND_placefx(40, 0, 0), 40);
    EXPECT_EQ(SND_swapbank(2, 5), 2);
    EXPECT_EQ(SND_seqplay(3), 3);
    EXPECT_EQ(SND_trackplay(99), 99);
    EXPECT_EQ(SND_tracklevel(300), 300);
    EXPECT_EQ(SND_trackmarker(11), 11);
    EXPECT_EQ(SND_trackfadeout(50), 50);
    SND_loadset(FX_GAMESET);
    SND_reloadset();
    SND_shutdown();
    EXPECT_EQ(SND_state.archive, ARC_NONE);
}

TEST_F(FxTest, ShutdownReleasesEverythingItTook)
{
    // Taken before the start, so the comparison after shutdown catches a leaked block and also one
    // that splits the largest free space.
    uint32_t largest = MEM_largest(0);
    start(FX_GAMESET);
    SND_trackplay(127);
    SND_playfx(26, 127, 16);
    // Leaves a swap under way, with no wait for its read, so shutdown has to deal with it along
    // with the playing track and voice.
    SND_swapbank(2, SND_fx.entries[2] == 6 ? 4 : 6);
    SND_shutdown();
    EXPECT_FALSE(SND_state.started);
    EXPECT_FALSE(SND_isstarted());
    EXPECT_EQ(MEM_largest(0), largest);
    EXPECT_EQ(ARC_findbyname("snddata.dat"), ARC_NONE);
    // Started again with the next set.
    start(FX_FRONTENDSET);
    EXPECT_GE(SND_playfx(35, 127, 16), 0);
}

} // namespace
