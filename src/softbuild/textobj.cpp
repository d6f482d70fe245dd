// pigskinsw's text objects: a record in the depth-sorted list from create to
// destroy, drawn opaque at twice its size below its anchor's ground point.
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "platform/build.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/blit.h"
#include "softbuild/vquad.h"

const uint32_t TXT_instancebytes = sizeof(SoftTextObjectInstance);

namespace {

constexpr int32_t TXT_RAISE = 14;   // rows below the anchor's point
constexpr int32_t TXT_LOWERED = 30; //  under TXT_LOWER
constexpr int16_t TXT_SCALE = 512;  // 2.0 in 8.8

SoftTextObjectInstance* TXT_soft(const DisplayObject* object)
{
    return static_cast<SoftTextObjectInstance*>(object->instance);
}

int32_t TXT_toworld(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * BUILD_variant.worldunits >> 16);
}

int32_t TXT_negate(int32_t value)
{
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

} // namespace

void TXT_create(DisplayObject* object, const void*)
{
    SoftTextObjectInstance* text = TXT_soft(object);
    *text = {};
    text->text.palette = PAL_createempty(16);
    object->x = object->y = object->z = 0;
    text->record = SW_adddepthcallback(TXT_drawcallback, object, 0);
}

void TXT_destroy(DisplayObject* object)
{
    SoftTextObjectInstance* text = TXT_soft(object);
    if (text->text.texture) TEX_free(text->text.texture);
    text->text.texture = nullptr;
    if (text->text.palette != -1) PAL_release(text->text.palette);
    text->text.palette = -1;
    if (text->record) SW_removedepthcallback(text->record);
    text->record = nullptr;
}

void TXT_draw(DisplayObject* object, OrderingTable*)
{
    SoftTextObjectInstance* text = TXT_soft(object);
    // A full depth list left the object without a record: it is not drawn.
    if (!text->record) return;
    text->record->key = text->depthkey;
    text->record->pending = 1;
}

void TXT_drawcallback(void* object)
{
    SoftTextObjectInstance* soft = TXT_soft(static_cast<DisplayObject*>(object));
    const TextObjectInstance& text = soft->text;
    if (!text.texture || !text.anchor) return;

    // The anchor's point in world units, on the ground: its z keeps only the
    // whole part, read as 16.16.
    FixPoint point = {TXT_toworld(text.anchor->x), TXT_toworld(text.anchor->y), text.anchor->z >> 16, 0};
    if (VIEW_current && VIEW_isflipped(VIEW_current)) {
        point.x = TXT_negate(point.x);
        point.y = TXT_negate(point.y);
    }
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    const int32_t depth = screen.z >> 16;
    soft->depthkey = static_cast<int16_t>(depth);
    if (depth <= 0) return;

    SpriteBlit sprite{};
    sprite.page = text.texture->page;
    sprite.u = static_cast<uint8_t>(text.texture->x);
    sprite.v = static_cast<uint8_t>(text.texture->y);
    sprite.width = static_cast<int16_t>(text.width);
    sprite.height = static_cast<int16_t>(text.height);
    // Drawn twice as wide, the text is centred on the point.
    sprite.x = static_cast<int16_t>((screen.x >> 16) - text.width);
    sprite.y = static_cast<int16_t>((screen.y >> 16) + ((text.flags & TXT_LOWER) ? TXT_LOWERED : TXT_RAISE));
    sprite.scalex = sprite.scaley = TXT_SCALE;
    SW_scaledblit8(&sprite);
}
