// Placeholder until the camera's follow-player option is built: the camera
// never follows a player who gets the ball.
#include "onfield/camera.h"

int32_t CAM_followsplayer()
{
    return 0;
}

int32_t CAM_followedplayer()
{
    return 0;
}
