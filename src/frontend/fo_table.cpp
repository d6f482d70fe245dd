// What the front office's player lists show: the columns of a player record
// and the money texts.
#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "league/office.h"
#include "league/seasonuser.h"
#include "league/stats.h"

#include <cstdio>

namespace {

// Turns one player record into the text of a single list cell, and an amount of money into text.
// The first FO_FROZEN columns are read from fixed places in the record. A later column goes
// through INDEX to a rating byte, and that index then decides how the byte is printed. Results go
// into the caller's buffer within its stated size, so long text is cut. The team step works on
// shared state: it changes FO_team and loads that team into side 0.
constexpr const char* NAMES[POS_COUNT] = {"QB",   "HB",  "FB",  "WR", "TE", "LT",   "LG",   "C",
                                          "RG",   "RT",  "LE",  "RE", "DT", "LOLB", "LILB", "RILB",
                                          "ROLB", "LCB", "RCB", "FS", "SS", "K",    "P"};
// The rating index of each rating column, and its title.
constexpr uint8_t INDEX[FO_COLUMNS - FO_FROZEN] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22};
// Runs parallel to INDEX: entry n of both belongs to column FO_FROZEN + n, so a column moved or
// added must change in both. Column 20 is entry 17, rating index 22, titled "YR".
constexpr const char* TITLES[FO_COLUMNS - FO_FROZEN] = {"STR", "AGI", "SPD", "ACC", "AWR", "CTH", "CAR", "THP", "THA",
                                                        "KPW", "KAC", "BTK", "TAK", "IMP", "PBK", "RBK", "INJ", "YR"};
constexpr int32_t HEIGHT = 1, HANDED = 19, YEARS = 22;

} // namespace

const char* FO_positionname(uint8_t code)
{
    // The position shares its byte with other bits, so the mask has to come before the range
    // check.
    code &= PLAYER_POSITIONMASK;
    return code < POS_COUNT ? NAMES[code] : "";
}

const char* FO_columntitle(int32_t column)
{
    return column >= FO_FROZEN && column < FO_COLUMNS ? TITLES[column - FO_FROZEN] : "";
}

void FO_recordcell(const uint8_t* record, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    // Set before the checks, so a null record or a bad column leaves an empty string instead of
    // old text.
    out[0] = 0;
    if (!record || column < 0 || column >= FO_COLUMNS) return;
    if (column == 0) {
        std::snprintf(out, size, "%u", record[PLAYER_JERSEY]);
    } else if (column == 1) {
        PlayerRecord copy;
        // ROSTER_playername takes a PlayerRecord, so the raw bytes are copied into one first.
        for (uint32_t i = 0; i < ROSTER_PLAYERBYTES; i++)
            copy.bytes[i] = record[i];
        char name[PLAYER_NAMEBYTES + 1];
        ROSTER_playername(&copy, name);
        std::snprintf(out, size, "%s", name);
    } else if (column == 2) {
        std::snprintf(out, size, "%s", FO_positionname(record[PLAYER_POSITION]));
    } else {
        int32_t index = INDEX[column - FO_FROZEN];
        // Ratings without a form of their own are scaled so that 253 reads as 100, with the
        // fraction dropped: 127 gives 12700 / 253 = 50.
        int32_t value = record[PLAYER_RATINGS + index];
        char height[16];
        if (index == 0 || index == YEARS)
            std::snprintf(out, size, "%d", value);
        else if (index == HEIGHT)
            std::snprintf(out, size, "%s", FE_heighttext(value, height));
        else if (index == HANDED)
            std::snprintf(out, size, "%s", value ? "L" : "R");
        else
            std::snprintf(out, size, "%d", value * 100 / 253);
    }
}

void FO_money(int32_t units, char* out, size_t size)
{
    // FE_moneytext is given no size, so it writes here and only the bounded copy reaches the
    // caller's buffer.
    char money[32];
    if (STAT_leaguemode() == STATMODE_FANTASY)
        std::snprintf(money, sizeof money, "----");
    else
        FE_moneytext(units, money);
    std::snprintf(out, size, "%s", money);
}

void FO_stepteam(int32_t event)
{
    // UI_BUTTON5 steps back and any other event steps forward. FO_team is stored first because the
    // load below takes the new team from it.
    FO_team = static_cast<uint16_t>(LEAGUE_stepteam(FO_team, event == UI_BUTTON5 ? -1 : 1));
    OFFICE_loadside(0, FO_team);
}
