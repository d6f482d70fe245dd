// The mixer channels: set-up, channel start, levels with their ramps, rate,
// stop, and the block loop that renders every active channel into the
// driver's buffer.
#include <algorithm>
#include <cstring>

#include "sound/engine.h"
#include "sound/mixer.h"

// These functions keep the channel states and render them block by block. MIX_setup has to come
// first, because MIX_start refuses and MIX_render writes nothing until it has run. MIX_start binds
// a source, a resampler and two mixers to a slot. For each block the channel's source is filled,
// resampled and added to the shared mix buffer, then the output stage converts the sum and the
// buffer is cleared. Level changes only set targets, which rendering approaches one step a frame.
MixChannel MIX_channels[KERN_CHANNELS];
MixKernelTables MIX_tables;

namespace {

bool g_setup = false;
MixVoiceEnded g_ended = nullptr;
int32_t g_groups[KERN_CHANNELS]; // source group of each started channel

bool validslot(int32_t slot)
{
    return slot >= 0 && slot < KERN_CHANNELS;
}

int8_t level8(int32_t level)
{
    return static_cast<int8_t>(std::clamp(level, -127, 127));
}

// A stereo frame takes 4 bytes with the integer kernels and 8 with the floating-point ones, so
// offset 10 lies at byte 40 or 80.
uint8_t* mixat(int32_t offset)
{
    return MIX_tables.mixBuffer + 4 * (offset << MIX_tables.floatKernels);
}

void sendlevels(MixChannel& ch)
{
    // With levels 100 and 60 and a send of 64, the average is 80 and the reverb level 80 * 64 >> 7
    // = 40. Opposite levels such as 127 and -127 cancel to no send.
    ch.reverbLevel = static_cast<int8_t>((((ch.left + ch.right) >> 1) * ch.send) >> 7);
    ch.k.auxSetLevels(&ch.k.aux, ch.reverbLevel, ch.reverbLevel);
}

void setlevels(MixChannel& ch)
{
    // This has to follow each change of left or right: with the floating-point set the call also
    // replaces k.mix by a routine fitted to the new levels.
    ch.k.setLevels(&ch.k.main, ch.left, ch.right);
    sendlevels(ch);
}

void settargets(MixChannel& ch, int32_t left, int32_t right)
{
    ch.targetLeft = level8(left);
    ch.targetRight = level8(right);
    // A side already at its target gets -1 here, which does no harm because ramp moves only sides
    // that differ.
    ch.stepLeft = static_cast<int8_t>(ch.targetLeft > ch.left ? 1 : -1);
    ch.stepRight = static_cast<int8_t>(ch.targetRight > ch.right ? 1 : -1);
}

// Mixes n frames of a channel at a frame offset of the block; the fill's result.
int32_t mixframes(int32_t slot, int32_t n, int32_t offset)
{
    ChannelKernels& k = MIX_channels[slot].k;
    // The resampler tells how many source frames are needed to make n output frames.
    int32_t m = k.sourceCount(&k.resampler, n);
    void* source = MIX_tables.sourceBuffer + KERN_SOURCEFRONT;
    int32_t r = k.fill(&k.source, m, source);
    if (r > 0) {
        // The address of out is passed, so the resampler can point it elsewhere; the code after it
        // must use out and not resampleBuffer.
        void* out = MIX_tables.resampleBuffer;
        k.resample(&k.resampler, n, source, &out);
        k.mix(&k.main, n, out, mixat(offset));
        if (MIX_tables.afterChannel) MIX_tables.afterChannel(slot, out, n, offset);
    }
    return r;
}

// Moves the levels toward their targets one step a frame, mixing each frame
// at its own levels; the frames done.
int32_t ramp(int32_t slot, int32_t offset, int32_t frames)
{
    MixChannel& ch = MIX_channels[slot];
    int32_t done = 0;
    // Going from 10/5 to 13/4 takes three frames, and the right side stops moving after the first.
    // A frame the source cannot fill ends the loop and is not counted.
    while ((ch.left != ch.targetLeft || ch.right != ch.targetRight) && done < frames) {
        if (ch.left != ch.targetLeft) ch.left = static_cast<int8_t>(ch.left + ch.stepLeft);
        if (ch.right != ch.targetRight) ch.right = static_cast<int8_t>(ch.right + ch.stepRight);
        setlevels(ch);
        if (mixframes(slot, 1, offset + done) <= 0) break;
        done++;
    }
    return done;
}

// Fades a channel out from offset on (inside the block), ends it and reports the voice ended.
void endchannel(int32_t slot, int32_t offset)
{
    MixChannel& ch = MIX_channels[slot];
    // From full level the fade needs 127 frames at one step each, and it is cut at the end of the
    // block.
    settargets(ch, 0, 0);
    ramp(slot, offset, KERN_BLOCKFRAMES - offset);
    MIX_tables.endKernels();
    // The channel is marked inactive before the callback, which runs with the engine lock held.
    ch.active = 0;
    if (g_ended) g_ended(slot);
}

void block(int32_t n, uint8_t* out)
{
    for (int32_t slot = 0; slot < KERN_CHANNELS; ++slot) {
        if (!MIX_channels[slot].active) continue;
        int32_t r = ramp(slot, 0, n);
        // Whatever the ramp left is mixed in one go at steady levels. If the source failed during
        // the ramp, this call asks it again, and only a negative result ends the channel; zero
        // keeps it active and silent.
        if (r < n && mixframes(slot, n - r, r) < 0) endchannel(slot, r);
    }
    // This hook must run before the output stage so that what it adds, such as the reverb return,
    // is heard in the same block.
    if (MIX_tables.afterBlock) MIX_tables.afterBlock(n);
    MIX_tables.selectedOutput(n, MIX_tables.mixBuffer, out);
    MIX_tables.clearMix(MIX_tables.mixBuffer, 2 * n);
}

// The source group and the kernel format of a channel's sound.
int32_t kernelformat(int32_t group, int32_t format)
{
    switch (group) {
    case KERN_GROUP_ADPCMMONO:
    case KERN_GROUP_FRAMECODEC:
        return KERN_FMT_16MONO;
    case KERN_GROUP_ADPCMSTEREO:
        return KERN_FMT_16STEREO;
    default:
        return format;
    }
}

} // namespace

void MIX_setup(uint32_t formatWord, MixVoiceEnded ended)
{
    SND_lock();
    // The kernel set goes in first: the output choice and the clearing below both use pointers it
    // installs.
    KERN_installbymmx(&MIX_tables);
    KERN_selectoutput(&MIX_tables, formatWord);
    g_ended = ended;
    MIX_tables.channelDone = ended;
    for (MixChannel& ch : MIX_channels)
        ch.active = 0;
    MIX_tables.clearMix(MIX_tables.mixBuffer, 2 * KERN_BLOCKFRAMES);
    // The hook has to run before MIX_reverbinstall(false) sets it to null. That call takes the
    // lock again, so the lock must allow nesting.
    if (MIX_tables.afterSetup) MIX_tables.afterSetup();
    MIX_reverbinstall(false);
    g_setup = true;
    SND_unlock();
}

void MIX_setformat(uint32_t formatWord)
{
    SND_lock();
    KERN_selectoutput(&MIX_tables, formatWord);
    SND_unlock();
}

int32_t MIX_start(int32_t slot, int32_t format, int32_t compression, int32_t playMode, const uint8_t* data,
                  int32_t count, int32_t loopStart, int32_t loopEnd, int32_t left, int32_t right, int32_t step,
                  int32_t quality, int32_t send)
{
    if (!validslot(slot)) return SND_BADHANDLE;
    int32_t group = KERN_sourcegroup(format, compression);
    int32_t mode = KERN_sourcemode(playMode, loopEnd);
    int32_t f = KERN_formatindex(kernelformat(group, format));
    if (group < 0 || mode < 0 || f < 0) return SND_BADFORMAT;
    SND_lock();
    KernelSourceSetup setup = g_setup ? MIX_tables.sourceSetup[4 * group + mode] : nullptr;
    if (!setup) {
        // No routine plays this sound (the frame codec has no looped form).
        SND_unlock();
        return SND_BADFORMAT;
    }
    MixChannel& ch = MIX_channels[slot];
    // A sound still playing in the slot is dropped here without a fade or an ended callback. The
    // reset must precede the set-up calls, which store addresses inside this channel.
    ch = MixChannel{};
    ChannelKernels& k = ch.k;
    setup(slot, &k.source, data, count, loopStart, loopEnd, &k.fill, &k.position);
    MIX_tables.mixerSetup[f](&k.main, &k.mix, &k.setLevels);
    MIX_tables.mixerSetup[f](&k.aux, &k.auxMix, &k.auxSetLevels);
    MIX_tables.resamplerSetup[KERN_qualityclass(quality)][f](&k.resampler, &k.setRate, &k.sourceCount, &k.resample);
    k.setRate(&k.resampler, std::clamp(step, 0, KERN_MAXSTEP));
    // Level and target start equal, so a new sound begins at its level without a ramp.
    ch.left = ch.targetLeft = level8(left);
    ch.right = ch.targetRight = level8(right);
    ch.stepLeft = ch.stepRight = 1;
    ch.send = static_cast<uint8_t>(std::clamp(send, 0, 127));
    setlevels(ch);
    g_groups[slot] = group;
    ch.active = 1;
    SND_unlock();
    return 0;
}

void MIX_limit(int32_t slot, const uint8_t* end)
{
    if (!validslot(slot)) return;
    SND_lock();
    // The group is checked because source.frame is used only for frame-codec channels.
    if (MIX_channels[slot].active && g_groups[slot] == KERN_GROUP_FRAMECODEC)
        KERN_framelimit(&MIX_channels[slot].k.source.frame, end);
    SND_unlock();
}

void MIX_levels(int32_t slot, int32_t left, int32_t right)
{
    if (!validslot(slot)) return;
    SND_lock();
    MixChannel& ch = MIX_channels[slot];
    if (ch.active) {
        settargets(ch, left, right);
        // The current levels have not moved yet; later ramp steps refresh the send as they go.
        sendlevels(ch);
    }
    SND_unlock();
}

void MIX_reverbsend(int32_t slot, int32_t send)
{
    if (!validslot(slot)) return;
    SND_lock();
    MixChannel& ch = MIX_channels[slot];
    if (ch.active) {
        ch.send = static_cast<uint8_t>(std::clamp(send, 0, 127));
        sendlevels(ch);
    }
    SND_unlock();
}

void MIX_rate(int32_t slot, int32_t step)
{
    if (!validslot(slot)) return;
    SND_lock();
    ChannelKernels& k = MIX_channels[slot].k;
    if (MIX_channels[slot].active) k.setRate(&k.resampler, std::clamp(step, 0, KERN_MAXSTEP));
    SND_unlock();
}

int32_t MIX_position(int32_t slot)
{
    if (!validslot(slot)) return -1;
    SND_lock();
    ChannelKernels& k = MIX_channels[slot].k;
    int32_t position = MIX_channels[slot].active && k.position ? k.position(&k.source) : -1;
    SND_unlock();
    return position;
}

void MIX_stop(int32_t slot)
{
    if (!validslot(slot)) return;
    SND_lock();
    // The fade is added at the start of the mix buffer, between blocks, and is heard in the next
    // one rendered.
    if (MIX_channels[slot].active) endchannel(slot, 0);
    SND_unlock();
}

bool MIX_active(int32_t slot)
{
    if (!validslot(slot)) return false;
    SND_lock();
    bool active = MIX_channels[slot].active != 0;
    SND_unlock();
    return active;
}

void MIX_render(void* buffer, int32_t frames)
{
    SND_lock();
    if (g_setup && buffer) {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        while (frames > 0) {
            int32_t n = std::min(frames, KERN_BLOCKFRAMES);
            block(n, out);
            // outputBytes describes a full block, so 100 frames of 16-bit stereo advance 100 *
            // 1024 / 256 = 400 bytes.
            out += static_cast<size_t>(n) * MIX_tables.outputBytes / KERN_BLOCKFRAMES;
            frames -= n;
        }
    }
    SND_unlock();
}
