// Bank slots: linking a bank image (every offset, length and table checked
// once, here), its size, moving it, unlinking patches and unloading banks.
#include <algorithm>
#include <cstring>

#include "platform/bytes.h"
#include "platform/report.h"
#include "sound/adpcm.h"
#include "sound/bankint.h"
#include "sound/driver.h"

// Holds the bank slots and runs their whole life, from checking an image to releasing it.
// SND_banklink takes the first slot whose data is null, checks the header, and sends each
// non-empty table entry through linkpatch, which walks the tag list and fills the slot's patch and
// sample lists. A patch that fails is marked bad by itself, and the rest of the bank still links.
// Later calls find the bank by slot number and work under the engine lock. Some of them call each
// other with the lock held, so it must allow nested locking by one thread.
SoundBankSlot SND_banks[SND_BANKSLOTS];

namespace {

constexpr int32_t kFrameCodecHeaderBytes = 8;
constexpr int32_t kTableTags[] = {SND_TAG_VOLUMECURVE, SND_TAG_PANCURVE, SND_TAG_KEYCURVE,
                                  SND_TAG_ENVELOPE,    SND_TAG_TREMOLO,  SND_TAG_VIBRATO};

bool validbank(int32_t handle)
{
    // The range test has to come first, because it guards the array index; a null data pointer
    // marks a free slot.
    return handle >= 0 && handle < SND_BANKSLOTS && SND_banks[handle].data;
}

// The bytes of a sample's data as its header describes them.
uint64_t databytes(const SampleHeader& h)
{
    // All sizes are worked out in 64 bits so that a large count cannot wrap and pass the fit test
    // in linksample. An uncompressed 16-bit stereo sample of 1000 frames gives 16 / 8 * 2 = 4
    // bytes a frame, 4000 in all.
    uint64_t count = static_cast<uint32_t>(h.count);
    if (h.compression == 7) {
        uint64_t block = h.channels == 2 ? ADPCM_STEREOBLOCK : ADPCM_MONOBLOCK;
        // Rounds up to whole blocks, and even a count of 0 needs one block.
        return std::max<uint64_t>(1, (count + ADPCM_BLOCKFRAMES - 1) / ADPCM_BLOCKFRAMES) * block;
    }
    if (h.compression == 9) return kFrameCodecHeaderBytes;
    // Negative fields become 0 before the cast, which would otherwise turn them into huge values.
    uint64_t frame = static_cast<uint64_t>(std::max(h.bits, 0) / 8) * static_cast<uint64_t>(std::max(h.channels, 0));
    return count * frame;
}

int32_t buffercode(const SampleHeader& h)
{
    // Compression decides before the sample width, so an 8-bit header with compression 7 still
    // gives 3.
    if (h.compression == 7) return 3;
    if (h.compression == 9) return 4;
    return h.bits == 8 ? 2 : 0;
}

// Removes the driver buffers of a patch's samples and forgets them.
void unlinkpatch(SoundBankSlot& b, BankPatch& p)
{
    for (uint32_t i = 0; i < p.samples; ++i) {
        BankSample& s = b.sampleList[p.firstSample + i];
        if (s.placement == 3 && s.buffer) {
            // Going back to placement 2 and clearing the pointer makes a second unlink of the same
            // patch harmless; freeslot relies on this, as it unlinks patches that may have been
            // unlinked already.
            s.placement = 2;
            if (SND_driver.removebuf) SND_driver.removebuf(s.buffer);
        }
        s.buffer = nullptr;
    }
    p.linked = 0;
}

// Reads and checks the sample header of a layer; creates the driver buffer of
// a driver-resident sample.
bool linksample(SoundBankSlot& b, uint32_t header)
{
    TagCursor cursor{b.data + header, b.data + b.bytes};
    SampleHeader h;
    SND_sampleheader(&cursor, &h);
    // The offset must be known to lie within the bank before the next test, whose subtraction
    // would wrap otherwise. With 1000 bank bytes and offset 900, up to 100 data bytes fit.
    if (h.count < 0 || h.offset < 0 || static_cast<uint32_t>(h.offset) > b.bytes) return false;
    if (databytes(h) > b.bytes - static_cast<uint32_t>(h.offset)) return false;
    BankSample s{header, static_cast<uint32_t>(h.offset), nullptr, static_cast<uint8_t>(h.placement)};
    if (h.placement == 2 && SND_driver.create3dbuf) {
        s.buffer = SND_driver.create3dbuf(h.channels, buffercode(h), h.rate, h.count, h.loopStart, h.loopEnd,
                                          b.data + h.offset);
        // When the driver gives no buffer the sample keeps placement 2 and the link still
        // succeeds.
        if (s.buffer) s.placement = 3;
    }
    b.sampleList.push_back(s);
    return true;
}

int32_t checklayer(const PatchLayer& layer, uint32_t bytes)
{
    // An offset of 0 means the layer did not name that table, so there is nothing to check.
    for (int32_t tag : kTableTags)
        if (layer.at[tag] && SND_layertable(layer, tag, bytes) < 0) return SND_BADHANDLE;
    return 0;
}

// Links the patch whose record lies at offset: its tag list, tables and samples.
void linkpatch(int32_t handle, int32_t entry, uint32_t offset)
{
    SoundBankSlot& b = SND_banks[handle];
    BankPatch& p = b.patches[static_cast<size_t>(entry)];
    // Samples are only appended, so those of one patch lie side by side from here on, and
    // firstSample with samples is enough to find them.
    p.firstSample = static_cast<uint32_t>(b.sampleList.size());
    // The offset is compared first so that the subtraction cannot wrap. The four bytes asked for
    // include the flags byte read next.
    bool fits = offset <= b.bytes && b.bytes - offset >= SND_PATCH_LIST;
    if (fits) {
        bool longHead = b.data[offset + SND_PATCH_FLAGS] & SND_PATCH_LONGHEAD;
        p.list = offset + (longHead ? SND_PATCH_LIST8 : SND_PATCH_LIST);
        fits = p.list < b.bytes;
    }
    int32_t result = SND_BADHANDLE;
    if (fits) {
        // The walk runs with draw off, so linking uses up no random numbers. A sample is counted
        // only after linksample has appended it, which lets the failure path undo exactly what was
        // done.
        result =
            SND_patchwalk(b.data, b.bytes, p.list, false, [&](const PatchLayer& layer, const PatchDetune&) -> int32_t {
                if (layer.header < 0) return 0;
                if (checklayer(layer, b.bytes) < 0) return SND_BADHANDLE;
                if (!linksample(b, static_cast<uint32_t>(layer.header))) return SND_BADHANDLE;
                p.samples++;
                return 0;
            });
    }
    if (result < 0) {
        // The driver buffers must go before the list is cut back, since the list holds the only
        // pointers to them here.
        unlinkpatch(b, p);
        b.sampleList.resize(p.firstSample);
        p.samples = 0;
        p.state = SND_PATCHBAD;
        APP_report("SND_banklink - BANK %d ENTRY %d REFUSED\n", handle, entry);
        return;
    }
    p.state = SND_PATCHOK;
    p.linked = p.samples > 0;
}

// Stops every voice playing from the bank (of the patch, when patch >= 0).
void stopvoices(int32_t handle, int32_t patch)
{
    for (int32_t slot = 0; slot < SND_VOICES; ++slot) {
        const SoundVoice& v = SND_voices[slot];
        if (v.state != SND_VOICEFREE && v.bank == handle && (patch < 0 || v.sample == patch)) SND_chanstop(slot);
    }
}

void freeslot(SoundBankSlot& b)
{
    // Unlinking reads sampleList, so both lists are cleared only afterwards.
    for (BankPatch& p : b.patches)
        unlinkpatch(b, p);
    b.data = b.load = nullptr;
    b.bytes = 0;
    b.busy = 0;
    b.patches.clear();
    b.sampleList.clear();
}

int32_t unloadone(int32_t handle)
{
    SoundBankSlot& b = SND_banks[handle];
    // A busy bank is refused before any voice is touched. Otherwise the voices stop first, while
    // the data and driver buffers they may use still exist.
    if (b.busy) return SND_BANKBUSY;
    stopvoices(handle, -1);
    freeslot(b);
    return 0;
}

} // namespace

void SND_requestinit(SoundRequest* r)
{
    *r = SoundRequest{-1, 255, 60, 127, 64, 127, 64, 127, 0, 4096, 0, 0};
}

int32_t SND_banklink(int32_t* outHandle, const uint8_t* image, uint32_t imageBytes)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (!image) return SND_BADHANDLE;
    SND_lock();
    int32_t handle = 0;
    while (handle < SND_BANKSLOTS && SND_banks[handle].data)
        ++handle;
    if (handle == SND_BANKSLOTS) {
        SND_unlock();
        return SND_NOVOICE;
    }
    // The header and the entry table lie inside the bank size, and that inside the image.
    uint32_t table = SND_BANK_TABLE;
    uint32_t entries = 0, size = 0;
    bool fits = imageBytes >= SND_BANK_TABLE;
    if (fits) {
        table = image[SND_BANK_KIND] == 4 ? SND_BANK_TABLE4 : SND_BANK_TABLE;
        // The entry count has 16 bits, so the table's end cannot overflow. A kind 4 bank with 10
        // entries needs a size of at least 20 + 4 * 10 = 60.
        entries = BYTES_le16(image + SND_BANK_ENTRIES);
        size = BYTES_le32(image + SND_BANK_SIZE);
        fits = size <= imageBytes && table + 4 * entries <= size;
    }
    if (!fits) {
        APP_report("SND_banklink - BANK HEADER DOES NOT FIT (%u BYTES)\n", imageBytes);
        SND_unlock();
        return SND_BADHANDLE;
    }
    SoundBankSlot& b = SND_banks[handle];
    // The image is not copied: the caller must keep it in place until the bank is unloaded or
    // moved. Only the size from its header counts from here on, not any bytes after it.
    b.data = b.load = image;
    b.bytes = size;
    b.busy = 0;
    b.patches.assign(entries, BankPatch{});
    b.sampleList.clear();
    // Registered once a bank is really in a slot, so that the engine can have the banks unloaded.
    SND_engine.hooks[SND_HOOK_BANKS] = SND_bankunloadall;

    int32_t result = SND_LINKMOVABLE;
    for (uint32_t i = 0; i < entries; ++i) {
        // Entry 2 of a table at 12 lies at 20; if it holds 100, its patch record starts at 120. A
        // zero entry is skipped and stays SND_PATCHEMPTY.
        uint32_t at = table + 4 * i;
        uint32_t relative = BYTES_le32(image + at);
        if (relative == 0) continue;
        // Relative to the entry's own position, either way; wrapping lands outside.
        uint32_t offset = at + relative;
        linkpatch(handle, static_cast<int32_t>(i), offset);
        // One patch with a linked sample is enough to fix the whole bank; refused patches do not
        // count.
        if (b.patches[i].linked) result = SND_LINKFIXED;
    }
    if (outHandle) *outHandle = handle;
    SND_unlock();
    return result;
}

int32_t SND_banksize(int32_t handle)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    int32_t result = validbank(handle) ? static_cast<int32_t>(SND_banks[handle].bytes) : SND_BADHANDLE;
    SND_unlock();
    return result;
}

int32_t SND_bankmove(void* destination, int32_t handle)
{
    int32_t size = SND_banksize(handle);
    if (size < 0) return size;
    if (!destination) return SND_BADHANDLE;
    SND_lock();
    SoundBankSlot& b = SND_banks[handle];
    // The two areas may overlap, hence memmove. Patches and samples store offsets from the bank
    // start, so they stay valid once data is changed; load keeps the address of the link.
    if (b.data != destination) std::memmove(destination, b.data, static_cast<size_t>(size));
    b.data = static_cast<const uint8_t*>(destination);
    SND_unlock();
    return 0;
}

int32_t SND_bankunload(int32_t handle)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    if (handle != -1 && !(handle >= 0 && handle < SND_BANKSLOTS)) return SND_BADHANDLE;
    SND_lock();
    int32_t result = 0;
    if (handle == -1) {
        // A busy bank does not end the loop: the others are still unloaded and the result tells
        // that one remained.
        for (int32_t h = 0; h < SND_BANKSLOTS; ++h)
            if (SND_banks[h].data && unloadone(h) < 0) result = SND_BANKBUSY;
    } else {
        result = SND_banks[handle].data ? unloadone(handle) : SND_BADHANDLE;
    }
    SND_unlock();
    return result;
}

int32_t SND_bankunloadall(int32_t)
{
    return SND_bankunload(-1);
}

int32_t SND_bankcheck(int32_t handle)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    int32_t result = !validbank(handle) ? SND_BADHANDLE : SND_banks[handle].busy ? SND_BANKBUSY : 0;
    SND_unlock();
    return result;
}

int32_t SND_patchunlink(int32_t handle, int32_t patch)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    int32_t result = SND_BADHANDLE;
    if (validbank(handle) && patch >= 0 && static_cast<size_t>(patch) < SND_banks[handle].patches.size()) {
        SoundBankSlot& b = SND_banks[handle];
        BankPatch& p = b.patches[static_cast<size_t>(patch)];
        // The entries stay in sampleList, because removing them would shift the firstSample of
        // later patches.
        unlinkpatch(b, p);
        p.state = SND_PATCHEMPTY;
        result = 0;
    }
    SND_unlock();
    return result;
}

int32_t SND_patchunload(int32_t handle, int32_t patch)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    // Voices stop before their buffers are removed, under one lock so that no other holder of it
    // gets in between.
    if (validbank(handle)) stopvoices(handle, patch);
    int32_t result = SND_patchunlink(handle, patch);
    SND_unlock();
    return result;
}

int32_t SND_bankunlinkall(int32_t handle, int32_t count)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    int32_t result = validbank(handle) ? 0 : SND_BADHANDLE;
    if (result == 0) {
        // A count above the number of patches is cut down; a negative one unlinks nothing and
        // still gives 0.
        int32_t n = std::min<int32_t>(count, static_cast<int32_t>(SND_banks[handle].patches.size()));
        for (int32_t i = 0; i < n; ++i)
            SND_patchunlink(handle, i);
    }
    SND_unlock();
    return result;
}
