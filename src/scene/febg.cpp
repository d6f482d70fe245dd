// The front-end backdrop's pictures: built when a screen is entered, kept
// while the next screen has the same backdrop word, discarded otherwise.
#include "scene/febg.h"

#include "frontend/records/screen.h"
#include "graphics/picture.h"
#include "scene/hooks.h"
#include "scene/view.h"

// Builds and discards the picture objects behind the front-end screens, all held in FEBG_state
// together with the layer they were linked into. Entering a screen fills whichever set is absent,
// tiles with strip or alternatives, and then starts the idle check. Leaving one discards the tiles
// and strip when the backdrop word changes, but the alternatives only when no screen follows. An
// empty slot is null, and that is how the next entry knows what to rebuild.
FrontEndBackdrop FEBG_state = {{}, nullptr, {}, nullptr, 1};

namespace {

DisplayObject* FEBG_picture(DisplayLayer* layer, int32_t number, int16_t depth, int16_t x, int16_t y, uint16_t flags)
{
    PictureCreate create;
    create.picture = number;
    create.depth = depth;
    create.x = x;
    create.y = y;
    create.flags = flags;
    return OBJ_create(layer, PIC_TYPE, &create);
}

// Hands the object to the root layer, which frees it at the end of the frame.
void FEBG_discard(DisplayObject*& object)
{
    // Empty slots are skipped, so a set that was only partly created can be discarded too.
    if (!object) return;
    OBJ_unlink(FEBG_state.layer, object);
    if (OBJ_rootlayer)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
    // The parameter is a reference to the slot in FEBG_state, so this empties the slot itself and
    // no later call reaches the discarded object.
    object = nullptr;
}

bool FEBG_tilesexist()
{
    for (DisplayObject* tile : FEBG_state.tiles)
        if (tile) return true;
    // The strip counts as part of the tile set, so one surviving piece is enough to prevent a
    // rebuild.
    return FEBG_state.strip != nullptr;
}

bool FEBG_alternativesexist()
{
    for (DisplayObject* animation : FEBG_state.alternatives)
        if (animation) return true;
    return false;
}

void FEBG_buildtiles(DisplayLayer* layer, const ScreenDescriptor* screen)
{
    uint16_t word = screen ? screen->backdrop : SCREEN_DEFAULTBACKDROP;
    // Apart from the default word, the backdrop word is itself the number of the first of eight
    // consecutive pictures: word 20 uses 20 to 27.
    uint16_t first = word == SCREEN_DEFAULTBACKDROP ? FEBG_DEFAULTBACKDROP : word;
    for (uint32_t i = 0; i < FEBG_TILES; i++) {
        // Four columns and two rows cover 640 x 480; tile 5 lands at (160, 240).
        auto x = static_cast<int16_t>(FEBG_TILEWIDTH * (i % 4));
        auto y = static_cast<int16_t>(FEBG_TILEHEIGHT * (i / 4));
        DisplayObject* tile = FEBG_picture(layer, first + int32_t(i), FEBG_TILEDEPTH, x, y, 0);
        if (tile) PIC_show(tile);
        FEBG_state.tiles[i] = tile;
    }
    FEBG_state.strip = FEBG_picture(layer, FEBG_STRIPPICTURE, FEBG_STRIPDEPTH, FEBG_STRIPX, FEBG_STRIPY, 0);
    if (FEBG_state.strip) PIC_show(FEBG_state.strip);
}

// The alternatives wait hidden on their first frame, looping once started.
void FEBG_buildalternatives(DisplayLayer* layer)
{
    for (uint32_t k = 0; k < FEBG_ALTERNATIVES; k++) {
        DisplayObject* animation = FEBG_picture(layer, FEBG_FIRSTALTERNATIVE + int32_t(k), FEBG_ANIMDEPTH, FEBG_ANIMX,
                                                FEBG_ANIMY, PIC_ANIMATED);
        FEBG_state.alternatives[k] = animation;
        // A failed creation leaves a null slot, and the idle tasks hand over only when every
        // alternative exists.
        if (!animation) continue;
        PIC_startanimation(animation, FEBG_ANIMPERIOD);
        PIC_setplayflags(animation, 1);
        FLIC_advance(animation);
        PIC_hide(animation);
    }
}

} // namespace

void FEBG_reset()
{
    // This only overwrites the pointers; objects still held are neither unlinked nor destroyed.
    FEBG_state = FrontEndBackdrop{{}, nullptr, {}, nullptr, 1};
}

void FEBG_screenentered(ScreenManager*, const ScreenDescriptor* screen)
{
    Viewport* view = SCENE_hooks.backdropview ? SCENE_hooks.backdropview() : nullptr;
    DisplayLayer* layer = view ? VIEW_getdisplaylayer(view) : nullptr;
    // The objects of one backdrop share a layer: the one they are taken out of again.
    if (layer && !FEBG_tilesexist() && !FEBG_alternativesexist()) FEBG_state.layer = layer;
    // If the view's layer has changed while objects remain in the old one, nothing is built, since
    // discarding unlinks from the single stored layer.
    if (layer && layer == FEBG_state.layer) {
        // The two sets are checked separately because the alternatives can outlive the tiles from
        // one screen to the next.
        if (!FEBG_tilesexist()) FEBG_buildtiles(layer, screen);
        if (!FEBG_alternativesexist()) FEBG_buildalternatives(layer);
    }
    FEBG_startidle();
}

void FEBG_screenleaving(ScreenManager*, const ScreenDescriptor* current, const ScreenDescriptor* next)
{
    // A null next screen never takes this way out, so the end of the screen machine discards
    // everything.
    if (next && current && next->backdrop == current->backdrop) return;
    for (DisplayObject*& tile : FEBG_state.tiles)
        FEBG_discard(tile);
    FEBG_discard(FEBG_state.strip);
    // The alternatives do not depend on the backdrop word, so they stay for the next screen.
    if (next) return;
    for (DisplayObject*& animation : FEBG_state.alternatives)
        FEBG_discard(animation);
}

void FEBG_hidetiles()
{
    // The strip is not touched here and keeps its own visibility.
    for (DisplayObject* tile : FEBG_state.tiles)
        if (tile) PIC_hide(tile);
}

void FEBG_showtiles()
{
    for (DisplayObject* tile : FEBG_state.tiles)
        if (tile) PIC_show(tile);
}
