// The box under the scoreboard between plays: the down and distance, or the
// featured player's game stat card, his season card, a head-to-head matchup
// card, the offence's pass-zone line, or late in a half of a season game the
// score of another game of the week; and its timer.
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/playbyplay.h"
#include "game/pstat.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/prm.h"
#include "league/season.h"
#include "league/seasonrecord.h"
#include "league/stats.h"
#include "platform/rand.h"
#include "sound/fx.h"

#include <cstdio>
#include <cstring>

namespace {

// Each feature starts its timer at this value and MSG_infoboxframe counts it down. The box goes
// once the timer is below zero, so in steps of 1 it stays for 180 ticks and goes on the 181st.
constexpr int16_t INFO_TICKS = 180;
constexpr uint16_t PRIM_OTHERGAME = 88, PRIM_CARD = 160, PRIM_CARD2 = 168, PRIM_TEAMLINE = 184, PRIM_MATCHUP = 456;
constexpr int32_t MATCHUP_DEPTH = 4, TEAMLINE_DEPTH = 3;
constexpr int32_t CLOCK_DOWNONLY = 10;
constexpr int32_t LATE_SECONDS = 120;
constexpr int32_t SCORE_SOUND = 63, SCORE_VOLUME = 120, SCORE_PAN = 16;

enum ItemKind : uint8_t { COUNT, PERCENT, AVERAGE, RATING };
struct CardItem {
    // a and b are stat numbers in a player's record. COUNT reads only a, PERCENT and AVERAGE
    // divide a by b (PCT is stat 4 over stat 3), and RATING reads neither.
    uint8_t kind, a, b;
    const char* label;
};
struct StatCardRow {
    // The panel must fit the number of items: rows with four labelled items use PRIM_CARD and rows
    // with three use PRIM_CARD2. The title comes last, so it is text 10 on the first and text 8 on
    // the second.
    uint16_t prim;
    const char* title;
    CardItem items[4];
};

constexpr CardItem COMP = {COUNT, 4, 0, "COMP"}, ATT = {COUNT, 3, 0, "ATT"}, PCT = {PERCENT, 4, 3, "PCT"},
                   PTDS = {COUNT, 6, 0, "TDS"}, RATT = {COUNT, 9, 0, "ATT"}, RYDS = {COUNT, 10, 0, "YARDS"},
                   RAVG = {AVERAGE, 10, 9, "AVG"}, REC = {COUNT, 13, 0, "RECEPT"}, CYDS = {COUNT, 14, 0, "YARDS"},
                   CAVG = {AVERAGE, 14, 13, "AVG"}, TACKLE = {COUNT, 19, 0, "TACKLE"}, SACKS = {COUNT, 20, 0, "SACKS"},
                   INT = {COUNT, 23, 0, "INT"}, FGMADE = {COUNT, 30, 0, "MADE"}, FGATT = {COUNT, 29, 0, "ATT"},
                   FGLONG = {COUNT, 47, 0, "LONG"}, FGBLK = {COUNT, 31, 0, "BLOCKED"}, PATT = {COUNT, 35, 0, "ATT"},
                   PYDS = {COUNT, 36, 0, "YARDS"}, PAVG = {AVERAGE, 36, 35, "AVG"}, NONE = {COUNT, 0, 0, nullptr};

// The game cards, by row; CARDROW gives the row of each card number.
constexpr StatCardRow ROWS[] = {
    {PRIM_CARD, "PASSING", {ATT, COMP, PCT, PTDS}},                                                  // 0
    {PRIM_CARD, "PASSING", {COMP, ATT, PCT, {COUNT, 5, 0, "YARDS"}}},                                // 1
    {PRIM_CARD, "PASSING", {COMP, ATT, {COUNT, 5, 0, "YARDS"}, PTDS}},                               // 2
    {PRIM_CARD, "PASSING", {COMP, ATT, PTDS, {COUNT, 7, 0, "INT"}}},                                 // 3
    {PRIM_CARD, "PASSING", {COMP, ATT, PTDS, {COUNT, 8, 0, "SACKS"}}},                               // 4
    {PRIM_CARD, "RUSHING", {RATT, RYDS, RAVG, {COUNT, 11, 0, "TDS"}}},                               // 5
    {PRIM_CARD, "RUSHING", {RATT, RYDS, {COUNT, 11, 0, "TDS"}, {COUNT, 12, 0, "FUMB"}}},             // 6
    {PRIM_CARD, "RECEIVING", {REC, CYDS, CAVG, {COUNT, 15, 0, "TDS"}}},                              // 7
    {PRIM_CARD2, "DEFENSE", {TACKLE, SACKS, INT, NONE}},                                             // 8
    {PRIM_CARD2, "DEFENSE", {SACKS, {COUNT, 21, 0, "HURRY"}, {COUNT, 22, 0, "K DNS"}, NONE}},        // 9
    {PRIM_CARD2, "DEFENSE", {TACKLE, {COUNT, 27, 0, "FORCE FUM"}, {COUNT, 28, 0, "FUM REC"}, NONE}}, // 10
    {PRIM_CARD2, "FIELD GOAL", {FGMADE, FGATT, FGLONG, NONE}},                                       // 11
    {PRIM_CARD, "FIELD GOAL", {FGMADE, FGATT, FGBLK, FGLONG}},                                       // 12
    {PRIM_CARD, "EXTRA POINT", {FGMADE, FGATT, FGBLK, FGLONG}},                                      // 13
    {PRIM_CARD, "PUNT", {PATT, PYDS, PAVG, {COUNT, 53, 0, "LONG"}}},                                 // 14
    {PRIM_CARD, "PUNT", {PATT, PYDS, PAVG, {COUNT, 37, 0, "IN 20"}}},                                // 15
    {PRIM_CARD, "PUNT", {PATT, PYDS, {COUNT, 53, 0, "LONG"}, {COUNT, 38, 0, "BLOCKED"}}},            // 16
    {PRIM_CARD,
     "KICK RTN.",
     {{COUNT, 40, 0, "ATT"}, {COUNT, 41, 0, "YARDS"}, {AVERAGE, 41, 40, "AVG"}, {COUNT, 42, 0, "TDS"}}}, // 17
    {PRIM_CARD,
     "PUNT RTN.",
     {{COUNT, 43, 0, "ATT"}, {COUNT, 44, 0, "YARDS"}, {AVERAGE, 44, 43, "AVG"}, {COUNT, 45, 0, "TDS"}}}, // 18
    {PRIM_CARD2, "DEFENSE", {{COUNT, 46, 0, "PASS TIP"}, INT, TACKLE, NONE}},                            // 19
    {PRIM_CARD, "PASSING", {COMP, ATT, {COUNT, 48, 0, "LONG"}, PTDS}},                                   // 20
    {PRIM_CARD, "RUSHING", {RATT, RYDS, RAVG, {COUNT, 49, 0, "LONG"}}},                                  // 21
    {PRIM_CARD, "RECEIVING", {REC, CYDS, CAVG, {COUNT, 50, 0, "LONG"}}},                                 // 22
};
// The card number is itself a stat number, and the row picked is one that suits that stat: card 46
// gives row 19, whose first item is stat 46. A value here must be a valid index into ROWS.
constexpr uint8_t CARDROW[STAT_PLAYERSTATS] = {0,  0,  0,  1,  1,  2,  2,  3,  4,  5,  5,  5,  6,  7,  7,  7,  7,  7,
                                               7,  8,  9,  9,  8,  8,  8,  8,  8,  10, 10, 11, 11, 12, 13, 13, 13, 14,
                                               14, 15, 16, 16, 17, 17, 17, 18, 18, 18, 19, 11, 20, 21, 22, 18, 17, 14};

// The season cards: 0-8 passing, 9-12 rushing, 13-15 receiving, the rest defence.
constexpr StatCardRow SEASONROWS[] = {
    {PRIM_CARD, "SEASON", {{RATING, 0, 0, "QB RTG"}, {COUNT, 5, 0, "YARDS"}, PTDS, {COUNT, 7, 0, "INT"}}},
    {PRIM_CARD2, "SEASON", {RAVG, RYDS, {COUNT, 11, 0, "TDS"}, NONE}},
    {PRIM_CARD2, "SEASON", {REC, CYDS, {COUNT, 15, 0, "TDS"}, NONE}},
    {PRIM_CARD2, "SEASON", {TACKLE, SACKS, INT, NONE}},
};

// Only the label and a of each item are read for this card, so its items have to be plain counts.
// The position is both the code matched against the player and the index into POSITIONS.
struct Matchup {
    uint8_t position;
    CardItem items[3];
};
constexpr Matchup MATCHUPS[3] = {
    {0, {{COUNT, 3, 0, "PASS ATT"}, {COUNT, 4, 0, "PASS COMP"}, {COUNT, 5, 0, "PASS YDS"}}},
    {1, {{COUNT, 9, 0, "RUSH ATT"}, {COUNT, 10, 0, "RUSH YDS"}, {COUNT, 11, 0, "RUSH TDS"}}},
    {3, {{COUNT, 13, 0, "CATCHES"}, {COUNT, 14, 0, "REC YDS"}, {COUNT, 15, 0, "REC TDS"}}},
};
constexpr const char* POSITIONS[23] = {"QB", "HB",   "FB",   "WR",   "TE",   "LT",  "LG",  "C",  "RG", "RT", "LE", "RE",
                                       "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB", "RCB", "FS", "SS", "K",  "P"};
// Indexed by the progress in the low four bits of a week slot's state, not by a quarter number,
// which is why two entries read the same. Entry 0 also serves for progress above 8.
constexpr const char* QUARTERS[9] = {"???", "1ST", "1ST", "2ND", "3RD", "4TH", "OT", "F", "F"};

// The strings the box shows: up to 16 texts of 24 bytes.
constexpr uint32_t TEXTS = 16, TEXTBYTES = 24;
// The table holds pointers into this storage, not copies, so the texts outlive the function that
// fills them. All cards share it: building one overwrites the texts of the card before.
char texts[TEXTS][TEXTBYTES];
const char* textlist[TEXTS];
PrmStringTable table = {0, textlist};

// n must be below TEXTS; the fullest card, the matchup, uses 14. Longer texts are cut to 23
// characters and a zero. The count only grows here, so texts can be set in any order after
// cleartexts.
void settext(uint32_t n, const char* text)
{
    std::snprintf(texts[n], TEXTBYTES, "%s", text);
    textlist[n] = texts[n];
    if (table.count < n + 1) table.count = n + 1;
}

void setnumber(uint32_t n, int32_t value, const char* suffix = "")
{
    char text[TEXTBYTES];
    std::snprintf(text, sizeof text, "%d%s", value, suffix);
    settext(n, text);
}

// An average as its whole part and tenths, "-" first when only the tenths are negative.
void setaverage(uint32_t n, uint32_t average)
{
    // Both halves are signed 16-bit numbers, the whole part on top. 0x00040005 prints as 4.5.
    // 0x0000FFFD is whole 0 and tenths -3, and since 0 prints without a sign the minus is added by
    // hand, giving -0.3.
    const int32_t whole = static_cast<int16_t>(average >> 16), tenths = static_cast<int16_t>(average & 0xFFFF);
    char text[TEXTBYTES];
    std::snprintf(text, sizeof text, "%s%d.%d", whole == 0 && tenths < 0 ? "-" : "", whole,
                  tenths < 0 ? -tenths : tenths);
    settext(n, text);
}

void cleartexts()
{
    // Every card starts here, because settext never lowers the count: a short card after a long
    // one would otherwise keep the old tail.
    table.count = 0;
    for (uint32_t n = 0; n < TEXTS; ++n)
        textlist[n] = nullptr;
}

bool validplayer(int32_t team, int32_t slot)
{
    // The range tests come first so that the key is read only from inside the roster. Key 0xFFFF
    // marks an empty roster slot. The functions below that take a team and slot rely on this check
    // having been made by their caller.
    return (team == 0 || team == 1) && slot >= 0 && slot < static_cast<int32_t>(TEAM_ROSTER) &&
           GAME_teams[team].keys[slot] != 0xFFFF;
}

int32_t gamevalue(int32_t team, int32_t slot, int32_t stat)
{
    // The stored value is read as signed 16 bits, so yards lost come out negative: 0xFFFD is -3.
    return static_cast<int16_t>(GAME_teams[team].stats[slot][stat]);
}

uint8_t position(int32_t team, int32_t slot)
{
    return LINEUP_playerrecord(team, slot)[PLAYER_POSITION] & PLAYER_POSITIONMASK;
}

// Moves n on by two, for the jersey and the name, so the caller's items follow from text 2.
void setplayer(uint32_t& n, int32_t team, int32_t slot)
{
    setnumber(n++, LINEUP_playerrecord(team, slot)[PLAYER_JERSEY]);
    char name[TEXTBYTES];
    MSG_slotname(team, slot, name, sizeof name);
    settext(n++, name);
}

// Shows a card's arguments: jersey, name, label and value per item, title.
void showcard(const StatCardRow& row, int32_t team, int32_t slot, bool season)
{
    cleartexts();
    uint32_t n = 0;
    setplayer(n, team, slot);
    for (const CardItem& item : row.items) {
        // A NONE item takes up no text number, so the title follows directly after the last real
        // item.
        if (item.label == nullptr) continue;
        settext(n++, item.label);
        // Season values come from the STAT_gameseason functions, game values from this game's
        // record. RATING is handled only on the season side; in a game row it would be shown as a
        // plain count of stat a.
        if (season) {
            if (item.kind == RATING)
                setaverage(n++, STAT_gameseasonrating(team, slot));
            else if (item.kind == AVERAGE)
                setaverage(n++, STAT_gameseasonaverage(team, slot, item.a, item.b));
            else if (item.kind == PERCENT)
                setnumber(n++, STAT_gameseasonpercent(team, slot, item.a, item.b), "%");
            else
                setnumber(n++, STAT_gameseasonstat(team, slot, item.a));
        } else if (item.kind == PERCENT) {
            setnumber(n++, STAT_percentof(gamevalue(team, slot, item.a), gamevalue(team, slot, item.b)), "%");
        } else if (item.kind == AVERAGE) {
            setaverage(n++, STAT_averageof(gamevalue(team, slot, item.a), gamevalue(team, slot, item.b)));
        } else {
            setnumber(n++, gamevalue(team, slot, item.a));
        }
    }
    settext(n++, row.title);
    DisplayObject* portrait = nullptr;
    const uint16_t id = LINEUP_playerid(team, slot);
    // The portrait is used only when the one loaded belongs to this very player. Otherwise the
    // card goes up with a null portrait, so that nobody appears beside another man's numbers.
    if (id != 0 && MSG_portraitid() == id) portrait = MSG_showportrait();
    const int32_t shown = MSG_showpanel(row.prim, team, &table, portrait);
    // A negative result means no panel was made, and the holder must not take it as an index.
    // MSG_infobox has already removed the earlier box by the time a card is built.
    if (shown >= 0) MSG_overlay.holders[MSGHOLD_INFO] = static_cast<int16_t>(shown);
}

// The pass-zone counters of the offence's record.
int32_t passzones(int32_t side)
{
    int32_t sum = 0;
    for (uint8_t count : GAME_teams[side].passzones)
        sum += count;
    return sum;
}

void showteamline()
{
    cleartexts();
    // The mask keeps the side at 0 or 1, as it indexes GAME_teams.
    const int32_t side = GAME_play.offence & 1;
    for (uint32_t z = 0; z < 6; ++z)
        setnumber(z, GAME_teams[side].passzones[z]);
    const int32_t shown = MSG_showpanel(PRIM_TEAMLINE, side, &table, nullptr);
    if (shown >= 0) MSG_overlay.holders[MSGHOLD_INFO] = static_cast<int16_t>(shown);
}

// ---- scores around the league -------------------------------------------------------------------

enum LeagueState : int16_t { LEAGUE_IDLE, LEAGUE_SHOWING, LEAGUE_DONE };
// Steps through the week's other games, one for each call that shows a score. IDLE waits for the
// late part of a quarter, SHOWING walks the games, and DONE lasts until the quarter changes.
struct ScoresAround {
    int16_t state = LEAGUE_IDLE;
    int16_t period = 0;
    // Counts from 1 among the games that qualify at the time of the call; it is not an index into
    // the week's slots.
    int16_t next = 1;
} around;

bool seasongame()
{
    // scoresaround reads the week's games without a null test of its own and depends on this one.
    return GAME_state.kind == GAMEKIND_SEASON && SEAS_weekgames() != nullptr;
}

bool ourgame(const uint8_t* slot)
{
    for (int32_t side = 0; side < 2; ++side) {
        // The week's slots hold league slots, so each team's id is converted before comparing.
        // Either side may be the home team; both must be found in the slot for it to be this game.
        const uint32_t league = STAT_leagueslot(GAME_teams[side].info[0]);
        if (league != slot[SLOT_HOME] && league != slot[SLOT_VISITORS]) return false;
    }
    return true;
}

void leaguename(uint8_t leagueslot, char* out, size_t size)
{
    // The name is left empty when the league slot is out of range or has no record, so the caller
    // can always print it.
    out[0] = 0;
    if (leagueslot >= SEAS_leagueteams.count) return;
    const uint8_t* record = ROSTER_teamrecord(SEAS_leagueteams.ids[leagueslot]);
    if (record == nullptr) return;
    // What fits of the name field, which need not end in a zero.
    const char* name = reinterpret_cast<const char*>(record + TEAM_NAME);
    size_t length = 0;
    // Stops one byte short of the buffer to leave room for the zero, and at the end of the name
    // field even if no zero was found there.
    while (length + 1 < size && length < TEAM_NAMEBYTES && name[length] != 0)
        ++length;
    std::memcpy(out, name, length);
    out[length] = 0;
}

// True when another game's score went up.
bool scoresaround()
{
    if (!seasongame()) {
        around.state = LEAGUE_DONE;
        return false;
    }
    const int16_t period = GAME_state.period;
    // This comes before the IDLE test so that a run finished in one quarter can start again in the
    // same call once a new quarter is late enough.
    if (around.state == LEAGUE_DONE && around.period != period) around.state = LEAGUE_IDLE;
    // Quarters 2, 3 and 4 all qualify, with exactly 120 left included. Overtime and the first
    // quarter do not.
    if (around.state == LEAGUE_IDLE && period >= 2 && period <= 4 && GAME_state.timeleft <= LATE_SECONDS) {
        around = {LEAGUE_SHOWING, period, 1};
    }
    if (around.state != LEAGUE_SHOWING) return false;
    // A run still going when the quarter changes is closed without showing anything. The next call
    // finds DONE with an old period and returns it to IDLE.
    if (around.period != period) {
        around.state = LEAGUE_DONE;
        return false;
    }
    const uint8_t* games = SEAS_weekgames();
    int32_t found = 0;
    for (uint32_t g = 0; g < SEAS_WEEKSLOTS; ++g) {
        const uint8_t* slot = games + g * SEAS_SLOTBYTES;
        const uint8_t progress = slot[SLOT_STATE] & 0x0F;
        // Leaves out empty slots, games not yet under way, finished games and the game being
        // played here.
        if (slot[SLOT_HOME] == SLOT_NOTEAM || progress <= SLOT_DUE || progress >= SLOT_COMPLETE || ourgame(slot))
            continue;
        const int32_t margin = slot[SLOT_HOMESCORE] - slot[SLOT_VISITORSCORE];
        // In the third quarter only close games are shown: 20-17 passes, 21-17 does not.
        if (period == 3 && (margin > 3 || margin < -3)) continue;
        // The qualifying games are counted afresh on each call and those already shown are passed
        // over. With next at 3, the first two are skipped and the third is drawn with its score as
        // it stands now.
        if (++found != around.next) continue;
        cleartexts();
        char name[TEXTBYTES];
        leaguename(slot[SLOT_HOME], name, sizeof name);
        settext(0, name);
        leaguename(slot[SLOT_VISITORS], name, sizeof name);
        settext(1, name);
        setnumber(2, slot[SLOT_HOMESCORE]);
        setnumber(3, slot[SLOT_VISITORSCORE]);
        settext(4, QUARTERS[progress <= 8 ? progress : 0]);
        // MSG_infobox returns at once when this function succeeds, so the old box has to be
        // removed and the kind and timer set here.
        MSG_removeholder(MSGHOLD_INFO);
        const int32_t shown = MSG_addoverlay(PRIM_OTHERGAME, &table, TEAMLINE_DEPTH);
        if (shown >= 0) {
            MSG_overlay.holders[MSGHOLD_INFO] = static_cast<int16_t>(shown);
            MSG_centre(MSG_overlayobject(shown));
        }
        MSG_feature.kind = INFO_OTHERGAME;
        MSG_feature.timer = INFO_TICKS;
        // Moves on even if the overlay could not be added, so the same game is not tried again on
        // the next call.
        ++around.next;
        MSG_showscoreboard();
        SND_playfx(SCORE_SOUND, SCORE_VOLUME, SCORE_PAN);
        return true;
    }
    // No qualifying game is left at or beyond next, so nothing more is shown this quarter.
    around.state = LEAGUE_DONE;
    return false;
}

void downanddistance()
{
    MSG_showdowndistance();
    MSG_showscoreboard();
}

} // namespace

void MSG_statcard(int32_t card, int32_t team, int32_t slot)
{
    // The card number is checked before it indexes CARDROW. A bad card or an empty roster slot
    // shows nothing and reports nothing.
    if (card < 0 || card >= STAT_PLAYERSTATS || !validplayer(team, slot)) return;
    showcard(ROWS[CARDROW[card]], team, slot, false);
}

void MSG_seasoncard(int32_t card, int32_t team, int32_t slot)
{
    if (card < 0 || card >= STAT_PLAYERSTATS || !validplayer(team, slot)) return;
    const StatCardRow& row = SEASONROWS[card <= 8 ? 0 : card <= 12 ? 1 : card <= 15 ? 2 : 3];
    // The stat that decides whether there is a season worth showing. The passing card starts with
    // the rating, which has no stat number, so its second item, stat 5, is tested instead.
    const CardItem& first = row.items[card <= 8 ? 1 : 0];
    // With a zero there the game card is shown in its place. Kicking cards also end up on the
    // defence row, so a kicker without a tackle this season gets his game card.
    if (STAT_gameseasonstat(team, slot, first.a) == 0) {
        MSG_statcard(card, team, slot);
        return;
    }
    showcard(row, team, slot, true);
}

// Returns the overlay index, or -1 when the player's position has no matchup, he is not the
// starter, either starter is missing, neither has any numbers or the overlay fails. Except in the
// last case nothing on screen has been touched.
int32_t MSG_matchupcard()
{
    const InfoFeature& f = MSG_feature;
    if (!validplayer(f.team, f.slot)) return -1;
    const uint8_t own = position(f.team, f.slot);
    const Matchup* m = nullptr;
    for (const Matchup& candidate : MATCHUPS)
        if (candidate.position == own) {
            m = &candidate;
            break;
        }
    if (m == nullptr) return -1;
    int32_t starters[2] = {-1, -1};
    // A starter is the first roster slot on each side with the right position and depth rank 0.
    // The loop stops at the first find.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t s = 0; s < static_cast<int32_t>(TEAM_ROSTER) && starters[side] < 0; ++s)
            if (validplayer(side, s) && position(side, s) == m->position && GAME_teams[side].depthrank[s] == 0)
                starters[side] = s;
    // The missing starters are ruled out first; then the featured player must be his own side's
    // starter, or the card would be about someone else.
    if (starters[0] < 0 || starters[1] < 0 || starters[f.team] != f.slot) return -1;
    int32_t total = 0;
    for (const CardItem& item : m->items)
        for (int32_t side = 0; side < 2; ++side)
            total |= gamevalue(side, starters[side], item.a);
    if (total == 0) return -1;
    cleartexts();
    char name[TEXTBYTES];
    for (int32_t side = 0; side < 2; ++side) {
        MSG_slotname(side, starters[side], name, sizeof name);
        // Texts 0 and 1 are the names, 2 and 3 the jerseys, 4 the position, and from 5 on each
        // item takes three: label, side 0, side 1. Side 0 always comes first, whichever side the
        // featured player is on.
        settext(static_cast<uint32_t>(side), name);
        setnumber(static_cast<uint32_t>(2 + side), LINEUP_playerrecord(side, starters[side])[PLAYER_JERSEY]);
    }
    settext(4, POSITIONS[m->position]);
    uint32_t n = 5;
    for (const CardItem& item : m->items) {
        settext(n++, item.label);
        setnumber(n++, gamevalue(0, starters[0], item.a));
        setnumber(n++, gamevalue(1, starters[1], item.a));
    }
    MSG_removeholder(MSGHOLD_INFO);
    const int32_t shown = MSG_addoverlay(PRIM_MATCHUP, &table, MATCHUP_DEPTH);
    if (shown < 0) return -1;
    MSG_overlay.holders[MSGHOLD_INFO] = static_cast<int16_t>(shown);
    MSG_centre(MSG_overlayobject(shown));
    return shown;
}

// Settles the feature in three steps: it may change the kind, then gives the other games a chance,
// then draws what is left. The kind is written back to MSG_feature so that MSG_infoboxframe knows
// whether a timer is running.
void MSG_infobox()
{
    if (GAME_play.down < 0) return; // a kick-off has no down to set
    InfoFeature& f = MSG_feature;
    // After a turnover, or with 10 or less on the play clock, the feature is given up for the down
    // and distance.
    if ((GAME_play.flags & PLAY_TURNOVER) != 0 || GAME_state.playclock <= CLOCK_DOWNONLY) {
        f.kind = INFO_DOWNDISTANCE;
    } else if (f.kind == INFO_SEASONCARD) {
        const uint8_t week = seasongame() ? SEAS_gameweek() : 0;
        // Season cards appear only in a season game, and not in week 0 or the last week.
        if (!seasongame() || week == 0 || week == SEAS_LASTWEEK) f.kind = INFO_DOWNDISTANCE;
    } else if (f.kind == INFO_STATCARD) {
        // Card 3 gives way to the team line when both tested random bits are set, about one time
        // in four, and the zones add up to at least 5. The random number is drawn only for card 3,
        // so the order of these tests affects the random sequence.
        if (f.card == 3 && (RAND_next() & 0xC00) == 0xC00 && passzones(GAME_play.offence & 1) > 4) {
            f.kind = INFO_TEAMLINE;
        } else if (GAME_state.period > 1 && validplayer(f.team, f.slot)) {
            const uint8_t own = position(f.team, f.slot);
            for (const Matchup& m : MATCHUPS)
                if (own == m.position && (RAND_next() & 0x40) != 0) {
                    f.kind = INFO_MATCHUP;
                    break;
                }
        }
    }
    // The four player and team cards come before scores from other games. A kind of INFO_OTHERGAME
    // left from last time passes this test, which is how the next game follows.
    if (f.kind != INFO_STATCARD && f.kind != INFO_SEASONCARD && f.kind != INFO_TEAMLINE && f.kind != INFO_MATCHUP &&
        scoresaround())
        return;
    // Removed only now, since scoresaround takes down the old box itself when it has something to
    // show.
    MSG_removeholder(MSGHOLD_INFO);
    switch (f.kind) {
    case INFO_STATCARD:
        MSG_statcard(f.card, f.team, f.slot);
        break;
    case INFO_TEAMLINE:
        showteamline();
        break;
    case INFO_SEASONCARD:
        MSG_seasoncard(f.card, f.team, f.slot);
        break;
    case INFO_MATCHUP:
        // The matchup was chosen on position alone; the card makes the stricter tests, and when it
        // refuses the box still has to show something.
        if (MSG_matchupcard() < 0) {
            f.kind = INFO_DOWNDISTANCE;
            downanddistance();
        }
        break;
    // Also catches INFO_OTHERGAME once the scores have run out.
    default:
        f.kind = INFO_DOWNDISTANCE;
        downanddistance();
        break;
    }
    f.timer = INFO_TICKS;
    MSG_showscoreboard();
}

void MSG_infoboxreset()
{
    // Back to IDLE with the period at 0 and next at 1, so no run carries over.
    around = {};
}

void MSG_infoboxframe(int32_t ticks)
{
    InfoFeature& f = MSG_feature;
    // The down and distance has no time limit, and with no box held there is nothing to take down,
    // so in both cases the timer stands still.
    if (f.kind == INFO_DOWNDISTANCE || MSG_overlay.holders[MSGHOLD_INFO] < 0) return;
    f.timer = static_cast<int16_t>(f.timer - ticks);
    if (f.timer >= 0) return;
    MSG_removeholder(MSGHOLD_INFO);
    // The kind is set back with the box, so the next frame returns early and does not remove it
    // twice.
    f.kind = INFO_DOWNDISTANCE;
    f.priority = 0;
    MSG_showdowndistance();
}
