// Tag lists, the encoding of every bank, patch and sample parameter, and the
// sample header read from one.
#pragma once

#include <cstdint>

enum : int32_t {
    TAG_PAD = 252,
    TAG_SAMPLEHEADER = 253, // a sample header follows
    TAG_ENDPART = 254,      // end of a layer or of a sample header
    TAG_END = 255,
};

// A cursor over a tag list; nothing at or past end is read.
struct TagCursor {
    const uint8_t* at;
    const uint8_t* end;
};

// The next item: 0 at the end of the list (also at a truncated item), 1
// otherwise.  Markers come back as the tag with value 0; a value of up to 4
// bytes is read big-endian (1 to 3 bytes sign-extended), a longer one gives 0;
// valueAddress (may be null) gets the value bytes.
int32_t SND_tagnext(TagCursor* cursor, int32_t* tag, int32_t* value, const uint8_t** valueAddress);

struct SampleHeader {
    int32_t bits;        // 129
    int32_t channels;    // 130
    int32_t compression; // 131
    int32_t rate;        // 132
    int32_t count;       // 133
    int32_t loopStart;   // 134
    int32_t loopEnd;     // 135
    int32_t offset;      // 136: the sample data's offset from the bank start
    int32_t quality;     // 145
    int32_t placement;   // 146
};

// Reads a sample header up to its end marker (or the list's end) with the defaults.
void SND_sampleheader(TagCursor* cursor, SampleHeader* out);
