// The sound device under SDL's disk audio driver: it plays the samples the
// WAV output records, and a queue that runs dry is counted, not waited for.
#include "host/sounddrv.h"
#include "host/video.h"
#include "raster/cpuclass.h"
#include "support/sound_rig.h"
#include "support/support.h"
#include "support/wav_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Stereo 16-bit frames without the silent ones: the device plays silence
// wherever its queue ran dry, so only the sound itself is compared.
std::vector<int16_t> sounding(const std::vector<int16_t>& samples)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) continue;
        out.push_back(samples[i]);
        out.push_back(samples[i + 1]);
    }
    return out;
}

// A tone of a quarter second, paced by hand a tick at a time as a real-time
// driver would, into the given output.
HostSoundDrvInfo playtone(const std::string& output)
{
    support::SoundRig rig(0x2008, output.c_str()); // 44100 Hz 16-bit stereo
    EXPECT_EQ(rig.startResult(), 0);
    auto sample = support::sound_sample({.rate = 44100, .loopStart = 0, .loopEnd = 440},
                                        support::sound_sine(441, 1000, 44100, 12000));
    EXPECT_GE(support::sound_play(sample), 0);
    for (int tick = 0; tick < 25; ++tick) {
        HOST_sounddrvpumpticks(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    HostSoundDrvInfo info = HOST_sounddrvinfo();
    rig.stop();
    HostSoundDrvInfo after = HOST_sounddrvinfo();
    info.underruns = after.underruns;
    return info;
}

TEST(VideoAudio, TheDevicePlaysWhatTheWavOutputRecords)
{
    if (!HOST_videobuilt()) GTEST_SKIP() << "built without SDL2";
    RAST_mmx = 0;
    std::filesystem::path dir = support::make_temp_dir("videoaudio");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir / "disk.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1); // a 512-frame buffer every 2 ms: faster than the ticks come

    HostSoundDrvInfo wav = playtone("wav:" + (dir / "out.wav").string());
    EXPECT_FALSE(wav.device);
    HostSoundDrvInfo device = playtone("sdl");
    EXPECT_TRUE(device.device);
    EXPECT_EQ(device.dropped, 0u);
    EXPECT_EQ(device.played, device.frames);
    EXPECT_GT(device.underruns, 0u) << "the disk driver outruns the ticks and hears silence";

    support::WavData recorded = support::wav_read(dir / "out.wav");
    ASSERT_TRUE(recorded.valid);
    std::ifstream in(dir / "disk.raw", std::ios::binary | std::ios::ate);
    std::vector<int16_t> raw(static_cast<size_t>(in.tellg()) / 2);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
    std::vector<int16_t> want = sounding(recorded.samples);
    ASSERT_GT(want.size(), 20000u);
    EXPECT_TRUE(sounding(raw) == want) << "device " << sounding(raw).size() << " samples, file " << want.size();

    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
        unsetenv(name);
    std::filesystem::remove_all(dir);
}

} // namespace
