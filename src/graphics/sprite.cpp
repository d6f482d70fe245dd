// Sprite sets: loading and checking an entry of the sprite archive, the set
// registers, and reading sequences, frame words and frame records.
#include "graphics/sprite.h"

#include "platform/bytes.h"
#include "platform/report.h"

// Turns archive entries into checked records of offsets and reads the tables behind them.
// SPR_loadset takes an entry's bytes from SPR_archive, has SPR_check test its tables against the
// entry's size, and keeps the result in a free slot of SPR_loaded. The readers then only compare
// an index with a count stored in the record, since the table offsets were checked at load. The
// archive has to be set before the first load, and its bytes must stay in place while a record
// points at them.
const SpriteSet* SPR_registers[SPR_SELECTORS];
ArchiveHandle SPR_archive = ARC_NONE;

namespace {

SpriteSet SPR_loaded[SPR_LOADEDSETS];

// The order matters: at <= size is tested first so that size - at cannot wrap. The byte count is
// 64-bit because callers multiply a count read from the entry, and such a product could wrap in 32
// bits. With size 100 and at 96, 4 bytes fit and 8 do not.
bool SPR_fits(uint32_t size, uint32_t at, uint64_t bytes)
{
    return at <= size && bytes <= size - at;
}

// Checks the entry's tables; false (with a report naming the problem) when
// one lies outside the entry.
bool SPR_check(SpriteSet* set, int32_t entry)
{
    const uint8_t* data = set->data;
    const uint32_t size = set->size;
    if (size < SPR_HEADERBYTES) {
        APP_report("SPR_loadset - SET %d TOO SHORT\n", entry);
        return false;
    }
    set->tag = BYTES_le32(data + SPR_AT_TAG);
    if (set->tag != SPR_TAGSET && set->tag != SPR_TAGOTHER) {
        APP_report("SPR_loadset - ENTRY %d IS NO SPRITE SET\n", entry);
        return false;
    }
    set->buffersize = BYTES_le32(data + SPR_AT_BUFFER);
    set->sequences = BYTES_le32(data + SPR_AT_SEQUENCES);
    if (!SPR_fits(size, set->sequences, 4)) {
        APP_report("SPR_loadset - SET %d SEQUENCE TABLE OUTSIDE\n", entry);
        return false;
    }
    set->sequencecount = BYTES_le32(data + set->sequences);
    // Adding 4 cannot wrap, because the count word was just found to lie inside the entry.
    if (!SPR_fits(size, set->sequences + 4, uint64_t{set->sequencecount} * 8)) {
        APP_report("SPR_loadset - SET %d SEQUENCE TABLE OUTSIDE\n", entry);
        return false;
    }
    for (uint32_t n = 0; n < set->sequencecount; n++) {
        // Pair n lies at sequences + 4 + n * 8 with the id first, hence the 8 for its offset.
        // Offset 0 is refused because a script uses sequence 0 to say that none runs. Only the
        // sequence's header word is checked here; SPR_word tests the later words as they are read.
        uint32_t offset = BYTES_le32(data + set->sequences + 8 + n * 8);
        if (offset == 0 || !SPR_fits(size, offset, 2)) {
            APP_report("SPR_loadset - SET %d SEQUENCE %u OUTSIDE\n", entry, n);
            return false;
        }
    }
    set->framewords = BYTES_le32(data + SPR_AT_FRAMEWORDS);
    if (set->framewords > size) {
        APP_report("SPR_loadset - SET %d FRAME TABLE OUTSIDE\n", entry);
        return false;
    }
    // The table has no count of its own and runs to the end of the entry; an odd last byte is
    // dropped. Size 1001 with the table at 900 gives 50 words.
    set->framewordcount = (size - set->framewords) / 2;
    set->frames = 0;
    set->framecount = 0;
    set->fixfirst = set->fixcount = 0;
    // The other kind keeps a frame count of 0, so SPR_frame refuses every index for it.
    if (set->tag != SPR_TAGSET) return true;

    uint32_t frames = BYTES_le32(data + SPR_AT_FRAMES);
    if (!SPR_fits(size, frames, 4)) {
        APP_report("SPR_loadset - SET %d FRAMES OUTSIDE\n", entry);
        return false;
    }
    set->framecount = BYTES_le32(data + frames);
    set->frames = frames + 4;
    if (!SPR_fits(size, set->frames, uint64_t{set->framecount} * SPR_FRAMEBYTES)) {
        APP_report("SPR_loadset - SET %d FRAMES OUTSIDE\n", entry);
        return false;
    }
    uint32_t fixup = BYTES_le32(data + SPR_AT_FIXUP);
    set->dataarea = BYTES_le32(data + SPR_AT_DATA);
    if (!SPR_fits(size, fixup, 8) || set->dataarea > size) {
        APP_report("SPR_loadset - SET %d FIX-UP BLOCK OUTSIDE\n", entry);
        return false;
    }
    set->fixfirst = BYTES_le16(data + fixup + 4);
    set->fixcount = BYTES_le16(data + fixup + 6);
    // Both values are 16-bit, so their 32-bit sum cannot wrap.
    if (set->fixfirst + set->fixcount > set->framecount) {
        APP_report("SPR_loadset - SET %d FIX-UP BLOCK BEYOND ITS FRAMES\n", entry);
        return false;
    }
    return true;
}

} // namespace

void SPR_setarchive(ArchiveHandle archive)
{
    SPR_archive = archive;
}

const SpriteSet* SPR_loadset(int32_t entry)
{
    const uint8_t* data = ARC_getentry(SPR_archive, entry);
    if (!data) {
        APP_report("SPR_loadset - NO ENTRY %d\n", entry);
        return nullptr;
    }
    SpriteSet* free = nullptr;
    for (SpriteSet& set : SPR_loaded) {
        // The scripts compare sets by pointer, so an entry already loaded has to give back the
        // same record.
        if (set.data == data && set.archive == SPR_archive && set.entry == entry) return &set;
        if (!set.data && !free) free = &set;
    }
    if (!free) {
        APP_report("SPR_loadset - TOO MANY SETS\n");
        return nullptr;
    }
    // Filled in a local record and copied only after the check, so a refused entry leaves the slot
    // free.
    SpriteSet set = {};
    set.data = data;
    set.size = ARC_entrysize(SPR_archive, entry);
    set.archive = SPR_archive;
    set.entry = entry;
    if (!SPR_check(&set, entry)) return nullptr;
    set.fixedup = 1;
    *free = set;
    return free;
}

void SPR_shutdown()
{
    for (SpriteSet& set : SPR_loaded)
        set = {};
    // The registers hold pointers to loaded records, so they are cleared together with them.
    for (const SpriteSet*& reg : SPR_registers)
        reg = nullptr;
}

const SpriteSet* SPR_setforid(uint32_t id)
{
    // The low byte is the sequence number and the rest selects the register: 0x105 is sequence 5
    // of register 1, and ids from 0x300 on give null.
    uint32_t selector = id >> 8;
    return selector < SPR_SELECTORS ? SPR_registers[selector] : nullptr;
}

bool SPR_sequence(const SpriteSet* set, uint32_t n, uint32_t* id, uint32_t* offset)
{
    if (!set || n >= set->sequencecount) return false;
    const uint8_t* at = set->data + set->sequences + 4 + n * 8;
    *id = BYTES_le32(at);
    *offset = BYTES_le32(at + 4);
    return true;
}

bool SPR_frameword(const SpriteSet* set, uint32_t index, uint16_t* word)
{
    if (!set || index >= set->framewordcount) return false;
    *word = BYTES_le16(set->data + set->framewords + index * 2);
    return true;
}

bool SPR_frame(const SpriteSet* set, uint32_t n, SpriteFrame* frame)
{
    if (!set || n >= set->framecount) return false;
    const uint8_t* record = set->data + set->frames + n * SPR_FRAMEBYTES;
    frame->xoffset = BYTES_les16(record);
    frame->yoffset = BYTES_les16(record + 2);
    frame->widthunit = record[4];
    frame->height = record[5];
    frame->flags = record[6];
    frame->pixels = nullptr;
    frame->pixelbytes = 0;
    // Only the records of the fix-up block have their pixel data resolved.
    if (n >= set->fixfirst && n - set->fixfirst < set->fixcount) {
        // Summed in 64 bits so that a large offset in the record cannot wrap back into the entry.
        uint64_t at = uint64_t{set->dataarea} + BYTES_le32(record + 8);
        if (at < set->size) {
            frame->pixels = set->data + at;
            // Counts up to the end of the entry, not the size of this frame: with size 5000 and
            // pixels at 1600 it is 3400.
            frame->pixelbytes = set->size - static_cast<uint32_t>(at);
        }
    }
    return true;
}
