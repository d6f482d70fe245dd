// The Glide back end's library and display: the load at program start, open
// and close, the mode check, set mode through the window thread, clears,
// presents with the fog refresh, the triangles, and the display-ops table.
#include "graphics/glide.h"

#include "host/settings.h"
#include "host/thread.h"
#include "platform/app.h"
#include "raster/glidesnap.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

// Runs the display on a Glide board through entry points looked up at load time. GLIDE_load fills
// the call table, GLIDE_open needs it and fills the board record, and GLIDE_setmode then opens the
// display; the drawing calls use the table without checking it. The mode is opened by
// GLIDE_servewindow in answer to a posted message, while the requester waits on an event. The
// state cache and the fog record are shared with the code that sets render states.
GlideLibrary GLIDE_library = {};
GlideBoard GLIDE_board = {};
GlideFog GLIDE_fog = {};
const Texture* GLIDE_defaulttexture = nullptr;
// Longest wait for the window thread, in milliseconds: at the default, GLIDE_waitserved makes up
// to 500 waits of 10.
uint32_t GLIDE_modewait = 5000;

namespace {

struct Resolution {
    // The code that grSstWinOpen takes for this size.
    int32_t number;
    uint32_t width;
    uint32_t height;
};

constexpr Resolution RESOLUTIONS[4] = {{3, 512, 384}, {7, 640, 480}, {8, 800, 600}, {6, 640, 400}};

// The record of a mode request lives until both threads are done with it, so
// a window thread that serves it after the game thread gave up writes into
// memory that still exists.
struct ModeRequest {
    // Must stay the first member, because GLIDE_droprequest casts a pointer to the record back to
    // the whole request.
    GlideModeRecord record;
    // One share for the thread that asks and one for the window thread.
    std::atomic<int32_t> holders{2};
};

// Gives up one share. The atomic decrement lets exactly one caller see zero, and that one closes
// the event and frees the memory; the caller must not touch the record after this.
void GLIDE_droprequest(GlideModeRecord* record)
{
    auto* request = reinterpret_cast<ModeRequest*>(record);
    if (--request->holders == 0) {
        HOST_eventclose(request->record.event);
        delete request;
    }
}

// Waits in short slices, so that a virtual clock, which gives each timed wait
// only a moment of real time, still gives the window thread its chance; false
// when the time is up or the window has gone.
bool GLIDE_waitserved(HostEvent* event)
{
    constexpr uint32_t SLICE = 10;
    for (uint32_t waited = 0; waited < GLIDE_modewait; waited += SLICE) {
        if (HOST_eventwait(event, SLICE) == HOST_WAIT_OBJECT_0) return true;
        // With the window gone no new answer will come, but the event may have been set just
        // before, so it is looked at once more without waiting.
        if (!HOST_mainwindow()) return HOST_eventwait(event, 0) == HOST_WAIT_OBJECT_0;
    }
    return false;
}

// Fills the typed calls from the entry-point table.
void GLIDE_bindcalls()
{
    GlideLibrary& lib = GLIDE_library;
    auto find = [](const char* plain) -> void* {
        size_t length = std::strlen(plain);
        for (uint32_t i = 0; i < HOST_GLIDE_EXPORTS; ++i) {
            const char* name = HOST_glidenames[i];
            // Exported names are decorated, as in _name@bytes, so the comparison skips the first
            // character. Requiring '@' right after the name keeps grTexCombine from matching a
            // longer name such as _grTexCombineFunction@12.
            if (std::strncmp(name + 1, plain, length) == 0 && name[length + 1] == '@') return GLIDE_library.entries[i];
        }
        return nullptr;
    };
#define GLIDE_BIND(name) lib.api.name = reinterpret_cast<decltype(&hostgr::name)>(find(#name));
    GLIDE_CALLS(GLIDE_BIND)
#undef GLIDE_BIND
}

uint32_t GLIDE_starttextures()
{
    return TEX_init(TEX_RESIDENTBUDGET);
}

uint32_t GLIDE_releasetextures()
{
    return TEX_shutdown();
}

uint32_t GLIDE_releasemode()
{
    return 1;
}

// Matched by position to the members of DisplayOps. The null entry is the slot that D3D_ops fills
// with D3D_snapshot.
const DisplayOps GLIDE_ops = {
    GLIDE_open,        GLIDE_close,    GLIDE_starttextures, GLIDE_releasetextures, GLIDE_modefits, GLIDE_setmode,
    GLIDE_releasemode, GLIDE_setstate, GLIDE_clear,         GLIDE_present,         nullptr,        GLIDE_drawtriangles,
};

// The mode defaults once the window is open.
void GLIDE_modedefaults(uint32_t width, uint32_t height)
{
    const GlideApi& gr = GLIDE_library.api;
    GLIDE_resetcache();
    gr.grDepthBufferMode(2);
    // A board with one texture unit is not sent the setting for a second.
    for (uint32_t unit = 0; unit < GLIDE_board.units && unit < 2; ++unit)
        gr.grTexCombine(static_cast<int32_t>(unit), 1, 0, 1, 0, 0, 0);
    GLIDE_colourcombine(1);
    GLIDE_alphablend(1);
    GLIDE_alphacombine(1);
    GLIDE_constantcolour(0xFFFFFFFFu);
    GLIDE_alphatest(7, 0);
    GLIDE_chroma(0);
    gr.grClipWindow(0, 0, width, height);
}

} // namespace

const DisplayOps* GLIDE_displayops()
{
    return &GLIDE_ops;
}

uint32_t GLIDE_load()
{
    GlideLibrary& lib = GLIDE_library;
    // Starts from an empty record, so after a failed load the loaded mark is 0 and GLIDE_open
    // refuses.
    lib = GlideLibrary{};
    HOST_glideinstall();
    lib.module = HOST_loadlibrary("glide2x.dll");
    if (!lib.module) return 0;
    std::strncpy(lib.filename, "glide2x.dll", sizeof lib.filename - 1);
    for (uint32_t i = 0; i < HOST_GLIDE_EXPORTS; ++i) {
        lib.entries[i] = HOST_getprocaddress(lib.module, HOST_glidenames[i]);
        // A single absent entry point fails the whole load.
        if (!lib.entries[i]) return 0;
    }
    GLIDE_bindcalls();
    lib.loaded = 1;
    return 1;
}

// Succeeds at once when the board is already open. Each failure after grGlideInit shuts the
// library down again.
uint32_t GLIDE_open()
{
    GlideBoard& board = GLIDE_board;
    if (board.open) return 1;
    if (!GLIDE_library.loaded) return 0;
    const GlideApi& gr = GLIDE_library.api;
    HostGrHwConfiguration hw = {};
    gr.grSstQueryBoards(&hw);
    if (hw.numsst == 0) return 0;
    // Set ahead of grGlideInit so that the library finds it in place when it starts.
    HOST_setvariable("SST_SLIDETECT", "0");
    gr.grGlideInit();
    if (!gr.grSstQueryHardware(&hw)) {
        gr.grGlideShutdown();
        return 0;
    }
    // Zeroed first, so a board of neither type below keeps 0 texture memory and is turned away by
    // the check for less than 2.
    board = GlideBoard{};
    const HostGrSstConfig& first = hw.ssts[0];
    if (first.type == HOST_GR_SSTTYPE_VOODOO) {
        board.fbram = static_cast<uint32_t>(first.voodoo.fbram);
        board.units = static_cast<uint32_t>(first.voodoo.ntexelfx);
        board.tmuram[0] = static_cast<uint32_t>(first.voodoo.tmuconfig[0].tmuram);
        board.tmuram[1] = static_cast<uint32_t>(first.voodoo.tmuconfig[1].tmuram);
    } else if (first.type == HOST_GR_SSTTYPE_SST96) {
        board.fbram = static_cast<uint32_t>(first.sst96.fbram);
        board.units = static_cast<uint32_t>(first.sst96.ntexelfx);
        board.tmuram[0] = static_cast<uint32_t>(first.sst96.tmuconfig.tmuram);
    }
    if (board.units > 2) board.units = 2;
    // Together with the next test this leaves exactly 2 on any board that opens: 4 is treated as
    // 2, and 1 is refused.
    if (board.tmuram[0] > 2) board.tmuram[0] = 2;
    if (board.tmuram[0] < 2) {
        gr.grGlideShutdown();
        board = GlideBoard{};
        return 0;
    }
    gr.grSstSelect(0);
    board.alignment = 8;
    board.multiplier = 1;
    board.open = 1;
    board.flags = 6;
    return 1;
}

uint32_t GLIDE_close()
{
    if (!GLIDE_board.open) return 1;
    GLIDE_library.api.grSstWinClose();
    GLIDE_library.api.grGlideShutdown();
    GLIDE_board.open = 0;
    return 1;
}

// Asks for room for three 16-bit buffers. 640 by 480 needs 1,843,200 bytes and fits in 2 MB
// (2,097,152); 800 by 600 needs 2,880,000 and does not. The 64-bit type on the first factor keeps
// the product from wrapping.
uint32_t GLIDE_modefits(uint32_t width, uint32_t height, uint32_t depth)
{
    if (depth != 16) return 0;
    uint64_t needed = uint64_t{3} * width * height * 2;
    uint64_t memory = (uint64_t{GLIDE_board.fbram} * GLIDE_board.multiplier) << 20;
    return needed <= memory ? 1 : 0;
}

// Gives -1 for a size outside the table, which GLIDE_servewindow answers with a result of 0.
int32_t GLIDE_resolution(uint32_t width, uint32_t height)
{
    for (const Resolution& r : RESOLUTIONS)
        if (r.width == width && r.height == height) return r.number;
    return -1;
}

void GLIDE_servewindow(GlideModeRecord* record, HostWindow* window)
{
    record->result = 0;
    int32_t resolution = GLIDE_resolution(record->width, record->height);
    if (resolution >= 0 && GLIDE_library.loaded) {
        uint64_t buffer = uint64_t{record->width} * record->height * 2;
        // Three colour buffers when the memory is larger than three of them, otherwise two: with 2
        // MB, 640 by 480 gets three and 800 by 600 gets two.
        int32_t buffers = (uint64_t{GLIDE_board.fbram} << 20) > 3 * buffer ? 3 : 2;
        record->result =
            GLIDE_library.api.grSstWinOpen(reinterpret_cast<uintptr_t>(window), resolution, HOST_GR_REFRESH_60HZ,
                                           HOST_GR_COLORFORMAT_ARGB, HOST_GR_ORIGIN_UPPER_LEFT, buffers, 1)
                ? 1
                : 0;
    }
    // The result has to be written before the event is set, since the waiting thread reads it as
    // soon as it wakes. The share is dropped last because the event belongs to the record.
    HOST_eventset(record->event);
    GLIDE_droprequest(record);
}

uint32_t GLIDE_setmode(const DisplayModeRequest* request)
{
    auto* mode = new ModeRequest;
    mode->record = GlideModeRecord{request->width, request->height, HOST_eventcreate(false, false), 0};
    uint32_t result = 0;
    if (!HOST_windowpost(APP_window, GLIDE_WM_SETMODE, 0, reinterpret_cast<intptr_t>(&mode->record))) {
        // Gives up the window thread's share, so that the drop below reaches zero and frees the
        // request.
        --mode->holders; // nobody will serve it
    } else if (GLIDE_waitserved(mode->record.event)) {
        // Read only once the event has been seen; after a timeout the call reports failure even if
        // the window thread serves the request later.
        result = mode->record.result;
    }
    GLIDE_droprequest(&mode->record);
    if (!result) return 0;
    // The board keeps its previous size unless the new mode was opened.
    GLIDE_board.width = request->width;
    GLIDE_board.height = request->height;
    GLIDE_modedefaults(request->width, request->height);
    return 1;
}

uint32_t GLIDE_clear(uint32_t colour, uint32_t flags)
{
    if (flags == 0) return 1;
    const GlideApi& gr = GLIDE_library.api;
    bool colourmasked = !(flags & RENDER_CLEAR_COLOUR);
    // When depth writes are already off there is nothing to mask, and setting the mask back to 1
    // afterwards would switch them on.
    bool depthmasked = !(flags & RENDER_CLEAR_DEPTH) && GLIDE_cache.depthwrites == 1;
    if (colourmasked) gr.grColorMask(0, 0);
    if (depthmasked) gr.grDepthMask(0);
    // The far value of the depth compare in use: 0 for the greater compares.
    int64_t function = GLIDE_cache.depthfunction;
    uint32_t far = (function == 4 || function == 6) ? 0 : 0xFFFF;
    // One call writes colour, alpha and depth together, which is why the planes to be kept are
    // masked. Alpha is the top byte: 0x80FF0000 gives 0x80.
    gr.grBufferClear(colour, colour >> 24, far);
    if (colourmasked) gr.grColorMask(1, 0);
    if (depthmasked) gr.grDepthMask(1);
    return 1;
}

uint32_t GLIDE_present()
{
    const GlideApi& gr = GLIDE_library.api;
    gr.grBufferSwap(1);
    // The fog is sent after the swap, so it applies to the frame drawn next.
    gr.grFogColorValue(GLIDE_fog.colour);
    uint8_t table[64];
    if (GLIDE_fog.mode == 2) {
        float span = GLIDE_fog.end - GLIDE_fog.start;
        for (int32_t i = 0; i < 64; ++i) {
            float w = gr.guFogTableIndexToW(i);
            // Linear fog: with start 100 and end 300, w = 150 gives 0.25, stored as 63 after
            // truncation. An end at or before the start gives full fog and avoids dividing by
            // zero.
            float f = span > 0.0f ? (w - GLIDE_fog.start) / span : 1.0f;
            f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            table[i] = static_cast<uint8_t>(f * 255.0f);
        }
        gr.grFogTable(table);
    } else if (GLIDE_fog.mode == 3) {
        gr.guFogGenerateExp2(table, GLIDE_fog.density);
        gr.grFogTable(table);
    }
    return 1;
}

uint32_t GLIDE_drawtriangles(ScreenVertex* vertices, uint32_t count)
{
    // Static so that its storage is reused from call to call. The caller's vertices are left
    // unchanged, unlike in D3D_drawtriangles.
    static std::vector<HostGrVertex> converted;
    uint32_t total = 3 * count;
    converted.resize(total);
    const GlideCache& c = GLIDE_cache;
    for (uint32_t i = 0; i < total; ++i) {
        const ScreenVertex& s = vertices[i];
        HostGrVertex& g = converted[i];
        g = HostGrVertex{};
        g.x = s.x;
        g.y = s.y;
        g.z = s.z;
        // Glide takes colours as floats from 0 to 255: 0x80FF4000 becomes alpha 128, red 255,
        // green 64 and blue 0.
        g.r = static_cast<float>((s.colour >> 16) & 0xFF);
        g.g = static_cast<float>((s.colour >> 8) & 0xFF);
        g.b = static_cast<float>(s.colour & 0xFF);
        g.a = static_cast<float>(s.colour >> 24);
        g.ooz = s.z != 0.0f ? 1.0f / s.z : 0.0f;
        g.oow = s.rhw;
        g.tmuvtx[0] = HostGrTmuVertex{s.u * c.sfactor, s.v * c.tfactor, s.rhw};
    }
    RAST_glidevertexsnap(converted.data(), total);
    const GlideApi& gr = GLIDE_library.api;
    for (uint32_t i = 0; i < total; i += 3) {
        // The second unit gets the first one's coordinates, copied after the snap so that both
        // hold the same values.
        if (GLIDE_board.units > 1)
            for (uint32_t k = 0; k < 3; ++k)
                converted[i + k].tmuvtx[1] = converted[i + k].tmuvtx[0];
        gr.grDrawTriangle(&converted[i], &converted[i + 1], &converted[i + 2]);
    }
    return 1;
}
