// pigskinsw's injury cart: its model takes this program's scale, taking it
// down for the pause menu gives the cameras this program's shot cue (and
// none when no cart is out), and its drive leaves the model's colours as
// they are (the other program turns its palette every step).
#include "devdata/softmodel_writer.h"
#include "game/officials.h"
#include "game/records/setup.h"
#include "onfield/camera.h"
#include "onfield/records/camera.h"
#include "scene/model.h"
#include "scene/stadium.h"
#include "softbuild/model.h"
#include "softbuild/sceneparts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace swtest;

class SoftInjuryCart : public SceneParts {
protected:
    void SetUp() override
    {
        devdata::SoftModelShape cart;
        cart.vertices = {{0, 0, 0}, {0, 20, 0}, {20, 0, 0}};
        devdata::SoftModelFaceShape face;
        face.colour = {200, 0, 0};
        face.vertices = {0, 1, 2, 0};
        cart.meshes.push_back({true, false, {face}});
        members.assign(OFFICIALS_CARTMODEL + 1, devdata::stored_member({}));
        members[OFFICIALS_CARTMODEL] = devdata::stored_member(devdata::soft_model_bytes(cart));
        SceneParts::SetUp();
        SCENE_layer = layer;
        GAME_conditions.modelarchive = archive;
        RULE_cart = {};
        CAM_clearslots();
        ASSERT_EQ(CAM_register(&camera), 0);
    }
    void TearDown() override
    {
        CAM_clearslots();
        RULE_cart = {};
        SCENE_layer = nullptr;
        GAME_conditions.modelarchive = ARC_NONE;
        SceneParts::TearDown();
    }
    CameraRecord camera{};
};

TEST_F(SoftInjuryCart, TheCartTakesItsScaleAndIsTakenDownWithCueSeven)
{
    EXPECT_EQ(RULE_injurycart(1, nullptr), 1);
    DisplayObject* node = RULE_cart.node;
    ASSERT_NE(node, nullptr);
    int32_t scale[3] = {};
    MODEL_getscale(node, &scale[0], &scale[1], &scale[2]);
    EXPECT_EQ(std::vector<int32_t>(scale, scale + 3), std::vector<int32_t>(3, 0x99999));

    // Taken down while out: hidden, both cameras cued 7; a cart that has
    // finished its drive gives no cue.
    camera.cue = 0;
    RULE_cart.state = 2;
    RULE_savecart();
    EXPECT_EQ(camera.cue, 7);
    EXPECT_EQ(node->flags & OBJ_VISIBLE, 0u);
    camera.cue = 0;
    RULE_cart.state = 8;
    RULE_savecart();
    EXPECT_EQ(camera.cue, 0);

    // The drive's steps (their first call would turn the palette) leave the
    // model's bytes, its face colours among them, as they were.
    const SoftModelFile* file = MODEL_soft(node)->file;
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> before(file->bytes, file->bytes + file->size);
    for (int step = 0; step < 4; ++step)
        RULE_cartframe(node);
    EXPECT_EQ(std::vector<uint8_t>(file->bytes, file->bytes + file->size), before);
}

} // namespace
