// The option screens pushed on their own: SOUNDoptions (silent ends of the
// range, ESC undoing trial changes, SOUND TYPE without the 3D bit) and the
// front end's DETAILsetting (the resolutions the largest width allows, the
// memory guard of high stadium detail, the sound kept when nothing changes).
#include "devdata/demoset.h"
#include "frontend/mainmenu.h"
#include "frontend/optionscreens.h"
#include "frontend/usersettings.h"
#include "menutest.h"
#include "platform/heap.h"
#include "sound/driver.h"
#include "sound/engine.h"
#include "sound/fx.h"
#include "sound/music.h"
#include "support/menu_clicks.h"

namespace {

using screentest::ScreenTest;
using screentest::script;

class OptionScreens : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadfrontendprims(&front));
        kept = FE_usersettings;
        FE_defaultrecord(&FE_usersettings);
        heapsize = MEM_config.size;
        placement = SND_state.placement;
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        FE_usersettings = kept;
        MEM_config.size = heapsize;
        SND_state.placement = placement;
        ARC_close(front);
        ScreenTest::TearDown();
    }
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_create(screenview, screenview->layer, screen, 80, 2048, 20);
        for (int i = 0; i < 20 && SCREEN_manager->state != SCREEN_RUNNING; i++)
            SCREEN_step();
        ASSERT_EQ(SCREEN_manager->state, SCREEN_RUNNING);
    }
    // A key pressed now, then frames until it has been seen.
    static void key(uint32_t code, uint32_t frames = 6)
    {
        press(code, script.frame, script.frame + 2);
        for (uint32_t i = 0; i < frames && SCREEN_manager; i++)
            SCREEN_step();
    }
    static MenuItem* row(int32_t n) { return UI_menuitematrow(UI_focus(), n); }

    ArchiveHandle front = ARC_NONE;
    UserSettings kept;
    uint32_t heapsize = 0;
    uint32_t placement = 0;
};

} // namespace

TEST_F(OptionScreens, VolumesStopSilentlyAtTheirEnds)
{
    support::MenuClicks clicks(dir);
    auto sounds = [&clicks] { return clicks.moves(); };
    USET_setu8(USET_VOLUME1, 0);
    open(&FE_soundscreen);
    ASSERT_NE(FE_soundvalues(), nullptr);
    sounds();
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(FE_soundvalues()[0], 0);
    EXPECT_EQ(sounds(), 0) << "lowering 0 is silent";
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(FE_soundvalues()[0], 1);
    EXPECT_EQ(sounds(), 1);
    FE_soundvalues()[0] = 127;
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(FE_soundvalues()[0], 127);
    EXPECT_EQ(sounds(), 0) << "raising 127 is silent";
}

TEST_F(OptionScreens, EscUndoesTheTrialAndEnterKeepsIt)
{
    USET_setu8(USET_VOLUME1, 40);
    MUS_setvolume(40);
    open(&FE_soundscreen);
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(MUS_getvolume(), 42) << "the music follows at once";
    key(CTRL_KEY_ESCAPE);
    EXPECT_EQ(MUS_getvolume(), 40);
    EXPECT_EQ(USET_u8(USET_VOLUME1), 40);

    if (SCREEN_manager) SCREEN_destroy();
    open(&FE_soundscreen);
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(USET_u8(USET_VOLUME1), 41);
}

TEST_F(OptionScreens, SoundTypeOffersDsound3dOnlyWithThe3dBit)
{
    SND_state.placement = 0;
    USET_setu8(USET_OUTPUTMODE, 2);
    open(&FE_soundscreen);
    EXPECT_EQ(row(4)->choices->count, 3);
    EXPECT_EQ(row(4)->choices->current, 1) << "MONO";
    SCREEN_destroy();
    SND_state.placement = SND_DRIVER3D;
    open(&FE_soundscreen);
    EXPECT_EQ(row(4)->choices->count, 4);
}

TEST_F(OptionScreens, TheLargestWidthLimitsTheResolutions)
{
    USET_setu16(USET_SCREENSIZE, 800);
    USET_setu16(USET_SCREENWIDTH, 1024);
    USET_setu16(USET_SCREENHEIGHT, 768);
    open(&FE_detailscreen);
    EXPECT_EQ(row(2)->choices->count, 2);
    EXPECT_EQ(USET_u16(USET_SCREENWIDTH), 800);
    EXPECT_EQ(USET_u16(USET_SCREENHEIGHT), 600);
    EXPECT_EQ(row(2)->choices->current, 1);
}

TEST_F(OptionScreens, HighStadiumDetailNeedsTheLargeHeap)
{
    MEM_config.size = 9u << 20;
    USET_setu8(USET_STADIUM, 1);
    open(&FE_detailscreen);
    EXPECT_EQ(USET_u8(USET_STADIUM), 0) << "the small heap lowers it at once";
    key(CTRL_KEY_DOWN);
    // The box the change opens is answered a few frames later.
    press(CTRL_KEY_RETURN, script.frame + 8, script.frame + 10);
    key(CTRL_KEY_RIGHT, 30);
    EXPECT_EQ(row(1)->choices->current, 0) << "back to LOW";
    EXPECT_EQ(USET_u8(USET_STADIUM), 0);
}

// A first start has no rate chosen: the settings take the probe's default
// rate's code, and the detail screen shows it and, left unchanged, keeps it
// (it once showed and stored AUDIO OFF).
TEST_F(OptionScreens, LeavingTheDetailUnchangedKeepsTheSound)
{
    SoundState sound = SND_state;
    SND_state.defaultRate = SND_RATE_22050;
    ASSERT_EQ(USET_u8(USET_AUDIORATE), USET_RATEUNSET);
    FE_applysettings();
    EXPECT_EQ(USET_u8(USET_AUDIORATE), 2);
    EXPECT_EQ(SND_state.rateWord, SND_DEFAULTRATE) << "the sound layer keeps its default";
    open(&FE_detailscreen);
    EXPECT_STREQ(row(7)->label, "AUDIO");
    EXPECT_EQ(row(7)->choices->current, 2) << "MEDIUM, not OFF";
    key(CTRL_KEY_ESCAPE, 20);
    EXPECT_EQ(USET_u8(USET_AUDIORATE), 2);
    EXPECT_EQ(SND_getratecode(), 2);
    SND_state = sound;
}

TEST_F(OptionScreens, SystemOptionsLeadToSoundAndDetail)
{
    open(&FE_systemscreen);
    EXPECT_EQ(UI_menucursorrow(UI_focus()), 0) << "CONFIGURE CONTROLLER first";
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(UI_menucursorrow(UI_focus()), 1);
    key(CTRL_KEY_RETURN, 40);
    ASSERT_NE(SCREEN_current(), nullptr);
    EXPECT_STREQ(SCREEN_current()->title, "SOUNDoptions");
}
