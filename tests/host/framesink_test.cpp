// The frame sink's PPM files: each pixel's colour as HOST_framergb gives it.
#include "host/framesink.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A frame of the format with every pixel byte and palette entry from a fixed
// sequence; short cuts that many bytes off its buffer.
HostFrame patternframe(uint32_t bits, uint32_t red, uint32_t green, uint32_t blue, size_t shortby)
{
    // All values come from one fixed seed, so a failing pixel is the same on every run.
    HostFrame frame;
    frame.number = 1;
    // With an odd width a 24-bit row takes 37 * 3 = 111 bytes, so rows padded to a multiple of
    // four would show up as wrong colours.
    frame.width = 37;
    frame.height = 5;
    frame.bits = bits;
    frame.redmask = red;
    frame.greenmask = green;
    frame.bluemask = blue;
    uint32_t next = 12345;
    auto draw = [&next] { return next = next * 1103515245u + 12345u; };
    // Bits are rounded up to whole bytes: a 16-bit frame takes 37 * 5 * 2 = 370 bytes. With
    // shortby 11 it keeps 359, which is 179 whole pixels, half of the next and nothing of the last
    // five.
    frame.pixels.resize(size_t{frame.width} * frame.height * ((bits + 7) / 8) - shortby);
    // The byte is taken from bits 16 to 23, since the low bits of a generator that wraps at a
    // power of two repeat after a few steps.
    for (uint8_t& byte : frame.pixels)
        byte = static_cast<uint8_t>(draw() >> 16);
    for (uint32_t& colour : frame.palette)
        colour = draw();
    return frame;
}

// The expected colours come from HOST_framergb itself, so this proves that writer and reader
// agree, not that either decodes a format correctly.
TEST(FrameSink, AWrittenFrameHoldsEachPixelsColourInEveryFormat)
{
    struct Format {
        const char* name;
        uint32_t bits, red, green, blue;
        size_t shortby;
    };
    const Format formats[] = {
        {"8-bit palettised", 8, 0, 0, 0, 0},
        {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F, 0},
        {"16-bit 555", 16, 0x7C00, 0x03E0, 0x001F, 0},
        {"16-bit 444", 16, 0x0F00, 0x00F0, 0x000F, 0},
        {"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
        {"32-bit 10-10-10", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0},
        {"16-bit, no blue", 16, 0xF800, 0x07E0, 0, 0},
        {"16-bit, the buffer short", 16, 0xF800, 0x07E0, 0x001F, 11},
    };
    const std::filesystem::path folder = support::make_temp_dir("framesinkppm");
    for (const Format& format : formats) {
        const HostFrame frame = patternframe(format.bits, format.red, format.green, format.blue, format.shortby);
        // Each format writes to the same path, so the exact size check below also fails if an
        // earlier, different file were left in place.
        const std::filesystem::path path = folder / "frame.ppm";
        ASSERT_TRUE(HOST_framewriteppm(frame, path.string())) << format.name;
        const std::vector<uint8_t> file = support::read_file(path);
        const std::string header = "P6\n37 5\n255\n";
        // The header is 12 bytes and the pixels 37 * 5 * 3 = 555, so 567 are expected. A wrong
        // size ends the test here, which keeps the indexing below inside the buffer.
        ASSERT_EQ(file.size(), header.size() + 37 * 5 * 3) << format.name;
        EXPECT_EQ(std::string(file.begin(), file.begin() + static_cast<ptrdiff_t>(header.size())), header);
        int wrong = 0;
        for (uint32_t y = 0; y < frame.height; ++y) {
            for (uint32_t x = 0; x < frame.width; ++x) {
                // Three bytes a pixel, rows without padding: x 2, y 1 is at 12 + (37 + 2) * 3 =
                // 129.
                const size_t at = header.size() + (size_t{y} * frame.width + x) * 3;
                const uint32_t written = uint32_t{file[at]} << 16 | uint32_t{file[at + 1]} << 8 | file[at + 2];
                // The counter goes up for every mismatch, but only the first three are printed in
                // detail; the total is checked after the loops.
                if (written != HOST_framergb(frame, x, y) && wrong++ < 3)
                    ADD_FAILURE() << format.name << " at " << x << "," << y << ": " << written << " written, "
                                  << HOST_framergb(frame, x, y) << " its colour";
            }
        }
        EXPECT_EQ(wrong, 0) << format.name;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
