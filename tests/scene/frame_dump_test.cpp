// A headless run of the frame render over the Direct3D back end and the host's
// display stand-in with PIGSKIN_DUMP set: coloured quads of a display object,
// sorted by an ordering table and drawn through a viewport, reach the dumped
// frame files.
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/registry.h"
#include "host/settings.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "scene/frame.h"
#include "support/display_rig.h"
#include "support/heap_fixture.h"
#include "support/ppm.h"
#include "support/screen_fixtures.h"
#include "support/support.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// Quads of one display object: a far red one, a near green one over its right
// half, and a blue one reaching past the viewport's right edge.
struct QuadSpec {
    int32_t x0, y0, x1, y1;
    uint8_t red, green, blue;
    uint32_t bucket;
};
const QuadSpec QUADS[] = {
    {100, 100, 300, 200, 255, 0, 0, 900},
    {200, 150, 400, 250, 0, 255, 0, 20},
    {450, 300, 700, 400, 0, 0, 255, 500},
};

void quadcallback(void*)
{
    for (const QuadSpec& q : QUADS) {
        auto* p = reinterpret_cast<PacketQuad*>(RENDER_allocpacket(nullptr, PACKET_FLATQUAD));
        const int32_t depth = 100 << 16;
        const PacketPoint corners[4] = {{q.x0 << 16, q.y0 << 16, depth},
                                        {q.x1 << 16, q.y0 << 16, depth},
                                        {q.x1 << 16, q.y1 << 16, depth},
                                        {q.x0 << 16, q.y1 << 16, depth}};
        std::memcpy(p->points, corners, sizeof corners);
        p->colour = {q.red, q.green, q.blue, 255};
        RENDER_insert(VIEW_current->table, &p->head, q.bucket);
    }
}

void quaddraw(DisplayObject* object, OrderingTable* table)
{
    // Layer 2 of a viewport's table orders what its callbacks insert.
    RENDER_adddrawcallback(table, quadcallback, object, 2);
}

DisplayObjectTypeTable quadtable()
{
    DisplayObjectTypeTable table = {4, 4, {}};
    table.types[0] = {4, 4, nullptr, nullptr, nullptr, quaddraw};
    return table;
}

const DisplayObjectTypeTable QUADTABLE = quadtable();

class FrameDumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wasvirtual = HOST_clockisvirtual();
        saved = HOST_settings();
        dump = support::make_temp_dir("framedump");
        HostSettings settings = saved;
        settings.dump = dump.string() + "/";
        settings.virtual_clock = true;
        HOST_setsettings(settings);
        HOST_clocksetvirtual(true, 1000);
        support::heap_start();
        support::display_machine_start();
        savedstate = AppState;
        saveddisplay = DISP_settings;
        AppState = APP_RUNNING;
        DISP_settings.present = 1;
        DISP_settings.fixedmode = 0;
        PENDING_record();
    }

    void TearDown() override
    {
        OBJ_shutdown();
        VIEW_shutdown();
        support::display_machine_stop();
        PENDING_taken();
        AppState = savedstate;
        DISP_settings = saveddisplay;
        support::heap_stop(true);
        HOST_setsettings(saved);
        HOST_clocksetvirtual(wasvirtual, 0);
        std::filesystem::remove_all(dump);
    }

    std::filesystem::path dump;

private:
    bool wasvirtual = false;
    HostSettings saved;
    int32_t savedstate = 0;
    DisplaySettings saveddisplay = {};
};

TEST_F(FrameDumpTest, QuadsThroughAViewportAndAnOrderingTableReachTheDumpedFrames)
{
    ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
    DisplayModeRequest request = {1, 640, 480, 16};
    ASSERT_EQ(RENDER_setmode(&request), 1u);
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, 0, 0, 64);
    OBJ_settypetable(&QUADTABLE);

    // A viewport over (0, 0) - (600, 440) whose top layer clears the screen to
    // the root's colour first.
    ASSERT_NE(support::screen_viewport(600, 440, 1), nullptr);

    const uint32_t frames = 3;
    for (uint32_t i = 0; i < frames; i++)
        VIEW_renderframe();
    EXPECT_EQ(HOST_framecount(), frames);

    support::PpmImage image;
    ASSERT_TRUE(support::ppm_read(dump / "frame000003.ppm", support::PpmKind::binary, &image));
    ASSERT_EQ(image.width, 640u);
    ASSERT_EQ(image.height, 480u);
    auto at = [&](uint32_t x, uint32_t y) { return image.rgb[size_t{y} * image.width + x]; };
    const uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, BACKGROUND = 0x000042;
    EXPECT_EQ(at(10, 10), BACKGROUND);
    EXPECT_EQ(at(150, 120), RED);
    // The near green quad (bucket 20) is drawn after the far red one (900).
    EXPECT_EQ(at(250, 180), GREEN);
    EXPECT_EQ(at(350, 240), GREEN);
    // The blue quad is cut at the viewport's right edge.
    EXPECT_EQ(at(500, 350), BLUE);
    EXPECT_EQ(at(599, 350), BLUE);
    EXPECT_EQ(at(620, 350), BACKGROUND);
    EXPECT_TRUE(std::filesystem::exists(dump / "frame000001.ppm"));
}

} // namespace
