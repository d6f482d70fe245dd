// Placeholder until collisions are built: objects get a record from a pool
// of 33 (shapes copied while visible) and the bit of the list, but nothing is
// linked, sorted or tested.
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "pending/trace.h"
#include "platform/report.h"

namespace {
constexpr uint32_t RECORDS = 33;
CollisionRecord records[RECORDS];
uint32_t used = 0;
} // namespace

void COLL_createpool(uint32_t count)
{
    PENDING_note("COLL_createpool(%u)", count);
    used = 0;
}

void COLL_destroypool()
{
    PENDING_note("COLL_destroypool");
    used = 0;
}

CollisionRecord* COLL_add(DisplayObject* object)
{
    PENDING_note("COLL_add");
    if (used >= RECORDS) used = 0; // a new game's objects take the records again
    CollisionRecord* record = &records[used++];
    *record = {};
    BODY_set(object, BODY_INCOLLISIONLIST);
    object->collisionrecord = record;
    return record;
}

void COLL_setshape(DisplayObject* object, const CollisionShape* shape)
{
    auto* record = static_cast<CollisionRecord*>(object->collisionrecord);
    if (record == nullptr || !BODY_has(object, BODY_VISIBLE)) return;
    record->shape1 = *shape;
    record->flags |= 1;
}

void COLL_test(DisplayObject*) {}

void COLL_resort(DisplayObject*) {}
