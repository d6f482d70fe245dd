// Checked readers of the playbook records the field reads: formations, plays
// and play sets.  Every read is checked against the bytes given.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

constexpr uint32_t FORMATION_BYTES = 132;
constexpr uint32_t FORMATION_KIND = 2;
constexpr uint32_t FORMATION_BALLSLOT = 4;
constexpr uint32_t FORMATION_CONTROLLED = 5;
constexpr uint32_t FORMATION_SPOTSA = 28;
constexpr uint32_t FORMATION_SPOTSB = 72;
constexpr uint32_t FORMATION_IDS = 116;

constexpr uint32_t PLAYREC_WORD = 2;
constexpr uint32_t PLAYREC_FLAGS = 3; // bit 7 = scripted
constexpr uint32_t PLAYREC_RECEIVERS = 4;
constexpr uint32_t PLAYREC_SCRIPT = 9;
constexpr uint32_t PLAYREC_FORMATIONBYTE = 0; // a defence play's formation byte
constexpr uint32_t PLAYREC_VARIANT = 4;       // a defence play's variant, 1-based, 0 none

struct FormationSpot {
    int16_t x, y; // 1/16 yard from the ball spot's x and the line of scrimmage
};

// A packed spot word: x in the low 12 bits, y in bits 12-23, both signed.
FormationSpot PLAY_unpackspot(uint32_t word);
// The spot of a slot (set A at 28, or set B at 72); {0, 0} outside the record.
FormationSpot PLAY_formationspot(ByteSpan formation, uint32_t slot, bool setb);
uint8_t PLAY_formationkind(ByteSpan formation);
uint8_t PLAY_formationballslot(ByteSpan formation);
uint8_t PLAY_formationcontrolled(ByteSpan formation);
uint8_t PLAY_formationid(ByteSpan formation, uint32_t slot);

uint16_t PLAY_playword(ByteSpan play);
bool PLAY_isscripted(ByteSpan play);
// The receiver byte of place 0..4: low nibble slot, high nibble kind.
uint8_t PLAY_receiver(ByteSpan play, uint32_t place);

struct PlaySetItem {
    uint16_t play; // low 13 bits the play index
    uint8_t weight;
};
// The play set's count; 0 when the record is cut short of it.
uint16_t PLAY_playsetcount(ByteSpan set);
PlaySetItem PLAY_playsetitem(ByteSpan set, uint32_t index);

// The books (slot 0 offence, 1 defence), read through the playbook slots
// (playbook.h): outside a book a formation is the shared empty record, a play
// and a set are empty.  A play's span ends after its eleventh script.
ByteSpan PLAY_getformation(int32_t slot, int32_t index);
ByteSpan PLAY_getplay(int32_t slot, int32_t word);
uint32_t PLAY_playcount(int32_t slot);
ByteSpan PLAY_getplayset(int32_t slot, int32_t set);
int32_t PLAY_formationunflagged(int32_t slot, int32_t index);
// The coach block of the playbooks (the computer play caller's scripts), as
// loaded when the playbooks are set up; empty when they are not.
ByteSpan PLAY_coachblock();

// The button number the play diagrams show for receiver index 0..4 (-1 none).
void PLAY_setreceiverbutton(int32_t receiver, int32_t button);
