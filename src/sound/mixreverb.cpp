// The software reverb: four delay lines of prime lengths in one buffer, fed
// by the channels' reverb sends, filtered through four all-pass stages with
// two low-passes, and mixed back into both sides; it rests after 500 blocks
// without a send.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/convert.h"
#include "sound/engine.h"
#include "sound/mixer.h"

namespace {

constexpr int32_t kLines = 4;
constexpr double kLineSeconds[kLines] = {0.1, 0.07, 0.049, 0.0343};
constexpr float kGains[kLines] = {0.5f, 0.5f, 0.6f, 0.6f};

struct DelayLine {
    int32_t start;
    int32_t end; // one past the last element
    int32_t read;
    int32_t write;
};

float g_buffer[MIX_REVERBFLOATS];
DelayLine g_lines[kLines];
float g_stages[kLines];
float g_lowpass[2];
// One block of stereo input: 16-bit samples for the integer kernels, floats
// for the floating-point kernels.
alignas(16) float g_input[2 * KERN_BLOCKFRAMES];
float g_mono[KERN_BLOCKFRAMES];
int32_t g_idle = MIX_REVERBIDLE;
uint32_t g_blocks = 0;
bool g_installed = false;
MixLevels g_return{};
KernelMix g_returnMix = nullptr;
KernelSetLevels g_returnLevels = nullptr;

void advance(const DelayLine& line, int32_t& position)
{
    if (++position >= line.end) position = line.start;
}

float filter(float x)
{
    for (int32_t k = 0; k < kLines; ++k) {
        DelayLine& line = g_lines[k];
        float s = x + g_stages[k];
        g_buffer[line.write] = s;
        float d = g_buffer[line.read];
        advance(line, line.write);
        advance(line, line.read);
        x = d - kGains[k] * s;
        g_stages[k] = kGains[k] * d;
        if (k == 1 || k == 3) {
            float& lp = g_lowpass[k / 2];
            lp = 0.75f * lp + 0.25f * x;
            x = lp;
        }
    }
    return x;
}

void reverbreset()
{
    g_idle = MIX_REVERBIDLE;
    std::memset(g_input, 0, sizeof g_input);
}

void reverbsend(int32_t slot, const void* frames, int32_t n, int32_t offset)
{
    MixChannel& ch = MIX_channels[slot];
    if (ch.reverbLevel == 0) return;
    uint8_t* input = reinterpret_cast<uint8_t*>(g_input) + 4 * (offset << MIX_tables.floatKernels);
    ch.k.auxMix(&ch.k.aux, n, frames, input);
    g_idle = 0;
}

void reverbreturn(int32_t n)
{
    if (g_idle < MIX_REVERBIDLE) g_idle++;
    if (g_idle >= MIX_REVERBIDLE) return;
    g_blocks++;
    if (MIX_tables.floatKernels) {
        KERN_stereotomono(n, g_input, g_mono);
        std::memset(g_input, 0, sizeof(float) * 2 * static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            g_mono[i] = filter(g_mono[i]);
        g_returnMix(&g_return, n, g_mono, MIX_tables.mixBuffer);
    } else {
        int16_t* input = reinterpret_cast<int16_t*>(g_input);
        int16_t* mix = reinterpret_cast<int16_t*>(MIX_tables.mixBuffer);
        for (int32_t i = 0; i < n; ++i) {
            float y = filter(static_cast<float>(input[2 * i] + input[2 * i + 1]));
            long add = std::lround(y);
            for (int32_t c = 0; c < 2; ++c) {
                long v = mix[2 * i + c] + add;
                mix[2 * i + c] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
            }
        }
        std::memset(input, 0, sizeof(int16_t) * 2 * static_cast<size_t>(n));
    }
}

} // namespace

int32_t MIX_nextprime(int32_t n)
{
    if (n <= 2) return 2;
    for (;; ++n) {
        bool prime = n % 2 != 0;
        for (int32_t d = 3; prime && d * d <= n; d += 2)
            prime = n % d != 0;
        if (prime) return n;
    }
}

void MIX_reverbdelays(int32_t rate)
{
    SND_lock();
    std::memset(g_buffer, 0, sizeof g_buffer);
    int32_t start = 0;
    for (int32_t k = 0; k < kLines; ++k) {
        int32_t length = MIX_nextprime(static_cast<int32_t>(rate * kLineSeconds[k]));
        // The output rates all fit; a line never runs past the buffer.
        length = std::max(1, std::min(length, MIX_REVERBFLOATS - (kLines - 1 - k) - start));
        g_lines[k] = DelayLine{start, start + length, start, start + length - 1};
        start += length;
        g_stages[k] = 0;
    }
    g_lowpass[0] = g_lowpass[1] = 0;
    SND_unlock();
}

void MIX_reverbinstall(bool on)
{
    SND_lock();
    g_installed = on;
    MIX_tables.afterSetup = on ? reverbreset : nullptr;
    MIX_tables.afterChannel = on ? reverbsend : nullptr;
    MIX_tables.afterBlock = on ? reverbreturn : nullptr;
    if (on && MIX_tables.mixerSetup[KERN_formatindex(KERN_FMT_16MONO)]) {
        // The floating-point set mixes the filtered signal back with its
        // mono mixer at full level, into both sides.
        MIX_tables.mixerSetup[KERN_formatindex(KERN_FMT_16MONO)](&g_return, &g_returnMix, &g_returnLevels);
        g_returnLevels(&g_return, 127, 127);
        reverbreset();
    }
    SND_unlock();
}

bool MIX_reverbinstalled()
{
    return g_installed;
}

int32_t MIX_reverbidle()
{
    return g_idle;
}

uint32_t MIX_reverbblocks()
{
    return g_blocks;
}

void MIX_reverbline(int32_t k, int32_t* start, int32_t* length)
{
    *start = k >= 0 && k < kLines ? g_lines[k].start : 0;
    *length = k >= 0 && k < kLines ? g_lines[k].end - g_lines[k].start : 0;
}
