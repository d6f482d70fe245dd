// pigskinsw's texture store: the page memory and cell map, areas found cell
// by cell from the last page down, and uploads converted into the pages.
#include "softbuild/texstore.h"

#include "graphics/palette.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "softbuild/display.h"

#include <algorithm>
#include <cstring>

SwTextureStore SW_store = {};
PixelFormat page_format8 = {};
PixelFormat display_format16 = {};
PixelFormat format_1555 = {};
PixelFormat format_8888 = {};
PaletteHandle game_palette = -1;
// The shared picture code's name for the format of 16-bit pictures.
PixelFormat TEX_format1555 = {};

namespace {

constexpr uint32_t MASKS_8888[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

uint32_t cellsof(uint32_t texels)
{
    return (texels + SW_CELL - 1) / SW_CELL;
}

uint8_t* cellsofpage(uint32_t page)
{
    return SW_store.cellmap + page * SW_CELLSPERPAGE;
}

bool areafree(const uint8_t* cells, uint32_t cx, uint32_t cy, uint32_t wc, uint32_t hc)
{
    for (uint32_t y = cy; y < cy + hc; y++)
        for (uint32_t x = cx; x < cx + wc; x++)
            if (cells[y * 16 + x]) return false;
    return true;
}

// Marks the cells of a placed texture used (1) or free (0).
void markcells(const Texture* texture, uint8_t value)
{
    if (texture->page >= SW_PAGES || !SW_store.cellmap) return;
    uint8_t* cells = cellsofpage(texture->page);
    uint32_t cx = texture->x / SW_CELL;
    uint32_t cy = texture->y / SW_CELL;
    uint32_t wc = cellsof(texture->width);
    uint32_t hc = cellsof(texture->height);
    for (uint32_t y = cy; y < cy + hc && y < 16; y++)
        for (uint32_t x = cx; x < cx + wc && x < 16; x++)
            cells[y * 16 + x] = value;
}

void SW_initformats()
{
    page_format8 = {};
    page_format8.bits = 8;
    page_format8.kind = PF_PALETTISED;
    PaletteDesc colours = {0xFF, 0xFF00, 0xFF0000, 0, 256, 24, const_cast<uint8_t*>(SW_gamecolours())};
    game_palette = PAL_create(&colours);
    page_format8.palette = game_palette;

    format_8888 = {};
    format_8888.bits = 32;
    format_8888.kind = PF_MASKED;
    format_8888.redmask = MASKS_8888[0];
    format_8888.greenmask = MASKS_8888[1];
    format_8888.bluemask = MASKS_8888[2];
    format_8888.alphamask = MASKS_8888[3];
    format_8888.palette = -1;

    IMG_parseformat(&format_1555, "A1R5G5B5");
    TEX_format1555 = format_1555;

    if (RAST_targetdepth == 16) {
        uint32_t masks[4] = {};
        SW_getpixelformat(masks);
        display_format16 = {};
        display_format16.bits = 16;
        // Transparent source pixels (a font's background) become the
        // display's transparent pixel, which the keyed blits skip.
        display_format16.kind = PF_MASKED | PF_COLOURKEY;
        display_format16.redmask = masks[1];
        display_format16.greenmask = masks[2];
        display_format16.bluemask = masks[3];
        display_format16.colourkey = IMG_transparent;
        display_format16.palette = -1;
    }
}

// The store's page memory for the rasterizer, by texel depth.
const uint8_t* pagesource(uint16_t page)
{
    return SW_store.pagebytes == 65536 ? SW_page8(page) : nullptr;
}

// The Texture records live here for the whole run, so that a record of an
// earlier page set stays readable: freeing one is then recognised and
// ignored (its cells went with those pages) instead of touching freed memory
// or the cells of the pages now in use.
struct TextureSlot {
    Texture texture;
    uint32_t generation; // of the page set it was made in; 0 when free
};
TextureSlot slots[SW_TEXTURES];
uint16_t freeslots[SW_TEXTURES];
uint32_t freecount = 0;
uint32_t generation = 0;

TextureSlot* slotof(Texture* texture)
{
    auto at = reinterpret_cast<uintptr_t>(texture), first = reinterpret_cast<uintptr_t>(&slots[0]);
    if (at < first || at >= first + sizeof slots || (at - first) % sizeof(TextureSlot) != 0) return nullptr;
    return &slots[(at - first) / sizeof(TextureSlot)];
}

const uint16_t* widepagesource(uint16_t page)
{
    return SW_page16(page);
}

} // namespace

void SW_initpages(uint32_t mode)
{
    SwTextureStore& s = SW_store;
    s.pagebytes = mode == 1 ? 131072 : 65536;
    uint32_t bytes = SW_PAGES * s.pagebytes + s.pagebytes - 1;
    s.block = static_cast<uint8_t*>(MEM_allocorfail(0, bytes, "SW_initpages"));
    std::memset(s.block, 0, bytes);
    s.cellmap = static_cast<uint8_t*>(MEM_allocorfail(0, SW_PAGES * SW_CELLSPERPAGE, "SW_initpages"));
    std::memset(s.cellmap, 0, SW_PAGES * SW_CELLSPERPAGE);
    auto first = (reinterpret_cast<uintptr_t>(s.block) + s.pagebytes - 1) / s.pagebytes * s.pagebytes;
    for (uint32_t i = 0; i < SW_PAGES; i++)
        s.pages[i] = s.block + (first - reinterpret_cast<uintptr_t>(s.block)) + i * s.pagebytes;
    s.pool = reinterpret_cast<Pool*>(slots); // started: TEX_create takes records
    generation++;
    for (auto& slot : slots)
        slot.generation = 0;
    // Records come out in descending index order, as from a heap pool.
    for (uint32_t i = 0; i < SW_TEXTURES; i++)
        freeslots[i] = static_cast<uint16_t>(i);
    freecount = SW_TEXTURES;
    SW_initformats();
    RAST_pagesource = pagesource;
    RAST_widepagesource = widepagesource;
}

void SW_freepages()
{
    SwTextureStore& s = SW_store;
    if (s.cellmap) MEM_free(0, s.cellmap);
    if (s.block) MEM_free(0, s.block);
    generation++; // every record made so far is void
    freecount = 0;
    if (game_palette != -1) PAL_release(game_palette);
    game_palette = -1;
    page_format8.palette = -1;
    s = SwTextureStore{};
}

const uint8_t* SW_page8(uint16_t page)
{
    return page < SW_PAGES && SW_store.block ? SW_store.pages[page] : nullptr;
}

const uint16_t* SW_page16(uint16_t page)
{
    if (page >= SW_PAGES || !SW_store.block || SW_store.pagebytes != 131072) return nullptr;
    return reinterpret_cast<const uint16_t*>(SW_store.pages[page]);
}

bool SW_findtexspace(Texture* texture)
{
    if (!SW_store.cellmap) return false;
    uint32_t wc = cellsof(texture->width);
    uint32_t hc = cellsof(texture->height);
    if (wc > 16 || hc > 16) return false;
    for (int32_t page = SW_PAGES - 1; page >= 0; page--) {
        const uint8_t* cells = cellsofpage(static_cast<uint32_t>(page));
        for (uint32_t cx = 0; cx + wc <= 16; cx++) {
            for (uint32_t cy = 0; cy + hc <= 16; cy++) {
                if (!areafree(cells, cx, cy, wc, hc)) continue;
                texture->x = static_cast<uint16_t>(cx * SW_CELL);
                texture->y = static_cast<uint16_t>(cy * SW_CELL);
                texture->page = static_cast<uint16_t>(page);
                return true;
            }
        }
    }
    return false;
}

Texture* TEX_create(uint32_t width, uint32_t height, uint32_t, const PixelFormat*)
{
    if (!SW_store.pool) return nullptr;
    Texture* texture = freecount ? &slots[freeslots[--freecount]].texture : nullptr;
    if (!texture) {
        APP_report("TEX_create - NO FREE TEXTURE\n");
        return nullptr;
    }
    *texture = {};
    texture->page = SW_PAGES - 1;
    texture->width = static_cast<uint16_t>(width > 0xFFFF ? 0xFFFF : width);
    texture->height = static_cast<uint16_t>(height > 0xFFFF ? 0xFFFF : height);
    texture->palette = -1;
    // A store without room answers null and marks nothing: a failed search
    // would otherwise mark cells another texture holds.
    if (!SW_findtexspace(texture)) {
        APP_report("TEX_create - NO ROOM FOR %u X %u\n", width, height);
        freeslots[freecount++] = static_cast<uint16_t>(slotof(texture) - slots);
        return nullptr;
    }
    slotof(texture)->generation = generation;
    markcells(texture, 1);
    return texture;
}

uint32_t TEX_free(Texture* texture)
{
    if (!texture || !SW_store.pool) return 0;
    TextureSlot* slot = slotof(texture);
    // A record of an earlier page set, or one already freed, is void.
    if (!slot || slot->generation != generation) return 0;
    markcells(texture, 0);
    slot->generation = 0;
    freeslots[freecount++] = static_cast<uint16_t>(slot - slots);
    return 1;
}

uint32_t TEX_upload(Texture* texture, const void* pixels, int32_t pitch, const PixelFormat* source)
{
    if (!texture || !pixels || !source || texture->page >= SW_PAGES || !SW_store.block) return 1;
    bool wide = RAST_targetdepth != 8;
    uint32_t rowbytes = wide ? 512 : 256;
    uint32_t texelbytes = wide ? 2 : 1;
    // The area stays inside its page whatever the record says.
    uint32_t width = std::min<uint32_t>(texture->width, SW_PAGESIDE - texture->x);
    uint32_t height = std::min<uint32_t>(texture->height, SW_PAGESIDE - texture->y);
    if (wide && SW_store.pagebytes != 131072) return 1;
    ImageDesc from = {width, height, pitch, source, const_cast<void*>(pixels)};
    ImageDesc to = {width, height, static_cast<int32_t>(rowbytes), wide ? &display_format16 : &page_format8,
                    SW_store.pages[texture->page] + texture->y * rowbytes + texture->x * texelbytes};
    IMG_convert(&from, &to);
    return 1;
}

void TEX_fill(const Texture* texture, uint32_t pattern, uint32_t width, uint32_t rows)
{
    if (!texture || texture->page >= SW_PAGES || !SW_store.block || SW_store.pagebytes != 65536) return;
    uint32_t x = texture->x & ~3u;
    if (x >= SW_PAGESIDE || texture->y >= SW_PAGESIDE) return;
    uint32_t words = std::min((width + 3) / 4, (SW_PAGESIDE - x) / 4);
    rows = std::min(rows, SW_PAGESIDE - texture->y);
    uint8_t bytes[4] = {static_cast<uint8_t>(pattern), static_cast<uint8_t>(pattern >> 8),
                        static_cast<uint8_t>(pattern >> 16), static_cast<uint8_t>(pattern >> 24)};
    uint8_t* row = SW_store.pages[texture->page] + texture->y * SW_PAGESIDE + x;
    for (uint32_t r = 0; r < rows; r++, row += SW_PAGESIDE)
        for (uint32_t w = 0; w < words; w++)
            std::memcpy(row + 4 * w, bytes, 4);
}

// The store holds texels converted at upload: a palette change reaches a
// texture only when its owner uploads it again.
void TEX_palettechanged(PaletteHandle) {}
