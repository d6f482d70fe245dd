// The toolkit's prim helpers: prm objects in the screen layer and their
// parking, slides from the text origin, the screen's object slots (shared
// pictures, team icons), and text entries on a prim's string slot.
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/menu.h"
#include "frontend/screenpics.h"
#include "frontend/toolkit.h"
#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/ctrl.h"

namespace {

int32_t originx = 0;
int32_t originy = 0;
// One variable shared by the entries that bring no origin of their own, so making another such
// entry changes the origin that an earlier one points to.
int16_t entryorigin = 0; // the x origin of entries made without their own

} // namespace

void MENU_settextorigin(int32_t x, int32_t y)
{
    originx = x;
    originy = y;
}

int32_t MENU_textoriginx()
{
    return originx;
}

int32_t MENU_textoriginy()
{
    return originy;
}

// Gives null while there is no screen manager. MENU_freeprim, MENU_highlightmove and
// MENU_placenode accept that null and do nothing.
DisplayObject* MENU_createprim(MessageLines* strings, uint16_t prim, int16_t depth)
{
    if (!SCREEN_manager) return nullptr;
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = depth;
    return OBJ_create(SCREEN_manager->screenlayer, PRM_TYPE, &create);
}

// The object must be in the screen layer. It is normally moved to the root layer rather than
// destroyed, and is destroyed at once only when no root layer exists.
void MENU_freeprim(DisplayObject* object)
{
    if (!object) return;
    if (SCREEN_manager) OBJ_unlink(SCREEN_manager->screenlayer, object);
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
}

// Sliding in first puts the object beyond the text origin and then animates it with target 0;
// sliding out animates it from where it stands to the point beyond.
void MENU_highlightmove(DisplayObject* object, int32_t kind, int32_t in)
{
    if (!object || (kind != MENU_SLIDEX && kind != MENU_SLIDEY)) return;
    bool alongx = kind == MENU_SLIDEX;
    int32_t beyond = (alongx ? originx : originy) + MENU_SLIDEBEYOND;
    // Relies on the kind for sliding in being one above the kind for sliding out on both axes.
    uint8_t slide = static_cast<uint8_t>((alongx ? SCREEN_SLIDEX : SCREEN_SLIDEY) + (in ? 1 : 0));
    if (in) {
        (alongx ? object->x : object->y) = beyond;
        MENU_animnode(object, 0, slide, MENU_SLIDESPEED);
    } else {
        MENU_animnode(object, static_cast<int16_t>(beyond), slide, MENU_SLIDESPEED);
    }
}

SlideEntry* MENU_animnode(DisplayObject* object, int16_t target, uint8_t kind, uint8_t extra)
{
    SlideSpec request = {object, target, kind, extra};
    return MENU_animate(&request);
}

// The table needs count + 1 elements, since element 0 holds the count: for 3, element 0 becomes 3
// and elements 1 to 3 become 0.
void MENU_initslots(intptr_t* table, int32_t count)
{
    if (!table) return;
    table[0] = count;
    for (int32_t i = 1; i <= count; i++)
        table[i] = 0;
}

// Picture i goes to entry i + 1. Filled entries are kept, so a repeated call only fills gaps, and
// entries past the table's end are skipped: with a count of 4, pictures 0 to 2 fit.
void MENU_fillslots(int32_t n)
{
    PrmPictureTable* slots = SCREEN_objects();
    if (!slots) return;
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(FE_SCREENPICTURES); i++) {
        uint32_t entry = static_cast<uint32_t>(i) + 1;
        if (entry >= slots->count || slots->pictures[entry]) continue;
        slots->pictures[entry] = FE_screenpicture(static_cast<uint32_t>(i));
    }
}

void MENU_setteamicon(int32_t team, int32_t entry)
{
    PrmPictureTable* slots = SCREEN_objects();
    if (!slots || entry < 0 || static_cast<uint32_t>(entry) >= slots->count || team < 0) return;
    // The current archive is global state, so it is put back right after the helmet is looked up.
    ArchiveHandle previous = PIC_getarchive();
    if (FE_viewports.helmets != ARC_NONE) PIC_setarchive(FE_viewports.helmets);
    DisplayObject* helmet = FE_teamhelmet(static_cast<uint32_t>(team));
    PIC_setarchive(previous);
    slots->pictures[entry] = helmet;
    if (helmet) PIC_show(helmet);
}

void MENU_placenode(DisplayObject* object, int32_t slot, DisplayObject* prim)
{
    if (!object || !prim) return;
    int32_t at = 0;
    // Only y changes, and only if the slot has a text picture; otherwise the object stays where it
    // is.
    if (UI_slotposition(prim, slot, &at)) object->y = (at >> 16) - MENU_ROWOFFSET;
}

Control* MENU_createtextentry(TextEntry* desc, int32_t slot, char* text, int32_t length)
{
    if (!desc || !text || length <= 0) return nullptr;
    int32_t xy[2] = {0, 0};
    if (desc->prim) {
        int32_t at = 0;
        // An empty slot has no text position, so the sub-prim with the slot's number gives the
        // place instead.
        if (!UI_slotposition(desc->prim, slot, &at)) at = prmGetSubPrimPosition(PRM_instance(desc->prim), slot);
        // The position holds y in the high half and x in the low half: 6553800 gives x 200 and y
        // 100. The cast keeps the sign of x.
        xy[0] = static_cast<int16_t>(at & 0xFFFF);
        xy[1] = at >> 16;
    }
    if (desc->cursor) {
        desc->cursor->x = xy[0];
        desc->cursor->y = xy[1];
    }
    if (!desc->xorigin) desc->xorigin = &entryorigin;
    *desc->xorigin = static_cast<int16_t>(xy[0]);
    // Slots count from 1 for the caller but from 0 in the record, so slot 1 is stored as 0.
    desc->slot = static_cast<uint16_t>(slot - 1);
    // The pointer is stored, not the characters, so the caller's buffer must last as long as the
    // entry uses it.
    desc->text = text;
    desc->length = static_cast<uint16_t>(length);
    Control* control = UI_createcontrol(UI_TEXTENTRY, desc);
    UI_expireevents();
    CTRL_pollrepeat();
    UI_setfocus(control);
    return control;
}
