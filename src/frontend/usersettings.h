// The user settings: the "USET" chunk of the settings file, kept in memory
// as its stored bytes (little-endian fields at the named offsets of its record header), its
// built-in defaults, load, save and apply; and the "CODE" chunk of entered
// codes.
#pragma once

#include "frontend/records/usersettings.h"
#include <cstdint>

// The controller code's live button configuration per slot (0..4), which the
// load fills from the record and the controller screens show.
extern uint8_t CTRL_buttonconfig[USET_SLOTS];
// The two further volume bytes of the sound settings (levels 3 and 4).
extern uint8_t SND_extravolumes[2];

// The built-in record: display id zeroed, no controller records, every
// button configuration 0.
void FE_defaultrecord(UserSettings* out);
// Checks a record read from a file field by field; a bad field takes its
// default and is reported.  The number of fields mended.
int32_t FE_validatesettings(UserSettings* settings);

// Field access of the live copy.
uint8_t USET_u8(uint32_t offset);
void USET_setu8(uint32_t offset, uint8_t value);
uint16_t USET_u16(uint32_t offset);
void USET_setu16(uint32_t offset, uint16_t value);

// Writes the default record into "USET" of the settings image (the live copy
// is not touched).
void FE_resetsettings();
// Reads "USET" of the settings image into the live copy (checked), installs
// the stored key maps of the controllers that are present, and resets the
// resolution when the display device changed or the stored size is no longer
// supported.
void FE_loadsettings();
// Overwrites "USET" of the settings image with the live copy.
void FE_savesettings();
// Applies the live copy to the game clock, the league flags, injuries and sound.
void FE_applysettings();
// Applies the game options of the live copy (skill, injuries, commentary,
// fatigue, presets, penalty levels, passing, one-button control).
void FE_applyoptions();
// Injuries on only when the option is set and the game style is not arcade.
void FE_applyinjuries();
// Zeroes the first 181 bytes of "CODE".
void FE_clearcodes();
// Looks the text up among the stored codes; answers 1 whatever it finds.
int32_t FE_checkcode(const char* text);
// The byte every stored code is scrambled with (XOR), and the scramble itself.
constexpr uint8_t CODE_SCRAMBLE = 0x5A;
void CODE_scramble(const char* text, uint8_t* out); // CODE_ENTRYBYTES bytes

// The GAME STYLE option: 0 "TRADITIONAL", 1 "ARCADE", 2 "ONE BUTTON".
uint8_t OPT_playstyle();
