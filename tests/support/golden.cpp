// Golden images: comparing what a test drew with its ASCII PPM file.
#include "support/golden.h"
#include "host/framesink.h"
#include "support/ppm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace support {

// Compares pictures and texts with stored files, or rewrites those files when
// PIGSKIN_UPDATE_GOLDEN is exactly "1". Both picture helpers below build a row-by-row pixel list
// and pass it here, while the text comparison works alone. A rewriting run returns before
// comparing anything, so it cannot report a difference. The ASSERT checks leave only the function
// they stand in, so a caller carries on after a failure.
void expectgolden(const std::filesystem::path& folder, const std::string& name, const std::vector<uint32_t>& rgb,
                  uint32_t width, uint32_t height)
{
    auto path = folder / (name + ".ppm");
    const char* update = std::getenv("PIGSKIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ppm_writeascii(path, name, rgb, width, height);
        std::cout << "golden image written: " << path << "\n";
        return;
    }
    PpmImage image;
    ASSERT_TRUE(ppm_read(path, PpmKind::ascii, &image))
        << "no readable golden image " << path << " (PIGSKIN_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(image.width, width) << name;
    ASSERT_EQ(image.height, height) << name;
    // Both pixel lists are indexed below by the given width and height, so the length must be
    // settled first; size_t keeps the product from wrapping at 32 bits.
    ASSERT_EQ(rgb.size(), size_t{width} * height) << name;
    uint32_t differ = 0;
    std::ostringstream first;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t want = image.rgb[size_t{y} * width + x];
            uint32_t got = rgb[size_t{y} * width + x];
            // The count rises only for unequal pixels, and it counts them all while the message
            // lists just the first eight. Hex is switched back to decimal so that the next
            // coordinates read normally.
            if (want != got && differ++ < 8)
                first << " (" << x << "," << y << ") " << std::hex << got << " != " << want << std::dec;
        }
    EXPECT_EQ(differ, 0u) << name << ": pixels differ from the golden image:" << first.str();
}

void expectlastframe(const std::filesystem::path& folder, const std::string& name, uint32_t width, uint32_t height)
{
    HostFrame frame;
    ASSERT_TRUE(HOST_framelast(&frame)) << name;
    ASSERT_EQ(frame.width, width) << name;
    ASSERT_EQ(frame.height, height) << name;
    std::vector<uint32_t> rgb;
    for (uint32_t y = 0; y < frame.height; y++)
        for (uint32_t x = 0; x < frame.width; x++)
            rgb.push_back(HOST_framergb(frame, x, y));
    expectgolden(folder, name, rgb, width, height);
}

void expectgoldensampled(const std::filesystem::path& folder, const std::string& name, const std::vector<uint32_t>& rgb,
                         uint32_t width, uint32_t height)
{
    // Width and height must be multiples of 4 for the point count to match the size passed on: 640
    // x 480 gives 160 x 120 points, but a width of 642 would give 161 per row against 160.
    std::vector<uint32_t> points;
    for (uint32_t y = 0; y < height; y += 4)
        for (uint32_t x = 0; x < width; x += 4)
            points.push_back(rgb[size_t(y) * width + x]);
    expectgolden(folder, name, points, width / 4, height / 4);
}

void expectgoldentext(const std::filesystem::path& folder, const std::string& name, const std::string& text)
{
    auto path = folder / (name + ".txt");
    const char* update = std::getenv("PIGSKIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        std::cout << "golden text written: " << path << "\n";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no readable golden text " << path << " (PIGSKIN_UPDATE_GOLDEN=1 writes it)";
    std::stringstream want;
    want << in.rdbuf();
    std::istringstream a(want.str()), b(text);
    std::string wantline, gotline;
    for (int line = 1;; ++line) {
        // Both texts advance on every round, so the shorter one meets the other's next line with
        // an end marker. A missing newline after the last line makes no difference.
        bool more = static_cast<bool>(std::getline(a, wantline));
        bool got = static_cast<bool>(std::getline(b, gotline));
        if (!more && !got) return;
        if (!more) wantline = "(end of the golden text)";
        if (!got) gotline = "(end of the text)";
        ASSERT_EQ(gotline, wantline) << name << ": line " << line << " differs from the golden text";
    }
}

} // namespace support
