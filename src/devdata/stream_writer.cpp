// Chunked audio streams and their block-ADPCM stretches.
#include "devdata/stream_writer.h"

#include "devdata/putle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace devdata {

namespace {

// Writes audio streams as a row of tagged chunks appended to one byte vector. A stretch is a
// header chunk, a count of its data chunks and then the data chunks; demo_music lays several
// stretches one after another and closes them with a single end chunk. The chunk writers all go
// through stream_chunk, which adds tag and size. Samples are turned into bytes beforehand, by
// stream_pcm16 as they are or by stream_adpcm7, which tries predictor and scale pairs per 28-frame
// block and keeps the one with the least squared error.
constexpr int32_t kBlockFrames = 28;
// Closes a header's tag list; no length or value follows it.
constexpr int32_t kTagEnd = 255;
// Weights of the previous sample and the one before it, in 256ths. Row 0 predicts nothing.
constexpr int16_t kCoef[4][2] = {{0, 0}, {240, 0}, {460, -208}, {392, -220}};

// Writes tag, length and value, six bytes in all. The value is big-endian, unlike the chunk sizes:
// tag 132 with 22050 gives 84 04 00 00 56 22 in hex.
void puttag(std::vector<uint8_t>& out, int32_t tag, int32_t value)
{
    out.push_back(static_cast<uint8_t>(tag));
    out.push_back(4);
    for (int32_t i = 3; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// One block through the decoder's arithmetic: the nibbles and the squared error.
int64_t tryblock(const int16_t* x, int32_t predictor, int32_t scale, int16_t h[2], uint8_t nibbles[kBlockFrames])
{
    int32_t h1 = h[0], h2 = h[1];
    int64_t error = 0;
    for (int32_t i = 0; i < kBlockFrames; ++i) {
        // Kept in 256ths of a sample until the shift by 8 below, so that the fraction takes part
        // in the rounding.
        int32_t predicted = kCoef[predictor][0] * h1 + kCoef[predictor][1] * h2;
        // s = (predicted + ((n * 4096) >> scale) * 256) >> 8
        double step = 4096.0 / (1 << scale);
        int32_t best = 0;
        int64_t bestError = std::numeric_limits<int64_t>::max();
        int32_t guess = std::clamp(static_cast<int32_t>(std::lround((x[i] - predicted / 256.0) / step)), -8, 7);
        // The shift by 8 rounds down while the guess rounds to nearest, so the neighbours of the
        // guess are tried as well.
        for (int32_t n = std::max(-8, guess - 1); n <= std::min(7, guess + 1); ++n) {
            int32_t s = (predicted + ((n * 4096) >> scale) * 256) >> 8;
            int64_t e = static_cast<int64_t>(s) - x[i];
            // A result outside 16 bits is charged a huge error, so any neighbour within range is
            // preferred to it.
            if (s < -32768 || s > 32767) e = std::numeric_limits<int32_t>::max();
            if (e * e < bestError) {
                bestError = e * e;
                best = n;
            }
        }
        int32_t s = static_cast<int16_t>((predicted + ((best * 4096) >> scale) * 256) >> 8);
        error += bestError;
        nibbles[i] = static_cast<uint8_t>(best & 15);
        h2 = h1;
        h1 = s;
    }
    // The history passed in is overwritten with the last two decoded samples; a caller that is
    // only trying out a pair must pass a copy.
    h[0] = static_cast<int16_t>(h1);
    h[1] = static_cast<int16_t>(h2);
    return error;
}

// A sine with a ramp of a hundredth of a second at both ends against clicks. A frequency of 0
// gives silence, which serves as a rest.
std::vector<int16_t> note(double freq, int32_t frames, int32_t rate, double amplitude)
{
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        double envelope = std::min(1.0, std::min(i, frames - i) / (rate * 0.01));
        out[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(amplitude * envelope * std::sin(2 * M_PI * freq * i / rate)));
    }
    return out;
}

} // namespace

// The size counts the tag and the size field too, so an empty body gives 8. Exactly four
// characters of the tag are copied, without the terminator of a string literal.
void stream_chunk(std::vector<uint8_t>& out, const char tag[4], const std::vector<uint8_t>& body)
{
    out.insert(out.end(), tag, tag + 4);
    put_le32(out, static_cast<uint32_t>(8 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

void stream_header(std::vector<uint8_t>& out, const StreamHeaderSpec& desc)
{
    // These four bytes are bytes 8 to 11 of the chunk, so the tag list normally starts at byte 12.
    // With listAt16, body[3] is byte 11 of the chunk, and four more zeros move the list to byte
    // 16.
    std::vector<uint8_t> body(4, 0);
    if (desc.listAt16) {
        body[3] = 2;
        body.insert(body.end(), 4, 0);
    }
    puttag(body, 129, desc.bits);
    puttag(body, 130, desc.channels);
    puttag(body, 131, desc.compression);
    puttag(body, 132, desc.rate);
    // Zero is a valid total and is written; only a negative one leaves the tag out.
    if (desc.total >= 0) puttag(body, 133, desc.total);
    for (const auto& [tag, value] : desc.more)
        puttag(body, tag, value);
    body.push_back(kTagEnd);
    stream_chunk(out, "SCHl", body);
}

void stream_count(std::vector<uint8_t>& out, int32_t chunks)
{
    std::vector<uint8_t> body;
    put_le32(body, static_cast<uint32_t>(chunks));
    stream_chunk(out, "SCCl", body);
}

// The frame count is passed in because the length of the data doesn't give it for compressed
// samples, whose last block may be padded.
void stream_data(std::vector<uint8_t>& out, int32_t frames, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> body;
    put_le32(body, static_cast<uint32_t>(frames));
    body.insert(body.end(), data.begin(), data.end());
    stream_chunk(out, "SCDl", body);
}

void stream_end(std::vector<uint8_t>& out)
{
    stream_chunk(out, "SCEl", {});
}

std::vector<uint8_t> stream_pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples)
        put_le16(out, static_cast<uint16_t>(s));
    return out;
}

// Each call starts from a silent history, so a buffer can be decoded without the one before it.
// Empty input gives just the 8 history bytes; 30 samples take two blocks, 8 + 2 * 15 = 38 bytes.
std::vector<uint8_t> stream_adpcm7(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out(8, 0); // the history starts at silence
    int16_t h[2] = {0, 0};
    for (size_t at = 0; at < samples.size(); at += kBlockFrames) {
        int16_t x[kBlockFrames] = {};
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at),
                    std::min<size_t>(kBlockFrames, samples.size() - at), x);
        int64_t best = std::numeric_limits<int64_t>::max();
        int32_t bestPredictor = 0, bestScale = 0;
        for (int32_t predictor = 0; predictor < 4; ++predictor) {
            // The scale that the largest residual of an open-loop prediction
            // needs (a step of 4096 >> scale), and its neighbours.
            int32_t p1 = h[0], p2 = h[1], largest = 0;
            for (int32_t i = 0; i < kBlockFrames; ++i) {
                // The division rounds towards zero where the decoder's shift rounds down; this
                // value only picks the scales to try, and tryblock does the exact sums.
                largest =
                    std::max(largest, std::abs(x[i] - (kCoef[predictor][0] * p1 + kCoef[predictor][1] * p2) / 256));
                p2 = p1;
                p1 = x[i];
            }
            // Starts at the finest step, 1, and coarsens it until 7 steps reach the residual. For
            // a largest residual of 100 it stops at scale 8, since 7 * 16 = 112, and scales 7 to 9
            // are tried.
            int32_t needed = 12;
            while (needed > 0 && 7 * (4096 >> needed) < largest)
                needed--;
            for (int32_t scale = std::max(0, needed - 1); scale <= std::min(12, needed + 1); ++scale) {
                // A fresh copy for each trial, so that every pair starts from the same history.
                int16_t trial[2] = {h[0], h[1]};
                uint8_t nibbles[kBlockFrames];
                int64_t e = tryblock(x, predictor, scale, trial, nibbles);
                if (e < best) {
                    best = e;
                    bestPredictor = predictor;
                    bestScale = scale;
                }
            }
        }
        uint8_t nibbles[kBlockFrames];
        // Runs the chosen pair again, this time on the real history, which the next block
        // continues from.
        tryblock(x, bestPredictor, bestScale, h, nibbles);
        // Predictor in the high nibble, scale in the low one, which holds it because scales end at
        // 12: predictor 2 with scale 8 gives 0x28.
        out.push_back(static_cast<uint8_t>(bestPredictor << 4 | bestScale));
        for (int32_t i = 0; i < kBlockFrames; i += 2)
            out.push_back(static_cast<uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
    }
    return out;
}

std::vector<uint8_t> demo_music()
{
    constexpr int32_t kRate = 22050;
    constexpr int32_t kNoteFrames = kRate / 4;
    // A little tune in C major, a quarter second a note.
    const double tune[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23,
                           440.00, 349.23, 293.66, 246.94, 261.63, 392.00, 261.63, 0.0};
    std::vector<uint8_t> out;
    // Writes notes first to last - 1 as one stretch with a data chunk per note. The header's total
    // is the sum of the chunks' frames: six notes of 5512 frames give 33072.
    auto pcmstretch = [&](size_t first, size_t last) {
        int32_t frames = static_cast<int32_t>(last - first) * kNoteFrames;
        stream_header(out, StreamHeaderSpec{16, 1, 0, kRate, frames, false, {}});
        stream_count(out, static_cast<int32_t>(last - first));
        for (size_t n = first; n < last; ++n)
            stream_data(out, kNoteFrames, stream_pcm16(note(tune[n], kNoteFrames, kRate, 9000)));
    };
    pcmstretch(0, 6);
    // One stretch of two notes in block ADPCM.
    stream_header(out, StreamHeaderSpec{16, 1, 7, kRate, 2 * kNoteFrames - 2 * kNoteFrames % kBlockFrames, false, {}});
    stream_count(out, 2);
    for (size_t n = 6; n < 8; ++n) {
        // Cuts the note from 5512 to 5488 frames, 196 whole blocks, so no padding is heard between
        // the two notes.
        std::vector<int16_t> samples = note(tune[n], kNoteFrames - kNoteFrames % kBlockFrames, kRate, 9000);
        stream_data(out, static_cast<int32_t>(samples.size()), stream_adpcm7(samples));
    }
    pcmstretch(8, std::size(tune));
    stream_end(out);
    return out;
}

} // namespace devdata
