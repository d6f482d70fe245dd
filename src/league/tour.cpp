// The tournament record and its bracket: a new bracket, the rounds, winners
// and totals, setting up a bracket game, booking its result, and the check
// of a loaded record.
#include "league/tour.h"

#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/saveslot.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/stadium.h"

#include <cstring>

// Runs a single-elimination tournament held as bytes in TOUR_record: entries with a name and a
// team, bracket slots with two entries, scores and a state, and the number of the current game.
// Slots are numbered round after round, so the round, its limits and the slot a winner moves to
// all follow from the slot number and the entry count. TOUR_startgame makes a slot current and
// fills the game set-up; once the game is over, TOUR_recordgame books the score into that current
// slot, moves on to the next open one and fills the next round when the present one is complete.
// The team lists are copies of the entries' teams, so TOUR_syncteams must follow a change to them.
LeagueTeamList TOUR_teams = {};
uint8_t TOUR_namesaccepted = 0;
uint8_t TOUR_teamsaccepted = 0;

namespace {

// The value of GAME_state.period by which TOUR_recordgame knows that a game ended without a
// result.
constexpr int16_t PERIOD_NORESULT = 7;
// Both limits are allowed values for the record's quarter length.
constexpr uint16_t QUARTERMIN = 60;
constexpr uint16_t QUARTERMAX = 900;
constexpr uint8_t STYLES = 3;
// These four are byte offsets into the home team's info block; the three chances are compared with
// draws from RAND_range(255).
constexpr uint32_t STADIUMAT = 98;
constexpr uint32_t WINDCHANCEAT = 100, RAINCHANCEAT = 101, SNOWCHANCEAT = 102;
constexpr uint32_t RECORDFRAMES = 4;

// The first slot of each round, then one past the last slot.
constexpr uint32_t SMALLROUNDS[] = {0, 4, 6, 7};
// Round r runs from starts[r] to starts[r + 1] - 1. With 8 entries that makes slots 0 to 3, 4 to
// 5, and 6 for the final.
constexpr uint32_t LARGEROUNDS[] = {0, 8, 12, 14, 15};

uint32_t countof(const uint8_t* record)
{
    return record[TOUR_COUNTAT];
}

// The round starts of the bracket and their number (plus the end).
const uint32_t* rounds(uint32_t count, uint32_t* n)
{
    // A count other than TOUR_LARGE gets the small table, so callers check the count first where
    // that matters.
    if (count == TOUR_LARGE) {
        *n = 4;
        return LARGEROUNDS;
    }
    *n = 3;
    return SMALLROUNDS;
}

uint32_t roundof(uint32_t count, uint32_t slot)
{
    if (count != TOUR_SMALL && count != TOUR_LARGE) return 0;
    uint32_t n = 0;
    const uint32_t* starts = rounds(count, &n);
    // Searches from the last round down, leaving out the end mark. With 16 entries slot 13 is
    // below 14 but not below 12, so it is in round 2.
    for (uint32_t r = n; r-- > 0;)
        if (slot >= starts[r]) return r;
    return 0;
}

uint32_t slotsof(uint32_t count)
{
    // A knockout needs one game fewer than it has entries: 7 for 8, 15 for 16.
    return count == TOUR_LARGE ? TOUR_SLOTS : 7;
}

uint8_t scorebyte(int16_t score)
{
    // Scores are kept in one byte, so 300 is booked as 255 and a negative score as 0.
    return static_cast<uint8_t>(score < 0 ? 0 : score > 255 ? 255 : score);
}

bool isfinal(const uint8_t* slot)
{
    return slot[BRACKET_STATE] == SLOT_FINAL;
}

} // namespace

// ---- the record ------------------------------------------------------------------------

uint32_t TOUR_entrycount()
{
    return countof(TOUR_record);
}

uint32_t TOUR_currentgame()
{
    return TOUR_record[TOUR_GAMEAT];
}

uint8_t* TOUR_entry(uint32_t entry)
{
    return entry < TOUR_ENTRIES ? TOUR_record + TOUR_ENTRIESAT + TOUR_ENTRYBYTES * entry : nullptr;
}

uint32_t TOUR_entryteam(uint32_t entry)
{
    const uint8_t* e = TOUR_entry(entry);
    return e ? e[TOUR_ENTRYTEAM] : 0;
}

void TOUR_newtournament()
{
    // The entry count must already stand in the record; it is read here and not set. The limit
    // keeps TOUR_entry from returning null in the loop below.
    uint32_t n = TOUR_entrycount();
    if (n > TOUR_ENTRIES) n = TOUR_ENTRIES;
    for (uint32_t i = 0; i < n; i++)
        TOUR_entry(i)[TOUR_ENTRYTEAM] = static_cast<uint8_t>(i);
    // The lists have to be renewed before STAT_clearseason, which builds the player records from
    // them.
    TOUR_syncteams();
    for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
        uint8_t* slot = TOUR_slot(s);
        std::memset(slot, 0, TOUR_SLOTBYTES);
        slot[BRACKET_A] = slot[BRACKET_B] = BRACKET_NOENTRY;
        slot[BRACKET_MADE] = 1;
    }
    for (uint32_t i = 0; i < n / 2; i++) {
        TOUR_slot(i)[BRACKET_A] = static_cast<uint8_t>(2 * i);
        TOUR_slot(i)[BRACKET_B] = static_cast<uint8_t>(2 * i + 1);
    }
    TOUR_record[TOUR_GAMEAT] = 0;
    BYTES_putle16(TOUR_record, SEAS_MARKTOURNAMENT);
    FE_saveslot = FE_saveslots[FE_KIND_SEASON];
    STAT_clearseason();
    ROSTER_buildkeymaps();
    ROSTER_initedits(FE_saveslot, EDITS_TOURNAMENT);
    ROSTER_freekeymaps();
}

void TOUR_syncteams()
{
    uint32_t n = TOUR_entrycount();
    if (n > TOUR_ENTRIES) n = TOUR_ENTRIES;
    for (uint32_t i = 0; i < n; i++) {
        TOUR_teams.ids[i] = static_cast<uint16_t>(TOUR_entryteam(i));
        // Both lists get the same teams in the same order, so STAT_activelist leads to the same
        // league slots whichever it picks.
        SEAS_leagueteams.ids[i] = TOUR_teams.ids[i];
    }
    TOUR_teams.count = SEAS_leagueteams.count = static_cast<uint16_t>(n);
}

const char* TOUR_checkrecord(const uint8_t* r)
{
    if (BYTES_le16(r) != SEAS_MARKTOURNAMENT) return "MAGIC";
    // The count is checked before the rest because the slot limit, the round table and the entry
    // checks depend on it.
    uint32_t count = countof(r);
    if (count != TOUR_SMALL && count != TOUR_LARGE) return "ENTRY COUNT";
    uint32_t slots = slotsof(count);
    if (r[TOUR_GAMEAT] >= slots) return "CURRENT GAME";
    // The game to play next knows both its entries.
    const uint8_t* current = r + TOUR_BRACKETAT + TOUR_SLOTBYTES * r[TOUR_GAMEAT];
    if (current[BRACKET_A] == BRACKET_NOENTRY || current[BRACKET_B] == BRACKET_NOENTRY) return "CURRENT GAME";
    uint32_t teams = ROSTER_teamcount();
    // One flag for each value a byte can have, so two entries cannot share a team.
    bool held[256] = {};
    for (uint32_t i = 0; i < TOUR_ENTRIES; i++) {
        const uint8_t* entry = r + TOUR_ENTRIESAT + TOUR_ENTRYBYTES * i;
        // A name needs its zero byte within the field, as TOUR_entryname hands it out as a C
        // string. Entries beyond the count are held to this as well.
        if (!std::memchr(entry, 0, TOUR_NAMEBYTES)) return "ENTRY NAME";
        if (i >= count) continue;
        uint8_t team = entry[TOUR_ENTRYTEAM];
        if (team >= teams || held[team]) return "ENTRY TEAM";
        held[team] = true;
    }
    // Entries stand only in the rounds played so far; later slots wait.
    uint32_t last = 0, n = 0;
    const uint32_t* starts = rounds(count, &n);
    // With 8 entries and current game 5 the round is 1 and last is 6, so an entry already standing
    // in the final, slot 6, is refused.
    last = starts[roundof(count, r[TOUR_GAMEAT]) + 1];
    for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
        const uint8_t* slot = r + TOUR_BRACKETAT + TOUR_SLOTBYTES * s;
        for (uint32_t side : {BRACKET_A, BRACKET_B}) {
            uint8_t entry = slot[side];
            if (entry == BRACKET_NOENTRY) continue;
            if (entry >= count || s >= last) return "BRACKET ENTRY";
        }
        uint8_t state = slot[BRACKET_STATE];
        if (state != 0 && state != SLOT_FINAL) return "BRACKET STATE";
        // A final slot must have both entries, or TOUR_winner could hand BRACKET_NOENTRY on as a
        // winner.
        if (state == SLOT_FINAL && (slot[BRACKET_A] == BRACKET_NOENTRY || slot[BRACKET_B] == BRACKET_NOENTRY))
            return "BRACKET STATE";
    }
    uint16_t quarter = static_cast<uint16_t>(BYTES_le16(r + TOUR_QUARTERAT));
    if (quarter < QUARTERMIN || quarter > QUARTERMAX) return "QUARTER LENGTH";
    if (r[TOUR_STYLEAT] >= STYLES) return "STYLE";
    return nullptr;
}

// ---- the bracket -----------------------------------------------------------------------

uint8_t* TOUR_slot(uint32_t slot)
{
    return slot < TOUR_SLOTS ? TOUR_record + TOUR_BRACKETAT + TOUR_SLOTBYTES * slot : nullptr;
}

uint32_t TOUR_round()
{
    return roundof(TOUR_entrycount(), TOUR_currentgame());
}

uint32_t TOUR_roundfirst()
{
    uint32_t count = TOUR_entrycount();
    if (count != TOUR_SMALL && count != TOUR_LARGE) return 0;
    uint32_t n = 0;
    return rounds(count, &n)[TOUR_round()];
}

uint32_t TOUR_roundlast()
{
    uint32_t count = TOUR_entrycount();
    // For an unusable count this and TOUR_roundfirst fall back to slots 0 to 3, the first round of
    // the small bracket.
    if (count != TOUR_SMALL && count != TOUR_LARGE) return 3;
    uint32_t n = 0;
    return rounds(count, &n)[TOUR_round() + 1] - 1;
}

uint32_t TOUR_winner(uint32_t slot)
{
    const uint8_t* s = TOUR_slot(slot);
    if (!s) return BRACKET_NOENTRY;
    return s[BRACKET_SCOREB] < s[BRACKET_SCOREA] ? s[BRACKET_A] : s[BRACKET_B];
}

int32_t TOUR_anyfinal()
{
    uint32_t slots = slotsof(TOUR_entrycount());
    for (uint32_t s = 0; s < slots; s++)
        if (isfinal(TOUR_slot(s))) return 1;
    return 0;
}

uint32_t TOUR_champion()
{
    // The last slot of the numbering is the final, 6 or 14.
    uint32_t last = slotsof(TOUR_entrycount()) - 1;
    return isfinal(TOUR_slot(last)) ? TOUR_winner(last) : BRACKET_NOENTRY;
}

int32_t TOUR_entrytotal(uint32_t team, int32_t kind)
{
    int32_t total = 0;
    uint32_t count = TOUR_entrycount();
    for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
        const uint8_t* slot = TOUR_slot(s);
        if (!isfinal(slot)) continue;
        for (uint32_t side : {BRACKET_A, BRACKET_B}) {
            uint32_t entry = slot[side];
            // Slots refer to entries and the caller asks by team, so the entry is translated
            // first. The limit also drops an entry number that is out of range.
            if (entry >= count || TOUR_entryteam(entry) != team) continue;
            uint32_t own = slot[side == BRACKET_A ? BRACKET_SCOREA : BRACKET_SCOREB];
            uint32_t other = slot[side == BRACKET_A ? BRACKET_SCOREB : BRACKET_SCOREA];
            // A slot booked 21 to 14 adds 21 scored, 14 allowed and one win for entry a, and the
            // reverse with one loss for entry b.
            bool won = TOUR_winner(s) == entry;
            total += kind == TOUR_WINS      ? won
                     : kind == TOUR_LOSSES  ? !won
                     : kind == TOUR_SCORED  ? static_cast<int32_t>(own)
                     : kind == TOUR_ALLOWED ? static_cast<int32_t>(other)
                                            : 0;
        }
    }
    return total;
}

const char* TOUR_entryname(uint32_t team)
{
    uint32_t count = TOUR_entrycount();
    for (uint32_t i = 0; i < count && i < TOUR_ENTRIES; i++)
        if (TOUR_entryteam(i) == team) return reinterpret_cast<const char*>(TOUR_entry(i));
    return nullptr;
}

namespace {

uint32_t neighbour(uint32_t team, int32_t direction)
{
    uint32_t count = TOUR_teams.count;
    if (count > TOUR_ENTRIES) count = TOUR_ENTRIES;
    // Adding count before the direction keeps a step back from falling below zero: entry 0 of 8
    // with -1 gives 7. With no teams the loop never starts, so there is no division by zero.
    for (uint32_t i = 0; i < count; i++)
        if (TOUR_teams.ids[i] == team) return TOUR_teams.ids[(i + count + static_cast<uint32_t>(direction)) % count];
    return 0;
}

} // namespace

uint32_t TOUR_nextteam(uint32_t team)
{
    return neighbour(team, 1);
}

uint32_t TOUR_previousteam(uint32_t team)
{
    return neighbour(team, -1);
}

// ---- a bracket game --------------------------------------------------------------------

int32_t TOUR_startgame(uint32_t slot)
{
    const uint8_t* s = TOUR_slot(slot);
    uint32_t count = TOUR_entrycount();
    if (!s || s[BRACKET_A] >= count || s[BRACKET_B] >= count || isfinal(s)) return 0;
    // The slot becomes current before SEAS_save, so the saved record names the game about to be
    // played; TOUR_recordgame later books into this slot.
    TOUR_record[TOUR_GAMEAT] = static_cast<uint8_t>(slot);
    SEAS_save();
    STAT_seal();
    uint32_t visitors = TOUR_entryteam(s[BRACKET_A]);
    uint32_t home = TOUR_entryteam(s[BRACKET_B]);
    // Entry b is at home as team 0 and entry a visits as team 1. TOUR_recordgame takes the scores
    // back by the same rule, so the two must change together.
    GAME_setup.teams[0] = static_cast<uint16_t>(home);
    GAME_setup.teams[1] = static_cast<uint16_t>(visitors);
    std::memset(GAME_teams[0].info, 0, sizeof GAME_teams[0].info);
    ROSTER_getteaminfo(home, GAME_teams[0].info);
    const uint8_t* info = GAME_teams[0].info;
    int16_t night = RAND_range(5) == 0 ? 1 : 0;
    int16_t weather = WEATHER_FAIR;
    // Snow is drawn after rain and replaces it when both come up. Wind is drawn only when neither
    // did.
    if (RAND_range(255) < info[RAINCHANCEAT]) weather = WEATHER_RAIN;
    if (RAND_range(255) < info[SNOWCHANCEAT]) weather = WEATHER_SNOW;
    if (weather == WEATHER_FAIR && RAND_range(255) < info[WINDCHANCEAT]) weather = WEATHER_WIND;
    GAME_state.night = GAME_state.nextnight = night;
    GAME_state.weather = GAME_state.nextweather = weather;
    // A stadium byte past the table gets the first stadium.
    GAME_state.stadium = static_cast<int16_t>(info[STADIUMAT] < STADIUM_COUNT ? info[STADIUMAT] : 0);
    GAME_setup.kind = static_cast<uint16_t>(GAMEKIND_TOURNAMENT);
    GAME_setup.quarterlength = static_cast<uint16_t>(BYTES_le16(TOUR_record + TOUR_QUARTERAT));
    APP_report("TOURNAMENT GAME %u %u %u\n", slot, home, visitors);
    return 1;
}

void TOUR_recordgame()
{
    if (BYTES_le16(TOUR_record) != SEAS_MARKTOURNAMENT) return;
    uint8_t* slot = TOUR_slot(TOUR_currentgame());
    // A final is never played twice: a second booking changes nothing.
    if (!slot || isfinal(slot)) return;
    // Nor is a game booked before both its entries are known.
    uint32_t count = TOUR_entrycount();
    if (slot[BRACKET_A] >= count || slot[BRACKET_B] >= count) {
        APP_report("TOURNAMENT GAME %u HAS NO ENTRIES\n", TOUR_currentgame());
        return;
    }
    // A game without a result goes through the same steps but adds no statistics, and its slot
    // stays open to be played again.
    bool played = GAME_state.period != PERIOD_NORESULT;
    if (played) {
        slot[BRACKET_SCOREA] = scorebyte(GAME_teams[1].score);
        slot[BRACKET_SCOREB] = scorebyte(GAME_teams[0].score);
        slot[BRACKET_STATE] = SLOT_FINAL;
    } else {
        slot[BRACKET_SCOREA] = slot[BRACKET_SCOREB] = 0;
        slot[BRACKET_STATE] = 0;
    }
    // Puts the store back in tournament mode with its chunk fetched before STAT_addgame runs.
    STAT_setleaguemode(STATMODE_TOURNAMENT);
    if (played) STAT_addgame();
    uint32_t first = TOUR_roundfirst(), last = TOUR_roundlast();
    uint32_t open = first;
    // Looks from the start of the round, not from the game just booked, so slots passed over
    // earlier are still found.
    while (open <= last && isfinal(TOUR_slot(open)))
        open++;
    if (open <= last) {
        TOUR_record[TOUR_GAMEAT] = static_cast<uint8_t>(open);
    } else if (last + 1 < slotsof(TOUR_entrycount())) {
        // The round is over: its winners pair off in slot order.
        uint32_t next = last + 1;
        // With 8 entries the first round ends at slot 3 and next is 4: the winners of slots 0 and
        // 1 meet in slot 4, those of 2 and 3 in slot 5.
        for (uint32_t s = first; s + 1 <= last; s += 2) {
            uint8_t* pair = TOUR_slot(next + (s - first) / 2);
            pair[BRACKET_A] = static_cast<uint8_t>(TOUR_winner(s));
            pair[BRACKET_B] = static_cast<uint8_t>(TOUR_winner(s + 1));
            pair[BRACKET_STATE] = 0;
        }
        TOUR_record[TOUR_GAMEAT] = static_cast<uint8_t>(next);
    }
    // The number is worked out from the slot pointer because the current game may have moved on by
    // now.
    APP_report("TOURNAMENT GAME %u %s %u-%u\n", static_cast<uint32_t>(slot - TOUR_slot(0)) / TOUR_SLOTBYTES,
               played ? "BOOKED" : "UNPLAYED", slot[BRACKET_SCOREA], slot[BRACKET_SCOREB]);
    for (uint32_t n = 0; n < RECORDFRAMES; n++)
        FE_frame();
}

void TOUR_setstartflags()
{
    // Sets both confirmations at once, without going through the picking of TOUR_teamsconfirm.
    TOUR_namesaccepted = TOUR_teamsaccepted = 1;
}
