// The player columns of the substitution lists and the position names the
// in-game screens show.
#include "frontend/helpers.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/playbyplay.h"
#include "game/subs.h"
#include "game/team.h"
#include "league/roster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns what is kept for a roster slot into the texts of the substitution lists, and its fatigue
// into a bar number. SUBS_playercolumn picks the source by column and leaves an empty text for a
// slot outside the roster. NAMES is indexed by position code, so its order has to stay as it is.
constexpr const char* NAMES[25] = {"QB",  "HB", "FB", "WR", "TE",   "LT",   "LG",   "C",    "RG",
                                   "RT",  "LE", "RE", "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB",
                                   "RCB", "FS", "SS", "K",  "P",    "KR",   "PR"};
constexpr int32_t FATIGUESTEP = 5; // the fatigue each bar stands for
constexpr int32_t MOSTTIRED = 49;  // the last bar's, and beyond
constexpr int32_t RATINGSCALE = 253;

} // namespace

const char* SUBS_positionname(int32_t code)
{
    return code >= 0 && code < 25 ? NAMES[code] : "";
}

void SUBS_playername(int32_t side, int32_t slot, char* out, size_t size)
{
    MSG_slotname(side & 1, slot, out, size);
}

int32_t SUBS_fatiguebar(int32_t side, int32_t slot)
{
    if (PAUSE_state.menuup == 0 || slot < 0 || slot >= SUBS_ROSTER) return -1;
    const int32_t fatigue = GAME_teams[side & 1].game[slot].fatigue;
    // Fatigue 23 gives bar 4; 80 is held to 49 and gives the last bar, 9.
    return std::clamp(fatigue, 0, MOSTTIRED) / FATIGUESTEP;
}

void SUBS_playercolumn(int32_t side, int32_t slot, int32_t column, char* out, size_t size)
{
    out[0] = 0;
    side &= 1;
    if (slot < 0 || slot >= SUBS_ROSTER || size == 0) return;
    switch (column) {
    case 0:
        std::snprintf(out, size, "%u", LINEUP_playernumber(side, slot));
        return;
    case 1:
        SUBS_playername(side, slot, out, size);
        return;
    case 2:
        // No text: the row's fatigue bar picture stands in this column.
        return;
    case 3:
        std::snprintf(out, size, "%s", SUBS_positionname(LINEUP_playerposition(side, slot) & 0x3F));
        return;
    case 4:
        std::snprintf(out, size, "%d", LINEUP_playerrating(side, slot, 0));
        return;
    case 5: {
        char buffer[16] = "";
        // FE_heighttext is given no size, so it writes to a local buffer and snprintf cuts the
        // text to the caller's.
        FE_heighttext(LINEUP_playerrating(side, slot, 1), buffer);
        std::snprintf(out, size, "%s", buffer);
        return;
    }
    default:
        // Column 6 is rating index 2, after weight and height at 0 and 1; a rating of 200 shows as
        // 20000 / 253 = 79.
        std::snprintf(out, size, "%d", LINEUP_playerrating(side, slot, column - 4) * 100 / RATINGSCALE);
        return;
    }
}
