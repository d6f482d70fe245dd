// The set-up of pigskinsw's scene-part tests: an in-game archive of the
// test's entries, an 8-bit target of 160 x 120, the texture pages, the span
// routines, the in-game type table with a layer, and a viewport with its
// ordering table of 32 buckets.
#pragma once

#include "devdata/archive_writer.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "host/log.h"
#include "platform/filetest.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace swtest {

constexpr uint32_t W = 160, H = 120;
// 1.0 in 16.16 fixed point: 5 * ONE / 2 is 2.5.
constexpr int32_t ONE = 65536;
constexpr uint8_t BACKGROUND = 0xEE;

// A test's pixels take two steps: hung() only fills the table's buckets, and screen changes once
// the test has the table drawn; drawn() and pixel() then read it back.
class SceneParts : public filetest::DriveT {
protected:
    // The archive's entries, set before SetUp runs.
    std::vector<devdata::ArchiveMember> members;

    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20, 4096);
        put("holding.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("holding.dat", static_cast<uint32_t>(members.size()) * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        // DISP_settings is global and outlives the fixture, so TearDown needs the old value to put
        // back.
        saveddisplay = DISP_settings;
        DISP_settings.width = W;
        DISP_settings.height = H;
        screen.assign(W * H, BACKGROUND);
        // The target points into the vector's own storage, so screen must not be resized after
        // this; clear() refills it in place.
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        RENDER_resetcallbacks();
        table = RENDER_createotable(32, 1);
        ASSERT_NE(table, nullptr);
        view.table = table;
        VIEW_current = &view;
        SW_initdepthlist();
        MTX_beginframe();
        // Capture starts last, so a test's log holds nothing from the set-up above.
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        SW_freedepthlist();
        // The view still holds the table's address, so it stops being current before the table is
        // destroyed.
        VIEW_current = nullptr;
        RENDER_destroyotable(table);
        OBJ_shutdown();
        SW_freepages();
        DISP_settings = saveddisplay;
        RAST_target = {};
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // What the object's draw hangs, by bucket.
    std::vector<uint32_t> hung(DisplayObject* object)
    {
        // Emptying the table first leaves only this object's records. The buckets come back in
        // ascending order, each once however many records it holds, and none if nothing was hung.
        RENDER_resetcallbacks();
        SW_cleartable(SW_table(table));
        OBJ_draw(object, table);
        std::vector<uint32_t> buckets;
        for (uint32_t b = 0; b < SW_MAXBUCKETS; ++b)
            if (SW_table(table)->heads[b]) buckets.push_back(b);
        return buckets;
    }
    void clear() { std::fill(screen.begin(), screen.end(), BACKGROUND); }
    // A pixel drawn in colour 0xEE counts as untouched, so tests need other colours.
    long drawn() const { return static_cast<long>(W * H) - std::count(screen.begin(), screen.end(), BACKGROUND); }
    // x must be 0 to 159 and y 0 to 119; (3, 2) reads byte 2 * 160 + 3 = 323.
    uint8_t pixel(int32_t x, int32_t y) const
    {
        return screen[static_cast<uint32_t>(y) * W + static_cast<uint32_t>(x)];
    }

    ArchiveHandle archive = ARC_NONE;
    DisplayLayer* layer = nullptr;
    std::vector<uint8_t> screen;
    Viewport view{nullptr, 80, W, H, 0, 0, W, H};
    OrderingTable* table = nullptr;
    DisplaySettings saveddisplay{};
};

} // namespace swtest
