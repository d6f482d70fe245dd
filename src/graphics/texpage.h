// Texture pages: atlases of one pixel format that hold every texture the 3D
// back ends draw, the rectangle packer inside each page, the page palettes
// shared by palettised textures, the resident budget of backing store, and
// the page surfaces of the Direct3D back end.
#pragma once

#include "graphics/d3d.h"
#include "graphics/d3dtex.h"
#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/range.h"
#include "host/d3d.h"
#include "platform/llist.h"

#include <cstdint>

constexpr uint32_t TEX_MAXPAGES = 1024;
constexpr uint16_t TEX_NOPAGE = 0xFFFE;
constexpr uint32_t TEX_SLOTS = 16;

// TEX_create flags.
constexpr uint32_t TEX_OWNPAGE = 0x03;
constexpr uint32_t TEX_OWNPOW2 = 0x04;
constexpr uint32_t TEX_MIPMAP = 0x08;
constexpr uint32_t TEX_ALPHAPAGE = 0x10;

// Page flags.
constexpr uint8_t TEXP_DIRTY = 0x01;
constexpr uint8_t TEXP_PALCHANGED = 0x02;
constexpr uint8_t TEXP_RESIDENT = 0x04;
constexpr uint8_t TEXP_SURFACE = 0x08;
constexpr uint8_t TEXP_BOUND = 0x10;
constexpr uint8_t TEXP_MIPMAPPED = 0x20;
// Second flags byte.
constexpr uint8_t TEXP_EXPANDED = 0x04;

constexpr uint8_t PACK_FREE = 0x01;
constexpr uint8_t SLOT_USED = 0x01;
constexpr uint8_t SLOT_CHANGED = 0x02;

// A rectangle of a page: taken by TEX_create, filled by TEX_upload.
struct Texture {
    uint16_t x, y;
    uint16_t width, height;
    PaletteHandle palette; // of the source format; no reference is held
    uint16_t page;
};

struct PackNode {
    PackNode* parent;
    PackNode* right;
    PackNode* below;
    uint16_t width, height;
    uint8_t x, y; // pages are at most 256 texels each way
    uint8_t flags;
    int32_t slot; // the page palette slot of the texture here, -1 none
};

struct PageSlot {
    uint8_t flags;
    PaletteHandle palette; // a reference is held
    int32_t first;
    int32_t count;
    int32_t references;
};

// The Direct3D side of a page.  The stand-in's texture surface is its own
// texture interface, so one surface serves for both.
struct TexD3DRecord {
    HostDDSurface* surface;
    HostDDPalette* palette;
    HostDDSurfaceDesc desc;
    HostDDPixelFormat ddformat;
    PixelFormat format;
};

struct TexturePage {
    ListNode link; // first: the page list holds the page by it
    uint8_t flags;
    uint8_t flags2;
    uint32_t height, width;
    float rwidth, rheight;
    uint32_t levels; // mip levels, 0 when not mipmapped
    uint32_t bytes;  // backing store
    uint8_t* memory; // level 0, then each smaller level
    PixelFormat format;
    PackNode* root;
    TexD3DRecord* d3d;
    PaletteHandle palette; // the page's own 256 entries, palettised pages only
    RangeAllocator entries;
    PageSlot slots[TEX_SLOTS];
    uint16_t index;
};

// One texture format the device draws from.
struct TexFormatRecord {
    HostDDPixelFormat ddformat;
    PixelFormat format;
};

// The Direct3D texture handle of each page (TEX_d3dhandle reads it).
extern uint32_t TEX_d3dhandles[TEX_MAXPAGES];

// Manager state, exposed for the back ends and tests.
struct TexManager {
    TexturePage** pages;
    uint32_t pagecount; // slots in the table
    LockedList list;    // least recently bound first
    uint32_t resident;
    uint32_t budget;
    uint32_t textures; // live textures: made by TEX_create and not yet freed
    uint8_t squareonly;
    uint8_t pow2only;
    uint8_t releaserequest;
    uint8_t loadsurfaceon;
    TexFormatRecord* formats;
    uint32_t formatcount;
    HostDDSurface* loadsurface;
};
extern TexManager TEX_manager;

// Fixed formats filled by TEX_initformats.
extern PixelFormat TEX_format1555, TEX_format565, TEX_format4444, TEX_formatpal8, TEX_format8888, TEX_displayformat;

// ---- manager ---------------------------------------------------------------------

// TEX_init, TEX_shutdown, TEX_bindpage and TEX_d3dhandle: graphics/d3dtex.h.
void TEX_initformats();
// Sets the pages up for the display mode just set; 1, or 0 on failure.
uint32_t TEX_startbackend();
// Releases every page's back-end surface and residency.  1.
uint32_t TEX_releasebackend();
// The same, as the manager's own start and shutdown do it (not traced).
uint32_t TEX_dropbackend();
// Pages get new surfaces and loads on their next bind.
void TEX_restorepages();
void TEX_requestrelease();
uint32_t TEX_memorysize();

// ---- textures ----------------------------------------------------------------------

Texture* TEX_create(uint32_t width, uint32_t height, uint32_t flags, const PixelFormat* source);
uint32_t TEX_upload(Texture* texture, const void* pixels, int32_t pitch, const PixelFormat* source);
uint32_t TEX_free(Texture* texture);

// ---- pages ---------------------------------------------------------------------------

TexturePage* TEX_page(uint32_t page);
void* TEX_pagememory(uint32_t page);
// The page's size in texels; 1, or 0 for an unknown page.
uint32_t TEX_pagesize(uint32_t page, uint32_t* width, uint32_t* height);
// 1 when the page's own palette or one of its palette slots holds the palette.
uint32_t TEX_pageusespalette(uint32_t page, int32_t palette);
// Marks for a new palette download every page whose own palette or one of
// whose palette slots is this palette.
void TEX_palettechanged(PaletteHandle palette);
int TEX_chooseformat(const PixelFormat* source, PixelFormat* out);
uint16_t TEX_newpage(const PixelFormat* source, uint32_t width, uint32_t height, uint32_t flags);
void TEX_freepage(TexturePage* page);
uint32_t TEX_makeresident(TexturePage* page);
void TEX_evictpage(TexturePage* page);
uint32_t TEX_createsurface(TexturePage* page);
void TEX_releasesurface(TexturePage* page);

// ---- page palette slots ---------------------------------------------------------------

int32_t TEX_addpageslot(PaletteHandle palette, TexturePage* page);
int TEX_slotfits(TexturePage* page, PaletteHandle palette);
void TEX_releasepageslot(TexturePage* page, PaletteHandle palette);
void TEX_refreshpagepalette(TexturePage* page);

// ---- Direct3D page surfaces --------------------------------------------------------------

HostResult TEX_d3dcreatesurface(TexturePage* page);
void TEX_d3dreleasesurface(TexturePage* page);
void TEX_loadpage(TexturePage* page, uint32_t firstrow, uint32_t rows);
void TEX_downloadpagepalette(TexturePage* page);
bool TEX_enumformat(const HostDDSurfaceDesc* desc, void* context);

// ---- rectangle packer -------------------------------------------------------------------

PackNode* PACK_newnode(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
PackNode* PACK_alloc(TexturePage* page, uint32_t width, uint32_t height);
void PACK_release(PackNode* node);
void PACK_merge(PackNode* node);
PackNode* PACK_find(PackNode* node, const Texture* texture);
void PACK_destroy(TexturePage* page, PackNode* node);

// Tests: makes the texture set-up for a mode fail, as a device without usable
// texture formats does.
extern bool TEX_refusebackend;
// Tests: when set, told of each start, release and restore of the pages, so
// that a test can follow the render device's calls in order.
extern void (*TEX_tracehook)(const char* call);
