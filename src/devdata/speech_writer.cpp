// Speech clips in 9-byte ADPCM blocks, and the demo set's speech archive.
#include "devdata/speech_writer.h"

#include "devdata/archive_writer.h"
#include "devdata/putle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devdata {

namespace {

// Turns 16-bit samples into ADPCM blocks by trial: speech_encode runs candidate filter and shift
// pairs for a block through tryblock, keeps the pair with the least squared error, then runs it
// once more to produce the nibbles. The two decoded samples s1 and s2 are the state carried from
// block to block, so blocks must be encoded in order. speech_clip puts the sample count in front
// of the blocks, and demo_commentary feeds it synthetic chirps and stores the clips in one
// archive. The prediction arithmetic is reduced to 32 bits at each step.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Predicts the next sample from the two before it, s1 being the newer, with weights in 256ths. The
// shift rounds down: filter 1 with s1 = 1000 gives 240000 >> 8 = 937. Filter 0 predicts 0, so its
// nibbles carry the samples themselves.
int32_t predict(int32_t filter, int32_t s1, int32_t s2)
{
    switch (filter) {
    case 1:
        return wrap(static_cast<int64_t>(s1) * 240) >> 8;
    case 2:
        return wrap(static_cast<int64_t>(wrap(static_cast<int64_t>(s1) * 488)) -
                    wrap(static_cast<int64_t>(s2) * 240)) >>
               8;
    case 3:
        return wrap(static_cast<int64_t>(wrap(static_cast<int64_t>(s1) * 460)) -
                    wrap(static_cast<int64_t>(s2) * 208)) >>
               8;
    default:
        return 0;
    }
}

// One block through the decoder's arithmetic from the history s1, s2 (updated):
// the nibbles and the squared error against x.
int64_t tryblock(const int16_t* x, int32_t filter, int32_t shift, int32_t* s1, int32_t* s2, uint8_t nibbles[16])
{
    int64_t error = 0;
    for (uint32_t i = 0; i < SPEECH_BLOCKSAMPLES; ++i) {
        int32_t p = predict(filter, *s1, *s2);
        // The nibble wanted is the residual in units of 1 << shift, rounded and then held to the
        // signed 4-bit range.
        int32_t guess = static_cast<int32_t>(std::lround((x[i] - static_cast<double>(p)) / (1 << shift)));
        int32_t n = std::clamp(guess, -8, 7);
        int32_t s = wrap(static_cast<int64_t>(n) * (int64_t{1} << shift) + p);
        // A value that leaves 16 bits would wrap in the output: never chosen.
        int64_t e = s < -32768 || s > 32767 ? std::numeric_limits<int32_t>::max() : static_cast<int64_t>(s) - x[i];
        error += e * e;
        nibbles[i] = static_cast<uint8_t>(n & 15);
        *s2 = *s1;
        *s1 = s;
    }
    return error;
}

// The phase is summed step by step, so the pitch can glide without jumps in the wave. A ramp of
// 220 frames, about 10 ms, at both ends avoids clicks.
std::vector<int16_t> chirp(int32_t frames, double from, double to, double amplitude)
{
    std::vector<int16_t> out(static_cast<size_t>(frames));
    double phase = 0;
    for (int32_t i = 0; i < frames; ++i) {
        double f = from + (to - from) * i / frames;
        phase += 2 * M_PI * f / 22050;
        double envelope = std::min(1.0, std::min(i, frames - i) / 220.0);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * envelope * std::sin(phase)));
    }
    return out;
}

} // namespace

std::vector<uint8_t> speech_encode(const std::vector<int16_t>& samples, bool endFlag)
{
    std::vector<uint8_t> out;
    int32_t s1 = 0, s2 = 0;
    // Rounds up, and empty input still gives one silent block: 20 samples make 2 blocks, 18 bytes.
    size_t blocks = std::max<size_t>(1, (samples.size() + SPEECH_BLOCKSAMPLES - 1) / SPEECH_BLOCKSAMPLES);
    for (size_t b = 0; b < blocks; ++b) {
        int16_t x[SPEECH_BLOCKSAMPLES] = {};
        size_t at = b * SPEECH_BLOCKSAMPLES;
        if (at < samples.size())
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at),
                        std::min<size_t>(SPEECH_BLOCKSAMPLES, samples.size() - at), x);
        int64_t best = std::numeric_limits<int64_t>::max();
        int32_t bestFilter = 0, bestShift = 0;
        for (int32_t filter = 0; filter < 4; ++filter) {
            // The shift that the largest residual of an open-loop prediction
            // needs, and its neighbours, are the ones worth trying.
            int32_t p1 = s1, p2 = s2, largest = 0;
            for (uint32_t i = 0; i < SPEECH_BLOCKSAMPLES; ++i) {
                // Open loop means that the input samples, not decoded ones, serve as history here;
                // that is close enough to choose a range of shifts.
                largest = std::max(largest, std::abs(x[i] - predict(filter, p1, p2)));
                p2 = p1;
                p1 = x[i];
            }
            // Finds the smallest shift whose top positive nibble, 7, reaches the residual. For a
            // largest residual of 100, 7 << 4 = 112 gives 4, so shifts 3 to 5 are tried.
            int32_t needed = 0;
            while (needed < 15 && (7 << needed) < largest)
                needed++;
            for (int32_t shift = std::max(0, needed - 1); shift <= std::min(15, needed + 1); ++shift) {
                // Trials work on copies, since tryblock advances the history it is given.
                int32_t t1 = s1, t2 = s2;
                uint8_t nibbles[SPEECH_BLOCKSAMPLES];
                int64_t e = tryblock(x, filter, shift, &t1, &t2, nibbles);
                // A strict comparison, so on a tie the lower filter, then the lower shift, stays.
                if (e < best) {
                    best = e;
                    bestFilter = filter;
                    bestShift = shift;
                }
            }
        }
        uint8_t nibbles[SPEECH_BLOCKSAMPLES];
        // Repeats the winner on the real history, which leaves s1 and s2 as the next block must
        // find them.
        tryblock(x, bestFilter, bestShift, &s1, &s2, nibbles);
        bool last = endFlag && b + 1 == blocks;
        // Shift in the high nibble, filter in bits 2 and 3, end flag in bit 0: shift 5 with filter
        // 2 in the last block gives 0x59.
        out.push_back(static_cast<uint8_t>(bestShift << 4 | bestFilter << 2 | (last ? 1 : 0)));
        for (uint32_t i = 0; i < SPEECH_BLOCKSAMPLES; i += 2)
            out.push_back(static_cast<uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
    }
    return out;
}

std::vector<uint8_t> speech_clip(const std::vector<int16_t>& samples, bool endFlag)
{
    std::vector<uint8_t> out;
    // The count leaves out the padding of the last block, so a reader can tell where the real
    // samples stop.
    put_le32(out, static_cast<uint32_t>(samples.size()));
    std::vector<uint8_t> blocks = speech_encode(samples, endFlag);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

std::vector<uint8_t> demo_commentary()
{
    // Half-second rising and falling chirps and two steady tones.
    const double sweeps[DEMO_SPEECHCLIPS][2] = {{300, 900}, {900, 300}, {440, 440}, {660, 660}};
    std::vector<ArchiveMember> members;
    for (const auto& sweep : sweeps)
        members.push_back(stored_member(speech_clip(chirp(11025, sweep[0], sweep[1], 8000))));
    return make_archive(members).bytes;
}

} // namespace devdata
