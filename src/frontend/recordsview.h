// The texts of ALL - TIMErecords, INJURYreport, PLAYERawards and LEAGUEmvp
// apart from their widgets: every stored byte they read is checked at use,
// so a damaged record or honour table reads as blanks.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t VIEW_TEXTBYTES = 40;

// ---- ALL - TIMErecords -----------------------------------------------------------------

constexpr int32_t VIEW_RECORDS = 14;
extern const char* const VIEW_recordnames[VIEW_RECORDS];
constexpr const char* VIEW_CREATEDPLAYER = "CREATED PLAYER";
// Columns of a record row: 0 the name, 1 the value (" YDS" after the
// yardage records), 2 the holder's team name in the front end or the
// stored user name in a game, 3 in a game the holder's name.
void VIEW_recordcell(int32_t row, int32_t column, bool ingame, char* out, size_t size);
// The front end's card of a row's holder: line 0 "#" and his jersey
// number, 1 his name ("CREATED PLAYER" for a created player), 2 the record's
// name, 3 its value, 4 the holder's team; blank where nothing is named.
constexpr int32_t VIEW_RECORDCARDLINES = 5;
void VIEW_recordcard(int32_t row, int32_t line, char* out, size_t size);
// The screen and its launcher (ingame: opened from a game's menus).
struct ScreenDescriptor;
extern const ScreenDescriptor FE_recordsscreen;
void FE_recordsopen(int32_t ingame);

// ---- INJURYreport ------------------------------------------------------------------------

constexpr uint8_t VIEW_NOBODYPART = 11;
constexpr const char* VIEW_NOINJURIES = "NO INJURIES.";
// One injury as the report reads it.
struct InjuryView {
    int32_t bodypart; // 0-10, 11 none
    int32_t id;
    const char* name; // the injury's name
    uint8_t duration; // kind in the top three bits, count in the low five
};
void VIEW_injurytext(const InjuryView& injury, char* out, size_t size);
void VIEW_injuryduration(uint8_t duration, char* out, size_t size);

// ---- PLAYERawards and LEAGUEmvp ----------------------------------------------------------

constexpr uint16_t VIEW_NOMVP = 7999;
constexpr int32_t VIEW_AWARDWEEKS = 17;
// The week choices of the season's week: "WEEK 1" ... one per week played
// (at most 17), then "MVP" from week 20; the count.
int32_t VIEW_awardweeks(uint8_t seasonweek, char (*out)[VIEW_TEXTBYTES]);
// A week's player of the week (defence 0 offence, 1 defence): his key and
// team, false when the week has none or its key names no player.
bool VIEW_weekaward(int32_t week, int32_t defence, uint16_t* key, uint8_t* team);
// The season's most valuable player, false before week 20 and for none.
bool VIEW_mvp(uint16_t* key);
// Whether a stored key names a player of the roster file or a created one.
bool VIEW_keynamesplayer(uint16_t key);

// The injury rows of a team: entries 0-3 whose body part is not 11 and whose
// player key names a player.  The fields come from the source (the game's
// INJ_getinjury unless a test puts its own); the names by injury id from
// the name source (none: blank).
constexpr int32_t VIEW_INJURYROWS = 4;
struct InjuryRow {
    InjuryView injury;
    uint16_t key;
};
extern int32_t (*VIEW_injuryfield)(int32_t team, int32_t n, int32_t field);
extern const char* (*VIEW_injuryname)(int32_t id);
int32_t VIEW_injuryrows(int32_t team, InjuryRow* out);
// A row's cell: 0 the player's name, 1 the injury text, 2 the position name,
// 3 the duration; with no rows row 0's name cell reads "NO INJURIES.".
void VIEW_injurycell(const InjuryRow* rows, int32_t count, int32_t row, int32_t column, char* out, size_t size);

// ---- VS. user records --------------------------------------------------------------------

constexpr int32_t VIEW_VSROWS = 3;
constexpr int32_t VIEW_VSCOLUMNS = 8;
constexpr uint32_t VIEW_PROFILERECORDBYTES = 112;
// The header texts of a profile's records (null records: "NONE" and
// blanks): 0 the name, 1 wins, losses and ties, 2 the largest win, 3 the
// largest loss.
void VIEW_vsheader(const uint8_t* records, const char* name, int32_t line, char* out, size_t size);
// A row of the other profiles' opponent entries (the entry under the
// profile's own name left out): name, wins, losses, ties, points for,
// points against, "-", "-"; without records row 0 reads "NO RECORD".
void VIEW_vscell(const uint8_t* records, const char* name, int32_t row, int32_t column, char* out, size_t size);
