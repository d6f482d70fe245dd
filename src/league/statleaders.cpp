// Game leaders and honours: the player-of-the-game and season scores, the
// game's offensive and defensive stars, the leaders of a statistic, the
// players of the week and the season's most valuable player.
#include "game/team.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/statint.h"
#include "platform/bytes.h"

#include <cstring>

namespace {

// A score of 0 means nobody was found, because findstar takes a player only when his score is
// above 0.
struct Star {
    int32_t side = 0;
    int32_t slot = 0;
    int32_t score = 0;
};

// Reads the stored word as signed, so 0xFFFF counts as -1 and lost yardage lowers a score instead
// of adding a huge number.
int32_t gamevalue(int32_t side, int32_t slot, int32_t id)
{
    return static_cast<int16_t>(GAME_teams[side].stats[slot][id]);
}

// Tests the highest threshold first, and each one must be exceeded. With 300, 200, 100 and {7, 4,
// 2}, a value of 250 earns 4, while exactly 200 earns 2.
int32_t tiered(int32_t value, int32_t top, int32_t middle, int32_t low, const int32_t (&bonus)[3])
{
    if (value > top) return bonus[0];
    if (value > middle) return bonus[1];
    if (value > low) return bonus[2];
    return 0;
}

// Offence codes 0-9, defence 10-20; strictly higher wins, a score must exceed 0.
Star findstar(uint8_t first, uint8_t last)
{
    Star best;
    bool found = false;
    for (int32_t side = 0; side < 2; side++)
        for (int32_t slot = 0; slot < static_cast<int32_t>(TEAM_ROSTER); slot++) {
            if (!STAT_slotused(side, slot)) continue;
            uint8_t position = STAT_gameposition(side, slot);
            if (position < first || position > last) continue;
            int32_t score = STAT_gamescore(side, slot);
            // On equal scores the earlier player stays: side 0 goes before side 1, and a lower
            // slot before a higher one.
            if (score > best.score) {
                best = {side, slot, score};
                found = true;
            }
        }
    if (!found) best = {};
    return best;
}

int16_t valueofline(int32_t value)
{
    return static_cast<int16_t>(value);
}

// Writes one week's entry in an honours table: the player's key, his score, his stat line and his
// team. The caller must have checked that week is below POW_WEEKS, as the offsets are built from
// it unchecked.
void takestar(uint8_t* table, uint32_t week, const Star& star)
{
    BYTES_putle16(table + POW_KEYSAT + 2 * week, GAME_teams[star.side].keys[star.slot]);
    // The table has a single best score, not one per week. It belongs to the week written last, so
    // STAT_playersofweek has to look at the week's key before it compares against this.
    BYTES_putle16(table + POW_BESTAT, static_cast<uint16_t>(star.score));
    int16_t line[STAT_LINEVALUES];
    STAT_gameline(star.side, star.slot, line);
    for (int32_t v = 0; v < STAT_LINEVALUES; v++)
        BYTES_putle16(table + POW_LINESAT + 10 * week + 2 * v, static_cast<uint16_t>(line[v]));
    table[POW_TEAMSAT + week] = GAME_teams[star.side].info[0];
}

// The stat line ids of a position group; the touchdown total is the fifth.
void lineids(uint8_t position, int32_t (&ids)[4])
{
    // The order must match what STAT_playerlines prints: completions (4) before attempts (3) gives
    // "12 OF 20", followed by yards and touchdowns.
    static const int32_t PASSER[4] = {4, 3, 5, 6};
    static const int32_t OFFENCE[4] = {9, 10, 13, 14};
    static const int32_t DEFENCE[4] = {19, 20, 23, 28};
    const int32_t* from = position == POS_QB ? PASSER : position <= POS_RT ? OFFENCE : DEFENCE;
    std::memcpy(ids, from, sizeof ids);
}

} // namespace

// Weighs the player's game words, then adds yardage bonuses and 4 points for being on the winning
// side. A winning passer with 320 yards in word 5 and 3 touchdowns in word 6 gets 6 + 8 + 2 + 4 =
// 20, if his other words are 0.
uint16_t STAT_gamescore(int32_t side, int32_t slot)
{
    if (!STAT_slotused(side, slot)) return 0;
    auto v = [&](int32_t id) { return gamevalue(side, slot, id); };
    // Each quotient is cut to a whole number separately, so 24 in word 10 and 19 in word 14 add
    // nothing together.
    int32_t score = 2 * v(6) + 4 * v(11) + 4 * v(15) + 5 * v(23) + 5 * v(28) + 3 * v(20) + v(19) / 2 + v(5) / 40 +
                    v(10) / 25 + v(14) / 20;
    // Passing yards have four steps, one more than tiered handles, so they are chained here.
    score += v(5) > 500 ? 10 : v(5) > 400 ? 5 : v(5) > 300 ? 2 : v(5) > 200 ? 1 : 0;
    score += tiered(v(14), 300, 200, 100, {7, 4, 2});
    score += tiered(v(10), 300, 200, 100, {7, 4, 2});
    const InGameTeam& own = GAME_teams[side];
    const InGameTeam& other = GAME_teams[side ^ 1];
    if (own.score > other.score) score += 4;
    // A negative total is raised to 0, since the unsigned cast would otherwise turn it into a very
    // high score.
    return static_cast<uint16_t>(score < 0 ? 0 : score);
}

// Uses the weights of STAT_gamescore on season values, adds words 30 and 37, and replaces the
// yardage bonuses with points for the team's results. A free agent gets no team points.
uint16_t SEAS_playerscore(uint16_t key)
{
    auto s = [&](int32_t id) { return int32_t{STAT_playerstatbykey(key, id)}; };
    int32_t score = 2 * s(6) + 4 * s(11) + 4 * s(15) + 5 * s(23) + 5 * s(28) + 3 * s(20) + s(19) / 2 + 3 * s(30) +
                    2 * s(37) + s(5) / 40 + s(10) / 25 + s(14) / 20;
    // The tables are released only if this call built them, so a caller that already holds them,
    // such as SEAS_choosemvp, keeps them. The team is copied out before the release.
    int32_t held = STAT_holdkeytables();
    uint8_t team = ROSTER_teamofplayer(key);
    STAT_releasekeytables(held);
    if (team != KEYMAP_NOTEAM) {
        uint32_t leagueslot = STAT_leagueslot(team);
        if (leagueslot != LEAGUE_NOSLOT && &STAT_activelist() == &SEAS_leagueteams)
            score += 4 * SEAS_record[SEAS_STANDINGSAT + leagueslot * SEAS_STANDINGBYTES];
        // Playoff wins are the season's, counted by league position.
        if (leagueslot != LEAGUE_NOSLOT) score += 5 * static_cast<int32_t>(SEAS_winsinweeks(leagueslot, 17, 19));
    }
    return static_cast<uint16_t>(score < 0 ? 0 : score);
}

// Scores the players in STAT_nextplayer's order and returns the best key, or ROSTER_NOKEY when the
// walk yields nobody.
uint16_t SEAS_choosemvp()
{
    // Outside game mode STAT_nextplayer ends at once without key tables, so they must stay up for
    // the whole walk. It also spares the look-ups inside from rebuilding them for each player.
    int32_t held = STAT_holdkeytables();
    uint16_t best = ROSTER_NOKEY;
    int32_t bestscore = -1;
    for (int32_t key = STAT_nextplayer(-1); key >= 0; key = STAT_nextplayer(key)) {
        int32_t score = SEAS_playerscore(static_cast<uint16_t>(key));
        // Starting from -1 lets a score of 0 qualify. On a tie the later player in the walk wins,
        // the reverse of findstar.
        if (score >= bestscore) {
            bestscore = score;
            best = static_cast<uint16_t>(key);
        }
    }
    STAT_releasekeytables(held);
    return best;
}

uint16_t STAT_offencestar()
{
    Star star = findstar(POS_QB, POS_RT);
    return GAME_teams[star.side].keys[star.slot];
}

uint16_t STAT_defencestar()
{
    Star star = findstar(POS_LE, POS_SS);
    return GAME_teams[star.side].keys[star.slot];
}

// Returns the leader's side and passes his value and slot through pointers that may be null. An id
// out of range, or nobody eligible, gives side 0, slot 0 and value 0.
int32_t STAT_gameleader(int32_t id, int32_t* value, int32_t* slot)
{
    bool rating = id == STAT_RATING;
    int32_t bestside = 0, bestslot = 0, bestvalue = 0;
    bool found = false;
    if (rating || (id >= 0 && id < STAT_PLAYERSTATS)) {
        for (int32_t side = 0; side < 2; side++)
            for (int32_t s = 0; s < static_cast<int32_t>(TEAM_ROSTER); s++) {
                if (!STAT_slotused(side, s)) continue;
                int32_t v;
                if (rating) {
                    // A rating counts from 15 attempts (word 3) upwards.
                    if (gamevalue(side, s, 3) < 15) continue;
                    // The shift drops the tenths, so 98.6 and 98.2 compare as equal and the
                    // earlier player stays ahead.
                    v = static_cast<int32_t>(STAT_passerrating(gamevalue(side, s, 3), gamevalue(side, s, 4),
                                                               gamevalue(side, s, 5), gamevalue(side, s, 6),
                                                               gamevalue(side, s, 7)) >>
                                             16);
                } else {
                    v = gamevalue(side, s, id);
                }
                // The first eligible player is taken whatever his value, so a leader can have a
                // negative one.
                if (!found || v > bestvalue) {
                    found = true;
                    bestside = side;
                    bestslot = s;
                    bestvalue = v;
                }
            }
    }
    if (value != nullptr) *value = bestvalue;
    if (slot != nullptr) *slot = bestslot;
    return bestside;
}

// The buffer needs room for STAT_LINEVALUES words. It is cleared first, so an empty slot gives all
// zeros and a defender's fifth value stays 0.
void STAT_gameline(int32_t side, int32_t slot, int16_t* out)
{
    std::memset(out, 0, STAT_LINEVALUES * sizeof *out);
    if (!STAT_slotused(side, slot)) return;
    uint8_t position = STAT_gameposition(side, slot);
    int32_t ids[4];
    lineids(position, ids);
    for (int32_t v = 0; v < 4; v++)
        out[v] = valueofline(gamevalue(side, slot, ids[v]));
    if (position == POS_QB)
        out[4] = valueofline(gamevalue(side, slot, 11));
    else if (position <= POS_RT)
        out[4] = valueofline(gamevalue(side, slot, 15) + gamevalue(side, slot, 11) + gamevalue(side, slot, 42) +
                             gamevalue(side, slot, 45));
}

// The key must name a player on the roster, as the record is used without a check. The values come
// from the season chunk whatever the mode.
void STAT_seasonline(uint16_t key, int16_t* out)
{
    std::memset(out, 0, STAT_LINEVALUES * sizeof *out);
    uint8_t position = ROSTER_getplayer(key)->bytes[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    int32_t ids[4];
    lineids(position, ids);
    for (int32_t v = 0; v < 4; v++)
        out[v] = STAT_playerstatbykey(key, ids[v]);
    if (position == POS_QB)
        out[4] = STAT_playerstatbykey(key, 11);
    else if (position <= POS_RT)
        out[4] = valueofline(STAT_playerstatbykey(key, 15) + STAT_playerstatbykey(key, 11));
}

void STAT_playersofweek()
{
    // The mode is put back before the week is checked, so the early return below leaves it as it
    // was.
    uint16_t mode = STAT_state.mode;
    STAT_state.mode = STATMODE_GAME;
    Star offence = findstar(POS_QB, POS_RT);
    Star defence = findstar(POS_LE, POS_SS);
    STAT_state.mode = mode;
    uint32_t week = SEAS_record[SEAS_WEEKAT];
    if (week >= POW_WEEKS) return;
    uint8_t* offtable = SEAS_record + SEAS_OFFWEEKAT;
    uint8_t* deftable = SEAS_record + SEAS_DEFWEEKAT;
    // No offence key yet means this is the week's first game. Both tables are then written without
    // comparing, which also replaces the best scores left from another week.
    if (BYTES_le16(offtable + POW_KEYSAT + 2 * week) == ROSTER_NOKEY) {
        takestar(offtable, week, offence);
        takestar(deftable, week, defence);
        return;
    }
    // A later game must beat the stored score; an equal one leaves the earlier player in place.
    if (offence.score > BYTES_le16(offtable + POW_BESTAT)) takestar(offtable, week, offence);
    if (defence.score > BYTES_le16(deftable + POW_BESTAT)) takestar(deftable, week, defence);
}
