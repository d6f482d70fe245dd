// The whole program run headless with an input script, a screen of two
// controls standing in for the front end: keys and a click reach the focused
// control, TAB moves the focus, and starting the pointer twice leaves one
// cursor view and one set of shapes.
#include "controlstest.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "scene/viewint.h"
#include "support/scriptrun.h"

namespace {

using controlstest::RECORDINGTABLE;
using controlstest::seen;

constexpr int kFrames = 80;
constexpr ControllerButtons MENUPRESSMASK = 0xF30FC003;

struct ScreenRun {
    int frame = 0;
    Control* controls[2] = {};
    uint32_t views[2] = {};    // free viewports after the first and the second start
    uint32_t objects[2] = {};  // free display objects
    uint32_t pictures[2] = {}; // free picture instances
    int32_t mode = -1;
};
ScreenRun screen; // written on the game thread during the run

void notestart(int i)
{
    screen.views[i] = VIEW_pool ? VIEW_pool->free : 0;
    screen.objects[i] = OBJ_freeobjects();
    screen.pictures[i] = OBJ_freeinstances(PIC_TYPE);
}

// Stands in for the front end: one screen of two controls, listening to
// every controller, the pointer in the coin-toss mode (a click selects), the
// menus' press-only buttons, and the screen's own frame loop with the
// auto-repeating poll.
intptr_t screenmode(int32_t)
{
    CTRL_setpressmask(MENUPRESSMASK);
    MOUSE_init();
    notestart(0);
    MOUSE_init();
    notestart(1);
    MOUSE_pushcontext(0, MOUSE_MODECOINTOSS);
    screen.mode = MOUSE_contextmode();
    UI_createcontrols(20);
    UI_manager->ops = RECORDINGTABLE;
    screen.controls[0] = UI_createcontrol(UI_PLAIN, nullptr);
    screen.controls[1] = UI_createcontrol(UI_PLAIN, nullptr);
    UI_setfocus(screen.controls[0]);
    seen.clear();
    for (; screen.frame < kFrames; screen.frame++) {
        DISP_waitframe();
        CTRL_pollrepeat();
        UI_dispatch(-1, nullptr);
    }
    UI_destroycontrols();
    MOUSE_shutdown();
    GAME_moderecord.mode = nullptr;
    return 0;
}

using HeadlessControls = ScriptedRun;

TEST_F(HeadlessControls, KeysAndAClickReachTheFocusAndTabMovesIt)
{
    std::string text = "200 keyboard down DOWN\n"
                       "250 keyboard up DOWN\n"
                       "400 keyboard down TAB\n"
                       "450 keyboard up TAB\n"
                       "600 keyboard down RETURN\n"
                       "650 keyboard up RETURN\n"
                       "900 mouse down 1\n"
                       "950 mouse up 1\n";
    script(text);

    screen = ScreenRun{};
    seen.clear();
    ASSERT_EQ(run(0, takeover<screenmode>), 0);
    ASSERT_EQ(::screen.frame, kFrames);
    EXPECT_EQ(::screen.mode, MOUSE_MODECOINTOSS);

    // The second start shut the first down: the same counts of free views,
    // objects and pictures.
    EXPECT_EQ(::screen.views[1], ::screen.views[0]);
    EXPECT_EQ(::screen.objects[1], ::screen.objects[0]);
    EXPECT_EQ(::screen.pictures[1], ::screen.pictures[0]);

    // What each control saw, runs of one code counted once.
    std::vector<int32_t> saw[2];
    int selects = 0;
    for (const controlstest::Seen& s : seen) {
        int i = s.control == ::screen.controls[0] ? 0 : 1;
        if (s.code == UI_SELECT) selects++;
        if (saw[i].empty() || saw[i].back() != s.code) saw[i].push_back(s.code);
    }
    EXPECT_EQ(saw[0], (std::vector<int32_t>{UI_DOWN, UI_FOCUSLOST}));
    EXPECT_EQ(saw[1], (std::vector<int32_t>{UI_FOCUSGAINED, UI_SELECT}));
    EXPECT_EQ(selects, 2) << "RETURN and the click";
}

} // namespace
