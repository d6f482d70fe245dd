// Block ADPCM source stages: one-shot, looped, fed and streamed fills that
// decode whole blocks straight into the source buffer and keep block
// remainders (and, when looping, the frames around the loop seam) in a spill.
#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "sound/kernels.h"

namespace {

// Feeds decoded ADPCM to a sound channel for one sample type and channel count. A setup function
// clears the state and puts a fill in the channel's slot; the fill empties the spill first, then
// decodes whole blocks into the destination and spills what was not asked for. Decoding can
// therefore write up to 27 frames past the request, and the destination must have that room. The
// decoder's history belongs to the block at position, so a jump needs restorehistory, and a new
// buffer needs readheader.
template <typename S, int C>
struct Adpcm {
    static constexpr int32_t kBlockBytes = C == 1 ? ADPCM_MONOBLOCK : ADPCM_STEREOBLOCK;
    static constexpr int32_t kFrameBytes = static_cast<int32_t>(sizeof(S)) * C;

    static S* spill(AdpcmSourceState* st)
    {
        if constexpr (sizeof(S) == 2)
            return st->spill.s16;
        else
            return st->spill.f;
    }

    static void zero(S* out, int32_t frames)
    {
        if (frames > 0) std::memset(out, 0, static_cast<size_t>(frames) * kFrameBytes);
    }

    // Hands out up to n spill frames and moves the rest to the spill's start.
    static int32_t serve(AdpcmSourceState* st, int32_t n, S*& out)
    {
        int32_t k = std::min(n, st->spillCount);
        if (k <= 0) return 0;
        S* sp = spill(st);
        std::memcpy(out, sp, static_cast<size_t>(k) * kFrameBytes);
        st->spillCount -= k;
        // The two ranges can overlap, hence memmove: of 20 frames with 5 handed out, 15 move down
        // by 5.
        std::memmove(sp, sp + k * C, static_cast<size_t>(st->spillCount) * kFrameBytes);
        out += k * C;
        return k;
    }

    // This replaces what the spill held, so it may be called only when the spill is empty.
    static void stash(AdpcmSourceState* st, const S* from, int32_t frames)
    {
        std::memcpy(spill(st), from, static_cast<size_t>(frames) * kFrameBytes);
        st->spillCount = frames;
    }

    // Decodes ceil(frames / 28) blocks from the block at the position; returns
    // the frames written.
    static int32_t decode(AdpcmSourceState* st, int32_t frames, S* destination)
    {
        if (frames <= 0) return 0;
        AdpcmDecodeState* d = &st->dec;
        d->framesLeft = frames;
        // position is a multiple of 28 and so names a block: 56 is block 2, 30 bytes into mono
        // data.
        d->source = st->data + static_cast<size_t>(st->position / ADPCM_BLOCKFRAMES) * kBlockBytes;
        d->destination = destination;
        if constexpr (sizeof(S) == 2)
            C == 1 ? KERN_adpcmdecodemono16(d) : KERN_adpcmdecodestereo16(d);
        else
            C == 1 ? KERN_adpcmdecodemonofloat(d) : KERN_adpcmdecodestereofloat(d);
        // This repeats the decoders' own rounding: 30 frames take 2 blocks, so 56 are written and
        // counted.
        int32_t written = (frames + ADPCM_BLOCKFRAMES - 1) / ADPCM_BLOCKFRAMES * ADPCM_BLOCKFRAMES;
        st->position += written;
        return written;
    }

    // Decodes blocks for up to wanted frames to out; what lies beyond the
    // request goes to the spill.  Returns the frames handed out.
    static int32_t decodeout(AdpcmSourceState* st, int32_t frames, int32_t wanted, S*& out)
    {
        int32_t written = decode(st, frames, out);
        // With 28 frames decoded and 10 wanted, 18 go to the spill and out moves on by 10.
        if (written > wanted) {
            stash(st, out + wanted * C, written - wanted);
            written = wanted;
        }
        out += written * C;
        return written;
    }

    static void savehistory(AdpcmSourceState* st)
    {
        std::memcpy(st->savedHistory16, st->dec.history16, sizeof st->savedHistory16);
        std::memcpy(st->savedHistoryF, st->dec.historyF, sizeof st->savedHistoryF);
    }

    static void restorehistory(AdpcmSourceState* st)
    {
        std::memcpy(st->dec.history16, st->savedHistory16, sizeof st->savedHistory16);
        std::memcpy(st->dec.historyF, st->savedHistoryF, sizeof st->savedHistoryF);
    }

    // The 8-byte buffer header: h1 and h2 per channel, newest first.
    static void readheader(AdpcmSourceState* st)
    {
        for (int32_t c = 0; c < 2; ++c) {
            for (int32_t h = 0; h < 2; ++h) {
                // Mono gives both channels the pair at bytes 0 and 2; stereo reads left at 0 and
                // 2, right at 4 and 6.
                const uint8_t* p = st->data + 2 * (C == 1 ? h : 2 * c + h);
                int16_t v = BYTES_les16(p);
                st->dec.history16[c][h] = v;
                st->dec.historyF[c][h] = v;
            }
        }
        st->position = 0;
        st->data += ADPCM_HEADERBYTES;
    }

    static int32_t oneshot(SourceState* state, int32_t n, void* destination)
    {
        AdpcmSourceState* st = &state->adpcm;
        // A sound set up with null data or no frames ends here on its first call, before the data
        // is touched.
        if (st->position >= st->total) return -1;
        S* out = static_cast<S*>(destination);
        if (n <= st->spillCount) {
            serve(st, n, out);
            return 1;
        }
        // The spill holds too little, so all of it goes out first and decoding continues right
        // behind it.
        int32_t wanted = n - serve(st, st->spillCount, out);
        int32_t available = std::max(st->total - st->position, 0);
        int32_t k = std::min(wanted, available);
        int32_t written = decode(st, k, out);
        if (k == available)
            zero(out + written * C, wanted - written); // the last block is handed out whole
        else if (written > k)
            stash(st, out + k * C, written - k);
        return 1;
    }

    // This counts decoded frames, so frames still waiting in the spill are included.
    static int32_t position(SourceState* state) { return state->adpcm.position; }

    // The seam at the block holding the loop end: its frames up to the loop
    // end, then the loop start's block from the saved history.
    static void seam(AdpcmSourceState* st)
    {
        // Decoding can start only at a block's edge: loopStart 100 gives block start 84 and an
        // offset of 16.
        int32_t startBlock = st->loopStart / ADPCM_BLOCKFRAMES * ADPCM_BLOCKFRAMES;
        int32_t offset = st->loopStart - startBlock;
        S temp[ADPCM_BLOCKFRAMES * C];
        if (st->seamInBlock) {
            // A loop inside one block that has wrapped once: just its frames again.
            restorehistory(st);
            st->position = startBlock;
            decode(st, ADPCM_BLOCKFRAMES, temp);
            stash(st, temp + offset * C, st->loopEnd - st->loopStart + 1);
            // decode moved the position on; it goes back for the next wrap.
            st->position = startBlock;
            return;
        }
        int32_t blockStart = st->position;
        decode(st, ADPCM_BLOCKFRAMES, spill(st));
        // The loop end is inclusive, hence the 1. Decoded frames behind it do not count and are
        // overwritten by those of the loop start.
        st->spillCount = st->loopEnd - blockStart + 1;
        // The loop start's block was encoded to follow the history of the first pass; the history
        // left by the loop end would give other samples.
        restorehistory(st);
        st->position = startBlock;
        // A loop that starts on a block's edge needs no partial block; loopfill decodes on from
        // here.
        if (offset == 0) return;
        decode(st, ADPCM_BLOCKFRAMES, temp);
        bool endInBlock = st->loopEnd < startBlock + ADPCM_BLOCKFRAMES;
        // With loopStart 100, a loopEnd of 105 gives 6 frames and one of 300 gives 12. The offset
        // is at least 1 here, so the spill gets at most 28 + 27 = 55 frames, exactly its size.
        int32_t count = endInBlock ? st->loopEnd - st->loopStart + 1 : ADPCM_BLOCKFRAMES - offset;
        std::memcpy(spill(st) + st->spillCount * C, temp + offset * C, static_cast<size_t>(count) * kFrameBytes);
        st->spillCount += count;
        if (endInBlock) {
            st->position = startBlock;
            st->seamInBlock = 1;
        }
    }

    // Each turn empties some of the spill, decodes one block or builds a seam, which refills the
    // spill, so the sound does not end. The block that holds the loop end goes to seam even if the
    // end is its last frame, because the jump back is made there.
    static int32_t loopfill(SourceState* state, int32_t n, void* destination)
    {
        AdpcmSourceState* st = &state->adpcm;
        S* out = static_cast<S*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->spillCount > 0)
                wanted -= serve(st, wanted, out);
            else if (!st->seamInBlock && st->position + ADPCM_BLOCKFRAMES - 1 < st->loopEnd)
                wanted -= decodeout(st, ADPCM_BLOCKFRAMES, wanted, out);
            else
                seam(st);
        }
        return 1;
    }

    // First pass: from frame 0 up to the block that holds the loop start.
    static int32_t firstpass(SourceState* state, int32_t n, void* destination)
    {
        AdpcmSourceState* st = &state->adpcm;
        S* out = static_cast<S*>(destination);
        if (n <= st->spillCount) {
            serve(st, n, out);
            return 1;
        }
        int32_t wanted = n - serve(st, st->spillCount, out);
        // The limit stops decoding at the loop start's block: for loopStart 100 at position 0 it
        // is 73 frames, which round up to 3 blocks and end at 84.
        int32_t k = std::max(0, std::min(wanted, st->loopStart - st->position - (ADPCM_BLOCKFRAMES - 1)));
        if (k > 0) wanted -= decodeout(st, k, wanted, out);
        if (st->loopStart - st->position < ADPCM_BLOCKFRAMES) {
            // The decoder now stands just before the loop start's block, so this is the history
            // each later wrap needs. From here on the slot leads straight to loopfill, which also
            // completes the present request.
            savehistory(st);
            *st->fillSlot = loopfill;
            if (wanted > 0) return loopfill(state, wanted, out);
        }
        return 1;
    }

    // Whole blocks of the current buffer, or its last (possibly partial) block.
    // Returns the frames handed out; *used tells that the buffer is used up.
    static int32_t frombuffer(AdpcmSourceState* st, int32_t wanted, S*& out, bool* used)
    {
        *used = false;
        if (st->position + ADPCM_BLOCKFRAMES - 1 < st->frames) {
            // With 100 frames in the buffer and 40 wanted there are 3 whole blocks and 2 are
            // needed: 56 frames are decoded and 16 spilled.
            int32_t whole = (st->frames - st->position) / ADPCM_BLOCKFRAMES;
            int32_t need = (wanted + ADPCM_BLOCKFRAMES - 1) / ADPCM_BLOCKFRAMES;
            return decodeout(st, std::min(whole, need) * ADPCM_BLOCKFRAMES, wanted, out);
        }
        *used = true;
        if (st->position >= st->frames) return 0;
        // Of 100 frames, 16 are valid in the block at 84 and its other 12 are dropped. Valid
        // frames past the request go to the spill, which the callers empty before they ask for
        // another buffer.
        int32_t valid = st->frames - st->position;
        decode(st, ADPCM_BLOCKFRAMES, out);
        int32_t take = std::min(valid, wanted);
        if (valid > take) stash(st, out + take * C, valid - take);
        out += take * C;
        return take;
    }

    static int32_t fed(SourceState* state, int32_t n, void* destination)
    {
        AdpcmSourceState* st = &state->adpcm;
        if (!st->data) return -1;
        S* out = static_cast<S*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->spillCount > 0) {
                wanted -= serve(st, wanted, out);
                continue;
            }
            // It starts true so that the marker from setupfed, which is not decoded, leads
            // straight to the callback.
            bool used = true;
            if (st->data != KERN_fedmarker) wanted -= frombuffer(st, wanted, out, &used);
            if (!used) continue;
            // A callback with nothing now leaves silence; the next fill asks again.
            int32_t answer = refillCallback ? refillCallback(&st->data, &st->frames) : 1;
            // With frames at 0 the next fill finds the buffer used up and asks again, but null
            // data makes that fill return -1.
            if (!st->data || answer != 0 || st->frames <= 0) {
                zero(out, wanted);
                st->frames = 0;
                st->position = 0;
                break;
            }
            readheader(st);
        }
        return 1;
    }

    static int32_t streamed(SourceState* state, int32_t n, void* destination)
    {
        AdpcmSourceState* st = &state->adpcm;
        // The frames of the previous fill are reported only now, when the next one is asked for.
        if (st->pending > 0 && st->stream) st->stream->consumed(st->stream, st->pending);
        st->pending = 0;
        S* out = static_cast<S*>(destination);
        int32_t wanted = n;
        while (wanted > 0) {
            if (st->spillCount > 0) {
                int32_t k = serve(st, wanted, out);
                wanted -= k;
                st->pending += k;
                continue;
            }
            bool used = true;
            if (st->data) {
                int32_t k = frombuffer(st, wanted, out, &used);
                wanted -= k;
                st->pending += k;
            }
            if (!used) continue;
            if (!st->stream || st->stream->nextBuffer(st->stream, &st->data, &st->frames) != 0 || !st->data ||
                st->frames <= 0) {
                // Silence completes a request that got some frames. If it got none, the
                // destination is left untouched and 0 is returned.
                if (st->pending > 0) zero(out, wanted);
                st->data = nullptr;
                st->frames = 0;
                st->position = 0;
                break;
            }
            readheader(st);
        }
        return st->pending;
    }

    // One-shot and looped sounds read no header, so this zeroed history is what their first block
    // starts from.
    static void clear(AdpcmSourceState* st) { std::memset(st, 0, sizeof *st); }

    static int32_t setuponeshot(int32_t, SourceState* state, const uint8_t* data, int32_t count, int32_t, int32_t,
                                KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        AdpcmSourceState* st = &state->adpcm;
        clear(st);
        st->data = data;
        st->total = data ? std::max(count, 0) : 0;
        *fillSlot = oneshot;
        *positionSlot = position;
        return sizeof *st;
    }

    static int32_t setuplooped(int32_t, SourceState* state, const uint8_t* data, int32_t count, int32_t loopStart,
                               int32_t loopEnd, KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        AdpcmSourceState* st = &state->adpcm;
        clear(st);
        st->data = data;
        st->total = std::max(count, 0);
        // The loop must lie inside the sound, its start not after its end.
        if (count > 0) loopEnd = std::min(loopEnd, count - 1);
        // The end is settled first because the start is clamped to it: with 100 frames, a loop
        // from 120 to 150 becomes 99 to 99.
        st->loopEnd = std::max(loopEnd, 0);
        st->loopStart = std::clamp(loopStart, 0, st->loopEnd);
        // firstpass replaces itself through this pointer, so the slot must stay valid while the
        // state is in use.
        st->fillSlot = fillSlot;
        *fillSlot = firstpass;
        *positionSlot = nullptr;
        return sizeof *st;
    }

    static int32_t setupfed(int32_t, SourceState* state, const uint8_t*, int32_t count, int32_t, int32_t,
                            KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        AdpcmSourceState* st = &state->adpcm;
        clear(st);
        st->data = KERN_fedmarker;
        st->frames = count;
        *fillSlot = fed;
        *positionSlot = nullptr;
        return sizeof *st;
    }

    static int32_t setupstreamed(int32_t channel, SourceState* state, const uint8_t*, int32_t count, int32_t, int32_t,
                                 KernelFill* fillSlot, KernelPosition* positionSlot)
    {
        AdpcmSourceState* st = &state->adpcm;
        clear(st);
        st->frames = count;
        // With no stream, as for a channel out of range, the fill hands out nothing and returns 0.
        st->stream = channel >= 0 && channel < KERN_CHANNELS ? KERN_streams[channel] : nullptr;
        *fillSlot = streamed;
        *positionSlot = nullptr;
        return sizeof *st;
    }
};

template <typename S>
void fillsetups(KernelSourceSetup out[8])
{
    // Mono takes 0 to 3 and stereo 4 to 7, both in the order one-shot, looped, fed, streamed.
    out[0] = Adpcm<S, 1>::setuponeshot;
    out[1] = Adpcm<S, 1>::setuplooped;
    out[2] = Adpcm<S, 1>::setupfed;
    out[3] = Adpcm<S, 1>::setupstreamed;
    out[4] = Adpcm<S, 2>::setuponeshot;
    out[5] = Adpcm<S, 2>::setuplooped;
    out[6] = Adpcm<S, 2>::setupfed;
    out[7] = Adpcm<S, 2>::setupstreamed;
}

} // namespace

// The float setups decode with KERN_adpcmdeltaf, the 16-bit ones with KERN_adpcmdelta256, which
// must have been built for them.
void KERN_adpcmsetups(int32_t floatKernels, KernelSourceSetup out[8])
{
    if (floatKernels)
        fillsetups<float>(out);
    else
        fillsetups<int16_t>(out);
}
