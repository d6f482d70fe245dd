// Tag lists, bank links (good and hostile images), bank life and the engine
// check of every public call of banks, tracks and sequences.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/bytes.h"
#include "sound/banks.h"
#include "sound/driver.h"
#include "sound/mixer.h"
#include "sound/sequence.h"
#include "sound/tags.h"
#include "sound/track.h"
#include "support/sound_banks.h"
#include "support/sound_fixtures.h"
#include "support/support.h"
#include "support/wav_reader.h"

namespace {

using devdata::SoundLayer;
using devdata::SoundPatchDesc;
using support::SoundEngineTest;

// Builds tag lists and bank images in memory, links the banks into the engine's slots and judges
// them by result codes, voice state and rendered samples. The damage cases find the bytes to
// overwrite by walking an intact image with SND_tagnext, then change a copy. The recurring order
// is link, play, advance some ticks, unload; a linked bank keeps using the caller's bytes, so
// these must outlive it. The bank tests share the fixture's running engine, except the move test,
// which drops it so that each render can start its own, and the last test, which needs no engine
// at all.
TEST(SoundTags, ValuesAndLongLengths)
{
    // The first entry has a length that does not fit one byte, so its value starts at 6: one tag
    // byte, a length byte of 255 and four length bytes. The short entry after it starts at 6 +
    // 70000 = 70006 and has its value at 70008.
    devdata::SoundTags t;
    t.raw(40, std::vector<uint8_t>(70000, 0xAB)).tag(7, 5, 1);
    t.tag(1, 0xFF, 1).tag(2, 0xFFFE, 2).tag(3, 0x800000, 3).tag(4, -1, 4).tag(5, 0x7F, 1).tag(6, 0x7FFF, 2);
    t.raw(9, {1, 2, 3, 4, 5}).end();
    struct Item {
        int32_t tag, value;
        ptrdiff_t address; // of the value bytes
    };
    // Values of one to four bytes are sign-extended from their own width: 0xFF in one byte is -1,
    // 0x800000 in three is -8388608. Longer values, here 70000 and 5 bytes, read as 0 and are
    // reached through the address only.
    const Item expected[] = {{40, 0, 6},     {7, 5, 70008},   {1, -1, 70011},    {2, -2, 70014}, {3, -8388608, 70018},
                             {4, -1, 70023}, {5, 127, 70029}, {6, 32767, 70032}, {9, 0, 70036}};
    TagCursor cursor{t.bytes.data(), t.bytes.data() + t.bytes.size()};
    for (const Item& e : expected) {
        int32_t tag = -1, value = -1;
        const uint8_t* address = nullptr;
        ASSERT_EQ(SND_tagnext(&cursor, &tag, &value, &address), 1) << e.tag;
        EXPECT_EQ(tag, e.tag);
        EXPECT_EQ(value, e.value) << e.tag;
        EXPECT_EQ(address - t.bytes.data(), e.address) << e.tag;
    }
    int32_t tag, value;
    // The end tag gives 0. The cursor's own end pointer is the second limit, for lists that lack
    // an end tag.
    EXPECT_EQ(SND_tagnext(&cursor, &tag, &value, nullptr), 0);
}

// The value bytes of the first tag t of patch 0's list.
uint32_t tagvalueat(const devdata::SoundBankImage& image, int32_t t)
{
    const uint8_t* base = image.bytes.data();
    // The cursor is bounded by the end of the image, not of the list, so the walk relies on the
    // list's end tag to stop.
    TagCursor cursor{base + image.patchAt[0] + SND_PATCH_LIST, base + image.bytes.size()};
    int32_t tag, value;
    const uint8_t* address;
    // The result is an offset from the image start, not a pointer, so it is equally valid in any
    // unshifted copy of the image.
    while (SND_tagnext(&cursor, &tag, &value, &address))
        if (tag == t) return static_cast<uint32_t>(address - base);
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // and the caller still gets a number.
    ADD_FAILURE() << "no tag " << t;
    return 0;
}

// Tag values and long tag lengths are stored high byte first: for i = 0 the shift is 24, for i = 3
// it is 0.
void putbe32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        bytes[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

// The bank header and its entry table are stored low byte first, unlike the tag values, so the
// damage cases must pick the writer that fits the field.
void putle32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        bytes[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The curve gives the patch a 128-byte table outside its tag list, which the cases that bend the
// tag 18 offset depend on.
SoundLayer curvedlayer()
{
    SoundLayer layer = support::sound_loopedlayer();
    layer.volumeCurve.assign(128, 100);
    return layer;
}

using Banks = SoundEngineTest;

// The three rows pin both positive outcomes of a link; the second half fills the slot table to its
// limit and then frees one slot in the middle.
TEST_F(Banks, LinkResultsAndSlots)
{
    SoundLayer silent;
    silent.hasSample = false;
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<SoundPatchDesc> patches;
        int32_t link;
    } cases[] = {
        {"kind 4 with a sample", 4, {{false, false, {support::sound_loopedlayer()}}}, SND_LINKFIXED},
        {"kind 0, long head", 0, {{true, false, {}}, {false, true, {support::sound_loopedlayer()}}}, SND_LINKFIXED},
        {"no sample header", 0, {{false, false, {silent}}}, SND_LINKMOVABLE},
    };
    for (const Case& c : cases) {
        int32_t handle;
        ASSERT_EQ(banks.link(c.patches, &handle, c.kind), c.link) << c.name;
        // The last patch is the one played, because the first entry of the "long head" row has no
        // layers.
        int32_t patch = static_cast<int32_t>(c.patches.size()) - 1;
        SoundRequest r = support::sound_request(handle, patch);
        int32_t played = SND_playpatch(&r);
        // A patch without a sample header is still found, so playing it answers SND_NOVOICE. A
        // patch that failed to link answers SND_BADHANDLE instead, as the damaged images further
        // down show.
        if (c.link == SND_LINKFIXED)
            EXPECT_GE(played, 0) << c.name;
        else
            EXPECT_EQ(played, SND_NOVOICE) << c.name;
        // Each row gives its slot back; the loop below counts on an empty slot table when it
        // expects handle i on round i.
        EXPECT_EQ(SND_bankunload(handle), 0);
    }
    // 24 slots, slot 0 first; the 25th gives -9.
    auto image = devdata::sound_bank({{false, false, {support::sound_loopedlayer()}}});
    for (int32_t i = 0; i < SND_BANKSLOTS; ++i) {
        int32_t handle;
        ASSERT_EQ(banks.link(image, &handle), SND_LINKFIXED);
        EXPECT_EQ(handle, i);
    }
    int32_t handle = 99;
    EXPECT_EQ(banks.link(image, &handle), SND_NOVOICE);
    // With all other slots still taken, slot 5 is the one place the next link can go.
    EXPECT_EQ(SND_bankunload(5), 0);
    EXPECT_EQ(banks.link(image, &handle), SND_LINKFIXED);
    EXPECT_EQ(handle, 5);
}

// A refused driver buffer must not make the link or the voice fail: the sample keeps its requested
// placement, has no buffer, and plays through the software mixer.
TEST_F(Banks, DriverResidentSampleStaysSoftwareWhenTheDriverRefuses)
{
    SoundLayer layer = support::sound_loopedlayer();
    layer.sample.placement = 2;
    int32_t handle;
    ASSERT_EQ(banks.link({{false, false, {layer}}}, &handle), SND_LINKFIXED);
    ASSERT_EQ(SND_banks[handle].sampleList.size(), 1u);
    EXPECT_EQ(SND_banks[handle].sampleList[0].placement, 2);
    EXPECT_EQ(SND_banks[handle].sampleList[0].buffer, nullptr);
    SoundRequest r = support::sound_request(handle, 0);
    VoiceHandle h = SND_playpatch(&r);
    ASSERT_GE(h, 0);
    // The low four bits of a voice handle are the channel index, here used for both the engine's
    // channel table and the mixer.
    EXPECT_EQ(SND_channels[h & 15].kind, SND_KIND_SOFT);
    EXPECT_TRUE(MIX_active(h & 15));
}

// Damage to the header or a too small image refuses the whole bank; damage inside a patch leaves
// the bank loaded with that patch unlinked. The undamaged first row proves that the other results
// come from the damage.
TEST_F(Banks, HostileImagesAreRefusedOrLeftUnlinked)
{
    const auto good = devdata::sound_bank({{false, false, {curvedlayer()}}});
    const uint32_t size = static_cast<uint32_t>(good.bytes.size());
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer. They get
        // the intact image as well, to look up tag offsets that the damage cannot disturb.
        void (*damage)(std::vector<uint8_t>& bytes, const devdata::SoundBankImage& image, uint32_t* imageBytes);
        int32_t link; // the link's result
    } cases[] = {
        {"as written", [](auto&, const auto&, uint32_t*) {}, SND_LINKFIXED},
        {"entry offset past the end",
         [](auto& b, const auto&, uint32_t*) { putle32(b, SND_BANK_TABLE, static_cast<uint32_t>(b.size())); },
         SND_LINKMOVABLE},
        {"patch head cut by the bank end",
         [](auto& b, const auto&, uint32_t*) { putle32(b, SND_BANK_TABLE, static_cast<uint32_t>(b.size()) - 14); },
         SND_LINKMOVABLE},
        {"sample data past the end",
         [](auto& b, const auto& image, uint32_t*) {
             putbe32(b, tagvalueat(image, 136), static_cast<uint32_t>(b.size()) - 10);
         },
         SND_LINKMOVABLE},
        {"sample count past the end",
         [](auto& b, const auto& image, uint32_t*) { putbe32(b, tagvalueat(image, 133), 1000000); }, SND_LINKMOVABLE},
        {"tag length past the end",
         [](auto& b, const auto& image, uint32_t*) {
             // The byte before the value is the tag's length. Setting it to 255 turns the four
             // bytes at the value into a long length, here 0x7FFFFFFF, far more than the image
             // holds.
             uint32_t at = tagvalueat(image, 3);
             b[at - 1] = 255;
             putbe32(b, at, 0x7FFFFFFF);
         },
         SND_LINKMOVABLE},
        {"table outside the bank",
         [](auto& b, const auto& image, uint32_t*) { putbe32(b, tagvalueat(image, 18), 0x7FFFFF00); }, SND_LINKMOVABLE},
        {"table reaching one byte past the end",
         [](auto& b, const auto& image, uint32_t*) {
             uint32_t at = tagvalueat(image, 18);
             // The table offset counts from the tag's value bytes, so the table starts at at +
             // (size - 127 - at) = size - 127. Its 128 bytes then end at size + 1, the smallest
             // possible overrun.
             putbe32(b, at, static_cast<uint32_t>(b.size()) - 127 - at);
         },
         SND_LINKMOVABLE},
        {"bank size above the image",
         [](auto& b, const auto&, uint32_t*) { putle32(b, SND_BANK_SIZE, static_cast<uint32_t>(b.size()) + 1); },
         SND_BADHANDLE},
        {"entry table past the bank size", [](auto& b, const auto&, uint32_t*) { b[SND_BANK_ENTRIES + 1] = 0xFF; },
         SND_BADHANDLE},
        {"image shorter than a header", [](auto&, const auto&, uint32_t* n) { *n = 11; }, SND_BADHANDLE},
    };
    for (const Case& c : cases) {
        // Every row starts from a fresh copy, so damage does not add up from row to row.
        std::vector<uint8_t> bytes = good.bytes;
        uint32_t imageBytes = size;
        c.damage(bytes, good, &imageBytes);
        int32_t handle = -1;
        EXPECT_EQ(banks.link(bytes, imageBytes, &handle), c.link) << c.name;
        if (c.link < 0) {
            // Slot 0 is the one to look at because each earlier row that linked was unloaded
            // again.
            EXPECT_EQ(SND_banks[0].data, nullptr) << c.name << ": the slot stays free";
            continue;
        }
        SoundRequest r = support::sound_request(handle, 0);
        int32_t played = SND_playpatch(&r);
        if (c.link == SND_LINKFIXED)
            EXPECT_GE(played, 0) << c.name;
        else
            EXPECT_EQ(played, SND_BADHANDLE) << c.name;
        // Lets a started voice really read its tables and sample data before the bank goes away.
        support::sound_ticks(2);
        EXPECT_EQ(SND_bankunload(handle), 0) << c.name;
    }
}

// A bank of every kind of layer: tables of every tag, an 8-bit one-shot, a
// block-compressed sample, two layers in one patch, an empty entry.
devdata::SoundBankImage richbank()
{
    SoundLayer tables = support::sound_loopedlayer(0, 127, {{10, 2}, {31, 1}, {35, 1}, {34, 50}, {8, 1}});
    // Each curve has 128 entries, one for each value from 0 to 127.
    tables.volumeCurve.assign(128, 90);
    tables.panCurve.assign(128, 30);
    tables.keyCurve.assign(128, 70);
    tables.envelope = {{5, 127}, {-1, 100}, {10, 0}};
    tables.tremolo = {127, 100, 80, 100};
    tables.vibrato = {64, 70, 64, 58};
    SoundLayer eight = support::sound_oneshotlayer(300, 22050);
    eight.sample.bits = 8;
    SoundLayer adpcm;
    adpcm.sample.compression = 7;
    adpcm.sample.raw = support::sound_randomadpcm(6, 1, 77);
    // The count is in samples, not bytes: 6 blocks of 28 make 168.
    adpcm.sample.count = 6 * 28;
    // This layer's range of 60 to 127 meets the 0 to 59 of its partner in the last patch without a
    // gap or overlap.
    SoundLayer high = support::sound_loopedlayer(60, 127, {{12, 10}, {13, 20}, {15, 30}, {17, 40}, {36, 25}});
    return devdata::sound_bank({{false, false, {tables}},
                                {false, true, {eight}},
                                {true, false, {}},
                                {false, false, {adpcm}},
                                {false, false, {support::sound_loopedlayer(0, 59), high}}});
}

TEST_F(Banks, RandomCorruptionsLinkOrRefuseAndPlayWithoutReadingOutside)
{
    const devdata::SoundBankImage good = richbank();
    // The fixed seed repeats the same damage on every run, so the round number in a failure
    // message is enough to find the case again.
    support::SoundNoise noise(20261214);
    int32_t linked = 0, played = 0;
    for (int32_t round = 0; round < 10000; ++round) {
        // Exactly as large as the image: ASan sees any read past it.
        auto bytes = std::make_unique<uint8_t[]>(good.bytes.size());
        std::memcpy(bytes.get(), good.bytes.data(), good.bytes.size());
        uint32_t imageBytes = static_cast<uint32_t>(good.bytes.size());
        // One to six bytes change, but a draw may hit the same place twice or write the value
        // already there, so a round can leave the image intact.
        int32_t changes = noise.range(1, 6);
        for (int32_t i = 0; i < changes; ++i) {
            int32_t at = noise.range(0, static_cast<int32_t>(imageBytes) - 1);
            bytes[static_cast<size_t>(at)] = static_cast<uint8_t>(noise.range(0, 255));
        }
        // About one round in eight also claims a smaller image, from 0 bytes up to the full size.
        if (noise.range(0, 7) == 0)
            imageBytes = static_cast<uint32_t>(noise.range(0, static_cast<int32_t>(imageBytes)));
        int32_t handle = -1;
        int32_t result = SND_banklink(&handle, bytes.get(), imageBytes);
        // Whatever the damage, the link may answer with one of these three results and nothing
        // else.
        ASSERT_TRUE(result == SND_LINKFIXED || result == SND_LINKMOVABLE || result == SND_BADHANDLE)
            << round << ": " << result;
        // A refused image holds no slot, so there is nothing to play or unload.
        if (result < 0) continue;
        linked++;
        // The patch count comes from bytes that may be damaged, so at most eight patches are tried
        // in a round.
        for (size_t patch = 0; patch < SND_banks[handle].patches.size() && patch < 8; ++patch) {
            SoundRequest r =
                support::sound_request(handle, static_cast<int32_t>(patch), noise.range(0, 127), noise.range(0, 127));
            if (SND_playpatch(&r) >= 0) played++;
        }
        // Starting a voice touches little of the data; running the driver makes the voices go
        // through samples, tables and loops.
        HOST_sounddrvpump(600);
        // The unload has to come before the round ends, because the bank still points into the
        // buffer that is freed there.
        ASSERT_EQ(SND_bankunload(handle), 0) << round;
    }
    // These floors keep the test from passing emptily, as it would if nearly every damaged image
    // were refused or stayed silent.
    EXPECT_GT(linked, 5000);
    EXPECT_GT(played, 5000);
}

TEST_F(Banks, UnloadingStopsItsVoicesFirstAndABusyBankStays)
{
    int32_t handle;
    ASSERT_EQ(banks.link({{false, false, {support::sound_loopedlayer()}}}, &handle), SND_LINKFIXED);
    SoundRequest r = support::sound_request(handle, 0);
    VoiceHandle h = SND_playpatch(&r);
    ASSERT_GE(h, 0);
    support::sound_ticks(1);
    EXPECT_EQ(SND_bankcheck(handle), 0);
    // The flag is set by hand to hold the bank in its busy state; both the check and the unload
    // must then answer SND_BANKBUSY.
    SND_banks[handle].busy = 1;
    EXPECT_EQ(SND_bankcheck(handle), SND_BANKBUSY);
    EXPECT_EQ(SND_bankunload(handle), SND_BANKBUSY);
    // SND_voicealive gives 0 for a voice that still lives and 1 for one that has ended, so the two
    // checks around the unload read opposite to a boolean.
    EXPECT_EQ(SND_voicealive(h), 0) << "a refused unload leaves the voice";
    SND_banks[handle].busy = 0;
    EXPECT_EQ(SND_bankunload(handle), 0);
    EXPECT_EQ(SND_voicealive(h), 1);
    EXPECT_FALSE(MIX_active(h & 15));
    EXPECT_EQ(SND_bankcheck(handle), SND_BADHANDLE);
    // The request still carries the old handle, which must be refused now that its slot is empty.
    EXPECT_EQ(SND_playpatch(&r), SND_BADHANDLE);
    EXPECT_EQ(SND_bankunload(handle), SND_BADHANDLE);
    EXPECT_EQ(SND_bankunload(SND_BANKSLOTS), SND_BADHANDLE);

    // Unloading one patch stops its voices only; an unlinked patch answers -8.
    ASSERT_EQ(
        banks.link({{false, false, {support::sound_loopedlayer()}}, {false, false, {support::sound_loopedlayer()}}},
                   &handle),
        SND_LINKFIXED);
    // One voice on each patch, so that stopping the first can be told from stopping the whole
    // bank.
    SoundRequest r0 = support::sound_request(handle, 0), r1 = support::sound_request(handle, 1);
    VoiceHandle h0 = SND_playpatch(&r0), h1 = SND_playpatch(&r1);
    EXPECT_EQ(SND_patchunload(handle, 0), 0);
    EXPECT_EQ(SND_voicealive(h0), 1);
    EXPECT_EQ(SND_voicealive(h1), 0);
    EXPECT_EQ(SND_playpatch(&r0), SND_BADHANDLE);
    // The bank has patches 0 and 1, so index 2 is just past its last entry.
    EXPECT_EQ(SND_patchunlink(handle, 2), SND_BADHANDLE);
}

// The output of a patch played for 20 ticks from a bank moved or not.
std::vector<int16_t> render(bool move)
{
    std::filesystem::path dir = support::make_temp_dir("sound_bankmove");
    std::filesystem::path path = dir / "out.wav";
    SoundLayer layer = support::sound_loopedlayer(0, 127, {{10, 2}});
    layer.volumeCurve.assign(128, 0);
    for (int32_t i = 0; i < 128; ++i)
        layer.volumeCurve[static_cast<size_t>(i)] = static_cast<uint8_t>(127 - i / 2);
    layer.envelope = {{8, 127}, {-1, 90}};
    layer.tremolo = {127, 110, 90, 110};
    auto image = devdata::sound_bank({{false, false, {layer}}});
    // Declared outside the block so that the moved bank's bytes outlive the rig that plays them.
    std::vector<uint8_t> copy(image.bytes.size());
    {
        // The inner scope destroys the rig, and with it the output, before the file is read back.
        support::SoundRig rig(0x2008, ("wav:" + path.string()).c_str());
        int32_t handle;
        EXPECT_EQ(SND_banklink(&handle, image.bytes.data(), static_cast<uint32_t>(image.bytes.size())), SND_LINKFIXED);
        if (move) {
            // The move comes before the patch is played, so every pointer the voice takes must
            // already lead into the copy.
            EXPECT_EQ(SND_bankmove(copy.data(), handle), 0);
            std::fill(image.bytes.begin(), image.bytes.end(), 0x55); // the old place is not read again
        }
        SoundRequest r = support::sound_request(handle, 0, 67);
        EXPECT_GE(SND_playpatch(&r), 0);
        support::sound_ticks(20);
    }
    support::WavData wav = support::wav_read(path);
    std::filesystem::remove_all(dir);
    return wav.samples;
}

TEST_F(Banks, AMovedBankPlaysTheSameSamples)
{
    rig.reset(); // the renders start their own
    std::vector<int16_t> here = render(false);
    std::vector<int16_t> moved = render(true);
    // 20 ticks of 441 stereo frames are 17640 samples.
    ASSERT_EQ(here.size(), 20u * 441 * 2);
    EXPECT_EQ(here, moved);
    // Two silent renders would be equal as well, so some sample has to differ from zero.
    EXPECT_NE(here, std::vector<int16_t>(here.size(), 0));
}

// A plain TEST without the fixture, so that no rig starts the engine.
TEST(SoundBeforeStart, EveryCallAnswersNotStarted)
{
    ASSERT_FALSE(SND_isstarted());
    uint8_t image[64] = {};
    SoundRequest r;
    SND_requestinit(&r);
    int32_t handle;
    // The calls run while this array is being filled. Some arguments are invalid on purpose, such
    // as bank -1: the answer must still be SND_NOTSTARTED, so the engine check has to precede the
    // argument checks.
    const struct {
        const char* name;
        int32_t result;
    } calls[] = {
        {"SND_banklink", SND_banklink(&handle, image, sizeof image)},
        {"SND_banksize", SND_banksize(0)},
        {"SND_bankmove", SND_bankmove(image, 0)},
        {"SND_bankunload", SND_bankunload(-1)},
        {"SND_bankcheck", SND_bankcheck(0)},
        {"SND_bankunlinkall", SND_bankunlinkall(0, 1)},
        {"SND_patchunlink", SND_patchunlink(0, 0)},
        {"SND_patchunload", SND_patchunload(0, 0)},
        {"SND_playpatch", SND_playpatch(&r)},
        {"TRK_open", TRK_open(0, image, sizeof image)},
        {"TRK_play", TRK_play(100)},
        {"TRK_marker", TRK_marker(0)},
        {"TRK_level", TRK_level(10)},
        {"TRK_fadeout", TRK_fadeout(10)},
        {"TRK_fadein", TRK_fadein(10)},
        {"TRK_setvolume", TRK_setvolume(10)},
        {"TRK_stop", TRK_stop()},
        {"TRK_close", TRK_close()},
        {"SEQ_start", SEQ_start()},
        {"SEQ_stop", SEQ_stop()},
        {"SEQ_register", SEQ_register(0, -1, image, sizeof image)},
        {"SEQ_unregister", SEQ_unregister(256)},
        {"SEQ_play", SEQ_play(256, 64, 127, 64)},
        {"SEQ_stopsong", SEQ_stopsong(0)},
        {"SEQ_state", SEQ_state(0)},
        {"SEQ_songalive", SEQ_songalive(0)},
    };
    for (const auto& c : calls)
        EXPECT_EQ(c.result, SND_NOTSTARTED) << c.name;
}

} // namespace
