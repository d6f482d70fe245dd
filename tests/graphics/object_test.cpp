// The display-object layer over a small type table of the tests' own: layers,
// creation and drawing order, destruction at every place in a layer, groups,
// callbacks, pool limits and the switch of type tables.
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "host/log.h"
#include "onfield/coll.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks the display-object layer by letting the operations of a small type table write down what
// happens to them. The operations push text into this shared list, and a test compares the text
// with the calls it made, which shows the order of draws and destroys as well as their number. The
// fixture installs the table for each test, and objects are told apart by a number stored in their
// instance. Tests call taken() to drop the events of their setup before the step they examine. The
// last test needs no fixture and reads the shipped tables directly.
std::vector<std::string> events;

constexpr uint32_t PLAIN = 0; // a type whose instance holds the number it was created with
// testtable() leaves this entry zeroed: no pool, no instance and no operations. An object of this
// type uses up just an object record, which lets a test exhaust the records separately from the
// instances.
constexpr uint32_t NOPOOL = 1;

// Reads the instance as a number, so it works for PLAIN objects alone; a group's instance is a
// DisplayLayer.
int32_t tagof(DisplayObject* object)
{
    return *static_cast<int32_t*>(object->instance);
}

void plaincreate(DisplayObject* object, const void* parameters)
{
    // Null parameters are allowed and give the tag 0, as happens when a layer is created with
    // objects but without parameters.
    int32_t tag = parameters ? *static_cast<const int32_t*>(parameters) : 0;
    *static_cast<int32_t*>(object->instance) = tag;
    events.push_back("create " + std::to_string(tag));
}

void plaindestroy(DisplayObject* object)
{
    // The free group count is taken in the middle of the destruction. It shows whether a group
    // still holds its instance while its children go: 1 of the 2 is free then, and 2 when no group
    // is alive.
    events.push_back("destroy " + std::to_string(tagof(object)) +
                     " (groups free: " + std::to_string(OBJ_freeinstances(OBJ_GROUP)) + ")");
}

int32_t plainupdate(DisplayObject* object)
{
    events.push_back("update " + std::to_string(object->value));
    // The doubled value makes the result of this function recognisable when OBJ_setvalue returns
    // it.
    return object->value * 2;
}

void plaindraw(DisplayObject* object, OrderingTable*)
{
    events.push_back("draw " + std::to_string(tagof(object)));
}

// Not part of the type table: a test assigns it to the callback of single objects, so that objects
// with and without a callback can stand in one layer.
void plaincallback(DisplayObject* object)
{
    events.push_back("callback " + std::to_string(tagof(object)));
}

DisplayObjectTypeTable testtable()
{
    // Room for 8 objects and 4 layers. PLAIN has 6 instances, fewer than the objects, so its pool
    // runs out first and two records are left over. The reserved type has a pool but null
    // operations, the opposite of a type that has neither.
    DisplayObjectTypeTable table = {8, 4, {}};
    table.types[PLAIN] = {6, sizeof(int32_t), plaincreate, plaindestroy, plainupdate, plaindraw};
    table.types[OBJ_GROUP] = {2, sizeof(DisplayLayer), GROUP_create, GROUP_destroy, GROUP_update, GROUP_draw};
    table.types[OBJ_RESERVED16] = {2, 4, nullptr, nullptr, nullptr, nullptr};
    return table;
}

class ObjectTest : public ::testing::Test {
protected:
    // The heap has to run before the table is installed, and TearDown goes the other way round.
    // events outlives the fixture, so what the test before left in it is cleared here.
    void SetUp() override
    {
        support::heap_start(1 << 20, 512);
        events.clear();
        OBJ_settypetable(&table);
    }

    void TearDown() override
    {
        OBJ_shutdown();
        support::heap_stop(true);
    }

    DisplayObject* make(DisplayLayer* layer, int32_t tag)
    {
        // The address of the local tag is enough because plaincreate copies the number during the
        // call.
        DisplayObject* object = OBJ_create(layer, PLAIN, &tag);
        EXPECT_NE(object, nullptr);
        return object;
    }

    // Lists the tags from first to last, which is also the drawing order. The layer must hold
    // PLAIN objects only, because tagof reads each instance as a number.
    static std::vector<int32_t> order(const DisplayLayer* layer)
    {
        std::vector<int32_t> tags;
        for (DisplayObject* o = layer->first; o; o = o->next)
            tags.push_back(tagof(o));
        return tags;
    }

    // The events since the last look.
    static std::vector<std::string> taken()
    {
        std::vector<std::string> now;
        // The swap hands over the events and leaves the list empty in one step, so each call sees
        // only what happened since the one before.
        now.swap(events);
        return now;
    }

    // The object layer keeps a pointer to this table, not a copy, so it must live until
    // OBJ_shutdown. googletest runs TearDown before it destroys the fixture, which keeps that
    // order.
    DisplayObjectTypeTable table = testtable();
};

using Events = std::vector<std::string>;

TEST_F(ObjectTest, ATableStartsWithOnlyTheRootLayer)
{
    EXPECT_EQ(OBJ_typetable, &table);
    ASSERT_NE(OBJ_rootlayer, nullptr);
    EXPECT_EQ(OBJ_layers, OBJ_rootlayer);
    EXPECT_EQ(OBJ_rootlayer->older, nullptr);
    // The table allows 4 layers and the root layer takes one of them, which a table's layer count
    // has to allow for.
    EXPECT_EQ(OBJ_freelayers(), 3u);

    DisplayLayer* empty = OBJ_createlayer(0, PLAIN, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(OBJ_layers, empty);
    EXPECT_EQ(empty->older, OBJ_rootlayer);
    EXPECT_EQ(OBJ_rootlayer->newer, empty);
    EXPECT_EQ(empty->first, nullptr);
    EXPECT_EQ(empty->last, nullptr);

    int32_t tag = 4;
    // All three objects are created with the same parameters, hence three equal tags.
    DisplayLayer* full = OBJ_createlayer(3, PLAIN, &tag);
    EXPECT_EQ(order(full), (std::vector<int32_t>{4, 4, 4}));
    // The destroyed layer lies between the root and the newest one, so both neighbours have to be
    // joined to each other.
    OBJ_destroylayer(empty);
    EXPECT_EQ(full->older, OBJ_rootlayer);
    EXPECT_EQ(OBJ_rootlayer->newer, full);
}

TEST_F(ObjectTest, NewObjectsAreVisibleClearedAndDrawnNewestFirst)
{
    DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
    DisplayObject* one = make(layer, 1);
    // A mark in the record that is about to be freed; the next object created takes that record
    // again and must not show the old value.
    one->x = 99;
    OBJ_destroy(layer, one);
    make(layer, 1);
    DisplayObject* two = make(layer, 2);
    make(layer, 3);
    EXPECT_EQ(two->flags, OBJ_VISIBLE);
    EXPECT_EQ(two->collisionflags | two->scriptflags | two->spare, 0);
    EXPECT_EQ(two->type, PLAIN);
    EXPECT_EQ(layer->last->x, 0); // the record of the destroyed object came back cleared
    EXPECT_EQ(order(layer), (std::vector<int32_t>{3, 2, 1}));
    taken();

    OBJ_drawlayer(layer, nullptr);
    EXPECT_EQ(taken(), (Events{"draw 3", "draw 2", "draw 1"}));
    OBJ_hide(two);
    OBJ_drawlayer(layer, nullptr);
    EXPECT_EQ(taken(), (Events{"draw 3", "draw 1"}));
    OBJ_draw(two, nullptr);
    EXPECT_EQ(taken(), Events{});
    // OBJ_show returns the object, so it can be passed straight on. Visibility is tested by
    // OBJ_draw itself, so a hidden object is skipped in a direct call as well as in a layer's
    // draw.
    OBJ_draw(OBJ_show(two), nullptr);
    EXPECT_EQ(taken(), Events{"draw 2"});
}

void beforedraw(DisplayLayer*)
{
    events.push_back("before");
}
void afterdraw(DisplayLayer*)
{
    events.push_back("after");
}

TEST_F(ObjectTest, LayerRoutinesFrameTheDraw)
{
    DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
    make(layer, 1);
    EXPECT_EQ(OBJ_setlayercallbacks(layer, beforedraw, afterdraw), layer);
    taken();
    OBJ_drawlayer(layer, nullptr);
    EXPECT_EQ(taken(), (Events{"before", "draw 1", "after"}));
}

TEST_F(ObjectTest, DestroyingAtEveryPlaceKeepsTheLinks)
{
    struct Case {
        int count;  // objects 1..count, so count is first
        int victim; // the tag destroyed
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {1, 1, {}},     // the only object
        {3, 1, {3, 2}}, // the last
        {3, 3, {2, 1}}, // the first
        {3, 2, {3, 1}}, // the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " less " + std::to_string(c.victim));
        DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
        DisplayObject* victim = nullptr;
        // New objects go to the front, so the highest tag is first and tag 1 is last. That is how
        // the cases name the place of their victim.
        for (int tag = 1; tag <= c.count; tag++) {
            DisplayObject* o = make(layer, tag);
            if (tag == c.victim) victim = o;
        }
        taken();
        OBJ_destroy(layer, victim);
        EXPECT_EQ(taken(), (Events{"destroy " + std::to_string(c.victim) + " (groups free: 2)"}));
        EXPECT_EQ(order(layer), c.left);
        if (c.left.empty()) {
            EXPECT_EQ(layer->first, nullptr);
            EXPECT_EQ(layer->last, nullptr);
        } else {
            EXPECT_EQ(layer->first->prev, nullptr);
            EXPECT_EQ(layer->last->next, nullptr);
            EXPECT_EQ(tagof(layer->first), c.left.front());
            EXPECT_EQ(tagof(layer->last), c.left.back());
        }
        // Ends the remaining objects too, so the pools are full again, 8 records and 6 instances,
        // before the next case starts.
        OBJ_destroylayer(layer);
        EXPECT_EQ(OBJ_freeobjects(), 8u);
        EXPECT_EQ(OBJ_freeinstances(PLAIN), 6u);
    }
}

TEST_F(ObjectTest, LinkedAndUnlinkedObjects)
{
    DisplayLayer* a = OBJ_createlayer(0, PLAIN, nullptr);
    DisplayLayer* b = OBJ_createlayer(0, PLAIN, nullptr);
    int32_t tag = 7;
    DisplayObject* loose = OBJ_createunlinked(PLAIN, &tag);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->prev, nullptr);
    EXPECT_EQ(loose->next, nullptr);
    make(a, 1);
    // A stale link on purpose: linking must clear it, or the object would enter its new layer with
    // a collision chain that leads back to itself.
    loose->collisionnext = loose;
    EXPECT_EQ(OBJ_link(a, loose), a);
    EXPECT_EQ(loose->collisionnext, nullptr);
    EXPECT_EQ(order(a), (std::vector<int32_t>{7, 1}));

    // An object moves from one layer to another.
    OBJ_unlink(a, loose);
    EXPECT_EQ(order(a), (std::vector<int32_t>{1}));
    OBJ_link(b, loose);
    EXPECT_EQ(order(b), (std::vector<int32_t>{7}));
    // Unlinking from the wrong layer leaves that layer alone.
    OBJ_unlink(a, loose);
    EXPECT_EQ(order(a), (std::vector<int32_t>{1}));
    OBJ_unlink(b, loose);
    OBJ_destroyunlinked(loose);
    // Seven, not eight, because the object with tag 1 is still in layer a. The loose one was taken
    // out of layer b before it was destroyed, so no list still points at it.
    EXPECT_EQ(OBJ_freeobjects(), 7u);
}

TEST_F(ObjectTest, AGroupDestroysItsChildrenFirst)
{
    DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
    DisplayObject* group = OBJ_createunlinked(OBJ_GROUP, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->callback, GROUP_runcallbacks);
    // Linked before 9 and 8, the group ends up last in the layer. The draw order is therefore 8, 9
    // and then the children, the newer one first.
    OBJ_link(layer, group);
    make(layer, 9);
    DisplayLayer* children = GROUP_layer(group);
    make(children, 1);
    make(children, 2)->callback = plaincallback;
    make(layer, 8)->callback = plaincallback;
    taken();

    // Children are drawn where their group stands; callbacks pass through it.
    OBJ_drawlayer(layer, nullptr);
    EXPECT_EQ(taken(), (Events{"draw 8", "draw 9", "draw 2", "draw 1"}));
    // Objects 9 and 1 have no callback and leave no event. Object 2 is reached through the
    // callback that GROUP_create gave the group; replacing that callback would cut the children
    // off.
    OBJ_runcallbacks(layer);
    EXPECT_EQ(taken(), (Events{"callback 8", "callback 2"}));
    // Hiding the group alone hides its children, whose own visible flags stay set.
    OBJ_hide(group);
    OBJ_drawlayer(layer, nullptr);
    EXPECT_EQ(taken(), (Events{"draw 8", "draw 9"}));

    // The group's instance is still taken while its children go.
    OBJ_destroy(layer, group);
    EXPECT_EQ(taken(), (Events{"destroy 2 (groups free: 1)", "destroy 1 (groups free: 1)"}));
    EXPECT_EQ(OBJ_freeinstances(OBJ_GROUP), 2u);
    EXPECT_EQ(order(layer), (std::vector<int32_t>{8, 9}));
}

TEST_F(ObjectTest, PoolsRefuseBeyondTheirCounts)
{
    HOST_logcapture(true);
    DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
    for (int tag = 0; tag < 6; tag++)
        make(layer, tag);
    int32_t tag = 6;
    // A record is free, but all 6 PLAIN instances are taken. The record must go back to its pool,
    // which leaves 8 - 6 = 2, and the layer must not gain a half-made object.
    EXPECT_EQ(OBJ_create(layer, PLAIN, &tag), nullptr);
    EXPECT_EQ(OBJ_freeobjects(), 2u); // the record went back
    EXPECT_EQ(order(layer).size(), 6u);
    ASSERT_NE(OBJ_createunlinked(NOPOOL, nullptr), nullptr); // no pool: no instance, no operations
    ASSERT_NE(OBJ_createunlinked(NOPOOL, nullptr), nullptr);
    EXPECT_EQ(OBJ_createunlinked(NOPOOL, nullptr), nullptr);
    // The object records are used up at this point, yet the log reports the bad type, so the type
    // is checked before a record is looked for.
    EXPECT_EQ(OBJ_create(layer, OBJ_TYPES, nullptr), nullptr);
    EXPECT_NE(OBJ_createlayer(0, PLAIN, nullptr), nullptr);
    EXPECT_NE(OBJ_createlayer(0, PLAIN, nullptr), nullptr);
    // The root, the layer made above and the two before this call fill the 4 places, although no
    // object record was needed for them.
    EXPECT_EQ(OBJ_createlayer(0, PLAIN, nullptr), nullptr);
    EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{
                                   "OBJ_create - NO FREE INSTANCE OF TYPE 0\n", "OBJ_createunlinked - NO FREE OBJECT\n",
                                   "OBJ_create - BAD TYPE 19\n", "OBJ_createlayer - NO FREE LAYER\n"}));
    HOST_logcapture(false);
}

TEST_F(ObjectTest, ReservedTypeWithoutOperationsIsHarmless)
{
    DisplayLayer* layer = OBJ_createlayer(0, PLAIN, nullptr);
    DisplayObject* reserved = OBJ_create(layer, OBJ_RESERVED16, nullptr);
    ASSERT_NE(reserved, nullptr);
    OBJ_drawlayer(layer, nullptr);
    // Without an update function the result is 0.
    EXPECT_EQ(OBJ_setvalue(reserved, 3), 0);
    OBJ_destroy(layer, reserved);
    EXPECT_EQ(OBJ_freeinstances(OBJ_RESERVED16), 2u);
}

TEST_F(ObjectTest, ValueWordReachesTheUpdate)
{
    DisplayObject* object = make(OBJ_rootlayer, 1);
    taken();
    // The value is stored first and then handed to the type's update, whose result comes back: 21
    // * 2 = 42.
    EXPECT_EQ(OBJ_setvalue(object, 21), 42);
    EXPECT_EQ(OBJ_getvalue(object), 21);
    EXPECT_EQ(taken(), Events{"update 21"});
}

// A switch ends every object through the old table's destroy and leaves the
// root layer alone in the list, with every pool full.
TEST_F(ObjectTest, SwitchingTablesLeavesOnlyTheRootLayerAndFullPools)
{
    DisplayLayer* layer = OBJ_createlayer(2, PLAIN, nullptr);
    DisplayObject* group = OBJ_create(layer, OBJ_GROUP, nullptr);
    make(GROUP_layer(group), 5);
    make(OBJ_rootlayer, 6);
    // Points into the objects about to end, so a switch that left it alone would leave the
    // collision list on a dead object.
    COLL_listhead = group;
    taken();

    // The first switch ends the test's own objects, the second starts from a table with only its
    // root layer. Both must end in the same state, with one of the table's layers taken by the
    // root.
    for (const DisplayObjectTypeTable* next : {&OBJ_gametypetable, &OBJ_fetypetable}) {
        OBJ_settypetable(next);
        EXPECT_EQ(OBJ_typetable, next);
        ASSERT_NE(OBJ_rootlayer, nullptr);
        EXPECT_EQ(OBJ_layers, OBJ_rootlayer);
        EXPECT_EQ(OBJ_rootlayer->older, nullptr);
        EXPECT_EQ(OBJ_rootlayer->first, nullptr);
        EXPECT_EQ(COLL_listhead, nullptr);
        EXPECT_EQ(OBJ_freeobjects(), next->objects);
        EXPECT_EQ(OBJ_freelayers(), next->layers - 1);
        for (uint32_t type = 0; type < OBJ_TYPES; type++)
            EXPECT_EQ(OBJ_freeinstances(type), next->types[type].poolcount) << type;
    }
    Events seen = taken();
    // The order among the layers is not part of the contract here, so the events are sorted. The
    // counts still tell something: 5 goes while its group holds an instance, while the two 0s go
    // after the group, which was newest in their layer.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Events{"destroy 0 (groups free: 2)", "destroy 0 (groups free: 2)", "destroy 5 (groups free: 1)",
                            "destroy 6 (groups free: 2)"}));
}

TEST_F(ObjectTest, ShutdownLeavesNoTable)
{
    make(OBJ_createlayer(0, PLAIN, nullptr), 1);
    // TearDown calls OBJ_shutdown again, so a second call with no table installed has to be
    // accepted.
    OBJ_shutdown();
    EXPECT_EQ(OBJ_typetable, nullptr);
    EXPECT_EQ(OBJ_layers, nullptr);
    EXPECT_EQ(OBJ_rootlayer, nullptr);
    EXPECT_EQ(OBJ_freeobjects(), 0u);
    HOST_logcapture(true);
    EXPECT_EQ(OBJ_create(nullptr, PLAIN, nullptr), nullptr);
    HOST_logcapture(false);
}

// The two shipped tables: the counts of the header and of every type.
TEST(ObjectTypeTables, PoolCountsFollowTheCopies)
{
    // The counts of each table add up to more than its 440 objects (509 here, 863 for the game),
    // so the object records can run out while instances are still free.
    const uint32_t fe[OBJ_TYPES] = {440, 32, 2, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 4, 4, 4, 8, 2};
    const uint32_t game[OBJ_TYPES] = {420, 40, 3, 4, 8, 35, 85, 32, 50, 100, 1, 42, 18, 4, 4, 4, 4, 8, 1};
    EXPECT_EQ(OBJ_fetypetable.objects, 440u);
    EXPECT_EQ(OBJ_fetypetable.layers, 36u);
    EXPECT_EQ(OBJ_gametypetable.objects, 440u);
    EXPECT_EQ(OBJ_gametypetable.layers, 40u);
    for (uint32_t type = 0; type < OBJ_TYPES; type++) {
        SCOPED_TRACE(type);
        const DisplayObjectType& a = OBJ_fetypetable.types[type];
        const DisplayObjectType& b = OBJ_gametypetable.types[type];
        EXPECT_EQ(a.poolcount, fe[type]);
        EXPECT_EQ(b.poolcount, game[type]);
        // The same operations and sizes in both copies.
        EXPECT_EQ(a.instancesize, b.instancesize);
        EXPECT_EQ(a.create, b.create);
        EXPECT_EQ(a.destroy, b.destroy);
        EXPECT_EQ(a.update, b.update);
        EXPECT_EQ(a.draw, b.draw);
        // OBJ_RESERVED16 is the one type without a create function, in both tables because the
        // pointers were compared above. Code that calls a type's operations has to allow for null
        // there.
        EXPECT_EQ(a.create == nullptr, type == OBJ_RESERVED16);
    }
    // Types 6 and 11 share their create function but not their draw, so a change to that create
    // function affects both.
    EXPECT_EQ(OBJ_fetypetable.types[6].create, OBJ_fetypetable.types[11].create);
    EXPECT_NE(OBJ_fetypetable.types[6].draw, OBJ_fetypetable.types[11].draw);
    EXPECT_EQ(OBJ_fetypetable.types[OBJ_GROUP].instancesize, sizeof(DisplayLayer));
}

} // namespace
