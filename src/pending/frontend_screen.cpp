// Placeholder until the screen manager is built: no screen runs, and one
// table of object slots (the front end's 16 + 80) stands for the running
// screen's, so that pictures put into slots can be found there.
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "pending/trace.h"
#include "platform/mode.h"

namespace {

constexpr uint32_t SCREEN_PLACEHOLDERSLOTS = 16 + 80;

DisplayObject* slots[SCREEN_PLACEHOLDERSLOTS + 1] = {};
PrmPictureTable table = {SCREEN_PLACEHOLDERSLOTS + 1, slots};

} // namespace

const ScreenDescriptor* SCREEN_current()
{
    return nullptr;
}

PrmPictureTable* SCREEN_objects()
{
    return &table;
}

void SCREEN_addobject(int32_t picture, uint32_t n, uint32_t flags)
{
    PENDING_note("SCREEN_addobject(%d,%u,%u)", picture, n, flags);
    uint32_t slot = n + 1;
    if (slot >= table.count) return;
    if (DisplayObject* old = slots[slot]) {
        if (OBJ_rootlayer)
            OBJ_link(OBJ_rootlayer, old);
        else
            OBJ_destroyunlinked(old);
    }
    PictureCreate create;
    create.picture = picture;
    create.depth = static_cast<int16_t>(flags & 0x0F);
    if (flags & SCREEN_ANIMATED) create.flags = PIC_ANIMATED;
    DisplayObject* object = OBJ_createunlinked(PIC_TYPE, &create);
    slots[slot] = object;
    if (!object) return;
    if (flags & SCREEN_ANIMATED) {
        PIC_setplayflags(object, 1);
        PIC_startanimation(object, 120);
    } else {
        PIC_show(object);
    }
}

namespace {

// The pictures reach the running screen's object slots through these.
[[maybe_unused]] const bool screenhooksset = [] {
    PIC_screenhooks.screentable = []() -> PrmPictureTable* {
        return GAME_moderecord.mode == FE_mode || SCREEN_current() ? SCREEN_objects() : nullptr;
    };
    PIC_screenhooks.addobject = SCREEN_addobject;
    return true;
}();

} // namespace
