// Fixture writers and the channel chain for the sound kernel tests.
#include "support/sound_fixtures.h"

#include <cstring>

namespace support {

// Appends the low n bits of value, lowest first. From an empty writer, put(5, 3) and then put(1,
// 1) give the bits 1, 0, 1, 1, which is the byte 0x0D.
void SoundBitWriter::put(uint32_t value, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // With used at 0 the last byte is full or there is none yet, so a zero byte must be added
        // before back() is written.
        if (used == 0) bytes.push_back(0);
        bytes.back() = static_cast<uint8_t>(bytes.back() | ((value >> i) & 1) << used);
        used = (used + 1) & 7;
    }
}

// The list is in stream order, one bit for each element, which suits codes that are written out
// bit by bit.
void SoundBitWriter::bits(std::initializer_list<int> sequence)
{
    for (int b : sequence)
        put(static_cast<uint32_t>(b), 1);
}

std::vector<uint8_t> SoundBitWriter::finish(int32_t spare)
{
    // The unused bits of the last byte are already zero, so the padding needs no work. The result
    // is a copy, and the writer can go on afterwards.
    std::vector<uint8_t> out = bytes;
    out.insert(out.end(), static_cast<size_t>(spare), 0);
    return out;
}

void sound_frameheader(SoundBitWriter& w, int reduced, int t, int g, int m)
{
    // The header is 1 + 4 + 4 + 6 = 15 bits, so the first frame starts at the last bit of the
    // second byte, not on a byte boundary.
    w.put(static_cast<uint32_t>(reduced), 1);
    w.put(static_cast<uint32_t>(t), 4);
    w.put(static_cast<uint32_t>(g), 4);
    w.put(static_cast<uint32_t>(m), 6);
}

void sound_silentframe(SoundBitWriter& w, int reflectionIndex, int p, int pitchGain, int fixedGain)
{
    // The twelve indexes take 4 * 6 + 8 * 5 = 64 bits. An index of 32 or more loses its top bit in
    // the 5-bit fields, so 33 is written there as 1.
    for (int k = 0; k < 4; ++k)
        w.put(static_cast<uint32_t>(reflectionIndex), 6);
    for (int k = 0; k < 8; ++k)
        w.put(static_cast<uint32_t>(reflectionIndex & 31), 5);
    for (int s = 0; s < 4; ++s) {
        w.put(static_cast<uint32_t>(p), 8);
        w.put(static_cast<uint32_t>(pitchGain), 4);
        w.put(static_cast<uint32_t>(fixedGain), 6);
        // One 0 bit stands for each sample of the subframe.
        for (int j = 0; j < FRAME_SUBFRAME; ++j)
            w.put(0, 1);
    }
}

void sound_monoblock(std::vector<uint8_t>& out, int predictor, int scale, const int nibbles[28])
{
    // A mono block is 15 bytes: the header, with predictor 2 and scale 9 giving 0x29, then 28
    // nibbles in pairs, the earlier one in the high half. The mask lets a test pass negative
    // nibbles, so -1 becomes 15.
    out.push_back(static_cast<uint8_t>(predictor << 4 | scale));
    for (int i = 0; i < 28; i += 2)
        out.push_back(static_cast<uint8_t>((nibbles[i] & 15) << 4 | (nibbles[i + 1] & 15)));
}

void sound_stereoblock(std::vector<uint8_t>& out, int predL, int scaleL, int predR, int scaleR, const int left[28],
                       const int right[28])
{
    // A stereo block is 30 bytes. The two predictors share the first byte and the two scales the
    // second, then each byte holds one nibble per channel, left in the high half.
    out.push_back(static_cast<uint8_t>(predL << 4 | predR));
    out.push_back(static_cast<uint8_t>(scaleL << 4 | scaleR));
    for (int i = 0; i < 28; ++i)
        out.push_back(static_cast<uint8_t>((left[i] & 15) << 4 | (right[i] & 15)));
}

std::vector<uint8_t> sound_randomadpcm(int32_t blocks, int32_t channels, uint32_t seed)
{
    SoundNoise noise(seed);
    std::vector<uint8_t> out;
    for (int32_t b = 0; b < blocks; ++b) {
        int nib[2][28];
        for (auto& ch : nib)
            for (int& n : ch)
                n = noise.range(0, 15);
        // Moderate scales keep the sound inside the 16-bit range.
        if (channels == 1)
            sound_monoblock(out, noise.range(0, 3), noise.range(6, 12), nib[0]);
        else
            sound_stereoblock(out, noise.range(0, 3), noise.range(6, 12), noise.range(0, 3), noise.range(6, 12), nib[0],
                              nib[1]);
    }
    return out;
}

// Gives the sample format a source group delivers, for choosing the mixer and resampler. Groups 4
// to 6 use the 16-bit formats like groups 2 and 3. The group must be 0 to 6.
static int32_t formatofgroup(int32_t group)
{
    static const int32_t kFormats[7] = {KERN_FMT_8MONO,  KERN_FMT_8STEREO,  KERN_FMT_16MONO, KERN_FMT_16STEREO,
                                        KERN_FMT_16MONO, KERN_FMT_16STEREO, KERN_FMT_16MONO};
    return kFormats[group];
}

bool sound_start(MixKernelTables& t, SoundChannel& ch, int32_t channel, int32_t group, int32_t mode,
                 const uint8_t* data, int32_t count, int32_t loopStart, int32_t loopEnd, int32_t step, int32_t quality,
                 int32_t left, int32_t right)
{
    // The table has four modes for each group, so group 2 in mode 1 is entry 9. An empty entry
    // returns before the channel is touched.
    KernelSourceSetup setup = t.sourceSetup[4 * group + mode];
    if (!setup) return false;
    ChannelKernels& k = ch.k;
    setup(channel, &k.source, data, count, loopStart, loopEnd, &k.fill, &k.position);
    int32_t f = KERN_formatindex(formatofgroup(group));
    t.mixerSetup[f](&k.main, &k.mix, &k.setLevels);
    // The aux mixer is set up like the main one, but only the main one gets levels here, and
    // sound_mix uses only the main one.
    t.mixerSetup[f](&k.aux, &k.auxMix, &k.auxSetLevels);
    t.resamplerSetup[KERN_qualityclass(quality)][f](&k.resampler, &k.setRate, &k.sourceCount, &k.resample);
    k.setRate(&k.resampler, step > KERN_MAXSTEP ? KERN_MAXSTEP : step);
    k.setLevels(&k.main, left, right);
    ch.active = true;
    return true;
}

// Works backwards from the output: the resampler says how many source frames it needs for n output
// frames, the source fills that many, and the result is resampled and mixed. A fill result of 0
// mixes nothing but leaves the channel active in sound_render.
int32_t sound_mix(MixKernelTables& t, SoundChannel& ch, int32_t n, int32_t offset)
{
    ChannelKernels& k = ch.k;
    int32_t m = k.sourceCount(&k.resampler, n);
    void* source = t.sourceBuffer + KERN_SOURCEFRONT;
    int32_t r = k.fill(&k.source, m, source);
    if (r > 0) {
        // The pointer is passed by address, so the resampler may redirect it, and the mixer must
        // read from wherever it points afterwards.
        void* resampled = t.resampleBuffer;
        k.resample(&k.resampler, n, source, &resampled);
        // An offset of 10 frames becomes 40, or 80 when floatKernels is 1, as float samples are
        // twice as wide.
        k.mix(&k.main, n, resampled, t.mixBuffer + 4 * (offset << t.floatKernels));
    }
    return r;
}

void sound_render(MixKernelTables& t, SoundChannel* channels, int32_t count, int32_t frames, uint8_t* out)
{
    while (frames > 0) {
        int32_t n = frames < KERN_BLOCKFRAMES ? frames : KERN_BLOCKFRAMES;
        for (int32_t c = 0; c < count; ++c) {
            if (channels[c].active && sound_mix(t, channels[c], n, 0) < 0) {
                channels[c].active = false;
                t.endKernels();
            }
        }
        t.selectedOutput(n, t.mixBuffer, out);
        // The mix buffer holds two samples a frame. The kernels add into it, so the next block
        // needs it cleared.
        t.clearMix(t.mixBuffer, 2 * n);
        // outputBytes is the size of a full block. Multiplying before dividing gives a short last
        // block its right share.
        out += static_cast<size_t>(n) * t.outputBytes / KERN_BLOCKFRAMES;
        frames -= n;
    }
}

// A xorshift step. Zero would map to itself for ever, which is why the constructor turns a seed of
// 0 into 1.
uint32_t SoundNoise::next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// range(6, 12) takes the remainder by 7 and adds 6. hi must not be below lo.
int32_t SoundNoise::range(int32_t lo, int32_t hi)
{
    return lo + static_cast<int32_t>(next() % static_cast<uint32_t>(hi - lo + 1));
}

SoundSource::SoundSource(int set, int group, int channels, int mode, const uint8_t* data, int32_t count,
                         int32_t loopStart, int32_t loopEnd, int32_t channel)
    : set(set), channels(channels)
{
    // The set must be installed first, since it fills the table the next line reads. The group and
    // mode must name an entry that has a routine.
    KERN_installset(tables.get(), set);
    tables->sourceSetup[4 * group + mode](channel, &state, data, count, loopStart, loopEnd, &fill, &position);
}

int32_t SoundSource::run(int32_t n, std::vector<double>* out, unsigned char guard)
{
    auto scratch = std::make_unique<SoundScratch>();
    // Samples the kernel does not write keep the guard pattern. All n * channels samples are read
    // back whatever the fill returns, so a test can see where writing stopped.
    std::memset(scratch->bytes, guard, sizeof scratch->bytes);
    int32_t r = fill(&state, n, scratch->data());
    out->clear();
    for (int32_t i = 0; i < n * channels; ++i) {
        if (set) {
            float f;
            std::memcpy(&f, static_cast<uint8_t*>(scratch->data()) + 4 * i, 4);
            out->push_back(f);
        } else {
            int16_t v;
            std::memcpy(&v, static_cast<uint8_t*>(scratch->data()) + 2 * i, 2);
            out->push_back(v);
        }
    }
    return r;
}

SoundStreamQueue::SoundStreamQueue()
{
    nextBuffer = [](KernelStream* s, const uint8_t** data, int32_t* count) -> int32_t {
        auto* self = static_cast<SoundStreamQueue*>(s);
        if (self->queue.empty()) return 1;
        *data = self->queue.front().first->data();
        *count = self->queue.front().second;
        // The end comes from the buffer's real byte size, independent of the count handed out with
        // it. The queue drops only its pointer, so the test must keep the buffers alive.
        self->end = *data + self->queue.front().first->size();
        self->queue.erase(self->queue.begin());
        return 0;
    };
    consumed = [](KernelStream* s, int32_t n) { static_cast<SoundStreamQueue*>(s)->consumedReports.push_back(n); };
}

SoundFeed* sound_feeding = nullptr;

int32_t sound_feed(const uint8_t** data, int32_t* count)
{
    // A feed must be installed in sound_feeding before the first call. Calls that find the queue
    // empty are counted too.
    ++sound_feeding->calls;
    if (sound_feeding->queue.empty()) {
        if (sound_feeding->endWithNull) *data = nullptr;
        return 1;
    }
    *data = sound_feeding->queue.front().first->data();
    *count = sound_feeding->queue.front().second;
    // Without bounded, refillEnd is left as it was.
    if (sound_feeding->bounded) refillEnd = *data + sound_feeding->queue.front().first->size();
    sound_feeding->queue.erase(sound_feeding->queue.begin());
    return 0;
}

} // namespace support
