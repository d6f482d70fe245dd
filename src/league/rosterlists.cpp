// The lists inside the working copies: the free-agent list, the created
// players and the saved position bytes of the league's roster slots.
#include "league/rostereditsint.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstring>

namespace {

// Null until the edits are both loaded and allocated; the functions below take null as an empty
// list or a failed change.
uint8_t* freeagents()
{
    return ROSTER_edits.loaded && ROSTER_edits.rost ? ROSTER_edits.rost + EDITS_FREEAGENTS : nullptr;
}

// Keys lie packed as little-endian 16-bit values, so entry i starts at byte 2 x i.
uint16_t listkey(const uint8_t* list, uint32_t i)
{
    return static_cast<uint16_t>(BYTES_le16(list + 2 * i));
}

// The created entry of a key, or null.
uint8_t* createdentry(uint16_t key)
{
    // The empty key is ruled out on its own before the created bit is tested, so that it is not
    // taken for a table index.
    if (!ROSTER_edits.crea || key == ROSTER_NOKEY || !(key & ROSTER_CREATEDKEY)) return nullptr;
    uint32_t n = key & ~uint32_t{ROSTER_CREATEDKEY};
    return n < ROSTER_CREATEDPLAYERS ? ROSTER_edits.crea + n * ROSTER_PLAYERBYTES : nullptr;
}

// An entry is in use while its jersey byte differs from PLAYER_NOJERSEY. The table pointer is not
// tested here, so callers check it first.
bool used(uint32_t n)
{
    return ROSTER_edits.crea[n * ROSTER_PLAYERBYTES + PLAYER_JERSEY] != PLAYER_NOJERSEY;
}

// The edit-row index (row x 55 + slot) of a key in its team's row, or -1.
int32_t rowslot(uint32_t team, uint16_t key, uint32_t slot)
{
    uint32_t row = STAT_leagueslot(team);
    if (row >= EDITS_ROWS || slot >= ROSTER_SLOTS) return -1;
    // Row 2, slot 3 gives 2 x 55 + 3 = 113. The key is then compared with the one stored there, so
    // a slot number that no longer fits the rows yields -1 instead of another player's byte.
    uint32_t at = row * ROSTER_SLOTS + slot;
    return ROSTER_editkey(ROSTER_edits.rost, at) == key ? static_cast<int32_t>(at) : -1;
}

} // namespace

// ---- the free-agent list -------------------------------------------------------------

uint32_t ROSTER_freeagentcount()
{
    const uint8_t* list = freeagents();
    uint32_t count = 0;
    // Counting stops at the first empty key, so the list has to stay packed: a key behind a gap
    // would not be counted.
    while (list && count < EDITS_FREEAGENTCOUNT && listkey(list, count) != ROSTER_NOKEY)
        count++;
    return count;
}

uint16_t ROSTER_freeagent(uint32_t i)
{
    const uint8_t* list = freeagents();
    if (!list || i >= EDITS_FREEAGENTCOUNT) return ROSTER_NOKEY;
    return listkey(list, i);
}

int32_t ROSTER_addfreeagent(uint16_t key)
{
    uint8_t* list = freeagents();
    if (!list || key == ROSTER_NOKEY) return 0;
    uint32_t count = ROSTER_freeagentcount();
    // Duplicates are looked for before the size is checked, so adding a listed player succeeds
    // even when the list is full.
    for (uint32_t i = 0; i < count; i++)
        if (listkey(list, i) == key) return 1;
    if (count >= EDITS_FREEAGENTCOUNT) return 0;
    BYTES_putle16(list + 2 * count, key);
    return 1;
}

void ROSTER_removefreeagent(uint16_t key)
{
    uint8_t* list = freeagents();
    if (!list || key == ROSTER_NOKEY) return;
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++) {
        if (listkey(list, i) != key) continue;
        // The later keys close up by one and the last entry becomes empty, which keeps the list
        // packed. When i is the last entry, zero bytes are moved. Season records are not touched
        // here; ROSTER_signplayer moves them before it calls this.
        std::memmove(list + 2 * i, list + 2 * (i + 1), 2 * (EDITS_FREEAGENTCOUNT - 1 - i));
        BYTES_putle16(list + 2 * (EDITS_FREEAGENTCOUNT - 1), ROSTER_NOKEY);
        return;
    }
}

uint8_t* ROSTER_freeagentlist()
{
    return freeagents();
}

uint8_t* ROSTER_slotpositions()
{
    return ROSTER_edits.rost ? ROSTER_edits.rost + EDITS_POSITIONS : nullptr;
}

// ---- created players -----------------------------------------------------------------

uint16_t ROSTER_addcreated(const PlayerRecord* record)
{
    uint8_t jersey = record->bytes[PLAYER_JERSEY];
    // The jersey byte doubles as the in-use mark, so a record without a number from 1 to 99 is
    // refused. A result of 0 means failure, since a created key has its created bit set.
    if (!ROSTER_edits.crea || jersey < 1 || jersey > 99) return 0;
    for (uint32_t n = 0; n < ROSTER_CREATEDPLAYERS; n++) {
        if (used(n)) continue;
        std::memcpy(ROSTER_edits.crea + n * ROSTER_PLAYERBYTES, record->bytes, ROSTER_PLAYERBYTES);
        return static_cast<uint16_t>(ROSTER_CREATEDKEY | n);
    }
    return 0;
}

uint32_t ROSTER_createdcount()
{
    uint32_t count = 0;
    for (uint32_t n = 0; ROSTER_edits.crea && n < ROSTER_CREATEDPLAYERS; n++)
        count += used(n) ? 1 : 0;
    return count;
}

// Gives the entry back by its jersey byte alone; the other bytes stay until ROSTER_addcreated
// overwrites them. Rows and the free-agent list may still name the key afterwards.
void ROSTER_deletecreated(uint16_t key)
{
    if (uint8_t* entry = createdentry(key)) entry[PLAYER_JERSEY] = PLAYER_NOJERSEY;
}

uint16_t ROSTER_nextcreated(uint16_t key)
{
    if (!ROSTER_edits.crea) return 0;
    uint32_t from = 0;
    // An empty or file key starts the walk at entry 0, a created key just after its own entry.
    // Passing each result back in visits the used entries in order until 0 ends the walk.
    if (key != ROSTER_NOKEY && (key & ROSTER_CREATEDKEY)) from = (key & ~uint32_t{ROSTER_CREATEDKEY}) + 1;
    for (uint32_t n = from; n < ROSTER_CREATEDPLAYERS; n++)
        if (used(n)) return static_cast<uint16_t>(ROSTER_CREATEDKEY | n);
    return 0;
}

// ---- saved positions -----------------------------------------------------------------

void ROSTER_getsavedposition(uint16_t key, uint8_t* position)
{
    const EditsState& e = ROSTER_edits;
    // On every failure the caller's byte is left as it was, so it should already hold the position
    // to fall back on, as roster_loadplayer arranges.
    if (!e.savedpositions || !e.loaded || !e.rost || key == ROSTER_NOKEY) return;
    int32_t held = STAT_holdkeytables();
    uint8_t team = ROSTER_teamofplayer(key);
    uint8_t slot = ROSTER_slotofplayer(key);
    STAT_releasekeytables(held);
    if (team == KEYMAP_NOTEAM) return;
    int32_t at = rowslot(team, key, slot);
    if (at >= 0) *position = e.rost[EDITS_POSITIONS + at];
}

void ROSTER_setsavedposition(uint32_t team, uint16_t key, uint8_t position)
{
    // A code past the last position would make the chunk fail its checks.
    if (!ROSTER_edits.rost || key == ROSTER_NOKEY || (position & PLAYER_POSITIONMASK) >= POS_COUNT) return;
    uint32_t row = STAT_leagueslot(team);
    if (row >= EDITS_ROWS) return;
    // The first slot of the team's row that holds the key gets the whole byte; a key not in that
    // row changes nothing.
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
        int32_t at = rowslot(team, key, slot);
        if (at < 0) continue;
        ROSTER_edits.rost[EDITS_POSITIONS + at] = position;
        return;
    }
}

// Switches reading in ROSTER_getsavedposition; ROSTER_setsavedposition stores bytes whatever this
// is set to.
void ROSTER_usesavedpositions(int32_t on)
{
    ROSTER_edits.savedpositions = on;
}

int32_t ROSTER_savedpositionson()
{
    return ROSTER_edits.savedpositions;
}
