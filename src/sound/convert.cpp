// Sample converters, output stages, clears and the stereo-to-mono sum.
#include "sound/convert.h"

#include "platform/bytes.h"

#include <cmath>
#include <cstring>

// Turns stored samples into floats for mixing and turns the finished mix into 8-bit or 16-bit
// output. Both sample widths come out on the 16-bit scale, so one mix can hold either.
// KERN_builds8table must run before KERN_s8tofloat, which only looks values up. The integer output
// stages add or double half-scale values and saturate them, while the float stages round and clamp
// through nearestclamped.
float KERN_s8table[256];

void KERN_builds8table()
{
    // Byte 0x80 becomes -32768 and 0x7F becomes 32512, the range of 16-bit samples.
    for (int32_t b = 0; b < 256; ++b)
        KERN_s8table[b] = static_cast<float>(static_cast<int8_t>(b)) * 256.0f;
}

void KERN_s16tofloat(int32_t count, const uint8_t* source, float* destination)
{
    for (int32_t i = 0; i < count; ++i)
        destination[i] = BYTES_les16(source + 2 * i);
}

void KERN_s8tofloat(int32_t count, const uint8_t* source, float* destination)
{
    for (int32_t i = 0; i < count; ++i)
        destination[i] = KERN_s8table[source[i]];
}

void KERN_stereotomono(int32_t frames, const float* source, float* destination)
{
    // The sum is not halved, so 1000 and 2000 give 3000.
    for (int32_t i = 0; i < frames; ++i)
        destination[i] = source[2 * i] + source[2 * i + 1];
}

namespace {

int16_t saturate16(int32_t v)
{
    return static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}

uint8_t unsigned8(int32_t v16)
{
    // Expects a value already in 16-bit range: -32768 gives 0, 0 gives 128 and 32767 gives 255.
    // The shift rounds down, so -1 gives 127.
    return static_cast<uint8_t>((v16 >> 8) + 128);
}

// Nearest integer with ties to even (the default rounding mode), clamped.  A
// value that is not a number counts as silence.
int32_t nearestclamped(float x, int32_t lo, int32_t hi)
{
    float r = std::nearbyint(x);
    // NaN fails both comparisons below and must not reach the integer cast. Clamping is done in
    // float for the same reason: the cast is undefined for values out of range. Ties go to even,
    // so 2.5 gives 2 and 3.5 gives 4.
    if (r != r) return 0;
    if (r > static_cast<float>(hi)) return hi;
    if (r < static_cast<float>(lo)) return lo;
    return static_cast<int32_t>(r);
}

} // namespace

void KERN_output8monoint(int32_t frames, void* mix, void* output)
{
    const int16_t* in = static_cast<const int16_t*>(mix);
    uint8_t* out = static_cast<uint8_t*>(output);
    // The sum of two half-scale sides is the full-scale average. Running from the end, output must
    // not share memory with mix: with 4 frames, out[3] would overwrite part of in[1], which frame
    // 0 still needs.
    for (int32_t i = frames - 1; i >= 0; --i)
        out[i] = unsigned8(saturate16(in[2 * i] + in[2 * i + 1]));
}

void KERN_output16monoint(int32_t frames, void* mix, void* output)
{
    const int16_t* in = static_cast<const int16_t*>(mix);
    int16_t* out = static_cast<int16_t*>(output);
    // The addition is done in int, so 20000 + 20000 reaches saturate16 as 40000 and becomes 32767
    // instead of wrapping.
    for (int32_t i = frames - 1; i >= 0; --i)
        out[i] = saturate16(in[2 * i] + in[2 * i + 1]);
}

// The stereo stages work in steps of 16 frames from the end of the block; a
// count that is not a multiple of 16 has its first frames done one at a time.
void KERN_output8stereoint(int32_t frames, void* mix, void* output)
{
    const int16_t* in = static_cast<const int16_t*>(mix);
    uint8_t* out = static_cast<uint8_t*>(output);
    int32_t samples = 2 * frames;
    // With 20 frames there are 40 samples and head is 8: one step does samples 39 to 8, the loop
    // after it 7 to 0. Below 16 frames only that last loop runs.
    int32_t head = samples % 32;
    for (int32_t base = samples - 32; base >= head; base -= 32) {
        for (int32_t k = 31; k >= 0; --k)
            out[base + k] = unsigned8(saturate16(2 * in[base + k]));
    }
    for (int32_t i = head - 1; i >= 0; --i)
        out[i] = unsigned8(saturate16(2 * in[i]));
}

void KERN_output16stereoint(int32_t frames, void* mix, void* output)
{
    const int16_t* in = static_cast<const int16_t*>(mix);
    int16_t* out = static_cast<int16_t*>(output);
    int32_t samples = 2 * frames;
    int32_t head = samples % 32;
    for (int32_t base = samples - 32; base >= head; base -= 32) {
        for (int32_t k = 31; k >= 0; --k)
            out[base + k] = saturate16(2 * in[base + k]);
    }
    for (int32_t i = head - 1; i >= 0; --i)
        out[i] = saturate16(2 * in[i]);
}

void KERN_output8monofloat(int32_t frames, void* mix, void* output)
{
    const float* in = static_cast<const float*>(mix);
    uint8_t* out = static_cast<uint8_t*>(output);
    // The factor is 1/512, a half for the average and 1/256 for the step to 8 bits. Rounding
    // happens at 8 bits here: 511 on both sides gives 2, stored as 130.
    for (int32_t i = 0; i < frames; ++i)
        out[i] = static_cast<uint8_t>(nearestclamped((in[2 * i] + in[2 * i + 1]) * 0.001953125f, -128, 127) + 128);
}

void KERN_output8stereofloat(int32_t frames, void* mix, void* output)
{
    const float* in = static_cast<const float*>(mix);
    uint8_t* out = static_cast<uint8_t*>(output);
    // Rounds at 16 bits and then drops the low byte, so 511 gives 1, stored as 129.
    for (int32_t i = 0; i < 2 * frames; ++i)
        out[i] = unsigned8(nearestclamped(in[i], -32768, 32767));
}

void KERN_output16monofloat(int32_t frames, void* mix, void* output)
{
    const float* in = static_cast<const float*>(mix);
    int16_t* out = static_cast<int16_t*>(output);
    for (int32_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(nearestclamped((in[2 * i] + in[2 * i + 1]) * 0.5f, -32768, 32767));
}

void KERN_output16stereofloat(int32_t frames, void* mix, void* output)
{
    const float* in = static_cast<const float*>(mix);
    int16_t* out = static_cast<int16_t*>(output);
    for (int32_t i = 0; i < 2 * frames; ++i)
        out[i] = static_cast<int16_t>(nearestclamped(in[i], -32768, 32767));
}

void KERN_clearint(void* buffer, int32_t words)
{
    // Words are 4 bytes each. A negative count must be stopped here, as the cast would make it
    // enormous.
    if (words > 0) std::memset(buffer, 0, 4 * static_cast<size_t>(words));
    KERN_endint();
}

void KERN_clearfloat(void* buffer, int32_t words)
{
    if (words > 0) std::memset(buffer, 0, 4 * static_cast<size_t>(words));
}

void KERN_endint() {}

void KERN_endfloat() {}
