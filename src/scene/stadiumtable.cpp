// The static stadium data: the 121 rows of the stadium table (day, night and
// snow rows of the 40 stadiums), the three light rows, the team-to-stadium
// tables and the stadium names.  The stadium models are entries 90 (an
// open-air bowl on grass), 92 (the same on artificial turf) and 94 (a
// dome: stadium 8 on grass, 21 on turf), each with its high-detail model 81 entries further on.
#include "platform/report.h"
#include "scene/stadium.h"

// Holds the fixed stadium data and answers which stadium is a team's home. The main table is three
// blocks of 40 rows in the same stadium order, so SCENE_stadiumrowindex reaches the night or snow
// row by adding 40 or 80 to the stadium number. Between the blocks only the light row differs: 0
// by day, 1 at night, 2 in snow, with the two domes, stadiums 8 and 21, keeping 0 throughout. A
// change to a stadium's model, flags or capacity therefore has to be made in all three blocks. The
// names follow the same order, and the home tables yield stadium numbers.
const StadiumRecord SCENE_stadiums[STADIUM_ROWS] = {
    // Day rows, stadiums 0-39.
    {90, 0x01, 0, "52,000"},
    {90, 0x01, 0, "59,919"},
    {90, 0x01, 0, "67,838"},
    {92, 0x03, 0, "75,757"},
    {90, 0x01, 0, "56,676"},
    {90, 0x11, 0, "64,595"},
    {90, 0x01, 0, "72,514"},
    {90, 0x01, 0, "53,433"},
    {94, 0x1C, 0, "61,352"},
    {90, 0x01, 0, "69,271"},
    {90, 0x01, 0, "77,190"},
    {90, 0x21, 0, "58,109"},
    {92, 0x03, 0, "66,028"},
    {90, 0x01, 0, "73,947"},
    {90, 0x15, 0, "54,866"},
    {90, 0x01, 0, "62,785"},
    {90, 0x01, 0, "70,704"},
    {92, 0x03, 0, "78,623"},
    {90, 0x01, 0, "59,542"},
    {90, 0x01, 0, "67,461"},
    {90, 0x01, 0, "75,380"},
    {94, 0x1E, 0, "56,299"},
    {90, 0x01, 0, "64,218"},
    {90, 0x01, 0, "72,137"},
    {90, 0x01, 0, "53,056"},
    {92, 0x03, 0, "60,975"},
    {90, 0x01, 0, "68,894"},
    {90, 0x21, 0, "76,813"},
    {90, 0x01, 0, "57,732"},
    {90, 0x01, 0, "65,651"},
    {92, 0x03, 0, "73,570"},
    {90, 0x01, 0, "54,489"},
    {90, 0x01, 0, "62,408"},
    {92, 0x03, 0, "70,327"},
    {90, 0x01, 0, "78,246"},
    {90, 0x01, 0, "59,165"},
    {90, 0x11, 0, "67,084"},
    {90, 0x01, 0, "75,003"},
    {90, 0x21, 0, "55,922"},
    {90, 0x01, 0, "63,841"},
    // Night rows.
    {90, 0x01, 1, "52,000"},
    {90, 0x01, 1, "59,919"},
    {90, 0x01, 1, "67,838"},
    {92, 0x03, 1, "75,757"},
    {90, 0x01, 1, "56,676"},
    {90, 0x11, 1, "64,595"},
    {90, 0x01, 1, "72,514"},
    {90, 0x01, 1, "53,433"},
    {94, 0x1C, 0, "61,352"},
    {90, 0x01, 1, "69,271"},
    {90, 0x01, 1, "77,190"},
    {90, 0x21, 1, "58,109"},
    {92, 0x03, 1, "66,028"},
    {90, 0x01, 1, "73,947"},
    {90, 0x15, 1, "54,866"},
    {90, 0x01, 1, "62,785"},
    {90, 0x01, 1, "70,704"},
    {92, 0x03, 1, "78,623"},
    {90, 0x01, 1, "59,542"},
    {90, 0x01, 1, "67,461"},
    {90, 0x01, 1, "75,380"},
    {94, 0x1E, 0, "56,299"},
    {90, 0x01, 1, "64,218"},
    {90, 0x01, 1, "72,137"},
    {90, 0x01, 1, "53,056"},
    {92, 0x03, 1, "60,975"},
    {90, 0x01, 1, "68,894"},
    {90, 0x21, 1, "76,813"},
    {90, 0x01, 1, "57,732"},
    {90, 0x01, 1, "65,651"},
    {92, 0x03, 1, "73,570"},
    {90, 0x01, 1, "54,489"},
    {90, 0x01, 1, "62,408"},
    {92, 0x03, 1, "70,327"},
    {90, 0x01, 1, "78,246"},
    {90, 0x01, 1, "59,165"},
    {90, 0x11, 1, "67,084"},
    {90, 0x01, 1, "75,003"},
    {90, 0x21, 1, "55,922"},
    {90, 0x01, 1, "63,841"},
    // Snow rows.
    {90, 0x01, 2, "52,000"},
    {90, 0x01, 2, "59,919"},
    {90, 0x01, 2, "67,838"},
    {92, 0x03, 2, "75,757"},
    {90, 0x01, 2, "56,676"},
    {90, 0x11, 2, "64,595"},
    {90, 0x01, 2, "72,514"},
    {90, 0x01, 2, "53,433"},
    {94, 0x1C, 0, "61,352"},
    {90, 0x01, 2, "69,271"},
    {90, 0x01, 2, "77,190"},
    {90, 0x21, 2, "58,109"},
    {92, 0x03, 2, "66,028"},
    {90, 0x01, 2, "73,947"},
    {90, 0x15, 2, "54,866"},
    {90, 0x01, 2, "62,785"},
    {90, 0x01, 2, "70,704"},
    {92, 0x03, 2, "78,623"},
    {90, 0x01, 2, "59,542"},
    {90, 0x01, 2, "67,461"},
    {90, 0x01, 2, "75,380"},
    {94, 0x1E, 0, "56,299"},
    {90, 0x01, 2, "64,218"},
    {90, 0x01, 2, "72,137"},
    {90, 0x01, 2, "53,056"},
    {92, 0x03, 2, "60,975"},
    {90, 0x01, 2, "68,894"},
    {90, 0x21, 2, "76,813"},
    {90, 0x01, 2, "57,732"},
    {90, 0x01, 2, "65,651"},
    {92, 0x03, 2, "73,570"},
    {90, 0x01, 2, "54,489"},
    {90, 0x01, 2, "62,408"},
    {92, 0x03, 2, "70,327"},
    {90, 0x01, 2, "78,246"},
    {90, 0x01, 2, "59,165"},
    {90, 0x11, 2, "67,084"},
    {90, 0x01, 2, "75,003"},
    {90, 0x21, 2, "55,922"},
    {90, 0x01, 2, "63,841"},
    // Never chosen.
    {99, 0x0E, 0, "000"},
};

// Levels are 8.8 fixed point, so 256 is 1.0, 192 is 0.75 and 368 is about 1.44. The night row's
// three directions lie 1365 apart, a third of the 4096 steps of a 12-bit circle, which spreads its
// lights evenly around the field. The other rows have a count of 1, yet their spare entries are
// still copied by SCENE_setconditions.
const StadiumLights SCENE_lighttable[3] = {
    {1, {768, 768, 768}, {256, 256, 256}},
    {3, {256, 1621, 2986}, {192, 160, 256}},
    {1, {256, 256, 256}, {368, 256, 256}},
};

// The position is the stadium number, so the order must match the rows above: the two domes stand
// at 8 and 21 in both tables.
const char* const SCENE_stadiumnames[STADIUM_COUNT] = {
    "RIVERSIDE FIELD",        "NORTH BAY BOWL",   "GRANITE PARK",       "LAKESHORE STADIUM",
    "CEDAR HILL FIELD",       "IRONWORKS BOWL",   "PINE VALLEY PARK",   "HARBOR LIGHTS FIELD",
    "CAPITOL DOME",           "RED MESA STADIUM", "WILLOW CREEK FIELD", "SUMMIT BOWL",
    "BLUE RIDGE PARK",        "OLD MILL STADIUM", "CANYON BOWL",        "PRAIRIE FIELD",
    "SILVER LAKE PARK",       "FOUNDRY FIELD",    "EAST GATE STADIUM",  "OAK GROVE BOWL",
    "SOUTH SHORE FIELD",      "MIDLAND DOME",     "THUNDER PARK",       "WESTWIND FIELD",
    "STONE BRIDGE BOWL",      "COPPER FIELD",     "MAPLE LEAF PARK",    "HIGHLAND STADIUM",
    "BAYSIDE BOWL",           "FRONTIER FIELD",   "UNION PARK",         "GOLDEN PLAINS BOWL",
    "LIBERTY FIELD",          "ZQ STADIUM",       "HILLTOP PARK",       "CENTRAL FIELD",
    "PELMARK DUVUZO COMPLEX", "OLD CITY STADIUM", "GLACIER BOWL",       "DESERT SPRINGS FIELD",
};

namespace {

// Home stadiums of teams 0-29 and of teams 30-39.
constexpr int16_t HOMES[30] = {5,  12, 24, 2,  20, 0,  1,  9,  3,  17, 19, 8,  15, 7,  10,
                               29, 21, 26, 14, 16, 22, 11, 28, 23, 6,  13, 27, 4,  18, 25};
// Indexed by the team number less 30, so team 30 gives 95 and team 39 gives 53.
// SCENE_stadiumrowindex treats a stadium number of 40 or more as stadium 0.
constexpr int16_t MOREHOMES[10] = {95, 48, 42, 106, 30, 58, 105, 10, 80, 53};

} // namespace

int32_t SCENE_teamhome(int32_t team)
{
    // Tested before the fold, because 120 less 40 is 80, which would end in the report below.
    if (team == 120) return 0;
    // One fold only: team 45 becomes 5 and shares stadium 0 with it, while team 85 becomes 45 and
    // is refused.
    if (team >= 40) team -= 40;
    if (team < 0 || team >= 40) {
        // The number reported is the folded one, so team 85 appears as 45; a negative number
        // appears unchanged.
        APP_report("SCENE_teamhome - NO STADIUM FOR TEAM %d\n", team);
        return 0;
    }
    // The range test above keeps both lookups inside their arrays: 0-29 for the first, and 30-39,
    // shifted to 0-9, for the second.
    return team < 30 ? HOMES[team] : MOREHOMES[team - 30];
}
