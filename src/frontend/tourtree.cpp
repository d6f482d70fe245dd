// "TOURNEYtree": the bracket of 8 or 16 entries in a view of its own, every
// game up to the current round with both names and helmets and a final game
// with its scores.  The cursor moves by the bracket's links, the frame slides
// to the selected game and its markers blink; SPACEBAR or ENTER plays a game
// that is not final, ESC goes back to TOURNAMENTmenu.
#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "frontend/tour.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "league/tour.h"
#include "platform/report.h"
#include "scene/view.h"

#include <cstdio>

namespace {

constexpr uint16_t VIEWPRIORITY = 11; // over the screens' layer, under the help box
constexpr uint16_t VIEWLOG2 = 4;
constexpr int16_t TREEDEPTH = 7;
constexpr int16_t FRAMEDEPTH = 6;
constexpr uint32_t SLIDEXTICKS = 20;
constexpr uint32_t SLIDEYTICKS = 10;
constexpr uint32_t BLINKTICKS = 30;
// Entry 0 is left unused; the texts of slot s start at 1 + FE_TOURSLOTTEXTS * s.
constexpr uint32_t TEXTS = 1 + FE_TOURSLOTTEXTS * TOUR_SLOTS;

constexpr const char* HELP = "~H ~J, ~G ~I = SELECT GAME.|SPACEBAR, ENTER = PLAY SELECTED.|ESC = ~9.";

// The string table points at texts and texts point into cells, so this state has to stay where it
// is while the prim exists.
struct Tree {
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* prim = nullptr;
    DisplayObject* frames[2] = {};
    DisplayObject* marker = nullptr;
    const char* texts[TEXTS] = {};
    PrmStringTable strings = {TEXTS, texts};
    // For each slot, 0 and 1 are the two names and 2 and 3 their scores.
    char cells[TOUR_SLOTS][FE_TOURSLOTTEXTS][TOUR_NAMEBYTES + 1] = {};
    uint32_t count = 0;
    uint32_t selected = 0;
    int16_t fromx = 0, fromy = 0; // the frame's place when the slide began
    uint32_t slidestart = 0;
    uint32_t blink = 0;
    uint32_t lasttick = 0;
    uint8_t markeron = 1;
};
Tree tree;

void showhelmet(uint32_t slot, uint32_t side, DisplayObject* helmet)
{
    PrmPictureTable* slots = SCREEN_objects();
    // Two entries per slot, one for each side, starting one past the base: slot 3, side 1 gives
    // the base + 8. A null helmet empties the entry.
    uint32_t entry = FE_TOURHELMETSLOT + 2 * slot + side + 1;
    if (slots && entry < slots->count) slots->pictures[entry] = helmet;
}

// The places of every game up to the current round: names and helmets, and
// a final game's scores.
void fillplaces()
{
    uint32_t last = TOUR_roundlast();
    // The helmets come from their own archive, so the current one is remembered and put back at
    // the end.
    ArchiveHandle previous = PIC_getarchive();
    if (FE_viewports.helmets != ARC_NONE) PIC_setarchive(FE_viewports.helmets);
    // The loop covers the slots of later rounds too, so that texts and helmets from an earlier
    // visit are cleared there.
    for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
        const uint8_t* slot = TOUR_slot(s);
        bool shown = s <= last;
        bool final = shown && slot[BRACKET_STATE] == SLOT_FINAL;
        for (uint32_t side = 0; side < 2; side++) {
            uint32_t entry = slot[side == 0 ? BRACKET_A : BRACKET_B];
            // An entry number outside the tournament means the place has no player yet, and its
            // name and helmet stay empty.
            bool known = shown && entry < tree.count;
            char* name = tree.cells[s][side];
            char* score = tree.cells[s][2 + side];
            std::snprintf(name, sizeof tree.cells[s][side], "%s",
                          known ? reinterpret_cast<const char*>(TOUR_entry(entry)) : "");
            if (final)
                std::snprintf(score, sizeof tree.cells[s][2 + side], "%u",
                              slot[side == 0 ? BRACKET_SCOREA : BRACKET_SCOREB]);
            else
                score[0] = 0;
            DisplayObject* helmet = known ? FE_teamhelmet(TOUR_entryteam(entry)) : nullptr;
            if (helmet) PIC_show(helmet);
            showhelmet(s, side, helmet);
        }
        for (uint32_t k = 0; k < FE_TOURSLOTTEXTS; k++)
            tree.texts[1 + FE_TOURSLOTTEXTS * s + k] = tree.cells[s][k];
    }
    PIC_setarchive(previous);
}

int16_t placex(uint32_t slot)
{
    return FE_tourplacex(static_cast<int32_t>(tree.count), slot);
}
int16_t placey(uint32_t slot)
{
    return FE_tourplacey(static_cast<int32_t>(tree.count), slot);
}

// The frame's place this tick: on its way from where it was to the selected
// game, across over 20 ticks and (16 entries) down or up over 10.
void slideframe()
{
    // The unsigned difference stays right when the tick counter wraps.
    uint32_t elapsed = DISP_gameticks - tree.slidestart;
    auto along = [&](int16_t from, int16_t to, uint32_t ticks) {
        if (elapsed >= ticks) return to;
        // Going from 100 to 40 over 20 ticks, tick 5 gives 100 + (-60 * 5) / 20 = 85. The casts
        // keep the sum signed; with unsigned ticks a move to the left or up would go wrong.
        return static_cast<int16_t>(from + (to - from) * static_cast<int32_t>(elapsed) / static_cast<int32_t>(ticks));
    };
    int16_t x = along(tree.fromx, placex(tree.selected), SLIDEXTICKS);
    // With 8 entries the frame takes the new height at once and slides only across.
    int16_t y =
        tree.count == TOUR_LARGE ? along(tree.fromy, placey(tree.selected), SLIDEYTICKS) : placey(tree.selected);
    for (DisplayObject* frame : tree.frames)
        if (frame) frame->x = x, frame->y = y;
    // The marker does not slide: it jumps straight to the selected game while the frame is still
    // on its way.
    if (tree.marker) tree.marker->x = placex(tree.selected), tree.marker->y = placey(tree.selected);
}

void select(uint32_t slot)
{
    // The slide starts from where the frame is now, so a move made during a slide carries on from
    // there without a jump.
    if (tree.frames[0]) tree.fromx = tree.frames[0]->x, tree.fromy = tree.frames[0]->y;
    tree.slidestart = DISP_gameticks;
    tree.selected = slot;
    MENU_soundmove();
}

void blink()
{
    uint32_t now = DISP_gameticks;
    // Adds the ticks since the last call, so the blink rate does not depend on how often run is
    // called.
    tree.blink += now - tree.lasttick;
    tree.lasttick = now;
    if (tree.blink < BLINKTICKS) return;
    // Ticks beyond the limit are dropped: at 28, another 5 make 33, the marker flips and counting
    // starts again from 0.
    tree.blink = 0;
    tree.markeron ^= 1;
    if (tree.marker) tree.markeron ? OBJ_show(tree.marker) : OBJ_hide(tree.marker);
}

DisplayObject* create(uint16_t prim, const PrmStringTable* strings, int16_t depth)
{
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = depth;
    // Without a layer the result is null, and the code that moves or destroys these objects checks
    // for that.
    return tree.layer ? OBJ_create(tree.layer, PRM_TYPE, &create) : nullptr;
}

void enter(void*)
{
    // Read first, because the name check and the place lookups depend on it.
    tree.count = TOUR_entrycount();
    bool large = tree.count == TOUR_LARGE;
    tree.view = VIEW_create(VIEWPRIORITY, VIEWLOG2);
    tree.layer = OBJ_createlayer(0, PRM_TYPE, nullptr);
    if (tree.view) {
        int32_t x = FE_tourviewleft(VIEW_root.width);
        int32_t y = large ? FE_TOURVIEWTOP16 : 0;
        // A left edge below 0 is held at 0, since the cast to unsigned would turn it into a large
        // position.
        VIEW_setposition(tree.view, static_cast<uint16_t>(x < 0 ? 0 : x), static_cast<uint16_t>(y));
        VIEW_setsize(tree.view, FE_TOURVIEWWIDTH,
                     static_cast<uint16_t>(large ? FE_TOURVIEWHEIGHT16 : VIEW_root.height));
        VIEW_activate(tree.view);
        VIEW_setdisplaylayer(tree.view, tree.layer);
    }
    // The texts are filled before the prim that shows them is created.
    fillplaces();
    tree.prim = create(large ? FE_PRIM_TOURTREE16 : FE_PRIM_TOURTREE8, &tree.strings, TREEDEPTH);
    tree.frames[0] = create(FE_PRIM_TOURFRAMELEFT, nullptr, FRAMEDEPTH);
    tree.frames[1] = create(FE_PRIM_TOURFRAMERIGHT, nullptr, FRAMEDEPTH);
    tree.marker = create(FE_PRIM_TOURMARKER, nullptr, FRAMEDEPTH);
    // The cursor starts on the current game, the frame already there.
    tree.selected = TOUR_currentgame();
    // Start and target are the same here, so the first slideframe puts the frame on the game
    // without movement.
    tree.fromx = placex(tree.selected);
    tree.fromy = placey(tree.selected);
    tree.slidestart = DISP_gameticks;
    tree.lasttick = DISP_gameticks;
    tree.blink = 0;
    tree.markeron = 1;
    slideframe();
}

int32_t run(void*, Control*, int32_t event)
{
    switch (event) {
    case UI_UP:
    case UI_DOWN:
    case UI_LEFT:
    case UI_RIGHT: {
        uint32_t to = TOUR_treemove(tree.selected, event);
        // TOUR_treemove gives back the same slot when there is no way to go; then there is no
        // sound and the slide is not restarted.
        if (to != tree.selected) select(to);
        break;
    }
    case UI_SELECT:
    case UI_PAUSE: {
        const uint8_t* slot = TOUR_slot(tree.selected);
        // A finished game cannot be played again; the key is ignored without a sound.
        if (!slot || slot[BRACKET_STATE] == SLOT_FINAL) break;
        MENU_soundselect();
        // Handed to the field as every menu start does it.
        if (TOUR_startgame(tree.selected)) FE_controllerselect();
        break;
    }
    case UI_ESC:
        MENU_soundselect();
        SCREEN_back();
        break;
    default:
        break;
    }
    // Reached after every event, including those not handled above, because the slide and the
    // blink advance only through this routine.
    slideframe();
    blink();
    return SCREEN_HANDLED;
}

void leave(void*)
{
    // The shared object slots are emptied first so that no helmet of the tree is left in them for
    // the next screen.
    for (uint32_t s = 0; s < TOUR_SLOTS; s++)
        for (uint32_t side = 0; side < 2; side++)
            showhelmet(s, side, nullptr);
    DisplayObject** objects[] = {&tree.prim, &tree.frames[0], &tree.frames[1], &tree.marker};
    // Objects go before the layer that holds them, and the layer before the view showing it. Each
    // pointer is cleared, so enter starts clean and missing parts are skipped.
    for (DisplayObject** object : objects) {
        if (*object && tree.layer) OBJ_destroy(tree.layer, *object);
        *object = nullptr;
    }
    if (tree.layer) OBJ_destroylayer(tree.layer);
    tree.layer = nullptr;
    if (tree.view) VIEW_destroy(tree.view);
    tree.view = nullptr;
}

} // namespace

// Both descriptors share the same routines: enter picks the form from the entry count, not from
// the descriptor, so TOUR_treescreen has to choose by the same count.
const ScreenDescriptor FE_tourneytree8screen = {
    enter, run, leave, HELP, "TOURNEYtree", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
const ScreenDescriptor FE_tourneytree16screen = {
    enter, run, leave, HELP, "TOURNEYtree", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

uint32_t TOUR_treeselected()
{
    return tree.selected;
}

const char* TOUR_treetext(uint32_t slot, uint32_t k)
{
    // Numbers out of range give an empty text, not null. The pointer leads into the tree's own
    // cells, whose contents change when the tree is next entered.
    return slot < TOUR_SLOTS && k < FE_TOURSLOTTEXTS ? tree.cells[slot][k] : "";
}
