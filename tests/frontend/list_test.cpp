// Tests of the list control: moves at the ends, the margin and scroll-only
// flags, frozen columns, scrolling to a row, paging, styles, one-row scrolls
// that move cells, and the arrows on the text prim.
#include "graphics/objint.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "menutest.h"
#include "scene/anim.h"
#include "support/golden.h"

#include <filesystem>

namespace {

using namespace menutest;

int32_t draws = 0;
// Rows in the order drawnumber was called for them. make() empties the record after the first
// drawing, so a test sees just the draws its own steps cause; a test with several phases clears it
// again in between.
std::vector<int32_t> drawnrows;
int32_t markedrow = -1; // drawn as "X" instead of its number

// The cell is treated as a buffer of 8 bytes, so a longer text would be cut to seven characters
// and the terminator. For the marked row the format is "X" and the row argument is left over,
// which printf formats allow.
void drawnumber(int32_t row, void* cell, intptr_t, int32_t)
{
    draws++;
    drawnrows.push_back(row);
    std::snprintf(static_cast<char*>(cell), 8, row == markedrow ? "X" : "%d", row);
}

// One routine for each column of the list, not for each visible one: the widest lists here have
// eight columns and show five.
const ListDrawRoutine DRAWS[8] = {drawnumber, drawnumber, drawnumber, drawnumber,
                                  drawnumber, drawnumber, drawnumber, drawnumber};
const uint8_t WIDTHS[5] = {8, 8, 8, 8, 8};
// The first text slot of each visible column. Slots count from 1 and run down a column, five rows
// each, so row 2 of the second column is slot 6 + 2 = 8. The tall layout has one column, where row
// r of the window is slot r + 1.
const uint8_t TABLESTARTS[5] = {1, 6, 11, 16, 21};
const uint8_t TALLSTARTS[1] = {1};

// The control works on the fixture's list through a pointer, so tests change its fields directly
// after make() and read the result back from them. One ListState serves one control at a time: a
// test that calls make() in a loop removes the old control first.
class Lists : public MenuTest {
protected:
    // A list of rows with visible rows over one column (the tall layout) or
    // five (the table layout).
    Control* make(int32_t rows, int32_t visible, uint8_t flags, int32_t columns = 1, int32_t visiblecolumns = 1,
                  int32_t frozen = 1)
    {
        // The prim has to hold a slot for every cell: 25 for the table of 5 by 5, 10 for the tall
        // column. Visible rows beyond 5 or 10 would have no slot of their own.
        bool table = visiblecolumns > 1;
        object = prim(table ? TABLEPRIM : TALLPRIM, table ? 25 : 10);
        // UI_listinit comes before the fields that are set by hand, and UI_createcontrol after
        // them, because creating the control already draws the rows: it needs the draw routines,
        // the slots and the string table by then.
        UI_listinit(&list, visible, columns, rows);
        list.visiblecolumns = static_cast<uint8_t>(visiblecolumns);
        list.frozen = static_cast<uint8_t>(frozen);
        list.flags = flags;
        list.draw = DRAWS;
        list.widths = WIDTHS;
        list.cellstarts = table ? TABLESTARTS : TALLSTARTS;
        list.prim = object;
        list.strings = PRM_instance(object)->strings;
        list.cursorstyle = 1;
        list.dimstyle = 3;
        Control* control = UI_createcontrol(UI_LIST, &list);
        draws = 0;
        drawnrows.clear();
        return control;
    }
    // The first visible row and the cursor's row within the window. The row the cursor stands on
    // is their sum: (15, 3) is row 18.
    std::pair<int32_t, int32_t> window() const { return {list.firstrow, list.cursorrow}; }
    ListState list = {};
    DisplayObject* object = nullptr;
};

TEST_F(Lists, ThreeRowsInTenStopAtTheLastAndShowEmptyCells)
{
    // The cursor starts on row 0 and the last row is 2, so two moves succeed and the third is
    // refused. A move that succeeds puts UI_LISTDOWN at the front of the queue; a refused one
    // leaves just the UI_DOWN that was sent.
    Control* control = make(3, 10, 0);
    EXPECT_EQ(send(control, UI_DOWN), UI_LISTDOWN);
    EXPECT_EQ(queue().front(), UI_LISTDOWN);
    EXPECT_EQ(send(control, UI_DOWN), UI_LISTDOWN);
    EXPECT_EQ(send(control, UI_DOWN), UI_NONE);
    EXPECT_EQ(queue(), std::vector<int32_t>{UI_DOWN});
    EXPECT_EQ(window(), std::make_pair(0, 2));
    // A rebuild goes over all ten window rows but calls the draw routine for the three that exist.
    // The other slots, 4 to 10, must read as empty texts and not as leftovers.
    UI_listrebuild(&list);
    EXPECT_EQ(drawnrows, (std::vector<int32_t>{0, 1, 2}));
    for (int32_t slot = 4; slot <= 10; slot++)
        EXPECT_STREQ(text(object, slot), "") << slot;
    EXPECT_STREQ(text(object, 3), "2");
}

TEST_F(Lists, ARemovedListEmptiesOnlyTheSlotsOfItsCells)
{
    Control* control = make(3, 5, 0);
    // The string table is indexed from 0 and slots from 1, so slot 8 is texts[7]. The list shows
    // five rows and owns slots 1 to 5, also for the two rows it does not have.
    const char** texts = PRM_instance(object)->strings->texts;
    texts[7] = "KEPT"; // slot 8, the caller's own
    EXPECT_STREQ(text(object, 1), "0");
    // The slots point into cells that go with the control. They must become null on removal, or
    // the prim, which lives on, would read freed memory at its next frame.
    UI_removecontrol(control);
    for (int32_t slot = 1; slot <= 5; slot++)
        EXPECT_EQ(texts[slot - 1], nullptr) << "slot " << slot << " held a freed cell";
    EXPECT_STREQ(texts[7], "KEPT");
}

TEST_F(Lists, ARebuildRenewsOnlyThePicturesOfChangedTexts)
{
    // Three rows in ten: the drawn texts and the seven empty cells keep their
    // pictures through fifty rebuilds, and the display objects in use stay
    // as they were; a changed text gets a picture of its own.
    Control* control = make(3, 10, 0);
    // The pictures are looked at after a frame has been rendered. Their array is indexed by slot,
    // so entry 0 is left out and slots 1 to 10 are the range from 1 up to 11.
    VIEW_renderframe();
    DisplayObject** pictures = PRM_instance(object)->ownpictures;
    const std::vector<DisplayObject*> first(pictures + 1, pictures + 11);
    // Without this check ten null pointers would compare equal later and the test would prove
    // nothing.
    ASSERT_NE(first[0], nullptr);
    // Compared again after the rebuilds and after the changed text: a picture that was replaced
    // but not given back to the pool would show here.
    const uint16_t free = OBJ_objectpool->free;
    for (int32_t rebuild = 0; rebuild < 50; ++rebuild) {
        UI_listrebuild(&list);
        VIEW_renderframe();
    }
    EXPECT_EQ(std::vector<DisplayObject*>(pictures + 1, pictures + 11), first);
    EXPECT_EQ(OBJ_objectpool->free, free);
    // Row 1 now prints "X", which changes the text in slot 2 alone. The mark is a global, so it is
    // taken back as soon as the frame is drawn; otherwise rows of later tests would be marked too.
    markedrow = 1;
    UI_listrebuild(&list);
    VIEW_renderframe();
    markedrow = -1;
    // The comparison is expected to be true for slot 2 and false for the other nine, so one loop
    // checks both the renewed picture and the kept ones.
    for (int32_t slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(pictures[slot] != first[static_cast<size_t>(slot - 1)], slot == 2) << slot;
    EXPECT_STREQ(text(object, 2), "X");
    EXPECT_EQ(OBJ_objectpool->free, free);
    UI_removecontrol(control);
}

TEST_F(Lists, TheMarginFlagScrollsOneRowEarly)
{
    // With five visible rows the window scrolls once the cursor is on window row 3, one before the
    // bottom. The fourth move therefore gives (1, 3) and not (0, 4). The window stops at 20 - 5 =
    // 15, and just then may the cursor go on to window row 4, which is row 19, the last.
    Control* control = make(20, 5, UI_LISTMARGIN);
    std::vector<std::pair<int32_t, int32_t>> seen;
    for (int32_t i = 0; i < 19; i++) {
        EXPECT_EQ(send(control, UI_DOWN), UI_LISTDOWN) << i;
        seen.push_back(window());
    }
    EXPECT_EQ(seen[0], std::make_pair(0, 1));
    EXPECT_EQ(seen[2], std::make_pair(0, 3));
    EXPECT_EQ(seen[3], std::make_pair(1, 3));
    EXPECT_EQ(seen[17], std::make_pair(15, 3));
    EXPECT_EQ(seen[18], std::make_pair(15, 4));
    EXPECT_EQ(send(control, UI_DOWN), UI_NONE);
    // And back up: the cursor moves to window row 1, then the window scrolls.
    send(control, UI_UP);
    send(control, UI_UP);
    send(control, UI_UP);
    EXPECT_EQ(window(), std::make_pair(15, 1));
    send(control, UI_UP);
    EXPECT_EQ(window(), std::make_pair(14, 1));
}

TEST_F(Lists, RowScrollOnlyKeepsTheCursorRow)
{
    // Here the keys move the window and leave the cursor's window row at 2. The limits are those
    // of the window, 0 and 20 - 5 = 15, so the cursor gets no further than row 17 and UI_DOWN is
    // refused there although two more rows are visible.
    Control* control = make(20, 5, UI_LISTROWSCROLL);
    list.cursorrow = 2;
    EXPECT_EQ(send(control, UI_UP), UI_NONE);
    for (int32_t i = 0; i < 15; i++)
        EXPECT_EQ(send(control, UI_DOWN), UI_LISTDOWN);
    EXPECT_EQ(window(), std::make_pair(15, 2));
    EXPECT_EQ(send(control, UI_DOWN), UI_NONE);
    EXPECT_EQ(send(control, UI_UP), UI_LISTUP);
    EXPECT_EQ(window(), std::make_pair(14, 2));
}

TEST_F(Lists, FrozenColumnsStayAndTheOthersScroll)
{
    // Eight columns, five visible, the first two frozen. cursorcolumn counts within the window and
    // firstcolumn is how far the unfrozen columns have scrolled. At window column 4, the right
    // edge, a move right scrolls; at window column 2, the first behind the frozen ones, a move
    // left scrolls until firstcolumn is 0 and is then refused.
    Control* control = make(5, 5, 0, 8, 5, 2);
    list.cursorcolumn = 4;
    EXPECT_EQ(send(control, UI_RIGHT), UI_LISTRIGHT);
    EXPECT_EQ(list.firstcolumn, 1);
    EXPECT_EQ(list.cursorcolumn, 4);
    send(control, UI_LEFT);
    send(control, UI_LEFT);
    EXPECT_EQ(list.cursorcolumn, 2);
    EXPECT_EQ(list.firstcolumn, 1);
    EXPECT_EQ(send(control, UI_LEFT), UI_LISTLEFT); // from the first scrolled column: scrolls
    EXPECT_EQ(list.firstcolumn, 0);
    EXPECT_EQ(list.cursorcolumn, 2);
    EXPECT_EQ(send(control, UI_LEFT), UI_NONE);
    int32_t windowrow = -1, row = -1, column = -1;
    UI_listcursor(&list, &windowrow, &row, &column);
    EXPECT_EQ(column, 2);

    // With all five visible columns frozen there is no column left to scroll or to move to, so
    // both directions are refused.
    list.frozen = 5;
    EXPECT_EQ(send(control, UI_LEFT), UI_NONE);
    EXPECT_EQ(send(control, UI_RIGHT), UI_NONE);
}

// rows, visible, start and startcursor are the state before the call, row is the target, and first
// and cursor are the window expected after it.
struct ScrollCase {
    int32_t rows, visible, start, startcursor, row;
    int32_t first, cursor;
};

TEST_F(Lists, ScrollToPutsTheRowInTheWindow)
{
    // A row already in view leaves the window alone: 12 in a window from 10 gives cursor 2. A row
    // outside becomes the top row, as 7 does, unless that would pass the last window: 18 of 20
    // rows gives 15 and cursor 3. Row 25 is beyond the end and is taken as row 19.
    const ScrollCase cases[] = {
        {20, 5, 0, 0, 18, 15, 3}, {20, 5, 10, 2, 4, 4, 0}, {20, 5, 10, 0, 12, 10, 2},
        {20, 5, 0, 0, 7, 7, 0},   {3, 10, 0, 0, 2, 0, 2},  {20, 5, 0, 0, 25, 15, 4},
    };
    make(20, 5, 0);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.row);
        list.rows = static_cast<uint16_t>(c.rows);
        list.visiblerows = static_cast<uint8_t>(c.visible);
        list.firstrow = static_cast<uint16_t>(c.start);
        list.cursorrow = static_cast<uint8_t>(c.startcursor);
        UI_listscrollto(&list, c.row, 0);
        EXPECT_EQ(window(), std::make_pair(c.first, c.cursor));
    }
}

struct PageCase {
    const char* name;
    int32_t rows, visible, first, cursor, code;
    int32_t newfirst, newcursor;
};

TEST_F(Lists, PagingStaysWithinTheRows)
{
    // A page is the visible rows less one, so one row stays in view: from 0 with five visible the
    // window goes to 4. Down leaves the cursor on the bottom row, up on the top row. From 13 the
    // step to 17 is cut to 15. With one visible row the step would be 0, so it is raised to 1.
    const PageCase cases[] = {
        {"down a page", 20, 5, 0, 1, UI_PAGEDOWN, 4, 4},
        {"down to the last page", 20, 5, 13, 0, UI_PAGEDOWN, 15, 4},
        {"at the last page: the last row", 20, 5, 15, 1, UI_PAGEDOWN, 15, 4},
        {"up a page", 20, 5, 10, 3, UI_PAGEUP, 6, 0},
        {"up to the first page", 20, 5, 2, 3, UI_PAGEUP, 0, 0},
        {"at the first page: the first row", 20, 5, 0, 3, UI_PAGEUP, 0, 0},
        {"one visible row pages by one", 20, 1, 5, 0, UI_PAGEDOWN, 6, 0},
        {"fewer rows than visible", 3, 10, 0, 0, UI_PAGEDOWN, 0, 2},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Control* control = make(c.rows, c.visible, 0);
        list.firstrow = static_cast<uint16_t>(c.first);
        list.cursorrow = static_cast<uint8_t>(c.cursor);
        // Paging reports UI_NONE even when the window moves, unlike the one-row moves; the window
        // has to be compared to see the effect.
        EXPECT_EQ(send(control, c.code), UI_NONE);
        EXPECT_EQ(window(), std::make_pair(c.newfirst, c.newcursor));
        EXPECT_TRUE(UI_listconsistent(&list));
        UI_removecontrol(control);
    }
}

TEST_F(Lists, SetSizeKeepsTheWindowInside)
{
    make(20, 5, 0);
    // This gives the window (15, 3). With 10 rows the first row may be 5 at most, so the window is
    // pulled back and the cursor keeps its window row 3, now row 8. A size of 0 is stored as one
    // row.
    UI_listscrollto(&list, 18, 0);
    UI_listsetsize(&list, 10, -1);
    EXPECT_EQ(window(), std::make_pair(5, 3));
    UI_listsetsize(&list, 0, -1);
    EXPECT_EQ(list.rows, 1);
    EXPECT_EQ(window(), std::make_pair(0, 0));
    EXPECT_TRUE(UI_listconsistent(&list));
}

TEST_F(Lists, StylesFollowTheCursorAndTheStyleRoutine)
{
    // Row 1 takes the cursor style 1 when the cursor reaches it, and row 0, which the cursor left,
    // goes back to 0.
    Control* control = make(20, 5, UI_LISTHIROW);
    send(control, UI_DOWN);
    EXPECT_EQ(colour(object, 2), 1);
    EXPECT_EQ(colour(object, 1), 0);
    // A routine that leaves row 3 alone and dims the others.
    UI_listhighlightrow(&list, 3, 2);
    // The keep bit wins over the style number beside it: row 3 stays at the highlight 2 and does
    // not become 1. For the other rows the routine's 3 is used, also on the cursor's row 1, where
    // the cursor style would give 1.
    list.style = [](intptr_t, int32_t row, int32_t) -> uint32_t { return row == 3 ? UI_STYLEKEEP | 1 : 3; };
    UI_listrebuild(&list);
    EXPECT_EQ(colour(object, 4), 2);
    EXPECT_EQ(colour(object, 2), 3);
    // The dim flag overrides the rest.
    list.style = nullptr;
    list.flags |= UI_LISTDIM;
    UI_listrebuild(&list);
    EXPECT_EQ(colour(object, 2), 3);
}

TEST_F(Lists, AOneRowScrollDrawsOnlyTheNewRowAndMovesTheCells)
{
    // Pointers are compared here, not texts. When the window scrolls down by one, slot 1 takes the
    // cell that slot 2 had, which is before[1], and so on; the cell of the row that left goes to
    // slot 5 and is drawn anew as row 5.
    Control* control = make(20, 5, 0);
    list.cursorrow = 4;
    std::vector<const char*> before;
    for (int32_t slot = 1; slot <= 5; slot++)
        before.push_back(text(object, slot));
    EXPECT_EQ(send(control, UI_DOWN), UI_LISTDOWN);
    EXPECT_EQ(drawnrows, std::vector<int32_t>{5});
    for (int32_t slot = 1; slot <= 4; slot++)
        EXPECT_EQ(text(object, slot), before[static_cast<size_t>(slot)]) << slot;
    EXPECT_EQ(text(object, 5), before[0]); // the cell that went out came back in
    EXPECT_STREQ(text(object, 1), "1");
    EXPECT_STREQ(text(object, 5), "5");
    drawnrows.clear();
    // Four of these moves take the cursor from window row 4 to 0 and draw nothing. The fifth
    // scrolls the window back and draws row 0.
    send(control, UI_UP);
    send(control, UI_UP);
    send(control, UI_UP);
    send(control, UI_UP);
    send(control, UI_UP);
    EXPECT_EQ(drawnrows, std::vector<int32_t>{0});
    EXPECT_STREQ(text(object, 1), "0");
    EXPECT_STREQ(text(object, 2), "1");
}

TEST_F(Lists, TheDrawnRowIsTheAbsoluteRow)
{
    static std::vector<int32_t> rows;
    rows.clear();
    // The routine records the difference between UI_listdrawrow, asked during the draw, and the
    // row it is given. The window starts at row 12, so an absolute row and a window row would
    // differ by 12. The vector is static because a lambda without captures can reach it then.
    static const ListDrawRoutine RECORD[1] = {
        [](int32_t row, void*, intptr_t, int32_t) { rows.push_back(UI_listdrawrow() - row); }};
    make(20, 5, 0);
    list.draw = RECORD;
    UI_listscrollto(&list, 12, 0);
    UI_listrebuild(&list);
    EXPECT_EQ(rows, std::vector<int32_t>(5, 0));
}

TEST_F(Lists, ArrowClicksPostMovesOrScrollAPassiveList)
{
    // On a focused list an arrow click queues the key code and does not move the list itself. The
    // queue is emptied after the focus is set, so that it holds the clicks' codes and nothing
    // else.
    Control* control = make(20, 5, 0, 8, 5, 2);
    UI_setfocus(control);
    clearqueue();
    EXPECT_EQ(press(object, 1), 1);
    EXPECT_EQ(press(object, 3), 1);
    EXPECT_EQ(queue(), (std::vector<int32_t>{UI_DOWN, UI_RIGHT}));

    // Passive with flags 2 bit 0x04: the window scrolls, the cursor stays.
    UI_setfocus(nullptr);
    // The last argument 1 sets the flag and 3, further down, clears it. The passive list scrolls
    // at once from (0, 1) to (1, 1) and never takes the focus.
    UI_controlflags(control, UI_PASSIVE, 1);
    list.flags2 = UI_LISTBARSALWAYS;
    list.cursorrow = 1;
    clearqueue();
    press(object, 1);
    EXPECT_EQ(window(), std::make_pair(1, 1));
    EXPECT_EQ(UI_focus(), nullptr);

    // Unfocused and not passive: the click only moves the focus.
    UI_controlflags(control, UI_PASSIVE, 3);
    clearqueue();
    press(object, 0);
    EXPECT_EQ(UI_focus(), control);
    EXPECT_EQ(window(), std::make_pair(1, 1));
}

} // namespace

namespace {

using namespace menutest;

// The golden screen: a 13-row menu with disabled rows and a cursor bar beside
// a 20 x 5 table of eight columns, the first frozen, after keys and clicks.
class GoldenScreen : public MenuTest {
protected:
    static void cell(int32_t row, void* out, intptr_t, int32_t column)
    {
        std::snprintf(static_cast<char*>(out), 8, "%c%d", 'A' + column, row);
    }
    static void placebar(MenuState* menu, MenuItem*, int32_t row, DisplayObject* node)
    {
        // The bar follows the row's place in the window, 14 pixels a row: item 5 in an unscrolled
        // menu gives y = 150 + 70 = 220. Without a node there is nothing to place.
        if (!node) return;
        node->x = 210; // the menu layout's first row
        node->y = static_cast<int16_t>(150 + 14 * (row - menu->list.firstrow));
    }
};

TEST_F(GoldenScreen, AMenuBesideATableMatchesItsGoldenImage)
{
    static const char* const LABELS[13] = {"PLAY", "TEAM", "SEASON", "RULES", "SOUND",   "MUSIC", "VIDEO",
                                           "PADS", "KEYS", "FILES",  "HELP",  "CREDITS", "QUIT"};
    std::vector<MenuItem> items;
    for (const char* label : LABELS)
        items.push_back({label, 0, UI_ITEMSKIP, nullptr, nullptr});
    DisplayObject* menuprim = prim(MENUPRIM, 60);
    // The spec keeps a pointer to the items, so the vector must be complete before this and must
    // not grow while the menu exists. Thirteen labels from slot 21 end at 33, just before the
    // second column at 34.
    MenuSpec menuspec = {0, 0, menuprim, 0, 21, 34, 13, 13, items.data(), nullptr};
    Control* menu = UI_createcontrol(UI_MENU, &menuspec);
    PrmCreate barcreate;
    barcreate.prim = BARPRIM;
    barcreate.depth = 4;
    DisplayObject* bar = OBJ_create(layer, PRM_TYPE, &barcreate);
    objects.push_back(bar);
    OBJ_show(bar);
    UI_menusetdrawroutine(menu, placebar, bar, 1);
    for (int32_t disabled : {2, 3, 7})
        UI_menuenableitem(menu, &items[static_cast<size_t>(disabled)], 0);

    static const ListDrawRoutine CELLS[8] = {cell, cell, cell, cell, cell, cell, cell, cell};
    static const uint8_t WIDTHS5[5] = {8, 8, 8, 8, 8};
    DisplayObject* tableprim = prim(TABLEPRIM, 25);
    ListState table;
    UI_listinit(&table, 5, 8, 20);
    table.visiblecolumns = 5;
    table.frozen = 1;
    table.flags = UI_LISTHIROW | UI_LISTHICOLUMN | UI_LISTONEDRAW;
    table.draw = CELLS;
    table.widths = WIDTHS5;
    table.cellstarts = TABLESTARTS;
    table.prim = tableprim;
    table.strings = PRM_instance(tableprim)->strings;
    table.cursorstyle = 1;
    table.dimstyle = 3;
    Control* list = UI_createcontrol(UI_LIST, &table);

    UI_setfocus(menu);
    for (int32_t code : {UI_DOWN, UI_DOWN, UI_DOWN, UI_DOWN, UI_UP})
        send(menu, code); // 1, past 2 and 3 to 4, 5, 6, back up to 5
    // Four moves down reach the bottom of the window, two more scroll it by two rows, so the
    // cursor is on row 2 + 4 = 6.
    for (int32_t code :
         {UI_DOWN, UI_DOWN, UI_DOWN, UI_DOWN, UI_DOWN, UI_DOWN, UI_RIGHT, UI_RIGHT, UI_RIGHT, UI_RIGHT, UI_RIGHT})
        send(list, code);
    clearqueue();
    press(tableprim, 1); // an arrow click on the unfocused table focuses it
    // The menu gets the focus back before the frame is drawn. The table must still be on row 6
    // afterwards: the click that focused it may not also move it.
    UI_setfocus(menu);
    EXPECT_EQ(UI_menucursorrow(menu), 5);
    EXPECT_EQ(table.firstrow + table.cursorrow, 6);

    VIEW_renderframe();
    std::vector<uint32_t> drawn = lastframe();
    // A failed ASSERT leaves the test at once, so the controls are removed before the first one.
    // The table's state is a local and must not go while its control still exists.
    UI_removecontrol(list); // before its state goes
    UI_removecontrol(menu);
    ASSERT_EQ(drawn.size(), size_t(WIDTH) * HEIGHT);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "menu_and_table", drawn, WIDTH,
                          HEIGHT);
}

} // namespace

namespace {

using namespace menutest;

using ListRows = MenuTest;

TEST_F(ListRows, APressMovesTheCursorToTheRowAndASecondSelects)
{
    static int32_t rowcalls = 0;
    static const uint8_t WIDTH1[1] = {8};
    static const uint8_t START1[1] = {1};
    DisplayObject* object = prim(TALLPRIM, 10);
    ListState list;
    UI_listinit(&list, 10, 1, 12);
    list.widths = WIDTH1;
    list.cellstarts = START1;
    list.prim = object;
    list.strings = PRM_instance(object)->strings;
    list.rowroutine = [](DisplayObject*, int32_t, intptr_t) { rowcalls++; };
    // A second control holds the focus first, so the press has to move it.
    Control* other = UI_createcontrol(UI_PLAIN, nullptr);
    Control* control = UI_createcontrol(UI_LIST, &list);
    UI_setfocus(other);
    put("mouse1.dat", devdata::demo_mouse());
    MOUSE_init();
    ASSERT_NE(MOUSE_context(), nullptr);
    PrmInstance* instance = PRM_instance(object);
    // The whole list has one hot spot. Its routines find the row from the mouse's y, which is why
    // the test writes the mouse position and then calls them directly.
    ASSERT_EQ(instance->head.itemcount, 1u);
    const PrimOverride& record = instance->head.overrides[0];
    // The vertical position is in the upper 16 bits of the packed value.
    int32_t top = (prmGetGroupPosition(instance, -1) >> 16) + 150; // the layout's first row
    rowcalls = 0;
    clearqueue();

    // Rows are 18 pixels high, so row 3 covers offsets 54 to 71 and 59 falls inside it. The first
    // press moves the cursor and takes the focus, but queues no selection.
    MOUSE_context()->y = static_cast<int16_t>(top + 18 * 3 + 5);
    record.press(-1, 1, record.value);
    EXPECT_EQ(list.cursorrow, 3);
    EXPECT_EQ(rowcalls, 1);
    EXPECT_EQ(UI_focus(), control);
    EXPECT_EQ(queue(), std::vector<int32_t>{});

    // Offset 163 is in row 9, which begins at 162. The second press moves the cursor there as well
    // and then queues UI_SELECT.
    MOUSE_context()->y = static_cast<int16_t>(top + 18 * 9 + 1);
    record.secondpress(-1, 1, record.value);
    EXPECT_EQ(list.cursorrow, 9);
    EXPECT_EQ(queue(), std::vector<int32_t>{UI_SELECT});

    // Outside the rows: nothing moves.
    MOUSE_context()->y = static_cast<int16_t>(top - 2);
    record.press(-1, 1, record.value);
    EXPECT_EQ(list.cursorrow, 9);
    UI_removecontrol(control);
    MOUSE_shutdown();
}

} // namespace
