// pigskin3d's play-editor slot pictures: 0.95 across, 1.0 down.
#include "frontend/feprims.h"

const int32_t FE_SLOTPICTUREXSCALE = 0xF333;
