// pigskinsw's sky and weather images: a hostile entry taken as the sky's
// picture and as the rain's and the snow's, each object drawn twice (the
// particles placed, then moved) from a camera above the field, and
// destroyed.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "game/records/setup.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/archive.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Stores the input as member 1 of a two-member archive and takes each weather kind through create,
// two draws and destroy on one shared ordering table. The input's length also picks the view
// angle, wind and random seed, so the same input repeats the same run. Layer, table and pages are
// made anew for each call and released at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    std::vector<devdata::ArchiveMember> members(2, devdata::stored_member({}));
    members[1] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("holding.dat", archive.data(), archive.size());

    constexpr uint16_t W = 96, H = 64;
    RAST_targetdepth = 8;
    RAST_initspans();
    SW_initpages(0);
    OBJ_settypetable(&OBJ_gametypetable);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    const ArchiveHandle handle = ARC_open("holding.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    const DisplaySettings saveddisplay = DISP_settings;
    DISP_settings.width = W;
    DISP_settings.height = H;
    std::vector<uint8_t> screen(W * H);
    RAST_target = {screen.data(), W, W, H};
    RAST_clipright = W;
    RAST_clipbottom = H;
    OrderingTable* table = RENDER_createotable(32, 1);
    Viewport view{nullptr, 48, W, H, 0, 0, W, H};
    view.table = table;
    view.groundtop = H / 2;
    // The cast keeps the low 16 bits, so the angle wraps: 2000 bytes give 74000, which becomes
    // 8464.
    view.anglez = static_cast<uint16_t>(size * 37);
    VIEW_current = &view;
    // Keeps the wind between 0 and 3; 7 bytes give 3.
    GAME_conditions.windstrength = static_cast<uint16_t>(size & 3);
    RAND_setseed(static_cast<uint32_t>(size));
    WX_enable(1);
    WX_setfocus(0);
    MTX_beginframe();
    const FixVec away = {0, 0, 400 << 16};
    MTX_translate(&away);
    for (uint8_t kind : {WX_SKY, WX_RAIN, WX_SNOW}) {
        const WeatherCreate record = {handle, 1, kind, 0};
        // Without a table no object is made, so each kind is skipped and the cleanup below still
        // runs.
        DisplayObject* object = table ? OBJ_create(layer, WX_TYPE, &record) : nullptr;
        if (!object) continue;
        // Both draws use the same object, so the second, with 3 ticks, starts from the state the
        // first left.
        for (uint32_t ticks : {1u, 3u}) {
            VIEW_frameticks = ticks;
            RENDER_resetcallbacks();
            // Empties the table before each draw, or the shapes of the previous one would be drawn
            // again.
            SW_cleartable(SW_table(table));
            OBJ_draw(object, table);
            SW_drawtable(SW_table(table));
        }
        OBJ_destroy(layer, object);
    }
    WX_enable(0);
    // The view and the pixels are locals, so the globals must let go of them before the function
    // returns.
    VIEW_current = nullptr;
    RAST_target = {};
    if (table) RENDER_destroyotable(table);
    OBJ_shutdown();
    ARC_close(handle);
    SW_freepages();
    DISP_settings = saveddisplay;
    return 0;
}
