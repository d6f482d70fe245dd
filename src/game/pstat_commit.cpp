// The end of a play's statistics: the pending lists committed into the game
// (maxima kept, the rest added) with the milestone and single-game record
// checks, the feature the info box shows, the highlight replay chosen, and
// the game leaders checked against the records at the end of a game.
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/playbyplay.h"
#include "game/pstat.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/record.h"
#include "league/stats.h"
#include "platform/rand.h"
#include "plays/profile.h"
#include "scene/frame.h"
#include "sound/crowd.h"

#include <algorithm>
#include <cstring>

// Turns one play's pending statistics into game totals and picks out what is worth showing.
// PSTAT_commitplay first chooses a highlight from both sides' pending lists, then takes each entry
// through the milestone lookup, the totals and the feature choice, checks the records in a second
// pass, adds the team words and clears the lists. Highlights and new records leave as queued field
// events, while a milestone and the feature wait in the globals here. PSTAT_gamerecords runs the
// same record check on the game's leaders.
MilestoneState PSTAT_milestonestate = {};
InfoFeature MSG_feature = {};
uint8_t PSTAT_highlighton = 1;

namespace {

// The commentary's cue for a highlight about to be shown.
constexpr int32_t HIGHLIGHTCUE = 13;

// The test number picks the comparison in milestonematch; the group is passed on unchanged in
// PSTAT_milestonestate.
struct Milestone {
    uint8_t stat, test;
    uint16_t threshold;
    uint8_t group;
};

// Searched in order; the first entry of a play wins.
constexpr Milestone MILESTONES[] = {
    {5, 0, 300, 1}, {5, 0, 450, 2},  {10, 0, 100, 3}, {10, 0, 200, 4}, {9, 0, 20, 5},  {23, 1, 3, 6},   {20, 2, 4, 7},
    {5, 0, 50, 0},  {19, 0, 4, 0},   {10, 0, 30, 0},  {14, 0, 30, 0},  {20, 0, 3, 0},  {9, 0, 10, 0},   {3, 0, 8, 0},
    {46, 2, 5, 0},  {10, 2, 150, 0}, {14, 0, 150, 7}, {19, 0, 10, 0},  {23, 1, 1, 0},  {10, 2, 100, 0}, {14, 2, 100, 0},
    {20, 2, 2, 0},  {13, 0, 6, 0},   {49, 2, 20, 0},  {50, 2, 20, 0},  {48, 2, 20, 0}, {19, 0, 5, 0},   {13, 1, 8, 0},
    {8, 2, 4, 0},   {15, 2, 2, 0},   {11, 2, 2, 0},   {6, 2, 3, 0},    {19, 1, 10, 0}, {9, 2, 3, 0},    {13, 2, 3, 0},
    {3, 2, 3, 0},   {41, 3, 31, 0},  {44, 3, 31, 0},
};
constexpr int32_t MILESTONECOUNT = static_cast<int32_t>(sizeof MILESTONES / sizeof MILESTONES[0]);

// The single-game records 0-5 and the statistics they follow.
constexpr int32_t RECORDSTATS[6] = {PS_PASSYDS, PS_RUSHYDS, PS_LONGFG, PS_PUNTYDS, PS_PRYDS, PS_KRYDS};
// The game leaders of records 6-13 (STAT_RATING the best passer rating).
constexpr int32_t LEADERSTATS[8] = {PS_PASSYDS, PS_RUSHYDS, PS_RECYDS,  PS_INT,
                                    PS_SACKS,   PS_FGMADE,  PS_TACKLES, STAT_RATING};
constexpr int16_t RECORD_TICKS = 175;

// Flat highlight scores, and the weighted yardage statistics.  1 and 57 are
// in the table but no statistic of the game has those numbers.
struct Flat {
    int32_t stat, score;
};
// Matched by statistic alone, so the entry's value plays no part in these scores.
constexpr Flat FLATSCORES[] = {{1, 50},  {8, 50},  {20, 50}, {23, 200}, {27, 25},
                               {28, 99}, {31, 99}, {34, 99}, {38, 99},  {57, 99}};
// Here the second number is the yardage that scores exactly 100, not a score in itself.
constexpr Flat WEIGHTED[] = {{PS_RUSHYDS, 15}, {PS_RECYDS, 30}, {PS_PRYDS, 40}, {PS_KRYDS, 45}};
constexpr int32_t HIGHLIGHT_RANGE = 200;
constexpr int32_t RETURN_FLOOR = 40;

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// These statistics hold the best single value, so adding them up across plays would be wrong.
bool keepsmaximum(int32_t stat)
{
    return stat == PS_LONGINT || stat > PS_TIPPED;
}

// The cast reads the word as signed: 3 yards lost, held as 65533, come back as -3.
int32_t gameword(int32_t side, int32_t slot, int32_t stat)
{
    return static_cast<int16_t>(GAME_teams[side].stats[slot][stat]);
}

// Falls back to CPU when the team has no profile, the profile is not found or its name is empty.
void holdername(int32_t side, char* out)
{
    const InGameTeam& team = GAME_teams[side];
    const char* name = nullptr;
    if ((team.profileflags & 1) != 0) {
        const UserProfile* profile = PROF_get(team.profileslot);
        if (profile != nullptr) name = PROF_name(profile);
    }
    if (name == nullptr || name[0] == 0) name = "CPU";
    std::memset(out, 0, RECORD_HOLDERBYTES);
    // The field has a fixed width: a shorter name is padded with zeros, one that fills it has no
    // terminating zero.
    std::strncpy(out, name, RECORD_HOLDERBYTES);
}

bool milestonematch(const Milestone& m, int32_t before, int32_t after, int32_t value)
{
    const int32_t t = m.threshold;
    switch (m.test) {
    // Matches once, on the crossing: with 300, going from 290 to 305 matches, from 305 to 320 does
    // not.
    case 0:
        return before < t && after >= t;
    case 1:
        return after >= t;
    // Matches on reaching a new multiple, but not from a total of zero: with threshold 2, going
    // from 1 to 2 matches, while 2 to 3 and 0 to 2 do not.
    case 2:
        return before != 0 && after / t > before / t;
    // Looks at this play alone: a 31-yard return matches whatever the total is.
    case 3:
        return value >= t;
    default:
        return false;
    }
}

// The card a featured statistic shows and how much it matters (lower first).
void feature(int32_t side, int32_t slot, int32_t stat, int32_t value)
{
    if (stat < PS_PASSATT || stat >= STAT_PLAYERSTATS || value == 0) return;
    InfoFeature& f = MSG_feature;
    const int16_t priority = static_cast<int16_t>(stat);
    // The statistic number doubles as the priority, so passing yards (5) displace rushing yards
    // (10) but not the reverse. On a tie the earlier entry stays.
    if (f.kind != INFO_DOWNDISTANCE && priority >= f.priority) return;
    const bool season = GAME_state.kind == GAMEKIND_SEASON;
    f.kind = season ? INFO_SEASONCARD : INFO_STATCARD;
    f.priority = priority;
    f.team = static_cast<int16_t>(side);
    f.slot = static_cast<int16_t>(slot);
    f.card = static_cast<int16_t>(stat);
}

void commitentry(int32_t side, const TeamPlayStat& entry)
{
    const int32_t slot = entry.rosterslot, stat = entry.stat, value = entry.value;
    // Both numbers index the stats table below, so entries past its ends are dropped here.
    if (slot >= static_cast<int32_t>(TEAM_ROSTER) || stat >= STAT_PLAYERSTATS) return;
    // Has to come before the update below, because the lookup adds the value to the stored total
    // itself; run afterwards, it would count the play twice.
    if (PSTAT_milestonestate.active == 0) PSTAT_milestone(side, stat, slot, value);
    if (keepsmaximum(stat)) {
        uint16_t& word = GAME_teams[side].stats[slot][stat];
        // With PS_PLAYED at 0 the value is stored as it is, so a first long run of -2 stands;
        // after that a value must be larger to replace the word.
        if (GAME_teams[side].stats[slot][PS_PLAYED] == 0 || static_cast<int16_t>(word) < value)
            word = static_cast<uint16_t>(value);
        GAME_teams[side].stats[slot][PS_PLAYED] = 1;
    } else {
        STAT_addplayerstat(side, slot, stat, value);
    }
    feature(side, slot, stat, value);
}

// Records 0-5 are the longest single plays: the play's own value counts, not
// the game's total so far.
void recordchecks(int32_t side, const TeamPlayStat& entry)
{
    for (int32_t r = 0; r < 6; ++r)
        if (RECORDSTATS[r] == entry.stat) PSTAT_recordcheck(r, side, entry.rosterslot, entry.value);
}

} // namespace

// The side, slot and statistic are used as indexes unchecked, so the caller has to pass valid
// ones.
void PSTAT_milestone(int32_t side, int32_t stat, int32_t slot, int32_t value)
{
    const int32_t before = gameword(side, slot, stat);
    const int32_t after = keepsmaximum(stat) ? std::max(before, value) : before + value;
    for (int32_t i = 0; i < MILESTONECOUNT; ++i) {
        const Milestone& m = MILESTONES[i];
        if (m.stat != stat || !milestonematch(m, before, after, value)) continue;
        MilestoneState& s = PSTAT_milestonestate;
        // A waiting milestone gives way only to one that stands earlier in the table.
        if (s.active != 0 && s.entry <= i) return;
        s = {1, static_cast<int16_t>(side), static_cast<int16_t>(i), static_cast<int16_t>(slot),
             static_cast<int16_t>(m.group)};
        return;
    }
}

int32_t PSTAT_recordcheck(int32_t record, int32_t side, int32_t slot, int32_t value)
{
    if (practice() || record < 0 || record >= static_cast<int32_t>(RECORD_COUNT)) return 0;
    if ((side != 0 && side != 1) || slot < 0 || slot >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
    // An equal value leaves the old record and its holder in place.
    if (RECORD_mapalltime() == nullptr || value <= static_cast<int32_t>(RECORD_value(static_cast<uint32_t>(record))))
        return 0;
    char holder[RECORD_HOLDERBYTES];
    holdername(side, holder);
    RECORD_set(static_cast<uint32_t>(record), static_cast<uint16_t>(value), GAME_teams[side].keys[slot],
               GAME_teams[side].info[0], holder);
    // The first argument packs the side in the low bits and the record from bit 16 up: record 7 by
    // side 1 is 0x70001.
    FieldEvent event = {MSG_leaderevent, {side | record << 16, value, slot}, RECORD_TICKS};
    MSG_queueevent(&event);
    return 1;
}

int32_t PSTAT_highlightscore(int32_t stat, int32_t value)
{
    for (const Flat& f : FLATSCORES)
        if (f.stat == stat) return f.score;
    for (const Flat& w : WEIGHTED) {
        if (w.stat != stat) continue;
        // The floor cuts in before the formula: 39 kick return yards give 0, while 40 give -5 *
        // 200 / 45 + 100 = 78.
        if ((stat == PS_PRYDS || stat == PS_KRYDS) && value < RETURN_FLOOR) return 0;
        // A 20-yard run gives 5 * 200 / 15 + 100 = 166. One of 7 yards comes to -6 and is raised
        // to 0.
        return std::max((value - w.score) * 200 / w.score + 100, 0);
    }
    return 0;
}

void PSTAT_highlight()
{
    if (PSTAT_highlighton == 0 || practice()) return;
    if ((GAME_play.flags & PLAY_TWOTURNOVERS) != 0) return;
    int32_t best = 0, bestside = 0, beststat = 0, bestslot = 0;
    for (int32_t side = 0; side < 2; ++side) {
        const InGameTeam& team = GAME_teams[side];
        for (uint32_t i = 0; i < team.playstatcount && i < 30; ++i) {
            const TeamPlayStat& e = team.playstats[i];
            const int32_t score = PSTAT_highlightscore(e.stat, e.value);
            // Strictly greater, so a tie stays with the earlier entry, side 0 before side 1.
            if (score > best) {
                best = score;
                bestside = side;
                beststat = e.stat;
                bestslot = e.rosterslot;
            }
        }
    }
    if (best <= 0) return;
    // A score of 50 passes when the roll is below 50. With down 0 there is no roll, and a positive
    // score is enough.
    if (GAME_play.down != 0 && static_cast<int32_t>(RAND_range(HIGHLIGHT_RANGE)) >= best) return;
    FieldEvent event = {GAME_highlightreplay, {bestside, beststat, bestslot}, 1};
    MSG_queueevent(&event);
}

void PSTAT_commitplay()
{
    // Reads the pending lists, so it must run before they are cleared at the end.
    PSTAT_highlight();
    for (int32_t side = 0; side < 2; ++side) {
        InGameTeam& team = GAME_teams[side];
        const uint32_t count = std::min<uint32_t>(team.playstatcount, 30);
        for (uint32_t i = 0; i < count; ++i)
            commitentry(side, team.playstats[i]);
        for (uint32_t i = 0; i < count; ++i)
            recordchecks(side, team.playstats[i]);
        for (int32_t id = 0; id < TS_WORDS; ++id)
            if (team.playteamstats[id] != 0)
                STAT_addteamstatalways(side, id, static_cast<int16_t>(team.playteamstats[id]));
        // The pending sack yards move to the game's count and are zeroed, so that the next commit
        // does not add them again.
        PSTAT_sackyards[side] += PSTAT_playsackyards[side];
        PSTAT_playsackyards[side] = 0;
    }
    STAT_clearplaylists();
}

// The totals have not been touched before the commit, so emptying the pending state is enough to
// undo the play. The summary's kind 0 keeps PSTAT_driveplay from pushing it to the chart.
void PSTAT_wipeplay()
{
    STAT_clearplaylists();
    PSTAT_playsackyards[0] = PSTAT_playsackyards[1] = 0;
    PSTAT_summary = {0, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
}

void PSTAT_gamerecords()
{
    for (int32_t r = 0; r < 8; ++r) {
        int32_t value = 0, slot = 0;
        const int32_t side = STAT_gameleader(LEADERSTATS[r], &value, &slot);
        if (LEADERSTATS[r] == STAT_RATING && value == 0) continue;
        // The table index is offset by 6: sacks, at r = 4, are checked as record 10.
        PSTAT_recordcheck(6 + r, side, slot, value);
    }
}

void GAME_highlightreplay(FieldEvent* event)
{
    if (practice()) return;
    // The cue needs 0 and the early return below needs 1, so another value would replay without a
    // cue.
    if (REPLAY_watched() == 0) GAME_stubevent(HIGHLIGHTCUE);
    if (MSG_feature.kind != INFO_DOWNDISTANCE) {
        MSG_feature.timer = 0;
        MSG_frame();
    }
    // A play just watched in the replay viewer is not shown again, nor one
    // after the game is over.
    if (REPLAY_watched() == 1 || GAME_state.period == 7) return;
    // Noted before the scoreboard is hidden, so that it comes back only if it was up.
    const bool scoreboard = MSG_holderslot(MSGHOLD_SCOREBOARD) >= 0;
    MSG_hidepbp();
    MSG_hidelayer();
    MSG_hidescoreboard();
    CROWD_stoploops();
    REPLAY_highlight(event->args[0], event->args[1], event->args[2]);
    MSG_hidebanner();
    CROWD_init();
    // The field as it stands again, before the panels come back over it.
    for (int32_t frame = 0; frame < 2; ++frame)
        VIEW_renderframe();
    if (scoreboard) MSG_showscoreboard();
    MSG_showlayer();
}
