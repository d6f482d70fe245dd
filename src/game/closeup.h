// The close-ups of game flow as the camera calls them.
#pragma once

struct CameraRecord;

// The per-frame update of the injury close-up camera (camera mode 15).
void CLOSEUP_update(CameraRecord* camera);
