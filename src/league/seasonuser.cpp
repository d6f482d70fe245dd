// Booking the user's season game after the field, and the team pickers'
// steps through the league list and their test of a roster-file team.
#include "league/seasonuser.h"

#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/penalty.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstring>

namespace {

constexpr int16_t PERIOD_NORESULT = 7;

// A slot keeps each score in one byte, so anything outside 0 to 255 is clamped: 300 is stored as
// 255 and -3 as 0.
uint8_t scorebyte(int16_t score)
{
    return static_cast<uint8_t>(score < 0 ? 0 : score > 255 ? 255 : score);
}

// Only slots with a home team and state nibble 0 count as left, so a week of empty slots has
// nothing left.
bool weekleft(uint32_t week)
{
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        if (slot && slot[SLOT_HOME] != SLOT_NOTEAM && (slot[SLOT_STATE] & 0x0F) == 0) return true;
    }
    return false;
}

} // namespace

void SEAS_recordusergame()
{
    uint8_t* slot = SEAS_picked;
    // Booked once: a second return to the front end finds nothing picked.
    SEAS_picked = nullptr;
    if (!slot) return;
    // The state writes below replace the whole byte, so the kind in the high nibble is kept and
    // put back: 0x20 becomes 0x27 when complete.
    uint8_t kind = slot[SLOT_STATE] & 0xF0;
    uint32_t week = SEAS_week();
    if (GAME_state.period == PERIOD_NORESULT) {
        // State 0 lets SEAS_playweek pick this game again.
        slot[SLOT_STATE] = kind;
        slot[SLOT_HOMESCORE] = slot[SLOT_VISITORSCORE] = 0;
        APP_report("SEASON GAME %u UNPLAYED\n", week);
        return;
    }
    slot[SLOT_HOMESCORE] = scorebyte(GAME_teams[0].score);
    slot[SLOT_VISITORSCORE] = scorebyte(GAME_teams[1].score);
    slot[SLOT_STATE] = static_cast<uint8_t>(kind | SLOT_COMPLETE);
    // This looks for state 7 in the current week, so the scores and state must already be in the
    // slot.
    SEAS_applyresults();
    // STAT_addgame works out the players of the week only in season mode, so the mode is set
    // first.
    STAT_setleaguemode(STATMODE_SEASON);
    if (week < SEAS_PLAYOFFWEEK) {
        STAT_addgame();
        INJ_mergegameinjuries();
    }
    APP_report("SEASON GAME %u BOOKED %u-%u\n", week, slot[SLOT_HOMESCORE], slot[SLOT_VISITORSCORE]);
    // Comes last because it moves the record to the next week, while the steps above still work on
    // this one.
    if (!weekleft(week)) SEAS_advanceweek();
}

uint32_t LEAGUE_stepteam(uint32_t team, int32_t direction)
{
    uint32_t count = SEAS_leagueteams.count;
    if (count == 0 || count > LEAGUE_TEAMS) return team;
    // The value count stands for "not in the list".
    uint32_t at = count;
    for (uint32_t n = 0; n < count; n++)
        if (SEAS_leagueteams.ids[n] == team) at = n;
    if (at == count) return SEAS_leagueteams.ids[direction < 0 ? count - 1 : 0];
    // Adding count before subtracting keeps the unsigned value from going below zero: from place 0
    // of 30, a step back gives 29.
    at = direction < 0 ? (at + count - 1) % count : (at + 1) % count;
    return SEAS_leagueteams.ids[at];
}

bool LEAGUE_teamallowed(uint32_t team, uint32_t limit)
{
    uint32_t teams = ROSTER_teamcount();
    if (team >= (limit < teams ? limit : teams)) return false;
    const uint8_t* record = ROSTER_teamrecord(team);
    if (!record) return false;
    uint32_t players = 0;
    for (uint32_t n = 0; n < ROSTER_SLOTS; n++)
        if (BYTES_le16(record + TEAM_KEYS + 2 * n) != ROSTER_NOKEY) players++;
    return players >= LEAGUE_MINPLAYERS;
}

void SEAS_customstart()
{
    // Set aside here and written back after the fill, so the arranged list is what ends up in the
    // record.
    uint8_t teams[SEAS_POSITIONS];
    std::memcpy(teams, SEAS_record + SEAS_TEAMLISTAT, SEAS_POSITIONS);
    BYTES_putle16(SEAS_record + SEAS_QUARTERAT, static_cast<uint16_t>(GAME_state.quarterlength));
    SEAS_record[SEAS_STYLEAT] = GAME_state.style;
    SEAS_record[SEAS_KINDAT] = SEAS_CUSTOMKIND;
    std::memset(SEAS_record + SEAS_USERFLAGSAT, 0, SEAS_POSITIONS);
    SEAS_fillbuiltin();
    SEAS_emptyweeks(SEAS_REGULARWEEKS);
    std::memset(SEAS_record + SEAS_STANDINGSAT, 0, SEAS_STANDINGBYTES * SEAS_POSITIONS);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    // The three records share a chunk tag, so the other two lose their marks and only the season
    // keeps one.
    BYTES_putle16(TOUR_record, 0);
    BYTES_putle16(DRAFT_record, 0);
    SEAS_record[SEAS_WEEKAT] = 0;
    std::memcpy(SEAS_record + SEAS_TEAMLISTAT, teams, SEAS_POSITIONS);
    SEAS_leagueteams.count = static_cast<uint16_t>(SEAS_POSITIONS);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_leagueteams.ids[p] = teams[p];
    // These 36 bytes are the 17 keys and the best score after them; the stat lines from byte 36 on
    // are not touched.
    for (uint32_t table : {SEAS_OFFWEEKAT, SEAS_DEFWEEKAT})
        std::memset(SEAS_record + table, 0xFF, 2 * (POW_WEEKS + 1));
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 0);
    FE_saveslot = FE_saveslots[FE_KIND_SEASON];
    ROSTER_buildkeymaps();
    // The key maps are built just for this call and freed straight after it.
    ROSTER_initedits(FE_saveslot, EDITS_SEASON);
    ROSTER_freekeymaps();
    ROSTER_useedits(1, FE_saveslot);
    INJ_loadseason();
    INJ_clearseason();
    FE_applyinjuries();
    SEAS_record[SEAS_LOADEDAT] = 0;
    STAT_setleaguemode(STATMODE_SEASON);
    STAT_clearseason();
    ROSTER_savedate(FE_saveslot);
    APP_report("SEASON CUSTOM START\n");
}
