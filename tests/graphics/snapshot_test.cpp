// Tests of the screenshots: the first free name in the snapshot folder, the
// TGA header and size, and the pixels of a snapshot taken at a present.
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/snapshot.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/hostfs.h"
#include "platform/heap.h"
#include "render_fixture.h"
#include "support/display_rig.h"
#include "support/heap_fixture.h"
#include "support/support.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Takes screenshots on an emulated drive and reads the files back from the host's disk. Each test
// has a temporary folder mounted as T:, which is also the current folder, so names with and
// without a drive end up in the same place. One test checks how a name is chosen, one the bytes of
// a small image, and the last the whole path from the key press to the file written when the frame
// is presented.
class Snapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        HOST_fsreset();
        dir = support::make_temp_dir("snapshot");
        HostDriveInfo t;
        t.letter = 'T';
        t.root = dir.string();
        t.label = "TESTVOL";
        t.sector_size = 512;
        ASSERT_TRUE(HOST_fsadddrive(t));
        ASSERT_TRUE(HOST_fssetcurrentdir("T:\\"));
        clock.start();
        support::heap_start();
        support::display_machine_start();
        PENDING_record();
    }
    void TearDown() override
    {
        // Torn down in reverse: the display machine before the heap, the heap before the clock,
        // and the drive forgotten before the folder under it is deleted.
        support::display_machine_stop();
        PENDING_taken();
        support::heap_stop(false);
        clock.stop();
        HOST_fsreset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;

private:
    support::VirtualClock clock;
};

TEST_F(Snapshot, TheFirstFreeNumberIsTaken)
{
    // Asking for a name makes the folder but not the file, so a number stays free until something
    // is written under it. With 1 and 3 present below, the gap at 2 is taken, not the number after
    // the highest.
    EXPECT_STREQ(SNAP_makenamein("T:\\"), "T:\\SNAPSHOT\\krvk0001.tga");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SNAPSHOT")) << "the folder is made";
    support::write_file(dir / "SNAPSHOT" / "krvk0001.tga", {1});
    support::write_file(dir / "SNAPSHOT" / "krvk0003.tga", {3});
    EXPECT_STREQ(SNAP_makenamein("T:\\"), "T:\\SNAPSHOT\\krvk0002.tga");
    // With no program folder the name is relative to the current folder.
    EXPECT_STREQ(SNAP_makenamein(""), "SNAPSHOT\\krvk0002.tga");
}

TEST_F(Snapshot, ATgaFileHoldsHeaderTextAndA1R5G5B5Pixels)
{
    PixelFormat rgb565 = {};
    IMG_parseformat(&rgb565, "r5 g6 b5");
    rgb565.palette = -1;
    uint16_t pixels[2 * 3] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    // Three pixels by two, with rows of 6 bytes: three 16-bit pixels and no padding.
    ImageDesc image = {3, 2, 6, &rgb565, pixels};
    ASSERT_EQ(SNAP_writetga(&image, "T:\\small.tga"), 1u);
    std::vector<uint8_t> bytes = support::read_file(dir / "small.tga");
    uint32_t idlength = sizeof SNAP_IDTEXT - 1;
    // An 18-byte header, the text without its closing zero, and six pixels of two bytes.
    ASSERT_EQ(bytes.size(), 18 + idlength + 12);
    // Type 2 is uncompressed true colour. Width 3, height 2 and 16 bits per pixel follow, low byte
    // first, and 0x20 says that the top row comes first.
    const uint8_t header[18] = {static_cast<uint8_t>(idlength), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 0x20};
    EXPECT_EQ(std::memcmp(bytes.data(), header, 18), 0);
    EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 18 + idlength), SNAP_IDTEXT);
    // A source without alpha is opaque: bit 15 is set.
    const uint16_t expected[6] = {0xFC00, 0x83E0, 0x801F, 0xFFFF, 0x8000, 0xC210};
    // Green loses its lowest bit going from six bits to five: 0x8410 holds 16, 32, 16 and becomes
    // 16, 16, 16, which with bit 15 set is 0xC210.
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bytes[18 + idlength + 2 * i] | bytes[18 + idlength + 2 * i + 1] << 8, expected[i]) << i;

    EXPECT_EQ(SNAP_writetga(&image, "T:\\nofolder\\x.tga"), 0u) << "a file that cannot be made";
    EXPECT_EQ(SNAP_writetga(nullptr, "T:\\x.tga"), 0u);
}

TEST_F(Snapshot, ThePresentWritesTheFrameItShows)
{
    ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
    DisplayModeRequest request = {1, 640, 480, 16};
    ASSERT_EQ(RENDER_setmode(&request), 1u);
    RENDER_clear(RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH, 0xFF204080u);
    support::triangle(support::vertex(10, 10, 100, 0xFFFF0000u), support::vertex(200, 10, 100, 0xFFFF0000u),
                      support::vertex(10, 200, 100, 0xFF00FF00u));
    uint8_t kind = DISP_kind;
    // The kind matters only while the key is handled. It is put back before the frame ends, and
    // the picture is still written.
    DISP_kind = DISP_KIND_DIRECT3D;
    DISP_snapshotkey(); // the program folder is "" here: the current folder T:\ holds it
    DISP_kind = kind;
    RENDER_endframe();

    std::vector<uint8_t> bytes = support::read_file(dir / "SNAPSHOT" / "krvk0001.tga");
    uint32_t idlength = sizeof SNAP_IDTEXT - 1;
    // 640 * 480 pixels of two bytes are 614400 bytes.
    ASSERT_EQ(bytes.size(), 18 + idlength + 614400);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 640);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 480);
    EXPECT_EQ(bytes[17], 0x20);
    HostFrame shown;
    ASSERT_TRUE(HOST_framelast(&shown));
    uint32_t mismatches = 0;
    for (uint32_t y = 0; y < 480; y++) {
        for (uint32_t x = 0; x < 640; x++) {
            size_t at = 18 + idlength + 2 * (y * 640 + x);
            // Bit 15 is alpha and has no counterpart in the shown colour, so it is masked off. A
            // shown 0x204080 gives 4, 8 and 16 for its channels, which pack to 0x1110.
            uint32_t p = (bytes[at] | bytes[at + 1] << 8) & 0x7FFF;
            uint32_t rgb = HOST_framergb(shown, x, y);
            // Each channel's top five bits.
            uint32_t from = ((rgb >> 19) & 0x1F) << 10 | ((rgb >> 11) & 0x1F) << 5 | ((rgb >> 3) & 0x1F);
            if (p != from) mismatches++;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // Two blank pictures would match as well. The point (50, 20) lies inside the triangle and
    // (600, 400) on the cleared ground, so they must differ.
    EXPECT_NE(HOST_framergb(shown, 50, 20), HOST_framergb(shown, 600, 400)) << "the triangle is in it";

    // Another key press on another display kind does nothing.
    DISP_kind = DISP_KIND_NONE;
    DISP_snapshotkey();
    DISP_kind = kind;
    RENDER_endframe();
    // Number 1 is taken by the first picture, so a second one would have been written under this
    // name.
    EXPECT_FALSE(std::filesystem::exists(dir / "SNAPSHOT" / "krvk0002.tga"));
}

} // namespace
