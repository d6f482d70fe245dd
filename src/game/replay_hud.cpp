// The replay's pictures: the viewer's HUD (four pictures and a panel at the
// top, by the replay controller's kind) with its own key map for a keyboard
// and the icon of its camera or target mode, and the highlight's corner
// picture. They are table pictures 49-59 of the overlay set, read from the
// screen-picture archive's entries behind its 40 screen pictures. The panel's
// picture commands read the global picture table each time it is drawn, so
// the overlay's table stands as the global one while the HUD does (under the
// pause menus the global table is their empty one).
#include "game/replay.h"
#include "game/replayint.h"

#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/pause.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/keymap.h"

namespace {

constexpr int32_t FIRSTPICTURE = 49; // of the overlay picture table
constexpr int32_t FIRSTENTRY = 40;   // of the screen-picture archive: ours
constexpr int32_t CORNERPICTURE = 57;
constexpr int32_t CAMERAICON = 58, TARGETICON = 59; // the camera mode's and the target mode's
constexpr int32_t TABLEPICTURES = TARGETICON - FIRSTPICTURE + 1;
constexpr int16_t ICONINSET = 8;
constexpr uint16_t PADPANEL = 528, KEYBOARDPANEL = 536;
constexpr int16_t HUDDEPTH = 2;
constexpr int16_t CORNERINSET = 32;

// The viewer's keys: {section 0 (keys), key code, the buttons it sets}.
constexpr KeyMapEntry VIEWERKEYS[CTRL_KEYMAPENTRIES] = {
    {0, CTRL_KEY_LEFT, CTRL_LEFT},       {0, CTRL_KEY_RIGHT, CTRL_RIGHT},     {0, CTRL_KEY_UP, CTRL_UP},
    {0, CTRL_KEY_DOWN, CTRL_DOWN},       {0, CTRL_KEY_NUMPAD2, CTRL_BUTTON2}, {0, CTRL_KEY_NUMPAD1, CTRL_BUTTON1},
    {0, CTRL_KEY_NUMPAD3, CTRL_BUTTON3}, {0, CTRL_KEY_NUMPAD4, CTRL_BUTTON4}, {0, CTRL_KEY_NUMPAD5, CTRL_BUTTON6},
    {0, CTRL_KEY_NUMPAD6, CTRL_BUTTON7}, {0, CTRL_KEY_NUMPAD7, CTRL_BUTTON8}, {0, CTRL_KEY_NUMPAD8, CTRL_BUTTON5},
    {0, CTRL_KEY_ESCAPE, CTRL_PAUSE},    {0, CTRL_KEY_ADD, CTRL_BUTTON9},     {0, CTRL_KEY_NUMPADENTER, CTRL_PAUSE},
    {0, CTRL_KEY_2, CTRL_BUTTON2},       {0, CTRL_KEY_1, CTRL_BUTTON1},       {0, CTRL_KEY_3, CTRL_BUTTON3},
    {0, CTRL_KEY_4, CTRL_BUTTON4},       {0, CTRL_KEY_5, CTRL_BUTTON6},       {0, CTRL_KEY_6, CTRL_BUTTON7},
    {0, CTRL_KEY_7, CTRL_BUTTON8},       {0, CTRL_KEY_8, CTRL_BUTTON5},       {0, CTRL_KEY_RETURN, CTRL_BUTTON2},
};

struct Hud {
    DisplayObject* pictures[TABLEPICTURES];
    DisplayObject* panel;
    DisplayObject* corner;
    DisplayObject* icons[2];            // camera mode, target mode
    DisplayLayer* layer;                // where the panel and the corner picture hang
    const PrmPictureTable* formertable; // the global picture table before the HUD's
    int32_t swapped;                    // the slot whose key map was swapped, -1 none
    int32_t mode;                       // and its key-map mode
    KeyMap kept;
};
Hud hud = {{}, nullptr, nullptr, {}, nullptr, nullptr, -1, 0, {}};

DisplayLayer* hudlayer()
{
    return GAME_field.toplayer != nullptr ? GAME_field.toplayer : GAME_field.overlaylayer;
}

int32_t firstkeyboard()
{
    for (uint32_t s = 0; s < CTRL_slotcount && s < CTRL_SLOTS; ++s)
        if (CTRL_slots[s].kind == CTRL_KINDKEYBOARD) return static_cast<int32_t>(s);
    return -1;
}

void loadpictures()
{
    PIC_openstpix();
    const ArchiveHandle archive = PIC_stpixarchive();
    if (archive == ARC_NONE || MSG_picturetable.pictures == nullptr) return;
    const ArchiveHandle previous = PIC_getarchive();
    PIC_setarchive(archive);
    for (int32_t k = 0; k < TABLEPICTURES; ++k) {
        if (hud.pictures[k] == nullptr) {
            PictureCreate create;
            create.picture = FIRSTENTRY + k;
            hud.pictures[k] = OBJ_createunlinked(PIC_TYPE, &create);
            // The panel draws the table's pictures themselves: only a shown
            // picture draws.
            if (hud.pictures[k] != nullptr) PIC_show(hud.pictures[k]);
        }
        if (static_cast<uint32_t>(FIRSTPICTURE + k) < MSG_picturetable.count)
            MSG_picturetable.pictures[FIRSTPICTURE + k] = hud.pictures[k];
    }
    PIC_setarchive(previous);
    PIC_closestpix();
}

void freepictures()
{
    if (hud.panel != nullptr || hud.corner != nullptr) return;
    for (int32_t k = 0; k < TABLEPICTURES; ++k) {
        if (hud.pictures[k] == nullptr) continue;
        if (MSG_picturetable.pictures != nullptr && MSG_picturetable.pictures[FIRSTPICTURE + k] == hud.pictures[k])
            MSG_picturetable.pictures[FIRSTPICTURE + k] = nullptr;
        OBJ_destroyunlinked(hud.pictures[k]);
        hud.pictures[k] = nullptr;
    }
}

// A copy of a table picture on the HUD's layer at (x, y), shown; null when
// the table has none.
DisplayObject* copypicture(int32_t table, int16_t x, int16_t y)
{
    DisplayObject* source = hud.pictures[table - FIRSTPICTURE];
    if (source == nullptr || hud.layer == nullptr) return nullptr;
    PictureCreate copy;
    copy.flags = PIC_COPY;
    copy.source = source;
    DisplayObject* picture = OBJ_create(hud.layer, PIC_TYPE, &copy);
    if (picture == nullptr) return nullptr;
    PIC_setposition(picture, x, y);
    // A new picture object is drawn only once shown.
    PIC_show(picture);
    return picture;
}

} // namespace

int32_t RPV_replaycontroller()
{
    int32_t slot = PAUSE_state.controller < CTRL_slotcount ? PAUSE_state.controller : firstkeyboard();
    if (slot < 0) return 0;
    // The mouse hands the viewer to the first keyboard.
    if (CTRL_slots[slot].kind == CTRL_KINDMOUSE && firstkeyboard() >= 0) slot = firstkeyboard();
    return slot;
}

void RPV_createhud()
{
    if (hud.panel != nullptr) return;
    hud.layer = hudlayer();
    if (hud.layer == nullptr) return;
    loadpictures();
    const int32_t slot = RPV_replaycontroller();
    const bool keyboard = static_cast<uint32_t>(slot) < CTRL_slotcount && CTRL_slots[slot].kind == CTRL_KINDKEYBOARD;
    PrmCreate create;
    create.prim = keyboard ? KEYBOARDPANEL : PADPANEL;
    create.pictures = &MSG_picturetable;
    create.depth = HUDDEPTH;
    hud.formertable = prmSetGlobalPictures(&MSG_picturetable);
    hud.panel = OBJ_create(hud.layer, PRM_TYPE, &create);
    if (hud.panel == nullptr) prmSetGlobalPictures(hud.formertable);
    if (hud.panel != nullptr) prmSetScreenOffset(hud.panel, static_cast<int16_t>((DISP_width() - 640) / 2), 0);
    for (int32_t k = 0; k < 2; ++k)
        if (hud.icons[k] == nullptr) hud.icons[k] = copypicture(k == 0 ? CAMERAICON : TARGETICON, ICONINSET, ICONINSET);
    RPV_showicon(false);
    if (!keyboard) return;
    // The keyboard reads the viewer's keys while the HUD stands.
    hud.swapped = slot;
    hud.mode = CTRL_slots[slot].mode;
    const KeyMap* kept = CTRL_getkeymap(static_cast<uint32_t>(slot), hud.mode);
    if (kept != nullptr) hud.kept = *kept;
    KeyMap viewer;
    for (uint32_t e = 0; e < CTRL_KEYMAPENTRIES; ++e)
        viewer.entries[e] = VIEWERKEYS[e];
    CTRL_setkeymap(static_cast<uint32_t>(slot), &viewer, hud.mode);
}

void RPV_showhud(bool shown)
{
    if (hud.panel == nullptr) return;
    if (shown)
        OBJ_show(hud.panel);
    else
        OBJ_hide(hud.panel);
}

void RPV_showicon(bool targetmode)
{
    for (int32_t k = 0; k < 2; ++k)
        if (hud.icons[k] != nullptr) {
            if ((k == 1) == targetmode)
                OBJ_show(hud.icons[k]);
            else
                OBJ_hide(hud.icons[k]);
        }
}

DisplayObject* RPV_icon(bool targetmode)
{
    return hud.icons[targetmode ? 1 : 0];
}

void RPV_destroyhud()
{
    if (hud.swapped >= 0) CTRL_setkeymap(static_cast<uint32_t>(hud.swapped), &hud.kept, hud.mode);
    hud.swapped = -1;
    for (DisplayObject*& icon : hud.icons) {
        if (icon != nullptr) OBJ_destroy(hud.layer, icon);
        icon = nullptr;
    }
    if (hud.panel != nullptr) {
        OBJ_destroy(hud.layer, hud.panel);
        prmSetGlobalPictures(hud.formertable);
    }
    hud.panel = nullptr;
    hud.formertable = nullptr;
    freepictures();
}

DisplayObject* RPV_hud()
{
    return hud.panel;
}

void RPH_showcorner()
{
    if (hud.corner != nullptr) return;
    hud.layer = hudlayer();
    if (hud.layer == nullptr) return;
    loadpictures();
    DisplayObject* source = hud.pictures[CORNERPICTURE - FIRSTPICTURE];
    if (source == nullptr) return;
    const PictureInstance* p = PIC_instance(source);
    hud.corner = copypicture(CORNERPICTURE, static_cast<int16_t>(DISP_width() - CORNERINSET - p->width),
                             static_cast<int16_t>(DISP_height() - CORNERINSET - p->height));
}

void RPH_removecorner()
{
    if (hud.corner != nullptr) OBJ_destroy(hud.layer, hud.corner);
    hud.corner = nullptr;
    freepictures();
}

DisplayObject* RPH_corner()
{
    return hud.corner;
}
