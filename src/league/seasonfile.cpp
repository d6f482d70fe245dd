// The season record's life cycle: a new season, a new schedule, resuming,
// closing the season's work, and the "SEAS" chunk of the current save slot,
// whose record is checked field by field before it becomes active.
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/penalty.h"
#include "game/setup.h"
#include "game/state.h"
#include "league/fantasy.h"
#include "league/quicksim.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "league/tour.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "platform/save.h"

#include <cstring>

namespace {

// Starts, loads, saves, resumes and closes the running league. Season, tournament and fantasy
// league share one chunk tag, and the 16-bit marker at the front of the chunk tells which it is. A
// loaded chunk is checked in a local buffer before it is copied over its global record, and the
// markers of that record and its rivals then decide which save slot FE_saveslot names. Loading
// only marks the record as loaded; SEAS_resume afterwards attaches the roster edits, statistics
// and injuries.
constexpr char SEAS_TAG[] = "SEAS";
// Both limits are themselves accepted by checkseason.
constexpr uint16_t QUARTERMIN = 60;
constexpr uint16_t QUARTERMAX = 900;
constexpr uint8_t STYLES = 3;

// Copies the record's team list into SEAS_leagueteams, so it has to run after the record's list is
// filled or loaded.
void fillleaguelist()
{
    SEAS_leagueteams.count = static_cast<uint16_t>(SEAS_POSITIONS);
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_leagueteams.ids[p] = SEAS_record[SEAS_TEAMLISTAT + p];
}

void resethonours()
{
    for (uint32_t table : {SEAS_OFFWEEKAT, SEAS_DEFWEEKAT})
        std::memset(SEAS_record + table, 0xFF, 2 * (POW_WEEKS + 1));
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 0);
}

// The league slot while a league record is active, else the settings slot.
void pointsaveslot()
{
    // The answer depends on the markers, so set or clear those first; later calls that take
    // FE_saveslot then reach the right slot.
    FE_saveslot = SEAS_activeleague() ? FE_saveslots[FE_KIND_SEASON] : FE_saveslots[FE_KIND_SETTINGS];
}

// A player key of an honour: a key of the open roster file or of the
// created players, none, or the deleted player.
bool keyallowed(uint16_t key)
{
    if (key == ROSTER_NOKEY || key == ROSTER_DELETEDKEY) return true;
    // The created flag is masked off to leave an index into the created players.
    if (key & ROSTER_CREATEDKEY) return (key & ~ROSTER_CREATEDKEY) < ROSTER_CREATEDPLAYERS;
    // Without an open roster file no file key is accepted.
    const RosterHeader* header = ROSTER_fileheader();
    return header && key < header->players;
}

bool slotallowed(const uint8_t* slot, uint32_t week, uint32_t teams)
{
    uint8_t home = slot[SLOT_HOME];
    uint8_t visitors = slot[SLOT_VISITORS];
    // An empty slot has 255 on both sides. In an ordinary week 255 on one side alone fails, as it
    // is not below the 30 positions.
    if (home == SLOT_NOTEAM && visitors == SLOT_NOTEAM) return true;
    // The all-star week names roster teams, the others league positions.
    uint32_t limit = week == SEAS_LASTWEEK ? teams : SEAS_POSITIONS;
    return home != visitors && home < limit && visitors < limit;
}

// The first field of a season record that cannot be used as it stands, or null.
const char* checkseason(const uint8_t* r)
{
    uint32_t teams = ROSTER_teamcount();
    uint8_t kind = r[SEAS_KINDAT];
    if (kind > SEAS_CUSTOMKIND) return "KIND";
    if (r[SEAS_WEEKAT] > (kind == SEAS_CUSTOMKIND ? SEAS_FINALWEEK : SEAS_LASTWEEK)) return "WEEK";
    uint16_t quarter = static_cast<uint16_t>(BYTES_le16(r + SEAS_QUARTERAT));
    if (quarter < QUARTERMIN || quarter > QUARTERMAX) return "QUARTER LENGTH";
    if (r[SEAS_STYLEAT] >= STYLES) return "STYLE";
    bool seen[256] = {};
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        uint8_t team = r[SEAS_TEAMLISTAT + p];
        // The range test comes first, and a repeated team is refused too, so each position names a
        // different roster team.
        if (team >= teams || seen[team]) return "TEAM LIST";
        seen[team] = true;
        if (r[SEAS_USERFLAGSAT + p] > 1) return "USER FLAGS";
    }
    for (uint32_t n = 0; n < 12; n++) {
        uint8_t position = r[SEAS_SEEDSAT + SEAS_SEEDBYTES * n];
        // 255 marks a seed not filled yet.
        if (position >= SEAS_POSITIONS && position != SLOT_NOTEAM) return "SEEDS";
    }
    for (uint32_t week = 0; week < SEAS_WEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            const uint8_t* slot = r + SEAS_SCHEDULEAT + SEAS_WEEKBYTES * week + SEAS_SLOTBYTES * s;
            if (!slotallowed(slot, week, teams)) return "SCHEDULE TEAMS";
            // Only the low four bits are the state; the kind in the high four may be any value.
            if ((slot[SLOT_STATE] & 0x0F) > SLOT_FINAL) return "SCHEDULE STATE";
        }
    for (uint32_t table : {SEAS_OFFWEEKAT, SEAS_DEFWEEKAT}) {
        for (uint32_t week = 0; week < POW_WEEKS; week++)
            if (!keyallowed(static_cast<uint16_t>(BYTES_le16(r + table + POW_KEYSAT + 2 * week)))) return "HONOURS";
        for (uint32_t week = 0; week < POW_WEEKS + 1; week++) {
            uint8_t team = r[table + POW_TEAMSAT + week];
            if (team >= teams && team != SLOT_NOTEAM) return "HONOUR TEAMS";
        }
    }
    // A season not yet at its championship holds 0 there.
    uint16_t mvp = static_cast<uint16_t>(BYTES_le16(r + SEAS_MVPAT));
    // keyallowed alone would judge 0 as an ordinary player key, so it is let through here first.
    if (mvp != 0 && !keyallowed(mvp)) return "MVP";
    return nullptr;
}

int32_t refuse(const char* field)
{
    APP_report("SEAS_load - %s REFUSED\n", field);
    return 0;
}

// A tournament chunk checked, then made the active league record.
int32_t loadtournament(const uint8_t* chunk)
{
    if (const char* field = TOUR_checkrecord(chunk)) {
        APP_report("SEAS_load - TOURNAMENT %s REFUSED\n", field);
        return 0;
    }
    // The copy precedes the team list because the count is read from the new record.
    std::memcpy(TOUR_record, chunk, TOUR_RECORDBYTES);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    BYTES_putle16(DRAFT_record, 0);
    TOUR_teams.count = TOUR_record[TOUR_COUNTAT];
    for (uint32_t i = 0; i < TOUR_ENTRIES; i++)
        TOUR_teams.ids[i] = TOUR_entryteam(i);
    // The loaded mark lives in the season record even when a tournament or fantasy league is the
    // active one.
    SEAS_record[SEAS_LOADEDAT] = SEAS_LOADEDMARK;
    pointsaveslot();
    APP_report("SEAS_load TOURNAMENT ACCEPTED\n");
    return 1;
}

// A fantasy league chunk checked, then made the active league record.
int32_t loadfantasy(const uint8_t* chunk)
{
    if (const char* field = DRAFT_checkrecord(chunk)) {
        APP_report("SEAS_load - FANTASY %s REFUSED\n", field);
        return 0;
    }
    std::memcpy(DRAFT_record, chunk, DRAFT_RECORDBYTES);
    // Clearing the other two markers leaves the fantasy league as the only active record.
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    BYTES_putle16(TOUR_record, 0);
    LEAGUE_setfantasylist();
    SEAS_record[SEAS_LOADEDAT] = SEAS_LOADEDMARK;
    pointsaveslot();
    APP_report("SEAS_load FANTASY ACCEPTED\n");
    return 1;
}

} // namespace

// Builds the record first, then sets its marker, then opens the work that hangs on it. The marker
// must be set before pointsaveslot, because the edits and the roster date below are stored under
// the slot it selects.
void SEAS_newseason()
{
    BYTES_putle16(SEAS_record + SEAS_QUARTERAT, static_cast<uint16_t>(GAME_state.quarterlength));
    SEAS_record[SEAS_STYLEAT] = GAME_state.style;
    SEAS_record[SEAS_KINDAT] = 0;
    std::memset(SEAS_record + SEAS_USERFLAGSAT, 0, SEAS_POSITIONS);
    SEAS_fillbuiltin();
    SEAS_emptyweeks(SEAS_REGULARWEEKS);
    std::memset(SEAS_record + SEAS_STANDINGSAT, 0, SEAS_STANDINGBYTES * SEAS_POSITIONS);
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    BYTES_putle16(TOUR_record, 0);
    BYTES_putle16(DRAFT_record, 0);
    SEAS_record[SEAS_WEEKAT] = 0;
    // Position p starts as roster team p; fillleaguelist copies this list next.
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        SEAS_record[SEAS_TEAMLISTAT + p] = static_cast<uint8_t>(p);
    fillleaguelist();
    resethonours();
    pointsaveslot();
    // The key maps are needed only while the edits are set up and are freed straight after.
    ROSTER_buildkeymaps();
    ROSTER_initedits(FE_saveslot, EDITS_SEASON);
    ROSTER_freekeymaps();
    ROSTER_useedits(1, FE_saveslot);
    // The season injuries are loaded, emptied, and only then applied, so the new season starts
    // without old ones.
    INJ_loadseason();
    INJ_clearseason();
    FE_applyinjuries();
    SEAS_record[SEAS_LOADEDAT] = 0;
    STAT_setleaguemode(STATMODE_SEASON);
    STAT_clearseason();
    ROSTER_savedate(FE_saveslot);
}

void SEAS_generateschedule()
{
    // Statistics, injuries and edits are put away before the schedule under them is replaced.
    SEAS_closework();
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "PLEASE WAIT.";
    box.lines[1] = "GENERATING SCHEDULE.";
    MENU_busyopen(&box);
    // Frames are run before the generator starts so that the wait box is on screen while it works.
    FE_frame();
    FE_frame();
    // The 15 equals SCHED_SEEDS in sched.h.
    SCHED_generate(RAND_range(15));
    MENU_busyclose();
    FE_frame();
    FE_frame();
    BYTES_putle16(SEAS_record + SEAS_QUARTERAT, static_cast<uint16_t>(GAME_state.quarterlength));
    SEAS_record[SEAS_STYLEAT] = GAME_state.style;
}

void SEAS_resume(int32_t keeproster)
{
    // Turns the loaded mark back to 0, as the season is now the running one.
    if (SEAS_record[SEAS_LOADEDAT] == SEAS_LOADEDMARK) SEAS_record[SEAS_LOADEDAT] = 0;
    ROSTER_useedits(1, FE_saveslot);
    fillleaguelist();
    STAT_setleaguemode(STATMODE_SEASON);
    INJ_loadseason();
    FE_applyinjuries();
    if (keeproster)
        ROSTER_selectbydate(FE_saveslot, 0);
    else
        ROSTER_mergerosters(FE_saveslot, 1);
}

// Each step runs only if its data is open, so a call with nothing open does nothing. Call it
// before FE_saveslot changes, since the edits are put away under that slot.
void SEAS_closework()
{
    if (STAT_leaguemode() != STATMODE_RELEASED) STAT_release();
    if (INJ_seasonloaded()) INJ_saveseason();
    if (ROSTER_editsloaded()) ROSTER_useedits(0, FE_saveslot);
}

int32_t SEAS_load(int16_t slot)
{
    uint8_t chunk[SEAS_RECORDBYTES_ALL] = {};
    if (SAVE_readchunk(SEAS_TAG, chunk, slot, sizeof chunk) == 0) {
        // A slot without the chunk drops the season marker, whereas a refused chunk leaves the
        // active record untouched.
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
        return 0;
    }
    uint16_t magic = static_cast<uint16_t>(BYTES_le16(chunk));
    if (magic == SEAS_MARKTOURNAMENT) return loadtournament(chunk);
    if (magic == SEAS_MARKFANTASY) return loadfantasy(chunk);
    if (magic != SEAS_MARKSEASON) return refuse("MAGIC");
    if (const char* field = checkseason(chunk)) return refuse(field);
    std::memcpy(SEAS_record, chunk, sizeof chunk);
    fillleaguelist();
    // While a season game is set up, the states of started games are kept; otherwise they go back
    // to unplayed.
    if (GAME_setup.kind != GAMEKIND_SEASON) {
        BYTES_putle16(TOUR_record, 0);
        BYTES_putle16(DRAFT_record, 0);
        SEAS_clearunfinished();
    }
    // Set after the copy, which would otherwise overwrite it with the saved byte.
    SEAS_record[SEAS_LOADEDAT] = SEAS_LOADEDMARK;
    pointsaveslot();
    APP_report("SEAS_load SEASON ACCEPTED\n");
    return 1;
}

void SEAS_clearunfinished()
{
    for (uint32_t week = 0; week < SEAS_WEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            uint8_t* slot = SEAS_slotat(week, s);
            uint8_t state = slot[SLOT_STATE] & 0x0F;
            if (state == 0 || state == SLOT_FINAL) continue;
            // Keeps the kind: 0x53 becomes 0x50, so the game is unplayed but its kick-off group
            // stays.
            slot[SLOT_STATE] &= 0xF0;
            slot[SLOT_HOMESCORE] = slot[SLOT_VISITORSCORE] = 0;
        }
}

int32_t SEAS_save()
{
    // Zero-filled, so the bytes after a shorter tournament or fantasy record are written as 0.
    uint8_t chunk[SEAS_RECORDBYTES_ALL] = {};
    // A season marker wins over the other two, and the season record is also what is written when
    // no marker is set.
    if (BYTES_le16(SEAS_record) != SEAS_MARKSEASON && BYTES_le16(TOUR_record) == SEAS_MARKTOURNAMENT)
        std::memcpy(chunk, TOUR_record, TOUR_RECORDBYTES);
    else if (BYTES_le16(SEAS_record) != SEAS_MARKSEASON && BYTES_le16(DRAFT_record) == SEAS_MARKFANTASY)
        std::memcpy(chunk, DRAFT_record, DRAFT_RECORDBYTES);
    else
        std::memcpy(chunk, SEAS_record, sizeof chunk);
    SAVE_writechunk(SEAS_TAG, chunk, FE_saveslot);
    ROSTER_savedate(FE_saveslot);
    return 0;
}

void SEAS_clearmarkers()
{
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, 0);
    BYTES_putle16(TOUR_record, 0);
    BYTES_putle16(DRAFT_record, 0);
    // With no league active, this moves FE_saveslot to the settings slot. The rest of each record
    // stays in memory.
    pointsaveslot();
}
