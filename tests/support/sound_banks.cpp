// Banks, layers and ticks for the bank, track and sequence tests; sox decoding.
#include "support/sound_banks.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "host/sounddrv.h"
#include "raster/cpuclass.h"

namespace support {

devdata::SoundLayer sound_loopedlayer(int32_t lo, int32_t hi, std::vector<std::pair<int32_t, int32_t>> params)
{
    devdata::SoundLayer layer;
    layer.params = {{3, lo}, {4, hi}};
    // The caller's parameters go after the key range, so 3 and 4 always come first in the list.
    layer.params.insert(layer.params.end(), params.begin(), params.end());
    layer.sample.rate = 44100;
    layer.sample.frames = devdata::sound_sineframes(100, 441, 44100, 16000);
    layer.sample.loopStart = 0;
    layer.sample.loopEnd = 99;
    return layer;
}

devdata::SoundLayer sound_oneshotlayer(int32_t frames, int32_t rate)
{
    devdata::SoundLayer layer;
    layer.sample.rate = rate;
    // The rate also goes to the sine generator, so the tone stays at 441 Hz: a period is 100
    // frames at 44100 Hz and 50 at 22050 Hz.
    layer.sample.frames = devdata::sound_sineframes(frames, 441, rate, 16000);
    return layer;
}

std::vector<devdata::SoundPatchDesc> sound_musicpatches()
{
    return {{false, false, {sound_loopedlayer()}}, {false, false, {sound_oneshotlayer(4410)}}};
}

int32_t SoundBanks::link(std::vector<uint8_t> bytes, uint32_t imageBytes, int32_t* handle)
{
    // The bytes are moved into the list before their address is taken. A list does not move its
    // elements when it grows, so the pointers given to earlier links stay valid.
    images_.push_back(std::move(bytes));
    *handle = -1;
    // The length is the caller's imageBytes, not the vector's size, so a test can state a
    // different one.
    return SND_banklink(handle, images_.back().data(), imageBytes);
}

int32_t SoundBanks::link(const devdata::SoundBankImage& image, int32_t* handle)
{
    return link(image.bytes, static_cast<uint32_t>(image.bytes.size()), handle);
}

int32_t SoundBanks::link(const std::vector<devdata::SoundPatchDesc>& patches, int32_t* handle, int32_t kind)
{
    return link(devdata::sound_bank(patches, kind), handle);
}

void SoundEngineTest::SetUp()
{
    RAST_mmx = 0;
    rig = std::make_unique<SoundRig>(0x2008, "null");
    ASSERT_EQ(rig->startResult(), 0);
}

void SoundEngineTest::TearDown()
{
    // The engine goes down here, while the banks member still holds the images linked to it.
    rig.reset();
}

SoundRequest sound_request(int32_t bank, int32_t patch, int32_t note, int32_t velocity)
{
    SoundRequest r;
    SND_requestinit(&r);
    r.bank = static_cast<uint8_t>(bank);
    r.patch = patch;
    r.note = static_cast<uint8_t>(note);
    r.velocity = static_cast<uint8_t>(velocity);
    return r;
}

void sound_ticks(uint32_t n)
{
    HOST_sounddrvpumpticks(n);
}

std::vector<std::vector<double>> sound_soxdecode(const std::filesystem::path& path)
{
    std::vector<std::vector<double>> out;
    std::string command = "sox '" + path.string() + "' -t dat - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char line[256];
    int32_t channels = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        // Lines that begin with a semicolon are sox's header. The Channels line sizes the result,
        // and until it is seen the channel count is 0, so data lines would add nothing.
        if (line[0] == ';') {
            int32_t c;
            if (std::sscanf(line, "; Channels %d", &c) == 1) {
                channels = c;
                out.assign(static_cast<size_t>(c), {});
            }
            continue;
        }
        // A data line holds the time, which is read and dropped, then one value per channel. A
        // missing value counts as 0, which keeps the channels equally long.
        std::istringstream fields(line);
        double time;
        fields >> time;
        for (int32_t c = 0; c < channels; ++c) {
            double v = 0;
            fields >> v;
            out[static_cast<size_t>(c)].push_back(v);
        }
    }
    // A non-zero exit status discards even the samples already read, so a partial decode is not
    // taken for a whole one.
    if (pclose(pipe) != 0) out.clear();
    return out;
}

std::vector<double> sound_rms(const std::vector<double>& samples, int32_t window)
{
    std::vector<double> out;
    // Only full windows count: 1050 samples with a window of 441 give two values, and the last 168
    // samples are left out.
    for (size_t at = 0; at + static_cast<size_t>(window) <= samples.size(); at += static_cast<size_t>(window)) {
        double sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(window); ++i)
            sum += samples[at + i] * samples[at + i];
        out.push_back(std::sqrt(sum / window));
    }
    return out;
}

// Correlates the samples with a cosine and a sine, so the phase does not matter. A sine of
// amplitude A over whole periods sums to A * count / 2, which the final factor turns back into A.
// Choose count as whole periods, such as a multiple of 100 at 441 Hz, and keep the range inside
// the samples, since the divisor stays count.
double sound_tone(const std::vector<double>& s, size_t first, size_t count, double freq)
{
    double re = 0, im = 0;
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        double a = 2 * M_PI * freq * static_cast<double>(i) / 44100;
        re += s[first + i] * std::cos(a);
        im += s[first + i] * std::sin(a);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(count);
}

} // namespace support
