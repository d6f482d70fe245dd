// The Glide stand-in: the built-in "glide2x.dll" with its 120 exports, the
// board queries answered from the machine the tests describe, the record of
// every call, and the texture memory of the texture units.
#include "host/glide.h"

#include "host/module.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <utility>

// Presents a Glide library to the module loader: a table of export names paired with function
// addresses, where every function logs its call into one shared state. Most names lead to a
// generated recorder, and those in the second table lead to real functions, some of which also
// answer queries, track the window or fill texture memory. The HOST_ functions are the outer side:
// they set the machine, register or remove the module, and read back what was logged. All of that
// state sits behind one non-recursive mutex, so helpers that expect it held must not take it
// again.
const char* const HOST_glidenames[HOST_GLIDE_EXPORTS] = {
    "_ConvertAndDownloadRle@64",
    "_grAADrawLine@8",
    "_grAADrawPoint@4",
    "_grAADrawPolygon@12",
    "_grAADrawPolygonVertexList@8",
    "_grAADrawTriangle@24",
    "_grAlphaBlendFunction@16",
    "_grAlphaCombine@20",
    "_grAlphaControlsITRGBLighting@4",
    "_grAlphaTestFunction@4",
    "_grAlphaTestReferenceValue@4",
    "_grBufferClear@12",
    "_grBufferNumPending@0",
    "_grBufferSwap@4",
    "_grCheckForRoom@4",
    "_grChromakeyMode@4",
    "_grChromakeyValue@4",
    "_grClipWindow@16",
    "_grColorCombine@20",
    "_grColorMask@8",
    "_grConstantColorValue@4",
    "_grCullMode@4",
    "_grDepthBiasLevel@4",
    "_grDepthBufferFunction@4",
    "_grDepthBufferMode@4",
    "_grDepthMask@4",
    "_grDisableAllEffects@0",
    "_grDitherMode@4",
    "_grDrawLine@8",
    "_grDrawPlanarPolygon@12",
    "_grDrawPlanarPolygonVertexList@8",
    "_grDrawPoint@4",
    "_grDrawPolygon@12",
    "_grDrawPolygonVertexList@8",
    "_grDrawTriangle@12",
    "_grErrorSetCallback@4",
    "_grFogColorValue@4",
    "_grFogMode@4",
    "_grFogTable@4",
    "_grGammaCorrectionValue@4",
    "_grGlideGetState@4",
    "_grGlideGetVersion@4",
    "_grGlideInit@0",
    "_grGlideSetState@4",
    "_grGlideShamelessPlug@4",
    "_grGlideShutdown@0",
    "_grHints@8",
    "_grLfbConstantAlpha@4",
    "_grLfbConstantDepth@4",
    "_grLfbLock@24",
    "_grLfbReadRegion@28",
    "_grLfbUnlock@8",
    "_grLfbWriteColorFormat@4",
    "_grLfbWriteColorSwizzle@8",
    "_grLfbWriteRegion@32",
    "_grRenderBuffer@4",
    "_grResetTriStats@0",
    "_grSplash@20",
    "_grSstControl@4",
    "_grSstIdle@0",
    "_grSstIsBusy@0",
    "_grSstOrigin@4",
    "_grSstPerfStats@4",
    "_grSstQueryBoards@4",
    "_grSstQueryHardware@4",
    "_grSstResetPerfStats@0",
    "_grSstScreenHeight@0",
    "_grSstScreenWidth@0",
    "_grSstSelect@4",
    "_grSstStatus@0",
    "_grSstVRetraceOn@0",
    "_grSstVideoLine@0",
    "_grSstWinClose@0",
    "_grSstWinOpen@28",
    "_grTexCalcMemRequired@16",
    "_grTexClampMode@12",
    "_grTexCombine@28",
    "_grTexCombineFunction@8",
    "_grTexDetailControl@16",
    "_grTexDownloadMipMap@16",
    "_grTexDownloadMipMapLevel@32",
    "_grTexDownloadMipMapLevelPartial@40",
    "_grTexDownloadTable@12",
    "_grTexDownloadTablePartial@20",
    "_grTexFilterMode@12",
    "_grTexLodBiasValue@8",
    "_grTexMaxAddress@4",
    "_grTexMinAddress@4",
    "_grTexMipMapMode@12",
    "_grTexMultibase@8",
    "_grTexMultibaseAddress@20",
    "_grTexNCCTable@8",
    "_grTexSource@16",
    "_grTexTextureMemRequired@8",
    "_grTriStats@8",
    "_gu3dfGetInfo@8",
    "_gu3dfLoad@8",
    "_guAADrawTriangleWithClip@12",
    "_guAlphaSource@4",
    "_guColorCombineFunction@4",
    "_guDrawPolygonVertexListWithClip@8",
    "_guDrawTriangleWithClip@12",
    "_guEncodeRLE16@16",
    "_guEndianSwapBytes@4",
    "_guEndianSwapWords@4",
    "_guFogGenerateExp@8",
    "_guFogGenerateExp2@8",
    "_guFogGenerateLinear@12",
    "_guFogTableIndexToW@4",
    "_guTexAllocateMemory@60",
    "_guTexChangeAttributes@48",
    "_guTexCombineFunction@8",
    "_guTexCreateColorMipMap@0",
    "_guTexDownloadMipMap@12",
    "_guTexDownloadMipMapLevel@12",
    "_guTexGetCurrentMipMap@4",
    "_guTexGetMipMapInfo@4",
    "_guTexMemQueryAvail@4",
    "_guTexMemReset@0",
    "_guTexSource@4",
};

namespace {

// The one shared state; lock guards all the other fields. HOST_glidesetmachine starts the machine,
// calls, window and memory afresh together, while exports and removed belong to the module's
// registration.
struct Glide {
    std::mutex lock;
    HostGlideMachine machine;
    std::vector<HostGlideCall> calls;
    bool open = false;
    // Stays -1 until a window opens. Closing clears only open, so the last resolution remains
    // readable afterwards.
    int32_t resolution = -1;
    // The length of each vector is the unit's memory size; downloads are bounds-checked against it
    // and grTexMaxAddress is derived from it.
    std::vector<uint8_t> memory[2];
    // One slot more than there are names, so a null entry ends the table even when no export is
    // left out.
    std::array<HostModuleExport, HOST_GLIDE_EXPORTS + 1> exports{};
    // Set by HOST_glideremove and cleared by HOST_glidereset; while set, HOST_glideinstall does
    // not register the module.
    bool removed = false;
};

// Created on first use and never deleted, so no destructor runs at exit and a late call from
// another static object still finds it valid.
Glide& glide()
{
    static Glide* g = new Glide;
    return *g;
}

// "_grDrawTriangle@12" is recorded as "grDrawTriangle".
std::string undecorated(const char* name)
{
    // Without an '@' the find gives npos and substr keeps the whole rest of the name.
    std::string plain = name[0] == '_' ? name + 1 : name;
    return plain.substr(0, plain.find('@'));
}

// The caller must hold the lock. Each argument becomes a double, which holds every 32-bit integer
// exactly; vertices and info start zeroed. The returned reference is good only until the next call
// is appended, as growing the vector may move its elements.
template <typename... A>
HostGlideCall& record(const char* name, A... args)
{
    Glide& g = glide();
    g.calls.push_back(HostGlideCall{name, std::vector<double>{static_cast<double>(args)...}, {}, {}});
    return g.calls.back();
}

// The exports the game never calls: recorded by name only.
template <size_t N>
void unused()
{
    std::lock_guard hold(glide().lock);
    // The temporary string lives until the end of this statement, and the record makes its own
    // copy of the name.
    record(undecorated(HOST_glidenames[N]).c_str());
}

// Expands the index pack into one function pointer per export, so entry i records under
// HOST_glidenames[i].
template <size_t... N>
constexpr std::array<void (*)(), sizeof...(N)> unusedtable(std::index_sequence<N...>)
{
    return {unused<N>...};
}

// Covers all 120 indices, even those with a real function; registerexports picks the real one
// where it exists.
constexpr auto UNUSED = unusedtable(std::make_index_sequence<HOST_GLIDE_EXPORTS>{});

// Erases the function's type so that different signatures fit one table. Whoever calls through the
// address must first cast it back to the exact signature.
template <typename F>
void* address(F f)
{
    return reinterpret_cast<void*>(f);
}

struct Implemented {
    const char* name;
    void* address;
};

// Matched by undecorated name, so the order here is free. A name that matches no export has no
// effect, and the export meant keeps its name-only recorder.
const Implemented IMPLEMENTED[] = {
    {"grAlphaBlendFunction", address(hostgr::grAlphaBlendFunction)},
    {"grAlphaCombine", address(hostgr::grAlphaCombine)},
    {"grAlphaTestFunction", address(hostgr::grAlphaTestFunction)},
    {"grAlphaTestReferenceValue", address(hostgr::grAlphaTestReferenceValue)},
    {"grBufferClear", address(hostgr::grBufferClear)},
    {"grBufferSwap", address(hostgr::grBufferSwap)},
    {"grChromakeyMode", address(hostgr::grChromakeyMode)},
    {"grClipWindow", address(hostgr::grClipWindow)},
    {"grColorCombine", address(hostgr::grColorCombine)},
    {"grColorMask", address(hostgr::grColorMask)},
    {"grConstantColorValue", address(hostgr::grConstantColorValue)},
    {"grDepthBiasLevel", address(hostgr::grDepthBiasLevel)},
    {"grDepthBufferFunction", address(hostgr::grDepthBufferFunction)},
    {"grDepthBufferMode", address(hostgr::grDepthBufferMode)},
    {"grDepthMask", address(hostgr::grDepthMask)},
    {"grDitherMode", address(hostgr::grDitherMode)},
    {"grDrawTriangle", address(hostgr::grDrawTriangle)},
    {"grFogColorValue", address(hostgr::grFogColorValue)},
    {"grFogTable", address(hostgr::grFogTable)},
    {"grGlideInit", address(hostgr::grGlideInit)},
    {"grGlideShutdown", address(hostgr::grGlideShutdown)},
    {"grSstQueryBoards", address(hostgr::grSstQueryBoards)},
    {"grSstQueryHardware", address(hostgr::grSstQueryHardware)},
    {"grSstSelect", address(hostgr::grSstSelect)},
    {"grSstWinOpen", address(hostgr::grSstWinOpen)},
    {"grSstWinClose", address(hostgr::grSstWinClose)},
    {"grTexClampMode", address(hostgr::grTexClampMode)},
    {"grTexCombine", address(hostgr::grTexCombine)},
    {"grTexDownloadMipMap", address(hostgr::grTexDownloadMipMap)},
    {"grTexDownloadTable", address(hostgr::grTexDownloadTable)},
    {"grTexFilterMode", address(hostgr::grTexFilterMode)},
    {"grTexLodBiasValue", address(hostgr::grTexLodBiasValue)},
    {"grTexMinAddress", address(hostgr::grTexMinAddress)},
    {"grTexMaxAddress", address(hostgr::grTexMaxAddress)},
    {"grTexSource", address(hostgr::grTexSource)},
    {"grTexTextureMemRequired", address(hostgr::grTexTextureMemRequired)},
    {"guFogTableIndexToW", address(hostgr::guFogTableIndexToW)},
    {"guFogGenerateExp2", address(hostgr::guFogGenerateExp2)},
};

// Fills the export table, leaving out the export at dropped (none when out of
// range), and registers it.
void registerexports(uint32_t dropped)
{
    // The caller must hold the lock, since the shared table is rewritten in place.
    Glide& g = glide();
    uint32_t n = 0;
    for (uint32_t i = 0; i < HOST_GLIDE_EXPORTS; ++i) {
        // n does not advance here, so the table has no gap where the dropped export was; a null in
        // the middle would look like its end. HOST_GLIDE_EXPORTS as dropped matches no index and
        // keeps every name.
        if (i == dropped) continue;
        std::string plain = undecorated(HOST_glidenames[i]);
        void* where = address(UNUSED[i]);
        for (const Implemented& e : IMPLEMENTED)
            if (plain == e.name) where = e.address;
        g.exports[n++] = HostModuleExport{HOST_glidenames[i], where};
    }
    // Ends the table and clears what an earlier, longer registration left. With all 120 exports
    // only slot 120 is nulled; with one dropped, slots 119 and 120 are.
    for (; n <= HOST_GLIDE_EXPORTS; ++n)
        g.exports[n] = HostModuleExport{nullptr, nullptr};
    HOST_registermodule("glide2x.dll", g.exports.data());
}

// The sides of one level of a texture.
void levelsize(int32_t lod, int32_t aspect, uint32_t* width, uint32_t* height)
{
    // Level 2 gives a longer side of 256 >> 2 = 64. With aspect 1 the width stays 64 and the
    // height is 64 >> 2 = 16; with aspect 5 the two swap. Thin small levels would shift down to 0,
    // as with level 7 at 8x1 (2 >> 3), so each side is held at 1 or more.
    uint32_t longer = 256u >> std::clamp(lod, 0, 8);
    *width = aspect <= HOST_GR_ASPECT_1x1 ? longer : longer >> (aspect - HOST_GR_ASPECT_1x1);
    *height = aspect >= HOST_GR_ASPECT_1x1 ? longer : longer >> (HOST_GR_ASPECT_1x1 - aspect);
    *width = std::max(*width, 1u);
    *height = std::max(*height, 1u);
}

uint32_t texelbytes(int32_t format)
{
    // Format numbers below 8 take one byte a texel, such as P_8 (5); from 8 up they take two, such
    // as RGB_565 (0xA).
    return format < 8 ? 1 : 2;
}

bool levelwanted(int32_t lod, uint32_t evenodd)
{
    // The low bit of the level number chooses which mask bit counts: level 0 is even, level 5 odd.
    // A mask of 0 selects no level.
    return (lod & 1) ? (evenodd & HOST_GR_MIPMAPLEVELMASK_ODD) != 0 : (evenodd & HOST_GR_MIPMAPLEVELMASK_EVEN) != 0;
}

void fillconfig(HostGrHwConfiguration* out)
{
    // Needs the lock held. Clearing the whole output first leaves zero in the fields not set
    // below, such as the revisions and slidetect.
    const HostGlideMachine& m = glide().machine;
    *out = HostGrHwConfiguration{};
    // The output has room for four boards, so a machine with six reports 4 and the rest are left
    // out.
    out->numsst = static_cast<int32_t>(std::min<size_t>(m.boards.size(), 4));
    for (int32_t i = 0; i < out->numsst; ++i) {
        const HostGlideBoard& b = m.boards[static_cast<size_t>(i)];
        HostGrSstConfig& c = out->ssts[i];
        c.type = b.type;
        // Both layouts are filled whatever the board's type, so a reader of either finds numbers.
        // The second unit's memory is copied even when units is 1, so the unit count decides
        // whether it means anything.
        c.voodoo.fbram = b.fbram;
        c.voodoo.ntexelfx = b.units;
        c.voodoo.tmuconfig[0].tmuram = b.tmuram[0];
        c.voodoo.tmuconfig[1].tmuram = b.tmuram[1];
        c.sst96.fbram = b.fbram;
        c.sst96.ntexelfx = b.units;
        c.sst96.tmuconfig.tmuram = b.tmuram[0];
    }
}

} // namespace

void HOST_glideinstall()
{
    if (HOST_loadlibrary("glide2x.dll")) return;
    std::lock_guard hold(glide().lock);
    // After HOST_glideremove the loader has no such module, so the check above passes; this flag
    // is what keeps the module out until a reset.
    if (!glide().removed) registerexports(HOST_GLIDE_EXPORTS);
}

void HOST_glidereset()
{
    // Must come before the lock below: HOST_glidesetmachine takes the same mutex, and locking it
    // twice on one thread would deadlock.
    HOST_glidesetmachine(HostGlideMachine{});
    std::lock_guard hold(glide().lock);
    glide().removed = false;
    registerexports(HOST_GLIDE_EXPORTS);
}

void HOST_glideremove()
{
    std::lock_guard hold(glide().lock);
    glide().removed = true;
    HOST_unregistermodule("glide2x.dll");
}

// Swapping the machine also clears the call record, closes the window and zeroes texture memory,
// so nothing carries over. The module's registration and the removed flag are left alone.
void HOST_glidesetmachine(const HostGlideMachine& machine)
{
    Glide& g = glide();
    std::lock_guard hold(g.lock);
    g.machine = machine;
    g.calls.clear();
    g.open = false;
    g.resolution = -1;
    for (uint32_t unit = 0; unit < 2; ++unit) {
        g.memory[unit].clear();
        // Memory follows the first board only. A unit that board lacks keeps an empty vector, so
        // downloads to it write nothing.
        if (machine.boards.empty() || static_cast<int32_t>(unit) >= machine.boards[0].units) continue;
        // Megabytes to bytes: 2 becomes 2 << 20 = 2097152. The clamp turns a negative size into 0
        // and caps a unit at 16 MB.
        g.memory[unit].assign(static_cast<size_t>(std::clamp(machine.boards[0].tmuram[unit], 0, 16)) << 20, 0);
    }
}

void HOST_glidedropexport(uint32_t index)
{
    std::lock_guard hold(glide().lock);
    registerexports(index);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<HostGlideCall> HOST_glidecalls()
{
    std::lock_guard hold(glide().lock);
    return glide().calls;
}

void HOST_glideclearcalls()
{
    std::lock_guard hold(glide().lock);
    glide().calls.clear();
}

bool HOST_glidewindowopen(int32_t* resolution)
{
    std::lock_guard hold(glide().lock);
    // Written whether or not the window is open; a null pointer skips it.
    if (resolution) *resolution = glide().resolution;
    return glide().open;
}

std::vector<uint8_t> HOST_glidetexmemory(uint32_t unit)
{
    std::lock_guard hold(glide().lock);
    return unit < 2 ? glide().memory[unit] : std::vector<uint8_t>{};
}

// Four square 8-bit levels from 5 to 8 take 64 + 16 + 4 + 1 = 85 bytes, rounded up to 88; the even
// ones alone take 16 + 1 = 17, rounded to 24. A largelod above smalllod gives 0. It takes no lock,
// which lets grTexTextureMemRequired call it while holding one.
uint32_t HOST_gliderequired(uint32_t evenodd, const HostGrTexInfo& info)
{
    uint32_t bytes = 0;
    for (int32_t lod = std::max(info.largelod, 0); lod <= std::min(info.smalllod, 8); ++lod) {
        if (!levelwanted(lod, evenodd)) continue;
        uint32_t width = 0;
        uint32_t height = 0;
        levelsize(lod, info.aspectratio, &width, &height);
        bytes += width * height * texelbytes(info.format);
    }
    return (bytes + 7) & ~7u;
}

namespace hostgr {

// A macro because the guard has to live in the calling function's scope, holding the lock until
// that function returns, and because __func__ must give that function's name for the record.
// __VA_OPT__ drops the comma when there are no arguments.
#define HOSTGR_RECORD(...)                                                                                             \
    std::lock_guard hold(glide().lock);                                                                                \
    record(__func__ __VA_OPT__(, ) __VA_ARGS__)

void grAlphaBlendFunction(int32_t rgbsource, int32_t rgbdestination, int32_t alphasource, int32_t alphadestination)
{
    HOSTGR_RECORD(rgbsource, rgbdestination, alphasource, alphadestination);
}

void grAlphaCombine(int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert)
{
    HOSTGR_RECORD(function, factor, local, other, invert);
}

void grAlphaTestFunction(int32_t function)
{
    HOSTGR_RECORD(function);
}

void grAlphaTestReferenceValue(uint32_t value)
{
    // Only the low 8 bits are recorded, so 0x1FF is logged as 255.
    HOSTGR_RECORD(static_cast<double>(value & 0xFF));
}

void grBufferClear(uint32_t colour, uint32_t alpha, uint32_t depth)
{
    HOSTGR_RECORD(colour, alpha, depth);
}

void grBufferSwap(int32_t interval)
{
    HOSTGR_RECORD(interval);
}

void grChromakeyMode(int32_t mode)
{
    HOSTGR_RECORD(mode);
}

void grClipWindow(uint32_t minx, uint32_t miny, uint32_t maxx, uint32_t maxy)
{
    HOSTGR_RECORD(minx, miny, maxx, maxy);
}

void grColorCombine(int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert)
{
    HOSTGR_RECORD(function, factor, local, other, invert);
}

void grColorMask(int32_t rgb, int32_t alpha)
{
    HOSTGR_RECORD(rgb, alpha);
}

void grConstantColorValue(uint32_t colour)
{
    HOSTGR_RECORD(colour);
}

void grDepthBiasLevel(int32_t level)
{
    HOSTGR_RECORD(level);
}

void grDepthBufferFunction(int32_t function)
{
    HOSTGR_RECORD(function);
}

void grDepthBufferMode(int32_t mode)
{
    HOSTGR_RECORD(mode);
}

void grDepthMask(int32_t enable)
{
    HOSTGR_RECORD(enable);
}

void grDitherMode(int32_t mode)
{
    HOSTGR_RECORD(mode);
}

void grDrawTriangle(const HostGrVertex* a, const HostGrVertex* b, const HostGrVertex* c)
{
    // The vertices may lie anywhere in the caller's memory; gathering them into one array lets a
    // single copy fill the record. None of the pointers may be null.
    HostGrVertex copies[3] = {*a, *b, *c};
    HOSTGR_RECORD();
    // The lock is still held from the record above, so the last call is this one.
    std::memcpy(glide().calls.back().vertices, copies, sizeof copies);
}

void grFogColorValue(uint32_t colour)
{
    HOSTGR_RECORD(colour);
}

void grFogTable(const uint8_t* table)
{
    // Logs just the first and last of the 64 entries as a sample of the table; a null table logs
    // two zeros.
    HOSTGR_RECORD(table ? table[0] : 0.0, table ? table[63] : 0.0);
}

void grGlideInit()
{
    HOSTGR_RECORD();
}

void grGlideShutdown()
{
    HOSTGR_RECORD();
    // Shutting down also closes the window, while the call record and texture memory stay for
    // later reading.
    glide().open = false;
}

int32_t grSstQueryBoards(HostGrHwConfiguration* out)
{
    HOSTGR_RECORD();
    fillconfig(out);
    // fillconfig supplies the capped board count, then everything but that count is wiped, so
    // details come only from grSstQueryHardware. The result is 1 even with no board; callers must
    // look at numsst.
    int32_t boards = out->numsst;
    *out = HostGrHwConfiguration{};
    out->numsst = boards;
    return 1;
}

int32_t grSstQueryHardware(HostGrHwConfiguration* out)
{
    HOSTGR_RECORD();
    // On failure the output is left untouched, though the call has been recorded.
    if (glide().machine.failhardware || glide().machine.boards.empty()) return 0;
    fillconfig(out);
    return 1;
}

void grSstSelect(int32_t board)
{
    HOSTGR_RECORD(board);
}

int32_t grSstWinOpen(uintptr_t, int32_t resolution, int32_t refresh, int32_t colourformat, int32_t origin,
                     int32_t colourbuffers, int32_t auxbuffers)
{
    // The window handle is left out, so the first recorded argument is the resolution.
    HOSTGR_RECORD(resolution, refresh, colourformat, origin, colourbuffers, auxbuffers);
    Glide& g = glide();
    // A failed open changes neither the open flag nor the resolution.
    if (g.machine.failwinopen || g.machine.boards.empty()) return 0;
    g.open = true;
    g.resolution = resolution;
    return 1;
}

void grSstWinClose()
{
    HOSTGR_RECORD();
    glide().open = false;
}

void grTexClampMode(int32_t unit, int32_t s, int32_t t)
{
    HOSTGR_RECORD(unit, s, t);
}

void grTexCombine(int32_t unit, int32_t rgbfunction, int32_t rgbfactor, int32_t alphafunction, int32_t alphafactor,
                  int32_t rgbinvert, int32_t alphainvert)
{
    HOSTGR_RECORD(unit, rgbfunction, rgbfactor, alphafunction, alphafactor, rgbinvert, alphainvert);
}

void grTexDownloadMipMap(int32_t unit, uint32_t start, uint32_t evenodd, const HostGrTexInfo* info)
{
    HOSTGR_RECORD(unit, start, evenodd);
    Glide& g = glide();
    g.calls.back().info = *info;
    // The caller's texel pointer may not outlive the call, so the record does not keep it.
    g.calls.back().info.data = nullptr;
    // Checked after recording, so a call with a bad unit or no data still shows in the record.
    if (unit < 0 || unit > 1 || !info->data) return;
    std::vector<uint8_t>& memory = g.memory[unit];
    const uint8_t* source = static_cast<const uint8_t*>(info->data);
    // 64 bits wide, so a start near the top of the 32-bit range cannot wrap round and pass the
    // bounds check.
    uint64_t at = start;
    for (int32_t lod = std::max(info->largelod, 0); lod <= std::min(info->smalllod, 8); ++lod) {
        uint32_t width = 0;
        uint32_t height = 0;
        levelsize(lod, info->aspectratio, &width, &height);
        uint32_t bytes = width * height * texelbytes(info->format);
        // The source holds every level from largelod to smalllod, but texture memory gets the
        // wanted ones packed together. For square 8-bit levels 5 to 7 with the even mask, the 64
        // bytes of level 5 are passed over and the 16 of level 6 land at start.
        if (levelwanted(lod, evenodd)) {
            // A download outside the unit's memory writes nothing.
            if (at + bytes <= memory.size()) std::memcpy(memory.data() + at, source, bytes);
            // Advances even when the level did not fit, so the levels after it keep their proper
            // addresses.
            at += bytes;
        }
        // Advances for skipped levels too, or the next wanted level would be read from the wrong
        // place.
        source += bytes;
    }
}

void grTexDownloadTable(int32_t unit, int32_t type, const void*)
{
    // The table's contents are neither read nor kept; only the unit and type are logged.
    HOSTGR_RECORD(unit, type);
}

void grTexFilterMode(int32_t unit, int32_t minfilter, int32_t magfilter)
{
    HOSTGR_RECORD(unit, minfilter, magfilter);
}

void grTexLodBiasValue(int32_t unit, float bias)
{
    HOSTGR_RECORD(unit, bias);
}

uint32_t grTexMinAddress(int32_t unit)
{
    HOSTGR_RECORD(unit);
    return 0;
}

uint32_t grTexMaxAddress(int32_t unit)
{
    HOSTGR_RECORD(unit);
    size_t size = unit >= 0 && unit < 2 ? glide().memory[unit].size() : 0;
    // The last 8-byte-aligned address of the unit: 2 MB gives 2097152 - 8 = 2097144. A unit with
    // no memory, or a number outside 0 and 1, gives 0, the same as its minimum address.
    return size ? static_cast<uint32_t>(size - 8) : 0;
}

void grTexSource(int32_t unit, uint32_t start, uint32_t evenodd, const HostGrTexInfo* info)
{
    HOSTGR_RECORD(unit, start, evenodd);
    glide().calls.back().info = *info;
    glide().calls.back().info.data = nullptr;
}

uint32_t grTexTextureMemRequired(uint32_t evenodd, const HostGrTexInfo* info)
{
    HOSTGR_RECORD(evenodd);
    return HOST_gliderequired(evenodd, *info);
}

float guFogTableIndexToW(int32_t index)
{
    HOSTGR_RECORD(index);
    // The w of the entries doubles every four entries, in quarter steps between.
    float w = 1.0f;
    // Index 6 doubles once to 2, then takes two quarter steps: 2 * 1.5 = 3. The last entry, 63,
    // gives 32768 * 1.75 = 57344.
    for (int32_t i = 0; i < index / 4; ++i)
        w *= 2.0f;
    return w * (1.0f + static_cast<float>(index % 4) / 4.0f);
}

void guFogGenerateExp2(uint8_t* table, float density)
{
    // The density is logged but does not shape the table, which is a fixed ramp of 4 per entry
    // from 0 to 252. The caller must provide room for 64 bytes.
    HOSTGR_RECORD(density);
    for (int32_t i = 0; i < 64; ++i)
        table[i] = static_cast<uint8_t>(std::min(255, i * 4));
}

#undef HOSTGR_RECORD

} // namespace hostgr
