// pigskinsw's number textures: the kind's number base image with the jersey
// number's glyphs (large on front and back, small on the sleeves, each in
// its orientation) and the player's name stamped in the number colour
// image's texels, and the figure's appearance that asks for them.
#include "graphics/object.h"
#include "platform/bytes.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <cstring>
#include <span>

namespace {

enum Turn : uint8_t { UPRIGHT, HALFTURN, LEFTTURN, RIGHTTURN };

struct Stamp {
    bool large; // else the small digits
    bool tens;  // else the ones
    int32_t x, y;
    Turn turn;
};

constexpr Stamp UNI_TWODIGITS[] = {
    {true, false, 18, 5, HALFTURN},   {true, true, 33, 5, HALFTURN},     {false, true, 2, 21, LEFTTURN},
    {false, false, 2, 29, LEFTTURN},  {true, true, 18, 44, UPRIGHT},     {true, false, 33, 44, UPRIGHT},
    {false, true, 52, 29, RIGHTTURN}, {false, false, 52, 21, RIGHTTURN},
};
constexpr Stamp UNI_ONEDIGIT[] = {
    {true, false, 25, 5, HALFTURN},
    {false, false, 2, 25, LEFTTURN},
    {true, false, 25, 44, UPRIGHT},
    {false, false, 52, 25, RIGHTTURN},
};

constexpr uint32_t UNI_PLAYERSIDE = 64; // the player texture is 64 x 64
constexpr uint32_t UNI_OFFICIALWIDTH = 32, UNI_OFFICIALHEIGHT = 64;
constexpr int32_t UNI_NAMEROW = 36, UNI_NAMESTART = 7, UNI_LETTER = 4, UNI_SPACE = 2;
constexpr int32_t UNI_OFFICIALROW = 44;
constexpr int32_t UNI_FONTFIRST = '.', UNI_FONTLAST = 'Z';
constexpr int32_t UNI_FONTDIGITS = 2; // the font's glyph of "0"

// The composition target: the buffer, its size, and the colour image whose
// texel at the same place a glyph texel takes.
struct Canvas {
    uint8_t* pixels;
    uint32_t width, height;
    const uint8_t* colour; // pixels of the number colour image, or null
    uint32_t colourbytes;
    uint32_t colourpitch;
};

// The kind's image's pixels and their count, or null.
const uint8_t* UNI_pixels(const SoftUniformKind& kind, uint8_t index, uint32_t* bytes, uint32_t* pitch)
{
    *bytes = 0;
    *pitch = 0;
    if (index >= SWUNI_IMAGES || !kind.images[index] || kind.imagesizes[index] < SWUNI_IMAGEHEADER) return nullptr;
    const ByteSpan span = {kind.images[index], kind.imagesizes[index]};
    const int32_t width = int16_t(BYTES_le16(span, 4));
    *pitch = width > 0 ? uint32_t(width) : 0;
    *bytes = kind.imagesizes[index] - SWUNI_IMAGEHEADER;
    return kind.images[index] + SWUNI_IMAGEHEADER;
}

// The buffer filled from the kind's number base image (what it lacks stays
// 0), and the colour image named for the stamps.
Canvas UNI_canvas(const SoftUniformKind& kind, uint32_t width, uint32_t height)
{
    Canvas canvas = {UNI_soft.compose, width, height, nullptr, 0, width};
    std::memset(canvas.pixels, 0, width * height);
    uint32_t bytes = 0, pitch = 0;
    if (const uint8_t* base = UNI_pixels(kind, kind.numberbase, &bytes, &pitch))
        std::memcpy(canvas.pixels, base, bytes < width * height ? bytes : width * height);
    canvas.colour = UNI_pixels(kind, kind.numbercolour, &canvas.colourbytes, &pitch);
    return canvas;
}

void UNI_stamp(const Canvas& canvas, const UniformGlyphSheet& sheet, int32_t glyph, int32_t x0, int32_t y0, Turn turn)
{
    const int32_t w = sheet.width, h = sheet.height;
    const uint64_t first = uint64_t(glyph) * uint64_t(w * h);
    if (!sheet.bytes || glyph < 0 || first + uint64_t(w * h) > sheet.size) return;
    const uint8_t* texels = sheet.bytes + first;
    for (int32_t r = 0; r < h; r++) {
        for (int32_t c = 0; c < w; c++) {
            if (!texels[r * w + c]) continue;
            int32_t x = x0 + c, y = y0 + r;
            if (turn == HALFTURN) {
                x = x0 + w - 1 - c;
                y = y0 + h - 1 - r;
            } else if (turn == LEFTTURN) {
                x = x0 + h - 1 - r;
                y = y0 + c;
            } else if (turn == RIGHTTURN) {
                x = x0 + r;
                y = y0 + w - 1 - c;
            }
            if (x < 0 || y < 0 || uint32_t(x) >= canvas.width || uint32_t(y) >= canvas.height) continue;
            const uint32_t at = uint32_t(y) * canvas.width + uint32_t(x);
            canvas.pixels[at] = canvas.colour && at < canvas.colourbytes ? canvas.colour[at] : 0;
        }
    }
}

// The buffer into the figure's number texture, made of the size on first use.
void UNI_upload(SoftUniformCharacter* figure, uint32_t width, uint32_t height, uint32_t slot)
{
    if (!figure->numbertexture) figure->numbertexture = TEX_create(width, height, 0, &page_format8);
    if (figure->numbertexture) TEX_upload(figure->numbertexture, UNI_soft.compose, int32_t(width), &page_format8);
    figure->materials[slot] = figure->numbertexture;
}

} // namespace

void UNI_numbertexture(SoftUniformCharacter* figure, int32_t kind, uint32_t number, const char* name)
{
    if (!UNI_soft.compose || kind < 0 || kind >= int32_t(SWUNI_KINDS)) return;
    const Canvas canvas = UNI_canvas(UNI_soft.kinds[kind], UNI_PLAYERSIDE, UNI_PLAYERSIDE);
    const int32_t tens = int32_t(number / 10), ones = int32_t(number % 10);
    const bool two = tens != 0 || number == 0;
    for (const Stamp& s : two ? std::span<const Stamp>(UNI_TWODIGITS) : std::span<const Stamp>(UNI_ONEDIGIT))
        UNI_stamp(canvas, s.large ? UNI_soft.large : UNI_soft.small, s.tens ? tens : ones, s.x, s.y, s.turn);
    if (name) {
        // Read within 13 bytes, shown up to 12 characters.
        const size_t length = strnlen(name, SWUNI_NAMELENGTH + 1);
        const int32_t shown = int32_t(length < SWUNI_NAMELENGTH ? length : SWUNI_NAMELENGTH);
        int32_t x = 2 * (int32_t(SWUNI_NAMELENGTH) - shown) + UNI_NAMESTART;
        for (int32_t i = 0; i < shown; i++) {
            const int32_t c = static_cast<uint8_t>(name[i]);
            if (c == ' ') {
                x += UNI_SPACE;
                continue;
            }
            // Characters the small font lacks draw nothing but still advance.
            if (c >= UNI_FONTFIRST && c <= UNI_FONTLAST)
                UNI_stamp(canvas, UNI_soft.font, c - UNI_FONTFIRST, x, UNI_NAMEROW, UPRIGHT);
            x += UNI_LETTER;
        }
    }
    UNI_upload(figure, UNI_PLAYERSIDE, UNI_PLAYERSIDE, 2);
}

void UNI_officialnumber(SoftUniformCharacter* figure, int32_t kind, uint32_t number)
{
    if (!UNI_soft.compose || kind < 0 || kind >= int32_t(SWUNI_KINDS)) return;
    const Canvas canvas = UNI_canvas(UNI_soft.kinds[kind], UNI_OFFICIALWIDTH, UNI_OFFICIALHEIGHT);
    const int32_t tens = int32_t(number / 10), ones = int32_t(number % 10);
    if (tens != 0 || number == 0) {
        UNI_stamp(canvas, UNI_soft.font, tens + UNI_FONTDIGITS, 13, UNI_OFFICIALROW, UPRIGHT);
        UNI_stamp(canvas, UNI_soft.font, ones + UNI_FONTDIGITS, 17, UNI_OFFICIALROW, UPRIGHT);
    } else {
        UNI_stamp(canvas, UNI_soft.font, ones + UNI_FONTDIGITS, 15, UNI_OFFICIALROW, UPRIGHT);
    }
    UNI_upload(figure, UNI_OFFICIALWIDTH, UNI_OFFICIALHEIGHT, 1);
}

void UNI_setappearance(DisplayObject* object, const AppearanceRecord* record)
{
    auto* figure = static_cast<SoftUniformCharacter*>(object->instance);
    figure->variant = record->variant & 1;
    figure->kind = record->kind;
    if (record->kind < SWUNI_KINDS) {
        const SoftUniformKind& kind = UNI_soft.kinds[record->kind];
        for (uint32_t slot = 0; slot < SWUNI_SLOTS; slot++)
            figure->materials[slot] = kind.textures[slot][figure->variant];
    }
    figure->scale = 2 * (4 * (int32_t(record->height) - 72) + 235);
    figure->stretchx = figure->stretchy = figure->stretchz = 0x10000;
    figure->number = record->number;
    if (record->kind < 2)
        UNI_numbertexture(figure, record->kind, record->number, record->name);
    else if (record->kind < SWUNI_KINDS)
        UNI_officialnumber(figure, record->kind, record->number);
}
