// The raw-sample (PCM) source stage in its four modes: the integer set copies
// the stored bytes, the floating-point set converts them to floats.
#include <algorithm>
#include <cstring>

#include "sound/convert.h"
#include "sound/kernels.h"

// Fills output blocks with raw 8- or 16-bit sample frames, mono or stereo, for callers that go
// through function pointers. KERN_pcmsetups hands out a table of setup functions; each resets the
// channel's PcmSourceState, records the frame sizes and installs the fill routine for its mode.
// The fill then runs once per block and keeps its read position in that state. The fills write
// through the copy and zero helpers, which move the output pointer on, so a block can be pieced
// together from several buffers and silence.
KernelStream* KERN_streams[KERN_CHANNELS];
KernelRefill refillCallback = nullptr;
const uint8_t* refillEnd = nullptr;
// Gives a fed source a non-null data pointer before its first refill, as fed takes null for a
// source that cannot play.
const uint8_t KERN_fedmarker[1] = {0};

namespace {

template <bool Float>
struct Pcm {
    // Copies frames from the source data at frame index from.
    static void copy(const PcmSourceState* st, const uint8_t* data, int32_t from, int32_t frames, uint8_t*& out)
    {
        if (frames <= 0) return;
        const uint8_t* in = data + (static_cast<size_t>(from) << st->frameShift);
        if constexpr (Float) {
            // A stereo frame counts as two samples, and 100 stereo frames move out on by 100 << 3
            // = 800 bytes.
            int32_t samples = frames << st->stereo;
            float* dest = reinterpret_cast<float*>(out);
            st->is16 ? KERN_s16tofloat(samples, in, dest) : KERN_s8tofloat(samples, in, dest);
            out += static_cast<size_t>(frames) << st->destShift;
        } else {
            size_t bytes = static_cast<size_t>(frames) << st->frameShift;
            std::memcpy(out, in, bytes);
            out += bytes;
        }
    }

    static void zero(const PcmSourceState* st, int32_t frames, uint8_t*& out)
    {
        if (frames <= 0) return;
        size_t bytes = static_cast<size_t>(frames) << (Float ? st->destShift : st->frameShift);
        std::memset(out, 0, bytes);
        out += bytes;
    }

    // Returns -1 once position has reached count, otherwise 1 with the whole block written. With
    // count 100, position 90 and n 20, it copies 10 frames, zeroes 10 and leaves position at 110,
    // so the next call returns -1.
    static int32_t oneshot(SourceState* state, int32_t n, void* destination)
    {
        PcmSourceState* st = &state->pcm;
        // The unsigned comparison also ends a source whose position is negative.
        if (static_cast<uint32_t>(st->position) >= static_cast<uint32_t>(st->count)) return -1;
        uint8_t* out = static_cast<uint8_t*>(destination);
        int32_t next = st->position + n;
        if (next < st->count) {
            copy(st, st->data, st->position, n, out);
        } else {
            int32_t rest = st->count - st->position;
            copy(st, st->data, st->position, rest, out);
            zero(st, n - rest, out);
        }
        st->position = next;
        return 1;
    }

    static int32_t position(SourceState* state) { return state->pcm.position; }

    static int32_t looped(SourceState* state, int32_t n, void* destination)
    {
        PcmSourceState* st = &state->pcm;
        uint8_t* out = static_cast<uint8_t*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            // loopEnd is the last frame played, hence the + 1. With a loop of 4..9, position 8 and
            // n 5, the first pass takes frames 8 and 9, position goes from 10 back to 4, and the
            // second pass takes 4 to 6.
            int32_t take = std::min(wanted, st->loopEnd - st->position + 1);
            copy(st, st->data, st->position, take, out);
            st->position += take;
            wanted -= take;
            if (static_cast<uint32_t>(st->position) > static_cast<uint32_t>(st->loopEnd)) st->position = st->loopStart;
        }
        return 1;
    }

    static int32_t fed(SourceState* state, int32_t n, void* destination)
    {
        PcmSourceState* st = &state->pcm;
        if (!st->data) return -1;
        uint8_t* out = static_cast<uint8_t*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->used >= st->available) {
                // Without a callback the answer is 1, which ends the block in silence.
                int32_t answer = refillCallback ? refillCallback(&st->data, &st->available) : 1;
                // An empty buffer counts as nothing now, so a fill always ends.
                if (answer != 0 || !st->data || st->available <= 0) {
                    zero(st, wanted, out);
                    // Equal counters make the next fill ask for a refill again, so a starved
                    // source can recover.
                    st->used = 0;
                    st->available = 0;
                    return 1;
                }
                st->used = 0;
            }
            int32_t take = std::min(wanted, st->available - st->used);
            copy(st, st->data, st->used, take, out);
            st->used += take;
            wanted -= take;
        }
        return 1;
    }

    // Returns the frames really taken from the stream. With n 256 and 100 frames left before the
    // stream runs dry, 156 are zeroed and 100 is returned; the next call reports those 100 through
    // consumed.
    static int32_t streamed(SourceState* state, int32_t n, void* destination)
    {
        PcmSourceState* st = &state->pcm;
        if (st->pending > 0 && st->stream) st->stream->consumed(st->stream, st->pending);
        st->pending = 0;
        uint8_t* out = static_cast<uint8_t*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->used >= st->available) {
                if (!st->stream || st->stream->nextBuffer(st->stream, &st->data, &st->available) != 0 || !st->data) {
                    if (st->pending == 0) return 0;
                    zero(st, wanted, out);
                    st->available = st->used = 0;
                    break;
                }
                st->used = 0;
            }
            int32_t take = std::min(wanted, st->available - st->used);
            copy(st, st->data, st->used, take, out);
            st->used += std::max(take, 0);
            st->pending += std::max(take, 0);
            wanted -= std::max(take, 0);
        }
        return st->pending;
    }

    // The frame-size fields of the state for source group 0..3.
    static void setformat(PcmSourceState* st, int32_t group)
    {
        st->is16 = group >= KERN_GROUP_PCM16MONO ? 1 : 0;
        st->stereo = group == KERN_GROUP_PCM8STEREO || group == KERN_GROUP_PCM16STEREO ? 1 : 0;
        // The shifts are log2 of the bytes per frame: 16-bit stereo gives frameShift 2 (4 bytes
        // stored) and destShift 3 (8 bytes of floats).
        st->frameShift = static_cast<uint8_t>(st->is16 + st->stereo);
        st->destShift = static_cast<uint8_t>(2 + st->stereo);
    }

    template <int32_t Group, int32_t Mode>
    static int32_t setup(int32_t channel, SourceState* state, const uint8_t* data, int32_t count, int32_t loopStart,
                         int32_t loopEnd, KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        PcmSourceState* st = &state->pcm;
        *st = PcmSourceState{};
        setformat(st, Group);
        *positionSlot = nullptr;
        if constexpr (Mode == KERN_MODE_ONESHOT) {
            st->data = data;
            st->count = data ? std::max(count, 0) : 0;
            *fillSlot = oneshot;
            *positionSlot = position;
        } else if constexpr (Mode == KERN_MODE_LOOPED) {
            // The loop must lie inside the sample (when its length is known),
            // its start not before the data nor after its end.
            if (count > 0) loopEnd = std::min(loopEnd, count - 1);
            st->data = data;
            // loopEnd is settled first because it is the upper bound for loopStart, and std::clamp
            // needs that bound not to be below 0. With count 100, a loop of 120..150 becomes
            // 99..99.
            st->loopEnd = std::max(loopEnd, 0);
            st->loopStart = std::clamp(loopStart, 0, st->loopEnd);
            *fillSlot = looped;
        } else if constexpr (Mode == KERN_MODE_FED) {
            st->data = KERN_fedmarker;
            *fillSlot = fed;
        } else {
            st->available = -1;
            // The stream is looked up once, so a later change in KERN_streams reaches the channel
            // only at its next setup.
            st->stream = channel >= 0 && channel < KERN_CHANNELS ? KERN_streams[channel] : nullptr;
            *fillSlot = streamed;
        }
        return sizeof *st;
    }
};

template <bool Float, int32_t Group>
void groupsetups(KernelSourceSetup* out)
{
    out[0] = Pcm<Float>::template setup<Group, KERN_MODE_ONESHOT>;
    out[1] = Pcm<Float>::template setup<Group, KERN_MODE_LOOPED>;
    out[2] = Pcm<Float>::template setup<Group, KERN_MODE_FED>;
    out[3] = Pcm<Float>::template setup<Group, KERN_MODE_STREAMED>;
}

// The table index is the group times 4 plus the mode's place in groupsetups, so 16-bit mono looped
// is entry 9.
template <bool Float>
void allsetups(KernelSourceSetup out[16])
{
    groupsetups<Float, KERN_GROUP_PCM8MONO>(out);
    groupsetups<Float, KERN_GROUP_PCM8STEREO>(out + 4);
    groupsetups<Float, KERN_GROUP_PCM16MONO>(out + 8);
    groupsetups<Float, KERN_GROUP_PCM16STEREO>(out + 12);
}

} // namespace

void KERN_pcmsetups(int32_t floatKernels, KernelSourceSetup out[16])
{
    if (floatKernels)
        allsetups<true>(out);
    else
        allsetups<false>(out);
}
