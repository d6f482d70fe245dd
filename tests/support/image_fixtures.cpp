// Heap set-up and image builders for the graphics tests.
#include "support/image_fixtures.h"

#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

namespace support {

// Builds the heap and palette surroundings of a graphics test, and small images whose pixels can
// be read and written at 4 bits or whole bytes each. The fixtures nest: the derived one sets up
// after its base and tears down before it, so the palette table and texture pages go while heap 0
// still stands. A TestImage owns its bytes, and the descriptor it hands out only points at them.
void GraphicsHeapTest::SetUp()
{
    support::heap_start();
    ASSERT_EQ(MEM_check(), nullptr);
    PAL_init();
}

void GraphicsHeapTest::TearDown()
{
    PAL_shutdown();
    support::heap_stop(true);
}

void SoftwarePagesTest::SetUp()
{
    GraphicsHeapTest::SetUp();
    savedkind = DISP_kind;
    // The kind is switched before the pages are started and restored only after they are shut
    // down, so both calls see the software kind.
    DISP_kind = DISP_KIND_SOFTWARE;
    ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
}

void SoftwarePagesTest::TearDown()
{
    TEX_shutdown();
    DISP_kind = savedkind;
    GraphicsHeapTest::TearDown();
}

PixelFormat image_format(const char* name)
{
    PixelFormat format = {};
    EXPECT_EQ(IMG_parseformat(&format, name), 1) << name;
    return format;
}

PixelFormat image_palettised(uint32_t bits, PaletteHandle palette)
{
    PixelFormat format = {};
    format.bits = bits;
    format.kind = PF_PALETTISED;
    format.palette = palette;
    return format;
}

PaletteHandle image_palette(const std::vector<uint32_t>& entries)
{
    PaletteDesc desc = {PAL_REDMASK,
                        PAL_GREENMASK,
                        PAL_BLUEMASK,
                        PAL_ALPHAMASK,
                        static_cast<uint32_t>(entries.size()),
                        32,
                        const_cast<uint32_t*>(entries.data())};
    PaletteHandle palette = PAL_create(&desc);
    // A refused palette fails the test but does not stop it: the negative handle is still
    // returned.
    EXPECT_GE(palette, 0);
    return palette;
}

TestImage::TestImage(const PixelFormat& format_, uint32_t width_, uint32_t height_, int32_t pitch_, uint8_t fill)
    : format(format_), width(width_), height(height_), pitch(pitch_)
{
    // Rounds up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3 bytes.
    if (pitch == 0) pitch = static_cast<int32_t>((width * IMG_storagebits(format.bits) + 7) / 8);
    bytes.assign(static_cast<size_t>(pitch) * height, fill);
}

ImageDesc TestImage::desc()
{
    // The pointers stay good only while this image lives and its bytes are not reallocated.
    return ImageDesc{width, height, pitch, &format, bytes.data()};
}

uint32_t TestImage::get(uint32_t x, uint32_t y) const
{
    const uint8_t* row = bytes.data() + static_cast<size_t>(y) * pitch;
    uint32_t bits = IMG_storagebits(format.bits);
    // The even pixel sits in the high half: in 0xA7, x = 0 reads 0xA and x = 1 reads 7.
    if (bits == 4) return (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    uint32_t value = 0;
    for (uint32_t i = 0; i < bits / 8; ++i)
        value |= static_cast<uint32_t>(row[x * bits / 8 + i]) << (8 * i);
    return value;
}

void TestImage::set(uint32_t x, uint32_t y, uint32_t value)
{
    uint8_t* row = bytes.data() + static_cast<size_t>(y) * pitch;
    uint32_t bits = IMG_storagebits(format.bits);
    if (bits == 4) {
        uint8_t& b = row[x / 2];
        // The neighbour's half is kept: writing 3 at x = 0 turns 0xA7 into 0x37.
        b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                    : static_cast<uint8_t>((b & 0x0F) | (value & 0x0F) << 4);
        return;
    }
    // Lowest byte first, as get reads it; value bits beyond the pixel's size are dropped.
    for (uint32_t i = 0; i < bits / 8; ++i)
        row[x * bits / 8 + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace support
