// Roster edits and created players: the "ROST" and "CREA" chunks of a save,
// which hold every change the user made to the league's rosters, and the
// signings, releases, trades and roster merge that change them.
#pragma once

#include "league/roster.h"

#include <cstdint>

// "ROST": 30 rows of 55 keys, the free-agent list and the rows' position bytes.
constexpr uint32_t ROSTER_EDITBYTES = 5208;
constexpr uint32_t EDITS_KEYS = 0;          // 30 x 55 u16, row = league slot
constexpr uint32_t EDITS_FREEAGENTS = 3300; // 128 u16, 0xFFFF after the last
constexpr uint32_t EDITS_POSITIONS = 3556;  // 30 x 55 position bytes
constexpr uint32_t EDITS_UNUSED = 5206;     // 2 bytes
constexpr uint32_t EDITS_ROWS = 30;
constexpr uint32_t EDITS_SLOTS = EDITS_ROWS * ROSTER_SLOTS;
constexpr uint32_t EDITS_FREEAGENTCOUNT = 128;
// "CREA": 128 created player records; unused when the jersey byte is 255.
constexpr uint32_t ROSTER_CREATEDBYTES = 6912;

constexpr char EDITS_TAG[] = "ROST";
constexpr char CREATED_TAG[] = "CREA";

// Forms of a rebuild.
constexpr int32_t EDITS_SEASON = 1;
constexpr int32_t EDITS_TOURNAMENT = 2;

// ---- loading and storing ------------------------------------------------------------

// Mode 1 reads the slot's edits and created players into working copies
// (checked: a damaged copy is rebuilt from the roster file with a report);
// any other mode writes existing copies back to their slot and frees them.
void ROSTER_useedits(int32_t mode, int16_t saveslot);
// 1 while the edits are loaded.
int32_t ROSTER_editsloaded();
// The same for the created players alone (the loaded flag is left alone).
void ROSTER_usecreated(int32_t mode, int16_t saveslot);
// Rebuilds the slot's edits from the roster file (kind EDITS_SEASON or
// EDITS_TOURNAMENT) and marks every created player unused.  Edits loaded from
// that slot are rebuilt in place.
void ROSTER_initedits(int16_t saveslot, int32_t kind);
// The working copies: "ROST" (ROSTER_EDITBYTES) and "CREA"
// (ROSTER_CREATEDBYTES), null while not loaded.
const uint8_t* ROSTER_editsdata();
const uint8_t* ROSTER_createddata();

// Whether a chunk obeys the rules every reader relies on: keys are empty, the
// deleted key, a record below players (players 0: any key below 0x8000) or a
// created player below 128; no key stands twice; a used slot's position code
// is at most 22; the free-agent list ends at its first empty key.  Null when
// it does, else the problem.
const char* ROSTER_checkedits(const uint8_t* edits, uint32_t players);
// Jerseys of created players are 1-99, or 255 for an unused entry.
const char* ROSTER_checkcreated(const uint8_t* created);

// ---- game team records and the edit rows ----------------------------------------------

// Copies a game team record's keys and position bytes into its team's row;
// 0 (nothing stored) when the team is not in the active list.
int32_t ROSTER_storeteam(int32_t side);
// Swaps slot a of side 0 with slot b of side 1: season records, keys and
// player records, then stores both rows.  0 and nothing changed when either
// slot is empty or either team is not in the active list.
int32_t ROSTER_tradeplayers(uint32_t a, uint32_t b);
// Releases the player of a roster slot (his season record goes to his
// free-agent index when his key is listed); the later players move up.  0
// and nothing changed for an empty slot or a team outside the list.
int32_t ROSTER_releaseplayer(int32_t side, uint32_t slot);
// Signs a player into the side's first empty slot: 1 done, 0 when the roster
// is full or the key cannot be signed (nothing changed then).
int32_t ROSTER_signplayer(int32_t side, uint16_t key, int32_t fromfreeagency);
// Used slots of a game team record, up to its first empty key.
uint32_t ROSTER_teamsize(int32_t side);
// Zeroes 25 counters and counts the side's players by position code.
constexpr uint32_t ROSTER_POSITIONCOUNTERS = 25;
void ROSTER_positioncounts(int32_t side, uint8_t* counts);

// ---- the free-agent list --------------------------------------------------------------

uint32_t ROSTER_freeagentcount();
// The key of free agent i of the list, 0xFFFF past its end or while the
// edits are not loaded.
uint16_t ROSTER_freeagent(uint32_t i);
// 1 when the key is listed (a key listed already is not added twice), 0
// when 128 are listed or the edits are not loaded.
int32_t ROSTER_addfreeagent(uint16_t key);
void ROSTER_removefreeagent(uint16_t key);
// Pointers into the working copy (u16 keys, and the position bytes); null
// while not loaded.
uint8_t* ROSTER_freeagentlist();
uint8_t* ROSTER_slotpositions();

// ---- created players -------------------------------------------------------------------

// The key 0x8000 | n of the first unused entry after copying the record into
// it; 0 when all 128 are used, no table is loaded or the record's jersey is
// not 1-99.
uint16_t ROSTER_addcreated(const PlayerRecord* record);
uint32_t ROSTER_createdcount();
void ROSTER_deletecreated(uint16_t key);
// The next used created key after key (from entry 0 for 0), 0 when none.
uint16_t ROSTER_nextcreated(uint16_t key);

// ---- saved positions --------------------------------------------------------------------

// The position byte kept in the edits for the key's roster slot, while the
// switch is on and the edits are loaded; out is left alone otherwise.
void ROSTER_getsavedposition(uint16_t key, uint8_t* position);
void ROSTER_setsavedposition(uint32_t team, uint16_t key, uint8_t position);
void ROSTER_usesavedpositions(int32_t on);
int32_t ROSTER_savedpositionson();

// ---- the roster merge --------------------------------------------------------------------

// When the save was made with another roster file than the open (newest)
// one, offers (ask 1) to carry the save's league over to the open file, each
// player keeping his season record.  1 when merged; otherwise the save stays
// attached to its own file.
int32_t ROSTER_mergerosters(int16_t saveslot, int32_t ask);
