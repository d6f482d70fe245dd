// Test set-ups for banks, patches, music tracks and sequences: looped and
// one-shot layers, banks linked from images the test keeps alive, the engine
// ticked by hand, and what sox decodes from a WAV file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "devdata/sound_writer.h"
#include "sound/banks.h"
#include "support/sound_rig.h"

namespace support {

// A layer over a looped 441 Hz sine of 44100 Hz (100 frames a period, loop
// 0..99) for keys lo..hi, with more parameters.
devdata::SoundLayer sound_loopedlayer(int32_t lo = 0, int32_t hi = 127,
                                      std::vector<std::pair<int32_t, int32_t>> params = {});
// A layer over frames of a one-shot sample at rate.
devdata::SoundLayer sound_oneshotlayer(int32_t frames, int32_t rate = 44100);

// Patch 0 a looped layer, patch 1 a one-shot that rings 10 ticks (4410 frames).
std::vector<devdata::SoundPatchDesc> sound_musicpatches();

// Banks linked from images that live as long as the set.
class SoundBanks {
public:
    // The link's result; the handle in *handle.
    int32_t link(const devdata::SoundBankImage& image, int32_t* handle);
    int32_t link(std::vector<uint8_t> bytes, uint32_t imageBytes, int32_t* handle);
    int32_t link(const std::vector<devdata::SoundPatchDesc>& patches, int32_t* handle, int32_t kind = 0);

private:
    std::list<std::vector<uint8_t>> images_;
};

// The engine started at 44100 Hz 16-bit stereo (output discarded) with the
// floating-point kernels, and banks that outlive it.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    SoundBanks banks;
    std::unique_ptr<SoundRig> rig;
};

// A request for patch of bank at note with the other fields at their defaults.
SoundRequest sound_request(int32_t bank, int32_t patch, int32_t note = 60, int32_t velocity = 127);

// Runs n engine ticks (the driver mixing the frames before each).
void sound_ticks(uint32_t n);

// The samples of a WAV file as sox decodes them ("sox FILE -t dat -"): one
// vector per channel, values -1..1.  Empty when sox fails.
std::vector<std::vector<double>> sound_soxdecode(const std::filesystem::path& path);
// RMS of channel c in windows of `window` frames.
std::vector<double> sound_rms(const std::vector<double>& samples, int32_t window);
// The amplitude of freq Hz over count samples from first (44100 Hz).
double sound_tone(const std::vector<double>& samples, size_t first, size_t count, double freq);

} // namespace support
