// Placeholder until game flow's close-ups are built: the close-up camera's
// mode wishes nothing.
#include "game/closeup.h"

void CLOSEUP_update(CameraRecord*) {}
