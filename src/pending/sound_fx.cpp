// Placeholder until the game's sound-effect layer is built: a sound played is
// only noted.
#include "pending/trace.h"
#include "sound/fx.h"

int32_t SND_playfx(int32_t sound, int32_t volume, int32_t pan)
{
    PENDING_note("SND_playfx(%d,%d,%d)", sound, volume, pan);
    return -1;
}
