// The front end's shared screen pictures (33 slots from "stpix.dat"), the
// animated backdrop in layer 1 and its slides.
#include "frontend/femode.h"
#include "frontend/frontend.h"
#include "frontend/menuanim.h"
#include "frontend/screenpics.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "input/pointer.h"
#include "platform/archive.h"
#include "platform/task.h"
#include "scene/febg.h"
#include "scene/hooks.h"

// Keeps the front end's shared pictures and its one backdrop, and slides objects up and down with
// small tasks. Loading fills the slots in rising order, because a slot marked -1 copies the object
// four places before it, and then builds the backdrop. Each backdrop setter destroys the old
// object, records the new picture number in FE_state and creates the replacement. A slide keeps a
// raw object pointer in its task, so the object must outlive the slide; FE_state.sliding is set at
// the start and cleared by the routine that ends it.
DisplayObject* FE_menuanim = nullptr;

// Slot -> stpix entry; -1: slots 4-7 share the images of slots 0-3.
const int8_t FE_screenpicentries[FE_SCREENPICTURES] = {4,  5,  6,  7,  -1, -1, -1, -1, 32, 33, 11,
                                                       10, 12, 13, 25, 27, 26, 24, 14, 15, 8,  9,
                                                       16, 17, 22, 23, 0,  1,  2,  3,  18, 19, 20};

namespace {

constexpr int16_t PICTUREDEPTH = 4;
constexpr int16_t LATEDEPTH = 10; // slots 26 and later
constexpr uint32_t LATEFIRST = 26;
constexpr uint32_t SHAREDCOPIES = 4;
constexpr int32_t BACKDROP = 64;
constexpr int16_t BACKDROPDEPTH = 19;
constexpr uint16_t BACKDROPFLAGS = PIC_CHECKPACKED | PIC_KEEPENTRY | PIC_ANIMATED;
constexpr int32_t BACKDROPPERIOD = 240;
constexpr int32_t SLIDEINPERIOD = 120;
constexpr int16_t SLIDESTEP = 6;
constexpr int16_t SLIDEOUTLIMIT = -81;
constexpr int16_t SLIDEINTARGET = 4;
constexpr uint32_t HELPBOXSLOTS[4] = {18, 19, 24, 25};

// A null entry means that the picture could not be made, so users of a slot test it first.
DisplayObject* pictures[FE_SCREENPICTURES] = {};

// An animated backdrop gets its play flags and period before it is shown; a still one is created
// without PIC_ANIMATED and skips both. Returns null when the object cannot be created.
DisplayObject* makebackdrop(int32_t picture, bool animated)
{
    PictureCreate create;
    create.picture = picture;
    create.depth = BACKDROPDEPTH;
    create.flags = animated ? BACKDROPFLAGS : static_cast<uint16_t>(PIC_CHECKPACKED | PIC_KEEPENTRY);
    DisplayObject* object = OBJ_create(FE_state.layer1, PIC_TYPE, &create);
    if (object && animated) {
        PIC_setplayflags(object, 1);
        PIC_startanimation(object, BACKDROPPERIOD);
    }
    if (object) PIC_show(object);
    return object;
}

// The pointer is cleared even when layer 1 is absent, so FE_menuanim cannot keep naming a
// destroyed object.
void destroybackdrop()
{
    if (FE_menuanim && FE_state.layer1) OBJ_destroy(FE_state.layer1, FE_menuanim);
    FE_menuanim = nullptr;
}

int16_t objecty(DisplayObject* object)
{
    const PicturePosition* at = PIC_getposition(object);
    return at ? at->y : 0;
}

int16_t objectx(DisplayObject* object)
{
    const PicturePosition* at = PIC_getposition(object);
    return at ? at->x : 0;
}

// The object (task word 0) moves up until it is out of sight.
void slideout(Task* task)
{
    auto* object = reinterpret_cast<DisplayObject*>(TASK_getword(task, 0));
    // From y 4 the fifteenth run reaches -86, the first value below -81, and ends the slide; the
    // fourteenth, at -80, still goes on.
    int16_t y = static_cast<int16_t>(objecty(object) - SLIDESTEP);
    PIC_setposition(object, objectx(object), y);
    if (y < SLIDEOUTLIMIT) {
        PIC_hide(object);
        TASK_remove(task);
        FE_state.sliding = 0;
    }
}

// The reverse of slideout: from -86 fifteen steps of 6 lead to 4. A start that is not a multiple
// of 6 away would overshoot, so the last position is set to the target itself.
void slidein(Task* task)
{
    auto* object = reinterpret_cast<DisplayObject*>(TASK_getword(task, 0));
    int16_t y = static_cast<int16_t>(objecty(object) + SLIDESTEP);
    if (y >= SLIDEINTARGET) {
        PIC_setposition(object, objectx(object), SLIDEINTARGET);
        TASK_remove(task);
        FE_state.sliding = 0;
        return;
    }
    PIC_setposition(object, objectx(object), y);
}

// Sets the sliding flag after the task exists; if no task can be added, the flag stays as it was
// and nobody waits for a slide that never runs.
void startslide(DisplayObject* object, TaskRoutine routine)
{
    if (!object) return;
    Task* task = TASK_add(routine, 1, 0);
    if (!task) return;
    task->words[0] = reinterpret_cast<uintptr_t>(object);
    FE_state.sliding = 1;
}

} // namespace

void FE_loadscreenpictures()
{
    MOUSE_init();
    // The screens' pointer: it moves and is clamped to the screen (the
    // tear-down pops this mode).
    MOUSE_pushcontext(0, MOUSE_MODESCREEN);
    for (uint32_t slot = 0; slot < FE_SCREENPICTURES; slot++) {
        PictureCreate create;
        create.depth = slot >= LATEFIRST ? LATEDEPTH : PICTUREDEPTH;
        int32_t entry = FE_screenpicentries[slot];
        if (entry < 0) {
            // Slot 4 copies slot 0, and slot 7 copies slot 3; the sources are already loaded
            // because the loop rises. A missing source leaves the copy null too.
            DisplayObject* source = pictures[slot - SHAREDCOPIES];
            create.flags = PIC_COPY;
            create.source = source;
            pictures[slot] = source ? OBJ_createunlinked(PIC_TYPE, &create) : nullptr;
        } else {
            pictures[slot] = PIC_loadstpix(static_cast<uint32_t>(entry), &create);
        }
        if (pictures[slot]) PIC_show(pictures[slot]);
    }
    destroybackdrop();
    FE_state.backdroppicture = BACKDROP;
    FE_menuanim = makebackdrop(BACKDROP, true);
}

// Undoes FE_loadscreenpictures: the pointer mode pushed there is popped before the mouse is shut
// down, so the two calls must stay paired.
void FE_freescreenpictures()
{
    destroybackdrop();
    for (DisplayObject*& picture : pictures) {
        if (picture) OBJ_destroyunlinked(picture);
        picture = nullptr;
    }
    MOUSE_popcontext(MOUSE_MODESCREEN);
    MOUSE_shutdown();
}

// Hides slots 0-3 alone; their copies in slots 4-7 are objects of their own and are not touched.
void FE_hidescreenpictures()
{
    for (uint32_t slot = 0; slot < SHAREDCOPIES; slot++)
        if (pictures[slot]) PIC_hide(pictures[slot]);
}

DisplayObject* FE_screenpicture(uint32_t n)
{
    return n < FE_SCREENPICTURES ? pictures[n] : nullptr;
}

// Maps a help box number to its slot: n = 2 gives slot 24, which holds stpix entry 22. Numbers
// from 4 up give null.
DisplayObject* FE_helpboxpicture(uint32_t n)
{
    return n < 4 ? pictures[HELPBOXSLOTS[n]] : nullptr;
}

void FE_setbackdrop(int32_t picture)
{
    destroybackdrop();
    FE_state.backdroppicture = picture;
    FE_menuanim = makebackdrop(picture, true);
}

void FE_setbackdropstill(int32_t picture)
{
    destroybackdrop();
    // Releases the outgoing picture's entry after its object is gone and before backdroppicture is
    // overwritten, since that field is the record of which entry to release.
    ARC_release(PIC_getarchive(), FE_state.backdroppicture);
    FE_state.backdroppicture = picture;
    FE_menuanim = makebackdrop(picture, false);
}

void FE_backdropslideout()
{
    if (!FE_menuanim) return;
    PIC_hide(FE_menuanim);
    startslide(FE_menuanim, slideout);
}

void FE_backdropslidein()
{
    if (!FE_menuanim) return;
    PIC_startanimation(FE_menuanim, SLIDEINPERIOD);
    startslide(FE_menuanim, slidein);
}

void FE_slideoutobject(DisplayObject* object)
{
    startslide(object, slideout);
}

void FE_slideinobject(DisplayObject* object)
{
    startslide(object, slidein);
}

int32_t FE_sliding()
{
    return FE_state.sliding;
}

void FE_disablebackgroundanim()
{
    FEBG_state.idleswitch = 0;
}

void FE_enablebackgroundanim()
{
    FEBG_state.idleswitch = 1;
}

namespace {

// The backdrop's idle animations take over from the main menu's animated picture.
[[maybe_unused]] const bool scenehookset = [] {
    // Reads FE_menuanim at each call, so the hook follows every change of backdrop.
    SCENE_hooks.menuanim = []() -> DisplayObject* { return FE_menuanim; };
    return true;
}();

} // namespace
