// The backdrop object: a pool of four in both type tables, a draw callback on
// layer 0 of the table, and nothing drawn.
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/render_fixture.h"
#include "host/log.h"
#include "scene/backdrop.h"

namespace {

using namespace support;

// Adds to the render fixture the type table, which must be set before a layer is created, and an
// ordering table of 14 layers. TearDown releases both while the renderer is still up.
class BackdropTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        ready();
        OBJ_settypetable(&OBJ_fetypetable);
        table = RENDER_createotable(8, 14);
    }
    void TearDown() override
    {
        RENDER_destroyotable(table);
        OBJ_shutdown();
        RenderTest::TearDown();
    }
    OrderingTable* table = nullptr;
};

TEST_F(BackdropTest, DrawHangsACallbackThatDrawsNothing)
{
    EXPECT_EQ(OBJ_fetypetable.types[OBJ_BACKDROP].poolcount, 4u);
    EXPECT_EQ(OBJ_gametypetable.types[OBJ_BACKDROP].poolcount, 4u);
    DisplayLayer* layer = OBJ_createlayer(4, OBJ_BACKDROP, nullptr);
    HOST_logcapture(true);
    // The layer already holds all four objects of the pool, so one more is refused. The log is
    // captured around the attempt.
    EXPECT_EQ(OBJ_create(layer, OBJ_BACKDROP, nullptr), nullptr);
    HOST_logcapture(false);

    RENDER_resetcallbacks();
    // Hiding one of the four leaves three callbacks to count.
    OBJ_hide(layer->first);
    OBJ_drawlayer(layer, table);
    int callbacks = 0;
    for (DrawCallback* c = table->layer[0].callbacks; c; c = c->next) {
        EXPECT_EQ(c->routine, SCENE_backdropcallback);
        callbacks++;
    }
    EXPECT_EQ(callbacks, 3);
    // The head of the list belongs to the last object of the layer, so a later callback goes in
    // front of earlier ones.
    EXPECT_EQ(table->layer[0].callbacks->object, layer->last);
    for (uint32_t l = 1; l < 14; l++)
        EXPECT_EQ(table->layer[l].callbacks, nullptr);

    // Drawing the table runs the callbacks, and the recording must still be empty afterwards.
    RENDER_drawtable(table);
    RENDER_flushall();
    EXPECT_TRUE(recording.draws.empty());
    EXPECT_EQ(SCENE_backdropupdate(layer->first), 0);
    EXPECT_EQ(OBJ_setvalue(layer->first, 5), 0);
}

} // namespace
