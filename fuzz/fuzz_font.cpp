// Fonts: a hostile font entry loaded into a slot as the font archive's
// entries are, then measured, kerned and rendered with every character.
#include "fuzzenv.h"
#include "graphics/font.h"
#include "platform/heap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start(); // heap 0
    std::vector<uint8_t> bytes(data, data + size);
    int32_t slot = FONT_loadbytes(-1, bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (slot < 0) return 0;
    for (int32_t kerning : {0, 1}) {
        FONT_kerning = kerning;
        FONT_lineheight(slot);
        for (int32_t c = 0; c < 256; c++) {
            FONT_glyph(slot, c);
            FONT_advance(slot, c);
            FONT_kern(c, 'A', slot);
        }
        const char* const texts[] = {"AV Wa 0123,456\n-x'", "", "\n\n", "\x01\x7F\x80\xFF"};
        for (const char* text : texts) {
            FONT_textwidth(slot, text);
            FONT_textheight(slot, text);
            if (FONT_renderbytes(slot, text) > (1u << 24)) continue;
            if (uint8_t* pixels = FONT_render(slot, 3, 2, text, FONT_ALLOCATE, nullptr)) MEM_free(0, pixels);
        }
    }
    FONT_kerning = 0;
    FONT_free(slot);
    return 0;
}
