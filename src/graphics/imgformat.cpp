// Pixel-format names, format comparison and the format distance that picks
// the closest texture format for a source.
#include "graphics/image.h"

#include <bit>
#include <cmath>

namespace {

// The byte with its top `width` bits set: what a channel of that width keeps
// of an 8-bit value.
uint32_t fmt_topbits(uint32_t width)
{
    if (width >= 8) return 0xFF;
    // Width 5 gives 0xFF00 >> 5 = 0x7F8, cut to 0xF8; width 0 gives 0, so an absent channel keeps
    // nothing.
    return (0xFF00u >> width) & 0xFF;
}

// Counts the mask's set bits, so the channel's position does not matter and a missing channel has
// width 0.
uint32_t fmt_width(uint32_t mask)
{
    return static_cast<uint32_t>(std::popcount(mask));
}

bool fmt_ispalettised(const PixelFormat* format)
{
    return (format->kind & PF_PALETTISED) != 0;
}

// An unknown handle counts as an empty palette.
uint32_t fmt_palettecount(PaletteHandle palette)
{
    const PaletteDesc* desc = PAL_get(palette);
    return desc ? desc->count : 0;
}

// What the candidate's channel widths cut off a palette's colours, averaged
// over its entries.
double fmt_paletteerror(const PixelFormat* source, const PixelFormat* candidate)
{
    const PaletteDesc* palette = PAL_get(source->palette);
    // No colours means nothing to lose, and the test also keeps the division by count below from
    // dividing by 0.
    if (!palette || !palette->entries || palette->count == 0) return 0.0;
    const uint32_t* entries = static_cast<const uint32_t*>(palette->entries);
    // Same order as channel[] below: red, green, blue, alpha.
    uint32_t keep[4] = {fmt_topbits(fmt_width(candidate->redmask)), fmt_topbits(fmt_width(candidate->greenmask)),
                        fmt_topbits(fmt_width(candidate->bluemask)), fmt_topbits(fmt_width(candidate->alphamask))};
    bool alpha = (source->kind & PF_ALPHA) != 0;
    double sum = 0.0;
    for (uint32_t i = 0; i < palette->count; ++i) {
        uint32_t e = entries[i];
        uint32_t channel[4] = {(e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF, e >> 24};
        double d[4];
        for (int c = 0; c < 4; ++c)
            d[c] = static_cast<double>(channel[c] - (channel[c] & keep[c]));
        // Lost alpha counts only when the source says its alpha matters.
        if (!alpha) d[3] = 0.0;
        sum += std::sqrt(0.3 * d[0] * d[0] + 0.59 * d[1] * d[1] + 0.11 * d[2] * d[2] + d[3] * d[3]);
    }
    return sum / palette->count;
}

// The largest error a channel loses going from a width of ws bits to wc bits.
double fmt_channelerror(uint32_t ws, uint32_t wc)
{
    // A candidate channel at least as wide loses nothing.
    if (ws <= wc) return 0.0;
    uint32_t lost = wc == 0 ? 255 : (1u << (wc - 1)) - 1;
    return static_cast<double>(lost & fmt_topbits(ws));
}

// Weighs the colour channels as fmt_paletteerror does, but always counts alpha and halves the
// result.
double fmt_maskerror(const PixelFormat* s, const PixelFormat* c)
{
    double red = fmt_channelerror(fmt_width(s->redmask), fmt_width(c->redmask));
    double green = fmt_channelerror(fmt_width(s->greenmask), fmt_width(c->greenmask));
    double blue = fmt_channelerror(fmt_width(s->bluemask), fmt_width(c->bluemask));
    double alpha = fmt_channelerror(fmt_width(s->alphamask), fmt_width(c->alphamask));
    return 0.5 * std::sqrt(0.3 * red * red + 0.59 * green * green + 0.11 * blue * blue + alpha * alpha);
}

bool fmt_unusable(const PixelFormat* s, const PixelFormat* c)
{
    // The candidate needs at least the source's bits and at most 16. A 24 or 32-bit source can
    // therefore only match through the equality test in IMG_formatdistance.
    if (c->bits < s->bits || c->bits > 16) return true;
    if (fmt_ispalettised(s) && fmt_ispalettised(c) && (s->kind & PF_ALPHA)) return true;
    // Rejects formats that are nearly all alpha, such as 8 alpha bits without colour, unless the
    // source's alpha matters.
    if (fmt_width(c->redmask) < 4 && fmt_width(c->greenmask) < 4 && fmt_width(c->bluemask) < 4 &&
        fmt_width(c->alphamask) > 4 && !(s->kind & PF_ALPHA))
        return true;
    if (fmt_ispalettised(s) && !PAL_get(s->palette)) return true;
    // The transparency of a keyed palette needs alpha bits to land in when the candidate has no
    // palette.
    if (fmt_ispalettised(s) && (s->kind & PF_COLOURKEY) && !fmt_ispalettised(c) && c->alphamask == 0) return true;
    return false;
}

} // namespace

// Collects the channels in the order written, then assigns masks from the last one upwards. The
// result is built in a local and copied out only on success.
int IMG_parseformat(PixelFormat* format, const char* name)
{
    if (!format || !name) return 0;
    struct Channel {
        char letter;
        uint32_t width;
    } channels[4];
    int count = 0;
    const char* p = name;
    while (*p == ' ')
        ++p;
    while (*p) {
        char letter = *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
        if (letter != 'A' && letter != 'R' && letter != 'G' && letter != 'B') return 0;
        for (int i = 0; i < count; ++i)
            if (channels[i].letter == letter) return 0; // a channel named twice has no meaning
        // Repeated letters are already refused, so this only guards the bounds of channels[].
        if (count == 4) return 0;
        ++p;
        while (*p == ' ')
            ++p;
        if (*p < '0' || *p > '9') return 0;
        uint32_t width = 0;
        while (*p >= '0' && *p <= '9') {
            width = width * 10 + static_cast<uint32_t>(*p - '0');
            // Testing after each digit keeps a long number from overflowing width.
            if (width > 32) return 0;
            ++p;
        }
        while (*p == ' ')
            ++p;
        channels[count++] = Channel{letter, width};
    }
    if (count == 0) return 0;

    PixelFormat out = {};
    uint32_t shift = 0;
    // "R5 G6 B5" runs backwards: blue gets 0x001F, green 0x07E0 and red 0xF800, and shift ends at
    // 16, the format's bits.
    for (int i = count - 1; i >= 0; --i) {
        uint32_t width = channels[i].width;
        if (shift + width > 32) return 0;
        // Computed in 64 bits because a single channel may be 32 wide, and shifting a 32-bit value
        // by 32 is undefined.
        uint32_t mask = width == 0 ? 0 : static_cast<uint32_t>(((uint64_t{1} << width) - 1) << shift);
        switch (channels[i].letter) {
        case 'A':
            out.alphamask = mask;
            break;
        case 'R':
            out.redmask = mask;
            break;
        case 'G':
            out.greenmask = mask;
            break;
        default:
            out.bluemask = mask;
            break;
        }
        shift += width;
    }
    out.bits = shift;
    out.kind = PF_MASKED;
    out.palette = -1;
    *format = out;
    return 1;
}

int IMG_formatsequal(const PixelFormat* a, const PixelFormat* b)
{
    // Two null pointers count as equal, since this test comes before the null check.
    if (a == b) return 1;
    if (!a || !b) return 0;
    if (a->bits != b->bits || (a->kind & (PF_MASKED | PF_PALETTISED)) != (b->kind & (PF_MASKED | PF_PALETTISED)))
        return 0;
    if (a->kind & PF_MASKED)
        return a->redmask == b->redmask && a->greenmask == b->greenmask && a->bluemask == b->bluemask &&
               a->alphamask == b->alphamask;
    return 1;
}

uint32_t IMG_formatdistance(const PixelFormat* s, const PixelFormat* c)
{
    // A source of 0 bits is refused because the score divides by its bits.
    if (!s || !c || s->bits == 0) return 0xFFFFFFFF;
    // Palettised formats must also share the palette handle to be exact, since equal indices may
    // mean different colours.
    if (IMG_formatsequal(s, c) && (!fmt_ispalettised(s) || s->palette == c->palette)) return 0;
    if (fmt_unusable(s, c)) return 0xFFFFFFFF;

    // Going from palette to palette costs nothing once the candidate is wide enough, and from
    // masks to a palette a flat 1.0; the other cases measure the bits cut off.
    double error;
    if (fmt_ispalettised(s) && fmt_ispalettised(c))
        error = s->bits <= c->bits || fmt_palettecount(s->palette) <= fmt_palettecount(c->palette) ? 0.0 : 4294967295.0;
    else if (fmt_ispalettised(s))
        error = fmt_paletteerror(s, c);
    else if (fmt_ispalettised(c))
        error = 1.0;
    else
        error = fmt_maskerror(s, c);

    // The added 256 keeps an inexact match above 0 and favours narrow candidates: with no error,
    // an 8-bit source scores 256 for 8 bits and 512 for 16.
    double score = (error * 65536.0 + 256.0) * c->bits / s->bits;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(score)));
}

// cvt_copy sizes its rows with this, and IMG_convert uses it to let both 15 and 16-bit
// destinations take the table path.
uint32_t IMG_storagebits(uint32_t bits)
{
    return bits == 15 ? 16 : bits;
}
