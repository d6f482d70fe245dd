// The eight player statistic categories the statistics screens rank by, and
// the qualification minimum of a league-wide list.
#include "league/ranking.h"
#include "league/season.h"
#include "league/stats.h"

namespace {

// Labels are two lines, each ended by a NUL.
constexpr StatColumn PASSING[] = {
    {STATKIND_RATING, 56, 3, 0, "QB \0RTG"},    {STATKIND_VALUE, 4, 0, 0, "PASS \0COMP"},
    {STATKIND_VALUE, 3, 0, 0, "PASS \0ATT"},    {STATKIND_PERCENT, 4, 3, 0, "PASS \0PCT"},
    {STATKIND_VALUE, 5, 0, 0, "PASS \0YDS"},    {STATKIND_AVERAGE, 5, 3, 0, "PASS \0AVG"},
    {STATKIND_VALUE, 6, 0, 0, "PASS \0TDS"},    {STATKIND_VALUE, 7, 0, 0, "INT \0"},
    {STATKIND_VALUE, 8, 0, 0, "TIMES \0SACKD"}, {STATKIND_END, 0, 0, 0, nullptr},
};
// The closing STATKIND_END entry is what marks the length of a list, since a category holds just a
// pointer to it. In a ratio column the first number is divided by the second, here yards (10) by
// attempts (9).
constexpr StatColumn RUSHING[] = {
    {STATKIND_VALUE, 9, 0, 0, "RUSH \0ATT"},    {STATKIND_VALUE, 10, 0, 0, "RUSH \0YDS"},
    {STATKIND_AVERAGE, 10, 9, 0, "RUSH \0AVG"}, {STATKIND_VALUE, 11, 0, 0, "RUSH \0TDS"},
    {STATKIND_VALUE, 12, 0, 0, "FMBL \0"},      {STATKIND_END, 0, 0, 0, nullptr},
};
// Both averages divide by receptions, statistic 13, which is also a divisor that
// STAT_qualifyminimum knows.
constexpr StatColumn RECEIVING[] = {
    {STATKIND_VALUE, 13, 0, 0, "REC \0"},       {STATKIND_VALUE, 14, 0, 0, "REC \0YDS"},
    {STATKIND_AVERAGE, 14, 13, 0, "REC \0AVG"}, {STATKIND_VALUE, 15, 0, 0, "REC \0TDS"},
    {STATKIND_VALUE, 16, 0, 0, "RAC \0YDS"},    {STATKIND_AVERAGE, 16, 13, 0, "RAC \0AVG"},
    {STATKIND_VALUE, 17, 0, 0, "DROPS \0"},     {STATKIND_END, 0, 0, 0, nullptr},
};
// Plain counts with no ratio among them. HURR and IES are one word broken over the two label
// lines, so it has no space before the NUL.
constexpr StatColumn DEFENSIVE[] = {
    {STATKIND_VALUE, 19, 0, 0, "TKLS \0"},       {STATKIND_VALUE, 20, 0, 0, "SACKS \0"},
    {STATKIND_VALUE, 23, 0, 0, "INT \0"},        {STATKIND_VALUE, 22, 0, 0, "KNOCK \0DOWNS"},
    {STATKIND_VALUE, 21, 0, 0, "HURR\0IES"},     {STATKIND_VALUE, 27, 0, 0, "FUMBL \0CAUSD"},
    {STATKIND_VALUE, 28, 0, 0, "FUMBL \0RECOV"}, {STATKIND_END, 0, 0, 0, nullptr},
};
// Each percentage is made over attempts, the second number, although the made column is listed
// first.
constexpr StatColumn KICKING[] = {
    {STATKIND_VALUE, 30, 0, 0, "FG \0MADE"},   {STATKIND_VALUE, 29, 0, 0, "FG \0ATT"},
    {STATKIND_PERCENT, 30, 29, 0, "FG \0PCT"}, {STATKIND_VALUE, 31, 0, 0, "FGS \0BLKD"},
    {STATKIND_VALUE, 33, 0, 0, "XP \0MADE"},   {STATKIND_VALUE, 32, 0, 0, "XP \0ATT"},
    {STATKIND_PERCENT, 33, 32, 0, "XP \0PCT"}, {STATKIND_VALUE, 34, 0, 0, "XP \0BLKD"},
    {STATKIND_END, 0, 0, 0, nullptr},
};
// A second label line must not begin with a digit from 0 to 7: the compiler would read it as part
// of the octal escape, so \020 is one character.
constexpr StatColumn PUNTING[] = {
    {STATKIND_VALUE, 35, 0, 0, "PUNTS \0"},      {STATKIND_VALUE, 36, 0, 0, "PUNT \0YDS"},
    {STATKIND_AVERAGE, 36, 35, 0, "PUNT \0AVG"}, {STATKIND_VALUE, 37, 0, 0, "PUNTS \0IN 20"},
    {STATKIND_VALUE, 38, 0, 0, "PUNTS \0BLKD"},  {STATKIND_END, 0, 0, 0, nullptr},
};
// Statistics 40 to 42, with yards divided by returns for the average.
constexpr StatColumn KICKRETURNS[] = {
    {STATKIND_VALUE, 40, 0, 0, "KICK \0RET"},   {STATKIND_VALUE, 41, 0, 0, "RET \0YDS"},
    {STATKIND_AVERAGE, 41, 40, 0, "RET \0AVG"}, {STATKIND_VALUE, 42, 0, 0, "TDS \0"},
    {STATKIND_END, 0, 0, 0, nullptr},
};
// The same columns as for kick returns, each statistic number three higher.
constexpr StatColumn PUNTRETURNS[] = {
    {STATKIND_VALUE, 43, 0, 0, "PUNT \0RET"},   {STATKIND_VALUE, 44, 0, 0, "RET \0YDS"},
    {STATKIND_AVERAGE, 44, 43, 0, "RET \0AVG"}, {STATKIND_VALUE, 45, 0, 0, "TDS \0"},
    {STATKIND_END, 0, 0, 0, nullptr},
};

} // namespace

// The number in each entry counts from 1, while the array index counts from 0.
const StatCategory STAT_categories[STAT_CATEGORIES] = {
    {"PASSING STATS", "PASSING LEADERS", 1, PASSING},
    {"RUSHING STATS", "RUSHING LEADERS", 2, RUSHING},
    {"RECEIVING STATS", "RECEIVING LEADERS", 3, RECEIVING},
    {"DEFENSIVE STATS", "DEFENSIVE LEADERS", 4, DEFENSIVE},
    {"KICK STATS", "KICK LEADERS", 5, KICKING},
    {"PUNT STATS", "PUNT LEADERS", 6, PUNTING},
    {"KICK RTN. STATS", "KICK RTN. LEADERS", 7, KICKRETURNS},
    {"PUNT RTN. STATS", "PUNT RTN. LEADERS", 8, PUNTRETURNS},
};

// Runs parallel to STAT_categories, so a change of order in one must be made in the other.
const char* const STAT_categorynames[STAT_CATEGORIES] = {
    "PASSING", "RUSHING", "RECEIVING", "DEFENSIVE", "KICKING", "PUNTING", "KICK RTN.", "PUNT RTN.",
};

// The divisor is the base statistic of a ratio column, and the minimum grows with the weeks: pass
// attempts (3) in season week 5 need 8 x 5 = 40.
int32_t STAT_qualifyminimum(int32_t divisor)
{
    // Pass attempts, rushing attempts and receptions have a weekly quota. Any other divisor gives
    // 0, which sets no minimum.
    int32_t perweek = divisor == 3 ? 8 : divisor == 9 ? 6 : divisor == 13 ? 3 : 0;
    switch (STAT_leaguemode()) {
    case STATMODE_SEASON:
        return perweek * SEAS_week();
    case STATMODE_FANTASY:
        // Fantasy leagues count their weeks in the draft record and not through SEAS_week.
        return perweek * DRAFT_record[DRAFT_WEEKAT];
    default:
        return 0;
    }
}
