// The user settings: the "USET" chunk of the settings file, kept in memory
// as its stored bytes (little-endian fields at the named offsets below), its
// built-in defaults, load, save and apply; and the "CODE" chunk of entered
// codes.
#pragma once

#include <cstdint>

constexpr uint32_t USET_BYTES = 6740;
// Field offsets of the record (u8 unless marked).
constexpr uint32_t USET_FIRSTBYTE = 0;
constexpr uint32_t USET_QUARTERLENGTH = 1; // u16 seconds
constexpr uint32_t USET_CAMERAVIEW = 3;
constexpr uint32_t USET_SKILL = 4;
constexpr uint32_t USET_INJURIES = 5;
constexpr uint32_t USET_COMMENTARY = 6;
constexpr uint32_t USET_FATIGUE = 7;
constexpr uint32_t USET_SALARYCAP = 8;
constexpr uint32_t USET_TRADEDEADLINE = 9;
constexpr uint32_t USET_PRESETS = 10;
constexpr uint32_t USET_VOLUME1 = 11; // background music
constexpr uint32_t USET_VOLUME2 = 12; // game effects
constexpr uint32_t USET_VOLUME3 = 13;
constexpr uint32_t USET_VOLUME4 = 14;
constexpr uint32_t USET_OUTPUTMODE = 15;
constexpr uint32_t USET_PASSING = 16;
constexpr uint32_t USET_ONEBUTTON = 17;
constexpr uint32_t USET_SPARE = 18;
constexpr uint32_t USET_PENALTIES = 19; // 19 levels, kinds 0..18
constexpr uint32_t USET_PENALTYKINDS = 19;
constexpr uint32_t USET_PLAYERS = 38;
constexpr uint32_t USET_STADIUM = 39;
constexpr uint32_t USET_WEATHER = 40;
constexpr uint32_t USET_SHADOWS = 41;
constexpr uint32_t USET_FIELD = 42;
constexpr uint32_t USET_AUDIORATE = 43; // 0..3, USET_RATEUNSET not chosen yet
constexpr uint32_t USET_SIDELINES = 44;
constexpr uint32_t USET_FOCUSSTOP = 45;
constexpr uint32_t USET_SCREENWIDTH = 46;  // u16
constexpr uint32_t USET_SCREENHEIGHT = 48; // u16
constexpr uint32_t USET_SCREENSIZE = 50;   // i16: the largest supported width, -1 unknown
constexpr uint32_t USET_DISPLAYID = 52;    // 16 bytes
constexpr uint32_t USET_DISPLAYIDBYTES = 16;
constexpr uint32_t USET_CONTROLLERS = 68; // 16 records of USET_CONTROLLERBYTES
constexpr uint32_t USET_CONTROLLERBYTES = 416;
constexpr uint32_t USET_NAMEBYTES = 128; // the product name, zero-terminated; 0xFF first: no record
constexpr uint32_t USET_KEYMAPAT = 128;  // within a controller record: the 288-byte on-field key map
constexpr uint32_t USET_CONFIGS = 6724;  // 16 button configurations 0..4
constexpr uint32_t USET_SLOTS = 16;
constexpr uint8_t USET_NORECORD = 0xFF;
constexpr uint8_t USET_RATEUNSET = 0xFF;
constexpr uint8_t USET_CONFIGCOUNT = 5; // "A".."E"
constexpr uint32_t USET_NAMECOMPARE = 127;

// "CODE": a count and up to 15 scrambled 12-byte entries.
constexpr uint32_t CODE_BYTES = 184;
constexpr uint32_t CODE_CLEARBYTES = 181;
constexpr uint32_t CODE_ENTRIES = 15;
constexpr uint32_t CODE_ENTRYBYTES = 12;

struct UserSettings {
    uint8_t bytes[USET_BYTES];
};

// The live copy.
extern UserSettings FE_usersettings;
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
