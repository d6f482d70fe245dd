// Roster edits and created players: the "ROST" and "CREA" chunks of a save,
// which hold every change the user made to the league's rosters.
#pragma once

#include <cstdint>

// "ROST": 30 rows of 55 keys, the free-agent list and the rows' position bytes.
constexpr uint32_t ROSTER_EDITBYTES = 5208;
constexpr uint32_t EDITS_KEYS = 0;          // 30 x 55 u16, row = league slot
constexpr uint32_t EDITS_FREEAGENTS = 3300; // 128 u16, 0xFFFF after the last
constexpr uint32_t EDITS_POSITIONS = 3556;  // 30 x 55 position bytes
// "CREA": 128 created player records; unused when the jersey byte is 255.
constexpr uint32_t ROSTER_CREATEDBYTES = 6912;

// Mode 1 reads the slot's edits and created players into working copies;
// any other mode writes existing copies back and frees them.
void ROSTER_useedits(int32_t mode, int16_t saveslot);
// 1 while the edits are loaded.
int32_t ROSTER_editsloaded();
// Rebuilds the slot's edits from the roster file (kind 1 season, 2
// tournament) and marks every created player unused.
void ROSTER_initedits(int16_t saveslot, int32_t kind);
// The position byte kept in the edits for the key's roster slot; out is left
// alone when there is none.
void ROSTER_getsavedposition(uint16_t key, uint8_t* position);
void ROSTER_usesavedpositions(int32_t on);
// The key of free agent i of the list, 0xFFFF past its end.
uint16_t ROSTER_freeagent(uint32_t i);
// The next used created key after key (from entry 0 for 0), 0 when none.
uint16_t ROSTER_nextcreated(uint16_t key);
// The working copies: "ROST" (ROSTER_EDITBYTES) and "CREA"
// (ROSTER_CREATEDBYTES), null while not loaded.
const uint8_t* ROSTER_editsdata();
const uint8_t* ROSTER_createddata();
