// The profile store: four memory slots with their owner controllers, the
// current profile, its setters and its saved plays.
#include "plays/profile.h"

#include "game/records/state.h"
#include "game/records/team.h"
#include "platform/bytes.h"

#include <cstdio>
#include <cstring>

namespace {

// The block of the store: the count, four owners and four profiles.  It is
// never freed, so a static record serves as the block.
struct ProfileBlock {
    // Profiles fill slots 0 to count - 1 without gaps: new ones are appended at count and
    // PROF_remove closes the hole it makes.
    uint8_t count = 0;
    // Indexed by memory slot, each byte holding a controller number. An owner can stand on a slot
    // past the count, so lookups check both.
    uint8_t owners[PROF_MAX] = {PROF_NOOWNER, PROF_NOOWNER, PROF_NOOWNER, PROF_NOOWNER};
    UserProfile profiles[PROF_MAX] = {};
};

ProfileBlock block;
// Null or a pointer into block.profiles. Code that moves records must move it too, as PROF_remove
// does.
UserProfile* current = nullptr;

bool inrange(int32_t slot)
{
    return slot >= 0 && slot < block.count;
}

// Keeps the play offsets inside their sections: 24 plays of 38 bytes take 912, so offence runs
// from 762 to 1674, where defence starts, and defence ends at 2586, where the nodes start.
bool playinrange(int32_t side, int32_t slot)
{
    return (side == 0 || side == 1) && slot >= 0 && slot < static_cast<int32_t>(PROF_SAVEDPLAYS);
}

// Saved byte 0 means changed since the last save or load, 1 means it matches a file.
void touched()
{
    if (current) current->bytes[PROF_SAVEDAT] = 0;
}

// The offset isn't checked, so callers must pass one of the named offsets.
void setbyte(uint32_t at, uint8_t value)
{
    if (!current) return;
    current->bytes[at] = value;
    touched();
}

uint8_t getbyte(uint32_t at)
{
    return current ? current->bytes[at] : 0;
}

} // namespace

int32_t PROF_count()
{
    return block.count;
}

UserProfile* PROF_get(int32_t slot)
{
    return inrange(slot) ? &block.profiles[slot] : nullptr;
}

// The caller's array needs room for PROF_count() pointers. They point into the records, so a
// removal or a rename changes what they show.
void PROF_names(const char** names)
{
    for (int32_t i = 0; i < block.count; i++)
        names[i] = PROF_name(&block.profiles[i]);
}

// Frees the controller's old slots first, so it owns one profile at most. If controller 2 owns
// slot 0 and picks slot 3, owner 0 becomes free and owner 3 becomes 2, replacing whoever had it. A
// slot outside the count only frees.
void PROF_assign(int32_t controller, int32_t profile)
{
    for (uint8_t& owner : block.owners)
        if (owner == controller) owner = PROF_NOOWNER;
    // PROF_NOOWNER itself is refused as a controller, since storing it would mean a free slot.
    if (inrange(profile) && controller >= 0 && controller < PROF_NOOWNER)
        block.owners[profile] = static_cast<uint8_t>(controller);
}

void PROF_clearslots()
{
    std::memset(block.owners, PROF_NOOWNER, sizeof block.owners);
}

// Checked against PROF_MAX and not the count, because every slot has an owner byte.
uint8_t PROF_owner(int32_t slot)
{
    return slot >= 0 && slot < static_cast<int32_t>(PROF_MAX) ? block.owners[slot] : PROF_NOOWNER;
}

int32_t PROF_countused()
{
    int32_t n = 0;
    for (uint8_t owner : block.owners)
        if (owner != PROF_NOOWNER) n++;
    return n;
}

UserProfile* PROF_findbyid(int32_t owner)
{
    for (int32_t slot = PROF_MAX - 1; slot >= 0; slot--)
        if (block.owners[slot] == owner && inrange(slot)) return &block.profiles[slot];
    return nullptr;
}

uint8_t* PROF_getrecord(int32_t owner)
{
    UserProfile* p = PROF_findbyid(owner);
    return p ? p->bytes + PROF_RECORDSAT : nullptr;
}

// A 16-byte head is followed by four entries of 24 bytes, 112 in all; entry 2 starts at byte 64.
uint8_t* PROF_recordentry(uint8_t* records, int32_t i)
{
    if (records == nullptr || i < 0 || i >= 4) return nullptr;
    return records + 16 + 24 * i;
}

uint16_t PROF_getteam(int32_t slot)
{
    const UserProfile* p = PROF_get(slot);
    return p ? PROF_bookteamof(p) : static_cast<uint16_t>(PROF_GLOBALBOOK);
}

void PROF_bindsides()
{
    // A side nobody brings a profile to only loses its profile bit: its
    // playbook team stays the one the front end chose.
    bool bound[2] = {};
    // Both bits are cleared first, so a profile from an earlier binding can't linger on a side
    // that has none now.
    for (InGameTeam& team : GAME_teams)
        team.profileflags = static_cast<uint16_t>(team.profileflags & ~1u);
    for (int32_t controller = 0; controller < 16; controller++) {
        uint8_t side = GAME_state.controllers[controller];
        // A side counts as bound only once a profile is found. If controllers 0 and 3 both play
        // side 1 and only 3 owns a profile, side 1 still gets it.
        if (side > 1 || bound[side]) continue;
        for (int32_t slot = 0; slot < block.count; slot++) {
            if (block.owners[slot] != controller) continue;
            InGameTeam& team = GAME_teams[side];
            team.profileflags |= 1;
            team.profileslot = static_cast<uint16_t>(slot);
            team.bookteam = static_cast<int16_t>(PROF_getteam(slot));
            bound[side] = true;
            break;
        }
    }
}

void PROF_remove(int32_t slot)
{
    if (!inrange(slot)) return;
    // Taken before the records move, because the slot number is worked out from the current
    // pointer.
    int32_t was = PROF_currentslot();
    for (int32_t n = slot; n + 1 < block.count; n++)
        block.profiles[n] = block.profiles[n + 1];
    // Lowered first, so that count now names the vacated last slot. Removing slot 1 of 4 moves 2
    // to 1 and 3 to 2, then clears slot 3.
    block.count--;
    block.profiles[block.count] = UserProfile{};
    // The current profile follows its record; a removed one is no longer current.
    if (was == slot)
        current = nullptr;
    else if (was > slot)
        current = &block.profiles[was - 1];
}

UserProfile* PROF_select(int32_t slot)
{
    current = PROF_get(slot);
    return current;
}

void PROF_deselect()
{
    current = nullptr;
}

int32_t PROF_hascurrent()
{
    return current ? 1 : 0;
}

UserProfile* PROF_current()
{
    return current;
}

int32_t PROF_currentslot()
{
    return current ? static_cast<int32_t>(current - block.profiles) : -1;
}

// A full store gives null and leaves the current profile as it was.
UserProfile* PROF_new()
{
    if (block.count >= PROF_MAX) return nullptr;
    current = &block.profiles[block.count++];
    *current = UserProfile{};
    // Works on the current profile, so it must come after current is set and the record zeroed.
    PROF_resetplays();
    current->bytes[PROF_DEPTHMODEAT] = 1;
    current->bytes[PROF_SAVEDAT] = 0;
    // Matches the depth mode byte just written, 1, which PROF_sidedepthmode also gives for a side
    // without a profile.
    GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
    return current;
}

void PROF_setname(const char* text)
{
    if (!current) return;
    // The zeroed buffer cuts the name to 10 characters and clears the rest of the field. It also
    // lets text point at the profile's own name. Null gives an empty name.
    char name[PROF_NAMEBYTES] = {};
    std::snprintf(name, sizeof name, "%s", text ? text : "");
    std::memcpy(current->bytes + PROF_NAMEAT, name, sizeof name);
    touched();
}

void PROF_setcustomflag(uint8_t flag)
{
    setbyte(PROF_CUSTOMFLAGAT, flag);
}

void PROF_setplaybook(uint16_t team)
{
    if (!current) return;
    BYTES_putle16(current->bytes + PROF_BOOKTEAMAT, team);
    touched();
}

void PROF_setteam(uint8_t team)
{
    setbyte(PROF_TEAMAT, team);
}

void PROF_setcustombase(uint8_t base)
{
    setbyte(PROF_CUSTOMBASEAT, base);
}

void PROF_setcustomcount(uint8_t count)
{
    setbyte(PROF_CUSTOMCOUNTAT, count);
}

uint8_t PROF_customflag()
{
    return getbyte(PROF_CUSTOMFLAGAT);
}

// Gives 0 without a current profile, whereas PROF_getteam gives the global book for a missing one.
uint16_t PROF_curplaybook()
{
    return current ? PROF_bookteamof(current) : 0;
}

uint8_t PROF_curteam()
{
    return getbyte(PROF_TEAMAT);
}

uint8_t PROF_customcount()
{
    return getbyte(PROF_CUSTOMCOUNTAT);
}

// Writes through this pointer don't clear the saved byte; only the setters do that.
uint8_t* PROF_customnodes()
{
    return current ? current->bytes + PROF_NODESAT : nullptr;
}

uint8_t* PROF_customentries()
{
    return current ? current->bytes + PROF_ENTRIESAT : nullptr;
}

// Resets the names alone, as PROF_playempty judges a play by its name; the other bytes of each
// play stay.
void PROF_resetplays()
{
    if (!current) return;
    for (int32_t side = 0; side < 2; side++)
        for (uint32_t slot = 0; slot < PROF_SAVEDPLAYS; slot++) {
            uint8_t* name = current->bytes + PROF_PLAYSAT[side] + PROF_PLAYBYTES * slot + PROF_PLAYNAMEAT;
            std::memset(name, 0, PROF_PLAYNAMEBYTES);
            std::memcpy(name, "EMPTY", 5);
        }
    touched();
}

// source must hold a whole 38-byte play with its name, which decides whether the slot then counts
// as empty.
void PROF_storeplay(int32_t side, int32_t slot, const uint8_t* source)
{
    if (!current || !playinrange(side, slot) || source == nullptr) return;
    std::memcpy(current->bytes + PROF_PLAYSAT[side] + PROF_PLAYBYTES * slot, source, PROF_PLAYBYTES);
    touched();
}

uint8_t* PROF_getplay(int32_t side, int32_t slot)
{
    if (!current || !playinrange(side, slot)) return nullptr;
    return current->bytes + PROF_PLAYSAT[side] + PROF_PLAYBYTES * slot;
}

int32_t PROF_playempty(int32_t side, int32_t slot)
{
    const uint8_t* play = current ? PROF_playof(current, side, slot) : nullptr;
    if (play == nullptr) return 1;
    // The comparison takes in the ending zero, so a play named "EMPTY 2" counts as used.
    return std::strncmp(reinterpret_cast<const char*>(play + PROF_PLAYNAMEAT), "EMPTY", PROF_PLAYNAMEBYTES) == 0 ? 1
                                                                                                                 : 0;
}

int32_t PROF_isunsaved(int32_t slot)
{
    return inrange(slot) && block.profiles[slot].bytes[PROF_SAVEDAT] == 0 ? 1 : 0;
}

int32_t PROF_anyunsaved()
{
    for (int32_t slot = 0; slot < block.count; slot++)
        if (PROF_isunsaved(slot)) return 1;
    return 0;
}

const char* PROF_name(const UserProfile* p)
{
    // Every profile in memory was checked: its name ends inside the field.
    return reinterpret_cast<const char*>(p->bytes + PROF_NAMEAT);
}

uint16_t PROF_bookteamof(const UserProfile* p)
{
    return BYTES_le16(p->bytes + PROF_BOOKTEAMAT);
}

const uint8_t* PROF_playof(const UserProfile* p, int32_t side, int32_t slot)
{
    if (p == nullptr || !playinrange(side, slot)) return nullptr;
    return p->bytes + PROF_PLAYSAT[side] + PROF_PLAYBYTES * slot;
}

// The file layer's loads land here: a checked record into a memory slot.
void PROF_install(int32_t slot, const UserProfile& checked)
{
    if (slot < 0 || slot >= static_cast<int32_t>(PROF_MAX)) return;
    if (slot >= block.count) {
        // A slot past the end is pulled back to keep the slots without gaps: with one profile
        // held, slot 3 becomes slot 1. The range check above means the count was below PROF_MAX
        // here.
        slot = block.count;
        block.count++;
    }
    block.profiles[slot] = checked;
    // Set after the copy, which brings along the record's own saved byte.
    block.profiles[slot].bytes[PROF_SAVEDAT] = 1;
}

// Resets the store (start-up, and tests that start afresh).
void PROF_resetstore()
{
    block = ProfileBlock{};
    current = nullptr;
}
