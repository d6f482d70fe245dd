// The quick simulator's game: set-up from the two teams' depth charts and
// ratings, the pick tables, the play choice, the resolution with its clock,
// downs, quarters, the tie-break and the merge into the season.
#include "league/qsim.h"
#include "frontend/frontend.h"
#include "game/lineup.h"
#include "game/penalty.h"
#include "game/team.h"
#include "league/quicksim.h"
#include "league/roster.h"
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "platform/report.h"

#include <algorithm>
#include <cstring>

namespace {

// Plays a whole game by random draws and leaves ten score bytes, player and team statistics, and
// injuries. QSIM_playgame loads both teams, builds the pick tables, then repeats choosing a play,
// resolving it and testing the clock until four quarters are done; QSIM_endgame settles ties and
// books the totals. The steps share one QuickGameState: kind tells the next step what is pending,
// and a down above 4 ends the possession, 5 after a kick or failed fourth down, 6 after an
// interception or lost fumble. Teams, depth charts and statistics live outside that record, so
// games must run one after another.
constexpr uint16_t PHASES[8] = {0, 1, 1, 2, 1, 1, 3, 0};
constexpr int32_t QUARTERSECONDS = 900;

// One candidate of a pick table: where the depth chart is asked for him, and his share before
// ratings adjust it.
struct Item {
    uint8_t formation, position, variant, weight;
};
// A rating at its reference value leaves an item's weight unchanged; above or below it the weight
// moves.
struct Row {
    uint8_t rating, reference;
};
// The row order matters: callers pass row numbers, and the local enums in QSIM_pickreceiver and
// QSIM_runplay repeat the order of the first two tables.
struct Table {
    Item items[QSIM_ITEMS];
    int32_t count;
    Row rows[QSIM_ROWS];
};

constexpr Table TABLES[QSIM_TABLES] = {
    {{{0, QP_WR, 0, 25},
      {0, QP_WR, 1, 25},
      {0, QP_TE, 0, 20},
      {0, QP_HB, 0, 20},
      {0, QP_FB, 0, 10},
      {1, QP_WR, 2, 10},
      {2, QP_WR, 3, 5},
      {4, QP_HB, 1, 5}},
     8,
     {{QR_CTH, 172}, {QR_SPD, 192}, {QR_BTK, 180}}},
    {{{0, QP_HB, 0, 75}, {4, QP_HB, 1, 20}, {0, QP_FB, 0, 20}, {0, QP_QB, 0, 20}, {2, QP_HB, 2, 5}},
     5,
     {{QR_BTK, 168}, {QR_SPD, 188}, {QR_STR, 128}}},
    {{{0, QP_LE, 0, 15},
      {0, QP_RE, 0, 15},
      {0, QP_DT, 0, 15},
      {0, QP_DT, 1, 15},
      {0, QP_LOLB, 0, 15},
      {0, QP_LILB, 0, 16},
      {0, QP_ROLB, 0, 15},
      {0, QP_SS, 0, 12}},
     8,
     {{QR_TAK, 192}, {QR_SPD, 180}, {QR_STR, 216}}},
    {{{0, QP_LOLB, 0, 20},
      {0, QP_LILB, 0, 20},
      {0, QP_ROLB, 0, 20},
      {0, QP_LCB, 0, 20},
      {0, QP_RCB, 0, 20},
      {2, QP_RCB, 1, 10},
      {0, QP_FS, 0, 20},
      {0, QP_SS, 0, 20},
      {3, QP_SS, 1, 5}},
     9,
     {{QR_CTH, 164}, {QR_SPD, 192}, {QR_TAK, 200}}}};

// The front list's fourth item follows the last team built (the 3-4 inside
// backer or the second tackle), as one list shared by both teams.
Item item(const QuickGameState& g, int32_t table, int32_t i)
{
    Item it = TABLES[table].items[i];
    if (table == QSIM_FRONT && i == 3 && g.frontfourth) it = {1, QP_RILB, 0, 15};
    return it;
}

// The first item can speak for the whole table because no table mixes offensive and defensive
// positions.
bool defensive(int32_t table)
{
    return TABLES[table].items[0].position >= QP_LE;
}

// Asks the lineup anew on each call, so a pick follows depth charts rebuilt at a quarter's end. An
// answer outside the roster becomes QSIM_ABSENT, which is negative and so passes quietly through
// the rating and credit helpers.
int32_t lookup(const QuickGameState& g, int32_t team, int32_t table, int32_t i)
{
    Item it = item(g, table, i);
    int32_t p = LINEUP_findslotplayer(team, defensive(table) ? 1 : 0, it.formation, it.position, it.variant);
    return p >= 0 && p < static_cast<int32_t>(TEAM_ROSTER) ? p : QSIM_ABSENT;
}

// The current quarter's points stay apart until QSIM_endquarter folds them in, so a score margin
// needs both parts.
int32_t points(const QuickGameState& g, int32_t team)
{
    return g.earlierpoints[team] + g.quarterpoints[team];
}

uint8_t saturate(int32_t v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// A slot byte's team id: a league slot, or in the all-star week a roster team.
bool slotteam(uint8_t byte, uint32_t& team)
{
    if (byte < SEAS_leagueteams.count) {
        team = SEAS_leagueteams.ids[byte];
        return true;
    }
    // In the last week a byte from SEAS_POSITIONS up is itself the roster team number. Any other
    // byte fails and leaves team unset, so callers must test the result.
    if (SEAS_week() == SEAS_LASTWEEK && byte >= SEAS_POSITIONS && byte < ROSTER_teamcount()) {
        team = byte;
        return true;
    }
    return false;
}

void setupteam(QuickGameState& g, int32_t t)
{
    LINEUP_builddepthcharts(t);
    const uint8_t* info = GAME_teams[t].info;
    const uint8_t* players = &GAME_teams[t].players[0][0];
    // QSIM_runadvantage takes five times this value off the attacker's side, so a smaller number
    // means more yards given up. An info byte of 40 gives 22 - 20 = 2.
    g.rundefence[t] = static_cast<int16_t>(22 - info[94] / 2);
    g.passdefence[t] = static_cast<int16_t>(22 - info[95] / 2);
    // The lineup rating is scaled by 512/100 before the byte is added: a rating of 75 becomes 384,
    // and with a byte of 150 the composite is 534 / 3 = 178.
    g.defencecomposite[t] =
        static_cast<int16_t>((LINEUP_defenserating(players, info[110]) * 512 / 100 + info[103]) / 3);
    g.offencecomposite[t] = static_cast<int16_t>((info[104] + LINEUP_offenserating(players) * 512 / 100) / 3);
    g.possession[t] = g.passing[t] = g.rushing[t] = g.returns[t] = 0;
}

} // namespace

uint64_t QSIM_draws = 0;

// Callers count on a result from 0 to n - 1. Every roll advances the shared random stream, so
// adding, dropping or reordering one changes all later results of a seeded game.
int32_t QSIM_roll(int32_t n)
{
    QSIM_draws++;
    return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(n)));
}

bool QSIM_penalised(const QuickGameState& g)
{
    return g.kind == QSIM_OFFPENALTY || g.kind == QSIM_DEFPENALTY;
}

int32_t QSIM_rating(int32_t team, int32_t player, int32_t index)
{
    return player >= 0 ? LINEUP_playerrating(team, player, index) : 0;
}

// The mask strips the other bits stored with the code. 0xFF matches no position, so an absent
// player falls into the default cases.
int32_t QSIM_position(int32_t team, int32_t player)
{
    return player >= 0 ? LINEUP_playerposition(team, player) & PLAYER_POSITIONMASK : 0xFF;
}

void QSIM_credit(int32_t team, int32_t player, int32_t id, int32_t delta)
{
    if (player >= 0) STAT_addplayerstat(team, player, id, delta);
}

void QSIM_teamcredit(int32_t team, int32_t id, int32_t delta)
{
    STAT_addteamstatalways(team, id, delta);
}

void QSIM_mayinjure(int32_t team, int32_t player)
{
    if (player < 0) return;
    int32_t entry = INJ_rollforplayer(team, player);
    if (entry >= 0) INJ_pickduration(team, entry);
}

// Fills three rows of running totals, one per rating, scaled so that the last entry is 256. A
// missing player repeats the total before him and so gets no share.
void QSIM_buildpicktable(QuickGameState& g, int32_t team, int32_t table)
{
    const Table& t = TABLES[table];
    int32_t totals[QSIM_ROWS] = {};
    int16_t(&rows)[QSIM_ROWS][QSIM_ITEMS] = g.picks[table][team];
    std::memset(rows, 0, sizeof rows);
    for (int32_t i = 0; i < t.count; i++) {
        int32_t p = lookup(g, team, table, i);
        for (int32_t r = 0; r < QSIM_ROWS; r++) {
            if (p >= 0) {
                // A receiver of weight 25 with a catch rating of 192 against 172 gets 25 + 8 * 20
                // / 20 = 33. The floor of 1 keeps a poor player in the draw and the totals rising.
                int32_t w = item(g, table, i).weight +
                            (t.count * (QSIM_rating(team, p, t.rows[r].rating) - t.rows[r].reference)) / 20;
                totals[r] += std::max(w, 1);
            }
            rows[r][i] = static_cast<int16_t>(totals[r]);
        }
    }
    // A row without a single player keeps its zeros and gives no player.
    for (int32_t r = 0; r < QSIM_ROWS; r++)
        if (totals[r] > 0)
            for (int32_t i = 0; i < t.count; i++)
                rows[r][i] = static_cast<int16_t>(rows[r][i] * 256 / totals[r]);
}

void QSIM_buildpicktables(QuickGameState& g)
{
    for (int32_t team = 0; team < 2; team++) {
        // Must be set before the team's tables are built, because item reads it for the front
        // list.
        g.frontfourth = GAME_teams[team].info[110] != 0;
        for (int32_t table = 0; table < QSIM_TABLES; table++)
            QSIM_buildpicktable(g, team, table);
    }
}

// Takes the first entry that is not below the roll. With entries 64, 160 and 256 a roll of 100
// picks the second item.
int32_t QSIM_pickplayer(QuickGameState& g, int32_t table, int32_t row)
{
    // Rolled before the empty-row test, so a row without players uses up a draw too.
    int32_t c = QSIM_roll(256);
    const int16_t* entries = g.picks[table][g.offence][row];
    int32_t count = TABLES[table].count;
    if (entries[count - 1] <= 0) return QSIM_ABSENT;
    int32_t chosen = 0;
    while (chosen < count - 1 && entries[chosen] < c)
        chosen++;
    int32_t team = defensive(table) ? g.defence : g.offence;
    // An item with no player hands the pick on to the next one that has one.
    for (int32_t n = 0; n < count; n++) {
        int32_t p = lookup(g, team, table, (chosen + n) % count);
        if (p >= 0) return p;
    }
    return QSIM_ABSENT;
}

// Credits a conversion by the down it was made on, so the down must still be the old one here.
// Near the goal the distance shrinks to what is left: at ball -45 it is 5 to go.
void QSIM_firstdown(QuickGameState& g)
{
    if (g.down == 3) QSIM_teamcredit(g.offence, 5, 1);
    if (g.down == 4) QSIM_teamcredit(g.offence, 7, 1);
    g.togo = 10;
    g.down = 1;
    if (g.ball + 50 < 10) g.togo = static_cast<int16_t>(g.ball + 50);
    QSIM_teamcredit(g.offence, 12, 1);
}

// Down 6 marks a ball already lost, so it gains no first down and is not counted on. An accepted
// penalty repeats the down unless its yards covered the distance.
void QSIM_nextdown(QuickGameState& g)
{
    if (g.togo <= 0 && g.down < 6)
        QSIM_firstdown(g);
    else if (g.kind == QSIM_OFFPENALTY || g.kind == QSIM_DEFPENALTY)
        return;
    else if (g.down < 5)
        g.down++;
}

// The margin already includes the touchdown's 6 points. On a listed margin the chance is -5, 20,
// 45 or 70 percent for quarter 0 to 3, so in the first quarter it cannot happen; other margins
// give 2 percent.
int32_t QSIM_decidetwopoint(QuickGameState& g)
{
    int32_t s = points(g, g.offence) - points(g, g.defence);
    int32_t chance = 2;
    for (int32_t m : {-16, -13, -12, -9, -5, -2, 1, 5, 8, 12})
        if (s == m) chance = 25 * g.quarter - 5;
    // The late-game chance for trailing by one tests a fourth quarter the
    // count never holds while plays run, so it never acts and is left out.
    return QSIM_roll(100) < chance;
}

// Sets kind for the coming step. Kickoffs, returns and tries were fixed by the step before and
// pass through; any other kind, including a finished penalty or missed field goal, means a new
// scrimmage play.
void QSIM_chooseplay(QuickGameState& g)
{
    // The phase index moves on at each half's kickoff and each quarter's end. Index 0 gives side 0
    // the opening kickoff, index 3 gives side 1 the second half's, and index 6 is the end of the
    // game.
    uint16_t phase = PHASES[g.phase & 7];
    if (phase == 0 || phase == 2) {
        g.down = 1;
        // The kicking side's own 30-yard line, since +50 is its own goal line.
        g.ball = 20;
        g.kind = QSIM_KICKOFF;
        g.redzone = 0;
        g.offence = phase == 0 ? 0 : 1;
        g.phase++;
        return;
    }
    switch (g.kind) {
    case QSIM_KICKOFF:
    case QSIM_PUNT:
    case QSIM_INTRETURN:
    case QSIM_KICKRETURN:
    case QSIM_PUNTRETURN:
        return;
    case QSIM_EXTRAPOINT:
        if (QSIM_decidetwopoint(g)) g.kind = QSIM_TWOPOINT;
        return;
    default:
        break;
    }
    const uint8_t* info = GAME_teams[g.offence].info;
    if (g.down <= 3) {
        // The run chance in 256. First and 10 adds 115 - 80 = 35, second and 10 takes off 35,
        // third and 1 adds 60 and third and 7 takes off 80.
        int32_t e = info[106];
        if (g.down == 1)
            e += 115 - 8 * g.togo;
        else if (g.down == 2)
            e += 125 - 16 * g.togo;
        else if (g.togo <= 3)
            e += 80 - 20 * g.togo;
        else
            e -= 20 * (g.togo - 3);
        int32_t s = points(g, g.offence) - points(g, g.defence);
        // Each point of lead adds 3 to the run chance. A side 28 or more behind skips this step
        // and its clamp.
        if (s > -28) e = std::clamp(e + 3 * s, 0, 255);
        g.kind = QSIM_roll(256) < e ? QSIM_RUN : QSIM_PASS;
        if (g.down == 3) QSIM_teamcredit(g.offence, 4, 1);
        return;
    }
    // A punt unless a rule below replaces it.
    g.kind = QSIM_PUNT;
    if (g.redzone && g.togo < 5) {
        int32_t e = std::clamp(info[105] - 32 * g.togo, 0, 255);
        if (QSIM_roll(256) < e) g.kind = QSIM_RUN;
    }
    // On fourth and 1 the chance rises towards the opponent's goal: 31 percent at ball 9, 60 at
    // ball -20.
    if (g.ball < 10 && g.togo == 1 && QSIM_roll(100) < 40 - g.ball) g.kind = QSIM_RUN;
    if (g.kind == QSIM_RUN) {
        // A decision to go for it turns into a pass more often with distance: not at all with 1 to
        // go, 25 percent with 2, 75 with 4.
        if (QSIM_roll(100) < 25 * (g.togo - 1)) g.kind = QSIM_PASS;
        QSIM_teamcredit(g.offence, 6, 1);
        return;
    }
    // The late-game fourth-down rules test a fourth quarter that the count
    // never holds while plays run; they never act and are left out.
    if (g.ball < -10 && (g.ball < -20 || QSIM_roll(100) < 60 - 5 * (g.ball + 20))) g.kind = QSIM_FIELDGOAL;
}

// Carries out the pending kind, then charges the clock. Each case leaves the ball, down and kind
// ready for the next step; b is the play's base time in seconds.
void QSIM_resolveplay(QuickGameState& g)
{
    g.defence = static_cast<uint16_t>(1 - g.offence);
    g.plays++;
    int32_t b = 0;
    switch (g.kind) {
    case QSIM_KICKOFF: {
        int32_t c = QSIM_roll(20);
        // A kick of 55 to 74 yards. From ball 20 a roll of 0 to 4 reaches the goal line, and the
        // touchback's -30 becomes +30 for the receivers, their own 20.
        g.ball = static_cast<int16_t>(g.ball - (74 - c));
        g.down = 5;
        if (g.ball <= -50) {
            g.ball = -30;
            // QSIM_PASS here just means that scrimmage play follows: QSIM_chooseplay replaces it.
            g.kind = QSIM_PASS;
        } else {
            g.kind = QSIM_KICKRETURN;
        }
        break;
    }
    case QSIM_PUNT: {
        uint32_t r = QSIM_punt(g);
        g.down = 5;
        g.kind = (r & 0x8000) ? QSIM_PASS : QSIM_PUNTRETURN;
        b = 7;
        break;
    }
    case QSIM_PASS:
        b = QSIM_passplay(g);
        break;
    case QSIM_RUN:
        b = QSIM_runplay(g);
        break;
    case QSIM_FIELDGOAL:
        QSIM_fieldgoal(g);
        b = 10;
        break;
    case QSIM_EXTRAPOINT:
        QSIM_extrapoint(g);
        g.ball = 20;
        g.kind = QSIM_KICKOFF;
        g.down = 1;
        g.redzone = 0;
        b = 10;
        break;
    case QSIM_TWOPOINT:
        QSIM_twopoint(g);
        g.kind = QSIM_KICKOFF;
        g.down = 1;
        g.redzone = 0;
        g.ball = 20;
        b = 20;
        break;
    case QSIM_INTRETURN:
    case QSIM_KICKRETURN:
    case QSIM_PUNTRETURN:
        QSIM_returnplay(g);
        b = 13;
        break;
    default:
        break;
    }
    if (QSIM_penalised(g) || QSIM_roll(100) < 12) b = 10;
    if (b != 0) {
        // Each test makes its own roll. The bases run from 7 to 33, so the time charged is 3 to 38
        // seconds and neither limit is reached; the extra rolls still advance the random stream.
        if (b + 5 - QSIM_roll(10) < 0)
            b = 0;
        else if (b + 5 - QSIM_roll(10) > 60)
            b = 60;
        else
            b = b + 5 - QSIM_roll(10);
    }
    g.secondsleft -= b;
    g.possession[g.offence] += b;
    // Takes back the time past the quarter's end: with 5 seconds left a play of 30 adds 30 - 25 =
    // 5.
    if (g.secondsleft < 0) g.possession[g.offence] += g.secondsleft;
}

// Answers 1 at the half and at the end of the game, which makes the caller drop the drive. After
// the first and third quarters it answers 0 and the drive goes on.
int32_t QSIM_endquarter(QuickGameState& g)
{
    if (g.secondsleft >= 0) return 0;
    switch (g.kind) {
    // A pending try or return is played out before the quarter may close.
    case QSIM_EXTRAPOINT:
    case QSIM_INTRETURN:
    case QSIM_KICKRETURN:
    case QSIM_PUNTRETURN:
        return 0;
    default:
        break;
    }
    for (int32_t t = 0; t < 2; t++) {
        if (g.quarter < 4) g.result[2 * g.quarter + t] = saturate(g.quarterpoints[t]);
        g.earlierpoints[t] = static_cast<int16_t>(g.earlierpoints[t] + g.quarterpoints[t]);
        g.quarterpoints[t] = 0;
    }
    // The injury step comes before the charts are rebuilt. The pick tables keep their weights from
    // the start of the game.
    INJ_quarterstep();
    LINEUP_builddepthcharts(0);
    LINEUP_builddepthcharts(1);
    g.secondsleft = QUARTERSECONDS;
    g.quarter++;
    g.phase++;
    uint16_t phase = PHASES[g.phase & 7];
    return phase == 2 || phase == 3;
}

// Relies on QSIM_endquarter having moved all points into earlierpoints. A regular-season tie is
// broken 98 times in 100; in fantasy and the playoffs it must be broken.
void QSIM_endgame(QuickGameState& g)
{
    g.result[8] = g.result[9] = 0;
    uint16_t mode = STAT_leaguemode();
    uint8_t week = SEAS_week();
    if (g.earlierpoints[0] == g.earlierpoints[1] &&
        (QSIM_roll(100) < 98 || mode == STATMODE_FANTASY || (mode == STATMODE_SEASON && week >= SEAS_PLAYOFFWEEK))) {
        // The winner is drawn evenly, whatever the ratings. Three in four wins are a field goal,
        // the rest a touchdown without a try, credited under the ids normal scores use.
        int32_t w = QSIM_roll(2);
        if (QSIM_roll(100) < 75) {
            int32_t kicker = LINEUP_findslotplayer(w, 0, 6, QP_K, 0);
            QSIM_credit(w, kicker, 29, 1);
            QSIM_credit(w, kicker, 30, 1);
            g.result[8 + w] = 3;
            g.earlierpoints[w] = static_cast<int16_t>(g.earlierpoints[w] + 3);
        } else {
            if (QSIM_roll(100) < 40) {
                QSIM_credit(w, LINEUP_findslotplayer(w, 0, 0, QP_HB, 0), 11, 1);
            } else {
                QSIM_credit(w, LINEUP_findslotplayer(w, 0, 0, QP_QB, 0), 6, 1);
                QSIM_credit(w, LINEUP_findslotplayer(w, 0, 0, QP_WR, 0), 15, 1);
            }
            g.result[8 + w] = 6;
            g.earlierpoints[w] = static_cast<int16_t>(g.earlierpoints[w] + 6);
        }
    }
    for (int32_t t = 0; t < 2; t++) {
        QSIM_teamcredit(t, 11, g.possession[t]);
        QSIM_teamcredit(t, 1, g.passing[t]);
        QSIM_teamcredit(t, 2, g.rushing[t]);
        QSIM_teamcredit(t, 0, g.passing[t] + g.rushing[t]);
        QSIM_teamcredit(t, 10, g.passing[t] + g.rushing[t] + g.returns[t]);
    }
    // Playoff games add nothing to the season's statistics or injuries here.
    if ((mode == STATMODE_SEASON && week < SEAS_PLAYOFFWEEK) || mode == STATMODE_FANTASY) {
        STAT_addgame();
        INJ_mergegameinjuries();
    }
}

void (*QSIM_testgame)(uint8_t* slot, uint8_t* row) = nullptr;

// slot names the two teams and result must have room for 10 bytes: two per quarter, then two for
// the tie-break.
void QSIM_playgame(uint8_t* slot, uint8_t* result)
{
    if (QSIM_testgame) {
        QSIM_testgame(slot, result);
        return;
    }
    // Returns before the game teams are touched and leaves result as it was.
    if (GAME_moderecord.mode != FE_mode && SEAS_weekgames() != nullptr) {
        APP_report("QSIM_playgame - GAME IN PROGRESS\n");
        return;
    }
    uint32_t teams[2];
    if (!slotteam(slot[SLOT_HOME], teams[0]) || !slotteam(slot[SLOT_VISITORS], teams[1])) {
        // A refused game scores nothing.
        std::memset(result, 0, 10);
        APP_report("QSIM_playgame - NO TEAMS %u-%u\n", slot[SLOT_HOME], slot[SLOT_VISITORS]);
        return;
    }
    QuickGameState g{};
    g.result = result;
    std::memset(result, 0, 10);
    LINEUP_loadgameteams(static_cast<int32_t>(teams[0]), static_cast<int32_t>(teams[1]), 0);
    LINEUP_clearfatigue();
    STAT_cleargame();
    for (int32_t t = 0; t < 2; t++)
        setupteam(g, t);
    uint8_t week = SEAS_week();
    // In the season's playoff rounds the second team's composites are 0.
    if (STAT_leaguemode() == STATMODE_SEASON && week >= SEAS_PLAYOFFWEEK && week <= 19)
        g.defencecomposite[1] = g.offencecomposite[1] = 0;
    // Needs the depth charts that setupteam has just built.
    QSIM_buildpicktables(g);
    g.secondsleft = QUARTERSECONDS;
    g.togo = 10;
    g.down = 1;
    g.kind = QSIM_KICKOFF;
    while (g.quarter < 4) {
        while (g.down <= 4) {
            QSIM_chooseplay(g);
            QSIM_resolveplay(g);
            if (QSIM_endquarter(g)) break;
        }
        // Hands the ball over: the same spot changes sign for the other side, so -30 becomes +30.
        // At half time the next kickoff overwrites side and spot.
        g.down = 1;
        g.redzone = 0;
        g.togo = 10;
        g.ball = static_cast<int16_t>(-g.ball);
        g.offence = static_cast<uint16_t>(1 - g.offence);
        g.defence = static_cast<uint16_t>(1 - g.offence);
    }
    QSIM_endgame(g);
    APP_report("QSIM %u-%u %d-%d plays %u\n", slot[SLOT_HOME], slot[SLOT_VISITORS], g.earlierpoints[0],
               g.earlierpoints[1], g.plays);
}
