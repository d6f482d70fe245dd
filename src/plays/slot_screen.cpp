// The slot screen as the screen manager runs it: the options ("NAME OF
// PLAY", "SAVE PLAY" or "EDIT SELECTED PLAY", "CANCEL") over the six places
// of the grid, TAB moving the focus between them, the cursor keys moving the
// grid's cursor, SPACEBAR saving or loading and ESC going back; the marquee
// on the cursor's place; the pointer's clicks on the places, the grid's
// arrows and its scroll bar.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/scrollbar.h"
#include "frontend/textentry.h"
#include "frontend/toolkit.h"
#include "game/pauseint.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "platform/archive.h"
#include "plays/editor.h"
#include "plays/slot.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* SAVEHELP =
    "TAB = TOGGLE MARQUEE.|WHILE WHITE MARQUEE (EDIT):|   ENTER = START/STOP EDITING.|WHILE RED/PURPLE MARQUEE:|   "
    "~G ~I, ~H ~J = SELECT SLOT TO SAVE PLAY IN.|   SPACEBAR = ~9, ACCEPT CHANGES.|ESC = ~9, CANCEL.| |~2 OR "
    "~3.@~4|   ~7 ~9, CANCEL.|   SLOT = SELECT SLOT TO SAVE PLAY IN.|   ~8 ~9, ACCEPT CHANGES.|   ~6| |~1 OR "
    "~3.@BUT1 = TOGGLE MARQUEE.|WHILE WHITE MARQUEE (EDIT):|   ~G ~I = CHANGE LETTER.|   ~H ~J = MOVE CURSOR.|   "
    "BUT2 = START/STOP EDITING.|WHILE RED/PURPLE MARQUEE:|   ~G ~I, ~H ~J = SELECT SLOT TO SAVE PLAY IN.|   START = "
    "~9, ACCEPT CHANGES.|BUT3 = ~9, CANCEL.|~1 OR ~2.";
constexpr const char* EDITHELP =
    "TAB = TOGGLE MARQUEE.|WHILE WHITE MARQUEE:|   ~G ~I = MOVE CURSOR.|   ENTER = SELECT OPTION.|OTHERWISE:|   ~G "
    "~I, ~H ~J = CHOOSE PLAY TO EDIT.|   SPACEBAR = EDIT PLAY.|ESC = ~9, CANCEL.| |~2 OR ~3.@~4|   ~5|   ~7 ~9.|   "
    "PLAY = SELECT PLAY TO EDIT.|   ~8 EDIT PLAY.|   ~6| |~1 OR ~3.@BUT1 = TOGGLE MARQUEE.|WHILE WHITE MARQUEE:|   "
    "~G ~I = MOVE CURSOR.|   BUT2 = SELECT OPTION.|OTHERWISE:|   ~G ~I, ~H ~J = CHOOSE PLAY TO EDIT.|   START = "
    "EDIT PLAY.|BUT3 = ~9, CANCEL.| |~1 OR ~2.";

void nameofplay(MenuItem*);
void saveplay(MenuItem*);
void editplay(MenuItem*);
void cancel(MenuItem*);

MenuItem saveitems[3] = {{"NAME OF PLAY", 0, 0, nullptr, nameofplay},
                         {"SAVE PLAY", 0, 0, nullptr, saveplay},
                         {"CANCEL", 0, 0, nullptr, cancel}};
MenuItem edititems[2] = {{"EDIT SELECTED PLAY", 0, 0, nullptr, editplay}, {"CANCEL", 0, 0, nullptr, cancel}};

struct SlotScreen {
    SlotGrid grid;
    char name[SLOT_NAMELETTERS + 1]; // the play's name as the NAME OF PLAY row shows it
    Control* entry = nullptr;        // the name's text entry while it is open
    TextEntry desc;
    bool gridfocus = false;
    char labels[SLOT_PLACES][32];
    MenuItem rows[3 + SLOT_PLACES];
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    int32_t offence = 1;
    DisplayObject* pictures[SLOT_PLACES] = {};
    uint8_t painting[SLOT_DIAGRAMBYTES];
    DisplayObject* board = nullptr;  // the places' boards and mouse items, the arrows and the bar
    DisplayObject* marquees[3] = {}; // white, red, purple
    ScrollBar* bar = nullptr;
    int16_t top = 0; // the bar's value
    MessageLines none = {};
};
SlotScreen screen;

constexpr int16_t PICTUREDEPTH = 19;
constexpr int16_t GRIDDEPTH = 20, MARQUEEDEPTH = 16;

DisplayLayer* layer()
{
    return SCREEN_manager != nullptr ? SCREEN_manager->screenlayer : nullptr;
}

// The in-game picture archive: while the pause's scene is up the menu's
// pictures are selected instead.
ArchiveHandle ingamearchive()
{
    return PAUSE_current.archiveopen != 0 ? PAUSE_current.archive : PIC_getarchive();
}

// True when the archive's diagram entry is a 4-bit picture the painting
// fills (its upload reads no more than the painting's bytes).
bool diagramentry(ArchiveHandle archive)
{
    PictureEntry read;
    return PIC_readentry(ARC_getentry(archive, FE_PIC_SLOTPLACE), ARC_entrysize(archive, FE_PIC_SLOTPLACE), &read) &&
           read.bits == 4 && uint64_t{read.pitch} * read.height <= SLOT_DIAGRAMBYTES;
}

// The six places' pictures: the diagram picture of the in-game archive,
// scaled across as the program has it.
void createpictures()
{
    DisplayLayer* into = layer();
    const ArchiveHandle selected = PIC_getarchive(), archive = ingamearchive();
    if (into == nullptr || !diagramentry(archive)) return;
    PIC_setarchive(archive);
    for (int32_t k = 0; k < SLOT_PLACES; ++k) {
        PictureCreate c;
        c.picture = FE_PIC_SLOTPLACE;
        c.depth = PICTUREDEPTH;
        c.x = static_cast<int16_t>(FE_SLOTPLACEX + FE_SLOTPLACESTEP * (k % SLOT_COLUMNS));
        c.y = static_cast<int16_t>(FE_SLOTPLACEY + FE_SLOTROWSTEP * (k / SLOT_COLUMNS));
        c.options = PIC_OPTSCALED;
        c.xscale = FE_SLOTPICTUREXSCALE;
        screen.pictures[k] = OBJ_create(into, PIC_TYPE, &c);
    }
    PIC_setarchive(selected);
}

void freepictures()
{
    DisplayLayer* into = layer();
    for (DisplayObject*& picture : screen.pictures) {
        if (picture != nullptr && into != nullptr) OBJ_destroy(into, picture);
        picture = nullptr;
    }
}

// Each place shows its play's diagram, or nothing.
void drawpictures()
{
    for (int32_t k = 0; k < SLOT_PLACES; ++k) {
        DisplayObject* picture = screen.pictures[k];
        if (picture == nullptr) continue;
        const uint8_t* play = SLOT_placeplay(&screen.grid, k);
        if (play == nullptr) {
            PIC_hide(picture);
            continue;
        }
        SLOT_paintplay(play, screen.grid.side, screen.painting);
        PIC_uploadimage(screen.painting, picture, 0);
        PIC_show(picture);
    }
}

void back()
{
    SCREEN_back();
}

void closeall()
{
    SCREEN_push(nullptr);
}

char* playname()
{
    return EDIT_practicestate != nullptr ? reinterpret_cast<char*>(EDIT_practicestate->slot + EDIT_NAMEAT) : nullptr;
}

// The typed name, trailing blanks dropped, becomes the play's.
void endname()
{
    if (screen.entry != nullptr && UI_present(screen.entry)) UI_removecontrol(screen.entry);
    screen.entry = nullptr;
    SLOT_endname(screen.name);
    if (char* name = playname()) {
        std::memset(name, 0, EDIT_NAMEBYTES);
        std::memcpy(name, screen.name, std::strlen(screen.name));
    }
    if (screen.options.menu != nullptr) {
        UI_setfocus(screen.options.menu);
        UI_menuredrawitem(screen.options.menu, &screen.rows[0]);
    }
}

void nameofplay(MenuItem*)
{
    if (playname() == nullptr || screen.entry != nullptr || screen.options.text == nullptr) return;
    SLOT_startname(screen.name);
    screen.desc = {};
    screen.desc.prim = screen.options.text;
    screen.desc.alphabet = UI_TEXTALPHABET;
    screen.desc.flags = UI_TEXTOWNSLOT;
    screen.entry = MENU_createtextentry(&screen.desc, FE_FIRSTSLOT, screen.name, SLOT_NAMELETTERS);
}

void saveplay(MenuItem*)
{
    if (SLOT_save(&screen.grid)) back();
}

void editplay(MenuItem*)
{
    SLOT_load(&screen.grid);
    closeall();
}

void cancel(MenuItem*)
{
    back();
}

// The marquee of the focus's colour on the cursor's place, or none when
// the cursor's place is out of view.
void marquee()
{
    const int32_t shown = SLOT_marquee(&screen.grid, screen.gridfocus);
    const int32_t place = screen.grid.cursor - screen.grid.top * SLOT_COLUMNS;
    for (int32_t c = 0; c < 3; ++c) {
        DisplayObject* box = screen.marquees[c];
        if (box == nullptr) continue;
        if (c != shown || place < 0 || place >= SLOT_PLACES) {
            OBJ_hide(box);
            continue;
        }
        prmSetScreenOffset(box, static_cast<int16_t>(FE_SLOTPLACEX + FE_SLOTPLACESTEP * (place % SLOT_COLUMNS)),
                           static_cast<int16_t>(FE_SLOTPLACEY + FE_SLOTROWSTEP * (place / SLOT_COLUMNS)));
        OBJ_show(box);
    }
}

void labels()
{
    const int32_t options = screen.grid.mode == SLOT_SAVE ? 3 : 2;
    for (int32_t k = 0; k < SLOT_PLACES; ++k) {
        SLOT_label(&screen.grid, k, screen.labels[k], sizeof screen.labels[k]);
        if (screen.options.menu != nullptr) UI_menuredrawitem(screen.options.menu, &screen.rows[options + k]);
    }
    drawpictures();
    screen.top = static_cast<int16_t>(screen.grid.top);
    UI_scrollbarupdate(screen.bar);
    marquee();
}

// The grid takes the keys from the option list, which has them back when
// the focus returns to it.
void setfocus(bool grid)
{
    screen.gridfocus = grid;
    if (screen.options.menu != nullptr) UI_setfocus(grid ? nullptr : screen.options.menu);
    marquee();
}

// ---- the pointer --------------------------------------------------------------------------

// A place within the list takes the cursor and the focus, closing an open
// name entry.
bool pointat(int32_t key)
{
    if (!SLOT_pick(&screen.grid, key - 1)) return false;
    if (screen.entry != nullptr) endname();
    setfocus(true);
    MENU_soundmove();
    labels();
    return true;
}

int32_t placepress(int32_t, int32_t key, intptr_t)
{
    return pointat(key) ? 2 : 1;
}

// A double click saves into the place in save mode; in edit mode a play is
// loaded only by SPACEBAR or EDIT SELECTED PLAY.
int32_t placedoublepress(int32_t, int32_t key, intptr_t)
{
    if (!pointat(key)) return 1;
    if (screen.grid.mode == SLOT_SAVE) saveplay(nullptr);
    return 2;
}

int32_t arrowpress(int32_t reference, int32_t, intptr_t)
{
    SLOT_scroll(&screen.grid, reference == FE_SLOTARROWUP ? -1 : 1);
    labels();
    return 2;
}

void barmoved(ScrollBar*, intptr_t)
{
    if (screen.top == screen.grid.top) return;
    SLOT_settop(&screen.grid, screen.top);
    labels();
}

void pressitems(SubPrim* head, PrimItemRoutine press, PrimItemRoutine secondpress)
{
    if (head == nullptr) return;
    for (uint32_t i = 0; i < head->itemcount; ++i) {
        PrimOverride record;
        prmClearOverride(&record);
        record.press = press;
        record.secondpress = secondpress;
        record.flags = PRM_ITEMENABLED;
        prmSetOverride(head, static_cast<int32_t>(i), &record);
    }
}

// The grid's bar, its creation record the type the bar's maker takes.
template <typename Desc>
ScrollBar* createbar(ScrollBar* (*make)(const Desc*))
{
    Desc bar;
    bar.prim = screen.board;
    bar.track = FE_SLOTBARTRACK;
    bar.thumb = FE_SLOTBARTHUMB;
    bar.value = &screen.top;
    bar.maximum = static_cast<int16_t>(SLOT_lasttop(&screen.grid));
    bar.flags = UI_BARVERTICAL | UI_BARJUMP;
    bar.routine = barmoved;
    return make(&bar);
}

void createboard()
{
    screen.none = {};
    screen.board = MENU_createprim(&screen.none, FE_PRIM_SLOTGRID, GRIDDEPTH);
    for (int32_t c = 0; c < 3; ++c) {
        screen.marquees[c] = MENU_createprim(&screen.none, FE_PRIM_SLOTMARQUEE[c], MARQUEEDEPTH);
        if (screen.marquees[c] != nullptr) OBJ_hide(screen.marquees[c]);
    }
    if (screen.board == nullptr) return;
    PrmInstance* instance = PRM_instance(screen.board);
    pressitems(&instance->head, placepress, placedoublepress);
    for (int32_t arrow : {FE_SLOTARROWUP, FE_SLOTARROWDOWN})
        pressitems(prmFindSubPrim(instance, arrow), arrowpress, nullptr);
    screen.bar = createbar(UI_scrollbarcreate);
    UI_scrollbarsetrange(screen.bar, 0, static_cast<int16_t>(SLOT_lasttop(&screen.grid)));
}

void freeboard()
{
    UI_scrollbardestroy(screen.bar);
    screen.bar = nullptr;
    for (DisplayObject*& object : screen.marquees) {
        if (object != nullptr) MENU_freeprim(object);
        object = nullptr;
    }
    if (screen.board != nullptr) MENU_freeprim(screen.board);
    screen.board = nullptr;
}

void enter(void*)
{
    const int32_t mode = screen.grid.mode;
    SLOT_open(&screen.grid, mode, screen.offence != 0 ? 0 : 1);
    screen.gridfocus = false;
    const int32_t options = mode == SLOT_SAVE ? 3 : 2;
    std::memcpy(screen.rows, mode == SLOT_SAVE ? saveitems : edititems, sizeof(MenuItem) * options);
    screen.entry = nullptr;
    if (mode == SLOT_SAVE) {
        const char* name = playname();
        std::snprintf(screen.name, sizeof screen.name, "%.9s", name != nullptr ? name : "");
        screen.rows[0].label = screen.name;
    }
    for (int32_t k = 0; k < SLOT_PLACES; ++k)
        screen.rows[options + k] = {screen.labels[k], 0, 0, nullptr, nullptr};
    for (const char*& text : screen.texts)
        text = nullptr;
    screen.options.menu = nullptr;
    createpictures();
    createboard();
    labels();
    screen.strings = {FE_MENUSLOTS, screen.texts};
    const uint8_t count = static_cast<uint8_t>(options + SLOT_PLACES);
    screen.shape = {
        UI_MENUSOUNDS, 0,           nullptr,        0, FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS), FE_PAUSEROWS,
        count,         screen.rows, &screen.rows[0]};
    OptionListSpec shape = {&screen.options,     &screen.shape,           &screen.strings, FE_PRIM_PAUSEBOX,
                            FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};
    // The pause box's rows in a box of their own, left of the places.
    shape.textprim = FE_PRIM_SLOTOPTIONS;
    shape.cursorbarprim = FE_PRIM_SLOTOPTIONSBAR;
    MENU_createoptionlist(&shape);
    for (int32_t k = 0; k < SLOT_PLACES; ++k)
        UI_menuenableitem(screen.options.menu, &screen.rows[options + k], 0);
}

int32_t run(void*, Control* focus, int32_t event)
{
    if (screen.entry != nullptr) {
        // The entry ends on ENTER (its text kept) or ESC (its text restored).
        if (focus == screen.entry && (event == UI_SELECT || event == UI_ESC)) endname();
        return SCREEN_HANDLED;
    }
    if (event == UI_NEXTCONTROL) {
        setfocus(!screen.gridfocus);
        return SCREEN_HANDLED;
    }
    if (screen.gridfocus && (event == UI_UP || event == UI_DOWN || event == UI_LEFT || event == UI_RIGHT)) {
        MENU_soundmove();
        SLOT_move(&screen.grid, event);
        labels();
        return SCREEN_HANDLED;
    }
    if (event == UI_BUTTON8) {
        if (screen.grid.mode == SLOT_SAVE)
            saveplay(nullptr);
        else
            editplay(nullptr);
        return SCREEN_HANDLED;
    }
    if (event == UI_ESC) {
        back();
        return SCREEN_HANDLED;
    }
    if (screen.gridfocus && event == UI_SELECT) return SCREEN_HANDLED;
    return MENU_optionlistevent(&screen.options, event);
}

void leave(void*)
{
    if (screen.entry != nullptr && UI_present(screen.entry)) UI_removecontrol(screen.entry);
    screen.entry = nullptr;
    MENU_freeoptionlist(&screen.options);
    freeboard();
    freepictures();
}

ScreenDescriptor descriptor = {enter, run, leave, SAVEHELP, "SAVEplay", nullptr, SCREEN_DEFAULTBACKDROP,
                               0xFF,  0,   0x200};

} // namespace

ScreenDescriptor* SLOT_screen(int32_t mode, int32_t offence)
{
    screen.grid.mode = mode;
    screen.offence = offence;
    descriptor.title = mode == SLOT_SAVE ? "SAVEplay" : offence != 0 ? "EDIToffense play" : "EDITdefense play";
    descriptor.help = mode == SLOT_SAVE ? SAVEHELP : EDITHELP;
    return &descriptor;
}

uint32_t SLOT_shownplaces()
{
    uint32_t shown = 0;
    for (int32_t k = 0; k < SLOT_PLACES; ++k)
        if (screen.pictures[k] != nullptr && PIC_instance(screen.pictures[k])->shown != 0) shown |= 1u << k;
    return shown;
}

void SLOT_paintshown(int32_t place, uint8_t* painting)
{
    SLOT_paintplay(SLOT_placeplay(&screen.grid, place), screen.grid.side, painting);
}

void EDIT_openslotscreen(int32_t mode, int32_t offence)
{
    SCREEN_push(SLOT_screen(mode, offence));
}
