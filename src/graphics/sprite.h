// Sprite sets and the move scripts of sprite figures.  A sprite set is an
// entry of the sprite archive: a sequence table of move scripts, the frame
// words of the figures (animation x 8 + view direction) and the frame records
// with their pixel data.  The entry's bytes are used in place and never
// written: its offsets are checked once when the set is first loaded and
// resolved against the entry on every access.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct DisplayLayer;
struct DisplayObject;
struct Viewport;

constexpr uint32_t SPR_TAGSET = 0x54537072;   // 'rpST': a sprite set
constexpr uint32_t SPR_TAGOTHER = 0x544D6F74; // 'toMT': the other kind
constexpr uint32_t SPR_HEADERBYTES = 36;
constexpr uint32_t SPR_FRAMEBYTES = 16; // one frame record
constexpr uint32_t SPR_SELECTORS = 3;   // registers for selectors 0, 1, 2
constexpr uint32_t SPR_LOADEDSETS = 80; // sets loaded at once
// The display-object types of the sprite figures: upright, lying flat.
constexpr uint16_t SPR_UPRIGHT = 6;
constexpr uint16_t SPR_FLAT = 11;

// Header offsets.
constexpr uint32_t SPR_AT_TAG = 0;
constexpr uint32_t SPR_AT_BUFFER = 8; // the figures' frame-buffer size in pixels
constexpr uint32_t SPR_AT_SEQUENCES = 12;
constexpr uint32_t SPR_AT_SPARE = 16;
constexpr uint32_t SPR_AT_FRAMEWORDS = 20;
constexpr uint32_t SPR_AT_FRAMES = 24;
constexpr uint32_t SPR_AT_FIXUP = 28; // the frame base of the other kind
constexpr uint32_t SPR_AT_DATA = 32;

// Script flag bits of the object record.
constexpr uint8_t SPR_RUNNING = 0x01;
constexpr uint8_t SPR_STARTED = 0x02;
constexpr uint8_t SPR_SIGNALS = 0x3C; // bits 2-5

// The result of SPR_setrandomanimation and SPR_cachelookup.
constexpr uint32_t SPR_STARTEDRANDOM = 2;
constexpr uint32_t SPR_NOTSTARTED = 3;

// A loaded set: where its entry lies and its tables as offsets from the
// entry's start, all checked against the entry's size when it was loaded.
struct SpriteSet {
    const uint8_t* data; // null: the record is free
    uint32_t size;
    ArchiveHandle archive;
    int32_t entry;
    uint32_t tag;
    uint32_t fixedup; // the "fixed up" flag of the entry, kept here
    uint32_t buffersize;
    uint32_t sequences; // the count word, then count {id, offset}
    uint32_t sequencecount;
    uint32_t framewords; // 16-bit frame words up to the end of the entry
    uint32_t framewordcount;
    uint32_t frames; // 'rpST': the first frame record
    uint32_t framecount;
    uint32_t fixfirst; // 'rpST': records whose pixel data are resolved
    uint32_t fixcount;
    uint32_t dataarea; // 'rpST': where the frames' pixel data are counted from
    uint8_t reported;  // an unknown script code has been reported
};

// The animation state at the start of a sprite figure's instance.
struct SpriteScript {
    const SpriteSet* set;
    uint32_t sequence; // offset of the current sequence in the set; 0 while none runs
    uint16_t position; // the next code is word position + 1
    int16_t remaining; // game ticks left on the current frame
    uint16_t duration; // ticks each frame code shows
    uint16_t spare;    // cleared on a set change
    int16_t elapsed;   // ticks since the sequence started or jumped
    uint16_t heading;  // 12-bit angle set by the heading code
    uint16_t animation;
};

// One frame record of an 'rpST' set.
struct SpriteFrame {
    int16_t xoffset, yoffset;
    uint8_t widthunit; // 4 pixels each for 4-bit pixels, else 2
    uint8_t height;
    uint8_t flags;         // SPRF_*
    const uint8_t* pixels; // null when the record's data are not resolved
    uint32_t pixelbytes;   // bytes of the entry from pixels on
};
constexpr uint8_t SPRF_PACKED = 0x01;
constexpr uint8_t SPRF_FOURBIT = 0x40;

// The set registers of selectors 0, 1, 2, filled by the on-field and game
// set-ups.
extern const SpriteSet* SPR_registers[SPR_SELECTORS];
// The archive the sets are loaded from; ARC_NONE until it is handed over.
extern ArchiveHandle SPR_archive;

void SPR_setarchive(ArchiveHandle archive);
// The set of an entry of the sprite archive, checked on first use; null, with
// a report, when the entry cannot be had or does not hold a valid set.
const SpriteSet* SPR_loadset(int32_t entry);
// Forgets every loaded set and the registers (the entries stay with the archive).
void SPR_shutdown();

const SpriteSet* SPR_setforid(uint32_t id);
uint32_t SPR_setset(DisplayObject* object, uint32_t id);
void SPR_setanimation(DisplayObject* object, uint32_t id);
void SPR_setsequenceset(DisplayObject* object, const SpriteSet* set, uint32_t id, int16_t remaining);
uint32_t SPR_setrandomanimation(DisplayObject* object, uint32_t category, int16_t remaining);
void SPR_runscript(DisplayObject* object, int32_t ticks);
void SPR_updatelayer(DisplayLayer* layer, int32_t ticks);
void SPR_setview(Viewport* view);
uint32_t SPR_cachelookup(DisplayObject* object, uint32_t id, uint32_t value);

// ---- reading a set (the figures use these) -------------------------------------

// Sequence n's id and offset; false when there is no such sequence.
bool SPR_sequence(const SpriteSet* set, uint32_t n, uint32_t* id, uint32_t* offset);
// The frame word at index; false outside the table.
bool SPR_frameword(const SpriteSet* set, uint32_t index, uint16_t* word);
// Frame record n; false when the set has no such record.
bool SPR_frame(const SpriteSet* set, uint32_t n, SpriteFrame* frame);
