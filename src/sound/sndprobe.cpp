// The start-up probe: the default output rate by the processor, the driver's
// device and 3D support, and one start and stop of the engine.
#include "raster/cpuclass.h"
#include "sound/driver.h"

SoundState SND_state = {0, 0, 0, 0, 0, 0, 127, SND_DEFAULTRATE, 0xFFFF};

int32_t SND_probe()
{
    CPU_soundclass();
    uint32_t rate;
    switch (RAST_soundclass) {
    case 2:
        rate = SND_RATE_22050;
        break;
    case 4:
        rate = SND_RATE_44100;
        break;
    default:
        rate = RAST_mmx ? SND_RATE_22050 : SND_RATE_11025;
        break;
    }
    SND_state.defaultRate = rate;
    SND_state.formatBits = SND_FMT_16STEREO;
    int32_t caps = SND_drivercaps();
    SND_state.devicePresent = caps > 0 && (static_cast<uint32_t>(caps) & SND_FMT_16STEREO) ? 1 : 0;
    if (SND_state.devicePresent && RAST_mmx) {
        if (SND_enginestart(static_cast<int32_t>(rate | SND_FMT_16STEREO), 0) == 0) SND_enginestop(0);
    }
    SND_state.placement = caps > 0 && (static_cast<uint32_t>(caps) & SND_DRIVER3D) ? SND_DRIVER3D : SND_SOFTPLACE;
    return caps;
}
