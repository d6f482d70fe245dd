// The texture manager: page table and page list, the fixed formats and the
// choice of a page's format, page making and destruction, and texture
// create, upload and free.
#include "graphics/texpage.h"
#include "graphics/displaykind.h"
#include "graphics/render.h"
#include "host/thread.h"
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>

// Hands out textures as rectangles inside shared pages and keeps each page's texels in main
// memory. TEX_init must come first, with DISP_kind already set, because the formats depend on it.
// TEX_create picks a format, looks for room in the listed pages and otherwise opens a page through
// TEX_newpage; TEX_upload then converts pixels into the page's backing store, and TEX_free returns
// the rectangle and drops the page once it is empty. The page table, the page list and the
// resident byte count in TEX_manager describe the same pages, so TEX_newpage and TEX_freepage
// change them together.
TexManager TEX_manager;
PixelFormat TEX_format1555, TEX_format565, TEX_format4444, TEX_formatpal8, TEX_format8888, TEX_displayformat;

// The cast holds only while link is the first member of TexturePage.
static TexturePage* TEX_pageof(ListNode* node)
{
    return reinterpret_cast<TexturePage*>(node);
}

void TEX_initformats()
{
    // The display format below copies one of these or the current channel masks, so those masks
    // and DISP_kind must be set before this runs.
    IMG_parseformat(&TEX_format1555, "a1 r5 g5 b5");
    IMG_parseformat(&TEX_format565, "r5 g6 b5");
    IMG_parseformat(&TEX_format4444, "a4 r4 g4 b4");
    TEX_formatpal8 = PixelFormat{8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, -1};
    TEX_format8888 = PixelFormat{32, PF_MASKED, 0, 0, 0, PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, 0};
    switch (DISP_kind) {
    case DISP_KIND_2D:
        TEX_displayformat = PixelFormat{16,
                                        PF_MASKED | PF_COLOURKEY,
                                        IMG_transparent,
                                        0,
                                        0,
                                        IMG_channels.redmask,
                                        IMG_channels.greenmask,
                                        IMG_channels.bluemask,
                                        0,
                                        -1};
        break;
    case DISP_KIND_GLIDE:
    case DISP_KIND_DIRECT3D:
    case DISP_KIND_SOFTWARE:
        TEX_displayformat = TEX_format1555;
        break;
    default:
        break;
    }
}

uint32_t TEX_init(uint32_t budget)
{
    // A second start first frees the pages of the earlier one, whose table would otherwise be
    // lost.
    if (TEX_manager.pages) TEX_shutdown();
    LIST_initlocked(&TEX_manager.list);
    TEX_manager.resident = 0;
    TEX_manager.budget = budget;
    TEX_manager.textures = 0;
    TEX_manager.squareonly = 0;
    TEX_manager.pow2only = 0;
    TEX_manager.releaserequest = 0;
    TEX_dropbackend();
    TEX_manager.pages = static_cast<TexturePage**>(MEM_alloc(0, 64 * sizeof(TexturePage*)));
    // With pages left null, a later TEX_init does not shut down again and so does not delete this
    // lock twice.
    if (!TEX_manager.pages) {
        TEX_manager.pagecount = 0;
        HOST_lockdelete(&TEX_manager.list.lock);
        return 0;
    }
    std::memset(TEX_manager.pages, 0, 64 * sizeof(TexturePage*));
    TEX_manager.pagecount = 64;
    TEX_initformats();
    return 1;
}

uint32_t TEX_shutdown()
{
    TEX_dropbackend();
    // TEX_freepage clears its own table entry and takes the page off the locked list, so the table
    // and the lock must outlive this loop.
    for (uint32_t i = 0; i < TEX_manager.pagecount; ++i)
        if (TEX_manager.pages[i]) TEX_freepage(TEX_manager.pages[i]);
    if (TEX_manager.pages) MEM_free(0, TEX_manager.pages);
    TEX_manager.pages = nullptr;
    TEX_manager.pagecount = 0;
    TEX_manager.resident = 0;
    TEX_manager.textures = 0;
    HOST_lockdelete(&TEX_manager.list.lock);
    return 1;
}

// Null for an index beyond the table as well as for an empty slot, so callers need just one test.
TexturePage* TEX_page(uint32_t page)
{
    if (page >= TEX_manager.pagecount || !TEX_manager.pages) return nullptr;
    return TEX_manager.pages[page];
}

void* TEX_pagememory(uint32_t page)
{
    TexturePage* p = TEX_page(page);
    return p ? p->memory : nullptr;
}

uint32_t TEX_pagesize(uint32_t page, uint32_t* width, uint32_t* height)
{
    TexturePage* p = TEX_page(page);
    // On failure width and height are left as the caller had them.
    if (!p) return 0;
    *width = p->width;
    *height = p->height;
    return 1;
}

uint32_t TEX_pageusespalette(uint32_t page, int32_t palette)
{
    TexturePage* p = TEX_page(page);
    if (!p) return 0;
    // Pages without a palette hold -1; the range test keeps a query for -1 from matching them.
    if (p->palette >= 0 && p->palette == palette) return 1;
    for (const PageSlot& slot : p->slots)
        if ((slot.flags & SLOT_USED) && slot.palette == palette) return 1;
    return 0;
}

// Marks pages and does no conversion. TEX_upload sees TEXP_PALCHANGED and has the page palette
// refreshed before it writes.
void TEX_palettechanged(PaletteHandle palette)
{
    for (uint32_t i = 0; i < TEX_manager.pagecount; ++i) {
        TexturePage* p = TEX_manager.pages[i];
        if (!p) continue;
        if (p->palette >= 0 && p->palette == palette) p->flags |= TEXP_PALCHANGED;
        for (PageSlot& slot : p->slots) {
            if ((slot.flags & SLOT_USED) && slot.palette == palette) {
                slot.flags |= SLOT_CHANGED;
                p->flags |= TEXP_PALCHANGED;
            }
        }
    }
}

static uint32_t TEX_bitcount(uint32_t mask)
{
    uint32_t n = 0;
    // Each round clears the lowest set bit, so 0xF000 takes four rounds and 0 takes none.
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Returns 0 when the display kind is unknown or Direct3D has no formats listed. The 2D and
// software cases return at once with their fixed format and so skip the palette and colour key
// steps at the end.
int TEX_chooseformat(const PixelFormat* source, PixelFormat* out)
{
    switch (DISP_kind) {
    case DISP_KIND_2D:
        *out = TEX_displayformat;
        return 1;
    case DISP_KIND_GLIDE:
        // Sources under 16 bits become 4444 if they carry alpha, else palettised. Deeper ones go
        // by the width of the alpha mask: 4 bits give 4444, 1 bit gives 1555, none gives 565.
        if (source->bits < 16) {
            *out = (source->kind & PF_ALPHA) ? TEX_format4444 : TEX_formatpal8;
        } else {
            uint32_t alpha = TEX_bitcount(source->alphamask);
            *out = alpha >= 2 ? TEX_format4444 : alpha == 1 ? TEX_format1555 : TEX_format565;
        }
        break;
    case DISP_KIND_DIRECT3D: {
        if (TEX_manager.formatcount == 0) return 0;
        const TexFormatRecord* chosen = nullptr;
        for (uint32_t i = 0; i < TEX_manager.formatcount && !chosen; ++i)
            if (IMG_formatsequal(&TEX_manager.formats[i].format, source)) chosen = &TEX_manager.formats[i];
        if (!chosen) {
            uint32_t best = 0;
            for (uint32_t i = 0; i < TEX_manager.formatcount; ++i) {
                uint32_t distance = IMG_formatdistance(source, &TEX_manager.formats[i].format);
                // The strict comparison leaves ties with the earlier format in the list, so the
                // order of the list matters.
                if (!chosen || distance < best) {
                    chosen = &TEX_manager.formats[i];
                    best = distance;
                }
                if (best == 0) break;
            }
        }
        *out = chosen->format;
        break;
    }
    case DISP_KIND_SOFTWARE:
        *out = TEX_format8888;
        return 1;
    default:
        return 0;
    }
    if ((source->kind & PF_PALETTISED) && (out->kind & PF_PALETTISED)) out->palette = source->palette;
    if (source->kind & PF_COLOURKEY) {
        out->kind |= PF_COLOURKEY;
        out->colourkey = source->colourkey;
    }
    return 1;
}

// Rounds up: 100 gives 128, and 0 gives 1.
static uint32_t TEX_pow2(uint32_t value)
{
    uint32_t p = 1;
    while (p < value)
        p <<= 1;
    return p;
}

// While the longer side is more than 8 times the shorter, the shorter doubles.
static void TEX_aspect(uint32_t* width, uint32_t* height)
{
    while (*width > 8 * *height)
        *height *= 2;
    while (*height > 8 * *width)
        *width *= 2;
}

// The lowest empty slot of the page table, grown by 16 when full; -1 when
// the table cannot grow or 1024 pages exist.
static int32_t TEX_newpageslot()
{
    for (uint32_t i = 0; i < TEX_manager.pagecount; ++i)
        if (!TEX_manager.pages[i]) return static_cast<int32_t>(i);
    // Growth moves the table, so a pointer into the old one is dead after this call. The slot
    // returned is not reserved; it stays empty until TEX_newpage stores the page.
    uint32_t old = TEX_manager.pagecount;
    if (!TEX_manager.pages || old >= TEX_MAXPAGES) return -1;
    auto* grown = static_cast<TexturePage**>(MEM_alloc(0, (old + 16) * sizeof(TexturePage*)));
    if (!grown) return -1;
    std::memcpy(grown, TEX_manager.pages, old * sizeof(TexturePage*));
    std::memset(grown + old, 0, 16 * sizeof(TexturePage*));
    MEM_free(0, TEX_manager.pages);
    TEX_manager.pages = grown;
    TEX_manager.pagecount = old + 16;
    return static_cast<int32_t>(old);
}

// The backing store starts on a boundary of its own (power-of-two) size, as
// the software rasterizer addresses texels by masking page addresses.
static int TEX_mapbacking(TexturePage* page)
{
    uint32_t level = page->width * page->height * IMG_storagebits(page->format.bits) / 8;
    uint32_t bytes = level;
    for (uint32_t i = 1; i < page->levels; ++i) {
        // A quarter of the bytes per level is enough even for odd sides: 25x25 has 625 texels, a
        // quarter is 156, and the next level, 12x12, needs 144.
        level >>= 2;
        bytes += level;
    }
    // A 256x256 page of 16 bits with 9 levels needs 174762 bytes and gets a span of 262144. Using
    // the span as both alignment and size also meets aligned_alloc's rule that the size be a
    // multiple of the alignment.
    size_t span = TEX_pow2(bytes < 64 ? 64 : bytes);
    page->memory = static_cast<uint8_t*>(std::aligned_alloc(span, span));
    if (!page->memory) return 0;
    std::memset(page->memory, 0, span);
    // The unrounded size is kept and charged to resident, and TEX_freepage must subtract this same
    // number.
    page->bytes = bytes;
    page->flags |= TEXP_RESIDENT;
    TEX_manager.resident += bytes;
    return 1;
}

// Returns the page index, or TEX_NOPAGE with nothing left allocated for the page. Squaring comes
// before rounding: with both limits set, 200x100 becomes 200x200 and then 256x256.
uint16_t TEX_newpage(const PixelFormat* source, uint32_t width, uint32_t height, uint32_t flags)
{
    if (TEX_manager.squareonly) width = height = width > height ? width : height;
    if (TEX_manager.pow2only) {
        width = TEX_pow2(width);
        height = TEX_pow2(height);
    }
    // Checked after rounding, as the rounded size is what gets built. The limit of 256 also keeps
    // node positions within the bytes PackNode stores them in.
    if (width == 0 || height == 0 || width > 256 || height > 256) return TEX_NOPAGE;
    if (DISP_kind != DISP_KIND_2D && DISP_kind != DISP_KIND_GLIDE && DISP_kind != DISP_KIND_DIRECT3D &&
        DISP_kind != DISP_KIND_SOFTWARE)
        return TEX_NOPAGE;
    PixelFormat format;
    if (!TEX_chooseformat(source, &format)) return TEX_NOPAGE;
    int32_t index = TEX_newpageslot();
    if (index < 0) return TEX_NOPAGE;
    auto* page = static_cast<TexturePage*>(MEM_alloc(0, sizeof(TexturePage)));
    if (!page) return TEX_NOPAGE;
    std::memset(static_cast<void*>(page), 0, sizeof(TexturePage));
    page->index = static_cast<uint16_t>(index);
    page->palette = -1;
    page->format = format;
    page->width = width;
    page->height = height;
    page->rwidth = 1.0f / static_cast<float>(width);
    page->rheight = 1.0f / static_cast<float>(height);
    if (flags & TEX_MIPMAP) {
        // The shorter side sets the count, so no side is halved past 1: 256x64 gets 7 levels, the
        // last one 4x1.
        uint32_t side = width < height ? width : height;
        page->levels = 1;
        for (; side > 1; side >>= 1)
            ++page->levels;
        page->flags |= TEXP_MIPMAPPED;
    }
    if (!TEX_mapbacking(page)) {
        MEM_free(0, page);
        return TEX_NOPAGE;
    }
    page->root = PACK_newnode(0, 0, width, height);
    // A palettised page owns a 256-entry palette that its textures share, with entry 0 as the
    // colour key.
    if (page->root && (page->format.kind & PF_PALETTISED)) {
        page->palette = PAL_new(256);
        page->format.palette = page->palette;
        page->format.kind |= PF_COLOURKEY;
        page->format.colourkey = 0;
        // Dropping the root sends a failed palette down the same cleanup path as a failed node.
        if (page->palette < 0) {
            MEM_free(0, page->root);
            page->root = nullptr;
        }
    }
    if (!page->root) {
        // TEX_mapbacking has already charged the page, so the charge is undone here. The memory
        // came from aligned_alloc and goes back through std::free, not MEM_free.
        TEX_manager.resident -= page->bytes;
        std::free(page->memory);
        MEM_free(0, page);
        return TEX_NOPAGE;
    }
    if (source->kind & PF_COLOURKEY) {
        page->format.kind |= PF_COLOURKEY;
        // A palettised page keeps key 0 whatever key the source has.
        if (!(page->format.kind & PF_PALETTISED)) page->format.colourkey = source->colourkey;
    }
    for (PageSlot& slot : page->slots)
        slot = PageSlot{0, -1, 0, 0, 0};
    RANGE_init(&page->entries, 256, 1);
    // The page enters the table and the list only now, when nothing can fail any more, so the
    // error paths above need not take it out.
    TEX_manager.pages[index] = page;
    LIST_addheadlocked(&TEX_manager.list, &page->link);
    return page->index;
}

void TEX_freepage(TexturePage* page)
{
    if (!page) return;
    TEX_releasesurface(page);
    // Destroying the nodes releases their palette slots through the page, so this comes before the
    // page's palette and entry ranges go.
    PACK_destroy(page, page->root);
    page->root = nullptr;
    if (page->flags & TEXP_RESIDENT) TEX_manager.resident -= page->bytes;
    std::free(page->memory);
    if (page->palette >= 0) PAL_release(page->palette);
    RANGE_destroy(&page->entries);
    LIST_removelocked(&TEX_manager.list, &page->link);
    if (page->index < TEX_manager.pagecount && TEX_manager.pages[page->index] == page) {
        TEX_manager.pages[page->index] = nullptr;
        // The index is free for the next new page from here on, so the renderer must not go on
        // taking it for this one.
        RENDER_forgetpage(page->index);
    }
    MEM_free(0, page);
}

// Takes a node of w x h from a fresh page made for the texture.
static PackNode* TEX_fromnewpage(const PixelFormat* source, uint32_t pw, uint32_t ph, uint32_t w, uint32_t h,
                                 uint32_t flags, TexturePage** out)
{
    // The page in out is valid only when a node is returned; if the node does not fit, the page is
    // freed again.
    uint16_t index = TEX_newpage(source, pw, ph, flags);
    if (index == TEX_NOPAGE) return nullptr;
    *out = TEX_manager.pages[index];
    PackNode* node = PACK_alloc(*out, w, h);
    if (!node) TEX_freepage(*out);
    return node;
}

// Tries the cheapest place the flags allow. TEX_OWNPAGE accepts nothing but its own page, while
// TEX_OWNPOW2 falls back to sharing if its page cannot be made. Returns null on failure.
Texture* TEX_create(uint32_t width, uint32_t height, uint32_t flags, const PixelFormat* source)
{
    if (!source || width == 0 || height == 0 || width > 256 || height > 256) return nullptr;
    if ((flags & TEX_MIPMAP) && TEX_memorysize() < 0x400000) flags &= ~TEX_MIPMAP;
    PixelFormat format;
    if (!TEX_chooseformat(source, &format)) return nullptr;
    bool palettised = (format.kind & PF_PALETTISED) != 0;
    TexturePage* page = nullptr;
    PackNode* node = nullptr;
    if (flags & TEX_OWNPAGE) {
        uint32_t w = width, h = height;
        // Widens the page, not the texture: a 256x10 texture gets a 256x40 page, since 10 and 20
        // are still under an eighth of 256.
        TEX_aspect(&w, &h);
        node = TEX_fromnewpage(source, w, h, width, height, flags, &page);
        if (!node) return nullptr;
    } else {
        if (flags & TEX_OWNPOW2) {
            uint32_t w = TEX_pow2(width), h = TEX_pow2(height);
            TEX_aspect(&w, &h);
            node = TEX_fromnewpage(source, w, h, width, height, flags, &page);
        }
        // New pages go in at the head, so the newest are tried first. The node whose next is null
        // ends the list and is no page.
        for (ListNode* n = LIST_first(&TEX_manager.list); !node && n->next; n = n->next) {
            TexturePage* p = TEX_pageof(n);
            if (!IMG_formatsequal(&p->format, &format)) continue;
            // Sharing a palettised page also takes room for the texture's colours, not just for
            // its rectangle.
            if (palettised && !TEX_slotfits(p, source->palette)) continue;
            if ((node = PACK_alloc(p, width, height))) page = p;
        }
        // Second choice for a palettised source: a 16-bit page with alpha, where the texels are
        // stored as colours and need no palette slot.
        if (!node && (source->kind & PF_PALETTISED) && (flags & TEX_ALPHAPAGE)) {
            for (ListNode* n = LIST_first(&TEX_manager.list); !node && n->next; n = n->next) {
                TexturePage* p = TEX_pageof(n);
                if (!(p->format.kind & PF_MASKED) || p->format.bits != 16 || p->format.alphamask == 0) continue;
                if ((node = PACK_alloc(p, width, height))) page = p;
            }
        }
        // The new page is 256 wide so that later textures can share it: a 64x32 texture leaves
        // 192x32 free beside it.
        if (!node) node = TEX_fromnewpage(source, 256, height, width, height, flags, &page);
        if (!node) return nullptr;
    }
    auto* texture = static_cast<Texture*>(MEM_alloc(0, sizeof(Texture)));
    if (!texture) {
        PACK_release(node);
        return nullptr;
    }
    texture->x = node->x;
    texture->y = node->y;
    texture->width = static_cast<uint16_t>(width);
    texture->height = static_cast<uint16_t>(height);
    texture->palette = source->palette;
    texture->page = page->index;
    // The node remembers its palette slot so that TEX_free and PACK_destroy can release it; -1
    // means there is none.
    node->slot = (page->format.kind & PF_PALETTISED) ? TEX_addpageslot(source->palette, page) : -1;
    ++TEX_manager.textures;
    return texture;
}

// Returns 0 and leaves the texture allocated if its page or its used node cannot be found.
uint32_t TEX_free(Texture* texture)
{
    if (!texture) return 0;
    TexturePage* page = TEX_page(texture->page);
    if (!page) return 0;
    PackNode* node = PACK_find(page->root, texture);
    if (!node || (node->flags & PACK_FREE)) return 0;
    // Must come before PACK_release, which resets the slot to -1.
    if (node->slot >= 0 && node->slot < static_cast<int32_t>(TEX_SLOTS))
        TEX_releasepageslot(page, page->slots[node->slot].palette);
    PACK_release(node);
    // Merging may have freed node, so only the root is looked at from here. A free root as large
    // as the page means that no texture is left on it.
    PackNode* root = page->root;
    if ((root->flags & PACK_FREE) && root->x == 0 && root->y == 0 && root->width == page->width &&
        root->height == page->height)
        TEX_freepage(page);
    MEM_free(0, texture);
    if (TEX_manager.textures > 0) --TEX_manager.textures;
    return 1;
}

uint32_t TEX_upload(Texture* texture, const void* pixels, int32_t pitch, const PixelFormat* source)
{
    if (!texture || !pixels || !source) return 0;
    TexturePage* page = TEX_page(texture->page);
    if (!page) return 0;
    // The page must be resident before its memory is written, and a stale palette is refreshed
    // before colours are matched to it.
    if (!TEX_makeresident(page)) return 0;
    if (page->flags & TEXP_PALCHANGED) TEX_refreshpagepalette(page);
    uint32_t bpp = IMG_storagebits(page->format.bits) / 8;
    PixelFormat destination = page->format;
    // When the texture's colours start at an entry other than 0 in the page palette, the converter
    // is given that offset. It goes into a copy, since other textures on the page have other
    // offsets.
    if ((source->kind & PF_PALETTISED) && (page->format.kind & PF_PALETTISED)) {
        for (const PageSlot& slot : page->slots) {
            if ((slot.flags & SLOT_USED) && slot.palette == source->palette && slot.first != 0) {
                destination.kind |= PF_OFFSET;
                destination.offset = static_cast<uint32_t>(slot.first);
                destination.count = static_cast<uint32_t>(slot.count);
            }
        }
    }
    ImageDesc from{texture->width, texture->height, pitch, source, const_cast<void*>(pixels)};
    // Rows step by the page's width, not the texture's. At x 64, y 2 on a 256-wide page of 2 bytes
    // a texel, writing starts at byte 2 * (2 * 256 + 64) = 1152.
    ImageDesc to{texture->width, texture->height, static_cast<int32_t>(page->width * bpp), &destination,
                 page->memory + bpp * (texture->y * page->width + texture->x)};
    IMG_convert(&from, &to);
    page->flags |= TEXP_DIRTY;
    page->flags &= static_cast<uint8_t>(~TEXP_BOUND);
    // Rebuilds the smaller levels of the whole page, each from the one before, so the other
    // textures on it are resampled too.
    if (page->flags & TEXP_MIPMAPPED) {
        uint8_t* level = page->memory;
        uint32_t w = page->width, h = page->height;
        for (uint32_t i = 1; i < page->levels; ++i) {
            ImageDesc big{w, h, static_cast<int32_t>(w * bpp), &page->format, level};
            // Taken before w and h are halved, as the next level starts right after the full size
            // of this one.
            uint8_t* next = level + w * bpp * h;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            ImageDesc small{w, h, static_cast<int32_t>(w * bpp), &page->format, next};
            IMG_resample(&big, &small);
            level = next;
        }
    }
    return 1;
}
