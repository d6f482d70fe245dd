// Writes the sound engine's data: tag lists, patch layers with their sample
// headers, tables and sample data, bank images of both kinds, music-track
// images and sequences.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace devdata {

// A tag list, item by item (values big-endian, as the engine reads them).
struct SoundTags {
    std::vector<uint8_t> bytes;

    // A tag with a value of `length` bytes (length 1..4).
    SoundTags& tag(int32_t t, int32_t value, int32_t length = 4);
    // A tag with raw value bytes; 255 bytes or more take the long length form.
    SoundTags& raw(int32_t t, const std::vector<uint8_t>& value);
    SoundTags& marker(int32_t m); // 252, 253 or 254
    SoundTags& end();
};

// One sample: its header's fields and its data.
struct SoundSampleDesc {
    int32_t bits = 16;
    int32_t channels = 1;
    int32_t compression = 0;
    int32_t rate = 22050;
    int32_t count = -1; // -1: the frames the data hold
    int32_t loopStart = -1;
    int32_t loopEnd = -1;
    int32_t quality = 50;
    int32_t placement = 0;
    std::vector<int16_t> frames; // 16-bit values (8-bit samples keep the high byte)
    std::vector<uint8_t> raw;    // used instead of frames when not empty (compressed data)
};

// One patch layer: parameter tags 0..37 (not the tables), its tables and its sample.
struct SoundLayer {
    std::vector<std::pair<int32_t, int32_t>> params; // tag, value (4 bytes)
    std::vector<uint8_t> extra;                      // raw tag-list bytes written before the params
    std::vector<uint8_t> volumeCurve, panCurve, keyCurve, tremolo, vibrato; // empty = none
    std::vector<std::pair<int32_t, int32_t>> envelope;                      // segments (duration, level); empty = none
    bool hasSample = true;
    SoundSampleDesc sample;
};

struct SoundPatchDesc {
    bool empty = false;    // an entry offset of 0
    bool longHead = false; // the tag list starts at 8
    std::vector<SoundLayer> layers;
};

// Where the writer put things, for tests that damage them.
struct SoundBankImage {
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> patchAt;  // each patch record (0 = empty)
    std::vector<uint32_t> sampleAt; // each sample's data, in layer order
    std::vector<uint32_t> tableAt;  // each table, in layer order
};

// A bank image: kind 4 puts the entry table at 20, any other kind at 12.
SoundBankImage sound_bank(const std::vector<SoundPatchDesc>& patches, int32_t kind = 0);

// 16-bit mono frames: a sine of freq Hz at rate with amplitude amp; a constant.
std::vector<int16_t> sound_sineframes(int32_t frames, double freq, int32_t rate, double amp);

// ---- music tracks -------------------------------------------------------------------------

struct SoundTrackMarker {
    bool present = false;
    int32_t patch = -1;
    int32_t advance = 0;
    int32_t position = 0;
    int32_t riseStep = 0;  // 16.16 per tick
    uint32_t fallTime = 0; // (value * 33) >> 16 ticks
};

struct SoundTrackDesc {
    int32_t startMarker = 255;
    int32_t weight = 0;
    int32_t lowerBase = 0, lowerRange = 0;
    int32_t fallBase = 1, fallRange = 0;
    int32_t upperBase = 0, upperRange = 0;
    int32_t riseBase = 1, riseRange = 0;
    int32_t patches[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // negative = no part
    SoundTrackMarker markers[16];
    std::vector<int8_t> volume[8], bend[8]; // 512 entries each; empty = all 127 (volume) or 64 (bend)
};

std::vector<uint8_t> sound_track(const SoundTrackDesc& desc);

// ---- sequences ---------------------------------------------------------------------------

enum class SoundSeqHeader { None, MD, MIDx };

struct SoundSeq {
    std::vector<uint8_t> bytes;

    explicit SoundSeq(SoundSeqHeader header = SoundSeqHeader::None);
    SoundSeq& noteon(int32_t delay, int32_t channel, int32_t note, int32_t velocity);
    SoundSeq& noteoff(int32_t delay, int32_t channel, int32_t note);
    SoundSeq& control(int32_t delay, int32_t channel, int32_t controller, int32_t value);
    SoundSeq& program(int32_t delay, int32_t channel, int32_t program);
    SoundSeq& bend(int32_t delay, int32_t channel, int32_t value); // 0..16383
    SoundSeq& endsong(int32_t delay = 0);
    // Any event: delay, status and the data bytes.
    SoundSeq& event(int32_t delay, int32_t status, std::initializer_list<int32_t> data);
};

} // namespace devdata
