// Recordings decoded by sox and measured.
#include "support/sound_heard.h"

#include <cstdlib>
#include <string>

namespace support {

// The shell's lookup exits with 0 only when it finds the program; what it prints is thrown away.
bool sox_available()
{
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

WavData sox_decode(const std::filesystem::path& wav)
{
    std::filesystem::path out = wav;
    // += appends to the name itself, so take.wav decodes to take.wav.sox.wav beside it.
    out += ".sox.wav";
    std::string command =
        "sox '" + wav.string() + "' -t wav -e signed-integer -b 16 '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return WavData{};
    WavData data = wav_read(out);
    std::filesystem::remove(out);
    return data;
}

std::vector<int16_t> wav_channel(const WavData& wav, int32_t c)
{
    std::vector<int16_t> out;
    if (wav.channels <= 0) return out;
    // One extra for a cut-off last frame: 5 samples of 2 channels give channel 0 three entries,
    // and 5 / 2 + 1 = 3.
    out.reserve(wav.samples.size() / static_cast<size_t>(wav.channels) + 1);
    for (size_t i = static_cast<size_t>(c); i < wav.samples.size(); i += static_cast<size_t>(wav.channels))
        out.push_back(wav.samples[i]);
    return out;
}

Sounding wav_sounding(const std::vector<int16_t>& samples, int32_t level)
{
    Sounding s;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= level) continue;
        if (s.first < 0) s.first = static_cast<int64_t>(i);
        s.last = static_cast<int64_t>(i);
    }
    int64_t run = 0;
    // A second pass, because the silence after the last loud sample must not count; with no loud
    // sample first stays -1 and nothing runs.
    for (int64_t i = s.first; i >= 0 && i <= s.last; ++i) {
        if (std::abs(samples[static_cast<size_t>(i)]) <= level) {
            // Samples 0 5 0 0 7 0 at level 0 give first 1, last 4, longestQuiet 2 and quietAt 2.
            // Of equal runs the earliest is kept.
            if (++run > s.longestQuiet) {
                s.longestQuiet = run;
                s.quietAt = i - run + 1;
            }
        } else {
            run = 0;
        }
    }
    return s;
}

} // namespace support
