// The sound data writers: tag lists, banks, music tracks and sequences.
#include "devdata/sound_writer.h"

#include <cmath>

#include "devdata/putle.h"
#include "sound/banks.h"
#include "sound/sequence.h"
#include "sound/tags.h"
#include "sound/track.h"

namespace devdata {

namespace {

// Serialises sound data into byte vectors, where references to data placed later are first written
// as zeros and patched once the position is known. For a bank, layertags turns each layer into
// tags and queues its tables and sample as Pending entries; sound_bank then appends those after
// all patch records and fills in their references. Tag values and these references are big-endian,
// while the bank's own table and the track fields are little-endian. Tracks and sequences are
// built separately: sound_track fills a fixed header and appends its tables, and SoundSeq appends
// events through chained calls.
void put_be32at(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * (3 - i)));
}

void put_le32at(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// Raw bytes win over frames and are passed on unchanged. Otherwise the frame 0x1234 becomes 12 for
// an 8-bit sample, and 34 12 for any other bit depth.
std::vector<uint8_t> sampledata(const SoundSampleDesc& s)
{
    if (!s.raw.empty()) return s.raw;
    std::vector<uint8_t> out;
    for (int16_t v : s.frames) {
        if (s.bits == 8) {
            out.push_back(static_cast<uint8_t>(v >> 8));
        } else {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    }
    return out;
}

// A table or a sample waiting for its place: where its reference lies.
struct Pending {
    // Counts from the start of the tag list while layertags runs. sound_bank adds the list's
    // position, after which it counts from the bank start.
    size_t reference;
    bool fromBankStart; // sample data: offset from the bank start; tables: from the value bytes
    std::vector<uint8_t> bytes;
};

// Appends one layer to the patch's tag list. Tables and sample data can't go into the list itself,
// so they are queued in pending in the order of their references.
void layertags(SoundTags& t, const SoundLayer& layer, std::vector<Pending>& pending)
{
    t.bytes.insert(t.bytes.end(), layer.extra.begin(), layer.extra.end());
    for (auto [tag, value] : layer.params)
        t.tag(tag, value);
    auto table = [&](int32_t tag, const std::vector<uint8_t>& bytes) {
        if (bytes.empty()) return;
        t.tag(tag, 0);
        // tag has just written a 4-byte value, so the last four bytes of the list are the place to
        // patch.
        pending.push_back({t.bytes.size() - 4, false, bytes});
    };
    std::vector<uint8_t> envelope;
    for (auto [duration, level] : layer.envelope) {
        put_le32(envelope, static_cast<uint32_t>(duration));
        put_le32(envelope, static_cast<uint32_t>(level));
    }
    // Counts are given in envelope segments or in table bytes, ahead of the references to the
    // tables. Two envelope segments give the count 2 and a table of four numbers.
    if (!layer.envelope.empty()) t.tag(9, static_cast<int32_t>(layer.envelope.size()));
    if (!layer.tremolo.empty()) t.tag(30, static_cast<int32_t>(layer.tremolo.size()));
    if (!layer.vibrato.empty()) t.tag(33, static_cast<int32_t>(layer.vibrato.size()));
    table(SND_TAG_VOLUMECURVE, layer.volumeCurve);
    table(SND_TAG_PANCURVE, layer.panCurve);
    table(SND_TAG_KEYCURVE, layer.keyCurve);
    table(SND_TAG_ENVELOPE, envelope);
    table(SND_TAG_TREMOLO, layer.tremolo);
    table(SND_TAG_VIBRATO, layer.vibrato);
    // A layer without a sample ends here and gets neither the sample header marker nor the end
    // marker.
    if (!layer.hasSample) return;
    const SoundSampleDesc& s = layer.sample;
    std::vector<uint8_t> data = sampledata(s);
    int32_t frameBytes = s.bits / 8 * s.channels;
    // An explicit count, even 0, is kept. Otherwise 8 bytes of 16-bit stereo give 8 / 4 = 2
    // frames, and a frame size of 0 gives 0 instead of a division by zero. For compressed data the
    // derived number reflects the packed bytes, so the caller has to give the count. This must run
    // before data is moved into pending.
    int32_t count = s.count >= 0 ? s.count : frameBytes > 0 ? static_cast<int32_t>(data.size()) / frameBytes : 0;
    t.marker(TAG_SAMPLEHEADER);
    t.tag(129, s.bits, 1).tag(130, s.channels, 1).tag(131, s.compression, 1);
    t.tag(132, s.rate).tag(133, count).tag(134, s.loopStart).tag(135, s.loopEnd);
    t.tag(136, 0);
    pending.push_back({t.bytes.size() - 4, true, std::move(data)});
    t.tag(145, s.quality, 1).tag(146, s.placement, 1);
    t.marker(TAG_ENDPART);
}

} // namespace

// Writes the tag, the length and then the value with its high byte first: tag 132 with 22050 gives
// 84 04 00 00 56 22. Bytes of the value above the given length are dropped.
SoundTags& SoundTags::tag(int32_t t, int32_t value, int32_t length)
{
    bytes.push_back(static_cast<uint8_t>(t));
    bytes.push_back(static_cast<uint8_t>(length));
    for (int32_t i = length - 1; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    return *this;
}

SoundTags& SoundTags::raw(int32_t t, const std::vector<uint8_t>& value)
{
    bytes.push_back(static_cast<uint8_t>(t));
    // A length byte of 255 announces the long form, so a value of exactly 255 bytes has to use it
    // too. 300 bytes are written as FF 00 00 01 2C.
    if (value.size() >= 255) {
        bytes.push_back(255);
        bytes.resize(bytes.size() + 4);
        put_be32at(bytes, bytes.size() - 4, static_cast<uint32_t>(value.size()));
    } else {
        bytes.push_back(static_cast<uint8_t>(value.size()));
    }
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
}

// A marker is a single byte, with no length or value after it.
SoundTags& SoundTags::marker(int32_t m)
{
    bytes.push_back(static_cast<uint8_t>(m));
    return *this;
}

SoundTags& SoundTags::end()
{
    return marker(TAG_END);
}

// Works in two passes: first all patch records with their tag lists, then the queued tables and
// samples. The positions of the second group are known only when the last list has been written.
SoundBankImage sound_bank(const std::vector<SoundPatchDesc>& patches, int32_t kind)
{
    SoundBankImage image;
    std::vector<uint8_t>& out = image.bytes;
    uint32_t table = kind == 4 ? SND_BANK_TABLE4 : SND_BANK_TABLE;
    out.assign(table + 4 * patches.size(), 0);
    out[SND_BANK_KIND] = static_cast<uint8_t>(kind);
    out[SND_BANK_ENTRIES] = static_cast<uint8_t>(patches.size());
    out[SND_BANK_ENTRIES + 1] = static_cast<uint8_t>(patches.size() >> 8);

    std::vector<Pending> pending;
    for (size_t i = 0; i < patches.size(); ++i) {
        const SoundPatchDesc& p = patches[i];
        if (p.empty) {
            // Keeps patchAt in step with the patch numbers. The entry in the table stays 0, which
            // no real patch can have because the records lie behind the table.
            image.patchAt.push_back(0);
            continue;
        }
        uint32_t at = static_cast<uint32_t>(out.size());
        uint32_t entry = table + 4 * static_cast<uint32_t>(i);
        // The offset counts from the entry itself, not from the bank start. With the table at 12
        // and two patches, the first record lies at 20 and its entry holds 20 - 12 = 8.
        put_le32at(out, entry, at - entry);
        image.patchAt.push_back(at);
        out.resize(out.size() + (p.longHead ? SND_PATCH_LIST8 : SND_PATCH_LIST), 0);
        if (p.longHead) out[at + SND_PATCH_FLAGS] = SND_PATCH_LONGHEAD;
        SoundTags t;
        std::vector<Pending> mine;
        for (const SoundLayer& layer : p.layers)
            layertags(t, layer, mine);
        t.end();
        size_t listAt = out.size();
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
        for (Pending& m : mine) {
            m.reference += listAt;
            pending.push_back(std::move(m));
        }
    }
    for (const Pending& m : pending) {
        // Each table or sample starts at a multiple of 4, whatever the length of the data before
        // it.
        while (out.size() % 4)
            out.push_back(0);
        uint32_t at = static_cast<uint32_t>(out.size());
        out.insert(out.end(), m.bytes.begin(), m.bytes.end());
        // With the value bytes at 40 and the data at 64, a sample stores 64 and a table stores 24.
        uint32_t value = m.fromBankStart ? at : at - static_cast<uint32_t>(m.reference);
        put_be32at(out, m.reference, value);
        (m.fromBankStart ? image.sampleAt : image.tableAt).push_back(at);
    }
    // Written last so that the size includes all appended data and padding.
    put_le32at(out, SND_BANK_SIZE, static_cast<uint32_t>(out.size()));
    return image;
}

// At a quarter of the rate the frames run 0, amp, 0, -amp. The amplitude has to stay within 32767
// for the rounded values to fit 16 bits, and frames must not be negative.
std::vector<int16_t> sound_sineframes(int32_t frames, double freq, int32_t rate, double amp)
{
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amp * std::sin(2 * M_PI * freq * i / rate)));
    return out;
}

std::vector<uint8_t> sound_track(const SoundTrackDesc& d)
{
    std::vector<uint8_t> out(TRK_HEADERBYTES, 0);
    out[TRK_START_MARKER] = static_cast<uint8_t>(d.startMarker);
    out[TRK_WEIGHT] = static_cast<uint8_t>(d.weight);
    auto le16 = [&](uint32_t at, int32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    le16(TRK_LOWER_BASE, d.lowerBase);
    le16(TRK_LOWER_RANGE, d.lowerRange);
    put_le32at(out, TRK_FALL_BASE, static_cast<uint32_t>(d.fallBase));
    le16(TRK_FALL_RANGE, d.fallRange);
    le16(TRK_UPPER_BASE, d.upperBase);
    le16(TRK_UPPER_RANGE, d.upperRange);
    put_le32at(out, TRK_RISE_BASE, static_cast<uint32_t>(d.riseBase));
    le16(TRK_RISE_RANGE, d.riseRange);
    // Any negative patch becomes 0x80, so a patch number of 128 could not be told apart from no
    // part.
    for (uint32_t i = 0; i < TRK_PARTS; ++i)
        out[TRK_PATCHES + i] = d.patches[i] < 0 ? 0x80 : static_cast<uint8_t>(d.patches[i]);
    for (uint32_t n = 0; n < TRK_MARKERS; ++n) {
        const SoundTrackMarker& m = d.markers[n];
        uint32_t at = TRK_MARKERTABLE + n * TRK_MARKERBYTES;
        out[at + TRK_MK_PRESENT] = m.present ? 1 : 0;
        out[at + TRK_MK_PATCH] = static_cast<uint8_t>(m.patch);
        le16(at + TRK_MK_ADVANCE, m.advance);
        le16(at + TRK_MK_POSITION, m.position);
        put_le32at(out, at + TRK_MK_RISESTEP, static_cast<uint32_t>(m.riseStep));
        put_le32at(out, at + TRK_MK_FALLTIME, m.fallTime);
    }
    for (uint32_t i = 0; i < 2 * TRK_PARTS; ++i) {
        bool volume = i < TRK_PARTS;
        const std::vector<int8_t>& t = volume ? d.volume[i] : d.bend[i - TRK_PARTS];
        uint32_t field = volume ? TRK_VOLUMETABLES : TRK_BENDTABLES;
        // The offset counts from the start of the volume or bend offset list, not from the single
        // slot. The tables follow each other without gaps, so each offset within a list is
        // TRK_TABLEBYTES more than the one before.
        put_le32at(out, TRK_VOLUMETABLES + 4 * i, static_cast<uint32_t>(out.size()) - field);
        // Short tables are filled up with the default for their kind, and entries past
        // TRK_TABLEBYTES are ignored.
        for (int32_t k = 0; k < TRK_TABLEBYTES; ++k)
            out.push_back(static_cast<uint8_t>(static_cast<size_t>(k) < t.size() ? t[static_cast<size_t>(k)]
                                               : volume                          ? 127
                                                                                 : 64));
    }
    return out;
}

SoundSeq::SoundSeq(SoundSeqHeader header)
{
    if (header == SoundSeqHeader::MD) bytes = {'M', 'D', 0, 0, 0, 0, 0, 0};
    if (header == SoundSeqHeader::MIDx) bytes = {'M', 'I', 'D', 'x'};
}

// The delay takes one byte, so values above 255 lose their high bits. The other event methods all
// end up here.
SoundSeq& SoundSeq::event(int32_t delay, int32_t status, std::initializer_list<int32_t> data)
{
    bytes.push_back(static_cast<uint8_t>(delay));
    bytes.push_back(static_cast<uint8_t>(status));
    for (int32_t d : data)
        bytes.push_back(static_cast<uint8_t>(d));
    return *this;
}

SoundSeq& SoundSeq::noteon(int32_t delay, int32_t channel, int32_t note, int32_t velocity)
{
    return event(delay, SEQ_NOTEON | channel, {note, velocity});
}

SoundSeq& SoundSeq::noteoff(int32_t delay, int32_t channel, int32_t note)
{
    // Note-off carries a second data byte like note-on, and it is fixed at 0.
    return event(delay, SEQ_NOTEOFF | channel, {note, 0});
}

SoundSeq& SoundSeq::control(int32_t delay, int32_t channel, int32_t controller, int32_t value)
{
    return event(delay, SEQ_CONTROL | channel, {controller, value});
}

SoundSeq& SoundSeq::program(int32_t delay, int32_t channel, int32_t program)
{
    return event(delay, SEQ_PROGRAM | channel, {program});
}

SoundSeq& SoundSeq::bend(int32_t delay, int32_t channel, int32_t value)
{
    // Splits the 14-bit value into two 7-bit data bytes, low part first: 8192 gives 0 and 64,
    // 16383 gives 127 and 127.
    return event(delay, SEQ_BEND | channel, {value & 127, value >> 7});
}

SoundSeq& SoundSeq::endsong(int32_t delay)
{
    return event(delay, SEQ_META, {SEQ_ENDOFSONG});
}

} // namespace devdata
