// The Glide side of the texture pages: the texture memory of each unit as
// range allocators split at every 2 MB, the page record with its ranges and
// texture info, the download of a page's levels, and the sourcing of a page
// for drawing.
#include "graphics/glide.h"

#include "platform/heap.h"

#include <cstring>
#include <vector>

// Places texture pages in the memory of up to two Glide texture units and points the units at them
// for drawing. TEX_glidestartbackend must run before TEX_glidecreatesurface can reserve ranges;
// the record made there, filed under the page index, tells TEX_glideloadpage where to download,
// GLIDE_sourcepage where to draw from and TEX_glidereleasesurface what to give back. GLIDE_shape
// alone decides the size of the Glide texture, so reserved ranges, padded data and coordinate
// scales agree. A page with several levels on a two-unit board is split between the units by odd
// and even level.
GlidePageRecord* TEX_gliderecords[TEX_MAXPAGES] = {};
RangeAllocator GLIDE_units[2] = {};

namespace {

constexpr uint32_t GLIDE_BLOCK = 0x200000; // no range crosses a multiple of it

// Whether GLIDE_units hold allocators now.
bool GLIDE_unitsready = false;

// Rounds up: 100 gives 128, an exact power stays as it is, and 0 gives 1.
uint32_t GLIDE_pow2(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Rounds down: 256 gives 8, 5 gives 2, and 0 gives 0.
uint32_t GLIDE_log2(uint32_t n)
{
    uint32_t l = 0;
    while ((1u << (l + 1)) <= n)
        ++l;
    return l;
}

// The Glide texture that holds a page: the smallest power-of-two shape of at
// most 8 to 1 that covers it.
void GLIDE_shape(const TexturePage* page, uint32_t* width, uint32_t* height)
{
    uint32_t w = GLIDE_pow2(page->width);
    uint32_t h = GLIDE_pow2(page->height);
    // A 256x10 page arrives here as 256x16; 256 is more than 8 * 16, so the height doubles once to
    // 32.
    while (w > 8 * h)
        h *= 2;
    while (h > 8 * w)
        w *= 2;
    *width = w;
    *height = h;
}

int32_t GLIDE_format(const PixelFormat& format)
{
    if (format.kind & PF_PALETTISED) return HOST_GR_TEXFMT_P_8;
    if (IMG_formatsequal(&format, &TEX_format565)) return HOST_GR_TEXFMT_RGB_565;
    if (IMG_formatsequal(&format, &TEX_format4444)) return HOST_GR_TEXFMT_ARGB_4444;
    // Whatever matches no test above is taken as 1555, so a new page format needs its own test
    // here.
    return HOST_GR_TEXFMT_ARGB_1555;
}

HostGrTexInfo GLIDE_texinfo(const TexturePage* page)
{
    uint32_t w = 0;
    uint32_t h = 0;
    GLIDE_shape(page, &w, &h);
    uint32_t longer = w > h ? w : h;
    HostGrTexInfo info = {};
    // LOD 0 is a longer side of 256 and each halving adds one: 64 gives 8 - 6 = 2.
    info.largelod = static_cast<int32_t>(8 - GLIDE_log2(longer));
    info.smalllod = info.largelod;
    if (page->flags & TEXP_MIPMAPPED && page->levels > 1) info.smalllod += static_cast<int32_t>(page->levels - 1);
    if (info.smalllod > HOST_GR_LOD_1) info.smalllod = HOST_GR_LOD_1;
    // The distance from 1x1 counts doublings: 256x64 lies 2 below it, 64x256 lies 2 above.
    info.aspectratio = w >= h ? HOST_GR_ASPECT_1x1 - static_cast<int32_t>(GLIDE_log2(w / h))
                              : HOST_GR_ASPECT_1x1 + static_cast<int32_t>(GLIDE_log2(h / w));
    info.format = GLIDE_format(page->format);
    return info;
}

// The page's levels in the Glide texture's shape: the backing store itself
// when the shapes agree, else a padded copy in buffer.
const void* GLIDE_leveldata(const TexturePage* page, std::vector<uint8_t>& buffer)
{
    uint32_t gw = 0;
    uint32_t gh = 0;
    GLIDE_shape(page, &gw, &gh);
    // The result points into the page's memory or into buffer, so both must stay unchanged until
    // the download is over.
    if (gw == page->width && gh == page->height) return page->memory;
    uint32_t bytes = page->format.bits / 8;
    uint32_t levels = (page->flags & TEXP_MIPMAPPED) && page->levels > 1 ? page->levels : 1;
    const uint8_t* source = page->memory;
    buffer.clear();
    for (uint32_t level = 0; level < levels; ++level) {
        uint32_t pw = page->width >> level ? page->width >> level : 1;
        uint32_t ph = page->height >> level ? page->height >> level : 1;
        uint32_t lw = gw >> level ? gw >> level : 1;
        uint32_t lh = gh >> level ? gh >> level : 1;
        size_t at = buffer.size();
        // The zero fill is what remains to the right of and below the page's own texels.
        buffer.resize(at + static_cast<size_t>(lw) * lh * bytes, 0);
        // The stride changes from row to row of the copy: for a 100x20 page in a 128x32 texture,
        // row 1 is read at texel 100 and written at texel 128.
        for (uint32_t y = 0; y < ph && y < lh; ++y)
            std::memcpy(&buffer[at + static_cast<size_t>(y) * lw * bytes], source + static_cast<size_t>(y) * pw * bytes,
                        static_cast<size_t>(pw < lw ? pw : lw) * bytes);
        source += static_cast<size_t>(pw) * ph * bytes;
    }
    return buffer.data();
}

} // namespace

uint32_t TEX_glidestartbackend()
{
    // Destroys the allocators of an earlier start, which RANGE_init would otherwise overwrite.
    TEX_glidereleasebackend();
    for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit) {
        RANGE_init(&GLIDE_units[unit], GLIDE_board.tmuram[unit] << 20, GLIDE_board.alignment);
        RANGE_setboundary(&GLIDE_units[unit], GLIDE_BLOCK);
    }
    GLIDE_unitsready = true;
    return 1;
}

// Leaves the page records in place; TEX_glidereleasesurface can still free them afterwards, as it
// then skips the destroyed allocators.
void TEX_glidereleasebackend()
{
    if (!GLIDE_unitsready) return;
    for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit)
        RANGE_destroy(&GLIDE_units[unit]);
    GLIDE_unitsready = false;
}

uint32_t TEX_glidememorysize()
{
    uint32_t total = 0;
    for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit)
        total += GLIDE_board.tmuram[unit] << 20;
    return total;
}

bool TEX_glidecreatesurface(TexturePage* page)
{
    if (!GLIDE_unitsready || page->index >= TEX_MAXPAGES) return false;
    auto* record = static_cast<GlidePageRecord*>(MEM_alloc(0, sizeof(GlidePageRecord)));
    if (!record) return false;
    *record = GlidePageRecord{};
    HostGrTexInfo info = GLIDE_texinfo(page);
    record->info[0] = record->info[1] = info;
    bool split = GLIDE_board.units > 1 && info.smalllod > info.largelod;
    bool placed = false;
    if (split) {
        // Odd levels in the first unit, even levels in the second.
        int32_t odd = RANGE_alloc(&GLIDE_units[0], HOST_gliderequired(HOST_GR_MIPMAPLEVELMASK_ODD, info));
        int32_t even = RANGE_alloc(&GLIDE_units[1], HOST_gliderequired(HOST_GR_MIPMAPLEVELMASK_EVEN, info));
        // A split page needs both ranges. If one allocation fails, the other is returned and the
        // call fails without trying a single unit.
        if (odd >= 0 && even >= 0) {
            *record = GlidePageRecord{0, 1, {info, info}, {static_cast<uint32_t>(odd), static_cast<uint32_t>(even)}};
            placed = true;
        } else {
            if (odd >= 0) RANGE_free(&GLIDE_units[0], static_cast<uint32_t>(odd));
            if (even >= 0) RANGE_free(&GLIDE_units[1], static_cast<uint32_t>(even));
        }
    } else {
        uint32_t required = HOST_gliderequired(HOST_GR_MIPMAPLEVELMASK_BOTH, info);
        for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2 && !placed; ++unit) {
            int32_t start = RANGE_alloc(&GLIDE_units[unit], required);
            if (start < 0) continue;
            record->unit = record->unit2 = unit;
            // start is indexed by unit number, not by order of placement, so a page in unit 1
            // alone uses start[1].
            record->start[unit] = static_cast<uint32_t>(start);
            placed = true;
        }
    }
    if (!placed) {
        MEM_free(0, record);
        return false;
    }
    TEX_gliderecords[page->index] = record;
    return true;
}

void TEX_glidereleasesurface(TexturePage* page)
{
    if (page->index >= TEX_MAXPAGES) return;
    GlidePageRecord* record = TEX_gliderecords[page->index];
    if (!record) return;
    if (GLIDE_unitsready) {
        RANGE_free(&GLIDE_units[record->unit], record->start[record->unit]);
        // An unsplit page has unit2 equal to unit and owns one range, which must not be freed
        // twice.
        if (record->unit2 != record->unit) RANGE_free(&GLIDE_units[record->unit2], record->start[record->unit2]);
    }
    MEM_free(0, record);
    TEX_gliderecords[page->index] = nullptr;
}

void TEX_glideloadpage(TexturePage* page)
{
    if (page->index >= TEX_MAXPAGES || !TEX_gliderecords[page->index] || !page->memory) return;
    GlidePageRecord& record = *TEX_gliderecords[page->index];
    const GlideApi& gr = GLIDE_library.api;
    std::vector<uint8_t> padded;
    const void* data = GLIDE_leveldata(page, padded);
    uint32_t* palette = nullptr;
    if (page->format.kind & PF_PALETTISED) {
        if (const PaletteDesc* desc = PAL_get(page->palette)) palette = PAL_expand(desc);
    }
    bool split = record.unit != record.unit2;
    uint32_t units[2] = {record.unit, record.unit2};
    uint32_t masks[2] = {split ? HOST_GR_MIPMAPLEVELMASK_ODD : HOST_GR_MIPMAPLEVELMASK_BOTH,
                         HOST_GR_MIPMAPLEVELMASK_EVEN};
    for (uint32_t i = 0; i < (split ? 2u : 1u); ++i) {
        uint32_t unit = units[i];
        // The data pointer goes into a copy, since it may point into padded, which is gone when
        // this function returns.
        HostGrTexInfo info = record.info[unit];
        info.data = data;
        if (palette) gr.grTexDownloadTable(static_cast<int32_t>(unit), HOST_GR_TEXTABLE_PALETTE, palette);
        // Both units are given the same data; the mask picks the levels each one takes, and must
        // match the mask its range was sized with.
        gr.grTexDownloadMipMap(static_cast<int32_t>(unit), record.start[unit], masks[i], &info);
    }
    if (palette) MEM_free(0, palette);
}

void GLIDE_sourcepage(uint32_t page)
{
    if (!TEX_bindpage(page)) return;
    const TexturePage* p = TEX_page(page);
    const GlidePageRecord* record = page < TEX_MAXPAGES ? TEX_gliderecords[page] : nullptr;
    if (!p || !record) return;
    uint32_t gw = 0;
    uint32_t gh = 0;
    GLIDE_shape(p, &gw, &gh);
    float longer = static_cast<float>(gw > gh ? gw : gh);
    // Glide coordinates span 256 along the longer side. A 100x20 page in a 128x32 texture gets 256
    // * 100 / 128 = 200 for s and 256 * 20 / 128 = 40 for t, which keeps drawing off the padding.
    GLIDE_cache.sfactor = 256.0f * static_cast<float>(p->width) / longer;
    GLIDE_cache.tfactor = 256.0f * static_cast<float>(p->height) / longer;
    const GlideApi& gr = GLIDE_library.api;
    uint32_t a = record->unit;
    uint32_t b = record->unit2;
    if (a != b) {
        gr.grTexSource(static_cast<int32_t>(a), record->start[a], HOST_GR_MIPMAPLEVELMASK_ODD, &record->info[a]);
        gr.grTexSource(static_cast<int32_t>(b), record->start[b], HOST_GR_MIPMAPLEVELMASK_EVEN, &record->info[b]);
    } else {
        gr.grTexSource(static_cast<int32_t>(a), record->start[a], HOST_GR_MIPMAPLEVELMASK_BOTH, &record->info[a]);
    }
}
