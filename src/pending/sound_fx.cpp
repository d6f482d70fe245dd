// Placeholder until the game's sound-effect layer is built: a sound played is
// only noted.
#include "pending/trace.h"
#include "sound/fx.h"

int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan)
{
    PENDING_note("SND_playfx(%d,%d,%d)", sound, volume, pan);
    return -1;
}

void SND_stopfx(int32_t sound)
{
    PENDING_note("SND_stopfx(%d)", sound);
}

int32_t SND_fxplaying(int32_t)
{
    return 0;
}

void SND_trackmarker(int32_t marker)
{
    PENDING_note("SND_trackmarker(%d)", marker);
}
