// The eight player statistic categories of the in-game STATS screen, each
// with its columns (two-line labels) over the stat store's player numbers.
#include "game/statsscreen.h"

namespace {

// Constant tables that tell the STATS screen what to show. Each category is an array of columns,
// each with a kind, player statistic numbers and a label, closed by a STATKIND_END entry. A value
// column names one number; percentages and averages name two, the second being what the first is
// taken against: passing PCT has 4 and 3, the numbers of COMP and ATT. A column's place in its
// array is both its screen order and its sort index.
constexpr uint8_t V = STATKIND_VALUE, P = STATKIND_PERCENT, A = STATKIND_AVERAGE;

// A label is two strings in one literal. PCT\0 spells out its empty second line, since
// STATSSCREEN_label steps past the first terminator; without the written one it would read beyond
// the literal. A second line can't begin with a digit 0 to 7, which would join the \0 escape.
constexpr StatColumn PASSING[] = {
    {V, 4, 0, 0, "PASS \0COMP"}, {V, 3, 0, 0, "PASS \0ATT"},    {P, 4, 3, 0, "PCT\0"},
    {V, 5, 0, 0, "PASS \0YDS"},  {A, 5, 4, 0, "PASS \0AVG"},    {V, 6, 0, 0, "PASS \0TDS"},
    {V, 7, 0, 0, "INT\0"},       {V, 8, 0, 0, "TIMES \0SACKD"}, {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn RUSHING[] = {{V, 9, 0, 0, "RUSH \0ATT"},  {V, 10, 0, 0, "RUSH \0YDS"},
                                  {A, 10, 9, 0, "RUSH \0AVG"}, {V, 11, 0, 0, "RUSH \0TDS"},
                                  {V, 12, 0, 0, "FMBL\0"},     {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn RECEIVING[] = {{V, 13, 0, 0, "REC\0"},      {V, 14, 0, 0, "REC \0YDS"},
                                    {A, 14, 13, 0, "REC \0AVG"}, {V, 15, 0, 0, "REC \0TDS"},
                                    {V, 16, 0, 0, "RAC \0YDS"},  {A, 16, 13, 0, "RAC \0AVG"},
                                    {V, 17, 0, 0, "DROPS\0"},    {STATKIND_END, 0, 0, 0, nullptr}};
// HURR has no trailing space because the sort menu joins the lines to HURRIES. Eight columns are
// as many as that menu takes.
constexpr StatColumn DEFENSIVE[] = {
    {V, 19, 0, 0, "TKLS\0"},        {V, 20, 0, 0, "SACKS\0"},   {V, 23, 0, 0, "INT\0"},
    {V, 22, 0, 0, "KNOCK \0DOWNS"}, {V, 21, 0, 0, "HURR\0IES"}, {V, 27, 0, 0, "FUMBL \0CAUSD"},
    {V, 28, 0, 0, "FUMBL \0RECOV"}, {V, 46, 0, 0, "TIPS\0"},    {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn KICKING[] = {
    {V, 30, 0, 0, "FG \0MADE"},  {V, 29, 0, 0, "FG \0ATT"},  {P, 30, 29, 0, "FG \0PCT"},
    {V, 31, 0, 0, "FGS \0BLKD"}, {V, 33, 0, 0, "XP \0MADE"}, {V, 32, 0, 0, "XP \0ATT"},
    {P, 33, 32, 0, "XP \0PCT"},  {V, 34, 0, 0, "XP \0BLKD"}, {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn PUNTING[] = {{V, 35, 0, 0, "PUNTS\0"},      {V, 36, 0, 0, "PUNT \0YDS"},
                                  {A, 36, 35, 0, "PUNT \0AVG"},  {V, 37, 0, 0, "PUNTS \0IN 20"},
                                  {V, 38, 0, 0, "PUNTS \0BLKD"}, {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn KICKRETURNS[] = {{V, 40, 0, 0, "KICK \0RET"},
                                      {V, 41, 0, 0, "RET \0YDS"},
                                      {A, 41, 40, 0, "RET \0AVG"},
                                      {V, 42, 0, 0, "TDS\0"},
                                      {STATKIND_END, 0, 0, 0, nullptr}};
constexpr StatColumn PUNTRETURNS[] = {{V, 43, 0, 0, "PUNT \0RET"},
                                      {V, 44, 0, 0, "RET \0YDS"},
                                      {A, 44, 43, 0, "RET \0AVG"},
                                      {V, 45, 0, 0, "TDS\0"},
                                      {STATKIND_END, 0, 0, 0, nullptr}};

} // namespace

// Rows stand in the same order as STATSSCREEN_categorynames, since the menu's index picks from
// both.
const StatsScreenCategory STATSSCREEN_categories[STATSSCREEN_CATEGORIES] = {
    {"PASSING STATS", "PASSING LEADERS", 1, PASSING},
    {"RUSHING STATS", "RUSHING LEADERS", 2, RUSHING},
    {"RECEIVING STATS", "RECEIVING LEADERS", 3, RECEIVING},
    {"DEFENSIVE STATS", "DEFENSIVE LEADERS", 4, DEFENSIVE},
    {"KICK STATS", "KICK LEADERS", 5, KICKING},
    {"PUNT STATS", "PUNT LEADERS", 6, PUNTING},
    {"KICK RTN. STATS", "KICK RTN. LEADERS", 7, KICKRETURNS},
    {"PUNT RTN. STATS", "PUNT RTN. LEADERS", 8, PUNTRETURNS},
};

const char* const STATSSCREEN_categorynames[STATSSCREEN_CATEGORIES] = {"PASSING", "RUSHING", "RECEIVING", "DEFENSIVE",
                                                                       "KICKING", "PUNTING", "KICK RTN.", "PUNT RTN."};
