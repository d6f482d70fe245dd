// The speech clips' block decoder: 9-byte blocks of 16 four-bit samples with
// a scale exponent and one of four second-order predictors.
#include <cstring>

#include "sound/speech.h"

namespace {

// The prediction carried from call to call of one clip.
int32_t g_s1 = 0;
int32_t g_s2 = 0;

int32_t nibblevalue(int32_t n)
{
    return n < 8 ? n : n - 16;
}

// 32-bit arithmetic as the decoder has always done it: products and sums
// wrap, the moves are arithmetic.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int32_t predict(int32_t filter, int32_t d, int32_t s1, int32_t s2)
{
    switch (filter) {
    case 1:
        return wrap(static_cast<int64_t>(d) + (wrap(static_cast<int64_t>(s1) * 240) >> 8));
    case 2:
        return wrap(static_cast<int64_t>(d) + (wrap(wrap(static_cast<int64_t>(s1) * 488) -
                                                    static_cast<int64_t>(wrap(static_cast<int64_t>(s2) * 240))) >>
                                               8));
    case 3:
        return wrap(static_cast<int64_t>(d) + (wrap(wrap(static_cast<int64_t>(s1) * 460) -
                                                    static_cast<int64_t>(wrap(static_cast<int64_t>(s2) * 208))) >>
                                               8));
    default:
        return d;
    }
}

} // namespace

int32_t SND_decodeadpcm(const uint8_t** cursor, const uint8_t* end, int16_t* destination, int32_t bytes, int32_t first)
{
    if (first) g_s1 = g_s2 = 0;
    int32_t s1 = g_s1, s2 = g_s2;
    int32_t produced = 0;
    const uint8_t* at = cursor ? *cursor : nullptr;
    bool ended = at == nullptr;
    while (!ended && produced + ADPCM9_OUTBYTES <= bytes) {
        if (end - at < ADPCM9_BLOCKBYTES) {
            // The entry holds no further whole block: the clip ends here.
            ended = true;
            break;
        }
        int32_t header = at[0];
        int32_t shift = header >> 4;
        int32_t filter = (header >> 2) & 3;
        int16_t* out = destination + produced / 2;
        for (int32_t i = 0; i < ADPCM9_BLOCKSAMPLES; ++i) {
            int32_t byte = at[1 + i / 2];
            int32_t n = i % 2 == 0 ? byte >> 4 : byte & 15;
            int32_t d = static_cast<int32_t>(static_cast<uint32_t>(nibblevalue(n)) << shift);
            int32_t s = predict(filter, d, s1, s2);
            out[i] = static_cast<int16_t>(s);
            s2 = s1;
            s1 = s;
        }
        at += ADPCM9_BLOCKBYTES;
        produced += ADPCM9_OUTBYTES;
        ended = (header & 3) != 0;
    }
    if (ended && produced < bytes)
        std::memset(reinterpret_cast<uint8_t*>(destination) + produced, 0, static_cast<size_t>(bytes - produced));
    if (cursor) *cursor = at;
    g_s1 = s1;
    g_s2 = s2;
    return produced;
}

void SND_adpcmstate(int32_t* s1, int32_t* s2)
{
    *s1 = g_s1;
    *s2 = g_s2;
}

void SND_setadpcmstate(int32_t s1, int32_t s2)
{
    g_s1 = s1;
    g_s2 = s2;
}
