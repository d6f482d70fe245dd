// "PLAYOFFtree": the bracket of the season's playoff weeks in a window of its
// own, wider than the window and scrolled through seven stops.  Each of the
// 11 games of weeks 17-20 has two places: the team's helmet once the game
// exists, both scores once it is final.  The user's game blinks; SPACEBAR or
// ENTER goes back to CONTROLLERselect to play it, ESC goes back to choose again.
#include "frontend/playofftree.h"

#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "scene/view.h"

#include <cstdio>

namespace {

constexpr uint16_t VIEWPRIORITY = 11; // over the screens' layer, under the help box
constexpr uint16_t VIEWLOG2 = 4;
// The window in the front end's 640 x 480 layout; prims draw in that layout
// centred on the display, and the window's view clips them to it.
constexpr int16_t WINDOWLEFT = (640 - FE_TREEWINDOW) / 2;
constexpr int16_t WINDOWTOP = 120;
constexpr int16_t TREEDEPTH = 7;
constexpr int16_t PICTUREDEPTH = 8;
constexpr uint32_t CHAMPIONSHIP = FE_TREEGAMES - 1;
constexpr uint8_t CONFERENCEONE = 1;

constexpr const char* HELP = "~H ~J = SCROLL PLAYOFF TREE.|SPACEBAR, ENTER = PLAY SELECTED GAME.|ESC = ~9.| |~2 OR "
                             "~3.@~4|   ~8 PLAY SELECTED GAME.|   ~7 ~9.|   ~6| |~1 OR ~3.@~H ~J = SCROLL PLAYOFF "
                             "TREE.|START, BUT2 = PLAY SELECTED GAME.|BUT3 = ~9.| |~1 OR ~2.";

// The week and slot of each game of the bracket, in the places' order.
constexpr uint8_t GAMEWEEK[FE_TREEGAMES] = {17, 17, 17, 17, 18, 18, 18, 18, 19, 19, 20};
constexpr uint8_t GAMESLOT[FE_TREEGAMES] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 0};

struct Tree {
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* prim = nullptr;
    const char* texts[FE_TREEPLACES] = {};
    PrmStringTable strings = {FE_TREEPLACES, texts};
    char scores[FE_TREEPLACES][4] = {};
    DisplayObject* helmets[FE_TREEPLACES] = {};
    int32_t stop = 0;
    int32_t offset = 0;
    int32_t selected = -1;
    int32_t blinkon = 1;
    uint32_t blinkstart = 0;
    int32_t play = 0;
};
Tree tree;

int32_t stopoffset(int32_t stop)
{
    return stop * (FE_TREEWIDTH - FE_TREEWINDOW) / (FE_TREESTOPS - 1);
}

int32_t columnof(uint32_t game)
{
    return game < 4 ? 0 : game < 8 ? 1 : game < CHAMPIONSHIP ? 2 : 3;
}

// The helmet of a place into its object slot, or nothing.
void showhelmet(uint32_t place, bool on)
{
    PrmPictureTable* slots = SCREEN_objects();
    uint32_t entry = FE_TREEHELMETSLOT + place + 1;
    if (slots && entry < slots->count) slots->pictures[entry] = on ? tree.helmets[place] : nullptr;
}

// The two places of a game: upper and lower position, and the slot.
void placesof(uint32_t game, const uint8_t** slot, uint8_t* upper, uint8_t* lower)
{
    *slot = SEAS_weekslot(GAMEWEEK[game], GAMESLOT[game]);
    uint8_t home = *slot ? (*slot)[SLOT_HOME] : SLOT_NOTEAM;
    uint8_t visitors = *slot ? (*slot)[SLOT_VISITORS] : SLOT_NOTEAM;
    *upper = home, *lower = visitors;
    // In the championship conference 1's champion stands on its side of the
    // bracket, the upper one, wherever the schedule lists it.
    if (game == CHAMPIONSHIP && home != SLOT_NOTEAM && SEAS_conferenceof(home) != CONFERENCEONE)
        *upper = visitors, *lower = home;
}

void fillplaces()
{
    ArchiveHandle previous = PIC_getarchive();
    if (FE_viewports.helmets != ARC_NONE) PIC_setarchive(FE_viewports.helmets);
    for (uint32_t game = 0; game < FE_TREEGAMES; game++) {
        const uint8_t* slot = nullptr;
        uint8_t teams[2];
        placesof(game, &slot, &teams[0], &teams[1]);
        bool final = slot && (slot[SLOT_STATE] & 0x0F) == SLOT_FINAL;
        for (uint32_t side = 0; side < 2; side++) {
            uint32_t place = 2 * game + side;
            uint8_t team = teams[side];
            bool there = slot && slot[SLOT_HOME] != SLOT_NOTEAM && team != SLOT_NOTEAM;
            tree.helmets[place] = there ? FE_teamhelmet(SEAS_rosterteam(team)) : nullptr;
            if (tree.helmets[place]) PIC_show(tree.helmets[place]);
            showhelmet(place, true);
            tree.scores[place][0] = 0;
            if (there && final) {
                uint8_t score = team == slot[SLOT_HOME] ? slot[SLOT_HOMESCORE] : slot[SLOT_VISITORSCORE];
                std::snprintf(tree.scores[place], sizeof tree.scores[place], "%u", score);
            }
            tree.texts[place] = tree.scores[place];
        }
    }
    PIC_setarchive(previous);
}

// The game the week's play picked, when it is one of the bracket's.
int32_t selectedgame()
{
    const uint8_t* chosen = SEAS_chosenslot();
    for (uint32_t game = 0; chosen && game < FE_TREEGAMES; game++)
        if (SEAS_weekslot(GAMEWEEK[game], GAMESLOT[game]) == chosen) return static_cast<int32_t>(game);
    return -1;
}

void blink()
{
    if (tree.selected < 0 || DISP_gameticks - tree.blinkstart <= FE_TREEBLINKTICKS) return;
    tree.blinkstart = DISP_gameticks;
    tree.blinkon ^= 1;
    for (uint32_t side = 0; side < 2; side++)
        showhelmet(2 * static_cast<uint32_t>(tree.selected) + side, tree.blinkon != 0);
}

void scroll()
{
    int32_t target = stopoffset(tree.stop);
    int32_t step = target - tree.offset;
    if (step > FE_TREESCROLLSTEP) step = FE_TREESCROLLSTEP;
    if (step < -FE_TREESCROLLSTEP) step = -FE_TREESCROLLSTEP;
    tree.offset += step;
    if (tree.prim) tree.prim->x = static_cast<int16_t>(WINDOWLEFT - tree.offset);
}

// The bracket slides up into its window and down out of it.
void slide(bool in)
{
    if (!tree.prim) return;
    if (in) {
        tree.prim->y = WINDOWTOP + FE_TREEHEIGHT;
        MENU_animnode(tree.prim, WINDOWTOP, SCREEN_SLIDEY + 1, MENU_SLIDESPEED);
    } else {
        MENU_animnode(tree.prim, WINDOWTOP + FE_TREEHEIGHT, SCREEN_SLIDEY, MENU_SLIDESPEED);
    }
}

void movestop(int32_t direction)
{
    int32_t stop = tree.stop + direction;
    if (stop < 0 || stop >= FE_TREESTOPS) return;
    tree.stop = stop;
    MENU_soundmove();
}

} // namespace

const ScreenDescriptor FE_playofftreescreen = {
    FE_treeenter,           FE_treerun, FE_treeexit, HELP,           "PLAYOFFtree", nullptr,
    SCREEN_DEFAULTBACKDROP, 0xFF,       0,           SCREEN_ESCSTAYS};

void FE_treeenter(void*)
{
    tree.play = 0;
    tree.view = VIEW_create(VIEWPRIORITY, VIEWLOG2);
    tree.layer = OBJ_createlayer(0, PRM_TYPE, nullptr);
    if (tree.view) {
        int32_t x = WINDOWLEFT + (VIEW_root.width - 640) / 2;
        int32_t y = WINDOWTOP + (VIEW_root.height - 480) / 2;
        VIEW_setposition(tree.view, static_cast<uint16_t>(x < 0 ? 0 : x), static_cast<uint16_t>(y < 0 ? 0 : y));
        VIEW_setsize(tree.view, FE_TREEWINDOW, FE_TREEHEIGHT);
        VIEW_activate(tree.view);
        VIEW_setdisplaylayer(tree.view, tree.layer);
    }
    for (uint32_t k = 0; k < FE_TREEPICTURES; k++)
        SCREEN_addobject(FE_treepictures[k], FE_TREEPICTURESLOT + k, PICTUREDEPTH);
    fillplaces();
    PrmCreate create;
    create.prim = FE_PRIM_PLAYOFFTREE;
    create.strings = &tree.strings;
    create.depth = TREEDEPTH;
    tree.prim = tree.layer ? OBJ_create(tree.layer, PRM_TYPE, &create) : nullptr;

    // The bracket opens at the stop that shows the selected game's round.
    tree.selected = selectedgame();
    tree.blinkon = 1;
    tree.blinkstart = DISP_gameticks;
    tree.stop = 0;
    int32_t column = tree.selected < 0 ? 0 : columnof(static_cast<uint32_t>(tree.selected));
    while (tree.stop + 1 < FE_TREESTOPS && stopoffset(tree.stop + 1) <= FE_treecolumnx[column])
        tree.stop++;
    tree.offset = stopoffset(tree.stop);
    if (tree.prim) {
        tree.prim->x = static_cast<int16_t>(WINDOWLEFT - tree.offset);
        tree.prim->y = WINDOWTOP;
    }
}

int32_t FE_treerun(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT:
        movestop(event == UI_LEFT ? -1 : 1);
        break;
    case UI_PAUSE:
    case UI_SELECT:
        MENU_soundselect();
        tree.play = 1;
        SCREEN_back();
        break;
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        break;
    case UI_SCREENLEAVING:
        slide(false);
        break;
    case UI_SCREENENTERED:
        slide(true);
        break;
    default:
        break;
    }
    scroll();
    blink();
    return SCREEN_HANDLED;
}

void FE_treeexit(void*)
{
    // The helmets are the front end's: only their slots are emptied.
    for (uint32_t place = 0; place < FE_TREEPLACES; place++) {
        showhelmet(place, false);
        tree.helmets[place] = nullptr;
    }
    for (uint32_t k = 0; k < FE_TREEPICTURES; k++)
        SCREEN_removeobject(FE_TREEPICTURESLOT + k);
    if (tree.prim) OBJ_destroy(tree.layer, tree.prim);
    tree.prim = nullptr;
    if (tree.layer) OBJ_destroylayer(tree.layer);
    tree.layer = nullptr;
    if (tree.view) VIEW_destroy(tree.view);
    tree.view = nullptr;
    tree.selected = -1;
}

int32_t FE_treeplay()
{
    return tree.play;
}

int32_t FE_treestop()
{
    return tree.stop;
}

int32_t FE_treeoffset()
{
    return tree.offset;
}

int32_t FE_treeselected()
{
    return tree.selected;
}

int32_t FE_treeblinkon()
{
    return tree.blinkon;
}

const char* FE_treescore(uint32_t place)
{
    return place < FE_TREEPLACES ? tree.scores[place] : "";
}
