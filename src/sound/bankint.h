// Inside the bank code: a patch layer's parameters and the walk over a patch's
// tag list that the link (to check it) and the play (to start it) share.
#pragma once

#include <cstdint>

#include "platform/randstream.h"
#include "sound/banks.h"
#include "sound/engine.h"
#include "sound/tags.h"

constexpr int32_t SND_LAYERTAGS = 38; // parameters 0..37

struct PatchLayer {
    int32_t value[SND_LAYERTAGS];
    uint32_t at[SND_LAYERTAGS]; // offset of the value bytes from the bank start; 0 = not given
    int32_t header;             // offset of the sample header's tag list, -1 = none
};

void SND_layerdefaults(PatchLayer* layer);

// The bytes a table tag of the layer names (0 for other tags).
uint32_t SND_layertablebytes(const PatchLayer& layer, int32_t tag);
// The bank offset of a table the layer names, or -1 when it does not name
// one or the table does not lie inside bytes.
int64_t SND_layertable(const PatchLayer& layer, int32_t tag, uint32_t bytes);

// The tag-36 draw of one play, added to every later layer.
struct PatchDetune {
    bool on;
    int32_t cents;
};

// Walks the tag list at list of a bank of bytes; every layer end (marker 254,
// or the end of the list) calls onLayer(layer, detune), which answers 0 to go
// on or an error to stop.  draw: tag 36 draws its random value as it is read.
// 0, onLayer's error, or -8 when the list runs past the bank (an item cut off
// or no end byte).
template <typename F>
int32_t SND_patchwalk(const uint8_t* bank, uint32_t bytes, uint32_t list, bool draw, F onLayer);

// Starts the voice of one layer (with the lock held): the voice's slot, or an error.
int32_t SND_layerstart(int32_t bank, int32_t patch, const PatchLayer& layer, const PatchDetune& detune,
                       const SoundRequest* request, VoiceHandle* out);

// ---------------------------------------------------------------------------------------

template <typename F>
int32_t SND_patchwalk(const uint8_t* bank, uint32_t bytes, uint32_t list, bool draw, F onLayer)
{
    if (list >= bytes) return SND_BADHANDLE;
    TagCursor cursor{bank + list, bank + bytes};
    PatchLayer layer;
    SND_layerdefaults(&layer);
    PatchDetune detune{false, 0};
    int32_t tag, value;
    const uint8_t* address;
    while (SND_tagnext(&cursor, &tag, &value, &address)) {
        if (tag == TAG_SAMPLEHEADER) {
            layer.header = static_cast<int32_t>(cursor.at - bank);
        } else if (tag == TAG_ENDPART) {
            int32_t result = onLayer(layer, detune);
            if (result != 0) return result;
            SND_layerdefaults(&layer);
        } else if (tag < SND_LAYERTAGS) {
            layer.value[tag] = value;
            layer.at[tag] = static_cast<uint32_t>(address - bank);
            if (tag == SND_TAG_DETUNEALL && draw && value != 0) {
                detune.on = true;
                detune.cents = static_cast<int32_t>(RAND_rangeof(SND_randomseed, static_cast<uint32_t>(value)));
            }
        }
    }
    // Only an end byte inside the bank ends the list well.
    if (cursor.at >= cursor.end || *cursor.at != TAG_END) return SND_BADHANDLE;
    return onLayer(layer, detune);
}
