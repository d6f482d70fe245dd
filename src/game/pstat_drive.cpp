// The drive chart: the drive under way with its ring of play summaries, the
// red-zone mark and the drive-end counts, the ring of the last 30 scores,
// time of possession, and the third- and fourth-down counts of a play.
#include "game/pstat.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "league/stats.h"
#include "plays/records.h"

#include <algorithm>
#include <cstring>

// Follows one drive at a time in PSTAT_drive and keeps finished scores in a ring of their own.
// PSTAT_newdrive opens the drive, PSTAT_driveplay extends it play by play, and PSTAT_scoreevent
// stores how it ended. The result has to be stored before PSTAT_closedrive turns the red-zone mark
// into team counts and before PSTAT_pushscore copies the drive into the score ring, since both
// read it. The next PSTAT_newdrive wipes the record, keeping a copy if it had a result.
DriveRecord PSTAT_drive = {};
DriveRecord PSTAT_scoreddrive = {};

namespace {

// Four of the 20 fraction bits are kept: 1.5 yards, 0x180000, becomes 24.
constexpr int32_t SIXTEENTHS_SHIFT = 16; // 12.20 to 1/16 yard
constexpr int32_t GOALLINE_SIXTEENTHS = 800;
// Two bits of the play word give the kind; both set is a kind of its own, which PSTAT_downstats
// leaves out of the fourth-down counts.
constexpr uint16_t KINDBITS = 0x6000, KIND_PASS = 0x2000, KIND_RUN = 0x4000;

ScoreEntry scores[PSTAT_RING];
uint32_t scorecount = 0; // scores pushed; the ring keeps the last 30

bool touchdownkind(int32_t kind)
{
    return (kind >= SCORE_RUN && kind <= SCORE_INTRETURN) || kind == SCORE_OWNRECOVERY;
}

uint16_t playkind(int32_t side)
{
    return PLAY_playword(GAME_teams[side & 1].currentplay) & KINDBITS;
}

} // namespace

// With 900-second quarters and 600 left in period 2 this gives 300 + 900 = 1200. Period 0 counts
// like period 1.
int32_t PSTAT_gametime()
{
    const int32_t length = GAME_state.quarterlength;
    return (length - GAME_state.timeleft) + length * std::max(GAME_state.period - 1, 0);
}

void PSTAT_newdrive()
{
    // Must come before the record is cleared; a drive without a result leaves the older copy
    // alone.
    if (PSTAT_drive.resultkind != 0) PSTAT_scoreddrive = PSTAT_drive;
    PSTAT_drive = {};
    PSTAT_drive.starttime = PSTAT_drive.endtime = PSTAT_gametime();
    PSTAT_respotdrive();
    PSTAT_drive.side = GAME_play.offence;
    // Byte 0 is a real player, slot 0 of side 0, so the cleared fields need the no-player value.
    PSTAT_drive.first = PSTAT_drive.second = PSTAT_NOPLAYER;
}

void PSTAT_respotdrive()
{
    PSTAT_drive.starty = PSTAT_drive.endy = GAME_play.line >> SIXTEENTHS_SHIFT;
    // Moves a line of -50 to 50 yards onto 0 to 100: -30 becomes 20.
    PSTAT_drive.value = static_cast<uint8_t>((GAME_play.line >> 20) + 50);
}

void PSTAT_pushplay(const DrivePlayEntry& entry)
{
    // The count keeps growing and the remainder picks the place, so the 31st play overwrites the
    // first.
    PSTAT_drive.ring[PSTAT_drive.ringcount % PSTAT_RING] = entry;
    ++PSTAT_drive.ringcount;
    PSTAT_drive.value = static_cast<uint8_t>(PSTAT_drive.value + entry.yards);
}

void PSTAT_driveplay()
{
    DriveRecord& d = PSTAT_drive;
    const int32_t now = PSTAT_gametime();
    // Adds just the time since the drive's last recorded moment, so no second is credited twice.
    if (now > d.endtime) STAT_addteamstatalways(d.side, TS_POSSESSION, now - d.endtime);
    ++d.plays;
    d.endtime = now;
    // The drive's own touchdown ends it on the goal line: the ball is spotted
    // for the try next, and the try is no part of the drive.
    const bool touchdown = RULE_result.result == 6 && GAME_play.offence == d.side;
    d.endy = touchdown ? GOALLINE_SIXTEENTHS : RULE_result.nexty >> SIXTEENTHS_SHIFT;
    // A play of kind 0 counts in the drive's plays but gets no chart entry, so the two counts can
    // differ.
    if (PSTAT_summary.kind != 0) PSTAT_pushplay(PSTAT_summary);
}

// Sets a mark and counts nothing, so several plays in the red zone still make one trip at
// PSTAT_closedrive.
void PSTAT_redzone()
{
    PSTAT_drive.redzone = 1;
}

int32_t PSTAT_redzonecount(int32_t side)
{
    return STAT_teamstat(side, TS_REDZONE);
}

void PSTAT_scoreevent(int32_t kind, int32_t value, uint8_t first, uint8_t second)
{
    PSTAT_drive.resultkind = static_cast<uint8_t>(kind);
    PSTAT_drive.resultyards = static_cast<int16_t>(value);
    PSTAT_drive.first = first;
    PSTAT_drive.second = second;
}

void PSTAT_closedrive()
{
    DriveRecord& d = PSTAT_drive;
    // A second call does nothing until a new drive clears the flag, which keeps the trip from
    // being counted twice.
    if (d.closed != 0) return;
    d.closed = 1;
    if (d.redzone == 0) return;
    const int32_t offence = d.side & 1, defence = 1 - offence;
    STAT_addteamstatalways(offence, TS_REDZONE, 1);
    STAT_addteamstatalways(defence, TS_DEFREDZONE, 1);
    // Other results, a safety for example, count as a trip without a score.
    if (touchdownkind(d.resultkind)) {
        STAT_addteamstatalways(offence, TS_REDZONETD, 1);
        STAT_addteamstatalways(defence, TS_DEFREDZONETD, 1);
    } else if (d.resultkind == SCORE_FIELDGOAL) {
        STAT_addteamstatalways(offence, TS_REDZONEFG, 1);
        STAT_addteamstatalways(defence, TS_DEFREDZONEFG, 1);
    }
}

int32_t PSTAT_drivevalue()
{
    return PSTAT_drive.value;
}

int32_t PSTAT_driveplays()
{
    return PSTAT_drive.plays;
}

const DrivePlayEntry* PSTAT_driveplayof(const DriveRecord& drive, int32_t n)
{
    const uint32_t kept = std::min(drive.ringcount, PSTAT_RING);
    if (n < 0 || static_cast<uint32_t>(n) >= kept) return nullptr;
    // With 32 plays pushed, n = 0 reads place 31 % 30 = 1, and n = 29, the oldest kept, reads
    // place 2. The pointer leads into the ring itself, so a later push can change what it shows.
    return &drive.ring[(drive.ringcount - 1 - static_cast<uint32_t>(n)) % PSTAT_RING];
}

const DrivePlayEntry* PSTAT_driveplayat(int32_t n)
{
    return PSTAT_driveplayof(PSTAT_drive, n);
}

// Copies the drive and the team scores as they stand, so it must run before PSTAT_newdrive clears
// the drive.
void PSTAT_pushscore()
{
    const DriveRecord& d = PSTAT_drive;
    ScoreEntry& e = scores[scorecount % PSTAT_RING];
    ++scorecount;
    e.kind = d.resultkind;
    e.value = static_cast<uint8_t>(std::clamp<int32_t>(d.resultyards, 0, 255));
    e.first = d.first;
    e.second = d.second;
    // The low 13 bits hold the seconds and the top 3 the period: 600 seconds left in period 2 is
    // 600 + 16384 = 16984.
    e.time = static_cast<uint16_t>((GAME_state.timeleft & 0x1FFF) | (GAME_state.period << 13));
    e.duration = static_cast<uint16_t>(std::max(d.endtime - d.starttime, 0));
    // From -480 to the goal line at 800 is 1280 sixteenths, or 80 yards.
    e.yards = static_cast<int8_t>(std::clamp((d.endy - d.starty) / 16, -128, 127));
    e.plays = static_cast<uint8_t>(std::min<int32_t>(d.plays, 255));
    for (int32_t side = 0; side < 2; ++side)
        e.scores[side] = static_cast<uint8_t>(std::clamp<int32_t>(GAME_teams[side].score, 0, 255));
}

void PSTAT_tryscored()
{
    if (scorecount == 0) return;
    // The newest entry is one behind the count. Its kind and value stay as they were; just the two
    // running scores are refreshed.
    ScoreEntry& e = scores[(scorecount - 1) % PSTAT_RING];
    for (int32_t side = 0; side < 2; ++side)
        e.scores[side] = static_cast<uint8_t>(std::clamp<int32_t>(GAME_teams[side].score, 0, 255));
}

int32_t PSTAT_scorecount()
{
    return static_cast<int32_t>(std::min(scorecount, PSTAT_RING));
}

const ScoreEntry* PSTAT_scoreat(int32_t n)
{
    const int32_t kept = PSTAT_scorecount();
    if (n < 0 || n >= kept) return nullptr;
    // After 33 scores the oldest kept is number 3, so n = 0 reads place 3 and n = 29 wraps round
    // to place 2.
    const uint32_t oldest = scorecount - static_cast<uint32_t>(kept);
    return &scores[(oldest + static_cast<uint32_t>(n)) % PSTAT_RING];
}

void PSTAT_downstats(int32_t nextdown, int32_t flags)
{
    const bool turnover = (GAME_play.flags & PLAY_TURNOVER) != 0;
    // The field turned during the play: the side with the ball at the snap is
    // now the defence.
    const int32_t side = turnover ? GAME_play.defence : GAME_play.offence;
    const uint16_t kind = playkind(side);
    if (kind == KIND_RUN) PSTAT_teamstat(side, TS_RUSHPLAYS, 1);
    if (kind == KIND_PASS) PSTAT_teamstat(side, TS_PASSPLAYS, 1);
    // A next down of 0 counts as converted like a 1, unless the ball changed sides.
    const bool converted = !turnover && (flags & RESOLVE_CHANGE) == 0 && (nextdown == 1 || nextdown == 0);
    if (GAME_play.down == 3) {
        PSTAT_teamstat(side, TS_THIRD, 1);
        if (converted) PSTAT_teamstat(side, TS_THIRDCONV, 1);
    } else if (GAME_play.down == 4 && kind != KINDBITS) {
        PSTAT_teamstat(side, TS_FOURTH, 1);
        if (converted) PSTAT_teamstat(side, TS_FOURTHCONV, 1);
    }
}

void PSTAT_safety()
{
    // The defence scored: the offence's drive ends in a safety.
    PSTAT_scoreevent(SCORE_SAFETY, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER);
    PSTAT_closedrive();
    PSTAT_pushscore();
}

void PSTAT_reset()
{
    std::memset(scores, 0, sizeof scores);
    scorecount = 0;
    // With no result in the cleared record, the first PSTAT_newdrive of the game keeps no copy.
    PSTAT_drive = PSTAT_scoreddrive = {};
    PSTAT_summary = {0, 0, PSTAT_NOPLAYER, PSTAT_NOPLAYER};
    PSTAT_milestonestate = {};
    MSG_feature = {};
    MSG_infoboxreset();
    for (int32_t side = 0; side < 2; ++side)
        PSTAT_sackyards[side] = PSTAT_playsackyards[side] = 0;
}
