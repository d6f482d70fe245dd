// Placeholder until the roster edits are built: the edits and created
// players are only read from and written back to the save as whole chunks,
// saved positions are found by a walk over the loaded rows, nothing is
// rebuilt, the free agents are the loaded list or the roster file's own, and
// no created player is in use.
#include "league/roster.h"
#include "league/rosteredits.h"
#include "pending/trace.h"
#include "platform/bytes.h"
#include "platform/save.h"

#include <cstring>

namespace {

constexpr uint32_t EDITS_ROWS = 30;
constexpr uint32_t EDITS_SLOTS = 55;
constexpr int16_t EDITS_NOSLOT = 2;

struct EditsPlaceholder {
    int32_t loaded;
    int16_t slot = EDITS_NOSLOT;
    bool copies;
    int32_t savedpositions;
    uint8_t edits[ROSTER_EDITBYTES];
    uint8_t created[ROSTER_CREATEDBYTES];
};

EditsPlaceholder placeholder;

} // namespace

void ROSTER_useedits(int32_t mode, int16_t saveslot)
{
    PENDING_note("ROSTER_useedits(%d,%d)", mode, saveslot);
    EditsPlaceholder& p = placeholder;
    p.loaded = mode;
    if (mode == 1) {
        p.slot = saveslot;
        if (SAVE_readchunk("ROST", p.edits, saveslot, sizeof p.edits) != -1) std::memset(p.edits, 0xFF, sizeof p.edits);
        if (SAVE_readchunk("CREA", p.created, saveslot, sizeof p.created) != -1)
            std::memset(p.created, 0xFF, sizeof p.created);
        p.copies = true;
        return;
    }
    if (p.copies) {
        SAVE_writechunk("ROST", p.edits, p.slot);
        SAVE_writechunk("CREA", p.created, p.slot);
        p.copies = false;
    }
    p.slot = EDITS_NOSLOT;
}

int32_t ROSTER_editsloaded()
{
    return placeholder.loaded;
}

void ROSTER_initedits(int16_t saveslot, int32_t kind)
{
    PENDING_note("ROSTER_initedits(%d,%d)", saveslot, kind);
}

void ROSTER_getsavedposition(uint16_t key, uint8_t* position)
{
    const EditsPlaceholder& p = placeholder;
    if (!p.savedpositions || !p.loaded || !p.copies) return;
    for (uint32_t i = 0; i < EDITS_ROWS * EDITS_SLOTS; i++) {
        uint32_t stored = BYTES_le16(p.edits + EDITS_KEYS + 2 * i);
        if (stored == key) {
            *position = p.edits[EDITS_POSITIONS + i];
            return;
        }
    }
}

void ROSTER_usesavedpositions(int32_t on)
{
    placeholder.savedpositions = on;
}

const uint8_t* ROSTER_editsdata()
{
    return placeholder.copies ? placeholder.edits : nullptr;
}

const uint8_t* ROSTER_createddata()
{
    return placeholder.copies ? placeholder.created : nullptr;
}

// Without edits the free-agent list is the roster file's own, as a rebuild
// of the edits would make it.
uint16_t ROSTER_freeagent(uint32_t i)
{
    const EditsPlaceholder& p = placeholder;
    if (i >= ROSTER_CREATEDPLAYERS) return ROSTER_NOKEY;
    if (p.loaded && p.copies) return BYTES_le16(p.edits + EDITS_FREEAGENTS + 2 * i);
    const RosterHeader* header = ROSTER_fileheader();
    if (header == nullptr || i >= header->freeagents) return ROSTER_NOKEY;
    uint32_t key = header->firstfreeagent + i;
    return key < header->players ? static_cast<uint16_t>(key) : ROSTER_NOKEY;
}

// No created player is in use until the created-player table is built.
uint16_t ROSTER_nextcreated(uint16_t)
{
    return 0;
}
