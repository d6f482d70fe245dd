// Spy pictures and the portrait and screen-picture archives of the tests.
#include "support/portrait_fixtures.h"

#include "graphics/flic.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"

#include <cstring>

namespace support {

// Stands in for the real picture type so that tests can see which pictures were made, and from
// what. The table from spy_typetable routes creation to a callback that appends a note to
// spy_created, and destruction to one that raises spy_destroyed. These globals outlive a single
// test, so spy_reset has to run before a test counts on them, and spy_framecount must be set
// before the animated picture that should use it is created.
std::vector<SpyPicture> spy_created;
uint32_t spy_destroyed = 0;
uint16_t spy_framecount = 10;

namespace {

void spy_create(DisplayObject* object, const void* parameters)
{
    const auto* create = static_cast<const PictureCreate*>(parameters);
    PictureInstance* instance = PIC_instance(object);
    // Zeroing leaves the player null, which spy_destroy relies on: it deletes the player of every
    // picture, animated or not.
    std::memset(instance, 0, sizeof(PictureInstance));
    instance->palette = -1;
    instance->entry = create->picture;
    instance->depth = create->depth;
    instance->x = create->x;
    instance->y = create->y;
    instance->flags = create->flags;
    if (create->flags & PIC_ANIMATED) {
        instance->player = new FlicPlayer{};
        instance->player->framecount = spy_framecount;
        object->motion[0] = object->motion[1] = 1;
    }
    // The data pointer is noted as given, not copied, so firstbyte is what a test can still read
    // once the buffer is gone.
    spy_created.push_back({object, create->picture, create->depth, create->x, create->y, create->flags, create->data,
                           create->datasize, create->data ? create->data[0] : uint8_t(0)});
}

void spy_destroy(DisplayObject* object)
{
    delete PIC_instance(object)->player;
    spy_destroyed++;
}

int32_t spy_update(DisplayObject*)
{
    return 0;
}

void spy_draw(DisplayObject*, OrderingTable*) {}

DisplayObjectTypeTable make_spytable()
{
    DisplayObjectTypeTable table = OBJ_fetypetable;
    table.types[PIC_TYPE] = {440, sizeof(PictureInstance), spy_create, spy_destroy, spy_update, spy_draw};
    return table;
}

} // namespace

const DisplayObjectTypeTable* spy_typetable()
{
    static const DisplayObjectTypeTable table = make_spytable();
    return &table;
}

void spy_reset()
{
    spy_created.clear();
    spy_destroyed = 0;
    spy_framecount = 10;
}

const SpyPicture* spy_find(const DisplayObject* object)
{
    // Pool records are reused: the latest note is the object's.
    for (auto at = spy_created.rbegin(); at != spy_created.rend(); ++at)
        if (at->object == object) return &*at;
    return nullptr;
}

bool layer_holds(const DisplayLayer* layer, const DisplayObject* object)
{
    // A null layer counts as an empty one.
    for (const DisplayObject* at = layer ? layer->first : nullptr; at; at = at->next)
        if (at == object) return true;
    return false;
}

} // namespace support
