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
