// Text objects (display type 5): the label state both programs share, and
// drawing a label's text into its texture.  The start of each program's
// instance record is a TextObjectInstance.
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "graphics/textobj.h"
#include "platform/build.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The label fonts, the 4-bit format whose palette is pointed at the object
// being drawn, and the layout of the colours TXT_setpalette is given.
GlyphSet TXT_fonta;
GlyphSet TXT_fontb;
PixelFormat TXT_format = {4, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, -1};
PaletteDesc TXT_palettedesc = {0x001F, 0x03E0, 0x7C00, 0, 16, 16, nullptr};

TextObjectInstance* TXT_instance(const DisplayObject* object)
{
    return static_cast<TextObjectInstance*>(object->instance);
}

// Draws the text's glyphs from x along the baseline.
void TXT_drawglyphs(const char* text, const GlyphSet* font, int32_t offset, int32_t x, uint16_t width, uint8_t* buffer)
{
    for (const char* c = text; *c; ++c) {
        const int32_t index = GLYPH_index(*c);
        if (index == GLYPH_GAP) {
            x += GLYPH_GAPADVANCE;
            continue;
        }
        Glyph glyph;
        if (!GLYPH_get(font, index + offset, &glyph)) continue;
        prmDrawByteGlyph(x, TXT_BASELINE, width, TXT_HEIGHT, buffer, font, index + offset);
        x += glyph.width;
    }
}

} // namespace

void TXT_init(const GlyphSet* fonta, const GlyphSet* fontb)
{
    TXT_fonta = fonta ? *fonta : GlyphSet{};
    TXT_fontb = fontb ? *fontb : GlyphSet{};
    TXT_format = {4, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, -1};
    TXT_palettedesc = {0x001F, 0x03E0, 0x7C00, 0, 16, 16, nullptr};
}

void TXT_settext(DisplayObject* object, const char* string, uint8_t flags)
{
    TextObjectInstance* text = TXT_instance(object);
    text->flags |= flags;
    if (text->texture) TEX_free(text->texture);
    text->texture = nullptr;
    if (!string) return;

    TXT_format.palette = text->palette;
    const bool fontb = text->flags & TXT_FONTB;
    const GlyphSet* font = fontb ? &TXT_fontb : &TXT_fonta;
    const int32_t offset = fontb ? 0 : TXT_FONTAOFFSET;
    const int32_t used = std::min<int32_t>(prmGlyphTextWidth(string, font, 0, offset) + 2, TXT_MAXWIDTH);
    const auto width = static_cast<uint16_t>((used + 15) & ~15);
    text->width = width;
    text->height = TXT_HEIGHT;

    std::vector<uint8_t> buffer(width * TXT_HEIGHT / 2, 0);
    GLYPH_textcolour = 0;
    TXT_drawglyphs(string, font, offset, (width - used) / 2 + 2, width, buffer.data());

    text->texture = TEX_create(width, TXT_HEIGHT, TEX_OWNPOW2, &TXT_format);
    if (text->texture) TEX_upload(text->texture, buffer.data(), width / 2, &TXT_format);
}

void TXT_setpalette(DisplayObject* object, const uint16_t colours[16])
{
    TextObjectInstance* text = TXT_instance(object);
    PaletteDesc* own = PAL_get(text->palette);
    if (!own || !colours) return;
    if (BUILD_variant.textbackground) {
        // Text drawn opaque: entry 0 is its background, as given.
        PaletteDesc all = TXT_palettedesc;
        all.count = 16;
        all.entries = const_cast<uint16_t*>(colours);
        PAL_setentries(text->palette, 0, 16, &all);
        text->flags |= TXT_PALETTECHANGED;
        return;
    }
    // Entry 0 is the label's background: transparent black over the plate.
    if (own->count > 0 && own->entries) static_cast<uint32_t*>(own->entries)[0] = 0;
    PaletteDesc rest = TXT_palettedesc;
    rest.count = 15;
    rest.entries = const_cast<uint16_t*>(colours + 1);
    PAL_setentries(text->palette, 1, 15, &rest);
    text->flags |= TXT_PALETTECHANGED;
}

void TXT_copypalette(const DisplayObject* source, DisplayObject* target)
{
    const PaletteHandle to = TXT_instance(target)->palette;
    PAL_copyentries(TXT_instance(source)->palette, to, 0, 0, 16);
    // A copy does not announce itself; the target's texture must still see
    // its new colours.
    TEX_palettechanged(to);
}

TextObjectInstance* TXT_setanchor(DisplayObject* object, DisplayObject* anchor)
{
    TextObjectInstance* text = TXT_instance(object);
    text->anchor = anchor;
    return text;
}

const char* TXT_samplestring(int32_t length)
{
    static std::array<char, TXT_SAMPLELENGTH + 1> sample;
    const int32_t letters = std::clamp<int32_t>(length, 0, TXT_SAMPLELENGTH);
    for (int32_t p = 0; p < static_cast<int32_t>(TXT_SAMPLELENGTH); ++p)
        sample[p] = static_cast<char>(p < letters ? 'A' + p : 75 + p);
    sample[TXT_SAMPLELENGTH] = '\0';
    return sample.data();
}
