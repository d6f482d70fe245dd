// Glyph sets: a hostile glyph set read in place, every glyph drawn as a byte
// glyph and as a bit glyph, straight and mirrored, into a 4-bit buffer, and
// texts measured, as the prim layer's score texts are.
#include "graphics/glyph.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    GlyphSet set{bytes.data(), static_cast<uint32_t>(bytes.size())};
    constexpr int32_t WIDTH = 61, HEIGHT = 40;
    std::vector<uint8_t> buffer((WIDTH + 1) / 2 * HEIGHT);
    uint32_t count = GLYPH_count(&set);
    for (int32_t index = -1; index <= static_cast<int32_t>(count) && index < 300; index++) {
        Glyph glyph;
        if (GLYPH_get(&set, index, &glyph)) {
            GLYPH_bytepixels(&glyph);
            GLYPH_bitpixels(&glyph);
            prmDrawGlyph(index % 7 - 3, 5, WIDTH, HEIGHT, buffer.data(), &glyph);
            prmDrawGlyphMirrored(WIDTH - 2, 6, WIDTH, HEIGHT, buffer.data(), &glyph);
        }
        prmDrawByteGlyph(2, 3, WIDTH, HEIGHT, buffer.data(), &set, index);
        PRM_drawbyteglyphmirrored(WIDTH - 1, 1, WIDTH, HEIGHT, buffer.data(), &set, index);
    }
    prmGlyphTextWidth("KORVAK 99-0 'Q?", &set, 1, 0);
    prmGlyphTextWidth("ABC", &set, 0, 40);
    Glyph lone;
    GLYPH_read(bytes.data(), static_cast<uint32_t>(bytes.size()), &lone);
    return 0;
}
