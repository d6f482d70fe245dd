// Placeholder until the cameras are built: the viewport gets the record's
// position and angles as they stand, without smoothing; targets, cues,
// snaps and detaches are noted (a detach also does its own record's part);
// the camera never follows a player who gets the ball; the user's view is
// kept as a number only.
#include "onfield/camera.h"
#include "pending/trace.h"
#include "scene/view.h"

namespace {
int32_t userview = 0;
}

CameraRecord CAM_main = {};
DisplayObject* CAM_extranode = nullptr;

void CAM_frame(Viewport* view)
{
    auto* camera = static_cast<CameraRecord*>(view->cameradata);
    if (!camera) return;
    // Positions are yards with 20 fraction bits; the viewport takes 16.16 field units (16 a yard).
    const int32_t position[3] = {camera->x, camera->y, camera->z};
    VIEW_setcamerapos(view, position);
    VIEW_setangles(view, camera->orientation);
}

void CAM_settarget(DisplayObject*)
{
    PENDING_note("CAM_settarget");
}

int32_t CAM_followsplayer()
{
    return 0;
}

int32_t CAM_followedplayer()
{
    return 0;
}

void CAM_setcue(int32_t cue)
{
    PENDING_note("CAM_setcue(%d)", cue);
}

int32_t CAM_getview()
{
    return userview;
}

void CAM_setview(CameraRecord*, int32_t view)
{
    userview = view;
}

void CAM_snap(CameraRecord* camera)
{
    PENDING_note("CAM_snap(%s)", camera == &CAM_main ? "main" : "other");
}

CameraRecord* CAM_detach(CameraRecord* camera)
{
    PENDING_note("CAM_detach(%s)", camera == &CAM_main ? "main" : "other");
    camera->mode = -1;
    camera->flags = camera->flags2 = 0;
    camera->viewport = nullptr;
    return camera;
}
