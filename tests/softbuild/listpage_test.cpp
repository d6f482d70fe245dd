// pigskinsw's list page-down: a full window down, bounded by the last page,
// where the cursor goes to the last visible row; a step that leaves the
// window where it was redraws nothing.
#include "frontend/controls.h"
#include "frontend/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Callback record shared by both routines below: the row routine only counts, the draw routine
// notes which rows it was asked for. The test clears both before each case, so what they hold
// afterwards comes from that one page-down.
int32_t rowcalls = 0;
std::vector<int32_t> drawn;

void onrow(DisplayObject*, int32_t, intptr_t)
{
    rowcalls++;
}

void drawvalue(int32_t row, void* cell, intptr_t, int32_t)
{
    drawn.push_back(row);
    *static_cast<int32_t*>(cell) = row;
}

// One page-down: the list's size and position before it, then the window and cursor expected after
// it. A page moves visible - 1 rows, at least one: with 8 visible, first row 2 becomes 9. The last
// window starts at rows - visible, so from 10 the move to 17 is cut to 20 - 8 = 12.
struct PageDownCase {
    const char* name;
    int32_t rows, visible, first, cursor;
    int32_t newfirst, newcursor;
    bool refreshed;
};

TEST(SoftListPage, PagesAFullWindowAndStopsAtTheLastPage)
{
    const PageDownCase cases[] = {
        {"a full window, cursor kept", 20, 8, 2, 4, 9, 4, true},
        {"bounded by the last page: cursor to the last row", 20, 8, 10, 3, 12, 7, true},
        {"on the last page: nothing", 20, 8, 12, 7, 12, 7, false},
        {"on the last page above the last row: cursor recorded only", 20, 8, 12, 2, 12, 7, false},
        {"one visible row steps one", 20, 1, 5, 0, 6, 0, true},
        {"fewer rows than visible: as pigskin3d", 3, 10, 0, 0, 0, 2, true},
    };
    const ListDrawRoutine draws[1] = {drawvalue};
    const uint8_t starts[1] = {0};
    // Backing store for the cells drawvalue writes; its 16 entries cover the largest window in the
    // table, 10 rows.
    int32_t values[16] = {};
    for (const PageDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListState list;
        UI_listinit(&list, c.visible, 1, c.rows);
        list.rowroutine = onrow;
        list.draw = draws;
        list.cellstarts = starts;
        list.values = values;
        list.firstrow = static_cast<uint16_t>(c.first);
        list.cursorrow = static_cast<uint8_t>(c.cursor);
        rowcalls = 0;
        drawn.clear();
        EXPECT_EQ(UI_listpagedown(&list), UI_NONE);
        EXPECT_EQ(list.firstrow, c.newfirst);
        EXPECT_EQ(list.cursorrow, c.newcursor);
        EXPECT_EQ(rowcalls > 0, c.refreshed);
        EXPECT_EQ(!drawn.empty(), c.refreshed);
        // A list shorter than its window is left out of this check; its case expects only the
        // cursor on its last row, 2 of 3, and a redraw.
        if (c.refreshed && c.visible <= c.rows) EXPECT_EQ(drawn.front(), c.newfirst);
        EXPECT_TRUE(UI_listconsistent(&list));
    }
}

} // namespace
