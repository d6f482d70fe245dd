// The scene's focus camera as the camera modes call it.
#pragma once

struct CameraRecord;

// The per-frame update of the focus camera (camera mode 16); it does nothing.
void SCENE_focuscamupdate(CameraRecord* camera);
