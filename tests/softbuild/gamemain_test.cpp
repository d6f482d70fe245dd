// pigskinsw's game main as a whole program run in the test process: the
// start-up and shutdown in their order, seen through the placeholder calls and
// the state each step leaves.
#include "devdata/loaddata_writer.h"
#include "frontend/menuctl.h"
#include "graphics/win2d.h"
#include "platform/mode.h"
#include "raster/setup.h"
#include "softbuild/display.h"
#include "softbuild/texstore.h"
#include "softbuild/text.h"
#include "support/apprun.h"
#include "support/support.h"

namespace {

using Entries = std::vector<std::string>;

class SoftGameMain : public AppRunBase {
protected:
    void SetUp() override
    {
        AppRunBase::SetUp();
        // The built-in font is read at each switch of type table.
        support::write_file(programfolder / "loaddata.dat", devdata::make_loaddata(devdata::loaddata_entries()));
    }
    void stopdisplay() override { SW_shutdowndisplay(); }
};

// A step whose service is built for real shows as the state it leaves: each
// is marked "[name]" before the first noted call at which it holds (marks
// first seen at the same call come in this order).
struct Probe {
    const char* mark;
    std::function<bool()> holds;
};

TEST_F(SoftGameMain, StartsUpAndShutsDownInOrder)
{
    UI_setmenuflags(0); // seen when game main sets them
    bool displayseen = false, heapseen = false, timerseen = false;
    const std::vector<Probe> probes = {
        {"[heap]",
         [&] {
             HeapStats s;
             return heapseen = MEM_stats(&s);
         }},
        {"[running]", [] { return AppState == APP_RUNNING; }},
        {"[display 640x480x16, 16-bit pages]",
         [&] {
             return displayseen = WIN_mode.width == 640 && WIN_mode.height == 480 && RAST_targetdepth == 16 &&
                                  SW_store.pagebytes == 131072;
         }},
        {"[timer]", [&] { return timerseen = TICK_rate == GAME_TICKRATE; }},
        {"[store]", [] { return GAME_moderecord.storeopen == 1; }},
        {"[menu flags 22]", [] { return UI_menuflags() == 22; }},
        {"[input]", [] { return CTRL_started == 1; }},
        // The font's image goes with the display, before the heap it lies in.
        {"[display gone]", [&] { return displayseen && !WIN_objects.directdraw && SW_font.image == nullptr; }},
        {"[heap gone]",
         [&] {
             HeapStats s;
             return heapseen && !MEM_stats(&s);
         }},
        {"[timer gone]", [&] { return timerseen && TICK_rate == 0; }},
    };
    std::vector<bool> seen(probes.size(), false);
    Entries merged;
    auto look = [&] {
        for (size_t p = 0; p < probes.size(); p++)
            if (!seen[p] && probes[p].holds()) {
                seen[p] = true;
                merged.push_back(probes[p].mark);
            }
    };
    ASSERT_EQ(run(12,
                  [&](const std::string& entry) {
                      look();
                      // One entry for the front end's frames.
                      if (merged.back() != entry || entry.rfind("FE_mode(", 0) != 0) merged.push_back(entry);
                  }),
              0);
    look();
    const Entries expected = {"[heap]",
                              "[running]",
                              "[display 640x480x16, 16-bit pages]",
                              "[timer]",
                              "FE_preloadteampics(0)",
                              "FE_preloadteampics(0)",
                              "[store]",
                              "[menu flags 22]",
                              "[input]",
                              "FE_mode(2)",
                              "[display gone]",
                              "[heap gone]",
                              "[timer gone]"};
    EXPECT_EQ(merged, expected) << ::testing::PrintToString(merged);
    EXPECT_EQ(only({"FE_mode("}).size(), 4u) << "eight frames of splash screens, then the front end";
    EXPECT_EQ(AppState, APP_QUIT);
    EXPECT_EQ(HOST_mainwindow(), nullptr);
}

} // namespace
