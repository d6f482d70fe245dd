// The frame codec's source stages: one-shot, fed and streamed fills handing
// out decoded frames as 16-bit samples (integer set) or floats.  The codec has
// no looped form.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/report.h"
#include "sound/kernels.h"

namespace {

template <bool Float>
struct Frames {
    using Sample = std::conditional_t<Float, float, int16_t>;

    // Hands out up to n samples of the decoded frame, decoding the next frame
    // when none are left.
    static int32_t serve(FrameDecoderState* st, int32_t n, Sample*& out)
    {
        if (st->left <= 0) {
            KERN_framedecode(st, Float ? 0 : 1);
            st->left = FRAME_SAMPLES;
        }
        int32_t take = std::min(n, st->left);
        const float* from = st->excitation + FRAME_HISTORY + (FRAME_SAMPLES - st->left);
        if constexpr (Float)
            std::memcpy(out, from, static_cast<size_t>(take) * sizeof(float));
        else
            KERN_frameto16(from, out, take);
        st->left -= take;
        out += take;
        return take;
    }

    static void zero(Sample* out, int32_t n)
    {
        if (n > 0) std::memset(out, 0, static_cast<size_t>(n) * sizeof(Sample));
    }

    // A new buffer: a flag byte, then a stream header (flag not 0, the decoder
    // restarts) or the continuing bits (flag 0, the decoder state is kept).
    // The bits are read up to end when it is known (null: unbounded).
    static void startbuffer(FrameDecoderState* st, const uint8_t* end = nullptr)
    {
        if (st->data[0] != 0)
            KERN_framestart(st->data + 1, st, end);
        else
            KERN_bitstart(&st->reader, st->data + 1, end);
        st->position = 0;
    }

    // A buffer whose bytes end before the frames it claims: the rest of its
    // count is dropped rather than decoded from the zeros the reader feeds
    // past the end.  Never with an unbounded buffer.
    static bool pastend(FrameDecoderState* st, const char* who)
    {
        if (st->left > 0 || KERN_framebitsleft(st)) return false;
        APP_report("%s - CHUNK ENDS AFTER %d OF %d SAMPLES\n", who, st->position, st->count);
        st->position = st->count;
        return true;
    }

    static int32_t oneshot(SourceState* state, int32_t n, void* destination)
    {
        FrameDecoderState* st = &state->frame;
        if (st->position >= st->total) return -1;
        Sample* out = static_cast<Sample*>(destination);
        int32_t real = std::min(n, st->total - st->position);
        st->position += n;
        for (int32_t wanted = real; wanted > 0;)
            wanted -= serve(st, wanted, out);
        zero(out, n - real);
        return 1;
    }

    static int32_t position(SourceState* state) { return state->frame.position; }

    static int32_t fed(SourceState* state, int32_t n, void* destination)
    {
        FrameDecoderState* st = &state->frame;
        if (!st->data) return -1;
        Sample* out = static_cast<Sample*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->position >= st->count) {
                refillEnd = nullptr;
                int32_t answer = refillCallback ? refillCallback(&st->data, &st->count) : 1;
                // An empty buffer counts as nothing now, so a fill always ends.
                if (answer != 0 || !st->data || st->count <= 0) {
                    zero(out, wanted);
                    st->position = 0;
                    st->count = 0;
                    return 1;
                }
                const uint8_t* end = refillEnd;
                if (end && end <= st->data) { // not even the flag byte
                    APP_report("KERN_framefed - EMPTY BUFFER OF %d SAMPLES\n", st->count);
                    st->position = st->count;
                    zero(out, wanted);
                    return 1;
                }
                startbuffer(st, end);
            }
            // What the buffer's bytes do not hold is silence, and this fill
            // ends, as with an empty buffer.
            if (pastend(st, "KERN_framefed")) {
                zero(out, wanted);
                return 1;
            }
            int32_t take = serve(st, std::min(wanted, st->count - st->position), out);
            st->position += take;
            wanted -= take;
        }
        return 1;
    }

    static int32_t streamed(SourceState* state, int32_t n, void* destination)
    {
        FrameDecoderState* st = &state->frame;
        if (st->pending > 0 && st->stream) st->stream->consumed(st->stream, st->pending);
        st->pending = 0;
        Sample* out = static_cast<Sample*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->position >= st->count) {
                if (!st->stream || st->stream->nextBuffer(st->stream, &st->data, &st->count) != 0 || !st->data ||
                    st->count <= 0) {
                    if (st->pending > 0) zero(out, wanted);
                    st->position = 0;
                    st->count = 0;
                    break;
                }
                const uint8_t* end = st->stream->end;
                if (end && end <= st->data) { // not even the flag byte
                    APP_report("KERN_framestreamed - EMPTY CHUNK OF %d SAMPLES\n", st->count);
                    st->position = st->count;
                    continue;
                }
                startbuffer(st, end);
            }
            if (pastend(st, "KERN_framestreamed")) continue;
            int32_t take = serve(st, std::min(wanted, st->count - st->position), out);
            st->position += take;
            st->pending += take;
            wanted -= take;
        }
        return st->pending;
    }

    static void clear(FrameDecoderState* st) { std::memset(st, 0, sizeof *st); }

    static int32_t setuponeshot(int32_t, SourceState* state, const uint8_t* data, int32_t count, int32_t, int32_t,
                                KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        FrameDecoderState* st = &state->frame;
        clear(st);
        if (data) {
            KERN_framestart(data, st);
            st->total = std::max(count, 0);
        }
        *fillSlot = oneshot;
        *positionSlot = position;
        return sizeof *st;
    }

    static int32_t setupfed(int32_t, SourceState* state, const uint8_t*, int32_t, int32_t, int32_t,
                            KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        FrameDecoderState* st = &state->frame;
        clear(st);
        st->data = KERN_fedmarker;
        *fillSlot = fed;
        *positionSlot = nullptr;
        return sizeof *st;
    }

    static int32_t setupstreamed(int32_t channel, SourceState* state, const uint8_t*, int32_t, int32_t, int32_t,
                                 KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        FrameDecoderState* st = &state->frame;
        clear(st);
        st->stream = channel >= 0 && channel < KERN_CHANNELS ? KERN_streams[channel] : nullptr;
        *fillSlot = streamed;
        *positionSlot = nullptr;
        return sizeof *st;
    }
};

template <bool Float>
void allsetups(KernelSourceSetup out[4])
{
    out[0] = Frames<Float>::setuponeshot;
    out[1] = nullptr; // the codec has no looped form
    out[2] = Frames<Float>::setupfed;
    out[3] = Frames<Float>::setupstreamed;
}

} // namespace

void KERN_framesetups(int32_t floatKernels, KernelSourceSetup out[4])
{
    if (floatKernels)
        allsetups<true>(out);
    else
        allsetups<false>(out);
}
