// The Glide back end's states: the cache of the Glide states it sets, the
// combine, blend and test tables, and the render states of the render core
// mapped onto Glide.
#include "graphics/glide.h"

#include <bit>

// Turns numbered render states into Glide calls and remembers what was last sent, so that a
// repeated value costs no call. GLIDE_setstate picks a helper or a direct call by state number,
// and the combine, blend, alpha test, chroma, colour and filter setters compare with GLIDE_cache
// through GLIDE_changes before they reach the library. A cached -1 marks a value as unknown, which
// lets the next setting through. GLIDE_resetcache has to run when Glide's real states may no
// longer match the cache, or needed calls are skipped.
GlideCache GLIDE_cache = {{-1, -1}, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1.0f, 1.0f, 1.0f, 1.0f};

namespace {

// Glide's compare functions for the render core's compare codes.
constexpr int32_t COMPARES[8] = {0, 7, 2, 5, 1, 3, 4, 6};

// The alpha reference last asked for; sent once the test function is not 7.
int32_t GLIDE_reference = 0;

constexpr int32_t CLAMP_WRAP = 0;
constexpr int32_t CLAMP_CLAMP = 1;

struct Blend {
    int32_t rgbsource, rgbdestination, alphasource, alphadestination;
};
// Alpha-blend modes 2..5.
constexpr Blend BLENDS[4] = {{4, 0, 4, 0}, {1, 4, 4, 0}, {1, 5, 4, 0}, {0, 6, 4, 0}};

struct Combine {
    int32_t function, factor, local, other, invert;
};
// Alpha-combine modes 2..9.
constexpr Combine ALPHACOMBINES[8] = {{3, 8, 1, 0, 0}, {2, 8, 1, 2, 0}, {3, 8, 1, 1, 0}, {3, 1, 0, 1, 0},
                                      {1, 0, 0, 1, 0}, {3, 8, 1, 2, 0}, {6, 8, 1, 1, 0}, {3, 8, 0, 1, 0}};
// Colour-combine modes 2..11.
constexpr Combine COLOURCOMBINES[10] = {{1, 0, 1, 2, 0}, {1, 0, 0, 2, 0}, {3, 3, 1, 2, 0}, {3, 8, 1, 2, 0},
                                        {3, 8, 0, 1, 0}, {3, 1, 1, 1, 0}, {3, 1, 0, 1, 0}, {8, 8, 0, 1, 0},
                                        {5, 1, 0, 1, 0}, {7, 11, 0, 1, 0}};

// True when the cached value changes (and takes the new value).
bool GLIDE_changes(int64_t& cached, int64_t value)
{
    if (cached == value) return false;
    cached = value;
    return true;
}

int32_t GLIDE_compare(uint32_t code)
{
    // Codes from 8 up share entry 1, so 4 gives 1 and 9 gives 7, and no code reads past the table.
    return code < 8 ? COMPARES[code] : COMPARES[1];
}

void GLIDE_clamp(uint32_t value)
{
    if (value > 1) return;
    // The two numberings are opposite: a value of 0 clamps and is sent as 1, a value of 1 wraps
    // and is sent as 0.
    int32_t mode = value == 0 ? CLAMP_CLAMP : CLAMP_WRAP;
    for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit)
        GLIDE_library.api.grTexClampMode(static_cast<int32_t>(unit), mode, mode);
}

void GLIDE_texturing(uint32_t value)
{
    if (value == 0) {
        GLIDE_colourcombine(3);
        GLIDE_alphacombine(6);
        GLIDE_alphablend(4);
    } else if (value == 1) {
        GLIDE_alphacombine(5);
        GLIDE_colourcombine(8);
        GLIDE_alphablend(4);
    }
}

void GLIDE_texturepage(uint32_t value)
{
    uint32_t page = value;
    // All ones asks for the default texture's page; while there is no such texture, the source
    // page stays as it was.
    if (value == 0xFFFFFFFFu) {
        if (!GLIDE_defaulttexture) return;
        page = GLIDE_defaulttexture->page;
    }
    GLIDE_sourcepage(page);
}

} // namespace

void GLIDE_resetcache()
{
    GlideCache& c = GLIDE_cache;
    c.filter[0] = c.filter[1] = -1;
    c.chroma = c.alphablend = c.alphacombine = c.alphatest = c.alphareference = -1;
    c.colourcombine = c.constantcolour = c.depthwrites = c.depthfunction = -1;
    c.sscale = c.tscale = 1.0f;
    c.sfactor = c.tfactor = 1.0f;
    GLIDE_reference = 0;
}

void GLIDE_alphablend(int32_t mode)
{
    // The mode is stored before its range is checked, so a mode without a table row sends nothing
    // but still replaces the cached one: after 4, 9, 4 on a fresh cache, the row for 4 has gone
    // out twice.
    if (!GLIDE_changes(GLIDE_cache.alphablend, mode) || mode < 2 || mode > 5) return;
    const Blend& b = BLENDS[mode - 2];
    GLIDE_library.api.grAlphaBlendFunction(b.rgbsource, b.rgbdestination, b.alphasource, b.alphadestination);
}

void GLIDE_alphacombine(int32_t mode)
{
    if (!GLIDE_changes(GLIDE_cache.alphacombine, mode) || mode < 2 || mode > 9) return;
    const Combine& c = ALPHACOMBINES[mode - 2];
    GLIDE_library.api.grAlphaCombine(c.function, c.factor, c.local, c.other, c.invert);
}

void GLIDE_colourcombine(int32_t mode)
{
    if (!GLIDE_changes(GLIDE_cache.colourcombine, mode) || mode < 2 || mode > 11) return;
    const Combine& c = COLOURCOMBINES[mode - 2];
    GLIDE_library.api.grColorCombine(c.function, c.factor, c.local, c.other, c.invert);
}

void GLIDE_alphatest(int32_t function, int32_t reference)
{
    if (GLIDE_changes(GLIDE_cache.alphatest, function)) GLIDE_library.api.grAlphaTestFunction(function);
    // While the function is 7, a new reference is neither sent nor stored in the cache. If state
    // 16 brings 128 then, a later state 12 of value 4 selects function 1 and still finds 128
    // different from the last one sent, so it follows the function.
    if (GLIDE_cache.alphareference != reference && function != 7) {
        GLIDE_cache.alphareference = reference;
        GLIDE_library.api.grAlphaTestReferenceValue(static_cast<uint32_t>(reference));
    }
}

void GLIDE_constantcolour(uint32_t colour)
{
    // The colour is widened to 64 bits for the comparison, so 0xFFFFFFFF becomes 4294967295 and is
    // not mistaken for the unknown mark -1.
    if (GLIDE_changes(GLIDE_cache.constantcolour, colour)) GLIDE_library.api.grConstantColorValue(colour);
}

void GLIDE_chroma(int32_t enable)
{
    if (GLIDE_changes(GLIDE_cache.chroma, enable)) GLIDE_library.api.grChromakeyMode(enable);
}

void GLIDE_filter(uint32_t unit, int32_t bilinear)
{
    if (unit > 1 || unit >= GLIDE_board.units) return;
    if (GLIDE_changes(GLIDE_cache.filter[unit], bilinear))
        GLIDE_library.api.grTexFilterMode(static_cast<int32_t>(unit), bilinear, bilinear);
}

uint32_t GLIDE_setstate(uint32_t state, uint32_t value)
{
    const GlideApi& gr = GLIDE_library.api;
    GlideCache& c = GLIDE_cache;
    switch (state) {
    case 0:
    case 4:
        GLIDE_clamp(value);
        break;
    case 12:
        GLIDE_alphatest(GLIDE_compare(value), GLIDE_reference);
        break;
    case 16:
        GLIDE_reference = static_cast<int32_t>(value & 0xFF);
        // Passing the cached function back leaves the function alone and lets a new reference
        // through, even after a reset, when the function is still -1.
        GLIDE_alphatest(static_cast<int32_t>(c.alphatest), GLIDE_reference);
        break;
    case 20:
        GLIDE_texturing(value);
        break;
    case 24:
        for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit)
            gr.grTexLodBiasValue(static_cast<int32_t>(unit), std::bit_cast<float>(value));
        break;
    case 32:
    case 33:
        GLIDE_filter(state - 32, value == 0 ? 0 : 1);
        break;
    case 36:
    case 37:
        GLIDE_texturepage(value);
        break;
    case 44:
        c.sscale = std::bit_cast<float>(value);
        break;
    case 48:
        c.tscale = std::bit_cast<float>(value);
        break;
    case 54:
        gr.grDitherMode(value ? 2 : 0);
        if (value)
            GLIDE_board.flags |= GLIDE_DITHER;
        else
            GLIDE_board.flags &= ~GLIDE_DITHER;
        break;
    case 56:
        // The low 16 bits are read as signed, so 0xFFFF is a bias of -1.
        gr.grDepthBiasLevel(static_cast<int16_t>(value & 0xFFFF));
        break;
    case 57:
        // The value is reduced to 0 or 1 before the comparison, so 5 after 1 sends nothing.
        if (GLIDE_changes(c.depthwrites, value != 0)) gr.grDepthMask(value != 0);
        break;
    case 58:
        c.depthfunction = GLIDE_compare(value);
        gr.grDepthBufferFunction(GLIDE_compare(value));
        break;
    default:
        break;
    }
    return 1;
}
