// Tests of the menu control: the cursor's moves with disabled items and wrap,
// the choice changes and their events, select with popups and routines, the
// choice texts, and the rows' pointer hot spots.
#include "menutest.h"
#include "support/menu_clicks.h"

namespace {

using namespace menutest;

using Menus = MenuTest;

constexpr uint32_t MENUSLOTS = 60;

// A menu of count items on the menu layout; items and choice sets by hand.
struct MenuSetup {
    // The control refers to these items and to the spec by pointer, and it writes to both. The
    // setup must therefore outlive the control, and no item may be added after make().
    std::vector<MenuItem> items;
    MenuSpec menuspec = {};
};

class MenuFixture : public Menus {
protected:
    // Builds the control from the setup. A negative selected means no remembered item; otherwise
    // the cursor starts on that item. Labels use slots from 21 and the second column from 34, so
    // row r has 21 + r and 34 + r.
    Control* make(MenuSetup& setup, uint8_t flags, int32_t selected = -1)
    {
        object = prim(MENUPRIM, MENUSLOTS);
        setup.menuspec.flags = flags;
        setup.menuspec.prim = object;
        setup.menuspec.firstslot = 21;
        setup.menuspec.secondslot = 34;
        setup.menuspec.visiblerows = 13;
        setup.menuspec.count = static_cast<uint8_t>(setup.items.size());
        setup.menuspec.items = setup.items.data();
        setup.menuspec.selected = selected >= 0 ? &setup.items[static_cast<size_t>(selected)] : nullptr;
        Control* menu = UI_createcontrol(UI_MENU, &setup.menuspec);
        notes("");
        return menu;
    }
    static MenuSetup plain(uint32_t count, uint8_t itemflags = 0)
    {
        MenuSetup setup;
        for (uint32_t i = 0; i < count; i++)
            setup.items.push_back({"ITEM", 0, itemflags, nullptr, nullptr});
        return setup;
    }
    int32_t row(Control* menu) { return UI_menucursorrow(menu); }
    DisplayObject* object = nullptr;
};

struct CursorCase {
    const char* name;
    uint32_t count;
    uint8_t specflags;
    uint32_t menuflags;
    int32_t start;
    std::vector<int32_t> disabled; // with flag 0x02
    int32_t code;
    int32_t row;    // after
    int32_t sounds; // move sounds
};

TEST_F(MenuFixture, CursorMovesSkipDisabledItemsAndWrap)
{
    // A sound belongs to a real change of the cursor, so each case that stays expects 0. Skipping
    // counts as one move: from 0 with 1 and 2 disabled, down lands on 3 with a single sound. With
    // wrap the search goes round the end and may come back to where it began, which is a stay.
    const CursorCase cases[] = {
        {"up from the first item stays, silent", 4, UI_MENUSOUNDS, 0, 0, {}, UI_UP, 0, 0},
        {"down moves with a sound", 4, UI_MENUSOUNDS, 0, 0, {}, UI_DOWN, 1, 1},
        {"no sound without the menu flag", 4, 0, 0, 0, {}, UI_DOWN, 1, 0},
        {"no sound with one item", 1, UI_MENUSOUNDS, UI_MENUWRAP, 0, {}, UI_DOWN, 0, 0},
        {"down skips disabled items", 5, UI_MENUSOUNDS, 0, 0, {1, 2}, UI_DOWN, 3, 1},
        {"down at the end without wrap stays", 4, UI_MENUSOUNDS, 0, 3, {}, UI_DOWN, 3, 0},
        {"down with wrap goes to the first", 4, UI_MENUSOUNDS, UI_MENUWRAP, 3, {}, UI_DOWN, 0, 1},
        {"up with wrap skips to the last selectable", 5, UI_MENUSOUNDS, UI_MENUWRAP, 0, {4}, UI_UP, 3, 1},
        {"wrap with every other item disabled stays, silent",
         4,
         UI_MENUSOUNDS,
         UI_MENUWRAP,
         3,
         {0, 1, 2},
         UI_DOWN,
         3,
         0},
        {"only skipped items above: stays", 4, UI_MENUSOUNDS, 0, 2, {0, 1}, UI_UP, 2, 0},
    };
    support::MenuClicks clicks(dir);
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These flags take no menu and hold for all of them, so every case sets them, also to 0.
        UI_setmenuflags(c.menuflags);
        MenuSetup setup = plain(c.count, UI_ITEMSKIP);
        Control* menu = make(setup, c.specflags, c.start);
        // Items are disabled after the menu is built, with the cursor already on its start row. No
        // case disables that row, since doing so would move the cursor before the key is sent.
        for (int32_t d : c.disabled)
            UI_menuenableitem(menu, &setup.items[static_cast<size_t>(d)], 0);
        notes("");
        // Reading the count also starts a new one. This call throws away the sounds made while the
        // menu was set up.
        clicks.moves();
        send(menu, c.code);
        EXPECT_EQ(row(menu), c.row);
        EXPECT_EQ(clicks.moves(), c.sounds);
        // The list's cursor follows the menu's.
        EXPECT_EQ(UI_menulistcursorrow(menu), c.row);
        // Must come before the end of the loop body, where the setup that the menu points to is
        // destroyed.
        UI_removecontrol(menu);
    }
}

TEST_F(MenuFixture, DisablingTheCursorsItemMovesItToTheFirstSelectableFromTheTop)
{
    // With 0 disabled first, losing item 3 sends the cursor to 1, the first selectable item from
    // the top, and not to its neighbours 2 or 4. The list inside the menu has to follow, or the
    // highlighted row and the current item would differ.
    MenuSetup setup = plain(6, UI_ITEMSKIP);
    Control* menu = make(setup, 0, 3);
    UI_menuenableitem(menu, &setup.items[0], 0);
    UI_menuenableitem(menu, &setup.items[3], 0);
    EXPECT_EQ(UI_menucurrentitem(menu), &setup.items[1]);
    EXPECT_EQ(UI_menulistcursorrow(menu), 1);
    EXPECT_EQ(colour(object, 21 + 3), 3); // dimmed
    EXPECT_EQ(UI_menuitemenabled(menu, &setup.items[3]), 0);
}

TEST_F(MenuFixture, AnItemNotInTheMenuChangesNothing)
{
    MenuSetup setup = plain(3);
    // Items are recognised by their address within the menu's array. A foreign one must be ignored
    // by the calls that change something, and the question whether it is enabled is answered with
    // 0.
    MenuItem stranger = {"X", 0, 0, nullptr, nullptr};
    Control* menu = make(setup, 0, 1);
    UI_menuenableitem(menu, &stranger, 0);
    UI_menusetcursor(menu, &stranger);
    UI_menuredrawitem(menu, &stranger);
    EXPECT_EQ(UI_menucurrentitem(menu), &setup.items[1]);
    EXPECT_EQ(UI_menuitemenabled(menu, &stranger), 0);
}

int32_t routinecalls = 0;
int32_t routinecode = -1;
void countroutine(int32_t code)
{
    routinecalls++;
    routinecode = code;
}

struct ChoiceCase {
    const char* name;
    uint8_t kind;
    uint8_t itemflags;
    uint32_t menuflags;
    uint8_t start;
    int32_t code;
    int32_t result;
    uint8_t index;              // after
    std::vector<int32_t> queue; // after
    int32_t calls;
};

TEST_F(MenuFixture, LeftAndRightCycleChoicesAndAnnounceThem)
{
    // The queue shows the announcement first and then the key itself, 3 for right and 2 for left.
    // The announcement is 29, or 31 and 30 by direction when the item has arrows. Choices go
    // round: from 2 of three entries right gives 0, from 0 left gives 2. A popup item keeps its
    // index and announces nothing.
    const ChoiceCase cases[] = {
        {"right from the last entry wraps to 0", UI_ITEMCHOICE, 0, 0, 2, UI_RIGHT, UI_RIGHT, 0, {29, 3}, 0},
        {"with arrows it is 31", UI_ITEMCHOICE, UI_ITEMARROWS, 0, 2, UI_RIGHT, UI_RIGHT, 0, {31, 3}, 0},
        {"left from 0 wraps to the last, 30", UI_ITEMCHOICE, UI_ITEMARROWS, 0, 0, UI_LEFT, UI_LEFT, 2, {30, 2}, 0},
        {"kind 0x04 calls the new entry", UI_ITEMCHOICE | UI_ITEMCALL, 0, 0, 0, UI_RIGHT, UI_RIGHT, 1, {29, 3}, 1},
        {"kind 0x84 keeps the choice; 0x08 gives 25",
         UI_ITEMCHOICE | UI_ITEMCALL | UI_ITEMPOPUP | UI_ITEMEVENT,
         0,
         UI_MENUPLAINNONE,
         1,
         UI_LEFT,
         UI_ITEMSIDEWAYS,
         1,
         {2},
         0},
        {"kind 0x08 gives 25 and still changes",
         UI_ITEMCHOICE | UI_ITEMEVENT,
         0,
         0,
         1,
         UI_LEFT,
         UI_ITEMSIDEWAYS,
         0,
         {29, 2},
         0},
        {"menu flag 0x04 on a plain item gives 28", 0, 0, UI_MENUPLAINNONE, 0, UI_RIGHT, UI_NONE, 0, {3}, 0},
        {"without it the code comes back", 0, 0, 0, 0, UI_RIGHT, UI_RIGHT, 0, {3}, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI_setmenuflags(c.menuflags);
        routinecalls = 0;
        // Entries and set are made anew for each case because the menu writes the new index into
        // the set.
        ChoiceEntry entries[3] = {{"ONE", 0, countroutine}, {"TWO", 0, countroutine}, {"THREE", 0, countroutine}};
        ChoiceSet set = {3, c.start, entries};
        MenuSetup setup;
        // Kind 0 is an item without choices and gets no set. Its index is still compared below and
        // must stay at the start value.
        setup.items.push_back({"CHOICE", c.kind, c.itemflags, c.kind ? &set : nullptr, nullptr});
        Control* menu = make(setup, 0);
        // The returned code and the queue are separate results: the cases with the event bit
        // return UI_ITEMSIDEWAYS, while the queue still ends with the key.
        EXPECT_EQ(send(menu, c.code), c.result);
        EXPECT_EQ(set.current, c.index);
        EXPECT_EQ(queue(), c.queue);
        EXPECT_EQ(routinecalls, c.calls);
        UI_removecontrol(menu);
    }
}

TEST_F(MenuFixture, SelectRunsActionsRoutinesAndPopups)
{
    routinecalls = 0;
    ChoiceEntry entries[3] = {{"A", 0, countroutine}, {"B", 0, countroutine}, {"C", 0, countroutine}};
    // The popup's index starts at 2 so that the reset to 0 on select can be seen. The routines of
    // its entries must not run at that moment, and no select sound is made.
    ChoiceSet popupset = {3, 2, entries};
    ChoiceSet plainset = {3, 1, entries};
    static int32_t actions = 0;
    MenuSetup setup;
    setup.items.push_back({"POPUP", UI_ITEMCHOICE | UI_ITEMPOPUP, 0, &popupset, nullptr});
    setup.items.push_back({"ROUTINE", UI_ITEMCHOICE, 0, &plainset, nullptr});
    setup.items.push_back({"ACTION", 0, 0, nullptr, [](MenuItem*) { actions++; }});
    setup.items.push_back({"NOCALL", UI_ITEMCHOICE, UI_ITEMNOCALL, &plainset, nullptr});
    // The remember flag makes a select store the chosen item in the spec, which the checks on
    // menuspec.selected follow from item to item.
    Control* menu = make(setup, UI_MENUSOUNDS | UI_MENUREMEMBER);
    UI_menusetpopuppos(menu, 100, -1);
    support::MenuClicks clicks(dir);

    // The popup item: the index goes to 0 first; the popup does not open.
    EXPECT_EQ(send(menu, UI_SELECT), UI_SELECT);
    EXPECT_EQ(popupset.current, 0);
    EXPECT_EQ(routinecalls, 0);
    EXPECT_EQ(queue(), std::vector<int32_t>{UI_SELECT});
    EXPECT_EQ(clicks.selects(), 0);
    EXPECT_EQ(setup.menuspec.selected, &setup.items[0]);

    UI_menusetcursor(menu, &setup.items[1]);
    // An ordinary choice runs the routine of its current entry, here "B", passes it the code
    // UI_SELECT and makes one select sound.
    send(menu, UI_SELECT);
    EXPECT_EQ(routinecalls, 1);
    EXPECT_EQ(routinecode, UI_SELECT);
    EXPECT_EQ(clicks.selects(), 1);

    UI_menusetcursor(menu, &setup.items[2]);
    send(menu, UI_SELECT);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(setup.menuspec.selected, &setup.items[2]);

    UI_menusetcursor(menu, &setup.items[3]);
    // The no-call flag suppresses the entry's routine, although the set is the same one that ran
    // it for the second item. The count stays at 1.
    send(menu, UI_SELECT);
    EXPECT_EQ(routinecalls, 1);

    // A disabled item does nothing.
    UI_menuenableitem(menu, &setup.items[2], 0);
    UI_menusetcursor(menu, &setup.items[2]);
    send(menu, UI_SELECT);
    EXPECT_EQ(actions, 1);
}

// A choice whose entries hold plain numbers (file kinds, with 9 for ALL) and
// no routine: select and left / right on it call nothing, whatever its kind
// and flags say.
TEST_F(MenuFixture, APlainValueIsNeverCalled)
{
    // The third member is left out and so is null, which marks the second as a plain number. If
    // the menu took 9 for a routine and called it, the test would crash rather than fail a
    // comparison.
    ChoiceEntry kinds[2] = {{"REPLAY", 6}, {"ALL", 9}};
    ChoiceSet set = {2, 1, kinds};
    MenuSetup setup;
    setup.items.push_back({"FILE TYPE", UI_ITEMCHOICE | UI_ITEMCALL, 0, &set, nullptr});
    Control* menu = make(setup, UI_MENUSOUNDS);
    EXPECT_EQ(send(menu, UI_SELECT), UI_SELECT);
    // From 1 left gives 0 and right gives 1 again: the index changes although the kind asks for a
    // call and there is none to make.
    EXPECT_EQ(send(menu, UI_LEFT), UI_LEFT);
    EXPECT_EQ(set.current, 0);
    EXPECT_EQ(send(menu, UI_RIGHT), UI_RIGHT);
    EXPECT_EQ(set.current, 1);
    EXPECT_EQ(send(menu, UI_SELECT), UI_SELECT);
    UI_removecontrol(menu);
}

struct TextCase {
    const char* name;
    // The parts are divided by a null character inside the literal, and the literal's own
    // terminator ends the second. With the joined kind the text is read past the first null, so a
    // text of one part would not do there.
    const char* text; // two parts
    uint8_t kind;
    uint32_t menuflags;
    uint8_t specflags;
    const char* shown;
};

TEST(ChoiceTexts, TwoPartTextsJoinAndLowerCase)
{
    const uint8_t JOINED = UI_ITEMCHOICE | UI_ITEMCHOICELABEL | UI_ITEMJOINED;
    // The parts are joined with a blank, except for "HURR" and "KNOCK" under the joining flag,
    // where the blank goes: "HURR" and "Y UP" give "HURRY UP". The first part is compared whole,
    // so "HURRY" keeps its blank. Setting bit 0x20 turns '@' (0x40) into '`' (0x60) and leaves a
    // blank, which is 0x20 already, as it is.
    const TextCase cases[] = {
        {"HURR with the joining rule", "HURR\0Y UP", JOINED, UI_MENUJOIN, 0, "HURRY UP"},
        {"HURR without it", "HURR\0Y UP", JOINED, 0, 0, "HURR Y UP"},
        {"KNOCK with the rule", "KNOCK\0OUT", JOINED, UI_MENUJOIN, 0, "KNOCKOUT"},
        {"others keep the blank", "HURRY\0UP", JOINED, UI_MENUJOIN, 0, "HURRY UP"},
        {"without kind 0x20 the first part only", "HURR\0Y UP", UI_ITEMCHOICE | UI_ITEMCHOICELABEL, UI_MENUJOIN, 0,
         "HURR"},
        {"lower case by OR 0x20", "AB@\0X", JOINED, 0, UI_MENULOWER, "ab` x"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI_setmenuflags(c.menuflags);
        ChoiceEntry entry = {c.text, 0};
        char out[UI_CELLTEXT];
        UI_choicetext(&entry, c.kind, c.specflags, out, sizeof out);
        EXPECT_STREQ(out, c.shown);
    }
    // The flags outlive this test, and it has no fixture to put them back.
    UI_setmenuflags(0);
}

TEST_F(MenuFixture, RowsShowLabelsAndChoicesInTheirColumns)
{
    // "SOUND" keeps its label and shows its current entry in the second column. "MUSIC" has the
    // choice-label kind: the entry takes the label's place in slot 22, the word "MUSIC" is not
    // shown, and slot 35 stays empty.
    ChoiceEntry entries[2] = {{"ON", 0}, {"OFF", 0}};
    ChoiceSet set = {2, 1, entries};
    ChoiceSet labelset = {2, 0, entries};
    MenuSetup setup;
    setup.items.push_back({"SOUND", UI_ITEMCHOICE, 0, &set, nullptr});
    setup.items.push_back({"MUSIC", UI_ITEMCHOICE | UI_ITEMCHOICELABEL, 0, &labelset, nullptr});
    setup.items.push_back({"Quit", 0, 0, nullptr, nullptr});
    make(setup, UI_MENUTWOCOLUMNS | UI_MENULOWER);
    EXPECT_STREQ(text(object, 21), "sound");
    EXPECT_STREQ(text(object, 34), "off");
    EXPECT_STREQ(text(object, 22), "on");
    EXPECT_STREQ(text(object, 35), "");
    EXPECT_STREQ(text(object, 23), "quit");
    // The menu marks the item itself by setting a bit in its kind, and does so just for the item
    // that fills both columns.
    EXPECT_EQ(setup.items[0].kind & UI_ITEMCOLOURED, UI_ITEMCOLOURED);
    EXPECT_EQ(setup.items[1].kind & UI_ITEMCOLOURED, 0);
}

TEST_F(MenuFixture, AClickOnARowFocusesTheMenuAndSelects)
{
    MenuSetup setup = plain(4);
    Control* other = UI_createcontrol(UI_PLAIN, nullptr);
    Control* menu = make(setup, 0);
    UI_setfocus(other);
    UI_menuenableitem(menu, &setup.items[2], 0);
    clearqueue();
    // A row's hot spot has the same number as its label slot. The last event is checked because
    // the change of focus may queue others before it, and the assertion keeps back() from being
    // called on an empty queue.
    EXPECT_EQ(press(object, 21 + 1), 1);
    EXPECT_EQ(UI_focus(), menu);
    ASSERT_FALSE(queue().empty());
    EXPECT_EQ(queue().back(), UI_SELECT);
    // A disabled row takes the focus but selects nothing.
    clearqueue();
    press(object, 21 + 2);
    EXPECT_EQ(queue(), std::vector<int32_t>{});
    // A menu that may not take the focus leaves it.
    UI_setfocus(other);
    UI_controlflags(menu, UI_NOFOCUS, 1);
    press(object, 21 + 0);
    EXPECT_EQ(UI_focus(), other);
}

TEST_F(MenuFixture, RowArrowsAnnounceWithoutChangingTheChoice)
{
    ChoiceEntry entries[2] = {{"ON", 0}, {"OFF", 0}};
    ChoiceSet set = {2, 0, entries};
    MenuSetup setup;
    setup.items.push_back({"ARROWS", UI_ITEMCHOICE, UI_ITEMARROWS, &set, nullptr});
    setup.items.push_back({"NONE", UI_ITEMCHOICE, UI_ITEMARROWS | UI_ITEMNOARROWS, &set, nullptr});
    Control* menu = make(setup, 0);
    clearqueue();
    // The left arrows have hot spots from 41 and the right ones from 61, one for each row. A click
    // queues an event aimed at the menu and leaves the index at 0, whereas the left and right keys
    // change it themselves.
    EXPECT_EQ(press(object, 41), 1);
    EXPECT_EQ(press(object, 61), 1);
    EXPECT_EQ(queue(), (std::vector<int32_t>{UI_CHOICEPREVIOUS, UI_CHOICENEXT}));
    EXPECT_EQ(UI_firstevent()->target, menu);
    EXPECT_EQ(set.current, 0);
    EXPECT_EQ(press(object, 42), -1); // the second item has no arrows
}

TEST_F(MenuFixture, FocusLostAndGainedKeepTheCursor)
{
    MenuSetup setup = plain(5);
    Control* menu = make(setup, 0, 2);
    UI_setfocus(menu);
    // The cursor goes from the remembered item 2 to 3. Getting the focus again must not put it
    // back on item 2 or on the first one.
    send(menu, UI_DOWN);
    EXPECT_EQ(row(menu), 3);
    UI_setfocus(nullptr);
    UI_setfocus(menu);
    EXPECT_EQ(row(menu), 3);
    EXPECT_EQ(UI_menulistcursorrow(menu), 3);
}

} // namespace
