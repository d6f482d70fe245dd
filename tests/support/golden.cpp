// Golden-image files: reading, writing and comparing ASCII PPM images.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace support {

bool readppm(const std::filesystem::path& path, uint32_t* width, uint32_t* height, std::vector<uint32_t>* rgb)
{
    std::ifstream in(path);
    std::string magic;
    uint32_t maxval = 0;
    if (!(in >> magic) || magic != "P3") return false;
    // Comments run from '#' to the end of their line.
    auto next = [&in](uint32_t* value) {
        while (in >> std::ws && in.peek() == '#')
            in.ignore(1 << 20, '\n');
        return static_cast<bool>(in >> *value);
    };
    if (!next(width) || !next(height) || !next(&maxval) || maxval != 255) return false;
    rgb->assign(size_t{*width} * *height, 0);
    for (uint32_t& pixel : *rgb) {
        uint32_t r, g, b;
        if (!next(&r) || !next(&g) || !next(&b)) return false;
        pixel = r << 16 | g << 8 | b;
    }
    return true;
}

void writeppm(const std::filesystem::path& path, const std::string& name, const std::vector<uint32_t>& rgb,
              uint32_t width, uint32_t height)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << "P3\n# " << name << ": written by the tests (PIGSKIN_UPDATE_GOLDEN=1)\n"
        << width << ' ' << height << "\n255\n";
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = rgb[size_t{y} * width + x];
            out << (p >> 16 & 255) << ' ' << (p >> 8 & 255) << ' ' << (p & 255) << (x + 1 < width ? "  " : "\n");
        }
    }
}

void expectgolden(const std::filesystem::path& folder, const std::string& name, const std::vector<uint32_t>& rgb,
                  uint32_t width, uint32_t height)
{
    auto path = folder / (name + ".ppm");
    const char* update = std::getenv("PIGSKIN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        writeppm(path, name, rgb, width, height);
        std::cout << "golden image written: " << path << "\n";
        return;
    }
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> golden;
    ASSERT_TRUE(readppm(path, &w, &h, &golden))
        << "no readable golden image " << path << " (PIGSKIN_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(w, width) << name;
    ASSERT_EQ(h, height) << name;
    ASSERT_EQ(rgb.size(), size_t{width} * height) << name;
    uint32_t differ = 0;
    std::ostringstream first;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t want = golden[size_t{y} * width + x];
            uint32_t got = rgb[size_t{y} * width + x];
            if (want != got && differ++ < 8)
                first << " (" << x << "," << y << ") " << std::hex << got << " != " << want << std::dec;
        }
    EXPECT_EQ(differ, 0u) << name << ": pixels differ from the golden image:" << first.str();
}

} // namespace support
