// Tests of the front-end backdrop: its tiles and strip by the screen's
// backdrop word, kept across screens that share it, and the idle animations
// that hand the main menu's animation over to an alternative and back.
#include "frontend/frontend.h"
#include "frontend/menuanim.h"
#include "frontend/screen.h"
#include "graphics/display.h"
#include "graphics/flic.h"
#include "graphics/picture.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "scene/febg.h"
#include "scene/frame.h"
#include "support/heap_fixture.h"
#include "support/portrait_fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using support::layer_holds;
using support::spy_created;
using support::spy_find;

// The rest of the descriptor stays zero; the tests vary only the word that picks the tile
// pictures.
ScreenDescriptor screen(uint16_t backdrop)
{
    ScreenDescriptor desc = {};
    desc.backdrop = backdrop;
    return desc;
}

// Runs the backdrop on a small heap, a task list and one layer, with a spy type table that records
// the pictures created and destroyed. No frame is drawn, so a test moves an animation along by
// writing its player's frame.
class FebgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The heap comes up first and goes down last, so that tasks and objects are shut down
        // while it still exists.
        support::heap_start(1 << 20, 256);
        TASK_init(16);
        VIEW_frameticks = 1;
        savedticks = DISP_gameticks;
        // The counter starts odd, so the first run of the idle check, on the 421st frame, falls on
        // tick 421 and may hand over.
        DISP_gameticks = 1;
        support::spy_reset();
        OBJ_settypetable(support::spy_typetable());
        layer = OBJ_createlayer(0, 0, nullptr);
        view.layer = layer;
        FE_viewports.main = &view;
        FEBG_reset();
        FE_menuanim = nullptr;
    }
    void TearDown() override
    {
        FE_menuanim = nullptr;
        // The viewport is a member of the fixture, so the global must not keep pointing at it
        // after the test.
        FE_viewports.main = nullptr;
        FEBG_reset();
        OBJ_shutdown();
        TASK_shutdown();
        support::heap_stop(true);
        DISP_gameticks = savedticks;
    }

    // The main menu's animation, shown and playing.
    DisplayObject* mainanimation()
    {
        PictureCreate create;
        create.picture = 90;
        create.flags = PIC_ANIMATED;
        // The idle tasks depend on this global: a test that leaves it null has no main animation
        // to hand over.
        FE_menuanim = OBJ_create(layer, PIC_TYPE, &create);
        PIC_startanimation(FE_menuanim, FEBG_ANIMPERIOD);
        PIC_setplayflags(FE_menuanim, 1);
        return FE_menuanim;
    }

    static void frame()
    {
        // Tasks run before the counter moves on, so from a start of 1 the nth frame runs its tasks
        // on tick n.
        TASK_tick();
        TASK_run();
        DISP_gameticks++;
    }
    // Frames until the task of the routine is in the list; how many it took.
    static uint32_t framesuntil(TaskRoutine routine, uint32_t limit = 1000)
    {
        uint32_t frames = 0;
        // The list is looked at before each frame, so a task already there gives 0 and one that
        // never comes gives limit.
        while (!TASK_findbyroutine(routine) && frames < limit) {
            frame();
            frames++;
        }
        return frames;
    }

    static FlicPlayer* player(DisplayObject* picture) { return PIC_instance(picture)->player; }

    Viewport view = {};
    DisplayLayer* layer = nullptr;
    uint32_t savedticks = 0;
};

TEST_F(FebgTest, DefaultBackdropBuildsTilesStripAndHiddenAlternatives)
{
    ScreenDescriptor first = screen(SCREEN_DEFAULTBACKDROP);
    FEBG_screenentered(nullptr, &first);

    for (uint32_t i = 0; i < FEBG_TILES; i++) {
        const support::SpyPicture* tile = spy_find(FEBG_state.tiles[i]);
        ASSERT_NE(tile, nullptr) << i;
        // Tiles take consecutive pictures from 4 and fill rows of four, 160 apart across and 240
        // down: index 3 is picture 7 at (480, 0), and an index of 4 starts the next row at (0,
        // 240).
        EXPECT_EQ(tile->picture, int32_t(4 + i));
        EXPECT_EQ(tile->depth, 15);
        EXPECT_EQ(tile->x, int16_t(160 * (i % 4)));
        EXPECT_EQ(tile->y, int16_t(240 * (i / 4)));
        EXPECT_EQ(PIC_instance(FEBG_state.tiles[i])->shown, 1);
        EXPECT_TRUE(layer_holds(layer, FEBG_state.tiles[i]));
    }
    const support::SpyPicture* strip = spy_find(FEBG_state.strip);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->picture, 3);
    EXPECT_EQ(strip->depth, 2);
    EXPECT_EQ(strip->x, 0);
    EXPECT_EQ(strip->y, 40);
    EXPECT_EQ(PIC_instance(FEBG_state.strip)->shown, 1);

    // The alternatives are made ahead of time, in the layer and set to loop but not shown, so they
    // are ready when a hand-over picks one.
    for (uint32_t k = 0; k < FEBG_ALTERNATIVES; k++) {
        DisplayObject* animation = FEBG_state.alternatives[k];
        const support::SpyPicture* made = spy_find(animation);
        ASSERT_NE(made, nullptr) << k;
        EXPECT_EQ(made->picture, int32_t(65 + k));
        EXPECT_EQ(made->depth, 1);
        EXPECT_EQ(made->x, 19);
        EXPECT_EQ(made->y, 16);
        EXPECT_EQ(made->flags, PIC_ANIMATED);
        EXPECT_EQ(animation->motion[1], 240);
        EXPECT_EQ(player(animation)->flags & FLIC_LOOP, FLIC_LOOP);
        EXPECT_EQ(PIC_instance(animation)->shown, 0);
        EXPECT_TRUE(layer_holds(layer, animation));
    }
    EXPECT_EQ(spy_created.size(), FEBG_TILES + 1 + FEBG_ALTERNATIVES);

    // The idle check is started even though this test has no main animation.
    Task* idle = TASK_findbyroutine(FEBG_idlecheck);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->priority, 10);
    EXPECT_EQ(idle->reload, 420);
}

TEST_F(FebgTest, TilesStayWhileTheBackdropWordStaysTheSame)
{
    ScreenDescriptor a = screen(20), b = screen(20), c = screen(30);
    FEBG_screenentered(nullptr, &a);
    // A copy by value, since the state's own pointers are cleared and replaced further down.
    FrontEndBackdrop before = FEBG_state;
    EXPECT_EQ(spy_find(before.tiles[0])->picture, 20);

    // Leaving is told the next screen as well; with 20 in both words the pieces stay.
    FEBG_screenleaving(nullptr, &a, &b);
    FEBG_screenentered(nullptr, &b);
    for (uint32_t i = 0; i < FEBG_TILES; i++)
        EXPECT_EQ(FEBG_state.tiles[i], before.tiles[i]) << i;
    EXPECT_EQ(FEBG_state.strip, before.strip);
    EXPECT_EQ(spy_created.size(), FEBG_TILES + 1 + FEBG_ALTERNATIVES);

    // Another backdrop: the old tiles go at the end of the frame, new ones come.
    FEBG_screenleaving(nullptr, &b, &c);
    // Retired pieces move to the root layer and are not destroyed on the spot, while the state
    // forgets them at once, so entering the next screen builds new ones.
    for (DisplayObject* tile : before.tiles) {
        EXPECT_FALSE(layer_holds(layer, tile));
        EXPECT_TRUE(layer_holds(OBJ_rootlayer, tile));
    }
    EXPECT_TRUE(layer_holds(OBJ_rootlayer, before.strip));
    EXPECT_EQ(FEBG_state.tiles[0], nullptr);
    EXPECT_EQ(FEBG_state.strip, nullptr);
    // The alternatives do not depend on the backdrop word, so they outlive the change.
    for (uint32_t k = 0; k < FEBG_ALTERNATIVES; k++)
        EXPECT_EQ(FEBG_state.alternatives[k], before.alternatives[k]);

    FEBG_screenentered(nullptr, &c);
    for (uint32_t i = 0; i < FEBG_TILES; i++)
        EXPECT_EQ(spy_find(FEBG_state.tiles[i])->picture, int32_t(30 + i));
    for (uint32_t k = 0; k < FEBG_ALTERNATIVES; k++)
        EXPECT_EQ(FEBG_state.alternatives[k], before.alternatives[k]);

    // The end of the screen machine takes the alternatives as well.
    DisplayObject* alternative = FEBG_state.alternatives[1];
    FEBG_screenleaving(nullptr, &c, nullptr);
    EXPECT_EQ(FEBG_state.alternatives[1], nullptr);
    EXPECT_TRUE(layer_holds(OBJ_rootlayer, alternative));
    // Destroys what waits in the root layer. The count below is two sets of tiles and strip, for
    // the words 20 and 30, and the one set of alternatives.
    VIEW_cleartransient();
    EXPECT_EQ(layer->first, nullptr);
    EXPECT_EQ(support::spy_destroyed, 2 * (FEBG_TILES + 1) + FEBG_ALTERNATIVES);
}

TEST_F(FebgTest, EnteringScreensKeepsOneIdleTask)
{
    ScreenDescriptor a = screen(20);
    // Twenty rounds are more than the 16 given to TASK_init, so a task left behind by each round
    // would not go unnoticed.
    for (int i = 0; i < 20; i++) {
        FEBG_screenentered(nullptr, &a);
        FEBG_screenleaving(nullptr, &a, &a);
    }
    EXPECT_EQ(TASK_count(), 1u);
}

TEST_F(FebgTest, TheMainAnimationHandsOverAndComesBack)
{
    DisplayObject* main = mainanimation();
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);

    // The idle check runs after 420 ticks, on an odd tick here.
    EXPECT_EQ(framesuntil(FEBG_handover), 421u);
    // The tasks replace one another: idle check, hand-over, return, then idle check again, with
    // one of them in the list at a time.
    EXPECT_EQ(TASK_findbyroutine(FEBG_idlecheck), nullptr);

    // The hand-over waits for the main animation's last frame.
    for (int i = 0; i < 50; i++)
        frame();
    EXPECT_NE(TASK_findbyroutine(FEBG_handover), nullptr);
    player(main)->frame = int16_t(player(main)->framecount - 1);
    // Draws the number ahead of time and puts the seed back, so that the hand-over's own draw
    // gives the same k. This holds only while the hand-over draws from the same range and nothing
    // else draws before it.
    uint32_t seed = RAND_getseed();
    uint32_t k = RAND_range(FEBG_ALTERNATIVES);
    RAND_setseed(seed);
    framesuntil(FEBG_return);
    Task* back = TASK_findbyroutine(FEBG_return);
    ASSERT_NE(back, nullptr);
    // The return task carries the index of the chosen alternative in its word 0.
    EXPECT_EQ(TASK_getword(back, 0), k);
    EXPECT_EQ(TASK_count(), 1u);
    DisplayObject* alternative = FEBG_state.alternatives[k];
    EXPECT_EQ(PIC_instance(alternative)->shown, 1);
    EXPECT_EQ(alternative->motion[0], 240);
    EXPECT_EQ(player(alternative)->flags & FLIC_LOOP, FLIC_LOOP);
    EXPECT_EQ(PIC_instance(main)->shown, 0);

    // The alternative plays until two frames before its end.
    for (int i = 0; i < 50; i++)
        frame();
    EXPECT_EQ(PIC_instance(alternative)->shown, 1);
    player(alternative)->frame = int16_t(player(alternative)->framecount - 2);
    // Spoils the main animation's flags and motion, so the checks below pass only if the return
    // sets them again.
    player(main)->flags = 0;
    main->motion[0] = main->motion[1] = 7;
    framesuntil(FEBG_idlecheck);
    EXPECT_EQ(TASK_count(), 1u);
    // The new idle check starts with the full wait, not with what was left of an earlier one.
    EXPECT_EQ(TASK_findbyroutine(FEBG_idlecheck)->delay, 420);
    EXPECT_EQ(PIC_instance(alternative)->shown, 0);
    EXPECT_EQ(PIC_instance(main)->shown, 1);
    EXPECT_EQ(player(main)->flags & FLIC_LOOP, FLIC_LOOP);
    EXPECT_EQ(main->motion[0], 240);
    EXPECT_EQ(main->motion[1], 240);
}

TEST_F(FebgTest, AnEvenTickWaitsAnotherRound)
{
    mainanimation();
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    // Starting on 2 puts the first run, on the 421st frame, on tick 422, which is even. The next
    // run comes 421 frames later, on tick 843; a round is an odd number of frames, so the parity
    // flips each time. That makes 2 * 421 = 842 frames.
    DISP_gameticks = 2;
    EXPECT_EQ(framesuntil(FEBG_handover), 842u);
}

TEST_F(FebgTest, WithTheSwitchOffTheMainAnimationNeverHandsOver)
{
    DisplayObject* main = mainanimation();
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    FE_disablebackgroundanim();
    // The animation is already on its last frame, so only the switch holds it back. At 421 frames
    // a round, 2000 frames cover four runs of the check, two of them on odd ticks.
    player(main)->frame = int16_t(player(main)->framecount - 1);
    EXPECT_EQ(framesuntil(FEBG_handover, 2000), 2000u);
    EXPECT_EQ(PIC_instance(main)->shown, 1);
    // The check stays in the list while the switch is off, so turning it on is enough to get a
    // hand-over within two more rounds.
    EXPECT_NE(TASK_findbyroutine(FEBG_idlecheck), nullptr);

    FE_enablebackgroundanim();
    EXPECT_LT(framesuntil(FEBG_handover), 1000u);
}

TEST_F(FebgTest, AHiddenMainAnimationDoesNotHandOver)
{
    DisplayObject* main = mainanimation();
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    // Each wait spans two runs of the idle check, one on an odd tick.
    OBJ_hide(main);
    EXPECT_EQ(framesuntil(FEBG_handover, 900), 900u);
    // The object and its picture are hidden by separate calls, and either one alone stops the
    // hand-over. The first is undone here so that the second is tested by itself.
    OBJ_show(main);
    PIC_hide(main);
    EXPECT_EQ(framesuntil(FEBG_handover, 900), 900u);
    PIC_show(main);
    EXPECT_LT(framesuntil(FEBG_handover, 900), 900u);
}

TEST_F(FebgTest, TurningTheSwitchOffPausesTheAlternativeHidden)
{
    DisplayObject* main = mainanimation();
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    player(main)->frame = int16_t(player(main)->framecount - 1);
    framesuntil(FEBG_return);
    DisplayObject* alternative = FEBG_state.alternatives[TASK_getword(TASK_findbyroutine(FEBG_return), 0)];

    FE_disablebackgroundanim();
    // The switch is acted on by the running task, not by the call itself, so the test gives it two
    // frames each way.
    frame();
    frame();
    EXPECT_EQ(PIC_instance(alternative)->shown, 0);
    // The return task waits and does not end, which is what lets the same alternative reappear
    // when the switch comes back on.
    EXPECT_NE(TASK_findbyroutine(FEBG_return), nullptr);
    FE_enablebackgroundanim();
    frame();
    frame();
    EXPECT_EQ(PIC_instance(alternative)->shown, 1);
}

TEST_F(FebgTest, IdleTasksEndWithoutTheirPictures)
{
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a); // no main animation
    // 421 frames bring the first run of the idle check. Finding no main animation, it ends and
    // does not wait another round.
    for (int i = 0; i < 421; i++)
        frame();
    EXPECT_EQ(TASK_count(), 0u);

    DisplayObject* main = mainanimation();
    // Entering again starts a new idle check. It begins on tick 422, so its first run falls on
    // tick 842, which is even, and the second, on 1263, hands over, still within the 1000 frames
    // that framesuntil allows.
    FEBG_screenentered(nullptr, &a);
    player(main)->frame = int16_t(player(main)->framecount - 1);
    framesuntil(FEBG_return);
    // The return task is still in the list when its alternative goes; it must notice that and end.
    FEBG_screenleaving(nullptr, &a, nullptr); // the alternatives go
    frame();
    frame();
    EXPECT_EQ(TASK_count(), 0u);
}

TEST_F(FebgTest, NoMainViewportBuildsNothing)
{
    FE_viewports.main = nullptr;
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    EXPECT_TRUE(spy_created.empty());
    // Leaving and resetting must also cope with pieces that were never made.
    FEBG_screenleaving(nullptr, &a, nullptr);
    FEBG_reset();
    EXPECT_EQ(FEBG_state.idleswitch, 1);
}

TEST_F(FebgTest, HidingAndShowingTheTiles)
{
    ScreenDescriptor a = screen(20);
    FEBG_screenentered(nullptr, &a);
    FEBG_hidetiles();
    for (DisplayObject* tile : FEBG_state.tiles)
        EXPECT_EQ(PIC_instance(tile)->shown, 0);
    // The strip is not one of the tiles, so hiding them leaves it shown.
    EXPECT_EQ(PIC_instance(FEBG_state.strip)->shown, 1);
    FEBG_showtiles();
    for (DisplayObject* tile : FEBG_state.tiles)
        EXPECT_EQ(PIC_instance(tile)->shown, 1);
}

} // namespace
