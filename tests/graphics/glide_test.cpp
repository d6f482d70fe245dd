// The Glide back end over the host's Glide stand-in with boards forced on:
// the load, open, the mode check, set mode through the window thread, the
// state table and its cache, clears, the texture pages in texture memory,
// and the vertex snap.
#include "glide_window.h"
#include "graphics/displaykind.h"
#include "graphics/glide.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/settings.h"
#include "platform/app.h"
#include "platform/app/winmain.h"
#include "raster/glidesnap.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Call {
    std::string name;
    std::vector<double> args;
    // Arguments are compared as exact doubles, so expected values must be ones that a float holds
    // without rounding, such as -0.5.
    bool operator==(const Call&) const = default;
};

// Lets gtest print a failed comparison of call lists as readable calls.
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.name << "(";
    for (size_t i = 0; i < call.args.size(); ++i)
        out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

// Copies the host's log since it was last cleared, keeping the name and arguments and leaving out
// the vertices. Tests clear the log just before the step they measure.
std::vector<Call> calls()
{
    std::vector<Call> list;
    for (const HostGlideCall& c : HOST_glidecalls())
        list.push_back(Call{c.name, c.args});
    return list;
}

std::vector<Call> callsnamed(const char* name)
{
    std::vector<Call> list;
    for (const Call& c : calls())
        if (c.name == name) list.push_back(c);
    return list;
}

// Memory sizes are in megabytes: a board with one unit of 2 gives a texture memory size of 2 << 20
// bytes in the page tests.
HostGlideBoard voodoo(int32_t units, int32_t ram0, int32_t ram1, int32_t fbram = 4)
{
    HostGlideBoard board;
    board.type = HOST_GR_SSTTYPE_VOODOO;
    board.fbram = fbram;
    board.units = units;
    board.tmuram[0] = ram0;
    board.tmuram[1] = ram1;
    return board;
}

// States take a uint32_t, so a float state is passed as its bit pattern, not converted: 0.25f goes
// in as 0x3E800000.
uint32_t bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// The board record, the host's Glide and DISP_kind are globals, so they are put back around each
// test. Tests that change other globals, such as GLIDE_fog or GLIDE_modewait, have to restore them
// themselves.
class Glide : public support::GraphicsHeapTest {
protected:
    void SetUp() override
    {
        GraphicsHeapTest::SetUp();
        HOST_glidereset();
        GLIDE_board = {};
        savedkind = DISP_kind;
    }
    void TearDown() override
    {
        // Pages are shut down while the board is still open, and only if the test started them.
        if (TEX_manager.pages) TEX_shutdown();
        GLIDE_close();
        GLIDE_board = {};
        HOST_glidereset();
        DISP_kind = savedkind;
        GraphicsHeapTest::TearDown();
    }

    // Loads the library and opens the board.
    static void openboard(const HostGlideBoard& board)
    {
        // A failed ASSERT in this helper leaves the helper but not the test, which then runs on
        // without an open board.
        HostGlideMachine machine;
        machine.boards.push_back(board);
        HOST_glidesetmachine(machine);
        ASSERT_EQ(GLIDE_load(), 1u);
        ASSERT_EQ(GLIDE_open(), 1u);
        // Emptying the cache makes the test's first state changes count as new, and clearing the
        // log keeps the calls made by the open out of its expectations.
        GLIDE_resetcache();
        HOST_glideclearcalls();
    }

    // Texture pages served by the board.
    static void startpages()
    {
        // The kind is set before the texture manager starts so that its back end is Glide. The
        // board must be open by then, since the page tests expect the memory size to follow its
        // units.
        DISP_kind = DISP_KIND_GLIDE;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        ASSERT_EQ(TEX_startbackend(), 1u);
    }

    // A texture of its own page, filled with a pattern.
    static Texture* texture(uint32_t size, uint32_t flags)
    {
        PixelFormat format = support::image_format("a1 r5 g5 b5");
        Texture* t = TEX_create(size, size, flags, &format);
        // ASSERT cannot be used in a function that returns a value, so the failure is noted and
        // null returned for the caller to check.
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        std::vector<uint16_t> pixels(size_t{size} * size);
        // Bit 15 is the alpha bit of this format and is set in every texel; the multiples of 37
        // make neighbouring texels differ. Texel 0 is 0x8000 and texel 1 is 0x8025.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint16_t>(0x8000 | (i * 37));
        EXPECT_EQ(TEX_upload(t, pixels.data(), static_cast<int32_t>(size * 2), &format), 1u);
        return t;
    }

private:
    uint8_t savedkind = 0;
};

TEST_F(Glide, TheLoadFillsEveryEntryPointOrStopsAtTheFirstMissing)
{
    ASSERT_EQ(GLIDE_load(), 1u);
    EXPECT_EQ(GLIDE_library.loaded, 1u);
    for (void* entry : GLIDE_library.entries)
        EXPECT_NE(entry, nullptr);
    EXPECT_STREQ(GLIDE_library.filename, "glide2x.dll");

    // The second load follows a complete one, so null entries from 56 up also show that pointers
    // of the earlier load do not survive.
    HOST_glidedropexport(56);
    EXPECT_EQ(GLIDE_load(), 0u);
    EXPECT_EQ(GLIDE_library.loaded, 0u);
    EXPECT_NE(GLIDE_library.module, nullptr) << "the library stays loaded";
    for (uint32_t i = 0; i < HOST_GLIDE_EXPORTS; ++i)
        EXPECT_EQ(GLIDE_library.entries[i] != nullptr, i < 56) << i;
    EXPECT_EQ(GLIDE_open(), 0u) << "a partial load is never opened";

    HOST_glideremove();
    EXPECT_EQ(GLIDE_load(), 0u);
    EXPECT_EQ(GLIDE_library.module, nullptr);
}

TEST_F(Glide, OpenReadsTheFirstBoard)
{
    struct Case {
        const char* what;
        std::vector<HostGlideBoard> boards;
        bool failhardware;
        uint32_t result;
        std::vector<std::string> sequence;
        uint32_t units, ram0, ram1;
    };
    // This board has 4 in tmuram[0] but 2 in fbram, and its case expects a unit of 2, so the
    // tmuram figure is not what the open reports for an SST-96.
    HostGlideBoard sst96 = voodoo(1, 4, 0, 2);
    sst96.type = HOST_GR_SSTTYPE_SST96;
    HostGlideBoard other = voodoo(1, 4, 0);
    other.type = HOST_GR_SSTTYPE_AT3D;
    // A failure after grGlideInit has to be undone with grGlideShutdown. With no board the open
    // stops at the query, before there is anything to shut down.
    const std::vector<std::string> failed = {"grSstQueryBoards", "grGlideInit", "grSstQueryHardware",
                                             "grGlideShutdown"};
    const std::vector<std::string> opened = {"grSstQueryBoards", "grGlideInit", "grSstQueryHardware", "grSstSelect"};
    const Case cases[] = {
        {"no board", {}, false, 0, {"grSstQueryBoards"}, 0, 0, 0},
        {"failed hardware query", {voodoo(1, 4, 0)}, true, 0, failed, 0, 0, 0},
        {"first unit under 2 MB", {voodoo(2, 1, 4)}, false, 0, failed, 0, 0, 0},
        {"Voodoo Graphics, two units", {voodoo(2, 4, 4)}, false, 1, opened, 2, 2, 4},
        {"SST-96, one unit", {sst96}, false, 1, opened, 1, 2, 0},
        {"another board", {other}, false, 0, failed, 0, 0, 0},
    };
    ASSERT_EQ(GLIDE_load(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostGlideMachine machine;
        machine.boards = c.boards;
        machine.failhardware = c.failhardware;
        HOST_glidesetmachine(machine);
        // Cleared for each case, so that the check below sees what this open did and not what an
        // earlier case left behind.
        HOST_setvariable("SST_SLIDETECT", nullptr);
        GLIDE_board = {};
        EXPECT_EQ(GLIDE_open(), c.result);
        std::vector<std::string> names;
        for (const Call& call : calls())
            names.push_back(call.name);
        EXPECT_EQ(names, c.sequence);
        EXPECT_EQ(GLIDE_board.open, c.result);
        if (c.result) {
            EXPECT_EQ(GLIDE_board.units, c.units);
            EXPECT_EQ(GLIDE_board.tmuram[0], c.ram0);
            EXPECT_EQ(GLIDE_board.tmuram[1], c.ram1);
            EXPECT_EQ(GLIDE_board.flags, 6u);
            EXPECT_EQ(GLIDE_board.alignment, 8u);
            EXPECT_EQ(GLIDE_open(), 1u) << "open already";
        }
        std::string value;
        // The variable is expected whenever a board is found, even in the cases where the open
        // then fails.
        EXPECT_EQ(HOST_getvariable("SST_SLIDETECT", &value), !c.boards.empty());
        if (!c.boards.empty()) {
            EXPECT_EQ(value, "0");
        }
        GLIDE_close();
    }
}

TEST_F(Glide, TheModeCheckCountsThreeBuffersInFrameBufferMemory)
{
    struct Case {
        uint32_t fbram, width, height, depth, fits;
    };
    // Three 16-bit buffers take width x height x 6 bytes. 640 x 480 needs 1,843,200 and fits in 2
    // MB; 800 x 600 needs 2,880,000 and takes a 4 MB board; 1024 x 768 needs 4,718,592 and is too
    // big for 4 MB. A depth of 8 is refused whatever the size.
    const Case cases[] = {
        {4, 640, 480, 16, 1}, {4, 1024, 768, 16, 0}, {4, 640, 480, 8, 0},
        {2, 640, 480, 16, 1}, {2, 800, 600, 16, 0},  {4, 800, 600, 16, 1},
    };
    for (const Case& c : cases) {
        GLIDE_board = {};
        GLIDE_board.fbram = c.fbram;
        GLIDE_board.multiplier = 1;
        EXPECT_EQ(GLIDE_modefits(c.width, c.height, c.depth), c.fits) << c.fbram << " " << c.width << " " << c.depth;
    }
}

TEST_F(Glide, SetModeOpensTheWindowOnTheWindowThread)
{
    struct Case {
        uint32_t width, height;
        int32_t fbram;
        uint32_t result;
        double resolution, buffers;
    };
    // With 2 MB, 800 x 600 has no room for three buffers but opens with two, which take 1,920,000
    // bytes. 1024 x 768 is refused on a 4 MB board although two buffers would take just 3,145,728
    // bytes.
    const Case cases[] = {
        {512, 384, 4, 1, 3, 3}, {640, 480, 4, 1, 7, 3}, {800, 600, 4, 1, 8, 3},
        {800, 600, 2, 1, 8, 2}, {640, 400, 2, 1, 6, 3}, {1024, 768, 4, 0, 0, 0},
    };
    support::WindowThread window(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        openboard(voodoo(2, 2, 2, c.fbram));
        DisplayModeRequest request = {1, c.width, c.height, 16};
        EXPECT_EQ(GLIDE_setmode(&request), c.result);
        std::vector<Call> opens = callsnamed("grSstWinOpen");
        ASSERT_EQ(opens.size(), c.result ? 1u : 0u);
        // The refused case skips the close below. It is the last in the table, so TearDown closes
        // its board; a case added after it would find the board still open.
        if (!c.result) continue;
        EXPECT_EQ(opens[0].args, (std::vector<double>{c.resolution, 0, 0, 0, c.buffers, 1}));
        // The mode defaults: no combine is sent for mode 1, the alpha
        // reference not under function 7.
        std::vector<Call> after = calls();
        // Drops the grSstWinOpen already checked. It must be the first call in the log, or it
        // stays in the list and the comparison fails.
        after.erase(after.begin());
        std::vector<Call> want = {
            {"grDepthBufferMode", {2}},
            {"grTexCombine", {0, 1, 0, 1, 0, 0, 0}},
            {"grTexCombine", {1, 1, 0, 1, 0, 0, 0}},
            {"grConstantColorValue", {4294967295.0}},
            {"grAlphaTestFunction", {7}},
            {"grChromakeyMode", {0}},
            {"grClipWindow", {0, 0, static_cast<double>(c.width), static_cast<double>(c.height)}},
        };
        EXPECT_EQ(after, want);
        GLIDE_close();
    }
}

TEST_F(Glide, ASetModeThatIsNotServedInTimeFailsSafely)
{
    openboard(voodoo(1, 2, 0));
    uint32_t saved = GLIDE_modewait;
    // Shortens the wait so that the unserved request gives up quickly. The old value goes back
    // before the last request, as the setting is global.
    GLIDE_modewait = 20;
    {
        support::WindowThread window(false);
        DisplayModeRequest request = {1, 640, 480, 16};
        EXPECT_EQ(GLIDE_setmode(&request), 0u);
    } // the window thread serves the request late, into a record that still exists
    GLIDE_modewait = saved;
    // Counted after the block has ended, because the late request is served by then: the window
    // open does reach Glide although GLIDE_setmode has already returned 0.
    EXPECT_EQ(callsnamed("grSstWinOpen").size(), 1u);
    DisplayModeRequest request = {1, 640, 480, 16};
    EXPECT_EQ(GLIDE_setmode(&request), 0u) << "no window to serve it";
}

TEST_F(Glide, EveryStateGivesItsGlideCalls)
{
    struct Case {
        uint32_t state, value;
        std::vector<Call> want;
    };
    // An empty list means that the value sends nothing, either because it is not accepted, as 2
    // for state 20, or because it is only stored, as for state 44. State 56 takes the low 16 bits
    // as a signed number: 0x1FFFE gives 0xFFFE, which is -2.
    const Case cases[] = {
        {0, 0, {{"grTexClampMode", {0, 1, 1}}, {"grTexClampMode", {1, 1, 1}}}},
        {4, 1, {{"grTexClampMode", {0, 0, 0}}, {"grTexClampMode", {1, 0, 0}}}},
        {0, 2, {}},
        {12, 4, {{"grAlphaTestFunction", {1}}, {"grAlphaTestReferenceValue", {0}}}},
        {12, 1, {{"grAlphaTestFunction", {7}}}},
        {16, 0x1FF, {{"grAlphaTestReferenceValue", {255}}}},
        {20,
         0,
         {{"grColorCombine", {1, 0, 0, 2, 0}},
          {"grAlphaCombine", {1, 0, 0, 1, 0}},
          {"grAlphaBlendFunction", {1, 5, 4, 0}}}},
        {20,
         1,
         {{"grAlphaCombine", {3, 1, 0, 1, 0}},
          {"grColorCombine", {3, 1, 0, 1, 0}},
          {"grAlphaBlendFunction", {1, 5, 4, 0}}}},
        {20, 2, {}},
        {24, bits(-0.5f), {{"grTexLodBiasValue", {0, -0.5}}, {"grTexLodBiasValue", {1, -0.5}}}},
        {32, 0, {{"grTexFilterMode", {0, 0, 0}}}},
        {33, 2, {{"grTexFilterMode", {1, 1, 1}}}},
        {36, 0xFFFFFFFFu, {}},
        {44, bits(0.25f), {}},
        {54, 1, {{"grDitherMode", {2}}}},
        {54, 0, {{"grDitherMode", {0}}}},
        {56, 0x1FFFE, {{"grDepthBiasLevel", {-2}}}},
        {57, 0, {{"grDepthMask", {0}}}},
        {58, 6, {{"grDepthBufferFunction", {4}}}},
        {59, 2, {}},
        {60, 0xFF00FF00u, {}},
    };
    openboard(voodoo(2, 2, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Without a fresh cache a case could lose calls to a value left by the case before it, and
        // the table would depend on its order.
        GLIDE_resetcache();
        HOST_glideclearcalls();
        GLIDE_setstate(c.state, c.value);
        EXPECT_EQ(calls(), c.want);
    }
    // The texture scales go to the cache and not to the board; the vertex snap reads them from
    // there. Both values are exact in binary, so they can be compared for equality.
    GLIDE_resetcache();
    GLIDE_setstate(44, bits(0.25f));
    GLIDE_setstate(48, bits(0.125f));
    EXPECT_EQ(GLIDE_cache.sscale, 0.25f);
    EXPECT_EQ(GLIDE_cache.tscale, 0.125f);
    GLIDE_setstate(54, 1);
    // Dithering is kept as a flag on the board as well as sent, and the flag must go again when
    // the state is set to 0.
    EXPECT_EQ(GLIDE_board.flags & GLIDE_DITHER, GLIDE_DITHER);
    GLIDE_setstate(54, 0);
    EXPECT_EQ(GLIDE_board.flags & GLIDE_DITHER, 0u);
}

TEST_F(Glide, ARepeatedValueSendsNothing)
{
    openboard(voodoo(1, 2, 0));
    // State 12 comes first and moves the test function off 7, so the reference of state 16 is not
    // held back when it is set. State 20 appears with two values to show that a real change is
    // still followed by silence on its repeat.
    const uint32_t pairs[][2] = {{12, 4}, {16, 80}, {20, 1}, {20, 0}, {32, 1}, {57, 1}, {57, 0}};
    for (const auto& p : pairs) {
        GLIDE_setstate(p[0], p[1]);
        HOST_glideclearcalls();
        GLIDE_setstate(p[0], p[1]);
        EXPECT_TRUE(calls().empty()) << p[0] << " = " << p[1];
    }
    // The reference waits while the test function is 7 and goes with the next.
    GLIDE_setstate(12, 1);
    HOST_glideclearcalls();
    GLIDE_setstate(16, 100);
    EXPECT_TRUE(calls().empty());
    // Value 2 becomes function 2, so the waiting reference of 100 is now sent, after the function.
    GLIDE_setstate(12, 2);
    EXPECT_EQ(calls(), (std::vector<Call>{{"grAlphaTestFunction", {2}}, {"grAlphaTestReferenceValue", {100}}}));
}

TEST_F(Glide, ClearsMaskWhatIsNotCleared)
{
    struct Case {
        uint32_t flags;
        uint32_t depthwrites;
        uint32_t compare; // state 58
        std::vector<Call> want;
    };
    // The second argument is the alpha, the top byte of 0x11223344. The third is the depth, 0xFFFF
    // unless state 58 is 6, when it is 0.
    const Call colour = {"grBufferClear", {0x11223344, 0x11, 0xFFFF}};
    // Bit 0 of the flags clears colour and bit 1 depth. grBufferClear does both, so the part to be
    // kept is masked off first and its mask restored afterwards. If depth writes are off already,
    // the depth mask is neither sent nor turned back on.
    const Case cases[] = {
        {0, 1, 1, {}},
        {3, 1, 1, {colour}},
        {1, 1, 1, {{"grDepthMask", {0}}, colour, {"grDepthMask", {1}}}},
        {1, 0, 1, {colour}},
        {2, 1, 1, {{"grColorMask", {0, 0}}, colour, {"grColorMask", {1, 0}}}},
        {3, 1, 6, {{"grBufferClear", {0x11223344, 0x11, 0}}}},
        {3, 1, 4, {colour}},
    };
    openboard(voodoo(1, 2, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        GLIDE_resetcache();
        GLIDE_setstate(57, c.depthwrites);
        GLIDE_setstate(58, c.compare);
        // Cleared after the two states are set, so the log holds just what GLIDE_clear sends.
        HOST_glideclearcalls();
        GLIDE_clear(0x11223344, c.flags);
        EXPECT_EQ(calls(), c.want);
    }
}

TEST_F(Glide, APageIsDownloadedAtItsFirstBindAndSourcedWithAllLevels)
{
    openboard(voodoo(1, 2, 0));
    startpages();
    EXPECT_EQ(TEX_memorysize(), 2u << 20);
    Texture* t = texture(64, TEX_OWNPAGE);
    ASSERT_NE(t, nullptr);
    // Setting state 36 is the bind, and it is this that creates the page's record and downloads
    // it.
    GLIDE_setstate(36, t->page);
    const GlidePageRecord* record = TEX_gliderecords[t->page];
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->unit, 0u);
    EXPECT_EQ(record->unit2, 0u);
    // Level 0 is 256 texels and each level halves it, so 256 >> 2 gives 64.
    EXPECT_EQ(record->info[0].largelod, 2); // 64 texels
    EXPECT_EQ(record->info[0].aspectratio, HOST_GR_ASPECT_1x1);
    EXPECT_EQ(record->info[0].format, HOST_GR_TEXFMT_ARGB_1555);
    double start = record->start[0];
    // The last argument is the level mask: 1 for even levels, 2 for odd ones, 3 for both. A page
    // on a single unit needs both.
    EXPECT_EQ(callsnamed("grTexDownloadMipMap"), (std::vector<Call>{{"grTexDownloadMipMap", {0, start, 3}}}));
    EXPECT_EQ(callsnamed("grTexSource"), (std::vector<Call>{{"grTexSource", {0, start, 3}}}));
    // The texels are in texture memory as the page holds them.
    std::vector<uint8_t> memory = HOST_glidetexmemory(0);
    EXPECT_EQ(std::memcmp(memory.data() + record->start[0], TEX_pagememory(t->page), 64 * 64 * 2), 0);
    // A second bind sources again without a download.
    HOST_glideclearcalls();
    GLIDE_setstate(37, t->page);
    EXPECT_TRUE(callsnamed("grTexDownloadMipMap").empty());
    EXPECT_EQ(callsnamed("grTexSource").size(), 1u);
    // The default texture of the scene stands for page -1 when it is set.
    HOST_glideclearcalls();
    GLIDE_setstate(36, 0xFFFFFFFFu);
    EXPECT_TRUE(calls().empty());
    GLIDE_defaulttexture = t;
    GLIDE_setstate(36, 0xFFFFFFFFu);
    // Taken back before the texture is freed, so that the global does not go on pointing at it.
    GLIDE_defaulttexture = nullptr;
    EXPECT_EQ(callsnamed("grTexSource").size(), 1u);
    TEX_free(t);
}

TEST_F(Glide, WithTwoUnitsAMipmappedPageSplitsItsOddAndEvenLevels)
{
    openboard(voodoo(2, 2, 2));
    startpages();
    EXPECT_EQ(TEX_memorysize(), 4u << 20);
    Texture* t = texture(256, TEX_OWNPAGE | TEX_MIPMAP);
    ASSERT_NE(t, nullptr);
    // The split between units is expected of mipmapped pages, so the flag is confirmed before the
    // records are read.
    ASSERT_TRUE(TEX_page(t->page)->flags & TEXP_MIPMAPPED);
    GLIDE_setstate(36, t->page);
    const GlidePageRecord* record = TEX_gliderecords[t->page];
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->unit, 0u);
    EXPECT_EQ(record->unit2, 1u);
    EXPECT_EQ(record->info[0].largelod, 0);
    // Level 8 is 256 >> 8, a single texel, so the chain is complete.
    EXPECT_EQ(record->info[0].smalllod, 8);
    double odd = record->start[0];
    double even = record->start[1];
    // Unit 0 receives the odd levels with mask 2 and unit 1 the even ones with mask 1. The two
    // starts are separate, as each unit has its own memory.
    EXPECT_EQ(callsnamed("grTexDownloadMipMap"),
              (std::vector<Call>{{"grTexDownloadMipMap", {0, odd, 2}}, {"grTexDownloadMipMap", {1, even, 1}}}));
    EXPECT_EQ(callsnamed("grTexSource"),
              (std::vector<Call>{{"grTexSource", {0, odd, 2}}, {"grTexSource", {1, even, 1}}}));
    // Level 0 (even) went to the second unit.
    std::vector<uint8_t> memory = HOST_glidetexmemory(1);
    EXPECT_EQ(std::memcmp(memory.data() + record->start[1], TEX_pagememory(t->page), 256 * 256 * 2), 0);
    TEX_free(t);
}

TEST_F(Glide, PagesBeyondTextureMemoryAreEvictedAndNoRangeCrossesTwoMegabytes)
{
    // The second unit is the one that overflows. Level 0 of a page takes 256 x 256 x 2 = 131,072
    // bytes there, and 40 of them need 5,242,880 bytes where the unit has 4,194,304.
    openboard(voodoo(2, 2, 4));
    startpages();
    std::vector<Texture*> textures;
    for (int i = 0; i < 40; ++i) {
        textures.push_back(texture(256, TEX_OWNPAGE | TEX_MIPMAP));
        ASSERT_NE(textures.back(), nullptr);
        GLIDE_setstate(36, textures.back()->page);
    }
    uint32_t withsurface = 0;
    for (Texture* t : textures) {
        const GlidePageRecord* record = TEX_gliderecords[t->page];
        // An evicted page has no record, so only pages still in texture memory are checked and
        // counted.
        if (!record) continue;
        ++withsurface;
        for (uint32_t unit : {record->unit, record->unit2}) {
            uint32_t mask = unit == 0 ? HOST_GR_MIPMAPLEVELMASK_ODD : HOST_GR_MIPMAPLEVELMASK_EVEN;
            uint32_t first = record->start[unit];
            // The last byte is inclusive. Without the - 1 a range that ends exactly at 0x200000
            // would be taken for one that crosses the boundary.
            uint32_t last = first + HOST_gliderequired(mask, record->info[unit]) - 1;
            EXPECT_EQ(first / 0x200000, last / 0x200000) << "a range crosses a 2 MB boundary";
            EXPECT_LT(last, GLIDE_board.tmuram[unit] << 20);
        }
    }
    EXPECT_LT(withsurface, 40u) << "texture memory cannot hold every page";
    // Page 0 was bound once, before the others, which makes it the oldest when room is needed.
    EXPECT_EQ(TEX_gliderecords[textures[0]->page], nullptr) << "the least recently bound page went first";
    HOST_glideclearcalls();
    GLIDE_setstate(36, textures[0]->page);
    // One download for each unit, since the odd and even levels both have to come back.
    EXPECT_EQ(callsnamed("grTexDownloadMipMap").size(), 2u) << "an evicted page is downloaded again";
    for (Texture* t : textures)
        TEX_free(t);
}

TEST_F(Glide, TrianglesAreSnappedToAnEighthOfAPixel)
{
    HostGrVertex v = {};
    v.x = 100.3f;
    v.y = 7.9f;
    v.oow = 0.5f;
    v.tmuvtx[0] = {8.0f, 16.0f, 0.5f};
    // The snap multiplies by these scales and by the 0.5 of the vertex: 8 x 0.25 x 0.5 and 16 x
    // 0.125 x 0.5 both give 1.
    GLIDE_cache.sscale = 0.25f;
    GLIDE_cache.tscale = 0.125f;
    RAST_glidevertexsnap(&v, 0);
    EXPECT_EQ(v.x, 100.3f) << "a count of 0 does nothing";
    RAST_glidevertexsnap(&v, 1);
    // 100.3 is 802.4 eighths and comes out as 802, or 100.25; 7.9 is 63.2 eighths and comes out as
    // 63, or 7.875.
    EXPECT_EQ(v.x, 100.25f);
    EXPECT_EQ(v.y, 7.875f);
    EXPECT_EQ(v.tmuvtx[0].sow, 1.0f);
    EXPECT_EQ(v.tmuvtx[0].tow, 1.0f);
    // Drops the scales set by hand, so that they do not carry over into the draw below.
    GLIDE_resetcache();

    // The draw converts 32-byte vertices: colour bytes to floats, the depth
    // terms, the texture coordinates of the page.
    openboard(voodoo(1, 2, 0));
    // The three vertices share y = 20, so the triangle has no area, yet it is expected to be sent
    // to the board as one call.
    ScreenVertex sv[3] = {};
    for (int i = 0; i < 3; ++i)
        sv[i] = ScreenVertex{10.3f + i, 20.0f, 0.5f, 0.25f, 0x80FF4010u, 0, 0.0f, 0.0f};
    GLIDE_drawtriangles(sv, 1);
    std::vector<HostGlideCall> drawn = HOST_glidecalls();
    ASSERT_EQ(drawn.size(), 1u);
    const HostGrVertex& g = drawn[0].vertices[0];
    EXPECT_EQ(g.x, 10.25f);
    EXPECT_EQ(g.r, 255.0f);
    EXPECT_EQ(g.g, 64.0f);
    EXPECT_EQ(g.b, 16.0f);
    EXPECT_EQ(g.a, 128.0f);
    EXPECT_EQ(g.oow, 0.25f);
    EXPECT_EQ(g.ooz, 2.0f);
}

TEST_F(Glide, PresentSwapsAndRefreshesTheFog)
{
    openboard(voodoo(1, 2, 0));
    GLIDE_present();
    // With the fog record still zero, a present sends the swap and the fog colour but no table.
    EXPECT_EQ(calls(), (std::vector<Call>{{"grBufferSwap", {1}}, {"grFogColorValue", {0}}}));
    GLIDE_fog = GlideFog{3, 0x808080, 0, 0, 0.5f};
    HOST_glideclearcalls();
    GLIDE_present();
    EXPECT_EQ(callsnamed("guFogGenerateExp2").size(), 1u);
    EXPECT_EQ(callsnamed("grFogTable").size(), 1u);
    GLIDE_fog = GlideFog{2, 0, 1.0f, 100.0f, 0};
    // Kind 3 gets its table from one library call. Kind 2 works it out entry by entry, asking for
    // the w of 64 indexes, and then sends the table once.
    HOST_glideclearcalls();
    GLIDE_present();
    EXPECT_EQ(callsnamed("guFogTableIndexToW").size(), 64u);
    EXPECT_EQ(callsnamed("grFogTable").size(), 1u);
    // TearDown does not touch the fog, so it is cleared here for the tests that follow.
    GLIDE_fog = {};
}

} // namespace
