// pigskinsw's ground and props on the demo data set, for the scene tests and
// the scene benchmark: a temporary folder mounted as drive T: with the
// program's own "model01.dat" and the shared "holding.dat" and "igt.dat",
// heap 0, an 8-bit target in memory with the game colour table, the in-game
// type table, the main viewport of 32 buckets with the kick-off camera, and
// grass, markings, both end zones, stands, both goalposts, the ball, the sky
// and rain or snow.  A frame is the viewport's drawing as the frame render
// does it, without the display: camera, table, depth sort, buckets.
#pragma once

#include "devdata/demoset.h"
#include "game/records/setup.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/palette.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "onfield/camera.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "platform/rawfile.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/fieldmap.h"
#include "scene/frame.h"
#include "scene/model.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "softbuild/field.h"
#include "softbuild/model.h"
#include "softbuild/otable.h"
#include "softbuild/palette.h"
#include "softbuild/texstore.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace swtest {

// The game colour nearest to a colour, by the sum of squared differences.
inline uint8_t nearestgamecolour(int32_t red, int32_t green, int32_t blue)
{
    const uint8_t* colours = SW_gamecolours();
    int32_t best = INT32_MAX, found = 0;
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t dr = colours[3 * i] - red, dg = colours[3 * i + 1] - green, db = colours[3 * i + 2] - blue;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < best) best = d, found = i;
    }
    return uint8_t(found);
}

struct SoftSceneConditions {
    uint8_t precipitation = WX_RAIN; // WX_RAIN, WX_SNOW, or WX_SKY for none
    uint16_t sky = devdata::DEMO_SWSKIES + 1;
    uint16_t grass = 1; // the grass set, 0-4 (1 plain grass)
    uint32_t teams[2] = {1, 2};
    uint32_t seed = 1999;
    uint8_t ground = 104; // the clear colour under everything
    uint16_t focal = 0;   // the main view's; 0 for three quarters of the width
};

class SoftSceneRig {
public:
    SoftSceneRig(uint16_t w, uint16_t h) : width(w), height(h), screen(size_t{w} * h)
    {
        HOST_fsreset();
        dir = support::make_temp_dir("softscene");
        HostDriveInfo drive;
        drive.letter = 'T';
        drive.root = dir.string();
        drive.label = "TESTVOL";
        drive.sector_size = 512;
        HOST_fsadddrive(drive);
        HOST_fssetcurrentdir("T:\\");
        support::write_file(dir / "holding.dat", devdata::demo_archive("holding.dat"));
        support::write_file(dir / "igt.dat", devdata::demo_archive("igt.dat"));
        support::write_file(dir / "model01.dat", devdata::demo_swmodels());
        support::heap_start(48 << 20, 8192);
        PAL_init();
        FILE_init(0, 0);
        HOST_setcommandline("pigskinsw.exe");
        DISC_init(30, 1, 12, 12);
        ARC_init(32);
        saveddisplay = DISP_settings;
        DISP_settings.width = width;
        DISP_settings.height = height;
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        PAL_setdisplay(0, 256, reinterpret_cast<const Rgb8*>(SW_gamecolours()), 0);
    }
    ~SoftSceneRig()
    {
        teardown();
        for (ArchiveHandle* a : {&holding, &igt, &models})
            if (*a != ARC_NONE) ARC_close(*a);
        SW_freepages();
        DISP_settings = saveddisplay;
        RAST_target = {};
        ARC_init(32);
        DISC_shutdown();
        FILE_shutdown();
        rawshutdown();
        HOST_setcommandline(nullptr);
        PAL_shutdown();
        support::heap_stop(true);
        HOST_fsreset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    SoftSceneRig(const SoftSceneRig&) = delete;
    SoftSceneRig& operator=(const SoftSceneRig&) = delete;

    // A file of the scene's folder, which is the current one.
    void put(const char* name, const std::vector<uint8_t>& bytes) const { support::write_file(dir / name, bytes); }

    // Builds the scene; false when a step failed.
    bool build(const SoftSceneConditions& c)
    {
        if (!begin(c)) return false;
        kickoffcamera();

        const int32_t grass = devdata::DEMO_SWGRASS + 3 * int32_t(c.grass);
        if (!surface(FIELD_TURF, holding, grass, 512, 480, 0, 0)) return fail("grass");
        for (int32_t end = 0; end < 2; ++end)
            if (!endzone(end)) return fail("end zone");
        if (!surface(FIELD_MARKINGS, holding, 0, 512, 480, 0, 0)) return fail("markings");
        // Stands round the field, the goalposts on the end lines, the ball
        // teed up on the kicking side's 35.
        if (!model(devdata::DEMO_SWSTANDS[0], 8, 0, 0, 0)) return fail("stands");
        if (!model(3, 8, 0, 60 * YARD, 0)) return fail("goalposts");
        DisplayObject* far = model(3, 8, 0, -60 * YARD, 0);
        if (!far) return fail("goalposts");
        MODEL_setangles(far, 0, 0, 2048);
        ball = model(0, 7, 0, -15 * YARD, YARD / 8, devdata::DEMO_SWBALLFINE);
        if (!ball) return fail("ball");
        return weather(c.precipitation != WX_SKY);
    }

    // The archives, the seed and wind, the type table, the main viewport
    // (focal length from the conditions) and its display layer; the scene's
    // objects come after.
    bool begin(const SoftSceneConditions& c)
    {
        conditions = c;
        RAND_setseed(c.seed);
        GAME_conditions.winddirection = 512;
        GAME_conditions.windstrength = 12;
        holding = ARC_open("holding.dat", 1080);
        igt = ARC_open("igt.dat", 50100);
        models = ARC_open("model01.dat", 3528);
        if (holding == ARC_NONE || igt == ARC_NONE || models == ARC_NONE) return fail("archives");
        built = true;
        OBJ_settypetable(&OBJ_gametypetable);
        const ViewportInit init = {width, height, 8, 11, 0, 0, width, 0};
        VIEW_init(&init);
        view = VIEW_create(4, 5);
        if (!view) return fail("view");
        VIEW_setposition(view, 0, 0);
        VIEW_setsize(view, width, height);
        view->focal = c.focal ? c.focal : uint16_t(width * 3 / 4);
        view->depthlevel = VIEW_depthlevel(view->focal);
        VIEW_setcallback(view, CAM_frame, &CAM_main);
        layer = OBJ_createlayer(0, 0, nullptr);
        if (!layer) return fail("layer");
        VIEW_setdisplaylayer(view, layer);
        return true;
    }

    // An end zone of the conditions' teams (0 the far one, 1 the near one,
    // turned half a turn) as the game lays them out, cells of 256 x 256;
    // mirror flags given turn it further.
    DisplayObject* endzone(int32_t end, uint16_t mirror = 0)
    {
        const int32_t first = devdata::DEMO_SWENDZONES + 3 * int32_t(conditions.teams[end]);
        const uint16_t flags = uint16_t((end ? FIELD_MIRRORX | FIELD_MIRRORY : 0) ^ mirror);
        return surface(FIELD_TURF, igt, first, 256, 256, flags, end ? -ENDZONE : ENDZONE);
    }

    // The conditions' sky and, when asked, their rain or snow.
    bool weather(bool falling)
    {
        const WeatherCreate sky = {holding, conditions.sky, WX_SKY, 0};
        if (!OBJ_create(layer, WX_TYPE, &sky)) return fail("sky");
        if (falling) {
            const uint16_t entry =
                conditions.precipitation == WX_SNOW ? uint16_t(devdata::DEMO_SWSNOW) : uint16_t(devdata::DEMO_SWRAIN);
            const WeatherCreate fall = {holding, entry, conditions.precipitation, 0};
            if (!OBJ_create(layer, WX_TYPE, &fall)) return fail("weather");
            WX_enable(1);
        }
        return true;
    }

    // The kick-off camera: behind one end zone, looking down the field,
    // tilted little enough for the sky tiles to show above the stands.
    void kickoffcamera()
    {
        CAM_main = {};
        CAM_main.viewport = view;
        CAM_main.mode = -1;
        CAM_main.flags = CAMF_FIXED;
        CAM_main.y = -80 * YARD;
        CAM_main.z = 22 * YARD;
        CAM_main.orientation[0] = 1024 + 100;
    }

    // One frame of the view, the game clock moved on one tick; the times of
    // the set-up (camera, objects' draws, depth sort) and of the drawing
    // (the buckets: projection and filling) are kept.
    void frame()
    {
        std::fill(screen.begin(), screen.end(), conditions.ground);
        RAST_target = {screen.data(), int32_t(width), width, height};
        VIEW_frameticks = 1;
        VIEW_current = view;
        FIELD_groundview = view;
        const auto started = std::chrono::steady_clock::now();
        VIEW_setupcamera(view);
        SoftOrderingTable* table = SW_table(view->table);
        RENDER_resetcallbacks();
        SW_cleartable(table);
        OBJ_drawlayer(view->layer, view->table);
        SW_sortdepthlist(table);
        const auto laid = std::chrono::steady_clock::now();
        SW_drawtable(table);
        const auto drawn = std::chrono::steady_clock::now();
        VIEW_current = nullptr;
        setupms = std::chrono::duration<double, std::milli>(laid - started).count();
        drawms = std::chrono::duration<double, std::milli>(drawn - laid).count();
    }

    // The colour the frame is cleared to from the next frame on.
    void clearcolour(uint8_t colour) { conditions.ground = colour; }

    // The frame in colours of the game colour table.
    std::vector<uint8_t> rgb() const
    {
        const uint8_t* colours = SW_gamecolours();
        std::vector<uint8_t> out;
        out.reserve(screen.size() * 3);
        for (uint8_t index : screen)
            out.insert(out.end(), colours + 3 * index, colours + 3 * index + 3);
        return out;
    }

    // The same frame as 0xRRGGBB words, as the golden images hold it.
    std::vector<uint32_t> packedrgb() const { return packed(rgb()); }

    static std::vector<uint32_t> packed(const std::vector<uint8_t>& rgb)
    {
        std::vector<uint32_t> out;
        out.reserve(rgb.size() / 3);
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            out.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
        return out;
    }

    void teardown()
    {
        if (!built) return;
        built = false;
        WX_enable(0);
        FIELD_groundview = nullptr;
        VIEW_current = nullptr;
        VIEW_shutdown();
        OBJ_shutdown();
    }

    const uint16_t width, height;
    std::vector<uint8_t> screen;
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* ball = nullptr;
    double setupms = 0.0, drawms = 0.0;
    ArchiveHandle holding = ARC_NONE, igt = ARC_NONE, models = ARC_NONE;
    const char* failed = nullptr; // the step build stopped at

private:
    bool fail(const char* step)
    {
        failed = step;
        return false;
    }

    static constexpr int32_t YARD = 1 << 20;
    static constexpr int16_t ENDZONE = 4224; // an end zone's centre, in the grids' units

    DisplayObject* surface(uint16_t kind, ArchiveHandle archive, int32_t first, uint16_t cellwidth, uint16_t cellheight,
                           uint16_t flags, int16_t y)
    {
        SoftFieldMapCreate record{};
        record.cellwidth = cellwidth;
        record.cellheight = cellheight;
        record.archive = archive;
        record.kind = kind;
        record.mapentry = uint16_t(first + 1);
        record.tileentry = uint16_t(first);
        record.colour = 31;
        record.flags = flags;
        DisplayObject* object = OBJ_create(layer, FMAP_TYPE, &record);
        if (!object || FIELD_instance(object)->kind != kind) return nullptr;
        if (y) {
            FIELD_instance(object)->originy = int16_t(FIELD_instance(object)->originy + y);
            FIELD_placegrid(FIELD_instance(object));
        }
        return object;
    }
    // A model of the archive at a field position, at scale times the
    // default (divided by fine).
    DisplayObject* model(uint32_t entry, int32_t scale, int32_t x, int32_t y, int32_t z, int32_t fine = 1)
    {
        const ModelCreate record = {0, 0, nullptr, entry, models};
        DisplayObject* object = OBJ_create(layer, MODEL_TYPE, &record);
        if (!object || !MODEL_soft(object)->file) return nullptr;
        const int32_t s = 0xD555 * scale / fine;
        MODEL_setscale(object, s, s, s);
        object->x = x;
        object->y = y;
        object->z = z;
        MODEL_setdirty(object);
        return object;
    }

    std::filesystem::path dir;
    SoftSceneConditions conditions;
    DisplaySettings saveddisplay{};
    bool built = false;
};

} // namespace swtest
