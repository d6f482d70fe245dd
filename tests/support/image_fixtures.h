// Fixtures for the image, palette and range tests: heap 0 with the palette
// table for one test, and small builders for formats, palettes and images.
#pragma once

#include "graphics/image.h"
#include "graphics/palette.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace support {

// Heap 0 (4 MB, 8-byte alignment) and an empty palette table around each test;
// the heap's invariants are checked at the end.
class GraphicsHeapTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// GraphicsHeapTest with texture pages in software (8-8-8-8, no device
// needed); the display kind is given back at the end.
class SoftwarePagesTest : public GraphicsHeapTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    uint8_t savedkind = 0;
};

// A masked format from its name; fails the test when the name is refused.
PixelFormat image_format(const char* name);
// A palettised format of bits per pixel over palette.
PixelFormat image_palettised(uint32_t bits, PaletteHandle palette);
// A palette of 8-8-8-8 entries (0xAARRGGBB).
PaletteHandle image_palette(const std::vector<uint32_t>& entries);

// One image of width x height pixels with pitch bytes per row, filled with
// fill; pitch 0 means the tightest pitch of the format.
struct TestImage {
    PixelFormat format;
    uint32_t width;
    uint32_t height;
    int32_t pitch;
    std::vector<uint8_t> bytes;

    TestImage(const PixelFormat& format, uint32_t width, uint32_t height, int32_t pitch = 0, uint8_t fill = 0);
    ImageDesc desc();
    uint32_t get(uint32_t x, uint32_t y) const;
    void set(uint32_t x, uint32_t y, uint32_t value);
};

} // namespace support
