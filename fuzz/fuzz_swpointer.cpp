// pigskinsw's edge-pointer images: a hostile entry taken as each of the five
// images of the set (the last gives the pointers' size), a pointer made
// from it and drawn toward targets in every direction, then recoloured,
// destroyed and the set freed.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "platform/archive.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/pointer.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Packs the input into an archive whose members are all identical copies, then sets up by hand the
// renderer state a frame would have: target, clip edges, viewport and matrix. The pointer code
// finds that state through globals, some of which point at locals here, so the end of the function
// clears those and restores the display settings before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    std::vector<devdata::ArchiveMember> members(SW_POINTERIMAGES, devdata::stored_member({}));
    for (auto& member : members)
        member = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("model01.dat", archive.data(), archive.size());

    constexpr uint16_t W = 96, H = 64;
    RAST_targetdepth = 8;
    RAST_initspans();
    SW_initpages(0);
    const ArchiveHandle handle = ARC_open("model01.dat", SW_POINTERIMAGES * devdata::ARCHIVE_ENTRYBYTES);
    // The settings are global and outlive this call, so they are put back at the end for the next
    // input.
    const DisplaySettings saveddisplay = DISP_settings;
    DISP_settings.width = W;
    DISP_settings.height = H;
    std::vector<uint8_t> screen(W * H);
    RAST_target = {screen.data(), W, W, H};
    RAST_clipright = W;
    RAST_clipbottom = H;
    Viewport view{nullptr, 48, W, H, 0, 0, W, H};
    VIEW_current = &view;
    MTX_beginframe();
    const FixVec away = {0, 0, 400 << 16};
    MTX_translate(&away);

    EDGE_loadimage(handle, 0);
    // Both objects are plain locals, not made through OBJ_create, so the instance is attached by
    // hand before EDGE_create, and EDGE_destroy is called directly.
    DisplayObject pointer{}, target{};
    SoftEdgePointer instance{};
    pointer.instance = &instance;
    EDGE_create(&pointer, nullptr);
    SCENE_setpointertarget(&pointer, &target);
    EDGE_setbox(&pointer, 10, 8);
    for (int32_t x : {-3000, 0, 3000})
        for (int32_t y : {-3000, 0, 3000}) {
            target.x = x << 16;
            target.y = y << 16;
            FX_drawpointer(&pointer);
        }
    // The remainder gives a colour number from 0 to 6 that depends on the input's length; 20 bytes
    // give 6.
    EDGE_setcolour(&pointer, int32_t(size % 7), {0, 0, 0, -1});
    FX_drawpointer(&pointer);
    EDGE_destroy(&pointer);
    // The images go only after the pointer made from them is destroyed.
    EDGE_freeimage();

    VIEW_current = nullptr;
    RAST_target = {};
    ARC_close(handle);
    SW_freepages();
    DISP_settings = saveddisplay;
    return 0;
}
