// The roster edits' module state and the small helpers their files share.
#pragma once

#include "league/rosteredits.h"

#include <cstdint>

struct EditsState {
    int32_t loaded = 0;         // set by ROSTER_useedits 1
    uint8_t* rost = nullptr;    // the working "ROST"
    int16_t rostslot = 2;       // the save slot it came from
    uint8_t* crea = nullptr;    // the working "CREA"
    int16_t creaslot = 2;       // the save slot it came from
    int32_t savedpositions = 0; // the saved-positions switch
};
extern EditsState ROSTER_edits;

// Key at (row x 55 + slot) of an edits chunk.
uint16_t ROSTER_editkey(const uint8_t* edits, uint32_t at);
void ROSTER_seteditkey(uint8_t* edits, uint32_t at, uint16_t key);
// Every key and free agent empty, every position byte 255.
void ROSTER_clearedits(uint8_t* edits);
// A position byte as the edits keep it: a code past the last position
// becomes 0, the returner bits stay.
uint8_t ROSTER_editposition(uint8_t position);
// Rebuilds the slot's "ROST" from the roster file (kind EDITS_SEASON or
// EDITS_TOURNAMENT) and marks its created players unused; clear starts from
// cleared edits whatever the dates say.
void ROSTER_rebuildedits(int16_t saveslot, int32_t kind, bool clear);
