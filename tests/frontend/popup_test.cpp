// Tests of the popup menus: the choice popup's layout, choosing, ESC and a
// second open; the free popup's moves, choices, the game's block flag and its
// pointer context.
#include "frontend/popup.h"
#include "game/state.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "menutest.h"

namespace {

using namespace menutest;

// The owner's menu frame is built by prim with this many slots, and it has to cover both groups
// that menuspec places at slots 21 and 34.
constexpr uint32_t MENUSLOTS = 60;
constexpr uint32_t CHOICES = 12;
constexpr int32_t MOUSESLOT = 3;

// Packs a layout position with y in the high 16 bits and x in the low 16. The mask on x keeps the
// sign bits of a negative x out of y. For example, pack(300, 150) gives 0x0096012C.
int32_t pack(int32_t x, int32_t y)
{
    return static_cast<int32_t>(static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(x) & 0xFFFF));
}

// Takes y back out of a packed position; the shift drops x, so 0x0096012C gives 150.
int32_t layouty(int32_t position)
{
    return position >> 16;
}

// Fixture for popups that belong to a menu. SetUp builds a two-row owner whose first row carries a
// twelve-entry choice set, and gives it the focus. Tests open the popup directly with open(), or
// send UI_SELECT to the owner to go through the menu's own path.
class Popups : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (uint32_t i = 0; i < CHOICES; i++) {
            names.push_back("CHOICE " + std::to_string(i));
            // The entry keeps a bare pointer into the string, so names must be a container that
            // doesn't move its elements. A std::list keeps them in place, while a growing vector
            // would leave earlier pointers dangling.
            entries[i] = {names.back().c_str(), 0};
        }
        set = {CHOICES, 0, entries};
        items = {{"PICK", UI_ITEMCHOICE, 0, &set, nullptr}, {"OTHER", 0, 0, nullptr, nullptr}};
        menuspec.flags = UI_MENUSOUNDS;
        menuspec.prim = prim(MENUPRIM, MENUSLOTS);
        menuspec.firstslot = 21;
        menuspec.secondslot = 34;
        menuspec.visiblerows = 13;
        menuspec.count = 2;
        menuspec.items = items.data();
        owner = UI_createcontrol(UI_MENU, &menuspec);
        UI_setfocus(owner);
        UI_menusetpopuppos(owner, -1, devdata::DEMO_POPUPFRAME);
        notes("");
    }
    void TearDown() override
    {
        // Several tests end with their popup still open, so it is closed here while the base
        // fixture's state still exists.
        UI_popupclose(UI_popup());
        MenuTest::TearDown();
    }
    PopupMenu* open(int32_t current, int32_t y)
    {
        set.current = static_cast<uint8_t>(current);
        return UI_popupopen(devdata::DEMO_POPUPFRAME, &set, pack(300, y), owner, 0);
    }
    int32_t entryy(PopupMenu* popup, int32_t index)
    {
        return layouty(prmGetSubPrimPosition(PRM_instance(popup->frame), UI_POPUPFIRSTSLOT + index));
    }
    // Counts the menu controls the manager holds. The owner accounts for 1 and an open popup for
    // one more, so a higher count means that a closed popup left its menu behind.
    static int32_t menucontrols()
    {
        int32_t n = 0;
        for (Control* c = UI_manager->controls; c; c = c->next)
            n += c->type == UI_MENU;
        return n;
    }

    std::list<std::string> names;
    ChoiceEntry entries[CHOICES] = {};
    ChoiceSet set = {};
    std::vector<MenuItem> items;
    MenuSpec menuspec = {};
    Control* owner = nullptr;
};

TEST_F(Popups, TheCurrentChoiceIsVisibleAtTheOwnersRow)
{
    // With choice 9 current and five rows shown, the window is choices 5 to 9. The current choice
    // is therefore at shown index 9 - 5 = 4, which is the index entryy takes.
    PopupMenu* popup = open(9, 150);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(UI_popup(), popup);
    EXPECT_EQ(popup->visible, 5);
    EXPECT_EQ(popup->firstvisible, 5);
    // Choice 9 is the last shown entry and lies on the row.
    EXPECT_EQ(entryy(popup, 4), 150);
    auto* menu = static_cast<MenuState*>(popup->menu->data);
    EXPECT_EQ(menu->list.firstrow, 5);
    EXPECT_EQ(UI_menucursorrow(popup->menu), 9);
    EXPECT_EQ(UI_focus(), popup->menu);
    // The top edge sits 18 above the first entry, the bottom just below the last.
    PrmInstance* frame = PRM_instance(popup->frame);
    EXPECT_EQ(layouty(prmGetSubPrimPosition(frame, UI_POPUPTOP)), entryy(popup, 0) - 18);
    EXPECT_EQ(layouty(prmGetSubPrimPosition(frame, UI_POPUPBOTTOM)), entryy(popup, 4) + devdata::DEMO_POPUPROW);
}

TEST_F(Popups, ALowRowShowsFewerEntriesAboveTheBottomMargin)
{
    // The layout's y of the display's bottom edge less 36.
    int32_t limit = HEIGHT - 36 - (HEIGHT - 480) / 2;
    // The current choice 0 is placed 20 above the limit. The second entry still fits at or above
    // it and the third falls below, which gives two visible entries. A change of the row height in
    // the demo frame can change this count.
    PopupMenu* popup = open(0, limit - 20);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->visible, 2);
    EXPECT_LE(entryy(popup, popup->visible - 1), limit);
    EXPECT_GT(entryy(popup, popup->visible), limit);
    // The third slot still has a position, as the check above reads it, so its visible flag is
    // what shows that it is hidden.
    EXPECT_FALSE(prmFindSubPrim(PRM_instance(popup->frame), UI_POPUPFIRSTSLOT + 2)->flags & PRM_VISIBLE);
}

TEST_F(Popups, ASetOfFewerThanTwoOpensNothing)
{
    ChoiceSet one = {1, 0, entries};
    EXPECT_EQ(UI_popupopen(devdata::DEMO_POPUPFRAME, &one, pack(300, 200), owner, 0), nullptr);
    EXPECT_EQ(UI_popup(), nullptr);
    // A frame without entry slots opens none either.
    EXPECT_EQ(UI_popupopen(TABLEPRIM, &set, pack(300, 200), owner, 0), nullptr);
    EXPECT_EQ(UI_popup(), nullptr);
}

TEST_F(Popups, ChoosingSetsTheOwnersChoiceAndGivesTheFocusBack)
{
    EXPECT_EQ(send(owner, UI_SELECT), UI_SELECT);
    PopupMenu* popup = UI_popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(UI_popupowner(popup), owner);
    EXPECT_EQ(notes("MENU_soundselect"), 1);
    send(popup->menu, UI_DOWN);
    send(popup->menu, UI_DOWN);
    // Emptying the queue here means that the first event read below was queued by the choice
    // itself or by the post that follows.
    clearqueue();
    // UI_SELECT is queued as well as sent, and afterwards the head of the queue must be
    // UI_POPUPCHOICE for the owner instead of this event.
    UI_postevent(0, UI_SELECT, nullptr);
    UI_sendevent(popup->menu, UI_SELECT);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(set.current, 2);
    EXPECT_EQ(UI_focus(), owner);
    ASSERT_NE(UI_firstevent(), nullptr);
    EXPECT_EQ(UI_firstevent()->code, UI_POPUPCHOICE);
    EXPECT_EQ(UI_firstevent()->target, owner);
    EXPECT_EQ(notes("MENU_soundmove"), 3);
    EXPECT_EQ(menucontrols(), 1);
}

TEST_F(Popups, EscOnTheOwnerClosesAndASecondOpenClosesTheFirst)
{
    ASSERT_NE(open(3, 200), nullptr);
    // ESC goes to the owner and not to the popup's menu; the owner consumes it, returning UI_NONE,
    // and closes its popup.
    EXPECT_EQ(send(owner, UI_ESC), UI_NONE);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(menucontrols(), 1);

    PopupMenu* first = open(3, 200);
    ASSERT_NE(first, nullptr);
    // Opening closes the first popup, so first must not be used from here on. If its menu stayed
    // behind, the count below would be 3.
    PopupMenu* second = open(4, 220);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UI_popup(), second);
    EXPECT_EQ(menucontrols(), 2); // the owner and the second popup's menu
    UI_popupclose(second);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(menucontrols(), 1);
}

TEST_F(Popups, EscInThePopupClosesItAndTheOwnerHasTheFocus)
{
    send(owner, UI_SELECT);
    ASSERT_NE(UI_popup(), nullptr);
    EXPECT_EQ(UI_focus(), UI_popupmenu(UI_popup()));
    clearqueue();
    // Drives ESC through the host's keyboard input rather than send(): the key goes down, the tick
    // advances, the poll reads it and the dispatch delivers it to the focus. The key is released
    // afterwards so that it isn't still held in a later test.
    HOST_inputkey(script.device, CTRL_KEY_ESCAPE, true);
    DISP_gameticks += 1;
    CTRL_pollrepeat();
    UI_dispatch(-1, nullptr);
    HOST_inputkey(script.device, CTRL_KEY_ESCAPE, false);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(UI_focus(), owner);
    EXPECT_EQ(menucontrols(), 1);
    EXPECT_EQ(set.current, 0) << "no choice made";
    const InputEvent* last = nullptr;
    // Closing may queue other events first, so only the last one in the queue is checked.
    for (const InputEvent* e = UI_firstevent(); e; e = UI_nextevent(e))
        last = e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->code, UI_TEMPCLOSED);
}

// ---- the free popup ----------------------------------------------------------------------

int32_t chosen = -1;
// Starts true so that the check for false passes only if the routine really ran and found no popup
// open.
bool openwhenchosen = true;

int32_t choiceroutine(int32_t code)
{
    chosen = code;
    openwhenchosen = UI_popup() != nullptr;
    // An arbitrary value that the test looks for as the result of UI_popupstep.
    return 77;
}

class FreePopups : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Gives the popup's own context something to lie on; the tests check that closing brings
        // this mode back.
        MOUSE_pushcontext(0, MOUSE_MODESCREEN);
        MOUSE_setcontrollerslot(MOUSESLOT);
        GAME_state.flags = 0;
        chosen = -1;
        popup = UI_popupcreatefree(devdata::DEMO_POPUPFRAME, devdata::DEMO_POPUPHIGHLIGHT);
        for (const char* text : {"ONE", "TWO", "THREE"})
            UI_popupaddentry(popup, text, choiceroutine);
    }
    void TearDown() override
    {
        // The popup goes first, because its pointer context lies above the one that SetUp pushed.
        UI_popupclose(UI_popup());
        MOUSE_popcontext(MOUSE_ANYCONTEXT);
        MOUSE_setcontrollerslot(-1);
        CTRL_slots[MOUSESLOT].state = 0;
        GAME_state.flags = 0;
        MenuTest::TearDown();
    }
    // Replaces the slot's whole button state and runs one popup step. No release is needed between
    // calls: two CTRL_DOWN steps move two entries.
    static int32_t step(ControllerButtons mask)
    {
        CTRL_slots[MOUSESLOT].state = mask;
        return UI_popupstep();
    }
    PopupMenu* popup = nullptr;
};

TEST_F(FreePopups, EntriesFillTheFrameAtItsPlace)
{
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODEPOPUP);
    EXPECT_EQ(popup->frame->x, 450);
    EXPECT_EQ(popup->frame->y, 200);
    EXPECT_EQ(popup->choices->count, 3);
    EXPECT_STREQ(text(popup->frame, 2), "TWO");
    PrmInstance* frame = PRM_instance(popup->frame);
    EXPECT_TRUE(prmFindSubPrim(frame, UI_POPUPFIRSTSLOT + 2)->flags & PRM_VISIBLE);
    EXPECT_FALSE(prmFindSubPrim(frame, UI_POPUPFIRSTSLOT + 3)->flags & PRM_VISIBLE);
    EXPECT_EQ(popup->highlight->y, layouty(prmGetSubPrimPosition(frame, UI_POPUPFIRSTSLOT)));
}

TEST_F(FreePopups, UpAndDownStopAtTheEnds)
{
    EXPECT_EQ(step(CTRL_UP), static_cast<int32_t>(CTRL_UP));
    EXPECT_EQ(popup->choices->current, 0);
    step(CTRL_DOWN);
    step(CTRL_DOWN);
    EXPECT_EQ(popup->choices->current, 2);
    // The frame's elements are numbered from 1 here, so current choice 2 is element 3, and colour
    // 1 marks it.
    EXPECT_EQ(colour(popup->frame, 3), 1);
    EXPECT_EQ(colour(popup->frame, 1), 0);
    step(CTRL_DOWN);
    EXPECT_EQ(popup->choices->current, 2);
    int32_t third = layouty(prmGetSubPrimPosition(PRM_instance(popup->frame), UI_POPUPFIRSTSLOT + 2));
    EXPECT_EQ(popup->highlight->y, third);
}

TEST_F(FreePopups, ButtonTwoClosesThenCallsTheRoutine)
{
    step(CTRL_DOWN);
    EXPECT_EQ(step(CTRL_BUTTON2), 77);
    // The routine gets UI_NONE, not the index of the chosen entry, which is 1 after the single
    // move down.
    EXPECT_EQ(chosen, UI_NONE);
    EXPECT_FALSE(openwhenchosen);
    EXPECT_EQ(UI_popup(), nullptr);
    // The press is cleared from the slot, so code that reads the slot later doesn't act on it
    // again.
    EXPECT_EQ(CTRL_slots[MOUSESLOT].state, 0u);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODESCREEN);
}

TEST_F(FreePopups, ButtonThreeAndTheGameFlagCloseWithoutARoutine)
{
    EXPECT_EQ(step(CTRL_BUTTON3), 0);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODESCREEN);

    // The first popup is gone, so the flag needs a fresh one. Button two is held along with the
    // flag to show that the flag wins: the routine isn't called and the step returns 0.
    popup = UI_popupcreatefree(devdata::DEMO_POPUPFRAME, devdata::DEMO_POPUPHIGHLIGHT);
    UI_popupaddentry(popup, "ONE", choiceroutine);
    GAME_state.flags = 0x4000;
    EXPECT_EQ(step(CTRL_BUTTON2), 0);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(UI_popup(), nullptr);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODESCREEN);
}

} // namespace
