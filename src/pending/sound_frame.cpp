// Placeholder until speech and background music are built: nothing plays, so
// the once-a-frame pumps have nothing to do.
#include "sound/music.h"
#include "sound/speech.h"

void SPCH_update() {}

void MUS_restart() {}
