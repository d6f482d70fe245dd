// The single-game records kept in the "AREC" chunk of the current save, or
// of the settings image when the current save has none.
#pragma once

#include <cstdint>

constexpr char RECORD_TAG[] = "AREC";
constexpr uint32_t RECORD_CHUNKBYTES = 252;
constexpr uint32_t RECORD_COUNT = 14;
constexpr uint32_t RECORD_HOLDERBYTES = 13;
constexpr uint32_t RECORD_HOLDERSAT = 0;  // 14 texts of 13 bytes
constexpr uint32_t RECORD_VALUESAT = 182; // 14 u16
constexpr uint32_t RECORD_KEYSAT = 210;   // 14 u16 player keys
constexpr uint32_t RECORD_TEAMSAT = 238;  // 14 roster-file team bytes
constexpr uint32_t RECORD_YARDAGE = 9;    // records 0-8 are yardage records
constexpr uint8_t RECORD_NOTEAM = 255;

// Resets "AREC" to the built-in default records.
void RECORD_resetalltime();
// Maps "AREC": its data, null when no image has it.
uint8_t* RECORD_mapalltime();
// A record's holder (out: 14 bytes, terminated), value, holder's key and
// team (RECORD_NOTEAM when the byte names no team of the roster); nothing
// and zeros while no chunk is mapped or for an index past the last.
void RECORD_holder(uint32_t index, char* out);
uint16_t RECORD_value(uint32_t index);
uint16_t RECORD_key(uint32_t index);
uint8_t RECORD_team(uint32_t index);
// Sets a record: its value, the holder's key and team byte and the holder's
// name (cut to 13 bytes), and seals "AREC"; nothing while no chunk is mapped
// or for an index past the last.
void RECORD_set(uint32_t index, uint16_t value, uint16_t key, uint8_t team, const char* holder);
