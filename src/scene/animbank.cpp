// The animation bank cache: four fixed slots recycled by category and use
// stamp, twelve dynamic slots for the banks that stay for the whole game, the
// check that makes a bank usable, pose references and the variant queries.
#include "game/records/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "platform/archive.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/anim.h"
#include "scene/animint.h"

#include <cstring>

// Loads animation banks from an archive into a table of slots and answers lookups of poses, clips
// and variants in them. ANIM_openbank builds the table, fixed slots first and dynamic ones after.
// A background read leaves its slot loading until ANIM_makepose or ANIM_variants next looks at it
// and has ANIM_fixbank check the bank; the lookups rely on that check. User counts keep
// ANIM_request from recycling a slot in use. ANIM_variants leaves an offset in the slots that
// ANIM_variantslot and ANIM_variantbytes read afterwards, so those two must follow it.
AnimSlot* ANIM_slots = nullptr;
uint32_t ANIM_slotcount = 0;
SkeletonRecord ANIM_skeletons[2] = {};
AnimVariantList* ANIM_variantlist = nullptr;
constinit AnimActorHooks ANIM_actorhooks = {};

namespace {

uint32_t fixedcount = 0;
ArchiveHandle archive = ARC_NONE;
AnimSelectorTable* selectortable = nullptr;
AnimSelector playerselectors[ANIM_PLAYERKEYS];
AnimSelector officialselectors[ANIM_OFFICIALKEYS];
AnimSelectorTable defaultselectors[2] = {{ANIM_PLAYERKEYS, playerselectors}, {ANIM_OFFICIALKEYS, officialselectors}};

uint32_t roundup4(uint32_t size)
{
    return (size + 3) & ~3u;
}

void emptyslot(AnimSlot& slot)
{
    // A background read into the buffer ends first: it must not land in a freed
    // buffer, nor count for the next bank read into the slot.
    if (slot.state == SLOT_LOADING && slot.readcounter == 0) ARC_waitreads(0);
    // A slot with owns set keeps its buffer and capacity for the next bank; those are the fixed
    // slots, whose buffers ANIM_openbank allocates once. A dynamic slot gets a new buffer with
    // each load, so its buffer is freed here.
    if (slot.owns == 0 && slot.buffer != nullptr) {
        MEM_free(0, slot.buffer);
        slot.buffer = nullptr;
        slot.capacity = 0;
    }
    slot.bank = ANIM_NOBANK;
    slot.state = SLOT_EMPTY;
    slot.users = 0;
    slot.size = 0;
    slot.variants = 0;
}

// A bank's table {u32 count, count entries of stride bytes} at offset: the
// count, or -1 when the table does not fit.
int64_t tablecount(const BankView& bank, uint32_t offset, uint32_t stride)
{
    if (!bank.has(offset, 4)) return -1;
    const uint32_t count = bank.u32(offset);
    // Dividing the room left avoids the overflow that count * stride could have. With size 100,
    // offset 80 and stride 8 there is room for (100 - 80 - 4) / 8 = 2 entries, so a count of 3
    // gives -1.
    if (count > (bank.size - offset - 4) / stride) return -1;
    return count;
}

// Walks the offsets that later lookups follow, so a damaged bank is refused here and not met in
// the middle of a clip. The order matters: a count is checked before its entries are read, and the
// script count must be known before the variants are compared with it.
bool checkbank(const BankView& bank)
{
    if (!bank.has(0, BANK_FRAMETABLE)) return false;
    const uint32_t frames = bank.u16(BANK_FRAMES);
    if (frames > (bank.size - BANK_FRAMETABLE) / 4) return false;
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t at = bank.u32(BANK_FRAMETABLE + 4 * f);
        if (!bank.has(at, ANIM_FRAMEHEAD)) return false;
        const uint32_t held = bank.u16(at);
        // A frame's length depends on its own held count, so the head is checked first, then the
        // whole frame. ANIM_posebytes uses the same sum and must change together with this one.
        if (!bank.has(at, ANIM_FRAMEHEAD + held * ANIM_HELDBYTES + ANIM_FRAMEPOSE)) return false;
    }
    if (!bank.has(bank.u32(BANK_JOINTS), ANIM_JOINTS * ANIM_JOINTBYTES)) return false;
    const uint32_t scripts = bank.u32(BANK_SCRIPTS);
    const int64_t scriptcount = tablecount(bank, scripts, 4);
    if (scriptcount < 0) return false;
    for (uint32_t s = 0; s < scriptcount; ++s)
        if (!bank.has(bank.u32(scripts + 4 + 4 * s), 2)) return false;
    const uint32_t clips = bank.u32(BANK_CLIPS);
    const int64_t clipcount = tablecount(bank, clips, ANIM_CLIPBYTES);
    if (clipcount < 0) return false;
    for (uint32_t c = 0; c < clipcount; ++c) {
        const uint32_t clip = clips + 4 + ANIM_CLIPBYTES * c;
        const uint32_t list = bank.u32(clip + 4);
        const int64_t listcount = tablecount(bank, list, 4);
        if (listcount < 0) return false;
        for (uint32_t i = 0; i < listcount; ++i)
            if (bank.u32(list + 4 + 4 * i) > bank.size) return false;
        const uint32_t variants = bank.u32(clip + 8);
        const int64_t variantcount = tablecount(bank, variants, ANIM_VARIANTBYTES);
        if (variantcount < 0) return false;
        // A variant begins with its script's index. ANIM_startclip uses that index in the script
        // table without a test of its own.
        for (uint32_t v = 0; v < variantcount; ++v)
            if (bank.u16(variants + 4 + ANIM_VARIANTBYTES * v) >= scriptcount) return false;
    }
    return true;
}

// Finishes a background read that has completed.
void finishread(uint32_t slot)
{
    AnimSlot& s = ANIM_slots[slot];
    if (s.state == SLOT_LOADING && s.readcounter != 0) s.state = SLOT_READ;
    if (s.state == SLOT_READ) ANIM_fixbank(slot);
}

// Answers ANIM_slotcount when no slot is ready, which callers must test before using the result as
// an index.
uint32_t firstready()
{
    for (uint32_t s = 0; s < ANIM_slotcount; ++s)
        if (ANIM_slots[s].state == SLOT_READY) return s;
    return ANIM_slotcount;
}

// The caller fills in bank, size and buffer first. The counter is cleared and registered before
// the read starts, so a read that completes at once is still counted. On failure the registration
// is withdrawn and the slot emptied, which frees a dynamic slot's buffer.
bool startread(AnimSlot& slot, uint32_t bank)
{
    slot.readcounter = 0;
    slot.state = SLOT_LOADING;
    ARC_setreadnotify(ARC_NOTIFYADD, &slot.readcounter);
    if (ARC_readasync(archive, static_cast<int32_t>(bank), slot.buffer)) return true;
    ARC_setreadnotify(ARC_NOTIFYNONE, nullptr);
    APP_report("ANIM_request - CAN'T READ BANK %u\n", bank);
    emptyslot(slot);
    return false;
}

} // namespace

bool anim_slotready(uint32_t slot)
{
    return slot < ANIM_slotcount && ANIM_slots[slot].state == SLOT_READY;
}

// A slot that is not ready gives an empty view whose reads all answer 0. Callers can therefore
// chain reads through it and find a count of 0 instead of testing each step.
BankView anim_bank(uint32_t slot)
{
    if (!anim_slotready(slot)) return {};
    return {ANIM_slots[slot].buffer, ANIM_slots[slot].size};
}

uint32_t anim_findclip(uint32_t slot, uint32_t key)
{
    const BankView bank = anim_bank(slot);
    const uint32_t clips = bank.u32(BANK_CLIPS);
    const uint32_t count = bank.u32(clips);
    for (uint32_t c = 0; c < count; ++c) {
        const uint32_t clip = clips + 4 + ANIM_CLIPBYTES * c;
        if (bank.u16(clip) == key) return clip;
    }
    // An entry lies at least 4 bytes into the bank, behind its table's count, so offset 0 is free
    // to mean that the key was not found.
    return 0;
}

uint32_t anim_scriptwords(const BankView& bank, uint32_t script)
{
    return script < bank.size ? (bank.size - script) / 2 : 0;
}

// The release stops at 0, and a slot without a bank gains no user. Passing a number outside the
// table for one side makes this a plain release or a plain claim.
void anim_moveuser(uint16_t from, uint16_t to)
{
    if (from < ANIM_slotcount && ANIM_slots[from].users > 0) --ANIM_slots[from].users;
    if (to < ANIM_slotcount && ANIM_slots[to].bank != ANIM_NOBANK) ++ANIM_slots[to].users;
}

bool anim_posevalid(uint16_t slot, uint16_t frame)
{
    return anim_slotready(slot) && frame < anim_bank(slot).u16(BANK_FRAMES);
}

// ---- the cache -------------------------------------------------------------------------

void ANIM_setup()
{
    static const FixedSlotSpec FIXED[ANIM_FIXEDSLOTS] = {{15000, 0x09}, {15000, 0x08}, {15000, 0x08}, {4000, 0x36}};
    ANIM_openbank(ANIM_DYNAMICSLOTS, ANIM_FIXEDSLOTS, FIXED, "sprites.dat", ANIM_DIRECTORYBYTES, defaultselectors);
    // Resident banks take the first free dynamic slot in load order, so bank 5 goes first into the
    // slot just after the fixed ones. ANIM_initcharacter takes a new character's first clip from
    // that slot, so a different order here changes the clip.
    for (uint32_t bank : {5u, 0u, 4u, 15u})
        ANIM_loadresident(bank);
    static const uint32_t TRADITIONAL[3] = {8, 9, 16};
    static const uint32_t ARCADE[3] = {17, 18, 19};
    for (uint32_t bank : GAME_state.style == 1 ? ARCADE : TRADITIONAL)
        ANIM_loadresident(bank);
    for (uint32_t bank : {20u, 21u, 22u})
        ANIM_loadresident(bank);
    // The tables are filled with the default routine first; the special keys below must come
    // after, or they would be overwritten.
    for (AnimSelector& routine : playerselectors)
        routine = ANIM_selectdefault;
    for (AnimSelector& routine : officialselectors)
        routine = ANIM_selectdefault;
    playerselectors[0] = ANIM_selectpast;
    playerselectors[4] = ANIM_selectdirection;
    playerselectors[25] = ANIM_selectzero;
    playerselectors[27] = ANIM_selectside;
    playerselectors[47] = ANIM_selectfocus;
    playerselectors[54] = ANIM_selectweighted;
}

void ANIM_openbank(uint32_t dynamiccount, uint32_t fixed, const FixedSlotSpec* table, const char* name,
                   uint32_t directorybytes, AnimSelectorTable* selectors)
{
    archive = ARC_open(name, directorybytes);
    // A failed open is only reported. The slot table is still built, so the rest of the animation
    // code finds empty slots.
    if (archive == ARC_NONE) APP_report("ANIM_openbank - CAN'T OPEN %s\n", name);
    fixedcount = fixed;
    ANIM_slotcount = dynamiccount + fixed;
    ANIM_slots = static_cast<AnimSlot*>(MEM_allocorfail(0, ANIM_slotcount * sizeof(AnimSlot), "ANIM_openbank"));
    for (uint32_t s = 0; s < ANIM_slotcount; ++s) {
        AnimSlot& slot = ANIM_slots[s];
        slot = {};
        slot.bank = ANIM_NOBANK;
        // Only the fixed slots get a buffer and a capacity here. Dynamic slots keep capacity 0 and
        // a null buffer until loadresident allocates one to the size of its bank.
        if (s < fixed) {
            slot.capacity = table[s].capacity;
            slot.category = table[s].category;
            slot.owns = 1;
            slot.buffer = static_cast<uint8_t*>(MEM_allocorfail(0, slot.capacity, "ANIM_openbank"));
        }
    }
    ANIM_variantlist = static_cast<AnimVariantList*>(MEM_allocorfail(0, sizeof(AnimVariantList), "ANIM_openbank"));
    ANIM_variantlist->count = 0;
    for (SkeletonRecord& skeleton : ANIM_skeletons)
        skeleton = {0, 0, 256};
    // Only the pointer is kept, so the caller's table must live as long as selectors are looked
    // up. Changes made to it later take effect, which is how ANIM_setup can fill its routines
    // after this call.
    selectortable = selectors;
    ANIM_setevents(nullptr);
    anim_clearevents();
}

void ANIM_closebank()
{
    if (ANIM_slots != nullptr) {
        // Reads still running write into the slot buffers, so they must end before the buffers are
        // freed.
        ARC_waitreads(0);
        for (uint32_t s = 0; s < ANIM_slotcount; ++s)
            if (ANIM_slots[s].buffer != nullptr) MEM_free(0, ANIM_slots[s].buffer);
        MEM_free(0, ANIM_slots);
    }
    if (ANIM_variantlist != nullptr) MEM_free(0, ANIM_variantlist);
    // With the pointers null and the counts 0, the loops over slots run zero times and a second
    // close does nothing.
    ANIM_slots = nullptr;
    ANIM_slotcount = 0;
    fixedcount = 0;
    ANIM_variantlist = nullptr;
    if (archive != ARC_NONE) ARC_close(archive);
    archive = ARC_NONE;
}

// Looks for the bank among the fixed slots first and only renews its stamp when it is there.
// Otherwise it recycles the suitable slot with the oldest stamp and starts a background read. The
// answer is the slot, usually still loading, or 255 when nothing fits or the read cannot start.
uint32_t ANIM_request(uint32_t bank, uint32_t mask)
{
    const uint32_t size = roundup4(ARC_entrysize(archive, static_cast<int32_t>(bank)));
    for (uint32_t s = 0; s < fixedcount; ++s)
        if (ANIM_slots[s].bank == bank) {
            ANIM_slots[s].stamp = DISP_gameticks;
            return s;
        }
    uint32_t best = 255;
    for (uint32_t s = 0; s < fixedcount; ++s) {
        const AnimSlot& slot = ANIM_slots[s];
        const bool loading = slot.state == SLOT_LOADING && slot.readcounter == 0;
        // A slot is passed over while its read runs, while it has users, when it is too small, or
        // when it lacks a bit of the mask. With the categories of ANIM_setup, mask 0x08 allows
        // slots 0, 1 and 2, while mask 0x01 allows only slot 0.
        if (loading || slot.users != 0 || (slot.category & mask) != mask || slot.capacity < size) continue;
        // The strict comparison leaves the lower slot number on equal stamps. Stamps of 300, 120
        // and 450 pick the slot with 120.
        if (best == 255 || slot.stamp < ANIM_slots[best].stamp) best = s;
    }
    // This test comes before the unload, so a request that cannot be met leaves the present bank
    // in place.
    if (best == 255 || size == 0) return 255;
    AnimSlot& slot = ANIM_slots[best];
    if (slot.bank != ANIM_NOBANK) ANIM_unload(slot.bank);
    slot.users = 0;
    slot.bank = static_cast<uint16_t>(bank);
    // The exact size is stored because it bounds the reads of the bank; the rounded size served
    // only for the capacity test.
    slot.size = ARC_entrysize(archive, static_cast<int32_t>(bank));
    slot.stamp = DISP_gameticks;
    if (!startread(slot, bank)) return 255;
    return best;
}

namespace {

uint32_t loadresident(uint32_t bank, bool async)
{
    uint32_t s = fixedcount;
    // A dynamic slot is free when it has no bank, so the number must be entered before the read
    // for the slot to count as taken.
    while (s < ANIM_slotcount && ANIM_slots[s].bank != ANIM_NOBANK)
        ++s;
    // ANIM_slotcount is the answer for no free slot, an unknown bank or a failed allocation. The
    // table is unchanged in all three cases.
    if (s == ANIM_slotcount) return ANIM_slotcount;
    const uint32_t size = ARC_entrysize(archive, static_cast<int32_t>(bank));
    if (size == 0) {
        APP_report("ANIM_loadresident - NO BANK %u\n", bank);
        return ANIM_slotcount;
    }
    AnimSlot& slot = ANIM_slots[s];
    slot.buffer = static_cast<uint8_t*>(MEM_alloc(0, roundup4(size)));
    if (slot.buffer == nullptr) {
        APP_report("ANIM_loadresident - ALLOC FAILED\n");
        return ANIM_slotcount;
    }
    slot.bank = static_cast<uint16_t>(bank);
    slot.size = size;
    slot.users = 0;
    slot.stamp = DISP_gameticks;
    if (async) {
        startread(slot, bank);
        return s;
    }
    if (!ARC_readinto(archive, static_cast<int32_t>(bank), slot.buffer)) {
        APP_report("ANIM_loadresident - CAN'T READ BANK %u\n", bank);
        emptyslot(slot);
        return s;
    }
    slot.state = SLOT_READ;
    ANIM_fixbank(s);
    return s;
}

} // namespace

uint32_t ANIM_loadresident(uint32_t bank)
{
    return loadresident(bank, false);
}

uint32_t ANIM_loadresidentasync(uint32_t bank)
{
    return loadresident(bank, true);
}

// Replaces the bank of a chosen slot whatever its users or category. The old bank goes before the
// size is tested, so a bank that does not fit leaves the slot empty. A dynamic slot has capacity 0
// and therefore never passes the test.
void ANIM_loadinto(uint32_t s, uint32_t bank)
{
    if (s >= ANIM_slotcount) return;
    AnimSlot& slot = ANIM_slots[s];
    if (slot.bank != ANIM_NOBANK) ANIM_unload(slot.bank);
    const uint32_t size = ARC_entrysize(archive, static_cast<int32_t>(bank));
    if (size == 0 || size > slot.capacity || slot.buffer == nullptr) {
        APP_report("ANIM_loadinto - BANK %u DOES NOT FIT\n", bank);
        return;
    }
    slot.users = 0;
    slot.bank = static_cast<uint16_t>(bank);
    slot.size = size;
    slot.stamp = DISP_gameticks;
    startread(slot, bank);
}

void ANIM_unload(uint32_t bank)
{
    // The search does not stop at the first match, since a bank can sit in a fixed and a dynamic
    // slot at once.
    for (uint32_t s = 0; s < ANIM_slotcount; ++s)
        if (ANIM_slots[s].bank == bank) emptyslot(ANIM_slots[s]);
}

void ANIM_emptyslot(uint32_t s)
{
    if (s < ANIM_slotcount) emptyslot(ANIM_slots[s]);
}

int32_t ANIM_fixbank(uint32_t s)
{
    if (s >= ANIM_slotcount) return 0;
    AnimSlot& slot = ANIM_slots[s];
    if (slot.buffer == nullptr || !checkbank({slot.buffer, slot.size})) {
        APP_report("ANIM_fixbank - BAD BANK\n");
        emptyslot(slot);
        return 0;
    }
    slot.state = SLOT_READY;
    // Renewing the stamp on arrival keeps a bank that took long to read from being the oldest at
    // the next request.
    slot.stamp = DISP_gameticks;
    return 1;
}

// ---- poses -------------------------------------------------------------------------------

uint32_t ANIM_makepose(uint32_t pose)
{
    // A pose packs the slot in its high 16 bits and the frame in its low 16, so 0x0004000A is
    // frame 10 of slot 4. The read is finished first so that a bank that has just arrived counts
    // as valid.
    const uint32_t slot = pose >> 16;
    if (slot < ANIM_slotcount) finishread(slot);
    if (anim_posevalid(static_cast<uint16_t>(slot), static_cast<uint16_t>(pose))) return pose;
    // A pose that cannot be shown becomes frame 0 of the first ready slot; with slot 2 ready that
    // is 0x00020000. With none ready it goes back unchanged, so callers may still hold an invalid
    // pose.
    const uint32_t ready = firstready();
    return ready < ANIM_slotcount ? ready << 16 : pose;
}

// Does not touch the user counts; a caller that needs the slot kept must count it.
void ANIM_setpose(CharacterAnimState* state, uint32_t pose)
{
    pose = ANIM_makepose(pose);
    state->slot = static_cast<uint16_t>(pose >> 16);
    state->frame = static_cast<uint16_t>(pose);
}

void ANIM_setprevpose(CharacterAnimState* state, uint32_t pose)
{
    pose = ANIM_makepose(pose);
    state->prevslot = static_cast<uint16_t>(pose >> 16);
    state->prevframe = static_cast<uint16_t>(pose);
}

void ANIM_setprevposecounted(CharacterAnimState* state, uint32_t pose)
{
    // The old slot is read before it is overwritten, and the new one is taken from the state
    // because ANIM_makepose may have replaced the slot asked for.
    const uint16_t old = state->prevslot;
    ANIM_setprevpose(state, pose);
    anim_moveuser(old, state->prevslot);
}

uint32_t ANIM_getpose(const CharacterAnimState* state)
{
    return uint32_t{state->slot} << 16 | state->frame;
}

uint32_t ANIM_getprevpose(const CharacterAnimState* state)
{
    return uint32_t{state->prevslot} << 16 | state->prevframe;
}

uint16_t ANIM_getblend(const CharacterAnimState* state)
{
    return state->blend;
}

void ANIM_setblend(CharacterAnimState* state, uint16_t weight)
{
    state->blend = weight;
}

// The pointer leads into the slot's own buffer, so it holds only until the slot is emptied or
// reloaded.
const uint8_t* ANIM_posedata(uint32_t pose)
{
    const uint16_t slot = static_cast<uint16_t>(pose >> 16);
    const uint16_t frame = static_cast<uint16_t>(pose);
    if (!anim_posevalid(slot, frame)) return nullptr;
    const BankView bank = anim_bank(slot);
    return bank.p + bank.u32(BANK_FRAMETABLE + 4 * frame);
}

uint32_t ANIM_posebytes(uint32_t pose)
{
    const uint8_t* data = ANIM_posedata(pose);
    return data != nullptr ? ANIM_FRAMEHEAD + BYTES_le16(data) * ANIM_HELDBYTES + ANIM_FRAMEPOSE : 0;
}

const uint8_t* ANIM_skeleton(const CharacterAnimState* state)
{
    if (!anim_slotready(state->slot)) return nullptr;
    const BankView bank = anim_bank(state->slot);
    return bank.p + bank.u32(BANK_JOINTS);
}

int32_t ANIM_getheading(const CharacterAnimState* state)
{
    return state != nullptr ? state->heading : 0;
}

void ANIM_setheading(CharacterAnimState* state, int32_t angle)
{
    // The mask wraps into 0 to 4095, negative angles included: -1 becomes 4095 and 4100 becomes 4.
    if (state != nullptr) state->heading = static_cast<uint16_t>(angle & 0xFFF);
}

void ANIM_setskeleton(DisplayObject* character, uint16_t skeleton)
{
    ANIM_characterstate(character)->skeleton = skeleton;
}

void ANIM_defineskeleton(uint32_t skeleton, const SkeletonRecord* record)
{
    if (skeleton < 2) ANIM_skeletons[skeleton] = *record;
}

void ANIM_slotinfo(uint32_t slot, uint16_t* bank, uint16_t* mask)
{
    *bank = slot < ANIM_slotcount ? ANIM_slots[slot].bank : ANIM_NOBANK;
    *mask = slot < ANIM_slotcount ? ANIM_slots[slot].category : 0;
}

uint8_t ANIM_slotusers(uint32_t slot)
{
    return slot < ANIM_slotcount ? ANIM_slots[slot].users : 0;
}

// A nonzero count pins a fixed slot against ANIM_request, and 0 lets it be recycled. The next
// anim_moveuser counts on from this value.
void ANIM_setslotusers(uint32_t slot, uint8_t count)
{
    if (slot < ANIM_slotcount) ANIM_slots[slot].users = count;
}

uint32_t ANIM_fixedslots()
{
    return fixedcount;
}

int32_t ANIM_isturnidle(const CharacterAnimState* state)
{
    return (state->flags & ANIMF_TURNED) == 0 ? 1 : 0;
}

uint8_t ANIM_getflags(const CharacterAnimState* state)
{
    return state->flags;
}

void ANIM_setflags(CharacterAnimState* state, uint8_t flags)
{
    state->flags = flags;
}

void ANIM_emptyhook() {}

// ---- variants ------------------------------------------------------------------------------

const AnimVariantList* ANIM_variants(DisplayObject* character, uint32_t key)
{
    const uint16_t skeleton = ANIM_characterstate(character)->skeleton;
    uint32_t sum = 0;
    for (uint32_t s = 0; s < ANIM_slotcount; ++s) {
        AnimSlot& slot = ANIM_slots[s];
        // Clearing before the tests drops the offset of an earlier key, which would otherwise
        // enter the list for a slot that does not match now.
        slot.variants = 0;
        finishread(s);
        if (slot.state != SLOT_READY) continue;
        const BankView bank = anim_bank(s);
        if (bank.u16(BANK_SKELETON) != skeleton) continue;
        const uint32_t clip = anim_findclip(s, key);
        if (clip == 0) continue;
        slot.variants = bank.u32(clip + 8);
        sum += bank.u32(slot.variants);
    }
    static AnimVariantList none = {};
    if (ANIM_variantlist == nullptr) return &none; // no bank cache is open
    AnimVariantList& list = *ANIM_variantlist;
    // The list is shared and overwritten by the next call, and it holds at most ANIM_MAXVARIANTS
    // items.
    list.count = static_cast<uint16_t>(sum < ANIM_MAXVARIANTS ? sum : ANIM_MAXVARIANTS);
    uint32_t n = 0;
    // Flattens the slots' tables in slot order. If slot 1 has 3 variants and slot 5 has 2, items 0
    // to 2 belong to slot 1 and items 3 and 4 to slot 5.
    for (uint32_t s = 0; s < ANIM_slotcount && n < list.count; ++s) {
        if (ANIM_slots[s].variants == 0) continue;
        const uint32_t count = anim_bank(s).u32(ANIM_slots[s].variants);
        for (uint32_t v = 0; v < count && n < list.count; ++v)
            list.items[n++] = {static_cast<uint16_t>(s), static_cast<uint16_t>(v)};
    }
    return &list;
}

void ANIM_variantslot(uint32_t index, uint32_t* slot, uint32_t* variant)
{
    // Undoes the flattening of ANIM_variants by subtracting each slot's count: with 3 variants in
    // slot 1 and 2 in slot 5, index 4 leaves 1, which is variant 1 of slot 5. An index past the
    // end gives ANIM_slotcount.
    for (uint32_t s = 0; s < ANIM_slotcount; ++s) {
        if (ANIM_slots[s].variants == 0) continue;
        const uint32_t count = anim_bank(s).u32(ANIM_slots[s].variants);
        if (index < count) {
            *slot = s;
            *variant = index;
            return;
        }
        index -= count;
    }
    *slot = ANIM_slotcount;
    *variant = 0;
}

const uint8_t* ANIM_variantbytes(const AnimVariantRef& ref)
{
    static const uint8_t NONE[ANIM_VARIANTBYTES] = {};
    const BankView bank = anim_bank(ref.slot);
    const uint32_t variants = ANIM_slots != nullptr && ref.slot < ANIM_slotcount ? ANIM_slots[ref.slot].variants : 0;
    const uint32_t at = variants + 4 + ANIM_VARIANTBYTES * ref.index;
    // A stale or invalid reference gets a zeroed entry, so callers may read ANIM_VARIANTBYTES
    // bytes without a null test.
    if (variants == 0 || ref.index >= bank.u32(variants) || !bank.has(at, ANIM_VARIANTBYTES)) return NONE;
    return bank.p + at;
}

AnimSelector anim_selector(uint16_t skeleton, uint32_t key)
{
    // There is always a routine to call, which lets ANIM_play use the result directly.
    if (selectortable == nullptr || skeleton > 1) return ANIM_selectdefault;
    const AnimSelectorTable& table = selectortable[skeleton];
    return key < table.count && table.routines[key] != nullptr ? table.routines[key] : ANIM_selectdefault;
}
