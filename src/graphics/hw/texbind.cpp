// Texture pages at draw time: the page palette slots shared by palettised
// textures, residency against the budget, and binding with its lazy surface
// creation, palette download and load.
#include "graphics/displaykind.h"
#include "graphics/glide.h"
#include "graphics/texpage.h"

// Gets a texture page ready to draw with. TEX_bindpage runs the steps in order: residency within
// the budget, a surface, the palette, then the texels. Page flags carry work between them:
// TEXP_PALCHANGED asks for a palette download and TEXP_DIRTY for a load. Each successful bind
// moves the page to the list's tail, so the searches for a page to evict or strip of its surface,
// which start at the head, meet recently bound pages last. The cast in TEX_pageof needs the list
// link to stay the first member of TexturePage.
static TexturePage* TEX_pageof(ListNode* node)
{
    return reinterpret_cast<TexturePage*>(node);
}

// ---- page palette slots ---------------------------------------------------------------

static uint32_t TEX_palettecount(PaletteHandle palette)
{
    const PaletteDesc* desc = PAL_get(palette);
    return desc ? desc->count : 0;
}

// Returns the slot's index, or -1 if the palette is empty or the page lacks entries or a free
// slot. A palette already on the page shares its slot and only gains a reference, so nothing needs
// copying again.
int32_t TEX_addpageslot(PaletteHandle palette, TexturePage* page)
{
    for (uint32_t i = 0; i < TEX_SLOTS; ++i) {
        PageSlot& slot = page->slots[i];
        if ((slot.flags & SLOT_USED) && slot.palette == palette) {
            ++slot.references;
            return static_cast<int32_t>(i);
        }
    }
    uint32_t count = TEX_palettecount(palette);
    if (count == 0) return -1;
    int32_t first = RANGE_alloc(&page->entries, count);
    if (first < 0) return -1;
    for (uint32_t i = 0; i < TEX_SLOTS; ++i) {
        PageSlot& slot = page->slots[i];
        if (slot.flags & SLOT_USED) continue;
        // The slot holds its own palette reference until TEX_releasepageslot. With first 32 and
        // count 16 it owns page entries 32 to 47.
        slot = PageSlot{SLOT_USED | SLOT_CHANGED, PAL_addref(palette), first, static_cast<int32_t>(count), 1};
        page->flags |= TEXP_PALCHANGED;
        return static_cast<int32_t>(i);
    }
    // Entries were found but no slot was free, so the range goes back.
    RANGE_free(&page->entries, static_cast<uint32_t>(first));
    return -1;
}

// Tests the conditions of TEX_addpageslot without changing the page.
int TEX_slotfits(TexturePage* page, PaletteHandle palette)
{
    for (const PageSlot& slot : page->slots)
        if ((slot.flags & SLOT_USED) && slot.palette == palette) return 1;
    uint32_t count = TEX_palettecount(palette);
    if (count == 0 || RANGE_largestfree(&page->entries) < count) return 0;
    for (const PageSlot& slot : page->slots)
        if (!(slot.flags & SLOT_USED)) return 1;
    return 0;
}

void TEX_releasepageslot(TexturePage* page, PaletteHandle palette)
{
    for (PageSlot& slot : page->slots) {
        if (!(slot.flags & SLOT_USED) || slot.palette != palette) continue;
        // The entries are freed only when the last texture using the slot has gone.
        if (--slot.references > 0) continue;
        PAL_release(slot.palette);
        RANGE_free(&page->entries, static_cast<uint32_t>(slot.first));
        slot = PageSlot{0, -1, 0, 0, 0};
    }
}

// Merges changed slots into the page palette, each at its own first entry. TEXP_PALCHANGED stays
// set; TEX_bindpage clears it after the download.
void TEX_refreshpagepalette(TexturePage* page)
{
    if (!(page->flags & TEXP_PALCHANGED) || page->palette < 0) return;
    for (PageSlot& slot : page->slots) {
        if ((slot.flags & (SLOT_USED | SLOT_CHANGED)) != (SLOT_USED | SLOT_CHANGED)) continue;
        PAL_copyentries(slot.palette, page->palette, 0, static_cast<uint32_t>(slot.first),
                        static_cast<uint32_t>(slot.count));
        slot.flags &= static_cast<uint8_t>(~SLOT_CHANGED);
    }
    if (page->format.kind & PF_COLOURKEY) PAL_uniquekey(page->palette, page->format.colourkey);
}

// ---- residency ----------------------------------------------------------------------------

// The backing store stays allocated for the page's life: leaving the count
// loses nothing, so eviction cannot fail.
void TEX_evictpage(TexturePage* page)
{
    // The flag guards the total: a page's bytes are taken off only if they were counted.
    if (!(page->flags & TEXP_RESIDENT)) return;
    TEX_manager.resident -= page->bytes;
    page->flags &= static_cast<uint8_t>(~(TEXP_RESIDENT | TEXP_BOUND));
}

// With a budget of 1000, 900 resident and a 300-byte page, pages are evicted until at most 700
// remain. If none is left to evict, the page becomes resident even over budget, so the result is
// always 1.
uint32_t TEX_makeresident(TexturePage* page)
{
    if (page->flags & TEXP_RESIDENT) return 1;
    while (TEX_manager.budget < TEX_manager.resident + page->bytes) {
        TexturePage* victim = nullptr;
        for (ListNode* n = LIST_first(&TEX_manager.list); n->next && !victim; n = n->next)
            if (TEX_pageof(n)->flags & TEXP_RESIDENT) victim = TEX_pageof(n);
        if (!victim) break;
        TEX_evictpage(victim);
    }
    page->flags |= TEXP_RESIDENT;
    TEX_manager.resident += page->bytes;
    return 1;
}

// ---- surfaces ------------------------------------------------------------------------------

void TEX_releasesurface(TexturePage* page)
{
    if (!(page->flags & TEXP_SURFACE)) return;
    if (DISP_kind == DISP_KIND_DIRECT3D) TEX_d3dreleasesurface(page);
    if (DISP_kind == DISP_KIND_GLIDE) TEX_glidereleasesurface(page);
    page->flags &= static_cast<uint8_t>(~(TEXP_SURFACE | TEXP_BOUND));
}

// The software display needs no surface, so it succeeds at once.
static bool TEX_trysurface(TexturePage* page)
{
    switch (DISP_kind) {
    case DISP_KIND_DIRECT3D:
        return TEX_d3dcreatesurface(page) == HOST_DD_OK;
    case DISP_KIND_GLIDE:
        return TEX_glidecreatesurface(page);
    case DISP_KIND_SOFTWARE:
        return true;
    default:
        return false;
    }
}

// Each failed try takes the surface from one other page, and the loop ends when none has one.
// Those pages get a new surface at their next bind.
uint32_t TEX_createsurface(TexturePage* page)
{
    if (page->flags & TEXP_SURFACE) return 1;
    while (!TEX_trysurface(page)) {
        TexturePage* victim = nullptr;
        for (ListNode* n = LIST_first(&TEX_manager.list); n->next && !victim; n = n->next)
            if (TEX_pageof(n) != page && (TEX_pageof(n)->flags & TEXP_SURFACE)) victim = TEX_pageof(n);
        if (!victim) return 0;
        TEX_releasesurface(victim);
    }
    // A new surface has no texels yet, so the page is marked dirty whatever its state before.
    page->flags &= static_cast<uint8_t>(~(TEXP_DIRTY | TEXP_SURFACE | TEXP_BOUND));
    page->flags |= TEXP_DIRTY | TEXP_SURFACE;
    if (page->format.kind & PF_PALETTISED) page->flags |= TEXP_PALCHANGED;
    return 1;
}

// ---- binding -------------------------------------------------------------------------------

void TEX_requestrelease()
{
    // Only leaves a request; the next TEX_bindpage carries it out before touching its page.
    TEX_manager.releaserequest = 1;
}

// Drops surfaces and residency but rebuilds nothing: each page comes back through its next
// TEX_bindpage.
void TEX_restorepages()
{
    if (TEX_tracehook) TEX_tracehook("TEX_restorepages");
    for (uint32_t i = 0; i < TEX_manager.pagecount; ++i) {
        TexturePage* page = TEX_manager.pages[i];
        if (!page) continue;
        TEX_releasesurface(page);
        TEX_evictpage(page);
        page->flags &= static_cast<uint8_t>(~TEXP_BOUND);
    }
}

uint32_t TEX_bindpage(uint32_t index)
{
    if (TEX_manager.releaserequest) {
        TEX_manager.releaserequest = 0;
        TEX_restorepages();
    }
    TexturePage* page = TEX_page(index);
    if (!page) return 0;
    if (!TEX_makeresident(page)) return 0;
    if (!TEX_createsurface(page)) return 0;
    if (page->flags & TEXP_PALCHANGED) {
        TEX_refreshpagepalette(page);
        TEX_downloadpagepalette(page);
        page->flags &= static_cast<uint8_t>(~TEXP_PALCHANGED);
        // An expanded page's surface holds colours, not indices, so a palette change means
        // converting its texels again.
        if (page->flags2 & TEXP_EXPANDED) page->flags |= TEXP_DIRTY;
    }
    if (page->flags & TEXP_DIRTY) {
        // Cleared before the load because a failed load sets it again; clearing it afterwards
        // would lose the retry.
        page->flags &= static_cast<uint8_t>(~TEXP_DIRTY);
        TEX_loadpage(page, 0, page->height);
    }
    LIST_removelocked(&TEX_manager.list, &page->link);
    LIST_addtaillocked(&TEX_manager.list, &page->link);
    page->flags |= TEXP_BOUND;
    return 1;
}
