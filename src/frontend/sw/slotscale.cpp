// pigskinsw's play-editor slot pictures: unscaled.
#include "frontend/feprims.h"

const int32_t FE_SLOTPICTUREXSCALE = 0x10000;
