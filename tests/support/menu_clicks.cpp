// The menus' clicks as heard by a test (see menu_clicks.h).
#include "support/menu_clicks.h"

#include "devdata/demoset.h"
#include "host/sounddrv.h"
#include "sound/driver.h"
#include "sound/engine.h"
#include "sound/fx.h"
#include "support/support.h"

#include <gtest/gtest.h>

namespace support {

DemoSound::DemoSound(const std::filesystem::path& programfolder, uint32_t placement, int32_t outputmode, int32_t set)
{
    constexpr uint32_t DIRECTORYBYTES = 204;
    write_file(programfolder / "snddata.dat", devdata::demo_archive("snddata.dat"));
    window = std::make_unique<SoundWindow>();
    HOST_sounddrvregister();
    HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
    HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
    HOST_sounddrvsetoutput("null");
    SND_state.devicePresent = 1;
    SND_state.defaultRate = SND_RATE_44100;
    SND_state.formatBits = SND_FMT_16STEREO;
    SND_state.placement = placement;
    SND_setoutputmode(outputmode);
    SND_setratecode(3);
    SND_setfxvolume(127);
    EXPECT_EQ(SND_start("snddata.dat", DIRECTORYBYTES), 0);
    SND_loadset(set);
}

DemoSound::~DemoSound()
{
    SND_shutdown();
    SND_state.devicePresent = 0;
    SND_state.outputMode = 0;
    HOST_sounddrvsetoutput(nullptr);
    window.reset();
}

MenuClicks::MenuClicks(const std::filesystem::path& programfolder)
    : sound(programfolder, SND_SOFTPLACE, 0, FX_FRONTENDSET)
{
}

// Voices of the sound's patch that were not seen before: each click plays
// a voice of its own, and nothing ends one while the driver is not paced.
int32_t MenuClicks::take(int32_t sound)
{
    const SoundTableEntry& entry = SND_soundtable[sound];
    int32_t bank = SND_fx.banks[entry.bank];
    int32_t clicks = 0;
    for (const SoundVoice& voice : SND_voices) {
        if (voice.state == SND_VOICEFREE || voice.handle < 0) continue;
        if (voice.bank != bank || voice.sample != entry.patch) continue;
        if (known.insert(voice.handle).second) clicks++;
    }
    return clicks;
}

} // namespace support
