// The Glide display back end: the Glide 2 library loaded by name at program
// start with its 120 entry points, the board description, a cache of the
// Glide states it sets, the render states of the render core mapped onto
// Glide, and the Glide side of the texture pages (their ranges in texture
// memory and their download).  Display start selects Direct3D, so this back
// end is installed only where a build selects it (RENDER_opstable 2 or 3).
#pragma once

#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/glide.h"
#include "host/module.h"
#include "host/window.h"

#include <cstdint>

// ---- the library ------------------------------------------------------------------------

// The entry points the back end calls, typed; filled from the entry-point
// table by GLIDE_load.
#define GLIDE_CALLS(X)                                                                                                 \
    X(grAlphaBlendFunction)                                                                                            \
    X(grAlphaCombine)                                                                                                  \
    X(grAlphaTestFunction)                                                                                             \
    X(grAlphaTestReferenceValue)                                                                                       \
    X(grBufferClear)                                                                                                   \
    X(grBufferSwap)                                                                                                    \
    X(grChromakeyMode)                                                                                                 \
    X(grClipWindow)                                                                                                    \
    X(grColorCombine)                                                                                                  \
    X(grColorMask)                                                                                                     \
    X(grConstantColorValue)                                                                                            \
    X(grDepthBiasLevel)                                                                                                \
    X(grDepthBufferFunction)                                                                                           \
    X(grDepthBufferMode)                                                                                               \
    X(grDepthMask)                                                                                                     \
    X(grDitherMode)                                                                                                    \
    X(grDrawTriangle)                                                                                                  \
    X(grFogColorValue)                                                                                                 \
    X(grFogTable)                                                                                                      \
    X(grGlideInit)                                                                                                     \
    X(grGlideShutdown)                                                                                                 \
    X(grSstQueryBoards)                                                                                                \
    X(grSstQueryHardware)                                                                                              \
    X(grSstSelect)                                                                                                     \
    X(grSstWinOpen)                                                                                                    \
    X(grSstWinClose)                                                                                                   \
    X(grTexClampMode)                                                                                                  \
    X(grTexCombine)                                                                                                    \
    X(grTexDownloadMipMap)                                                                                             \
    X(grTexDownloadTable)                                                                                              \
    X(grTexFilterMode)                                                                                                 \
    X(grTexLodBiasValue)                                                                                               \
    X(grTexSource)                                                                                                     \
    X(grTexTextureMemRequired)                                                                                         \
    X(guFogTableIndexToW)                                                                                              \
    X(guFogGenerateExp2)

struct GlideApi {
#define GLIDE_MEMBER(name) decltype(&hostgr::name) name;
    GLIDE_CALLS(GLIDE_MEMBER)
#undef GLIDE_MEMBER
};

struct GlideLibrary {
    HostModule* module;
    char filename[260];
    void* entries[HOST_GLIDE_EXPORTS]; // in the order of HOST_glidenames
    uint32_t loaded;                   // every entry point was found
    GlideApi api;
};
extern GlideLibrary GLIDE_library;

// Loads "glide2x.dll" and its entry points: 1, or 0 when the library or an
// entry point is missing (the entry points found before stay filled).
uint32_t GLIDE_load();

// ---- the board and the caches ---------------------------------------------------------------

constexpr uint32_t GLIDE_DITHER = 0x04; // flag word: dithering on

struct GlideBoard {
    uint32_t fbram; // MB
    uint32_t units;
    uint32_t tmuram[2]; // MB
    uint32_t alignment;
    uint32_t open;
    uint32_t flags;
    uint32_t multiplier; // of the frame-buffer memory in the mode check
    uint32_t width, height;
};
extern GlideBoard GLIDE_board;

// The Glide states last sent; -1 until sent.
struct GlideCache {
    int64_t filter[2];
    int64_t chroma;
    int64_t alphablend;
    int64_t alphacombine;
    int64_t alphatest;
    int64_t alphareference;
    int64_t colourcombine;
    int64_t constantcolour;
    int64_t depthwrites;
    int64_t depthfunction;
    float sscale, tscale; // render states 44 and 48
    // Texels to the Glide coordinates of the bound page (256 on its longer
    // side), before the scales apply.
    float sfactor, tfactor;
};
extern GlideCache GLIDE_cache;

// The fog that every present refreshes; nothing in this program sets it.
struct GlideFog {
    uint32_t mode; // 2 linear, 3 exponential squared, others no table
    uint32_t colour;
    float start, end, density;
};
extern GlideFog GLIDE_fog;

// The page that texture-page state -1 takes, when the scene has set one.
extern const Texture* GLIDE_defaulttexture;

// ---- the display-ops slots ----------------------------------------------------------------

uint32_t GLIDE_open();
uint32_t GLIDE_close();
uint32_t GLIDE_modefits(uint32_t width, uint32_t height, uint32_t depth);
uint32_t GLIDE_setmode(const DisplayModeRequest* request);
uint32_t GLIDE_setstate(uint32_t state, uint32_t value);
uint32_t GLIDE_clear(uint32_t colour, uint32_t flags);
uint32_t GLIDE_present();
uint32_t GLIDE_drawtriangles(ScreenVertex* vertices, uint32_t count);

// The cached setters: a mode equal to the cached one sends nothing, a mode
// outside its table only updates the cache.
void GLIDE_alphablend(int32_t mode);
void GLIDE_alphacombine(int32_t mode);
void GLIDE_colourcombine(int32_t mode);
void GLIDE_alphatest(int32_t function, int32_t reference);
void GLIDE_constantcolour(uint32_t colour);
void GLIDE_chroma(int32_t enable);
void GLIDE_filter(uint32_t unit, int32_t bilinear);
// Forgets every cached state (a new mode sends them all again).
void GLIDE_resetcache();

// ---- the mode request that the window thread serves --------------------------------------

// Message 1027: lParam points at the record; the window thread opens the
// Glide window, stores the result and signals the event.
constexpr uint32_t GLIDE_WM_SETMODE = 1027;
// How long set mode waits for the window thread before the mode fails, in ms
// (5000; tests shorten it).
extern uint32_t GLIDE_modewait;

struct HostEvent;
struct GlideModeRecord {
    uint32_t width;
    uint32_t height;
    HostEvent* event;
    uint32_t result;
};

// On the window thread: opens the Glide window at the resolution-table size,
// stores the result and signals the event.
void GLIDE_servewindow(GlideModeRecord* record, HostWindow* window);
// The resolution-table number of a size, or -1.
int32_t GLIDE_resolution(uint32_t width, uint32_t height);

// ---- texture pages ---------------------------------------------------------------------------

// The Glide side of a page: the unit that holds it, the second unit (the
// first again when the page lives in one), and per unit the texture info and
// the start of the page's range.
struct GlidePageRecord {
    uint32_t unit;
    uint32_t unit2;
    HostGrTexInfo info[2];
    uint32_t start[2];
};

// Per page index, the page's Glide record or null.
extern GlidePageRecord* TEX_gliderecords[TEX_MAXPAGES];
// The texture memory of each unit, set up by TEX_startbackend.
extern RangeAllocator GLIDE_units[2];

uint32_t TEX_glidestartbackend();
void TEX_glidereleasebackend();
uint32_t TEX_glidememorysize();
// The page's record and its ranges; false when no unit has room.
bool TEX_glidecreatesurface(TexturePage* page);
void TEX_glidereleasesurface(TexturePage* page);
// Downloads every level of the page into its ranges.
void TEX_glideloadpage(TexturePage* page);
// Sources the page's levels on its unit or units.
void GLIDE_sourcepage(uint32_t page);
