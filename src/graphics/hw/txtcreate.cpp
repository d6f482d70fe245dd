// pigskin3d's text objects (display type 5): the instance is the shared
// record alone.
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "graphics/textobj.h"

// Sets up and tears down a text object's record: creation clears it and gives it a palette,
// destruction hands back whatever texture and palette it holds.
const uint32_t TXT_instancebytes = sizeof(TextObjectInstance);

void TXT_create(DisplayObject* object, const void*)
{
    auto* text = static_cast<TextObjectInstance*>(object->instance);
    *text = {};
    text->palette = PAL_new(16);
    object->x = object->y = object->z = 0;
}

void TXT_destroy(DisplayObject* object)
{
    auto* text = static_cast<TextObjectInstance*>(object->instance);
    if (text->texture) TEX_free(text->texture);
    text->texture = nullptr;
    // -1 means no palette, so destroying twice releases nothing.
    if (text->palette != -1) PAL_release(text->palette);
    text->palette = -1;
}
