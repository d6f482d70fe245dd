// Starting a voice's channel: a sample from its header in a bank (placed,
// panned, or on a buffer of the driver), or a stream.
#include <algorithm>

#include "sound/adpcm.h"
#include "sound/driver.h"
#include "sound/mixer.h"
#include "sound/tags.h"

namespace {

// Both start functions turn a request into one MIX_start call: they work out format, compression,
// levels and step, and fill the slot's SND_channels record, which the later volume, pan and rate
// calls depend on. A sample is described by the header in its bank and may be taken by the driver
// instead, in which case the mixer is not started. A stream is described by its format word,
// starts without data and is mixed in software.
constexpr int32_t kFrameCodecHeaderBytes = 8; // the codec's header and the reader's look-ahead

// A result of 0 means that no mixer format fits; both callers test for it before they touch the
// channel record.
int32_t formatcode(int32_t bits, int32_t channels)
{
    if (channels != 1 && channels != 2) return 0;
    if (bits == 16) return channels == 1 ? KERN_FMT_16MONO : KERN_FMT_16STEREO;
    if (bits == 8) return channels == 1 ? KERN_FMT_8MONO : KERN_FMT_8STEREO;
    return 0;
}

int32_t stepof(int32_t rateFactor, int32_t rate)
{
    // Without an output rate the step is 0, which also avoids a division by zero.
    if (SND_output.rate == 0) return 0;
    int64_t step = static_cast<int64_t>(rateFactor) * rate * 16 / SND_output.rate;
    return static_cast<int32_t>(std::clamp<int64_t>(step, 0, KERN_MAXSTEP));
}

// Whether the mixer has a source for this compression, format and play mode.
bool playable(int32_t compression, int32_t format, int32_t playMode, int32_t loopEnd)
{
    bool sixteen = format == KERN_FMT_16MONO || format == KERN_FMT_16STEREO;
    switch (compression) {
    case 0:
        return true;
    case 7:
        return sixteen;
    case 9:
        // The frame codec is mono only and cannot loop.
        return format == KERN_FMT_16MONO && !(playMode == 1 && loopEnd > 0);
    default:
        return false;
    }
}

// Frames of a sample that lie in the bytes available (the frame codec's length is not known).
int32_t framesin(uint64_t bytes, int32_t compression, int32_t bits, int32_t channels)
{
    // The division comes first, so an incomplete ADPCM block at the end counts for nothing. For
    // plain 16-bit stereo a frame takes 16 / 8 * 2 = 4 bytes, so 1000 bytes hold 250 frames. The
    // caller has already refused other bit depths and channel counts, so the divisor is not zero.
    uint64_t frames;
    if (compression == 7)
        frames = bytes / static_cast<uint64_t>(channels == 2 ? ADPCM_STEREOBLOCK : ADPCM_MONOBLOCK) * ADPCM_BLOCKFRAMES;
    else
        frames = bytes / static_cast<uint64_t>(bits / 8 * channels);
    return static_cast<int32_t>(std::min<uint64_t>(frames, INT32_MAX));
}

} // namespace

int32_t SND_chanstartsample(const SampleStart* s)
{
    if (!s || s->slot < 0 || s->slot >= SND_VOICES || !s->bank || !s->header) return SND_BADHANDLE;
    const uint8_t* bankEnd = s->bank + s->bankBytes;
    // The header must start inside the bank; the cursor is given the bank's end along with it.
    if (s->header < s->bank || s->header >= bankEnd) return SND_BADHANDLE;
    TagCursor cursor{s->header, bankEnd};
    SampleHeader h;
    SND_sampleheader(&cursor, &h);

    int32_t count = h.count;
    int32_t loopStart = h.loopStart;
    int32_t loopEnd = h.loopEnd;
    // Play mode 2 starts with no bank data: the count is 0, both loop points are off and the data
    // pointer stays null.
    if (s->playMode == 2) {
        count = 0;
        loopStart = loopEnd = -1;
    }
    bool looping = loopEnd >= 1;
    int32_t format = formatcode(h.bits, h.channels);
    // Refusing here leaves the channel's record as it was; the failures further down come after it
    // has been changed.
    if (format == 0 || !playable(h.compression, format, s->playMode, loopEnd)) return SND_BADFORMAT;

    SoundChannel& c = SND_channels[s->slot];
    c.rate = static_cast<uint16_t>(std::clamp(h.rate, 0, 0xFFFF));
    c.bits = static_cast<uint8_t>(h.bits);
    c.channels = static_cast<uint8_t>(h.channels);
    c.compression = static_cast<uint8_t>(h.compression);
    // Stays 0 if the driver takes the sample or the data offset is refused; the real count is
    // stored just before MIX_start.
    c.count = 0;
    c.panFromVoice = s->placed ? 0 : 1;
    int32_t angle = s->placed ? s->angle : (s->pan - 64) * 256;
    int32_t second = s->placed ? s->second : 0;
    c.angle = static_cast<uint16_t>(angle);

    int32_t left, right;
    if (h.placement == 1) {
        c.kind = SND_KIND_PLACED;
        left = c.left;
        right = c.right;
        SND_panplace(angle, s->volume, &left, &right);
        c.left = static_cast<int8_t>(left);
        c.right = static_cast<int8_t>(right);
    } else {
        // A driver-resident sample (2) plays from the buffer its bank's link created.
        if ((h.placement == 3 || h.placement == 2) && SND_driver.play3d && s->driverBuffer) {
            // Adding 2048, half of 4096, rounds to the nearest hertz: factor 6144 on 11025 Hz is
            // 16537.5 and becomes 16538.
            int32_t hz = static_cast<int32_t>((static_cast<int64_t>(s->rateFactor) * h.rate + 2048) / 4096);
            // A negative answer is not an error for the caller: the code falls through and the
            // same sample is mixed in software.
            if (SND_driver.play3d(s->driverBuffer, s->slot, looping ? 1 : 0, hz, s->volume, s->send, angle, second) >=
                0) {
                c.kind = SND_KIND_DRIVER;
                return 0;
            }
        }
        c.kind = SND_KIND_SOFT;
        if (s->placed)
            SND_panangle(angle, s->volume, &left, &right);
        else
            SND_panlinear(s->pan, s->volume, &left, &right);
    }

    // The sample data lies in the bank; a sample that claims more than the
    // bank holds plays what is there.
    const uint8_t* data = nullptr;
    if (s->playMode != 2) {
        // This check also keeps the subtraction for the remaining bytes from wrapping below zero.
        if (h.offset < 0 || static_cast<uint32_t>(h.offset) >= s->bankBytes) return SND_BADHANDLE;
        data = s->bank + h.offset;
        uint64_t bytes = s->bankBytes - static_cast<uint32_t>(h.offset);
        if (h.compression == 9) {
            // The frame count cannot be checked against the bytes for this codec, so only the
            // minimum size is tested here, and MIX_limit passes on the bank's end after the start.
            if (bytes < kFrameCodecHeaderBytes) return SND_BADHANDLE;
        } else {
            int32_t room = framesin(bytes, h.compression, h.bits, h.channels);
            // A looping sample without a count gets every frame that fits. Otherwise the smaller
            // number wins: a count of 5000 with room for 4000 plays 4000.
            count = count <= 0 && looping ? room : std::min(count, room);
        }
    }
    c.count = count;
    int32_t result = MIX_start(s->slot, format, h.compression, s->playMode, data, count, loopStart, loopEnd, left,
                               right, stepof(s->rateFactor, h.rate), std::clamp(h.quality, 0, 100), s->send);
    if (result == 0 && h.compression == 9 && data) MIX_limit(s->slot, bankEnd);
    return result;
}

int32_t SND_chanstartstream(const StreamStart* s)
{
    if (!s || s->slot < 0 || s->slot >= SND_VOICES) return SND_BADHANDLE;
    // The low two bits are the channel count and the rest selects the coding: 14 is 12 + 2, stereo
    // with compression 7, and 9 is 8 + 1, 8-bit mono. A count of 0 or 3 ends in SND_BADKIND, while
    // 18, stereo with compression 9, is turned down by playable.
    int32_t channels = s->formatWord & 3;
    int32_t compression = 0;
    int32_t bits = 16;
    switch (s->formatWord & ~3) {
    case 12:
        compression = 7;
        break;
    case 16:
        compression = 9;
        break;
    case 8:
        bits = 8;
        break;
    case 0:
        break;
    default:
        return SND_BADFORMAT;
    }
    int32_t format = formatcode(bits, channels);
    if (format == 0) return SND_BADKIND;
    if (!playable(compression, format, 0, -1)) return SND_BADFORMAT;

    SoundChannel& c = SND_channels[s->slot];
    c.rate = static_cast<uint16_t>(std::clamp(s->rate, 0, 0xFFFF));
    c.bits = static_cast<uint8_t>(bits);
    c.channels = static_cast<uint8_t>(channels);
    c.compression = static_cast<uint8_t>(compression);
    c.count = 0;
    c.kind = SND_KIND_SOFT;
    c.panFromVoice = s->placed ? 0 : 1;
    c.angle = static_cast<uint16_t>(s->placed ? s->angle : (s->pan - 64) * 256);
    int32_t left, right;
    if (s->placed)
        SND_panangle(s->angle, s->volume, &left, &right);
    else
        SND_panlinear(s->pan, s->volume, &left, &right);
    return MIX_start(s->slot, format, compression, 0, nullptr, 0, -1, -1, left, right, stepof(s->rateFactor, s->rate),
                     std::clamp(s->quality, 0, 100), s->send);
}
