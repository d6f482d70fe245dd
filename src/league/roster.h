// Roster files: the rost*.dat archives that hold every team and player, the
// choice of the file by its date, team and player look-ups, and jersey numbers.
#pragma once

#include <cstdint>

// ---- the roster archive ----------------------------------------------------------

constexpr uint32_t ROSTER_DIRECTORYBYTES = 36; // three 12-byte directory entries
constexpr uint32_t ROSTER_TEAMENTRY = 0;
constexpr uint32_t ROSTER_PLAYERENTRY = 1;
constexpr uint32_t ROSTER_HEADERENTRY = 2;
constexpr uint32_t ROSTER_NAMEBYTES = 240; // file names as the file search gives them
constexpr char ROSTER_PATTERN[] = "rost*.dat";

// The header entry (at least 24 bytes; the bytes not listed are not read).
constexpr uint32_t ROSTER_HEADERBYTES = 24;
constexpr uint32_t ROSTERHDR_DATE = 0;            // u32, larger is newer
constexpr uint32_t ROSTERHDR_PLAYERS = 8;         // u32, player records M
constexpr uint32_t ROSTERHDR_FREEAGENTS = 12;     // u16, free agents F
constexpr uint32_t ROSTERHDR_FIRSTFREEAGENT = 16; // u32, player index of the first free agent

// Limits beyond which a file is taken as damaged rather than read.
constexpr uint32_t ROSTER_MAXTEAMS = 256;
constexpr uint32_t ROSTER_MAXPLAYERS = 0x8000; // keys below 0x8000 name file records
constexpr uint32_t ROSTER_MAXHEADERBYTES = 0x10000;

// The header as read (checked against the entry sizes before it is kept).
struct RosterHeader {
    uint32_t date;
    uint32_t players;        // M: records 0 .. M-1 of the player entry
    uint16_t freeagents;     // F (may exceed the 128 a free-agent list holds)
    uint32_t firstfreeagent; // free agents are records first .. first+F-1
};

// ---- team records (221 bytes) ------------------------------------------------------

constexpr uint32_t ROSTER_TEAMBYTES = 221;
constexpr uint32_t TEAM_BYTE = 0;
constexpr uint32_t TEAM_NAME = 1;       // zero-terminated within the field below
constexpr uint32_t TEAM_NAMEBYTES = 95; // the field the name lives in (with other team data)
constexpr uint32_t TEAM_CONFERENCE = 96;
constexpr uint32_t TEAM_DIVISION = 97;
constexpr uint32_t TEAM_INFOBYTES = 111; // what ROSTER_getteaminfo copies
constexpr uint32_t TEAM_KEYS = 111;      // 55 u16 player keys in roster-slot order
constexpr uint32_t ROSTER_SLOTS = 55;
constexpr uint32_t ROSTER_KEYBYTES = ROSTER_SLOTS * 2;
constexpr uint32_t ROSTER_LEAGUETEAMS = 30;

// ---- player records (54 bytes) -----------------------------------------------------

constexpr uint32_t ROSTER_PLAYERBYTES = 54;
constexpr uint32_t PLAYER_NAME = 0;
constexpr uint32_t PLAYER_NAMEBYTES = 13; // zero-terminated when shorter
constexpr uint32_t PLAYER_JERSEY = 13;    // 1-99; 255 unused record or empty slot
constexpr uint32_t PLAYER_POSITION = 14;  // low 6 bits the code, bit 6 punt and bit 7 kick returner
constexpr uint32_t PLAYER_RATINGS = 15;   // 23 ratings in the order below
constexpr uint32_t PLAYER_WGT = 15;       // weight minus 145 pounds
constexpr uint32_t PLAYER_HGT = 16;       // height in inches
constexpr uint32_t PLAYER_SAL = 36;
constexpr uint32_t PLAYER_YR = 37;
constexpr uint32_t PLAYER_PORTRAIT = 44; // u16, high byte first
constexpr uint32_t PLAYER_IDENTITY = 50; // u16, the same player in every roster file

constexpr uint8_t PLAYER_POSITIONMASK = 0x3F;
constexpr uint8_t PLAYER_PUNTRETURNER = 0x40;
constexpr uint8_t PLAYER_KICKRETURNER = 0x80;
constexpr uint8_t PLAYER_NOJERSEY = 255;
constexpr uint8_t PLAYER_NOPOSITION = 255;

// A player record as bytes: the layout of the roster file, the created-player
// table and the game's team records.  Fields are read by the offsets above.
struct PlayerRecord {
    uint8_t bytes[ROSTER_PLAYERBYTES];
};
static_assert(sizeof(PlayerRecord) == ROSTER_PLAYERBYTES);

// ---- player keys and positions -----------------------------------------------------

constexpr uint16_t ROSTER_NOKEY = 0xFFFF;
constexpr uint16_t ROSTER_DELETEDKEY = 0x1F3F;
constexpr uint16_t ROSTER_CREATEDKEY = 0x8000; // | n for created player n
constexpr uint32_t ROSTER_CREATEDPLAYERS = 128;

enum : uint8_t {
    POS_QB,
    POS_HB,
    POS_FB,
    POS_WR,
    POS_TE,
    POS_LT,
    POS_LG,
    POS_C,
    POS_RG,
    POS_RT,
    POS_LE,
    POS_RE,
    POS_DT,
    POS_LOLB,
    POS_LILB,
    POS_RILB,
    POS_ROLB,
    POS_LCB,
    POS_RCB,
    POS_FS,
    POS_SS,
    POS_K,
    POS_P,
    POS_COUNT
};

// A jersey-number range; a position has one or two, tried in order.
struct JerseyRange {
    uint8_t low;
    uint8_t high;
};
struct JerseyRanges {
    uint8_t count;
    JerseyRange ranges[2];
};
// By position code; codes from POS_COUNT on have no range.
extern const JerseyRanges ROSTER_jerseyranges[POS_COUNT];

// ---- the open roster file ----------------------------------------------------------

// Opens the newest roster file and checks the current save slot's roster
// date against it, rebuilding that save's roster edits when they differ
// ("Resetting Rosters!!").  1, or 0 when no usable roster file exists (the
// roster is closed then and every look-up answers empty).
int32_t ROSTER_open();
// Releases the roster file, then writes back and frees the roster edits.
void ROSTER_close(int16_t saveslot);
// The newest date over all usable roster files, the open one included; 0
// when there is none.
uint32_t ROSTER_newestdate();
// 1 with the name of the (last) usable file of that date in name
// (ROSTER_NAMEBYTES), else 0 with name untouched.
int32_t ROSTER_findbydate(uint32_t date, char* name);
// Attaches the roster file of a save: the slot's "DATE", or the newest date
// for slot 6.  1 when the dates differed (with checkonly 0 the file of that
// date is now open, "Switching Rosters!!"); 0 when they agree or the date is
// missing or 0; -1 when no usable file has that date: the current roster
// stays open.
int32_t ROSTER_selectbydate(int16_t saveslot, int32_t checkonly);
constexpr int16_t ROSTER_NEWESTSLOT = 6;
// Writes the current roster date into the slot's "DATE"; 1 when written.
int32_t ROSTER_savedate(int16_t saveslot);
// The current roster date (0 while no roster file is open).
uint32_t ROSTER_currentdate();
// The open file's name ("rostdata.dat" before any file was chosen).
const char* ROSTER_filename();
// The open file's header, null while none is open.
const RosterHeader* ROSTER_fileheader();

// ---- teams ------------------------------------------------------------------------

uint32_t ROSTER_teamcount();
// The team's 221-byte record, null when the index is not below the count.
const uint8_t* ROSTER_teamrecord(uint32_t team);
// The team's name, always terminated; "" for an unknown team.
const char* ROSTER_teamname(uint32_t team);
// Copies the first 111 bytes of the record: 111, or 0 for an unknown team.
uint32_t ROSTER_getteaminfo(uint32_t team, uint8_t* out);
// The 55 keys of the team (from the roster edits while they are loaded):
// 110, or 0 for an unknown team (all keys empty then).
uint32_t ROSTER_getteamplayers(uint32_t team, uint16_t* keys);

// ---- players ----------------------------------------------------------------------

// A copy of the key's record, overwritten by the next call: "DELETED" for
// 0x1F3F; created keys from the created-player table; the saved position over
// byte 14 while the edits are loaded.  A key naming no record gives an
// empty record (jersey and position 255).
const PlayerRecord* ROSTER_getplayer(uint16_t key);
// The same into out; 0xFFFF sets only the jersey and position to 255.
void ROSTER_getplayerinto(uint16_t key, PlayerRecord* out);
// The name of a record, terminated, read within its 13 bytes (out: 14 bytes).
void ROSTER_playername(const PlayerRecord* record, char* out);
// Loads the 55 records of the keys and makes jersey numbers unique.
void ROSTER_loadteamplayers(int32_t side, const uint16_t* keys, PlayerRecord* records);

// ---- jersey numbers and position groups ----------------------------------------------

// The next number from start in the step's direction (+1 or -1, wrapping
// between 99 and 1) in one of the position's ranges; start when there is none.
uint8_t ROSTER_nextvalidnumber(uint8_t position, uint8_t start, int32_t step);
// A number that no used slot of keys wears (any number when keys is null),
// in the position's ranges when possible, else the lowest free one above
// start; 0 when every number 1-99 is worn.
uint8_t ROSTER_freejerseynumber(const uint16_t* keys, const PlayerRecord* records, uint8_t position, uint8_t start);
// The same over a list of count slots (a team has 55).
uint8_t ROSTER_freejerseyin(const uint16_t* keys, const PlayerRecord* records, uint32_t count, uint8_t position,
                            uint8_t start);
// 0 passer (QB), 1 offence (codes 1-9), 2 defence (10-20), 3 kickers.
uint16_t ROSTER_groupof(uint8_t position);
// Sets the kind word (u16 at byte 0) of a 28-byte player season record.
void ROSTER_positiongroup(uint8_t* seasonrecord, uint8_t position);
