// The display kind byte.
#include "graphics/displaykind.h"

uint8_t DISP_kind = DISP_KIND_NONE;
