// The focus camera: for close-ups the main viewport takes a copy of the main
// camera in mode 16, placed at a model's point and looking along the point's
// vector, until the focus ends and the main camera comes back snapped.
#include "game/records/state.h"
#include "graphics/object.h"
#include "onfield/records/camera.h"
#include "platform/heap.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "scene/weather.h"

// The copy of the main camera, with what mode 16 keeps: the point number
// (also as a byte behind the record) and the target.
struct FocusCamera {
    CameraRecord camera; // first: the viewport's camera data points here
    int32_t pointword;
    DisplayObject* target;
    uint8_t point;
};

FocusCamera* SCENE_focuscam = nullptr;

namespace {

constexpr int32_t BOUND = 150 << 20; // yards with 20 fraction bits
constexpr uint8_t FOCUSBITS = 0x0C;

uint32_t isqrt(uint64_t value)
{
    uint64_t root = 0, bit = uint64_t{1} << 62;
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return uint32_t(root);
}

void setextravisible(bool visible)
{
    // The helmet view hides its player's figure; a focus shot shows it.
    DisplayObject* figure = SCENE_hooks.hiddenfigure ? SCENE_hooks.hiddenfigure() : nullptr;
    if (CAM_main.mode != CAM_HELMET || !figure) return;
    if (visible) {
        figure->flags |= OBJ_VISIBLE;
    } else {
        figure->flags &= uint8_t(~OBJ_VISIBLE);
    }
}

} // namespace

void SCENE_stopfocuscam()
{
    if (!SCENE_focuscam) return;
    if (GAME_mainview && SCENE_hooks.cameraframe) VIEW_setcallback(GAME_mainview, SCENE_hooks.cameraframe, &CAM_main);
    if (SCENE_hooks.cameradetach) SCENE_hooks.cameradetach(&SCENE_focuscam->camera);
    MEM_free(0, SCENE_focuscam);
    SCENE_focuscam = nullptr;
    CAM_main.flags &= uint8_t(~FOCUSBITS);
    if (SCENE_hooks.camerasnap) SCENE_hooks.camerasnap(&CAM_main);
    setextravisible(false);
    WX_setfocus(0);
}

void SCENE_startfocuscam(DisplayObject* target, uint32_t point)
{
    SCENE_stopfocuscam();
    if (!target) return;
    auto* focus = static_cast<FocusCamera*>(MEM_alloc(0, sizeof(FocusCamera)));
    if (!focus) return;
    focus->camera = CAM_main;
    focus->camera.subvalue = 0;
    focus->camera.mode = CAM_MODEFOCUS;
    focus->camera.savedmode = CAM_MODEFOCUS;
    focus->camera.followed = nullptr;
    focus->camera.savedfollowed = nullptr;
    focus->camera.flags = 0;
    focus->camera.flags2 = 0;
    focus->camera.viewport = GAME_mainview;
    SCENE_focuscam = focus;
    if (GAME_mainview && SCENE_hooks.cameraframe)
        VIEW_setcallback(GAME_mainview, SCENE_hooks.cameraframe, &focus->camera);
    focus->point = uint8_t(point);
    focus->pointword = int32_t(point & 0xFF);
    focus->target = target;
    SCENE_aimfocuscam(focus);
    setextravisible(true);
    WX_setfocus(1);
}

void SCENE_aimfocuscam(FocusCamera* focus)
{
    CameraRecord& c = focus->camera;
    for (int k = 0; k < 3; ++k)
        c.steprate[k] = c.pullrate[k] = c.turnsteprate[k] = c.turnpullrate[k] = 0;
    c.heading = 0;
    c.xmin = c.ymin = -BOUND;
    c.xmax = c.ymax = BOUND;

    int32_t p[3], q[3];
    MODEL_getpoint(focus->target, p, q, focus->point);
    // The camera's position is in field units, which a flipped viewport
    // negates on its way to the world; its angles are not, so the heading
    // and pitch come from the model's points as they stand.
    const int32_t s = c.viewport && VIEW_isflipped(c.viewport) ? -1 : 1;
    c.x = c.targetx = s * p[0];
    c.y = c.targety = s * p[1];
    c.z = c.targetz = p[2];

    for (int k = 0; k < 3; ++k) {
        p[k] &= ~0xFFF;
        q[k] &= ~0xFFF;
    }
    const uint16_t heading = uint16_t(SCENE_vectorangle({q[0] - p[0], q[1] - p[1]}));
    const int64_t dx = (int64_t{q[0]} - p[0]) >> 16, dy = (int64_t{q[1]} - p[1]) >> 16;
    const uint32_t h = isqrt(uint64_t(dx * dx + dy * dy));
    const uint16_t pitch = uint16_t(SCENE_vectorangle({int32_t(h << 16), q[2] - p[2]}));
    c.orientation[0] = c.targetorientation[0] = pitch;
    c.orientation[1] = c.targetorientation[1] = 0;
    c.orientation[2] = c.targetorientation[2] = heading;
}

void SCENE_focuscamupdate(CameraRecord*) {}
