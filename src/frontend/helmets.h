// What the front end keeps for the matchup screen: its backdrop variant and
// the preloaded team helmet pictures.
#pragma once

#include <cstdint>

struct DisplayObject;

// The variant (0 or 1) of the front-end backdrop chosen when the front end
// was built.
int32_t FE_backgroundvariant();
// The preloaded helmet picture of the team, or null when the number is not
// below the front end's helmet count.
DisplayObject* FE_teamhelmet(uint32_t team);
