// Dressing a character: its texture slots, scale, dirt, and the number
// texture composed from the kind's base image with glyphs of the big and
// small digits and the letters of the name.
#include "graphics/glyph.h"
#include "graphics/image.h"
#include "graphics/texpage.h"
#include "platform/report.h"
#include "scene/uniint.h"

#include <cstring>

namespace {

// Turns a look into a dressed character. UNI_dressplayer fills the slot table and scale, then has
// a number texture composed: the kind's base pixels are copied into the shared work image, glyphs
// are drawn over them, and the result is uploaded to the character's own texture. UNI_slottexture
// later resolves a slot to either a texture shared by the kind or that number texture. There is
// one work image, so a composition must run from copy to upload before the next begins, and the
// uniforms must be loaded first.
constexpr uint32_t UNI_BIGY = 27, UNI_SMALLY = 52, UNI_OFFICIALY = 89;
constexpr int32_t UNI_LETTERBASE = 46; // the letter glyph of character c is c - 46
constexpr int32_t UNI_NAMEX = 18, UNI_NAMEY = 9;
constexpr int32_t UNI_NAMEWIDTH = 96, UNI_LETTERADVANCE = 8, UNI_SPACEADVANCE = 4;
constexpr int32_t UNI_NORMALSIZE = 72;
constexpr int32_t UNI_SCALESTEP = 0x26666; // 2.4 in 16.16

// Draws a byte glyph into the work image (width x height) with its corner at
// (x, y): pixel 1 becomes 1 + s / 2 and 2 becomes 9 + s / 2, s from the
// pixel under it; other values leave the image.  Glyphs the set lacks draw
// nothing; pixels outside the image are cut.
void UNI_drawglyph(ByteSpan set, int32_t index, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const GlyphSet glyphs = {set.data, uint32_t(set.size)};
    Glyph g;
    if (index < 0 || !GLYPH_get(&glyphs, index, &g)) return;
    uint8_t* work = UNI_state.work;
    for (uint32_t row = 0; row < g.height; ++row)
        for (uint32_t column = 0; column < g.width; ++column) {
            const uint32_t at = row * g.width + column;
            // The glyph may have fewer bytes than its width and height call for; drawing ends at
            // the last one present.
            if (at >= g.available) return;
            const uint8_t v = g.pixels[at];
            const int32_t px = x + int32_t(column), py = y + int32_t(row);
            if ((v != 1 && v != 2) || px < 0 || py < 0 || px >= width || py >= height) continue;
            uint8_t& pixel = work[py * width + px];
            // The subtraction wraps in eight bits, so pixels below 64 become large and are capped
            // at 15 like those above 79. A pixel of 70 gives s = 6, hence 4 or 12; a pixel of 10
            // gives s = 15, hence 8 or 16. Results stay within 1 to 16.
            const uint8_t d = uint8_t(pixel - 64);
            const uint8_t s = d < 16 ? d : 15;
            pixel = uint8_t((v == 1 ? 1 : 9) + s / 2);
        }
}

// The work image from a texture source's pixels; false when it is too short.
bool UNI_workbase(const UniformSource& source)
{
    if (!UNI_state.work || !BYTES_fits(source.bytes, UNI_IMAGEPIXELS, UNI_WORKBYTES)) {
        APP_report("UNI_numbertexture - NO NUMBER BASE\n");
        return false;
    }
    std::memcpy(UNI_state.work, source.bytes.data + UNI_IMAGEPIXELS, UNI_WORKBYTES);
    return true;
}

// The character's own texture, made on first use in a set's blended palette,
// loaded from the work image.
void UNI_uploadnumber(UniformCharacter* character, int32_t set, uint32_t width, uint32_t height)
{
    const PixelFormat format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, UNI_state.sets[set].blended};
    // Size and palette are fixed when the texture is first made; later calls replace the pixels
    // alone. UNI_freenumber must come first if a character needs another size or set.
    if (!character->number) character->number = TEX_create(width, height, TEX_OWNPAGE, &format);
    if (character->number) TEX_upload(character->number, UNI_state.work, int32_t(width), &format);
}

} // namespace

void UNI_numbertexture(UniformCharacter* character, int32_t kind, uint32_t number, const char* name)
{
    if (!UNI_workbase(UNI_state.kinds[kind].sources[3])) return;
    const ByteSpan big = UNI_state.glyphs[1], small = UNI_state.glyphs[2], letters = UNI_state.glyphs[0];
    const int32_t w = int32_t(UNI_WORKWIDTH), h = int32_t(UNI_WORKHEIGHT);
    const int32_t tens = int32_t(number / 10), units = int32_t(number % 10);
    int32_t smallunits;
    // Numbers 1 to 9 get one big digit in the middle and one small digit. Zero takes the other
    // branch and is drawn as 00. For 23, the big digits go to x 39 and 68 and the small ones to 5
    // and 13.
    if (tens == 0 && number != 0) {
        UNI_drawglyph(big, units, 54, UNI_BIGY, w, h);
        smallunits = 9;
    } else {
        UNI_drawglyph(big, tens, 39, UNI_BIGY, w, h);
        UNI_drawglyph(big, units, 68, UNI_BIGY, w, h);
        UNI_drawglyph(small, tens, 5, UNI_SMALLY, w, h);
        smallunits = 13;
    }
    UNI_drawglyph(small, units, smallunits, UNI_SMALLY, w, h);
    if (name) {
        // Centres the name in 96 pixels: six letters take 48, so x starts at 24 and the first
        // glyph is drawn at 42. Names over twelve characters make x negative, and any pixels that
        // fall off the image are cut.
        int32_t x = (UNI_NAMEWIDTH - int32_t(std::strlen(name)) * UNI_LETTERADVANCE) / 2;
        for (const char* c = name; *c; ++c) {
            if (*c == ' ') {
                x += UNI_SPACEADVANCE;
                continue;
            }
            // The letter A, code 65, is glyph 19. Characters below 46 give a negative index and
            // draw nothing, yet still advance x by a full letter.
            UNI_drawglyph(letters, uint8_t(*c) - UNI_LETTERBASE, x + UNI_NAMEX, UNI_NAMEY, w, h);
            x += UNI_LETTERADVANCE;
        }
    }
    UNI_uploadnumber(character, kind + 7, UNI_WORKWIDTH, UNI_WORKHEIGHT);
}

void UNI_officialnumber(UniformCharacter* character, int32_t kind, uint32_t number)
{
    if (!UNI_workbase(UNI_state.kinds[kind].sources[0])) return;
    const ByteSpan small = UNI_state.glyphs[2];
    // Width and height are swapped against UNI_numbertexture; the byte count is the same, so the
    // one work image serves both.
    const int32_t w = int32_t(UNI_WORKHEIGHT), h = int32_t(UNI_WORKWIDTH); // 64 x 128
    const int32_t tens = int32_t(number / 10), units = int32_t(number % 10);
    // Two digits stand 8 pixels apart at 25 and 33, and a single digit sits midway at 29. Zero is
    // drawn as 00 here too.
    if (tens != 0 || number == 0) {
        UNI_drawglyph(small, tens, 25, UNI_OFFICIALY, w, h);
        UNI_drawglyph(small, units, 33, UNI_OFFICIALY, w, h);
    } else {
        UNI_drawglyph(small, units, 29, UNI_OFFICIALY, w, h);
    }
    UNI_uploadnumber(character, kind * 2 + 6, UNI_WORKHEIGHT, UNI_WORKWIDTH);
}

// Returns a borrowed texture that the caller must not free. The result is empty for a slot or kind
// out of range and for an unassigned slot; the number's texture is null until one has been made.
UniformTexture UNI_slottexture(const UniformCharacter* character, uint32_t slot)
{
    if (slot >= UNI_SLOTS || character->kind >= UNI_KINDS) return {};
    const UniformKind& kind = UNI_state.kinds[character->kind];
    const uint32_t v = character->variant & 1;
    switch (character->slots[slot]) {
    case UT_A:
        return kind.a;
    case UT_B:
        return kind.b;
    case UT_C:
        return kind.c;
    case UT_D:
        return kind.d;
    case UT_E:
        return kind.e[v];
    case UT_F:
        return kind.f[v];
    case UT_G:
        return kind.g;
    case UT_H:
        return kind.h;
    case UT_NUMBER: {
        // Must match the sets passed to UNI_uploadnumber, so that the set named here is the one
        // whose palette the texture uses: 7 and 8 for kinds 0 and 1, 10 and 12 for kinds 2 and 3.
        const int32_t set = character->kind < 2 ? character->kind + 7 : character->kind * 2 + 6;
        return {character->number, set};
    }
    default:
        return {};
    }
}

void UNI_dressplayer(DisplayObject* object, const UniformLook* look)
{
    UniformCharacter* c = UNI_instance(object);
    const int32_t kind = look->kind & 3;
    c->variant = look->variant & 1;
    c->kind = uint8_t(kind);
    static const uint8_t players[UNI_SLOTS] = {UT_E, UT_A, UT_F, UT_NUMBER, UT_B, UT_D, UT_C};
    static const uint8_t officials[UNI_SLOTS] = {UT_NUMBER, UT_B, UT_F, UT_G, UT_H, UT_E, UT_NONE};
    std::memcpy(c->slots, kind < 2 ? players : officials, UNI_SLOTS);
    // A size of 72 gives 235 and a scale of 563 after the shift; 76 gives 243 and 583.
    const int32_t size = (int32_t(look->size) - UNI_NORMALSIZE) * 2 + 235;
    c->head.scale = uint16_t((int64_t{size} * UNI_SCALESTEP) >> 16);
    c->scalex = c->scaley = c->scalez = 0x10000;
    c->jersey = look->number;
    if (kind < 2)
        UNI_numbertexture(c, kind, look->number, look->name);
    else
        UNI_officialnumber(c, kind, look->number);
    UNI_setdirtbyte(object, look->dirt);
    c->dressed = 1;
}

void UNI_freenumber(DisplayObject* object)
{
    UniformCharacter* c = UNI_instance(object);
    if (c->number) TEX_free(c->number);
    // Cleared so that the next dressing creates a new texture instead of uploading to the freed
    // one.
    c->number = nullptr;
}

// Stores the shade as given, without the upper limit that UNI_setdirtbyte applies.
void UNI_setdirt(DisplayObject* object, float shade)
{
    UNI_instance(object)->dirt = shade;
}

void UNI_setdirtbyte(DisplayObject* object, uint8_t dirt)
{
    // Maps 0 to 255 onto 0 to 1, so 51 becomes about 0.2; the cap below catches rounding just
    // above 1.
    const float shade = float(dirt) * (1.0f / 255.0f);
    UNI_instance(object)->dirt = shade < 1.0f ? shade : 1.0f;
}

float UNI_getdirt(const DisplayObject* object)
{
    return UNI_instance(object)->dirt;
}

int32_t UNI_scale(const DisplayObject* object)
{
    return UNI_instance(object)->head.scale;
}
