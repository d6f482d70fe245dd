// The slot screen as the screen manager runs it: the options ("NAME OF
// PLAY", "SAVE PLAY" or "EDIT SELECTED PLAY", "CANCEL") over the six places
// of the grid, TAB moving the focus between them, the cursor keys moving the
// grid's cursor, SPACEBAR saving or loading and ESC going back.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/textentry.h"
#include "frontend/toolkit.h"
#include "graphics/object.h"
#include "graphics/picture.h"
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
};
SlotScreen screen;

constexpr int16_t PICTUREDEPTH = 19;

DisplayLayer* layer()
{
    return SCREEN_manager != nullptr ? SCREEN_manager->screenlayer : nullptr;
}

// The six places' pictures: the diagram picture of the in-game archive,
// scaled across as the program has it.
void createpictures()
{
    DisplayLayer* into = layer();
    if (into == nullptr || ARC_entrysize(PIC_getarchive(), FE_PIC_SLOTPLACE) == 0) return;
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

void labels()
{
    const int32_t options = screen.grid.mode == SLOT_SAVE ? 3 : 2;
    for (int32_t k = 0; k < SLOT_PLACES; ++k) {
        SLOT_label(&screen.grid, k, screen.labels[k], sizeof screen.labels[k]);
        if (screen.options.menu != nullptr) UI_menuredrawitem(screen.options.menu, &screen.rows[options + k]);
    }
    drawpictures();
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
    labels();
    screen.strings = {FE_MENUSLOTS, screen.texts};
    const uint8_t count = static_cast<uint8_t>(options + SLOT_PLACES);
    screen.shape = {
        UI_MENUSOUNDS, 0,           nullptr,        0, FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS), FE_PAUSEROWS,
        count,         screen.rows, &screen.rows[0]};
    OptionListSpec shape = {&screen.options,     &screen.shape,           &screen.strings, FE_PRIM_PAUSEBOX,
                            FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};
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
        screen.gridfocus = !screen.gridfocus;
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

void EDIT_openslotscreen(int32_t mode, int32_t offence)
{
    SCREEN_push(SLOT_screen(mode, offence));
}
