// The screen machine: entering, slides, the frame's events, leaving for the
// next screen on the stack, ESC by the descriptor's flags, pausing and the
// program quitting.
#include "frontend/screentest.h"
#include "game/setup.h"
#include "host/log.h"
#include "host/window.h"

#include <string>
#include <vector>

namespace {

using namespace screentest;

// What the test screens saw: "enter A", "run A 14", "exit A", ...
std::vector<std::string> seen;
std::vector<SlideSpec> enterslides; // added by the next enter

// Adds one line to seen. The default code of -1 leaves the number off, so "enter" and "exit" carry
// none while "run" ends in its event code. A null screen or title gives "?" instead of a crash.
void note(const char* what, const ScreenDescriptor* screen, int32_t code = -1)
{
    std::string entry = std::string(what) + " " + (screen && screen->title ? screen->title : "?");
    if (code >= 0) entry += " " + std::to_string(code);
    seen.push_back(entry);
}

void enterroutine(void*)
{
    note("enter", SCREEN_current());
    // The slides go in from the enter routine, as a real screen would add its own. The list is
    // emptied afterwards, so a second entry in the same test adds none.
    for (const SlideSpec& slide : enterslides)
        SCREEN_addslide(&slide);
    enterslides.clear();
}
int32_t runroutine(void*, Control*, int32_t code)
{
    // Calls without an event are left out, so the expected lists don't depend on how many idle
    // frames a screen ran.
    if (code != UI_NONE) note("run", SCREEN_current(), code);
    return SCREEN_HANDLED;
}
void exitroutine(void*)
{
    note("exit", SCREEN_current());
}
// Runs when a screen is left, after its exit routine. A null next means that no screen follows and
// is logged as "none"; current is read unchecked and must have a title.
void leavehook(ScreenManager*, const ScreenDescriptor* current, const ScreenDescriptor* next)
{
    seen.push_back(std::string("leave ") + current->title + " to " + (next ? next->title : "none"));
}

// Builds a descriptor whose three routines write to seen. The rest starts at zero, so a test sets
// just the title and the flags it is about. The tests compare screens by address, so two
// descriptors with the same title would still be different screens.
ScreenDescriptor descriptor(const char* title, uint32_t flags = 0, const char* help = nullptr)
{
    ScreenDescriptor desc = {};
    desc.enter = enterroutine;
    desc.run = runroutine;
    desc.exit = exitroutine;
    desc.title = title;
    desc.help = help;
    desc.backdrop = SCREEN_DEFAULTBACKDROP;
    desc.inputcontroller = 0xFF;
    desc.flags = flags;
    return desc;
}

class ScreenMachine : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The log and the pending slides are globals of the file and would otherwise carry over
        // from the test before.
        seen.clear();
        enterslides.clear();
    }
    // Creates the manager with first as its current screen, in state SCREEN_ENTER and with an
    // empty stack (stacktop -1). No routine of the screen has run yet: the first SCREEN_step calls
    // enter. The 80 is the part of the slot count that EntersSettlesAndLeavesForTheNextScreen
    // looks for.
    ScreenManager* make(const ScreenDescriptor* first)
    {
        ScreenManager* manager = SCREEN_create(screenview, screenview->layer, first, 80, 2048, 20);
        SCREEN_setbghooks(nullptr, leavehook);
        return manager;
    }
    // Steps until the state is reached (at most limit steps); the steps taken.
    static uint32_t stepuntil(uint8_t state, uint32_t limit = 50)
    {
        uint32_t steps = 0;
        // Running into the limit is not a failure here. A caller that depends on the state has to
        // check it, or the number of steps, itself.
        while (SCREEN_manager && SCREEN_manager->state != state && steps < limit) {
            SCREEN_step();
            steps++;
        }
        return steps;
    }
    // Hands over the log and empties it, so each expectation covers just what happened since the
    // previous call. Calling it without using the result throws away the entries of the
    // preparation.
    static std::vector<std::string> taken()
    {
        std::vector<std::string> out = seen;
        seen.clear();
        return out;
    }
};

TEST_F(ScreenMachine, EntersSettlesAndLeavesForTheNextScreen)
{
    ScreenDescriptor a = descriptor("Ascreen");
    ScreenDescriptor b = descriptor("Bscreen");
    ScreenManager* manager = make(&a);
    EXPECT_EQ(SCREEN_current(), &a);
    EXPECT_EQ(SCREEN_objects(), &manager->slots);
    // The middle term is the 80 that make passes to SCREEN_create.
    EXPECT_EQ(SCREEN_objects()->count, 16u + 80u + 1u);
    EXPECT_EQ(CTRL_pressmask, 0xF30FC003u);
    // The first step enters the screen and sends event 14. With no slides to wait for, the second
    // already sends 15 and the screen runs.
    EXPECT_EQ(SCREEN_step(), SCREEN_ENTERED);
    EXPECT_EQ(SCREEN_step(), SCREEN_RUNNING);
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter Ascreen", "run Ascreen 14", "run Ascreen 15"}));

    SCREEN_push(&b);
    // The push itself changes the state, before any step. The steps below then take the old screen
    // out and the new one in, one state at a time.
    EXPECT_EQ(manager->state, SCREEN_LEAVING);
    EXPECT_EQ(SCREEN_step(), SCREEN_LEAVE);
    EXPECT_EQ(SCREEN_step(), SCREEN_ENTER);
    EXPECT_EQ(SCREEN_step(), SCREEN_ENTERED);
    // The order matters: the old screen gets event 13 while it is still whole, then its exit, then
    // the hook, and Bscreen's enter comes after all of these.
    EXPECT_EQ(taken(), (std::vector<std::string>{"run Ascreen 13", "exit Ascreen", "leave Ascreen to Bscreen",
                                                 "enter Bscreen", "run Bscreen 14"}));
    stepuntil(SCREEN_RUNNING);
    SCREEN_pause();
    EXPECT_EQ(manager->state, SCREEN_PAUSED);
    // One step ends the pause. Of the two events checked next, 15 comes from Bscreen settling and
    // 16 from the pause.
    EXPECT_EQ(SCREEN_step(), SCREEN_RUNNING);
    EXPECT_EQ(taken(), (std::vector<std::string>{"run Bscreen 15", "run Bscreen 16"}));

    SCREEN_back();
    stepuntil(SCREEN_RUNNING);
    EXPECT_EQ(SCREEN_current(), &a);
    // Going back has taken Ascreen off the stack again, which leaves it empty.
    EXPECT_EQ(manager->stacktop, -1);
    // Pushing null leaves without a successor: two steps reach SCREEN_ENDED, and no enter follows.
    SCREEN_push(nullptr);
    EXPECT_EQ(stepuntil(SCREEN_ENDED), 2u);
    std::vector<std::string> end = taken();
    ASSERT_GE(end.size(), 3u);
    // The log still holds the way back from Bscreen, so just its last three entries are compared.
    // The size check above keeps end() - 3 inside the vector.
    EXPECT_EQ(std::vector<std::string>(end.end() - 3, end.end()),
              (std::vector<std::string>{"run Ascreen 13", "exit Ascreen", "leave Ascreen to none"}));
    EXPECT_EQ(manager->stack[manager->stacktop], &a); // kept on the stack
    SCREEN_destroy();
    EXPECT_EQ(SCREEN_current(), nullptr);
    EXPECT_EQ(SCREEN_objects(), nullptr);
}

TEST_F(ScreenMachine, EachEntryIsReported)
{
    ScreenDescriptor a = descriptor("MAINmenu");
    make(&a);
    // Empties the host's log, so that the first report read below comes from the step that enters
    // the screen.
    HOST_logtaken();
    SCREEN_step();
    std::vector<std::string> reports = HOST_logtaken();
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports[0].find("SCREEN MAINmenu"), std::string::npos);
}

TEST_F(ScreenMachine, AQuitEndsAtOnceWithoutDrawing)
{
    ScreenDescriptor a = descriptor("Ascreen");
    make(&a);
    stepuntil(SCREEN_RUNNING);
    taken();
    // Set to something other than 7, so that the check at the end shows the quit writing it.
    GAME_setup.kind = 0;
    uint32_t frames = HOST_framecount();
    AppState = APP_QUIT;
    EXPECT_EQ(SCREEN_step(), SCREEN_ENDED);
    // A further step stays in SCREEN_ENDED. The log below has a single exit and a single leave, so
    // ending is not repeated.
    EXPECT_EQ(SCREEN_step(), SCREEN_ENDED);
    EXPECT_EQ(HOST_framecount(), frames);
    EXPECT_EQ(taken(), (std::vector<std::string>{"exit Ascreen", "leave Ascreen to none"}));
    EXPECT_EQ(GAME_setup.kind, 7);
    // AppState is global; left at APP_QUIT it would end the screens of later tests as well.
    AppState = APP_RUNNING;
}

// A quit while the screen is still to be entered (state 1) waits for the
// enter: a screen is never left that was not entered.  Both the first screen
// and one entered after a leave.
TEST_F(ScreenMachine, AQuitWhileEnteringRunsNoExitBeforeTheEnter)
{
    ScreenDescriptor a = descriptor("Ascreen");
    ScreenDescriptor b = descriptor("Bscreen");
    ScreenManager* manager = make(&a);
    // The quit has to arrive before the first step, while enter is still due.
    ASSERT_EQ(manager->state, SCREEN_ENTER);
    AppState = APP_QUIT;
    EXPECT_EQ(SCREEN_step(), SCREEN_ENTERED);
    EXPECT_EQ(SCREEN_step(), SCREEN_ENDED);
    // Event 14 belongs to the entering step and is still sent. There is no 15, because the quit
    // ends the screen before it settles.
    EXPECT_EQ(taken(),
              (std::vector<std::string>{"enter Ascreen", "run Ascreen 14", "exit Ascreen", "leave Ascreen to none"}));
    AppState = APP_RUNNING;
    // The first manager is destroyed, and AppState set back, before the second half: with the quit
    // still set the new screen could not reach SCREEN_RUNNING.
    SCREEN_destroy();

    manager = make(&a);
    stepuntil(SCREEN_RUNNING);
    SCREEN_push(&b);
    // Stops between the two screens: Ascreen has been left and Bscreen's enter has not run. The
    // taken() after it drops Ascreen's entries.
    stepuntil(SCREEN_ENTER);
    taken();
    AppState = APP_QUIT;
    EXPECT_EQ(SCREEN_step(), SCREEN_ENTERED);
    EXPECT_EQ(SCREEN_step(), SCREEN_ENDED);
    EXPECT_EQ(taken(),
              (std::vector<std::string>{"enter Bscreen", "run Bscreen 14", "exit Bscreen", "leave Bscreen to none"}));
    AppState = APP_RUNNING;
}

// The window procedure of the escape tests: closes are counted.
int closes = 0;
// Counts the close request and does nothing about it, so the test can look at the screen machine
// afterwards and destroy the window itself.
intptr_t closeproc(HostWindow*, uint32_t message, uintptr_t, intptr_t)
{
    if (message == HOST_WM_CLOSE) closes++;
    return 0;
}

TEST_F(ScreenMachine, EscapeFollowsTheDescriptorsFlags)
{
    struct Case {
        uint32_t flags;
        uint8_t state;    // after the escape's steps
        int32_t stacktop; // after them
        int32_t wmclose;  // closes sent
    };
    // The three outcomes of ESC: the screen stays, the screen ends with one entry on the stack,
    // or, with neither flag, the screen stays and the window is sent a close.
    const Case cases[] = {
        {SCREEN_ESCSTAYS, SCREEN_RUNNING, -1, 0},
        {SCREEN_ESCENDS, SCREEN_ENDED, 0, 0},
        {0, SCREEN_RUNNING, -1, 1},
    };
    // The close needs a window to go to. The same one serves all three cases, which is why closes
    // is set back in each turn.
    APP_window = HOST_windowcreate("test", "test", WIDTH, HEIGHT, closeproc);
    ASSERT_NE(APP_window.load(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        closes = 0;
        ScreenDescriptor a = descriptor("Ascreen", c.flags);
        make(&a);
        stepuntil(SCREEN_RUNNING);
        taken();
        // The script's task has been counting frames while the screen settled. Back at 0, the
        // press below falls on the next frame played, and clearing the keys stops the previous
        // case from being replayed.
        script.frame = 0;
        script.keys.clear();
        press(CTRL_KEY_ESCAPE, 0, 2);
        // Six steps cover the press at frame 0 and the release at frame 2. The loop stops early
        // when ESC ends the screen.
        for (int i = 0; i < 6 && SCREEN_manager->state != SCREEN_ENDED; i++)
            SCREEN_step();
        EXPECT_EQ(SCREEN_manager->state, c.state);
        EXPECT_EQ(SCREEN_manager->stacktop, c.stacktop);
        EXPECT_EQ(closes, c.wmclose);
        std::vector<std::string> events = taken();
        ASSERT_FALSE(events.empty());
        // Event 19 reaches the run routine first whatever the flags are. Later entries differ by
        // case, so they are not compared.
        EXPECT_EQ(events[0], "run Ascreen 19");
        // The descriptor lives for one turn of the loop, so the manager pointing to it has to go
        // before the turn ends.
        SCREEN_destroy();
    }
    HOST_windowdestroy(APP_window);
    APP_window = nullptr;
}

TEST_F(ScreenMachine, AnEleventhPushIsRefused)
{
    ScreenDescriptor a = descriptor("Ascreen");
    ScreenDescriptor b = descriptor("Bscreen");
    ScreenManager* manager = make(&a);
    HOST_logtaken();
    // No step runs between the pushes, so nothing is taken off: ten entries fill indices 0 to 9.
    for (int i = 0; i < 10; i++)
        SCREEN_push(&b);
    EXPECT_EQ(manager->stacktop, 9);
    // The pushes have put the manager into SCREEN_LEAVING. Set back by hand, the state shows that
    // a refused push does not start a leave.
    manager->state = SCREEN_RUNNING;
    SCREEN_push(&a);
    EXPECT_EQ(manager->stacktop, 9);
    EXPECT_EQ(manager->state, SCREEN_RUNNING);
    std::vector<std::string> reports = HOST_logtaken();
    // Exactly one report, counted from before the loop, so the ten accepted pushes logged nothing.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("SCREEN_push - STACK FULL"), std::string::npos);
}

TEST_F(ScreenMachine, UnstackRemovesEveryOccurrence)
{
    ScreenDescriptor a = descriptor("Ascreen");
    ScreenDescriptor b = descriptor("Bscreen");
    ScreenManager* manager = make(&a);
    // Fills the stack with A, B, A, B. Unstacking A closes both gaps and keeps the rest in order:
    // B, B, with stacktop 1.
    for (const ScreenDescriptor* s : {&a, &b, &a, &b})
        SCREEN_pushonly(s);
    SCREEN_unstack(&a);
    ASSERT_EQ(manager->stacktop, 1);
    EXPECT_EQ(manager->stack[0], &b);
    EXPECT_EQ(manager->stack[1], &b);
    SCREEN_droptop();
    EXPECT_EQ(manager->stacktop, 0);
}

TEST_F(ScreenMachine, TheReadyEventWaitsForTheSlides)
{
    ScreenDescriptor a = descriptor("Ascreen");
    make(&a);
    DisplayObject object = {};
    // The object starts at x 0 and has 200 to go. The slide is added by the enter routine during
    // the first step.
    enterslides.push_back({&object, 200, SCREEN_SLIDEX, 0});
    SCREEN_step();
    uint32_t steps = stepuntil(SCREEN_RUNNING);
    EXPECT_EQ(object.x, 200);
    // At one tick a frame, five ticks bring the object just to 133 (see the next test), so the
    // ready event must come later than that.
    EXPECT_GT(steps, 5u);
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter Ascreen", "run Ascreen 14", "run Ascreen 15"}));
}

TEST_F(ScreenMachine, SlidesMoveAFifthOfTheWayPerTick)
{
    ScreenDescriptor a = descriptor("Ascreen");
    make(&a);
    VIEW_frameticks = 1;
    struct Case {
        int16_t target;
        uint8_t kind;
        std::vector<int32_t> positions; // after each tick
    };
    // Each tick adds a fifth of what is left, rounded toward zero: 200 gives 40, then 160 / 5 = 32
    // for 72, then 128 / 5 = 25 for 97. A step is at most 64, which holds 1000 back until 704,
    // where 296 / 5 = 59 gives 763. It is at least 1, so a target of 3 is reached and then kept.
    // Kind 4 moves nothing and reports arrival at once.
    const Case cases[] = {
        {200, SCREEN_SLIDEX, {40, 72, 97, 117, 133}},
        {-200, SCREEN_SLIDEY, {-40, -72, -97, -117, -133}},
        {1000, SCREEN_SLIDEX, {64, 128, 192, 256, 320, 384, 448, 512, 576, 640, 704, 763}},
        {3, SCREEN_SLIDEY, {1, 2, 3, 3}},
        {500, 4, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        DisplayObject object = {};
        SlideSpec request = {&object, c.target, c.kind, 0};
        SlideEntry* entry = SCREEN_addslide(&request);
        ASSERT_NE(entry, nullptr);
        for (int32_t expected : c.positions) {
            int32_t arrived = SCREEN_slidecoord(entry);
            // Kinds below 2 move x and the others are read from y, so for kind 4 this shows that y
            // stays 0.
            EXPECT_EQ(c.kind < 2 ? object.x : object.y, expected);
            if (c.kind > 3) {
                EXPECT_EQ(arrived, 1);
            }
        }
        // Runs the remaining slides to their end before the object they move goes out of scope
        // with this turn of the loop.
        while (SCREEN_stepslides()) {}
    }
    // Two ticks in one frame take two steps.
    DisplayObject object = {};
    SlideSpec request = {&object, 200, SCREEN_SLIDEX, 0};
    SlideEntry* entry = SCREEN_addslide(&request);
    VIEW_frameticks = 2;
    SCREEN_slidecoord(entry);
    // Both steps are taken in one call: 40, then 32 more.
    EXPECT_EQ(object.x, 72);
}

TEST_F(ScreenMachine, TheSlideListHoldsTwentyFive)
{
    ScreenDescriptor a = descriptor("Ascreen");
    make(&a);
    DisplayObject object = {};
    SlideSpec request = {&object, 100, SCREEN_SLIDEX, 0};
    // The same request fills all the places, so equal slides are not merged into one.
    for (uint32_t i = 0; i < SCREEN_SLIDES; i++)
        ASSERT_NE(SCREEN_addslide(&request), nullptr);
    HOST_logtaken();
    EXPECT_EQ(SCREEN_addslide(&request), nullptr);
    // The log was emptied after the list was full, so this one report comes from the refused
    // slide.
    EXPECT_EQ(HOST_logtaken().size(), 1u);
}

} // namespace
