// Placeholder until force-feedback effects are built: no effect is ever
// created, so there is none to release.
#include "input/ff.h"

void FF_releaseeffect(ForceEffect*) {}
