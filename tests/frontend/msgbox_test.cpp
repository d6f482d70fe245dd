// Modal message boxes under scripted keys: the answers by buttons and flags,
// the moves that stay silent at the ends, the prims by button count and line
// length, a click, a quit, the host's box before the menus exist, and one
// drawn frame against its golden image.
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/screentest.h"
#include "graphics/object.h"
#include "host/window.h"
#include "platform/mode.h"
#include "support/golden.h"
#include "support/menu_clicks.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace screentest;

// Runs modal message boxes on a live screen and checks what they answer, sound like, draw and
// leave behind. The fixture opens a screen whose enter routine puts one background object on the
// prm stack. A test first schedules keys and callbacks by frame number, then calls ask(), which
// blocks until the box ends; whatever must be seen while the box is open is captured by a
// callback. Tests that call MENU_messagebox or MENU_keybox directly bypass the reset and cleanup
// in ask() and have to do what they need of it themselves.
DisplayObject* backgroundobject = nullptr;

// Runs while the screen is being created, so the object lands in that screen's own layer. Its prim
// number 1000 matters: one test below erases it from the prims it saw, another expects it among
// them.
void enterfixture(void*)
{
    PrmCreate create;
    create.prim = 1000;
    create.depth = 100;
    backgroundobject = OBJ_create(SCREEN_manager->screenlayer, PRM_TYPE, &create);
}

// The prims of every object on the prm stack.
std::set<uint16_t> stackprims()
{
    // A set folds two objects of the same prim into one entry, so tests that care about the number
    // of objects use prmGetStackCount instead.
    std::set<uint16_t> out;
    for (int32_t i = 0; i < prmGetStackCount(); i++)
        out.insert(prmGetStackObject(i)->head.prim);
    return out;
}

// The prm object that has a sub-prim of that reference.
PrmInstance* withsubprim(int32_t reference)
{
    // The lowest stack index wins, and null means that no object on the stack has the sub-prim.
    for (int32_t i = 0; i < prmGetStackCount(); i++)
        if (prmFindSubPrim(prmGetStackObject(i), reference)) return prmGetStackObject(i);
    return nullptr;
}

class Boxes : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        desc = {};
        desc.enter = enterfixture;
        desc.title = "BOXscreen";
        desc.inputcontroller = 0xFF;
        ASSERT_NE(SCREEN_create(screenview, screenview->layer, &desc, 80, 64, 20), nullptr);
        // Boxes must open over a screen that has finished entering, so the steps go on until it
        // reports the running state.
        while (SCREEN_manager->state != SCREEN_RUNNING)
            SCREEN_step();
    }
    // Asks the box with fresh script frames; the notes of the placeholders.
    int32_t ask(MessageBoxSpec& box, std::vector<std::string>* notes = nullptr)
    {
        // The frame numbers given to press() and at() count from the start of this box, hence the
        // reset before each one.
        script.frame = 0;
        // A box that never sees its keys ends with the program instead of hanging.
        at(400, [] { AppState = APP_QUIT; });
        // Drops notes left from earlier work, so that what is taken after the box was made while
        // it ran.
        PENDING_taken();
        PENDING_record();
        int32_t answer = MENU_messagebox(&box);
        // The counters are read before the settling steps below, which could otherwise add clicks
        // that do not belong to the box.
        if (clicks) {
            heardmoves = clicks->moves();
            heardselects = clicks->selects();
        }
        // Fails when the box was ended by the guard at frame 400 and not by its script.
        EXPECT_LT(script.frame, 400u);
        // Both the guard and the quit test leave APP_QUIT behind, which would end the next box at
        // once.
        AppState = APP_RUNNING;
        std::vector<std::string> taken = PENDING_taken();
        PENDING_record();
        if (notes) *notes = taken;
        // Every key is up again before the next box.
        for (const auto& [frame, key] : script.keys)
            if (!key.second) HOST_inputkey(script.device, key.first, false);
        // Cleared after the loop above, which still reads the key list. Clearing the actions also
        // drops callbacks that captured locals of the calling test, before those go out of scope.
        script.keys.clear();
        script.actions.clear();
        for (int i = 0; i < 3; i++)
            SCREEN_step();
        if (clicks) {
            // Reading a counter also empties it, so clicks from the settling steps are not charged
            // to the next box.
            clicks->moves();
            clicks->selects();
        }
        return answer;
    }
    // The clicks ask() heard while its box was open, when a test listens.
    support::MenuClicks* clicks = nullptr;
    int32_t heardmoves = 0, heardselects = 0;

    // Takes at most three buttons, the number of labels. Buttons beyond the count stay as
    // MENU_clearmessagebox left them.
    static MessageBoxSpec boxrecord(int32_t buttons, uint16_t flags = 0, const char* line = "A QUESTION")
    {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        const char* labels[3] = {"YES", "NO", "MAYBE"};
        box.lines[0] = line;
        for (int32_t i = 0; i < buttons; i++)
            box.buttons[i] = labels[i];
        box.flags = flags;
        return box;
    }
    // A member rather than a local of SetUp, so the pointer handed to SCREEN_create stays valid
    // for the whole test.
    ScreenDescriptor desc = {};
};

// The answer is the index of the chosen button, or -1 for ESC. The low bits of the flags give the
// first selection: with flags 2 and three buttons, ENTER alone answers 2. Pressing DOWN three
// times from button 0 goes to 1, then 2, and the third press neither moves nor sounds, so two
// moves are expected.
TEST_F(Boxes, AnswersByKeysAndFlags)
{
    struct Key {
        uint32_t key;
        uint32_t down;
    };
    struct Case {
        const char* name;
        int32_t buttons;
        uint16_t flags;
        std::vector<Key> keys;
        int32_t answer;
        int32_t moves; // cursor-move sounds
    };
    const Case cases[] = {
        {"no buttons, ENTER", 0, 0, {{CTRL_KEY_RETURN, 1}}, 0, 0},
        {"no buttons, SPACE", 0, 0, {{CTRL_KEY_SPACE, 1}}, 0, 0},
        {"no buttons, ESC", 0, 0, {{CTRL_KEY_ESCAPE, 1}}, -1, 0},
        {"down then ENTER", 2, 0, {{CTRL_KEY_DOWN, 1}, {CTRL_KEY_RETURN, 4}}, 1, 1},
        {"ESC", 2, 1, {{CTRL_KEY_ESCAPE, 1}}, -1, 0},
        {"ESC keeps the selection", 2, MENU_BOXESCKEEPS | 1, {{CTRL_KEY_ESCAPE, 1}}, 1, 0},
        {"UP on the first", 3, 0, {{CTRL_KEY_UP, 1}, {CTRL_KEY_RETURN, 4}}, 0, 0},
        {"DOWN past the last",
         3,
         0,
         {{CTRL_KEY_DOWN, 1}, {CTRL_KEY_DOWN, 4}, {CTRL_KEY_DOWN, 7}, {CTRL_KEY_SPACE, 10}},
         2,
         2},
        {"silent", 2, MENU_BOXSILENT, {{CTRL_KEY_DOWN, 1}, {CTRL_KEY_RETURN, 4}}, 1, 0},
        {"the first selection from the flags", 3, 2, {{CTRL_KEY_RETURN, 1}}, 2, 0},
    };
    support::MenuClicks heard(dir);
    // Points at a local, as FE_quitbutton does, so both are set back to null before the test
    // returns.
    clicks = &heard;
    // The QUIT button is hidden while a box is open and shown again after it.
    DisplayObject quitobject = {};
    QuitButton quit = {&quitobject};
    FE_quitbutton = &quit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key is held for two frames. DOWN at 1 is up again at 3, before the ENTER of the
        // same case goes down at 4.
        for (const Key& key : c.keys)
            press(key.key, key.down, key.down + 2);
        MessageBoxSpec box = boxrecord(c.buttons, c.flags);
        OBJ_show(&quitobject);
        bool hidden = false;
        at(1, [&] { hidden = (quitobject.flags & 1) == 0; });
        EXPECT_EQ(ask(box), c.answer);
        EXPECT_EQ(heardmoves, c.moves);
        // Leaving by ESC also makes the select sound; the silent flag alone suppresses it.
        EXPECT_EQ(heardselects, c.flags & MENU_BOXSILENT ? 0 : 1);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(quitobject.flags & 1, 1u);
    }
    FE_quitbutton = nullptr;
    clicks = nullptr;
    EXPECT_EQ(prmGetStackCount(), 1); // the boxes are gone, the screen's object stays
}

// The line length picks the prims for zero, two and three buttons, while one button uses the same
// set for both lengths. Without buttons there is no cursor, so 880 is missing.
TEST_F(Boxes, PrimsByButtonsAndLineLength)
{
    struct Case {
        int32_t buttons;
        const char* line;
        std::set<uint16_t> prims; // box, backdrop and cursor
    };
    const char* longline = "THIS LINE HAS THIRTY CHARACTERS";
    const Case cases[] = {
        {0, "SHORT", {800, 856}},       {0, longline, {768, 824}},      {1, "SHORT", {776, 816, 880}},
        {1, longline, {776, 816, 880}}, {2, "SHORT", {792, 864, 880}},  {2, longline, {760, 832, 880}},
        {3, "SHORT", {784, 872, 880}},  {3, longline, {752, 840, 880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + " " + c.line);
        std::set<uint16_t> seen;
        // Looks at frame 2, with the box open and the ESC of frame 3 still to come.
        at(2, [&seen] {
            seen = stackprims();
            seen.erase(1000);
        });
        press(CTRL_KEY_ESCAPE, 3, 5);
        MessageBoxSpec box = boxrecord(c.buttons, 0, c.line);
        ask(box);
        EXPECT_EQ(seen, c.prims);
    }
}

TEST_F(Boxes, TheCallersOwnPrimsHaveNoBackdrop)
{
    std::set<uint16_t> seen;
    at(2, [&seen] { seen = stackprims(); });
    press(CTRL_KEY_ESCAPE, 3, 5);
    // With this flag the box takes its prims from the record. Two buttons and a short line would
    // otherwise give 792, 864 and 880.
    MessageBoxSpec box = boxrecord(2, MENU_BOXOWNPRIMS);
    box.boxprim = 800;
    box.cursorprim = 128;
    ask(box);
    EXPECT_EQ(seen, (std::set<uint16_t>{1000, 800, 128}));
}

TEST_F(Boxes, AClickOnAButtonChoosesIt)
{
    // Calls the press routine stored in the second button's sub-prim, as a click would. An ASSERT
    // in here leaves just the lambda; the box would then run on until the guard in ask() ends it.
    at(2, [] {
        PrmInstance* box = withsubprim(MENU_BUTTONSUBPRIM + 1);
        ASSERT_NE(box, nullptr);
        SubPrim* button = prmFindSubPrim(box, MENU_BUTTONSUBPRIM + 1);
        ASSERT_GE(button->itemcount, 1u);
        const PrimOverride& record = button->overrides[0];
        ASSERT_NE(record.press, nullptr);
        EXPECT_EQ(record.press(button->reference, 1, record.value), 2);
    });
    MessageBoxSpec box = boxrecord(2);
    EXPECT_EQ(ask(box), 1);
}

TEST_F(Boxes, AQuitEndsTheBox)
{
    at(2, [] { AppState = APP_QUIT; });
    MessageBoxSpec box = boxrecord(2);
    EXPECT_EQ(ask(box), -1);
}

// With the screen destroyed there is no UI manager, and the question goes to the host's message
// box. Its reply is turned back into a button index: HOST_IDNO gives 1 for YES and NO,
// HOST_IDCANCEL gives 2 for three buttons, and HOST_IDYES for A and B gives -1.
TEST_F(Boxes, WithoutTheMenusTheHostAsks)
{
    SCREEN_destroy();
    ASSERT_EQ(UI_manager, nullptr);
    struct Case {
        std::vector<const char*> buttons;
        int reply;
        int32_t answer;
    };
    const Case cases[] = {
        {{"YES", "NO"}, HOST_IDNO, 1},       {{"RETRY", "CANCEL"}, HOST_IDRETRY, 0}, {{"CONTINUE"}, HOST_IDOK, 0},
        {{"A", "B", "C"}, HOST_IDCANCEL, 2}, {{"A", "B"}, HOST_IDYES, -1},
    };
    for (const Case& c : cases) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "FIRST";
        box.lines[2] = "THIRD";
        for (size_t i = 0; i < c.buttons.size(); i++)
            box.buttons[i] = c.buttons[i];
        HOST_msgboxtaken();
        HOST_msgboxscript({c.reply});
        EXPECT_EQ(MENU_messagebox(&box), c.answer);
        std::vector<std::string> shown = HOST_msgboxtaken();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("FIRST\nTHIRD"), std::string::npos);
    }
    HOST_msgboxscript({});
}

TEST_F(Boxes, ATwoButtonBoxMatchesItsGoldenImage)
{
    std::vector<uint32_t> drawn;
    // By frame 4 the DOWN of frame 1 has moved the cursor to the second button, and the ENTER of
    // frame 5 has not yet closed the box.
    at(4, [&drawn] { drawn = lastframe(); }); // drawn after the move
    press(CTRL_KEY_DOWN, 1, 2);
    press(CTRL_KEY_RETURN, 5, 7);
    MessageBoxSpec box = boxrecord(2, 0, "SAVE THE GAME");
    box.lines[1] = "BEFORE LEAVING";
    EXPECT_EQ(ask(box), 1);
    // If the callback never ran, the image is empty and the test stops here instead of comparing
    // it.
    ASSERT_EQ(drawn.size(), size_t(WIDTH) * HEIGHT);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "message_box", drawn, WIDTH,
                          HEIGHT);
}

TEST_F(Boxes, TheKeyBoxWorksOnlyInTheFrontEnd)
{
    MessageBoxSpec box = boxrecord(0);
    box.flags = MENU_BOXWAITKEY;
    uint32_t frames = HOST_framecount();
    // Outside the front end's mode the call returns 0 at once, without a single frame being drawn.
    EXPECT_EQ(MENU_keybox(&box), 0);
    EXPECT_EQ(HOST_framecount(), frames);

    ModeRoutine saved = GAME_moderecord.mode;
    GAME_moderecord.mode = FE_mode;
    struct Case {
        uint16_t flags;
        uint32_t key;
        int32_t answer;
    };
    const Case cases[] = {
        {MENU_BOXWAITKEY, CTRL_KEY_A, CTRL_KEY_A}, // the key's code
        {0, CTRL_KEY_ESCAPE, UI_ESC},              // the first event
        {MENU_BOXWAITKEY, CTRL_KEY_SPACE, CTRL_KEY_SPACE},
    };
    for (const Case& c : cases) {
        // These boxes do not go through ask(), so the frame reset, the key releases and the
        // settling steps are repeated by hand.
        script.frame = 0;
        press(c.key, 2, 4);
        box.flags = c.flags;
        EXPECT_EQ(MENU_keybox(&box), c.answer);
        // Waiting for a raw key must leave the first controller slot in menu mode again.
        EXPECT_EQ(CTRL_slots[0].mode, CTRL_MODEMENU);
        for (const auto& [frame, key] : script.keys)
            if (!key.second) HOST_inputkey(script.device, key.first, false);
        script.keys.clear();
        for (int i = 0; i < 3; i++)
            SCREEN_step();
    }
    GAME_moderecord.mode = saved;
}

TEST_F(Boxes, ASecondBusyBoxClosesTheFirst)
{
    ModeRoutine saved = GAME_moderecord.mode;
    GAME_moderecord.mode = FE_mode;
    int32_t before = prmGetStackCount();
    MessageBoxSpec box = boxrecord(0, 0, "PLEASE WAIT");
    MENU_busyopen(&box);
    EXPECT_EQ(prmGetStackCount(), before + 2); // box and backdrop
    // The stack is still two objects higher, not four, which shows that the first box was closed
    // before the second opened.
    MENU_busyopen(&box);
    EXPECT_EQ(prmGetStackCount(), before + 2);
    MENU_busyclose();
    EXPECT_EQ(prmGetStackCount(), before);
    // Closing again with no busy box open has to return normally.
    MENU_busyclose();
    GAME_moderecord.mode = saved;
}

} // namespace
