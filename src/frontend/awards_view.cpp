// PLAYERawards' and LEAGUEmvp's choices and players from the season record.
#include "frontend/recordsview.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/seasonrecord.h"
#include "platform/bytes.h"

#include <cstdio>

// Returns the number of entries written: season week 5 gives "WEEK 1" to "WEEK 5", provided
// VIEW_AWARDWEEKS is at least 5. The out array needs room for VIEW_AWARDWEEKS + 1 rows, as "MVP"
// goes behind the weeks.
int32_t VIEW_awardweeks(uint8_t seasonweek, char (*out)[VIEW_TEXTBYTES])
{
    int32_t weeks = seasonweek < VIEW_AWARDWEEKS ? seasonweek : VIEW_AWARDWEEKS;
    for (int32_t w = 0; w < weeks; w++)
        std::snprintf(out[w], VIEW_TEXTBYTES, "WEEK %d", static_cast<int>(w + 1));
    if (seasonweek >= SEAS_FINALWEEK) std::snprintf(out[weeks++], VIEW_TEXTBYTES, "MVP");
    return weeks;
}

bool VIEW_weekaward(int32_t week, int32_t defence, uint16_t* key, uint8_t* team)
{
    *key = ROSTER_NOKEY;
    *team = SLOT_NOTEAM;
    // Only weeks already played have their honours written.
    if (week < 0 || week >= VIEW_AWARDWEEKS || week >= SEAS_week()) return false;
    const uint8_t* table = SEAS_record + (defence ? SEAS_DEFWEEKAT : SEAS_OFFWEEKAT);
    // Keys take two bytes a week and teams one, hence the different steps. Both outputs keep their
    // "none" values unless the key names a player.
    uint16_t stored = static_cast<uint16_t>(BYTES_le16(table + POW_KEYSAT + 2 * week));
    if (!VIEW_keynamesplayer(stored)) return false;
    *key = stored;
    *team = table[POW_TEAMSAT + week];
    return true;
}

bool VIEW_mvp(uint16_t* key)
{
    *key = VIEW_NOMVP;
    // Until the final week the stored key is not even read, and the caller gets VIEW_NOMVP.
    if (SEAS_week() < SEAS_FINALWEEK) return false;
    uint16_t stored = static_cast<uint16_t>(BYTES_le16(SEAS_record + SEAS_MVPAT));
    if (stored == VIEW_NOMVP || !VIEW_keynamesplayer(stored)) return false;
    *key = stored;
    return true;
}
