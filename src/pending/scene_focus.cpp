// Placeholder until the scene's focus camera is built: its mode wishes nothing,
// as the built one does.
#include "scene/focuscam.h"

void SCENE_focuscamupdate(CameraRecord*) {}
