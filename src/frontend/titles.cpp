// The screen-title hooks: the title and subtitle of each screen slide in as
// prm objects in the screen layer, each of its own prim, slide out on a jump
// to a screen with another title, and are parked when the next screen has
// none.
#include "frontend/menu.h"
#include "graphics/prm.h"

#include <cstring>

namespace {

// A title node with its one string slot.
struct TitleNode {
    DisplayObject* object = nullptr;
    const char* text[1] = {};
    // The table points at this node's own text array, so a node copied by assignment still points
    // into the one it was copied from.
    PrmStringTable strings = {1, text};
};

struct TitleState {
    TitleNode title;
    TitleNode subtitle;
    DisplayObject* banner = nullptr;
    uint32_t counter = 0;
};
TitleState titles;

void MENU_slide(DisplayObject* object, int16_t target)
{
    // Only x is animated here; the y stays where the prim puts it.
    SlideSpec request = {object, target, SCREEN_SLIDEX, 0};
    MENU_animate(&request);
}

// Moves the object into the parking layer, which the next frame empties.
void MENU_park(ScreenManager* manager, DisplayObject*& object)
{
    // The pointer comes by reference and ends up null, so a title parked once is skipped by later
    // calls and MENU_nodeenter makes a new object for the next title.
    if (!object) return;
    OBJ_unlink(manager->screenlayer, object);
    // Without a parking layer there is nowhere to leave the unlinked object, so it is destroyed on
    // the spot.
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
    object = nullptr;
}

// A node has three cases. Without an object, one is created at x = -MENU_TITLESLIDE and slid to 0.
// An object away from 0, sent out by MENU_titlechange, takes the new text and slides back. One
// resting at 0 is left untouched, which keeps an unchanged title still across a jump.
void MENU_nodeenter(ScreenManager* manager, TitleNode& node, const char* text, uint16_t prim, int16_t depth)
{
    if (!text) return;
    if (!node.object) {
        node.text[0] = text;
        node.strings = {1, node.text};
        PrmCreate create;
        create.prim = prim;
        create.strings = &node.strings;
        create.depth = depth;
        node.object = OBJ_create(manager->screenlayer, PRM_TYPE, &create);
        if (!node.object) return;
        node.object->x = -MENU_TITLESLIDE;
        MENU_slide(node.object, 0);
    } else if (node.object->x != 0) {
        node.text[0] = text;
        // The new pointer goes into the array before the slot is released; the single entry
        // text[0] is slot 1 here.
        prmReleaseSlot(node.object, 1);
        MENU_slide(node.object, 0);
    }
}

bool MENU_sametext(const char* a, const char* b)
{
    // A missing text equals nothing, not even another missing one, so strcmp is not reached with a
    // null.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

void MENU_titleenter(ScreenManager* manager)
{
    const ScreenDescriptor* screen = manager->current;
    if (!screen) return;
    MENU_nodeenter(manager, titles.title, screen->title, MENU_TITLEPRIM, MENU_TITLEDEPTH);
    MENU_nodeenter(manager, titles.subtitle, screen->subtitle, MENU_SUBTITLEPRIM, MENU_SUBTITLEDEPTH);
}

void MENU_titleleave(ScreenManager* manager)
{
    const ScreenDescriptor* screen = manager->current;
    // A title is parked only when the current screen has none; otherwise the object is kept for
    // MENU_nodeenter to reuse.
    if (!screen || !screen->title) MENU_park(manager, titles.title.object);
    if (!screen || !screen->subtitle) MENU_park(manager, titles.subtitle.object);
    if ((!screen || !screen->help) && titles.banner) {
        // The banner also sits in an object slot, which has to let go of it before the object is
        // parked.
        SCREEN_removeobject(MENU_BANNERSLOT);
        MENU_park(manager, titles.banner);
    }
}

void MENU_titlechange(ScreenManager* manager)
{
    const ScreenDescriptor* current = manager->current;
    const ScreenDescriptor* next = manager->next;
    // Titles are compared by content, so two screens with equal strings at different addresses
    // keep the title in place.
    if (titles.title.object && (!next || !MENU_sametext(next->title, current ? current->title : nullptr)))
        MENU_slide(titles.title.object, -MENU_TITLESLIDE);
    if (titles.subtitle.object && (!next || !MENU_sametext(next->subtitle, current ? current->subtitle : nullptr)))
        MENU_slide(titles.subtitle.object, -MENU_TITLESLIDE);
    if (titles.banner && (!next || !next->help)) MENU_slide(titles.banner, -MENU_TITLESLIDE);
}

void MENU_titleremove(ScreenManager* manager)
{
    MENU_park(manager, titles.title.object);
    MENU_park(manager, titles.subtitle.object);
    MENU_park(manager, titles.banner);
}

void MENU_titlereset()
{
    titles = {};
    // The assignment above copied table pointers aimed into a temporary that is now gone, so both
    // tables are pointed back at their own arrays.
    titles.title.strings = {1, titles.title.text};
    titles.subtitle.strings = {1, titles.subtitle.text};
}

void MENU_titleclear(int32_t)
{
    if (!titles.title.object) return;
    titles.title.text[0] = nullptr;
    prmReleaseSlot(titles.title.object, 1);
}

SlideEntry* MENU_animate(const SlideSpec* request)
{
    return SCREEN_addslide(request);
}

DisplayObject* MENU_titlenode()
{
    return titles.title.object;
}

DisplayObject* MENU_subtitlenode()
{
    return titles.subtitle.object;
}
