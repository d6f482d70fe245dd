// The roster merge: a save made with an older roster file is carried over to
// the open, newer one.  The new rows come from the newer file; each player
// keeps his season record by his identity, which is the same in every
// roster file.
#include "frontend/menu.h"
#include "league/rostereditsint.h"
#include "league/rosterint.h"
#include "league/statint.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/save.h"

#include <bitset>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t IDENTITIES = 0x10000;

// One file's players: a copy of the records and the first record of each
// identity (ROSTER_NOKEY for none).
struct Players {
    uint8_t* records = nullptr;
    uint16_t* first = nullptr;
    uint32_t count = 0;
};

// What the merge holds while it runs.
struct Merge {
    Players fresh;           // the newer file's players
    Players own;             // the save's file's players
    uint8_t* rows = nullptr; // the new rows, laid out as an edits chunk
    uint8_t* edits = nullptr;
    bool inplace = false;
    uint8_t* stat = nullptr;
    uint8_t matched[EDITS_SLOTS]; // 0 open, 1 the save's player stands here, 2 a new player's record was reset
};

void freeplayers(Players& p)
{
    MEM_free(0, p.records);
    MEM_free(0, p.first);
    p = {};
}

void freemerge(Merge& m)
{
    freeplayers(m.fresh);
    freeplayers(m.own);
    MEM_free(0, m.rows);
    if (!m.inplace) MEM_free(0, m.edits);
    m.rows = m.edits = nullptr;
}

// Copies the open file's players and indexes their identities.
bool takeplayers(Players& p)
{
    const RosterFile& file = ROSTER_state.file;
    p.count = file.archive != ARC_NONE ? file.header.players : 0;
    p.records = static_cast<uint8_t*>(MEM_alloc(0, p.count * ROSTER_PLAYERBYTES + 1));
    p.first = static_cast<uint16_t*>(MEM_alloc(0, IDENTITIES * 2));
    if (!p.records || !p.first) return false;
    if (p.count) std::memcpy(p.records, file.players, p.count * ROSTER_PLAYERBYTES);
    std::memset(p.first, 0xFF, IDENTITIES * 2);
    for (uint32_t key = p.count; key-- > 0;)
        p.first[BYTES_le16(p.records + key * ROSTER_PLAYERBYTES + PLAYER_IDENTITY)] = static_cast<uint16_t>(key);
    return true;
}

// A key that names a record of the file (not a created or the deleted player).
bool filekey(const Players& p, uint16_t key)
{
    return key != ROSTER_DELETEDKEY && !(key & ROSTER_CREATEDKEY) && key < p.count;
}

uint16_t identity(const Players& p, uint16_t key)
{
    return static_cast<uint16_t>(BYTES_le16(p.records + key * ROSTER_PLAYERBYTES + PLAYER_IDENTITY));
}

uint8_t position(const Players& p, uint16_t key)
{
    return p.records[key * ROSTER_PLAYERBYTES + PLAYER_POSITION];
}

// In each row every key after the first empty one becomes empty; a row that
// begins empty is left as it is.
void normaliserows(uint8_t* edits)
{
    for (uint32_t row = 0; row < EDITS_ROWS; row++) {
        uint32_t at = row * ROSTER_SLOTS;
        if (ROSTER_editkey(edits, at) == ROSTER_NOKEY) continue;
        bool ended = false;
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++, at++) {
            if (ROSTER_editkey(edits, at) == ROSTER_NOKEY) ended = true;
            if (ended) ROSTER_seteditkey(edits, at, ROSTER_NOKEY);
        }
    }
}

void normalisefreeagents(uint8_t* edits)
{
    bool ended = false;
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++) {
        uint8_t* at = edits + EDITS_FREEAGENTS + 2 * i;
        if (BYTES_le16(at) == ROSTER_NOKEY) ended = true;
        if (ended) BYTES_putle16(at, ROSTER_NOKEY);
    }
}

// The new rows from the open, newer file: the league team list's teams in
// league order, each key's position byte beside it.
const char* takenewrows(Merge& m)
{
    m.rows = static_cast<uint8_t*>(MEM_alloc(0, ROSTER_EDITBYTES));
    if (!m.rows || !takeplayers(m.fresh)) return "OUT OF MEMORY";
    ROSTER_clearedits(m.rows);
    const LeagueTeamList& list = SEAS_leagueteams;
    for (uint32_t row = 0; row < list.count && row < EDITS_ROWS; row++) {
        const uint8_t* record = ROSTER_teamrecord(list.ids[row]);
        if (!record) return "TEAM NOT IN THE ROSTER FILE";
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
            uint32_t at = row * ROSTER_SLOTS + slot;
            uint16_t key = static_cast<uint16_t>(BYTES_le16(record + TEAM_KEYS + 2 * slot));
            ROSTER_seteditkey(m.rows, at, key);
            if (key != ROSTER_NOKEY)
                m.rows[EDITS_POSITIONS + at] =
                    filekey(m.fresh, key) ? ROSTER_editposition(position(m.fresh, key)) : uint8_t{POS_QB};
        }
    }
    normaliserows(m.rows);
    return ROSTER_checkedits(m.rows, m.fresh.count);
}

// The save's edits, checked against its own file (rebuilt from it when
// damaged).
const char* takesaveedits(Merge& m, int16_t saveslot)
{
    EditsState& e = ROSTER_edits;
    m.inplace = e.rost && e.rostslot == saveslot;
    m.edits = m.inplace ? e.rost : static_cast<uint8_t*>(MEM_alloc(0, ROSTER_EDITBYTES));
    if (!m.edits || !takeplayers(m.own)) return "OUT OF MEMORY";
    auto read = [&] { return m.inplace || SAVE_readchunk(EDITS_TAG, m.edits, saveslot, ROSTER_EDITBYTES) == -1; };
    if (!read()) return "NO ROSTER EDITS IN THE SAVE";
    if (const char* problem = ROSTER_checkedits(m.edits, m.own.count)) {
        APP_report("ROSTER_mergerosters - %s, REBUILT FROM THE SAVE'S ROSTER FILE\n", problem);
        ROSTER_rebuildedits(saveslot, EDITS_SEASON, true);
        if (!read()) return "NO ROSTER EDITS IN THE SAVE";
    }
    m.stat = SAVE_chunkdata(STAT_TAG, saveslot);
    return nullptr;
}

// Matching: every slot of the new rows whose player the save holds gets him
// (and his season record) at that slot.
void match(Merge& m)
{
    uint8_t* edits = m.edits;
    std::memset(m.matched, 0, sizeof m.matched);
    for (uint32_t row = 0; row < EDITS_ROWS; row++) {
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
            uint32_t at = row * ROSTER_SLOTS + slot;
            uint16_t key = ROSTER_editkey(m.rows, at);
            if (key == ROSTER_NOKEY) break;
            if (!filekey(m.fresh, key)) continue; // created players have no identity in a file
            uint16_t wanted = identity(m.fresh, key);
            uint16_t held = ROSTER_editkey(edits, at);
            if (filekey(m.own, held) && identity(m.own, held) == wanted) {
                m.matched[at] = 1;
                continue;
            }
            uint16_t own = m.own.first[wanted];
            if (own != ROSTER_NOKEY) {
                for (uint32_t j = 0; j < EDITS_SLOTS; j++) {
                    if (m.matched[j] || ROSTER_editkey(edits, j) != own) continue;
                    ROSTER_seteditkey(edits, j, held);
                    ROSTER_seteditkey(edits, at, own);
                    std::swap(edits[EDITS_POSITIONS + j], edits[EDITS_POSITIONS + at]);
                    STAT_swapplaces(m.stat, j, at);
                    m.matched[at] = 1;
                    break;
                }
            } else if (held == ROSTER_NOKEY) {
                STAT_clearplace(m.stat, at, position(m.fresh, key));
                m.matched[at] = 2;
            }
        }
    }
}

// A slot's new position byte: the new player's, or the save's own for a
// created or deleted player.
uint8_t newposition(const Merge& m, uint32_t at)
{
    uint16_t key = ROSTER_editkey(m.rows, at);
    if (filekey(m.fresh, key)) return position(m.fresh, key);
    return m.edits[EDITS_POSITIONS + at];
}

// Every slot whose player left is reset; the new rows with their position
// bytes (the save's own where its player stayed) replace the save's rows.
void settle(Merge& m)
{
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        if (!m.matched[at] && ROSTER_editkey(m.edits, at) != ROSTER_NOKEY)
            STAT_clearplace(m.stat, at, newposition(m, at));
    for (uint32_t at = 0; at < EDITS_SLOTS; at++) {
        uint16_t key = ROSTER_editkey(m.rows, at);
        uint8_t kept = m.edits[EDITS_POSITIONS + at];
        uint8_t byte = PLAYER_NOPOSITION;
        if (key != ROSTER_NOKEY) byte = ROSTER_editposition(m.matched[at] == 1 ? kept : newposition(m, at));
        m.edits[EDITS_POSITIONS + at] = byte;
    }
    std::memcpy(m.edits + EDITS_KEYS, m.rows + EDITS_KEYS, EDITS_SLOTS * 2);
}

// The free agents are named in the save's file: each is found in the newer
// file by his identity, and one who is missing there or now on a team leaves
// the list, which closes up with the free agents' season records.
void carryfreeagents(Merge& m)
{
    std::bitset<IDENTITIES> taken;
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        taken[ROSTER_editkey(m.edits, at)] = true;
    uint8_t* list = m.edits + EDITS_FREEAGENTS;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < EDITS_FREEAGENTCOUNT; i++) {
        uint16_t key = static_cast<uint16_t>(BYTES_le16(list + 2 * i));
        if (key == ROSTER_NOKEY) break;
        uint16_t now = key;
        if (filekey(m.own, key)) now = m.fresh.first[identity(m.own, key)];
        if (now == ROSTER_NOKEY || (now != ROSTER_DELETEDKEY && taken[now])) continue;
        taken[now] = true;
        if (kept != i) STAT_moveplace(m.stat, STAT_FREEAGENTRECORD + i, STAT_FREEAGENTRECORD + kept);
        BYTES_putle16(list + 2 * kept++, now);
    }
    for (uint32_t i = kept; i < EDITS_FREEAGENTCOUNT; i++)
        BYTES_putle16(list + 2 * i, ROSTER_NOKEY);
}

bool askuser()
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "NEWER ROSTER FOUND";
    box.lines[1] = "UPDATE TO NEW ROSTER?";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    return MENU_messagebox(&box) == 0;
}

} // namespace

int32_t ROSTER_mergerosters(int16_t saveslot, int32_t ask)
{
    if (ROSTER_selectbydate(saveslot, 1) != 1) return 0;
    bool merging = !ask || askuser();
    Merge m;
    if (merging) {
        if (const char* problem = takenewrows(m)) {
            APP_report("ROSTER_mergerosters - NEW ROWS: %s, NOT MERGED\n", problem);
            merging = false;
        }
    }
    int32_t selected = ROSTER_selectbydate(saveslot, 0);
    if (merging && selected != 1) {
        APP_report("ROSTER_mergerosters - NO ROSTER FILE FOR THE SAVE, NOT MERGED\n");
        merging = false;
    }
    if (merging) {
        if (const char* problem = takesaveedits(m, saveslot)) {
            APP_report("ROSTER_mergerosters - %s, NOT MERGED\n", problem);
            merging = false;
        }
    }
    if (!merging) {
        freemerge(m);
        return 0;
    }

    normaliserows(m.edits);
    normalisefreeagents(m.edits);
    match(m);
    settle(m);
    carryfreeagents(m);
    SAVE_writechunk(EDITS_TAG, m.edits, saveslot);
    if (m.stat) SAVE_sealchunk(STAT_TAG, saveslot);
    freemerge(m);
    ROSTER_selectbydate(ROSTER_NEWESTSLOT, 0);
    ROSTER_savedate(saveslot);
    return 1;
}
