// Tests of the menu toolkit on a screen manager: scroll lists opening at their
// initial row, without a row routine, the event filters, option lists that
// slide in, picture holders reading in the background, and the slot helpers.
#include "devdata/picture_writer.h"
#include "frontend/popup.h"
#include "frontend/toolkit.h"
#include "menutest.h"
#include "support/golden.h"

namespace {

using namespace screentest;

// Gives the same answer to whatever event the screen passes in, so the screen's own run routine
// never adds behaviour to what a test checks.
int32_t handled(void*, Control*, int32_t)
{
    return SCREEN_HANDLED;
}
void noenter(void*) {}

// Writes at most 8 bytes with the terminator, so row 12 gives "R12" and a number of more than six
// digits is cut.
void cell(int32_t row, void* out, intptr_t, int32_t)
{
    std::snprintf(static_cast<char*>(out), 8, "R%d", row);
}
// Counts at namespace scope because the row routine is a plain function that gets no pointer to
// the fixture.
int32_t rowcalls = 0;
void rowmoved(DisplayObject*, int32_t, intptr_t)
{
    rowcalls++;
}

// This and the next two arrays run in parallel, one element per column, and must grow together
// with record.columns. The list record keeps only pointers to them.
const ListDrawRoutine CELLS[1] = {cell};
const uint8_t WIDTHS[1] = {8};
const uint8_t STARTS[1] = {1};

class Toolkit : public ScreenTest {
protected:
    // The descriptor is a member because SCREEN_create is given its address. The texts get their
    // size before cells takes their data pointer; resizing them later could leave cells pointing
    // at freed memory.
    void SetUp() override
    {
        ScreenTest::SetUp();
        desc.enter = noenter;
        desc.run = handled;
        desc.title = "TOOLKITscreen";
        desc.inputcontroller = 0xFF;
        ASSERT_NE(SCREEN_create(screenview, screenview->layer, &desc, 80, 64, 20), nullptr);
        texts.assign(40, nullptr);
        cells = {static_cast<uint32_t>(texts.size()), texts.data()};
        rowcalls = 0;
        // The places off to the side that the tests expect lie 10 past these: x 650 from 640, y
        // 490 from 480.
        MENU_settextorigin(640, 480);
    }
    // Fills a one-column list record. The record points into the fixture, so it must not outlive
    // the test. A null routine is allowed and makes a list without a cursor bar.
    ScrollListSpec listrecord(uint16_t rows, uint8_t visible, uint8_t initial, ListMoveRoutine routine)
    {
        ScrollListSpec record = {};
        record.cells = &cells;
        record.textprim = TALLPRIM;
        record.cursorbarprim = BARPRIM;
        record.visiblerows = visible;
        record.rows = rows;
        record.columns = 1;
        record.widths = WIDTHS;
        record.cellstarts = STARTS;
        record.draw = CELLS;
        record.rowroutine = routine;
        record.initialrow = initial;
        record.cursorstyle = 1;
        record.arrowset = 0xFF;
        record.headerslot = UI_NOHEADER;
        return record;
    }

    // Empties the queue, so that the event a test posts next is the only one waiting when the
    // control is sent its code.
    static void clearevents()
    {
        while (InputEvent* event = UI_firstevent())
            UI_removeevent(event);
    }

    ScreenDescriptor desc = {};
    std::vector<const char*> texts;
    MessageLines cells;
};

TEST_F(Toolkit, AScrollListOpensAtItsInitialRow)
{
    // The first row and the cursor row add up to the initial row in each case. With 10 rows and 6
    // visible the first row can be at most 10 - 6 = 4, so row 8 opens as 4 + 4, while row 2 opens
    // at the top as 2 + 0. Three rows fit whole, so row 2 is 0 + 2.
    const struct {
        uint16_t rows;
        uint8_t visible, initial;
        int32_t first, cursor;
    } cases[] = {{10, 6, 8, 4, 4}, {10, 6, 2, 2, 0}, {10, 6, 4, 4, 0}, {3, 6, 2, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        ScrollListSpec record = listrecord(c.rows, c.visible, c.initial, rowmoved);
        ScrollList widget;
        Control* control = MENU_createscrolllist(&record, &widget);
        ASSERT_NE(control, nullptr);
        ListState* list = MENU_liststate(&widget);
        EXPECT_EQ(list->firstrow, c.first);
        EXPECT_EQ(list->cursorrow, c.cursor);
        EXPECT_EQ(UI_focus(), control);
        EXPECT_NE(widget.cursorbar, nullptr);
        EXPECT_EQ(widget.firstslot, 1);
        // The hook holds the widget's address, so the ScrollList must stay where it is from
        // creation until it is freed.
        EXPECT_EQ(reinterpret_cast<ScrollListHook*>(list->user)->widget, &widget);
        EXPECT_EQ(list->flags2 & 0x03, 0x03);
        MENU_freescrolllist(&widget);
        EXPECT_EQ(widget.list, nullptr);
    }
}

TEST_F(Toolkit, WithoutARowRoutineReadyShowsNothing)
{
    ScrollListSpec record = listrecord(10, 6, 0, nullptr);
    ScrollList widget;
    MENU_createscrolllist(&record, &widget);
    EXPECT_EQ(widget.cursorbar, nullptr);
    EXPECT_EQ(MENU_scrolllistevent(&widget, UI_SCREENREADY), UI_NONE);
    EXPECT_EQ(PRM_instance(widget.text)->ownflags[1] & PRM_SLOTCOLOURSET, 0);
    // Codes 16 to 19 come back as 3 to 6.
    for (int32_t code = 16; code <= 19; code++)
        EXPECT_EQ(MENU_scrolllistevent(&widget, code), code - 13);
    MENU_freescrolllist(&widget);

    // With one, ready shows the bar and calls the row routine.
    record = listrecord(10, 6, 0, rowmoved);
    MENU_createscrolllist(&record, &widget);
    // Reset after creation, so that only calls made by the ready event count.
    rowcalls = 0;
    MENU_scrolllistevent(&widget, UI_SCREENREADY);
    EXPECT_TRUE(widget.cursorbar->flags & OBJ_VISIBLE);
    EXPECT_GE(rowcalls, 1);
    MENU_scrolllistevent(&widget, UI_SCREENENTERED);
    EXPECT_FALSE(widget.cursorbar->flags & OBJ_VISIBLE);
    MENU_setlistrows(&widget, 20, 1);
    EXPECT_EQ(MENU_liststate(&widget)->rows, 20);
    MENU_freescrolllist(&widget);
}

TEST_F(Toolkit, AnOptionListSlidesInAndFiltersItsEvents)
{
    MenuItem items[2] = {{"PLAY", 0, 0, nullptr, nullptr}, {"QUIT", 0, 0, nullptr, nullptr}};
    MenuSpec menuspec = {};
    menuspec.firstslot = 21;
    menuspec.secondslot = 34;
    menuspec.visiblerows = 13;
    menuspec.count = 2;
    menuspec.items = items;
    OptionList widget;
    // The record points at the widget, the menu spec and through it the items, all locals here, so
    // they have to live until the list is freed.
    OptionListSpec record = {&widget,    &menuspec, &cells, MENUPRIM, BARPRIM, {-1, devdata::DEMO_POPUPFRAME},
                             MENU_SLIDEX};
    Control* menu = MENU_createoptionlist(&record);
    ASSERT_NE(menu, nullptr);
    // Creation writes into the caller's spec: its prim becomes the text object made for the
    // widget.
    EXPECT_EQ(menuspec.prim, widget.text);
    EXPECT_EQ(widget.text->x, 650);
    SlideEntry* slide = SCREEN_manager->slides.first;
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->object, widget.text);
    EXPECT_EQ(slide->target, 0);
    // The slide in has the kind one above SCREEN_SLIDEX; the slide out, checked below, has
    // SCREEN_SLIDEX itself.
    EXPECT_EQ(slide->kind, SCREEN_SLIDEX + 1);
    EXPECT_EQ(slide->extra, MENU_SLIDESPEED);
    EXPECT_EQ(static_cast<MenuState*>(menu->data)->choicepopupx, devdata::DEMO_POPUPFRAME);

    EXPECT_EQ(MENU_optionlistevent(&widget, 17), 4);
    EXPECT_EQ(MENU_optionlistevent(&widget, UI_SCREENREADY), UI_NONE);
    EXPECT_TRUE(widget.cursorbar->flags & OBJ_VISIBLE);
    // Slot 21 is the menu spec's firstslot. Ready sets its colour bit and leaving clears it.
    EXPECT_EQ(PRM_instance(widget.text)->ownflags[21] & PRM_SLOTCOLOURSET, 1);
    EXPECT_EQ(MENU_optionlistevent(&widget, UI_SCREENLEAVING), UI_NONE);
    EXPECT_FALSE(widget.cursorbar->flags & OBJ_VISIBLE);
    EXPECT_EQ(PRM_instance(widget.text)->ownflags[21] & PRM_SLOTCOLOURSET, 0);
    // Leaving queues a second slide behind the first, which is still in the list because no screen
    // step has run.
    SlideEntry* out = slide->next;
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->target, 650);
    EXPECT_EQ(out->kind, SCREEN_SLIDEX);

    // Kept before the free, since the object is looked for afterwards: it is not destroyed but
    // linked into the root layer.
    DisplayObject* text = widget.text;
    MENU_freeoptionlist(&widget);
    EXPECT_EQ(widget.menu, nullptr);
    bool parked = false;
    for (DisplayObject* o = OBJ_rootlayer->first; o; o = o->next)
        parked |= o == text;
    EXPECT_TRUE(parked);
}

TEST_F(Toolkit, APictureHolderAnswersOnceItsReadLands)
{
    // Entry 0 is empty and entry 1 holds the picture, so 7 and 9 below both lie outside the
    // archive.
    std::vector<devdata::ArchiveMember> members = {
        devdata::stored_member({}), devdata::stored_member(devdata::picture_entry(devdata::sample_picture(16, 8, 16)))};
    put("pics.dat", devdata::make_archive(members).bytes);
    ArchiveHandle pics = ARC_open("pics.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    ASSERT_NE(pics, ARC_NONE);
    EXPECT_EQ(MENU_picturecreate(pics, 7, 20), nullptr) << "an entry outside the archive";

    PictureHolder* holder = MENU_picturecreate(pics, 1, 20);
    ASSERT_NE(holder, nullptr);
    // The read runs in the background; without this wait the next call could come before the
    // picture has landed.
    ARC_waitreads(0);
    EXPECT_EQ(MENU_pictureset(holder, 1), 1);
    DisplayObject* shown = SCREEN_objects()->pictures[21];
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(MENU_pictureset(holder, 1), 0) << "once";
    EXPECT_EQ(SCREEN_objects()->pictures[21], shown);

    // A new entry parks the picture; an entry outside keeps answering 0.
    EXPECT_EQ(MENU_pictureset(holder, 9), 0);
    EXPECT_EQ(SCREEN_objects()->pictures[21], nullptr);
    // Waiting again shows that the 0 is not just a read still under way.
    ARC_waitreads(0);
    EXPECT_EQ(MENU_pictureset(holder, 9), 0);
    // The holder goes before the archive it reads from is closed.
    MENU_picturefree(holder);
    ARC_close(pics);
}

TEST_F(Toolkit, SlotHelpers)
{
    // The table needs one element more than the count: element 0 takes the count 3, elements 1 to
    // 3 are cleared, and the 9 in element 4 shows that nothing past them is written.
    intptr_t table[5] = {9, 9, 9, 9, 9};
    MENU_initslots(table, 3);
    EXPECT_EQ(table[0], 3);
    EXPECT_EQ(table[3], 0);
    EXPECT_EQ(table[4], 9);
    // No shared screen pictures yet: nothing is filled.
    MENU_fillslots(33);
    EXPECT_EQ(SCREEN_objects()->pictures[1], nullptr);
    DisplayObject node = {};
    MENU_highlightmove(&node, MENU_SLIDEY, 1);
    EXPECT_EQ(node.y, 490);
    MENU_highlightmove(&node, 7, 1);
    EXPECT_EQ(node.y, 490) << "other kinds do not move";
}

} // namespace

namespace {

using namespace screentest;

// Taken from the path the compiler was given for this source, so a relative path there makes the
// lookup depend on the working directory.
const std::filesystem::path GOLDEN = std::filesystem::path(__FILE__).parent_path() / "golden";

// The golden screens: an option list whose choice popup is open, and a
// text-entry panel with two buttons, its cursor after the text.
class GoldenPopups : public Toolkit {
protected:
    // The size is checked first because the comparison is told WIDTH and HEIGHT. A failed
    // assertion leaves only this helper, so the calling test still runs its clean-up.
    void expectframe(const char* name)
    {
        VIEW_renderframe();
        std::vector<uint32_t> drawn = lastframe();
        ASSERT_EQ(drawn.size(), size_t(WIDTH) * HEIGHT);
        support::expectgolden(GOLDEN, name, drawn, WIDTH, HEIGHT);
    }
};

TEST_F(GoldenPopups, AnOptionListWithItsChoicePopupOpen)
{
    static ChoiceEntry levels[4] = {{"LOW", 0}, {"MEDIUM", 0}, {"HIGH", 0}, {"LOUD", 0}};
    ChoiceSet volume = {4, 1, levels};
    MenuItem items[4] = {{"PLAY", 0, 0, nullptr, nullptr},
                         {"TEAMS", 0, 0, nullptr, nullptr},
                         {"VOLUME", UI_ITEMCHOICE, 0, &volume, nullptr},
                         {"QUIT", 0, 0, nullptr, nullptr}};
    // The values follow the field order of MenuSpec. The last one points at VOLUME, the one item
    // with a choice set, so the SELECT sent below opens its popup.
    MenuSpec menuspec = {UI_MENUTWOCOLUMNS, 0, nullptr, 0, 21, 34, 13, 4, items, &items[2]};
    OptionList widget;
    OptionListSpec record = {&widget,       &menuspec, &cells, MENUPRIM, BARPRIM, {-1, devdata::DEMO_POPUPFRAME},
                             MENU_SLIDENONE};
    Control* menu = MENU_createoptionlist(&record);
    MENU_optionlistevent(&widget, UI_SCREENREADY);
    VIEW_renderframe(); // the texts take their places
    clearevents();
    UI_postevent(0, UI_SELECT, nullptr);
    UI_sendevent(menu, UI_SELECT);
    PopupMenu* popup = UI_popup();
    ASSERT_NE(popup, nullptr);
    clearevents();
    UI_postevent(0, UI_DOWN, nullptr);
    // DOWN goes to the popup's own menu, not to the option list beneath it.
    UI_sendevent(popup->menu, UI_DOWN);
    expectframe("option_list_popup");
    UI_popupclose(popup);
    MENU_freeoptionlist(&widget);
}

TEST_F(GoldenPopups, ATextEntryPanel)
{
    // Ten characters, matching record.length, and the terminator. The panel is given this buffer
    // itself, so it must outlive the panel.
    char name[11] = "ROOKIE";
    PanelSpec record = {};
    record.flags = UI_PANELTEXTENTRY;
    record.buttons = 2;
    record.texts[0] = "NEW PLAYER";
    record.texts[1] = "ENTER A NAME";
    record.texts[3] = "DONE";
    record.texts[4] = "CANCEL";
    record.text = name;
    record.length = 10;
    Control* panel = UI_createcontrol(UI_PANEL, &record);
    // One RIGHT for each of the six letters of ROOKIE takes the cursor from position 0 to 6, just
    // after the text. The events go to the focused control rather than to the panel.
    for (int32_t code : {UI_RIGHT, UI_RIGHT, UI_RIGHT, UI_RIGHT, UI_RIGHT, UI_RIGHT}) {
        clearevents();
        UI_postevent(0, code, nullptr);
        UI_sendevent(UI_focus(), code);
    }
    expectframe("text_entry_panel");
    UI_removecontrol(panel);
}

} // namespace
