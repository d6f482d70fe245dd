// Pitch and volume of a voice: cents to the pitch factor by octaves and a
// 256-step fraction table, the power table of cents steps, and the effective
// volume.
#include <algorithm>

#include "sound/driver.h"
#include "sound/engine.h"

// Entry k is floor(256 * 2^((k + 1) / 256)) - 256, the last one held at 255:
// each step's factor is the one at its upper end.
const uint8_t SND_fractiontable[256] = {
    0,   1,   2,   2,   3,   4,   4,   5,   6,   7,   7,   8,   9,   9,   10,  11,  12,  12,  13,  14,  14,  15,
    16,  17,  17,  18,  19,  20,  20,  21,  22,  23,  23,  24,  25,  26,  26,  27,  28,  29,  30,  30,  31,  32,
    33,  33,  34,  35,  36,  37,  37,  38,  39,  40,  41,  41,  42,  43,  44,  45,  45,  46,  47,  48,  49,  50,
    50,  51,  52,  53,  54,  55,  55,  56,  57,  58,  59,  60,  61,  61,  62,  63,  64,  65,  66,  67,  67,  68,
    69,  70,  71,  72,  73,  74,  75,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  86,  87,  88,
    89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 108, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 154, 155, 156,
    157, 158, 159, 160, 161, 163, 164, 165, 166, 167, 168, 169, 171, 172, 173, 174, 175, 176, 178, 179, 180, 181,
    182, 183, 185, 186, 187, 188, 189, 191, 192, 193, 194, 196, 197, 198, 199, 200, 202, 203, 204, 205, 207, 208,
    209, 210, 212, 213, 214, 216, 217, 218, 219, 221, 222, 223, 225, 226, 227, 229, 230, 231, 232, 234, 235, 236,
    238, 239, 240, 242, 243, 245, 246, 247, 249, 250, 251, 253, 254, 255,
};

namespace {

// round(65536 * 2^(2^k / 1200)): the factor of each set bit of a cents count.
constexpr int64_t kCentsPowers[13] = {65574, 65612, 65688, 65840,  66144,  66759, 68004,
                                      70565, 75980, 88089, 118402, 213913, 698225};
constexpr int32_t kMaxPowerCents = 8191;
// Doubling stops here: a factor this large saturates every use of it.
constexpr int32_t kMaxOctaveFactor = 1 << 20;

} // namespace

int32_t SND_centsfactor(int32_t cents)
{
    int32_t factor = 4096;
    while (cents > 1199) {
        cents -= 1200;
        if (factor < kMaxOctaveFactor) factor *= 2;
    }
    while (cents < -1199) {
        cents += 1200;
        factor >>= 1;
    }
    int32_t i = (cents * 13981) >> 16; // cents * 256 / 1200, toward minus infinity
    if (i >= 0) return factor * (256 + SND_fractiontable[i]) >> 8;
    return factor * (256 + SND_fractiontable[i + 256]) >> 9;
}

int32_t SND_centsfixed(int32_t cents)
{
    int32_t magnitude = std::min(cents < 0 ? -cents : cents, kMaxPowerCents);
    int64_t product = 65536;
    for (int32_t k = 0; k < 13; ++k)
        if (magnitude & (1 << k)) product = product * kCentsPowers[k] >> 16;
    if (cents >= 0) return static_cast<int32_t>(product);
    return static_cast<int32_t>((int64_t{1} << 32) / product);
}

int32_t SND_stepfor(int32_t rate, int32_t outputRate, int32_t cents)
{
    if (outputRate <= 0 || rate <= 0) return 0;
    int64_t base = (static_cast<int64_t>(rate) << 16) / outputRate;
    int64_t step = base * SND_centsfixed(cents) >> 16;
    return static_cast<int32_t>(std::min<int64_t>(step, INT32_MAX));
}

void SND_voicepitchcalc(int32_t slot)
{
    SoundVoice& v = SND_voices[slot];
    int32_t bend = v.keyCurve ? v.keyCurve[v.bend & 127] : v.bend;
    int32_t cents = v.cents + ((bend - 64) * v.bendRange >> 6);
    if (v.vibrato) cents += (v.vibrato[v.vibratoPos] - 64) * v.vibratoDepth >> 6;
    // The 16-bit factors saturate instead of wrapping (a wrapped pitch factor
    // of 0 would read as "compute again").
    int32_t factor = std::clamp(SND_centsfactor(cents), 1, 0xFFFF);
    v.pitchFactor = static_cast<uint16_t>(factor);
    int64_t rate = static_cast<int64_t>(v.requestPitch) * factor >> 12;
    v.rateFactor = static_cast<uint16_t>(std::clamp<int64_t>(rate, 0, 0xFFFF));
    SND_chanrate(slot, v.rateFactor);
}

void SND_voicevolumecalc(int32_t slot)
{
    SoundVoice& v = SND_voices[slot];
    int64_t value =
        static_cast<int64_t>(v.fadeLevel >> 16) * v.volume * (v.envLevel >> 16) * SND_engine.master / 2048383;
    if (v.tremolo) value = static_cast<int8_t>(v.tremolo[v.tremoloPos]) * value / 127;
    int32_t effective = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 127));
    if (v.volumeCurve) effective = std::clamp<int32_t>(v.volumeCurve[effective], 0, 127);
    v.effective = static_cast<uint8_t>(effective);
    SND_chanvolume(slot, effective);
}
