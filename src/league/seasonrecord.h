// The season record "SEAS" (2944 bytes) with its named offsets, and the two
// records that share its chunk tag: the tournament and the fantasy league.
// All three are plain byte blocks read and written at these offsets.
#pragma once

#include <cstdint>

constexpr uint32_t SEAS_RECORDBYTES_ALL = 2944;
constexpr uint32_t SEAS_MAGICAT = 0;   // u16 SEAS_MARK*
constexpr uint32_t SEAS_QUARTERAT = 2; // u16 quarter length in seconds
constexpr uint32_t SEAS_WEEKAT = 4;    // 0-16 regular, 17-20 playoffs, 21 all-star game
constexpr uint32_t SEAS_KINDAT = 5;    // 0 with the all-star week, 1 a custom season
constexpr uint32_t SEAS_TEAMLISTAT = 6;
constexpr uint32_t SEAS_USERFLAGSAT = 36;
constexpr uint32_t SEAS_SCHEDULEAT = 66; // 22 weeks x 15 slots of 6 bytes
constexpr uint32_t SEAS_STANDINGSAT = 2046;
constexpr uint32_t SEAS_STANDINGBYTES = 13;
constexpr uint32_t SEAS_SEEDSAT = 2436; // 12 seeds of 3 bytes: conference 1 then 0, seeds 1-6
constexpr uint32_t SEAS_SEEDBYTES = 3;
constexpr uint32_t SEAS_LOADEDAT = 2472;
constexpr uint32_t SEAS_STYLEAT = 2473;
constexpr uint32_t SEAS_OFFWEEKAT = 2474; // offensive PlayerOfWeekTable
constexpr uint32_t SEAS_DEFWEEKAT = 2708; // defensive PlayerOfWeekTable
constexpr uint32_t SEAS_MVPAT = 2942;
extern uint8_t SEAS_record[SEAS_RECORDBYTES_ALL];

constexpr uint16_t SEAS_MARKSEASON = 0xA55A;
constexpr uint16_t SEAS_MARKTOURNAMENT = 0x5AA5;
constexpr uint16_t SEAS_MARKFANTASY = 0xA5A5;
constexpr uint8_t SEAS_LOADEDMARK = 0x4E; // 'N'
constexpr uint8_t SEAS_CUSTOMKIND = 1;

constexpr uint32_t SEAS_POSITIONS = 30;
constexpr uint32_t SEAS_WEEKS = 22;
constexpr uint32_t SEAS_REGULARWEEKS = 17;
constexpr uint32_t SEAS_WEEKSLOTS = 15;
constexpr uint32_t SEAS_SLOTBYTES = 6;
constexpr uint32_t SEAS_WEEKBYTES = SEAS_WEEKSLOTS * SEAS_SLOTBYTES;
constexpr uint8_t SEAS_PLAYOFFWEEK = 17;
constexpr uint8_t SEAS_FINALWEEK = 20;
constexpr uint8_t SEAS_LASTWEEK = 21;

// ScheduleSlot bytes.
constexpr uint32_t SLOT_HOME = 0; // league position, 255 no game
constexpr uint32_t SLOT_VISITORS = 1;
constexpr uint32_t SLOT_HOMESCORE = 2;
constexpr uint32_t SLOT_VISITORSCORE = 3;
constexpr uint32_t SLOT_STATE = 4; // low nibble the state, high nibble the kind
constexpr uint32_t SLOT_USER = 5;
constexpr uint8_t SLOT_NOTEAM = 255;
constexpr uint8_t SLOT_DUE = 1;
constexpr uint8_t SLOT_COMPLETE = 7;
constexpr uint8_t SLOT_FINAL = 8;

// TeamStanding bytes.
constexpr uint32_t STAND_WINS = 0;
constexpr uint32_t STAND_LOSSES = 1;
constexpr uint32_t STAND_TIES = 2;
constexpr uint32_t STAND_CONFWINS = 3;
constexpr uint32_t STAND_DIVWINS = 6;
constexpr uint32_t STAND_FOR = 9;      // u16
constexpr uint32_t STAND_AGAINST = 11; // u16

// PlayerOfWeekTable (234 bytes): 17 keys, the week's best score, 18 stat
// lines of five i16, 18 team bytes.
constexpr uint32_t POW_KEYSAT = 0;
constexpr uint32_t POW_BESTAT = 34;
constexpr uint32_t POW_LINESAT = 36;
constexpr uint32_t POW_TEAMSAT = 216;
constexpr uint32_t POW_WEEKS = 17;
constexpr uint32_t POW_TABLEBYTES = 234;

// The tournament record (its operations belong to the tournament code).
constexpr uint32_t TOUR_RECORDBYTES = 289;
constexpr uint32_t TOUR_ENTRIESAT = 4; // 16 entries of 12 bytes, the team byte last
constexpr uint32_t TOUR_ENTRYBYTES = 12;
constexpr uint32_t TOUR_ENTRYTEAM = 11;
constexpr uint32_t TOUR_ENTRIES = 16;
constexpr uint32_t TOUR_GAMEAT = 2;      // the bracket slot being played or next
constexpr uint32_t TOUR_COUNTAT = 3;     // entries, 8 or 16
constexpr uint32_t TOUR_NAMEBYTES = 11;  // zero-filled, at most 10 characters
constexpr uint32_t TOUR_BRACKETAT = 196; // 15 bracket slots of 6 bytes
constexpr uint32_t TOUR_SLOTS = 15;
constexpr uint32_t TOUR_SLOTBYTES = 6;
constexpr uint32_t TOUR_QUARTERAT = 286; // u16 seconds
constexpr uint32_t TOUR_STYLEAT = 288;
extern uint8_t TOUR_record[TOUR_RECORDBYTES];

// Bracket slot bytes: entry a plays away, entry b at home.
constexpr uint32_t BRACKET_A = 0;
constexpr uint32_t BRACKET_B = 1;
constexpr uint32_t BRACKET_SCOREA = 2;
constexpr uint32_t BRACKET_SCOREB = 3;
constexpr uint32_t BRACKET_STATE = 4; // 0 not played, 8 final
constexpr uint32_t BRACKET_MADE = 5;  // 1 once the bracket is made
constexpr uint8_t BRACKET_NOENTRY = 255;

// The fantasy league record (its operations belong to the fantasy draft).
constexpr uint32_t DRAFT_RECORDBYTES = 1056;
constexpr uint32_t DRAFT_WEEKAT = 3;
constexpr uint32_t DRAFT_STANDINGSAT = 815;
constexpr uint32_t DRAFT_TEAMS = 16;
extern uint8_t DRAFT_record[DRAFT_RECORDBYTES];

// The slot of week w, slot s in the season record.
inline uint8_t* SEAS_slotat(uint32_t week, uint32_t slot)
{
    return SEAS_record + SEAS_SCHEDULEAT + SEAS_WEEKBYTES * week + SEAS_SLOTBYTES * slot;
}
