// The catalogue of span templates: one prologue and one epilogue that do
// nothing, eight row loops and 34 span routines, with the patch list of the
// per-triangle values each routine reads.
#include "raster/setup.h"
#include "raster/setupint.h"
#include "raster/spankernels.h"
#include "raster/spans.h"

#include <array>
#include <cstddef>

namespace {

using spankernel::SpanKernel;

// Must be a real function even though it does nothing: RAST_findtemplate skips a template whose
// code is null, which would leave the marker in the stage's table entries.
void bare() {}

// Stores the address of the source, not its value, so the lists can be constants while
// RAST_patchtemplate reads the current values for each triangle.
constexpr SpanPatch patch(const void* source, uint8_t size, size_t offset)
{
    return {source, 1, size, static_cast<uint16_t>(offset)};
}

// What a span routine of the mode, depth and key reads: the split steps
// always, the key when keyed, the fixed shade table in mode 2, the curve row
// in mode 1, and the display's channels in the 16-bit modes 1 and 4.
template <int Mode, bool Wide, bool Keyed>
struct SpanPatches {
    // Only these modes read the 16-bit destination pixel back and take it apart; the others
    // overwrite it from PAL_pixels.
    static constexpr bool channels = Wide && (Mode == RAST_MODEMODULATE || Mode == RAST_MODEADD);
    // Must equal the number of entries make() appends: keyed 16-bit mode 1 gives 4 + 1 + 1 + 6 =
    // 12. Too small a count fails to compile; too large a one leaves entries with a null source
    // that patching would still copy from.
    static constexpr size_t count = 4 + (Keyed ? 1 : 0) + (Mode == RAST_MODEFIXEDSHADE ? 1 : 0) +
                                    (Mode == RAST_MODEMODULATE ? 1 : 0) + (channels ? 6 : 0);

    static constexpr std::array<SpanPatch, count> make()
    {
        std::array<SpanPatch, count> e{};
        size_t n = 0;
        // The kernel joins whole and fraction into an 8.32 step and keeps 8 bits of column, so a
        // step of -0.5 is whole 255 with fraction 0x80000000.
        e[n++] = patch(&RAST_setup.dudxfrac, 4, offsetof(SpanConstants, dudxfrac));
        e[n++] = patch(&RAST_setup.dudxwhole, 1, offsetof(SpanConstants, dudxwhole));
        e[n++] = patch(&RAST_setup.dvdxfrac, 4, offsetof(SpanConstants, dvdxfrac));
        e[n++] = patch(&RAST_setup.dvdxwhole, 1, offsetof(SpanConstants, dvdxwhole));
        if (Keyed) e[n++] = patch(&RAST_keyindex, 1, offsetof(SpanConstants, key));
        // The 8 bytes are the pointer itself, not the table, so the table must stay in place until
        // the spans are drawn.
        if (Mode == RAST_MODEFIXEDSHADE) e[n++] = patch(&RAST_setup.shadetable, 8, offsetof(SpanConstants, shadetable));
        if (Mode == RAST_MODEMODULATE) e[n++] = patch(&RAST_setup.curverow, 8, offsetof(SpanConstants, curverow));
        if (channels)
            for (size_t i = 0; i < 3; ++i) {
                e[n++] = patch(&RAST_channels.masks[i], 4, offsetof(SpanConstants, masks) + 4 * i);
                e[n++] = patch(&RAST_channels.shifts[i], 1, offsetof(SpanConstants, shifts) + i);
            }
        return e;
    }

    static constexpr std::array<SpanPatch, count> entries = make();
    static constexpr SpanPatchList list{entries.data(), static_cast<uint32_t>(count)};
};

// Patching reads the count without a null check, so templates without patches need this empty
// list; their null constants are then never written through.
constexpr SpanPatchList nopatches{nullptr, 0};

template <int Mode, bool Wide, bool Keyed, bool Dither>
constexpr SpanTemplate span(const SpanTemplate* next, uint32_t required, uint32_t allowed)
{
    using Kernel = SpanKernel<Mode, Wide, Keyed, Dither>;
    // Each instantiation has its own constant block, while the dithered and plain variants share
    // one patch list, since its offsets are relative to the block.
    return {next,    {.span = &Kernel::run}, 1u << Mode, &SpanPatches<Mode, Wide, Keyed>::list, 1, 0xF, required,
            allowed, &Kernel::constants};
}

template <bool Wide, bool Clip, bool Shade>
constexpr SpanTemplate rowloop(const SpanTemplate* next, uint32_t modemask, uint32_t required, uint32_t allowed)
{
    return {next,   {.rowloop = &RAST_rowloop<Wide, Clip, Shade>}, modemask, &nopatches, 1, 0xF, required, allowed,
            nullptr};
}

constexpr SpanTemplate stage(SpanStage code)
{
    // Mode mask 0x1F with nothing required and all four flag bits allowed fits every table entry.
    return {nullptr, {.stage = code}, 0x1F, &nopatches, 15, 0xF, 0, 0xF, nullptr};
}

const SpanTemplate prologue = stage(&bare);
const SpanTemplate epilogue = stage(&bare);

// Within each four, bits 2 and 3 of the flag set must match.
#define ROWLOOPS(MASK, SHADE, I)                                                                                       \
    rowloop<true, true, SHADE>(&rowloops[(I) + 1], MASK, 0xC, 0xF),                                                    \
        rowloop<true, false, SHADE>(&rowloops[(I) + 2], MASK, 0x8, 0xB),                                               \
        rowloop<false, true, SHADE>(&rowloops[(I) + 3], MASK, 0x4, 0x7),                                               \
        rowloop<false, false, SHADE>((I) + 4 < 8 ? &rowloops[(I) + 4] : nullptr, MASK, 0x0, 0x3)

// Mask 0x08 is mode 3, which needs the running shade; 0x17 is modes 0, 1, 2 and 4. The index
// argument must be the position of the group's first element, because it forms the next links.
const SpanTemplate rowloops[8] = {ROWLOOPS(0x08, true, 0), ROWLOOPS(0x17, false, 4)};

// Span routines: bits 0, 1 and 3 must match, bit 2 is free.
#define SPAN(M, WIDE, KEY, DITHER, REQUIRED, ALLOWED, I)                                                               \
    span<M, WIDE, KEY, DITHER>((I) + 1 < 34 ? &spans[(I) + 1] : nullptr, REQUIRED, ALLOWED)
// Clipping is left to the row loop, so each routine serves two flag sets: 0x9 and 0xD both choose
// the second entry here.
#define WIDESET(M, I)                                                                                                  \
    SPAN(M, true, true, true, 0xB, 0xF, I), SPAN(M, true, false, true, 0x9, 0xD, (I) + 1),                             \
        SPAN(M, true, true, false, 0xA, 0xE, (I) + 2), SPAN(M, true, false, false, 0x8, 0xC, (I) + 3)
#define NARROWSET(M, I)                                                                                                \
    SPAN(M, false, true, true, 0x3, 0x7, I), SPAN(M, false, false, true, 0x1, 0x5, (I) + 1),                           \
        SPAN(M, false, true, false, 0x2, 0x6, (I) + 2), SPAN(M, false, false, false, 0x0, 0x4, (I) + 3)

// Mode 4 has only unkeyed 16-bit routines, so its other flag sets get the marker. Each index must
// match the element's position, or the chain would skip or repeat templates.
const SpanTemplate spans[34] = {
    SPAN(4, true, false, true, 0x9, 0xD, 0),
    SPAN(4, true, false, false, 0x8, 0xC, 1),
    WIDESET(3, 2),
    WIDESET(2, 6),
    WIDESET(1, 10),
    WIDESET(0, 14),
    NARROWSET(3, 18),
    NARROWSET(2, 22),
    NARROWSET(1, 26),
    NARROWSET(0, 30),
};

#undef SPAN
#undef WIDESET
#undef NARROWSET
#undef ROWLOOPS

} // namespace

// The order is the slot numbering, which also decides which member of SpanCode is valid.
const SpanTemplate* const RAST_spanlists[RAST_SPANSLOTS] = {&prologue, &rowloops[0], &spans[0], &epilogue};
