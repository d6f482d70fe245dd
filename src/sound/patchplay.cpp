// Playing a patch: every layer whose key and velocity ranges hold the request
// starts a voice with its pan, volume, envelope, tremolo and vibrato; several
// voices of one play form a group under its last voice.
#include <algorithm>
#include <iterator>

#include "platform/bytes.h"
#include "platform/randstream.h"
#include "sound/bankint.h"
#include "sound/driver.h"

namespace {

constexpr int32_t kMaxLayerVoices = 5; // a voice and its 4 linked slots

// Default value of each layer parameter 0..37.
constexpr int32_t kDefaults[SND_LAYERTAGS] = {
    1, 0, 127, 0, 127, -1, 0, 60, -1,  1, // 0-9
    0, 1, 64,  0, 127, 0,  0, 0,  0,   0, // 10-19
    0, 0, 0,   0, 0,   0,  0, 0,  127, 0, // 20-29
    0, 0, 0,   0, 0,   0,  0, 1,          // 30-37
};

// A new group number: the next of 1..255 that no voice carries.
uint8_t newgroup()
{
    uint8_t g = SND_engine.group;
    for (int32_t tries = 0; tries < 255; ++tries) {
        // Numbers run from 1 to 255 and wrap past 0, so 255 is followed by 1. The 255 tries visit
        // each number once.
        g = static_cast<uint8_t>(g == 255 ? 1 : g + 1);
        bool used = false;
        for (const SoundVoice& v : SND_voices)
            used = used || (v.state != SND_VOICEFREE && v.group == g);
        if (!used) break;
    }
    SND_engine.group = g;
    return g;
}

const uint8_t* table(const SoundBankSlot& b, const PatchLayer& layer, int32_t tag)
{
    // Null stands for a table that is absent or does not fit in the bank, and callers then do
    // without it.
    int64_t at = SND_layertable(layer, tag, b.bytes);
    return at < 0 ? nullptr : b.data + at;
}

// A layer's values come from the bank as they stand: sums and products of them
// keep the 32 bits that the sound engine's arithmetic always kept.
int32_t wrapped(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int32_t randombelow(int32_t n)
{
    // A range of 0 returns 0 without asking the random stream.
    return n != 0 ? static_cast<int32_t>(RAND_rangeof(SND_randomseed, static_cast<uint32_t>(n))) : 0;
}

void* driverbuffer(const SoundBankSlot& b, int32_t patch, uint32_t header)
{
    const BankPatch& p = b.patches[static_cast<size_t>(patch)];
    for (uint32_t i = 0; i < p.samples; ++i) {
        const BankSample& s = b.sampleList[p.firstSample + i];
        // A sample counts only when its placement is 3; otherwise null is returned even though the
        // header matched.
        if (s.header == header) return s.placement == 3 ? s.buffer : nullptr;
    }
    return nullptr;
}

// Frees an allocated voice and its linked slots again.
void freevoice(int32_t slot)
{
    // The links are copied first, so the loop does not depend on what SND_voiceended leaves in the
    // slot.
    uint8_t linked[4];
    std::copy(std::begin(SND_voices[slot].linked), std::end(SND_voices[slot].linked), linked);
    SND_voiceended(slot);
    for (uint8_t l : linked)
        if (l < SND_VOICES) SND_voiceended(l);
}

} // namespace

void SND_layerdefaults(PatchLayer* layer)
{
    std::copy(std::begin(kDefaults), std::end(kDefaults), layer->value);
    // An offset of 0 marks a table as absent, and the header of -1 below marks a layer without a
    // sample, which SND_patchplay skips.
    std::fill(std::begin(layer->at), std::end(layer->at), 0u);
    layer->header = -1;
}

uint32_t SND_layertablebytes(const PatchLayer& layer, int32_t tag)
{
    switch (tag) {
    case SND_TAG_VOLUMECURVE:
    case SND_TAG_PANCURVE:
    case SND_TAG_KEYCURVE:
        return SND_CURVEBYTES;
    case SND_TAG_ENVELOPE: // a segment count the voice's byte cannot hold names no table
        return layer.value[9] >= 1 && layer.value[9] <= 255 ? static_cast<uint32_t>(layer.value[9]) * SND_SEGMENTBYTES
                                                            : 0;
    case SND_TAG_TREMOLO:
        // Only the low byte counts, matching the byte in which SND_layerstart stores the length. A
        // length of 0 or 256 still asks for one readable byte.
        return std::max(1, layer.value[30] & 0xFF);
    case SND_TAG_VIBRATO:
        return std::max(1, layer.value[33] & 0xFF);
    default:
        return 0;
    }
}

int64_t SND_layertable(const PatchLayer& layer, int32_t tag, uint32_t bytes)
{
    uint32_t length = SND_layertablebytes(layer, tag);
    if (layer.at[tag] == 0 || length == 0) return -1;
    // The sum is made in 64 bits so a large offset cannot wrap past the check. At offset 1000 plus
    // 20 with length 128, the table ends at 1148 and is refused in a bank of 1100 bytes.
    int64_t at = static_cast<int64_t>(layer.at[tag]) + layer.value[tag];
    if (at < 0 || at + length > bytes) return -1;
    return at;
}

int32_t SND_layerstart(int32_t bank, int32_t patch, const PatchLayer& layer, const PatchDetune& detune,
                       const SoundRequest* r, VoiceHandle* out)
{
    const int32_t* t = layer.value;
    // The voice count includes the main voice, so it has to lie in 1..5 before anything is
    // allocated.
    if (t[11] < 1 || t[11] > kMaxLayerVoices) return SND_BADHANDLE;
    const SoundBankSlot& b = SND_banks[bank];

    int32_t basePan = std::clamp(wrapped(int64_t{t[12]} + randombelow(t[13])), 0, 127);
    VoiceHandle handle;
    int32_t slot = SND_voicealloc(t[5], t[11], t[6], &handle);
    if (slot < 0) return slot;
    SoundVoice& v = SND_voices[slot];
    v.bank = static_cast<uint8_t>(bank);
    v.sample = static_cast<uint16_t>(patch);
    for (uint8_t l : v.linked)
        if (l < SND_VOICES) {
            SND_voices[l].bank = v.bank;
            SND_voices[l].sample = v.sample;
        }

    // Each note above the layer's root key adds 100 cents: root 60, note 64 and no tuning give 0 -
    // (60 - 64) * 100 = 400.
    int32_t cents = wrapped(int64_t{t[16]} - int64_t{wrapped(int64_t{t[7]} - r->note)} * 100);
    if (detune.on) cents = wrapped(int64_t{cents} + detune.cents);
    cents = wrapped(int64_t{cents} + randombelow(t[17]));
    v.cents = static_cast<int16_t>(cents);

    v.basePan = static_cast<uint8_t>(basePan);
    v.pan = r->pan;
    v.panWidth = static_cast<uint8_t>(t[37]);
    v.panCurve = table(b, layer, SND_TAG_PANCURVE);
    // The width scales the distance from the centre at 64: pan 80 with width 2 gives 96, and width
    // 0 puts everything in the centre. The base pan then shifts the result by its own distance
    // from 64.
    int32_t widened = v.panWidth == 1 ? v.pan : 64 + (v.pan - 64) * v.panWidth;
    int32_t p = std::clamp(widened + basePan - 64, 0, 127);
    // Clamping p first keeps the curve index within 0..127. Curve bytes are read as signed, so
    // those of 128 and above end up as 0.
    v.panCurved = static_cast<uint8_t>(std::clamp(v.panCurve ? static_cast<int8_t>(v.panCurve[p]) : p, 0, 127));

    int32_t level = std::clamp(wrapped(int64_t{t[14]} + randombelow(t[15])), -128, 127);
    // Velocity 100 at level 64 gives 6400 / 127 = 50, and a negative level gives silence.
    v.volume = static_cast<uint8_t>(std::clamp(r->velocity * level / 127, 0, 127));
    // Levels carry 16 fraction bits, and equal level and target mean that no fade is under way.
    v.fadeLevel = v.fadeTarget = r->volume << 16;
    v.bend = r->bend;
    v.bendRange = static_cast<int16_t>(wrapped(int64_t{t[10]} * 100));
    v.volumeCurve = table(b, layer, SND_TAG_VOLUMECURVE);
    v.keyCurve = table(b, layer, SND_TAG_KEYCURVE);

    // The envelope: the first segment from the initial level.
    v.envelope = table(b, layer, SND_TAG_ENVELOPE);
    // The cast loses nothing, because SND_layertablebytes gives no table for counts outside
    // 1..255. Without a table the voice uses the hold envelope as its single segment.
    v.segments = v.envelope ? static_cast<uint8_t>(t[9]) : 1;
    if (!v.envelope) v.envelope = SND_holdenvelope;
    v.release = static_cast<int8_t>(t[8]);
    v.segment = 0;
    v.envLevel = std::clamp(t[28], 0, 127) << 16;
    // A segment begins with its duration and then its target, both little-endian 32-bit values.
    auto duration = static_cast<int32_t>(BYTES_le32(v.envelope));
    int32_t target = std::clamp(static_cast<int32_t>(BYTES_le32(v.envelope + 4)), 0, 127) << 16;
    // A duration of zero needs its own case, as it would be the divisor of the step below.
    if (duration == 0) {
        v.envLevel = target; // reached at once; the first tick moves on
        v.envTicks = 0;
        v.envStep = 0;
    } else {
        // A negative duration holds the level: the tick count is so large that the step divides to
        // 0. A fall from 127 to 0 over 100 ticks gives -8323072 / 100 = -83230 a tick.
        v.envTicks = duration < 0 ? 0x7FFFFFFF : duration;
        v.envStep = static_cast<int32_t>((static_cast<int64_t>(target) - v.envLevel) / v.envTicks);
    }

    v.tremolo = table(b, layer, SND_TAG_TREMOLO);
    v.tremoloLength = static_cast<uint8_t>(t[30]);
    // When t[31] is set, the tremolo starts at a random place in its table instead of at the
    // beginning.
    v.tremoloPos = static_cast<uint8_t>(t[31] ? randombelow(v.tremoloLength) : 0);
    v.vibrato = table(b, layer, SND_TAG_VIBRATO);
    v.vibratoLength = static_cast<uint8_t>(t[33]);
    v.vibratoPos = static_cast<uint8_t>(t[35] ? randombelow(v.vibratoLength) : 0);
    v.vibratoDepth = static_cast<int16_t>(t[34]);
    v.requestPitch = r->pitch;
    v.reverbSend = static_cast<uint8_t>(t[19]);
    v.reverbLevel = r->reverb;
    v.pitchFactor = 0;
    // These two calls need the fields set above, and must come before the start record reads
    // v.effective and v.rateFactor.
    SND_voicepitchcalc(slot);
    SND_voicevolumecalc(slot);

    // The divisor is 127 * 127, which removes the scale of two of the three factors: 127 * 127 *
    // 100 / 16129 = 100.
    int32_t send = wrapped(int64_t{wrapped(int64_t{t[19]} * r->reverb)} * SND_reverb.level) / 16129;
    SampleStart start{b.data + layer.header,
                      b.data,
                      b.bytes,
                      driverbuffer(b, patch, static_cast<uint32_t>(layer.header)),
                      t[0],
                      slot,
                      v.panCurved,
                      v.effective,
                      v.rateFactor,
                      send,
                      r->placed ? 1 : 0,
                      r->angle,
                      r->second};
    int32_t result = SND_chanstartsample(&start);
    if (result < 0) {
        // The voice and its links were taken before the start was tried, so a failure has to give
        // them back.
        freevoice(slot);
        return result;
    }
    if (out) *out = handle;
    return slot;
}

int32_t SND_patchplay(int32_t bank, int32_t patch, const SoundRequest* r)
{
    const SoundBankSlot& b = SND_banks[bank];
    const BankPatch& p = b.patches[static_cast<size_t>(patch)];
    if (p.state != SND_PATCHOK) return SND_BADHANDLE;
    uint8_t group = newgroup();
    VoiceHandle started[SND_VOICES];
    int32_t count = 0;
    int32_t result =
        SND_patchwalk(b.data, b.bytes, p.list, true, [&](const PatchLayer& layer, const PatchDetune& d) -> int32_t {
            if (layer.header < 0) return 0; // a layer without a sample has nothing to play
            const int32_t* t = layer.value;
            // Both ends of each range are included. Returning 0 passes over the layer without
            // failing the whole play.
            if (r->velocity < t[1] || r->velocity > t[2] || r->note < t[3] || r->note > t[4]) return 0;
            VoiceHandle h;
            int32_t slot = SND_layerstart(bank, patch, layer, d, r, &h);
            if (slot < 0) return slot;
            if (count < SND_VOICES) started[count++] = h;
            return 0;
        });
    // Only voices that still play count: a later layer may have taken an earlier one's voice.
    int32_t alive = 0;
    // Surviving handles are packed to the front in place; alive never exceeds i, so no unread
    // handle is overwritten.
    for (int32_t i = 0; i < count; ++i)
        if (SND_voiceresolve(started[i]) >= 0) started[alive++] = started[i];
    if (result < 0) {
        // A play is all or nothing: when one layer fails, the voices of earlier layers are stopped
        // and the error is returned.
        for (int32_t i = 0; i < alive; ++i)
            SND_voicestop(started[i]);
        return result;
    }
    if (alive == 0) return SND_NOVOICE;
    // A lone voice gets no group. With three voices the one at index 2 leads, and its handle is
    // the one returned for the whole play.
    if (alive > 1) {
        for (int32_t i = 0; i < alive; ++i) {
            SoundVoice& v = SND_voices[SND_voiceresolve(started[i])];
            v.group = group;
            v.leader = i == alive - 1;
        }
    }
    return started[alive - 1];
}

int32_t SND_playpatch(const SoundRequest* r)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (!r) return SND_BADHANDLE;
    SND_lock();
    int32_t bank = r->bank;
    int32_t result = SND_BADHANDLE;
    // The patch number is checked here because SND_patchplay indexes the list without checking. An
    // empty bank or unknown patch leaves the bad-handle result.
    if (bank < SND_BANKSLOTS && SND_banks[bank].data && r->patch >= 0 &&
        static_cast<size_t>(r->patch) < SND_banks[bank].patches.size())
        result = SND_patchplay(bank, r->patch, r);
    SND_unlock();
    return result;
}
