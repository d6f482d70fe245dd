// Placeholder until the camera records are built: targets and cues are noted.
#include "onfield/camera.h"
#include "pending/trace.h"

void CAM_settarget(DisplayObject*)
{
    PENDING_note("CAM_settarget");
}

void CAM_setcue(int32_t cue)
{
    PENDING_note("CAM_setcue(%d)", cue);
}
