// The Glide stand-in: "glide2x.dll" as a built-in module of the library
// loader, exporting the 120 decorated names of the Glide 2 library.  It draws
// nothing: it records every call with its arguments, keeps the texture memory
// of each texture unit, and answers the board queries from a machine the
// tests describe.  By default the machine has no board, so a program never
// gets past the board query.  The program's environment variables of Glide
// ("SST_SLIDETECT") live in the host settings, never in the real environment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- the library's records, as its callers see them ----------------------------------

// The 60-byte vertex: screen position, colour, depth terms, and per texture
// unit the perspective-divided texture coordinates.
struct HostGrTmuVertex {
    float sow, tow, oow;
};
struct HostGrVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    HostGrTmuVertex tmuvtx[2];
};
static_assert(sizeof(HostGrVertex) == 60, "the vertex is 60 bytes");

// A texture in texture memory: levels largelod (the biggest) down to smalllod,
// the aspect ratio of its sides and its texel format.
struct HostGrTexInfo {
    int32_t smalllod;
    int32_t largelod;
    int32_t aspectratio;
    int32_t format;
    const void* data; // downloads read the levels from here, biggest first
};

struct HostGrTmuConfig {
    int32_t tmurev;
    int32_t tmuram; // MB
};
struct HostGrVoodooConfig {
    int32_t fbram; // MB
    int32_t fbirev;
    int32_t ntexelfx; // texture units
    int32_t slidetect;
    HostGrTmuConfig tmuconfig[2];
};
struct HostGrSst96Config {
    int32_t fbram;
    int32_t ntexelfx;
    HostGrTmuConfig tmuconfig;
};
struct HostGrSstConfig {
    int32_t type; // HOST_GR_SSTTYPE_*
    HostGrVoodooConfig voodoo;
    HostGrSst96Config sst96;
};
struct HostGrHwConfiguration {
    int32_t numsst;
    HostGrSstConfig ssts[4];
};

constexpr int32_t HOST_GR_SSTTYPE_VOODOO = 0;
constexpr int32_t HOST_GR_SSTTYPE_SST96 = 1;
constexpr int32_t HOST_GR_SSTTYPE_AT3D = 2;

// Level-of-detail numbers: 0 is 256 texels on the longer side, 8 is 1.
constexpr int32_t HOST_GR_LOD_256 = 0;
constexpr int32_t HOST_GR_LOD_1 = 8;
// Aspect ratios, width to height: 8x1 is 0, 1x1 is 3, 1x8 is 6.
constexpr int32_t HOST_GR_ASPECT_8x1 = 0;
constexpr int32_t HOST_GR_ASPECT_1x1 = 3;
constexpr int32_t HOST_GR_ASPECT_1x8 = 6;
// Texel formats.
constexpr int32_t HOST_GR_TEXFMT_P_8 = 0x5;
constexpr int32_t HOST_GR_TEXFMT_RGB_565 = 0xA;
constexpr int32_t HOST_GR_TEXFMT_ARGB_1555 = 0xB;
constexpr int32_t HOST_GR_TEXFMT_ARGB_4444 = 0xC;
// Which levels of a texture: even or odd level-of-detail numbers, or both.
constexpr uint32_t HOST_GR_MIPMAPLEVELMASK_EVEN = 1;
constexpr uint32_t HOST_GR_MIPMAPLEVELMASK_ODD = 2;
constexpr uint32_t HOST_GR_MIPMAPLEVELMASK_BOTH = 3;
constexpr int32_t HOST_GR_TEXTABLE_PALETTE = 2;
// grSstWinOpen arguments.
constexpr int32_t HOST_GR_REFRESH_60HZ = 0;
constexpr int32_t HOST_GR_COLORFORMAT_ARGB = 0;
constexpr int32_t HOST_GR_ORIGIN_UPPER_LEFT = 0;

// The 120 exported names, in the library's order.
constexpr uint32_t HOST_GLIDE_EXPORTS = 120;
extern const char* const HOST_glidenames[HOST_GLIDE_EXPORTS];

// ---- the machine ------------------------------------------------------------------------

struct HostGlideBoard {
    int32_t type = HOST_GR_SSTTYPE_VOODOO;
    int32_t fbram = 4; // MB
    int32_t units = 1;
    int32_t tmuram[2] = {2, 2}; // MB of each texture unit
};

struct HostGlideMachine {
    std::vector<HostGlideBoard> boards; // none: the board query answers none
    bool failhardware = false;          // the hardware query fails
    bool failwinopen = false;           // the window does not open
};

// Registers "glide2x.dll" unless a module of that name is registered already.
void HOST_glideinstall();
// Back to the start: no board, no faults, every export, an empty record and
// empty texture memory.
void HOST_glidereset();
void HOST_glidesetmachine(const HostGlideMachine& machine);
// Takes the module out of the loader until the next reset: loading finds
// nothing, as on a machine without the library.
void HOST_glideremove();
// Registers the module again without the export at index (0..119).
void HOST_glidedropexport(uint32_t index);

// ---- what was called ------------------------------------------------------------------------

struct HostGlideCall {
    std::string name;         // without decoration: "grDrawTriangle"
    std::vector<double> args; // integers and floats alike; pointers are not recorded
    HostGrVertex vertices[3]; // grDrawTriangle only
    HostGrTexInfo info;       // grTexSource and grTexDownloadMipMap only (data not kept)
};

std::vector<HostGlideCall> HOST_glidecalls();
void HOST_glideclearcalls();
// Whether the Glide window is open, and its resolution number.
bool HOST_glidewindowopen(int32_t* resolution);
// The texture memory of a unit (its size is the unit's MB); empty without one.
std::vector<uint8_t> HOST_glidetexmemory(uint32_t unit);
// The bytes a texture takes in texture memory for those levels (8-aligned).
uint32_t HOST_gliderequired(uint32_t evenodd, const HostGrTexInfo& info);

// ---- the exports the game calls, with the library's call shapes ----------------------------
// Callers reach them only through the addresses the loader gives; the
// declarations give those addresses their types (decltype(&hostgr::...)).
namespace hostgr {
void grAlphaBlendFunction(int32_t rgbsource, int32_t rgbdestination, int32_t alphasource, int32_t alphadestination);
void grAlphaCombine(int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert);
void grAlphaTestFunction(int32_t function);
void grAlphaTestReferenceValue(uint32_t value);
void grBufferClear(uint32_t colour, uint32_t alpha, uint32_t depth);
void grBufferSwap(int32_t interval);
void grChromakeyMode(int32_t mode);
void grClipWindow(uint32_t minx, uint32_t miny, uint32_t maxx, uint32_t maxy);
void grColorCombine(int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert);
void grColorMask(int32_t rgb, int32_t alpha);
void grConstantColorValue(uint32_t colour);
void grDepthBiasLevel(int32_t level);
void grDepthBufferFunction(int32_t function);
void grDepthBufferMode(int32_t mode);
void grDepthMask(int32_t enable);
void grDitherMode(int32_t mode);
void grDrawTriangle(const HostGrVertex* a, const HostGrVertex* b, const HostGrVertex* c);
void grFogColorValue(uint32_t colour);
void grFogTable(const uint8_t* table); // 64 entries
void grGlideInit();
void grGlideShutdown();
int32_t grSstQueryBoards(HostGrHwConfiguration* out);
int32_t grSstQueryHardware(HostGrHwConfiguration* out);
void grSstSelect(int32_t board);
int32_t grSstWinOpen(uintptr_t window, int32_t resolution, int32_t refresh, int32_t colourformat, int32_t origin,
                     int32_t colourbuffers, int32_t auxbuffers);
void grSstWinClose();
void grTexClampMode(int32_t unit, int32_t s, int32_t t);
void grTexCombine(int32_t unit, int32_t rgbfunction, int32_t rgbfactor, int32_t alphafunction, int32_t alphafactor,
                  int32_t rgbinvert, int32_t alphainvert);
void grTexDownloadMipMap(int32_t unit, uint32_t start, uint32_t evenodd, const HostGrTexInfo* info);
void grTexDownloadTable(int32_t unit, int32_t type, const void* data); // 256 entries 0xAARRGGBB
void grTexFilterMode(int32_t unit, int32_t minfilter, int32_t magfilter);
void grTexLodBiasValue(int32_t unit, float bias);
uint32_t grTexMinAddress(int32_t unit);
uint32_t grTexMaxAddress(int32_t unit);
void grTexSource(int32_t unit, uint32_t start, uint32_t evenodd, const HostGrTexInfo* info);
uint32_t grTexTextureMemRequired(uint32_t evenodd, const HostGrTexInfo* info);
float guFogTableIndexToW(int32_t index);
void guFogGenerateExp2(uint8_t* table, float density); // 64 entries
} // namespace hostgr
