// pigskinsw's detail settings: the screen sizes the form offers by the
// display's modes (lowering a stored size it cannot offer), and the machine
// test on injected frame times (steady 12 frames a second climbs to the last
// preset, a first failing score measures again before stepping back, unsteady
// measurements are taken again while the settle count lasts); and the form
// in a whole program run, its AUTO DETECT row disabled.
#include "devdata/demoset.h"
#include "frontend/controls.h"
#include "frontend/mainmenu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/sw/swdetail.h"
#include "frontend/usersettings.h"
#include "graphics/win2d.h"
#include "host/hostfs.h"
#include "platform/task.h"
#include "softbuild/display.h"
#include "support/apprun.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftDetailForm, SizesOfferedFollowTheDisplayAndLowerAStoredSize)
{
    struct Case {
        std::vector<uint16_t> widths; // modes the display runs at both depths
        uint16_t stored;
        uint32_t offered;
        uint16_t keptwidth, keptheight;
    };
    const Case cases[] = {
        {{640, 800, 1024}, 1024, 3, 1024, 768},
        {{640, 800}, 1024, 2, 800, 600},
        {{640, 800}, 800, 2, 800, 600},
        {{640}, 800, 1, 640, 480},
        {{640}, 1024, 1, 640, 480},
    };
    UserSettings kept = FE_usersettings;
    for (const Case& c : cases) {
        WIN_modelist = {};
        for (uint16_t width : c.widths)
            WIN_modelist.modes[WIN_modelist.count++] = {width, static_cast<uint16_t>(width * 3 / 4), 8, 60, 0};
        FE_defaultrecord(&FE_usersettings);
        USET_setu16(USET_SCREENWIDTH, c.stored);
        USET_setu16(USET_SCREENHEIGHT, static_cast<uint16_t>(c.stored * 3 / 4));
        EXPECT_EQ(DETAIL_offersizes(), c.offered) << c.widths.size() << " modes, " << c.stored;
        EXPECT_EQ(USET_u16(USET_SCREENWIDTH), c.keptwidth) << c.widths.size() << " modes, " << c.stored;
        EXPECT_EQ(USET_u16(USET_SCREENHEIGHT), c.keptheight) << c.widths.size() << " modes, " << c.stored;
    }
    WIN_modelist = {};
    FE_usersettings = kept;
}

class SoftMachineTest : public ::testing::Test {
protected:
    UserSettings kept;
    void SetUp() override
    {
        support::heap_start();
        kept = FE_usersettings;
        FE_defaultrecord(&FE_usersettings);
        DETAIL_test = {};
        DETAIL_test.settle = DETAIL_SETTLE;
        DETAIL_applypreset(0);
    }
    void TearDown() override
    {
        FE_usersettings = kept;
        DETAIL_test = {};
        support::heap_stop(true);
    }
    // One measurement of all eight views at a steady frame time; the last
    // answer of the test.
    static int32_t measure(uint32_t milliseconds)
    {
        int32_t answer = 1;
        for (uint32_t i = 0; i < DETAIL_VIEWS * DETAIL_SAMPLES && answer; i++)
            answer = DETAIL_testframetime(milliseconds);
        return answer;
    }
};

TEST_F(SoftMachineTest, SteadyTwelveFramesASecondEndsOnTheLastPreset)
{
    // 83 ms a frame is 12.05 frames a second: every preset passes.
    for (uint32_t preset = 0; preset + 1 < DETAIL_PRESETS; preset++) {
        EXPECT_EQ(DETAIL_test.preset, preset);
        EXPECT_EQ(measure(83), 1) << preset;
    }
    EXPECT_EQ(measure(83), 0);
    EXPECT_EQ(DETAIL_test.preset, DETAIL_PRESETS - 1);
    EXPECT_EQ(DETAIL_test.finished, 1);
    EXPECT_EQ(USET_u8(USET_PLAYERS), 1);
    EXPECT_EQ(USET_u8(USET_SHADOWS), 1);
    EXPECT_EQ(USET_u8(USET_STADIUM), 1);
    EXPECT_EQ(DETAIL_testframetime(83), 0) << "a finished test stays finished";
}

TEST_F(SoftMachineTest, AFirstFailingScoreMeasuresAgainBeforeSteppingBack)
{
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(measure(83), 1);
    ASSERT_EQ(DETAIL_test.preset, 3u);
    // 84 ms is 11.9 frames a second: measured once more on the same preset.
    EXPECT_EQ(measure(84), 1);
    EXPECT_EQ(DETAIL_test.preset, 3u);
    EXPECT_EQ(DETAIL_test.steppeddown, 1);
    // A pass in between clears the flag and moves on.
    EXPECT_EQ(measure(83), 1);
    EXPECT_EQ(DETAIL_test.preset, 4u);
    EXPECT_EQ(DETAIL_test.steppeddown, 0);
    EXPECT_EQ(measure(84), 1);
    EXPECT_EQ(measure(84), 0);
    EXPECT_EQ(DETAIL_test.preset, 3u) << "one preset back";
    EXPECT_EQ(DETAIL_test.finished, 1);
    EXPECT_EQ(USET_u8(USET_PLAYERS), DETAIL_presets[3].players);
    EXPECT_EQ(USET_u8(USET_SHADOWS), DETAIL_presets[3].shadows);
    EXPECT_EQ(USET_u8(USET_STADIUM), DETAIL_presets[3].field);

    // Failing twice on the first preset stays on it.
    DETAIL_test = {};
    EXPECT_EQ(measure(200), 1);
    EXPECT_EQ(measure(200), 0);
    EXPECT_EQ(DETAIL_test.preset, 0u);
}

TEST_F(SoftMachineTest, UnsteadySamplesAreTakenAgainWhileTheSettleCountLasts)
{
    // The first two samples of each ten are not looked at.
    const uint32_t steady[DETAIL_SAMPLES] = {900, 5, 80, 80, 80, 80, 80, 80, 80, 80};
    for (uint32_t ms : steady)
        DETAIL_testframetime(ms);
    EXPECT_EQ(DETAIL_test.view, 1u);
    EXPECT_FLOAT_EQ(DETAIL_test.rates[0], 8000.0f / 640.0f);
    // 59 < 80 x 0.75: dropped three times, then counted.
    const uint32_t unsteady[DETAIL_SAMPLES] = {80, 80, 80, 80, 59, 80, 80, 80, 80, 80};
    for (int32_t settle = DETAIL_SETTLE; settle > 0; settle--) {
        for (uint32_t ms : unsteady)
            DETAIL_testframetime(ms);
        EXPECT_EQ(DETAIL_test.view, 1u) << settle;
        EXPECT_EQ(DETAIL_test.settle, settle - 1);
    }
    for (uint32_t ms : unsteady)
        DETAIL_testframetime(ms);
    EXPECT_EQ(DETAIL_test.view, 2u);
    EXPECT_FLOAT_EQ(DETAIL_test.rates[1], 8000.0f / 619.0f);
    EXPECT_STREQ(DETAIL_testcamera()->camera, "BLIMP");
}

// The program on the demo set with the real front end: once the main menu
// runs, a task opens DETAIL SETTINGS as its row does and, with the form
// running, reads its last row.
struct FormSeen {
    bool opened = false, seen = false;
    std::string label;
    int32_t enabled = -1;
    uint8_t flags = 0;
};
FormSeen formseen;

bool running(const char* title)
{
    const ScreenDescriptor* screen = SCREEN_current();
    return screen && screen->title && std::string(screen->title) == title && SCREEN_manager->state == SCREEN_RUNNING;
}

void lookatform(Task*)
{
    if (!formseen.opened && running("MAINmenu")) {
        formseen.opened = true;
        FE_detailsettings();
    }
    if (formseen.seen || !running("DETAILsetting")) return;
    formseen.seen = true;
    MenuItem* last = UI_menuitematrow(UI_focus(), 6);
    if (!last) return;
    formseen.label = last->label;
    formseen.enabled = UI_menuitemenabled(UI_focus(), last);
    formseen.flags = last->flags;
}

class SoftDetailRun : public AppRunBase {
protected:
    void SetUp() override
    {
        original = HOST_settings();
        set = support::make_temp_dir("softdetail");
        std::string error;
        ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
        HostSettings settings = original;
        settings.home = set.string();
        settings.disc = (set / devdata::DEMO_DISC).string();
        settings.disc_label = devdata::DEMO_DISC;
        HOST_setsettings(settings);
        HOST_fsreset();
        AppRunBase::SetUp();
        // The run's folder is the demo set, its archives as the set writes them.
        ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
        GAME_frontend = FE_mode;
        formseen = {};
    }
    void TearDown() override
    {
        AppRunBase::TearDown();
        HOST_setsettings(original);
        HOST_fsreset();
        std::filesystem::remove_all(set);
    }
    void stopdisplay() override { SW_shutdowndisplay(); }
    HostSettings original;
    std::filesystem::path set;
};

TEST_F(SoftDetailRun, AutoDetectIsShownDisabled)
{
    // The look is a task of the front end's, added as it starts.
    GAME_frontend = [](int32_t slots) {
        TASK_add(lookatform, 1, 0);
        return FE_mode(slots);
    };
    EXPECT_EQ(run(600), 0);
    ASSERT_TRUE(formseen.seen) << "DETAILsetting never ran";
    EXPECT_EQ(formseen.label, "AUTO DETECT");
    EXPECT_EQ(formseen.enabled, 0);
    EXPECT_TRUE(formseen.flags & UI_ITEMSKIP) << "the cursor passes over it";
}

} // namespace
