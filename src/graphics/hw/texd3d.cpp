// The Direct3D side of the texture pages: the device's texture formats, the
// load surface, page surfaces with their palettes, and loading a page's
// backing store into its surface, surviving lost surfaces.
#include "graphics/displaykind.h"
#include "graphics/dxresult.h"
#include "graphics/glide.h"
#include "graphics/texpage.h"
#include "host/ddsurface.h"
#include "platform/heap.h"

#include <cstring>

// Backs texture pages with DirectDraw surfaces and Direct3D handles. TEX_startbackend collects the
// device's formats and makes one shared load surface; TEX_d3dcreatesurface then looks up a page's
// format in that list and fills page->d3d and the handle table. TEX_loadpage brings page->memory
// into the page surface by one of three ways: a mipmap chain, the shared load surface or a
// temporary copy. Where the device takes no palettised textures, 8-bit pages are expanded to
// TEX_format1555, and TEXP_EXPANDED tells the palette and load code so. A failed load leaves the
// page dirty for another try.
uint32_t TEX_d3dhandles[TEX_MAXPAGES];
// While true, TEX_startbackend returns 0 before it changes anything.
bool TEX_refusebackend = false;
// When set, it is called with the function's name as that function starts; null turns tracing off.
void (*TEX_tracehook)(const char* call) = nullptr;

// Records successes too, so D3D_lastresult tells of the latest noted call, not the latest failure.
// Passing the result through lets callers test it in place.
static HostResult TEX_note(HostResult result)
{
    D3D_lastresult = result;
    return result;
}

// ---- formats and the back end's set-up ----------------------------------------------------

bool TEX_enumformat(const HostDDSurfaceDesc* desc, void* context)
{
    auto* list = static_cast<TexManager*>(context);
    TexFormatRecord record;
    record.ddformat = desc->format;
    // Tested before the RGB flag because an indexed format may carry both, as the one in
    // TEX_addpal8record does.
    if (desc->format.flags & HOST_DDPF_PALETTEINDEXED8) {
        record.format = TEX_formatpal8;
        D3D_devicecaps |= D3DCAPS_PALETTISED;
    } else if (desc->format.flags & HOST_DDPF_RGB) {
        const HostDDPixelFormat& f = desc->format;
        // The alpha mask counts only when the format says it has alpha; otherwise a leftover mask
        // would spoil the comparison in TEX_findformat.
        uint32_t alpha = (f.flags & HOST_DDPF_ALPHAPIXELS) ? f.alphamask : 0;
        record.format = PixelFormat{f.bits, PF_MASKED, 0, 0, 0, f.redmask, f.greenmask, f.bluemask, alpha, -1};
    } else {
        return true;
    }
    // The list grows by one record per format. The old list is freed only after the copy, so it
    // stays whole if the allocation fails.
    auto* grown = static_cast<TexFormatRecord*>(MEM_alloc(0, (list->formatcount + 1) * sizeof(TexFormatRecord)));
    if (!grown) return false;
    if (list->formats) {
        std::memcpy(grown, list->formats, list->formatcount * sizeof(TexFormatRecord));
        MEM_free(0, list->formats);
    }
    grown[list->formatcount++] = record;
    list->formats = grown;
    return true;
}

static void TEX_addpal8record()
{
    HostDDSurfaceDesc desc;
    desc.format.flags = HOST_DDPF_PALETTEINDEXED8 | HOST_DDPF_RGB;
    desc.format.bits = 8;
    // TEX_enumformat raises the palettised cap for an indexed format, even one added by hand, so
    // the caps are saved around the call.
    uint32_t caps = D3D_devicecaps;
    TEX_enumformat(&desc, &TEX_manager);
    D3D_devicecaps = caps; // the device still takes no palettised textures
}

uint32_t TEX_startbackend()
{
    if (TEX_tracehook) TEX_tracehook("TEX_startbackend");
    if (TEX_refusebackend) return 0;
    if (DISP_kind == DISP_KIND_GLIDE) return TEX_glidestartbackend();
    if (DISP_kind != DISP_KIND_DIRECT3D) return 1;
    // Cleared so that only a format found in this enumeration can raise it again.
    D3D_devicecaps &= ~D3DCAPS_PALETTISED;
    if (D3D_device3d()) {
        TEX_note(HOST_d3denumtextureformats(D3D_device3d(), TEX_enumformat, &TEX_manager));
        bool palettised = false;
        for (uint32_t i = 0; i < TEX_manager.formatcount; ++i)
            if (TEX_manager.formats[i].format.kind & PF_PALETTISED) palettised = true;
        if (!palettised) TEX_addpal8record();
    }
    if (D3D_directdraw2()) {
        HostDDSurfaceDesc desc;
        desc.flags = HOST_DDSD_CAPS | HOST_DDSD_HEIGHT | HOST_DDSD_WIDTH;
        desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_SYSTEMMEMORY;
        // The size is only a starting value: TEX_loadpage gives the surface each page's own size,
        // format and memory.
        desc.width = 256;
        desc.height = 256;
        if (TEX_note(HOST_ddcreatesurface(D3D_directdraw2(), &desc, &TEX_manager.loadsurface, nullptr)) < 0)
            TEX_manager.loadsurface = nullptr;
    }
    // Having no load surface is not a failure; loads then go through TEX_loadcopy.
    TEX_manager.loadsurfaceon = TEX_manager.loadsurface != nullptr;
    TEX_manager.squareonly = (D3D_devicecaps & D3DCAPS_SQUAREONLY) != 0;
    TEX_manager.pow2only = (D3D_devicecaps & D3DCAPS_POW2) != 0;
    return 1;
}

uint32_t TEX_releasebackend()
{
    if (TEX_tracehook) TEX_tracehook("TEX_releasebackend");
    return TEX_dropbackend();
}

// Run this before starting a back end again, since TEX_startbackend adds to whatever format list
// exists. DISP_kind must still name the display that made the surfaces, because TEX_releasesurface
// chooses by it.
uint32_t TEX_dropbackend()
{
    for (uint32_t i = 0; i < TEX_manager.pagecount; ++i) {
        TexturePage* page = TEX_manager.pages[i];
        if (!page) continue;
        TEX_releasesurface(page);
        TEX_evictpage(page);
        page->flags &= static_cast<uint8_t>(~TEXP_BOUND);
    }
    if (TEX_manager.loadsurface) {
        HostDDSurfaceDesc desc;
        // The load surface may still point at the memory of the last page loaded, which belongs to
        // that page, so it is detached before the surface goes.
        desc.flags = HOST_DDSD_LPSURFACE;
        desc.surface = nullptr;
        HOST_surfacesetdesc(TEX_manager.loadsurface, &desc, 0);
        DISP_comrelease(&TEX_manager.loadsurface);
    }
    if (TEX_manager.formats) MEM_free(0, TEX_manager.formats);
    TEX_manager.formats = nullptr;
    TEX_manager.formatcount = 0;
    TEX_glidereleasebackend();
    return 1;
}

uint32_t TEX_memorysize()
{
    switch (DISP_kind) {
    case DISP_KIND_DIRECT3D:
        return D3D_texmemory();
    case DISP_KIND_GLIDE:
        return TEX_glidememorysize();
    case DISP_KIND_SOFTWARE:
        return TEX_manager.budget;
    default:
        return 0;
    }
}

// Also 0 for a page without a surface, as TEX_d3dreleasesurface clears its entry.
uint32_t TEX_d3dhandle(uint32_t page)
{
    return page < TEX_MAXPAGES ? TEX_d3dhandles[page] : 0;
}

// ---- page surfaces ---------------------------------------------------------------------------

static const TexFormatRecord* TEX_findformat(const PixelFormat* format)
{
    // The result points into the format list, which moves when it grows, so TEX_d3dcreatesurface
    // copies what it needs into the page's record.
    for (uint32_t i = 0; i < TEX_manager.formatcount; ++i)
        if (IMG_formatsequal(&TEX_manager.formats[i].format, format)) return &TEX_manager.formats[i];
    return nullptr;
}

// The page palette as DirectDraw entries; count is at most 256.
static uint32_t TEX_paletteentries(const TexturePage* page, HostPaletteEntry* out)
{
    const PaletteDesc* desc = PAL_get(page->palette);
    if (!desc || !desc->entries) return 0;
    uint32_t count = desc->count < 256 ? desc->count : 256;
    // Each palette word is split by bytes and its top byte dropped: 0x00FF8040 becomes 255, 128,
    // 64.
    const auto* words = static_cast<const uint32_t*>(desc->entries);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = HostPaletteEntry{static_cast<uint8_t>(words[i] >> 16), static_cast<uint8_t>(words[i] >> 8),
                                  static_cast<uint8_t>(words[i]), 0x41};
    return count;
}

// Also the clean-up for a half-built surface. The handle is cleared before the record is checked,
// so it goes to 0 even for a page with no record.
void TEX_d3dreleasesurface(TexturePage* page)
{
    TexD3DRecord* record = page->d3d;
    if (page->index < TEX_MAXPAGES) TEX_d3dhandles[page->index] = 0;
    if (!record) return;
    DISP_comrelease(&record->palette);
    DISP_comrelease(&record->surface);
    MEM_free(0, record);
    page->d3d = nullptr;
}

// Builds the record step by step, each step running only if the ones before it succeeded. A
// failure releases everything again, so a page never keeps a partial record.
HostResult TEX_d3dcreatesurface(TexturePage* page)
{
    if (page->index >= TEX_MAXPAGES || !D3D_directdraw2()) return HOST_DDERR_GENERIC;
    auto* record = static_cast<TexD3DRecord*>(MEM_alloc(0, sizeof(TexD3DRecord)));
    if (!record) return HOST_DDERR_OUTOFMEMORY;
    // A failure can come before the surface or palette exists, and the clean-up reads both
    // pointers, so they must start as null.
    std::memset(static_cast<void*>(record), 0, sizeof(TexD3DRecord));
    page->d3d = record;
    bool palettised = (page->format.kind & PF_PALETTISED) != 0;
    bool devicepalettes = (D3D_devicecaps & D3DCAPS_PALETTISED) != 0;
    const TexFormatRecord* format;
    // Decided anew for each surface, since the device's caps may differ from those of the page's
    // last one.
    page->flags2 &= static_cast<uint8_t>(~TEXP_EXPANDED);
    // Only an 8-bit palettised page on a device without palettes is expanded; all others must find
    // their own format in the list.
    if (devicepalettes || !palettised || page->format.bits != 8) {
        format = TEX_findformat(&page->format);
    } else {
        format = TEX_findformat(&TEX_format1555);
        page->flags2 |= TEXP_EXPANDED;
    }
    // Stays the result when no listed format matches.
    HostResult result = HOST_DDERR_INVALIDPIXELFORMAT;
    if (format) {
        record->ddformat = format->ddformat;
        record->format = format->format;
        HostDDSurfaceDesc desc;
        desc.flags = HOST_DDSD_CAPS | HOST_DDSD_HEIGHT | HOST_DDSD_WIDTH | HOST_DDSD_PIXELFORMAT;
        desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY | HOST_DDSCAPS_ALLOCONLOAD;
        desc.width = page->width;
        desc.height = page->height;
        desc.format = format->ddformat;
        if (page->flags & TEXP_MIPMAPPED) {
            desc.flags |= HOST_DDSD_MIPMAPCOUNT;
            desc.caps |= HOST_DDSCAPS_COMPLEX | HOST_DDSCAPS_MIPMAP;
            desc.mipmapcount = page->levels;
        }
        result = TEX_note(HOST_ddcreatesurface(D3D_directdraw2(), &desc, &record->surface, nullptr));
    }
    if (result >= 0 && (page->format.kind & PF_COLOURKEY) && page->format.bits <= 15 && devicepalettes) {
        // Low and high ends are equal, so the key is a single value and not a range.
        HostDDColorKey key{page->format.colourkey, page->format.colourkey};
        HOST_surfacesetcolorkey(record->surface, HOST_DDCKEY_SRCBLT, &key);
    }
    if (result >= 0 && palettised && devicepalettes) {
        // The palette is created from 256 entries, but the page's may have fewer; a 16-colour one
        // leaves the other 240 zero.
        HostPaletteEntry entries[256] = {};
        TEX_paletteentries(page, entries);
        result = TEX_note(HOST_ddcreatepalette(D3D_directdraw2(), HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries,
                                               &record->palette, nullptr));
        if (result >= 0) result = TEX_note(HOST_surfacesetpalette(record->surface, record->palette));
    }
    if (result >= 0) result = TEX_note(HOST_surfacegetdesc(record->surface, &record->desc));
    if (result >= 0 && D3D_device3d())
        result = TEX_note(HOST_d3dtexturegethandle(record->surface, D3D_device3d(), &TEX_d3dhandles[page->index]));
    if (result < 0) TEX_d3dreleasesurface(page);
    // TEX_trysurface compares with HOST_DD_OK exactly, so any other success code is turned into
    // it.
    return result < 0 ? result : HOST_DD_OK;
}

// An expanded page has no device palette to update; TEX_bindpage marks it dirty instead.
// TEX_refreshpagepalette must run first, as the entries are read from the page palette it fills.
void TEX_downloadpagepalette(TexturePage* page)
{
    if (DISP_kind != DISP_KIND_DIRECT3D || !page->d3d || !page->d3d->palette || (page->flags2 & TEXP_EXPANDED)) return;
    HostPaletteEntry entries[256];
    uint32_t count = TEX_paletteentries(page, entries);
    if (count == 0) return;
    TEX_note(HOST_palettesetentries(page->d3d->palette, 0, 0, count, entries));
    // Comes after the new entries are in place, and names the same range, so the device picks up
    // the finished colours.
    TEX_note(HOST_d3dtexturepalettechanged(page->d3d->surface, 0, count));
}

// ---- loads -------------------------------------------------------------------------------------

// A lost page surface gets its memory back; the page stays dirty so that
// its next bind loads it again.
static void TEX_loadfailed(TexturePage* page, HostResult result)
{
    if (result == HOST_DDERR_SURFACELOST) HOST_surfacerestore(page->d3d->surface);
    page->flags |= TEXP_DIRTY;
}

// Makes a system-memory surface in the format of the page's surface, which for an expanded page is
// not the format of page->memory. The page needs its record, and the caller releases the surface.
static HostResult TEX_systemsurface(const TexturePage* page, bool mipmapped, HostDDSurface** out)
{
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_HEIGHT | HOST_DDSD_WIDTH | HOST_DDSD_PIXELFORMAT;
    desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_SYSTEMMEMORY;
    desc.width = page->width;
    desc.height = page->height;
    desc.format = page->d3d->ddformat;
    if (mipmapped) {
        desc.flags |= HOST_DDSD_MIPMAPCOUNT;
        desc.caps |= HOST_DDSCAPS_MIPMAP | HOST_DDSCAPS_COMPLEX;
        desc.mipmapcount = page->levels;
    }
    return TEX_note(HOST_ddcreatesurface(D3D_directdraw2(), &desc, out, nullptr));
}

// Source and surface are both counted from row 0, so pass the start of the image even when first
// is not 0.
static void TEX_copyrows(HostDDSurface* surface, const uint8_t* source, uint32_t width, uint32_t first, uint32_t rows,
                         uint32_t bytesperpixel)
{
    HostDDSurfaceDesc locked;
    if (TEX_note(HOST_surfacelock(surface, nullptr, &locked, HOST_DDLOCK_WAIT | HOST_DDLOCK_NOSYSLOCK)) < 0) return;
    uint32_t rowbytes = width * bytesperpixel;
    // Rows are packed tightly in the source but may be padded in the surface: 100 pixels of 2
    // bytes are 200 bytes to copy, while the next surface row starts a full pitch further on.
    for (uint32_t row = first; row < first + rows; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.surface) + static_cast<size_t>(row) * locked.pitch,
                    source + static_cast<size_t>(row) * rowbytes, rowbytes);
    HOST_surfaceunlock(surface, locked.surface);
}

// Fills a system-memory chain level by level, then loads it into the page surface in one call.
static void TEX_loadmipmapped(TexturePage* page)
{
    HostDDSurface* chain = nullptr;
    if (TEX_systemsurface(page, true, &chain) < 0) {
        page->flags |= TEXP_DIRTY;
        return;
    }
    if (page->d3d->palette) HOST_surfacesetpalette(chain, page->d3d->palette);
    uint32_t bpp = IMG_storagebits(page->format.bits) / 8;
    const uint8_t* level = page->memory;
    uint32_t w = page->width, h = page->height;
    HostDDSurface* current = chain;
    // The loop releases each surface as it leaves it, the first included, so this extra reference
    // keeps the chain alive for the load after the loop.
    HOST_dxaddref(current);
    for (uint32_t i = 0; i < page->levels && current; ++i) {
        TEX_copyrows(current, level, w, 0, h, bpp);
        // Levels follow one another in memory without gaps. A 64 by 16 page of 2-byte pixels has
        // level 0 in the first 2048 bytes and the 32 by 8 level 1 right behind it.
        level += static_cast<size_t>(w) * h * bpp;
        // A side stops at 1 while the other goes on halving, so 4 by 1 is followed by 2 by 1 and 1
        // by 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        HostDDSurface* next = nullptr;
        // Each attached surface comes with a reference of its own, dropped on the next turn of the
        // loop.
        if (HOST_surfacegetattached(current, HOST_DDSCAPS_MIPMAP, &next) < 0) next = nullptr;
        HOST_dxrelease(current);
        current = next;
    }
    // If the level count ended the loop, the surface fetched last still holds its reference.
    if (current) HOST_dxrelease(current);
    HostResult result = TEX_note(HOST_d3dtextureload(page->d3d->surface, chain));
    if (result < 0) TEX_loadfailed(page, result);
    HOST_dxrelease(chain);
}

// Goes through a surface made for this one load, which serves expanded pages and any page the
// shared load surface cannot take.
static void TEX_loadcopy(TexturePage* page, uint32_t first, uint32_t rows)
{
    HostDDSurface* system = nullptr;
    if (TEX_systemsurface(page, false, &system) < 0) {
        page->flags |= TEXP_DIRTY;
        return;
    }
    if (page->flags2 & TEXP_EXPANDED) {
        HostDDSurfaceDesc locked;
        if (TEX_note(HOST_surfacelock(system, nullptr, &locked, HOST_DDLOCK_WAIT | HOST_DDLOCK_NOSYSLOCK)) >= 0) {
            PixelFormat source = page->format;
            source.kind &= ~PF_COLOURKEY; // the key's colour itself is the transparent one
            // An expanded page has one byte per pixel, so its pitch equals its width. The whole
            // page is converted, whatever rows were asked for.
            ImageDesc from{page->width, page->height, static_cast<int32_t>(page->width), &source, page->memory};
            ImageDesc to{page->width, page->height, locked.pitch, &page->d3d->format, locked.surface};
            IMG_convert(&from, &to);
            HOST_surfaceunlock(system, locked.surface);
        }
    } else {
        TEX_copyrows(system, page->memory, page->width, first, rows, IMG_storagebits(page->format.bits) / 8);
    }
    HostResult result = TEX_note(HOST_d3dtextureload(page->d3d->surface, system));
    if (result < 0) {
        TEX_loadfailed(page, result);
        // A lost surface has just been restored and waits for its reload; after any other failure
        // the page surface is filled with a single colour in place of the texels.
        if (result != HOST_DDERR_SURFACELOST) {
            HostDDBltFX fx;
            HOST_surfaceblt(page->d3d->surface, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx);
        }
    }
    HOST_dxrelease(system);
}

void TEX_loadpage(TexturePage* page, uint32_t first, uint32_t rows)
{
    if (DISP_kind == DISP_KIND_GLIDE) {
        TEX_glideloadpage(page); // texture memory takes the whole page
        return;
    }
    if (DISP_kind != DISP_KIND_DIRECT3D || !page->d3d || !page->d3d->surface) return;
    if (first >= page->height) return;
    // Written as a subtraction so that a huge row count cannot wrap: with height 256 and first
    // 200, a request for 100 rows becomes 56.
    if (rows > page->height - first) rows = page->height - first;
    // The row range is not used here, since the whole chain is loaded at once.
    if (page->flags & TEXP_MIPMAPPED) {
        TEX_loadmipmapped(page);
        return;
    }
    // The load surface reads page->memory as if it were in the page surface's format, which is
    // untrue of an expanded page's indices.
    if (TEX_manager.loadsurfaceon && TEX_manager.loadsurface && !(page->flags2 & TEXP_EXPANDED)) {
        HostDDSurfaceDesc desc;
        desc.flags = HOST_DDSD_HEIGHT | HOST_DDSD_WIDTH | HOST_DDSD_PITCH | HOST_DDSD_PIXELFORMAT | HOST_DDSD_LPSURFACE;
        desc.width = page->width;
        desc.height = page->height;
        // Rows in page->memory are packed tightly: 256 pixels of 16 bits make a pitch of 512
        // bytes.
        desc.pitch = static_cast<int32_t>(page->width * page->d3d->ddformat.bits / 8);
        desc.format = page->d3d->ddformat;
        // No texels are copied at this point: the shared surface is pointed straight at the page's
        // own memory.
        desc.surface = page->memory;
        HostResult result = TEX_note(HOST_surfacesetdesc(TEX_manager.loadsurface, &desc, 0));
        if (result >= 0) {
            if (page->d3d->palette) HOST_surfacesetpalette(TEX_manager.loadsurface, page->d3d->palette);
            result = TEX_note(HOST_d3dtextureload(page->d3d->surface, TEX_manager.loadsurface));
            // The palette belongs to this page and the load surface is shared, so it is taken off
            // again whether or not the load worked.
            if (page->d3d->palette) HOST_surfacesetpalette(TEX_manager.loadsurface, nullptr);
        }
        if (result >= 0) return;
        // A lost surface says nothing against this way of loading, so the load surface stays in
        // use and the page waits for its next bind.
        if (result == HOST_DDERR_SURFACELOST) {
            TEX_loadfailed(page, result);
            return;
        }
        // Any other failure turns the load surface off for later pages too, until TEX_startbackend
        // sets it again; this page goes on to TEX_loadcopy.
        TEX_manager.loadsurfaceon = 0;
    }
    TEX_loadcopy(page, first, rows);
}
