// pigskinsw's texture store: 32 pages of 256 x 256 texels in system memory,
// areas of whole 16 x 16 cells found in a cell map, one texel depth for all
// pages (8-bit game-palette indices in game, 16-bit display pixels in the
// front end), and the pixel formats and game palette uploads convert into.
#pragma once

#include "graphics/image.h"
#include "graphics/texpage.h"
#include "platform/heap.h"

#include <cstdint>

constexpr uint32_t SW_PAGES = 32;
constexpr uint32_t SW_PAGESIDE = 256;
constexpr uint32_t SW_CELL = 16;
constexpr uint32_t SW_CELLSPERPAGE = 256;
constexpr uint32_t SW_TEXTURES = 1024;

struct SwTextureStore {
    uint32_t pagebytes;       // 65536 (8-bit texels) or 131072 (16-bit), 0 when stopped
    uint8_t* block;           // the page memory as allocated
    uint8_t* pages[SW_PAGES]; // each aligned to its size
    uint8_t* cellmap;         // 256 bytes a page: 1 used, 0 free
    Pool* pool;               // non-null while started (the Texture records are the store's own)
};

extern SwTextureStore SW_store;
extern PixelFormat page_format8;
extern PixelFormat display_format16;
extern PixelFormat format_1555;
extern PixelFormat format_8888;
extern PaletteHandle game_palette;

// Starts the store: mode 1 for 16-bit texels, anything else for 8-bit.
// Callers free the store first.
void SW_initpages(uint32_t mode);
// Frees pages, cell map and the game palette; every Texture is void, and
// freeing one later does nothing.
void SW_freepages();
// Places a record whose width and height are set: x, y and page, or leaves
// them untouched (and answers false) when no page has room.
bool SW_findtexspace(Texture* texture);
// Writes a 32-bit pattern over rows rows of ceil(width / 4) words of the
// texture's area in an 8-bit page, from x rounded down to a multiple of 4;
// kept inside the page.  Nothing on 16-bit pages.
void TEX_fill(const Texture* texture, uint32_t pattern, uint32_t width, uint32_t rows);
// The page memory of a page, or null when the store is stopped or the page
// is out of range.
const uint8_t* SW_page8(uint16_t page);
const uint16_t* SW_page16(uint16_t page);
// The fixed game colour table: 256 entries of red, green, blue.
const uint8_t* SW_gamecolours();
