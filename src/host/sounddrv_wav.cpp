// The sound driver's output sinks: the output setting and the 16-bit PCM WAV file.
#include "host/sounddrv_internal.h"

#include "host/hostbytes.h"
#include "host/settings.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kRiffSizeOffset = 4;
constexpr uint32_t kDataSizeOffset = 40;
// Data beyond this would overflow the header's 32-bit sizes.
constexpr uint32_t kMaxDataBytes = 0xFFFFFFFFu - kHeaderBytes;
constexpr uint32_t kSyncsPerSecond = 10; // header updates a second of output

struct WavSink {
    FILE* file = nullptr;
    std::string path;
    int32_t rate = 0;
    int32_t channels = 0;
    uint32_t dataBytes = 0;
    uint32_t unsynced = 0; // bytes written since the header was last brought up to date
};

WavSink g_wav;

void writeheader()
{
    uint8_t h[kHeaderBytes] = {};
    uint32_t blockAlign = 2 * static_cast<uint32_t>(g_wav.channels);
    std::memcpy(h, "RIFF", 4);
    HOST_putle(h + kRiffSizeOffset, 36 + g_wav.dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    HOST_putle(h + 16, 16, 4);
    HOST_putle(h + 20, 1, 2); // PCM
    HOST_putle(h + 22, static_cast<uint32_t>(g_wav.channels), 2);
    HOST_putle(h + 24, static_cast<uint32_t>(g_wav.rate), 4);
    HOST_putle(h + 28, static_cast<uint32_t>(g_wav.rate) * blockAlign, 4);
    HOST_putle(h + 32, blockAlign, 2);
    HOST_putle(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    HOST_putle(h + kDataSizeOffset, g_wav.dataBytes, 4);
    std::fseek(g_wav.file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, g_wav.file);
    std::fseek(g_wav.file, 0, SEEK_END);
}

} // namespace

bool SNDDRV_parseoutput(const char* desc, SndOutputSpec* out, std::string* error)
{
    *out = SndOutputSpec{};
    // With a window the sound is heard, and a recording asked for is made too.
    bool window = HOST_settings().video == HostVideo::Sdl;
    if (!desc || !*desc) {
        out->device = window;
        return true;
    }
    if (std::strcmp(desc, "null") == 0) return true;
    if (std::strcmp(desc, "sdl") == 0) {
        out->device = true;
        return true;
    }
    if (std::strncmp(desc, "wav:", 4) == 0 && desc[4]) {
        out->wav = true;
        out->device = window;
        out->path = desc + 4;
        return true;
    }
    *error = std::string("PIGSKIN_AUDIO: \"") + desc + "\" is not null, sdl or wav:FILE; no sound is written";
    return false;
}

bool SNDDRV_wavopen(const std::string& path, int32_t rate, int32_t channels)
{
    if (g_wav.file && g_wav.path == path && g_wav.rate == rate && g_wav.channels == channels) return true;
    SNDDRV_wavclose();
    g_wav.file = std::fopen(path.c_str(), "w+b");
    if (!g_wav.file) return false;
    g_wav.path = path;
    g_wav.rate = rate;
    g_wav.channels = channels;
    g_wav.dataBytes = 0;
    g_wav.unsynced = 0;
    writeheader();
    return true;
}

void SNDDRV_wavwrite(const uint8_t* data, int32_t frames, int32_t format)
{
    if (!g_wav.file || frames <= 0) return;
    bool eight = format == 1 || format == 2;
    int32_t samples = frames * g_wav.channels;
    uint32_t bytes = 2 * static_cast<uint32_t>(samples);
    if (bytes > kMaxDataBytes - g_wav.dataBytes) return; // the file is full
    std::vector<uint8_t> out(bytes);
    for (int32_t i = 0; i < samples; ++i) {
        int32_t v = eight ? (data[i] - 128) * 256 : static_cast<int16_t>(HOST_le16(data + 2 * i));
        HOST_putle(&out[2 * static_cast<size_t>(i)], static_cast<uint32_t>(v) & 0xFFFF, 2);
    }
    std::fwrite(out.data(), 1, out.size(), g_wav.file);
    g_wav.dataBytes += bytes;
    g_wav.unsynced += bytes;
    // Keep the header close to the data, so that a program that is killed
    // leaves a file that plays and lasts within a tenth of a second of what
    // was mixed.
    if (g_wav.unsynced >=
        static_cast<uint32_t>(g_wav.rate) * 2 * static_cast<uint32_t>(g_wav.channels) / kSyncsPerSecond) {
        SNDDRV_wavfinish();
    }
}

void SNDDRV_wavfinish()
{
    if (!g_wav.file) return;
    writeheader();
    std::fflush(g_wav.file);
    g_wav.unsynced = 0;
}

void SNDDRV_wavclose()
{
    if (!g_wav.file) return;
    SNDDRV_wavfinish();
    std::fclose(g_wav.file);
    g_wav = WavSink{};
}
