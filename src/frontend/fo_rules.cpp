// The front office's changes to the rosters: trades, signings, releases,
// deletions of created players and reorders, each passing its rules in
// order; a refusal is a box and changes nothing.
#include "frontend/controls.h"
#include "frontend/detail.h"
#include "frontend/femode.h"
#include "frontend/frontoffice.h"
#include "frontend/menu.h"
#include "game/lineup.h"
#include "game/options.h"
#include "game/team.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "league/seasonuser.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t TRADEWIDTH = 225;
constexpr int32_t MINIMUMWIDTH = 320;

// A box of up to three lines; the chosen button (-1 for none).
int32_t box(const char* a, const char* b, const char* c, const char* yes, const char* no = nullptr,
            uint16_t selected = 0)
{
    return FE_detailbox(a, b, c, yes, no, selected);
}

// YES / NO with NO selected: true for YES.
bool askyes(const char* a, const char* b = nullptr)
{
    // YES is button 0, so closing the box without a choice (-1) counts as NO.
    return box(a, b, nullptr, "YES", "NO", 1) == 0;
}

// A template wrapped into at most three lines of a box.
int32_t templatebox(const char* text, const char* const* args, int32_t count, int32_t width, const char* yes,
                    const char* no, uint16_t selected)
{
    const char* texts[3] = {};
    MessageLines lines = {3, texts};
    TemplateArgs targs = {count, args};
    // The lines written into texts belong to lines until MENU_freelines, which therefore has to
    // wait for the answer.
    MENU_formatlines(text, &targs, &lines, width, FE_state.fonts[0]);
    int32_t answer = box(texts[0], texts[1], texts[2], yes, no, selected);
    MENU_freelines(&lines);
    return answer;
}

void playedbox()
{
    box("CANNOT TRADE OR RELEASE", "PLAYERS FROM TEAMS WHICH HAVE", "PLAYED IN THE CURRENT WEEK.", "OK");
}

void capbox(const char* button)
{
    box("SALARY CAP EXCEEDED, CANNOT", "SIGN PLAYER.", nullptr, button);
}

// The name of a side's player, read within its 13 bytes.
void sidename(int32_t side, uint32_t slot, char* out)
{
    PlayerRecord record;
    // The side is masked to 0 or 1 and a slot out of range reads slot 0, so the copy stays within
    // the team arrays. The output needs room for PLAYER_NAMEBYTES + 1 characters.
    std::memcpy(record.bytes, GAME_teams[side & 1].players[slot < ROSTER_SLOTS ? slot : 0], ROSTER_PLAYERBYTES);
    ROSTER_playername(&record, out);
}

bool inseason()
{
    return STAT_leaguemode() == STATMODE_SEASON || STAT_leaguemode() == STATMODE_FANTASY;
}

// The side would keep no more players of the position than its minimum.
bool atminimum(int32_t side, uint8_t position)
{
    uint8_t counts[ROSTER_POSITIONCOUNTERS];
    ROSTER_positioncounts(side, counts);
    // Having exactly the minimum already counts: with a minimum of 2 and two players, losing one
    // would leave too few. The range test comes first because it guards both table lookups.
    return position < POS_COUNT && counts[position] <= ROSTER_positionminimums[position].count;
}

// Tells whether a team has the player. FO_deletecreated uses it to turn away signed players while
// free agents pass.
bool inrows(uint16_t key)
{
    const uint8_t* edits = ROSTER_editsdata();
    if (!edits) return false;
    for (uint32_t at = 0; at < EDITS_SLOTS; at++)
        if (BYTES_le16(edits + EDITS_KEYS + 2 * at) == key) return true;
    return false;
}

// The index also locates the player's season record, at STAT_FREEAGENTRECORD plus the index; -1
// means not a free agent.
int32_t freeagentindex(uint16_t key)
{
    uint32_t count = ROSTER_freeagentcount();
    for (uint32_t i = 0; i < count; i++)
        if (ROSTER_freeagent(i) == key) return static_cast<int32_t>(i);
    return -1;
}

// The honours that name the key name the deleted key instead.
void forgethonours(uint16_t key)
{
    uint8_t week = SEAS_week();
    // Only weeks before the current one are searched, and no more than the table holds: in week 3
    // these are entries 0 to 2, two bytes each.
    uint32_t weeks = week < POW_WEEKS ? week : POW_WEEKS;
    for (uint32_t table : {SEAS_OFFWEEKAT, SEAS_DEFWEEKAT})
        for (uint32_t w = 0; w < weeks; w++) {
            uint8_t* at = SEAS_record + table + POW_KEYSAT + 2 * w;
            if (BYTES_le16(at) == key) BYTES_putle16(at, ROSTER_DELETEDKEY);
        }
    // The MVP key is looked at only from SEAS_FINALWEEK on.
    if (week >= SEAS_FINALWEEK && BYTES_le16(SEAS_record + SEAS_MVPAT) == key)
        BYTES_putle16(SEAS_record + SEAS_MVPAT, ROSTER_DELETEDKEY);
}

} // namespace

// ---- trades ----------------------------------------------------------------------------------

void TRADE_payrolls(TradeState* trade)
{
    for (int32_t side = 0; side < 2; side++)
        trade->payroll[side] = static_cast<uint16_t>(OFFICE_payroll(side));
    int32_t give = OFFICE_salary(0, trade->player[0]);
    // Until the second player is chosen (stage 1), take equals give and the payrolls stay as they
    // are. With payrolls of 500 and 480, giving 20 for 35 leads to 515 and 465.
    int32_t take = trade->stage == 1 ? OFFICE_salary(1, trade->player[1]) : give;
    trade->after[0] = static_cast<uint16_t>(trade->payroll[0] - give + take);
    trade->after[1] = static_cast<uint16_t>(trade->payroll[1] - take + give);
}

// Returns the button, so 0 is YES and anything else is a no.
int32_t FO_tradeprompt(uint32_t slot0, uint32_t slot1)
{
    char one[PLAYER_NAMEBYTES + 1], two[PLAYER_NAMEBYTES + 1];
    sidename(0, slot0, one);
    sidename(1, slot1, two);
    const char* args[2] = {one, two};
    return templatebox("TRADE ~A FOR ~B?", args, 2, TRADEWIDTH, "YES", "NO", 1);
}

// Runs the rules from the cheapest refusal to the final question and returns 1 only when the trade
// was made. The trade must be in stage 1, or TRADE_payrolls leaves the second player out and the
// cap is tested against unchanged payrolls.
int32_t TRADE_checkandexecute(TradeState* trade)
{
    uint32_t p0 = trade->player[0], p1 = trade->player[1];
    // The chosen rows index the records: both must hold a player.
    if (!OFFICE_usedslot(0, p0) || !OFFICE_usedslot(1, p1)) return 0;
    TRADE_payrolls(trade);
    uint16_t mode = STAT_leaguemode();
    if (trade->team[0] == trade->team[1]) {
        box("CANNOT TRADE PLAYERS TO THE SAME", "TEAM.", nullptr, "CONTINUE");
        return 0;
    }
    // FO_rostermode lifts the played-this-week and injury rules but not the salary cap. Fantasy
    // mode has the played rule without a cap.
    if (mode == STATMODE_SEASON || FO_rostermode) {
        if (!FO_rostermode && (ROSTER_playedthisweek(trade->team[0]) || ROSTER_playedthisweek(trade->team[1]))) {
            playedbox();
            return 0;
        }
        if (GAME_options.salarycap && (trade->after[0] > OFFICE_SALARYCAP || trade->after[1] > OFFICE_SALARYCAP)) {
            capbox("CONTINUE");
            return 0;
        }
    } else if (mode == STATMODE_FANTASY) {
        if (ROSTER_playedthisweek(trade->team[0]) || ROSTER_playedthisweek(trade->team[1])) {
            playedbox();
            return 0;
        }
    }
    if (!FO_rostermode && (OFFICE_injured(GAME_teams[0].keys[p0]) || OFFICE_injured(GAME_teams[1].keys[p1]))) {
        box("CANNOT TRADE AN INJURED PLAYER.", nullptr, nullptr, "CONTINUE");
        return 0;
    }
    uint8_t gives[2] = {OFFICE_position(0, p0), OFFICE_position(1, p1)};
    // Players of the same position replace each other and change no counts. Otherwise each side
    // loses one at the position it gives away, so each is tested for its own.
    if (gives[0] != gives[1])
        for (int32_t side = 0; side < 2; side++)
            if (atminimum(side, gives[side])) {
                const char* args[1] = {ROSTER_positionminimums[gives[side]].phrase};
                templatebox("EACH TEAM MUST HAVE A MINIMUM OF ~A.", args, 1, MINIMUMWIDTH, "CONTINUE", nullptr, 0);
                return 0;
            }
    if (FO_tradeprompt(p0, p1) != 0) return 0;
    if (!ROSTER_tradeplayers(p0, p1)) return 0;
    // The selection is cleared and side 0 loaded again, after which the payrolls are worked out
    // from the new roster.
    trade->stage = 0;
    trade->shown = 0;
    trade->player[0] = trade->player[1] = 0;
    FO_team = trade->team[0];
    OFFICE_loadside(0, trade->team[0]);
    TRADE_payrolls(trade);
    return 1;
}

void TRADE_changeteam(TradeState* trade, int32_t event)
{
    // The side shown is the one that changes team. Its players must be loaded before the payrolls
    // are counted, since those come from the loaded sides.
    uint8_t side = trade->shown & 1;
    trade->team[side] = static_cast<uint16_t>(LEAGUE_stepteam(trade->team[side], event == UI_BUTTON5 ? -1 : 1));
    OFFICE_loadside(side, trade->team[side]);
    TRADE_payrolls(trade);
}

// ---- signing and releasing -----------------------------------------------------------------------

int32_t FO_sign(uint16_t key)
{
    PlayerRecord record;
    ROSTER_getplayerinto(key, &record);
    // A payroll that lands exactly on the cap is allowed; only going over it is refused.
    if (GAME_options.salarycap && OFFICE_payroll(0) + record.bytes[PLAYER_SAL] > OFFICE_SALARYCAP) {
        capbox("OK");
        return 0;
    }
    if (ROSTER_teamsize(0) >= ROSTER_SLOTS) {
        box("THE MAXIMUM NUMBER OF PLAYERS FOR", "THIS TEAM HAS BEEN REACHED.", nullptr, "OK");
        return 0;
    }
    if (!askyes("SIGN PLAYER?")) return 0;
    return ROSTER_signplayer(0, key, 1);
}

// Returns 1 when the player has moved to free agency. The rules run before the question, and
// FO_rostermode lifts the played and injury rules but not the minimums.
int32_t FO_release(uint32_t slot)
{
    if (!OFFICE_usedslot(0, slot)) return 0;
    uint16_t key = GAME_teams[0].keys[slot];
    if (!FO_rostermode && inseason() && ROSTER_playedthisweek(GAME_teams[0].info[0])) {
        playedbox();
        return 0;
    }
    if (!FO_rostermode && OFFICE_injured(key)) {
        box("CANNOT RELEASE AN INJURED PLAYER.", nullptr, nullptr, "OK");
        return 0;
    }
    uint8_t position = OFFICE_position(0, slot);
    if (atminimum(0, position)) {
        box("EACH TEAM MUST HAVE A MINIMUM OF", ROSTER_positionminimums[position].phrase, nullptr, "OK");
        return 0;
    }
    if (ROSTER_teamsize(0) <= OFFICE_MINPLAYERS) {
        box("EACH TEAM MUST HAVE A MINIMUM OF 40", "PLAYERS", nullptr, "OK");
        return 0;
    }
    // The question is one byte longer than the name to hold the question mark.
    char name[PLAYER_NAMEBYTES + 1], question[PLAYER_NAMEBYTES + 2];
    sidename(0, slot, name);
    std::snprintf(question, sizeof question, "%s?", name);
    if (!askyes("RELEASE", question)) return 0;
    // The player joins the free agents before leaving the team, so a full list leaves the roster
    // untouched. If the release then fails, the new free agent entry is taken out again.
    if (!ROSTER_addfreeagent(key)) {
        box("FREE AGENT LIST IS FULL.", "SIGN A PLAYER", "BEFORE RELEASING ONE.", "OK");
        return 0;
    }
    if (ROSTER_releaseplayer(0, slot)) return 1;
    ROSTER_removefreeagent(key);
    return 0;
}

// ---- deleting created players ------------------------------------------------------------------

int32_t FO_deletecreated(uint16_t key)
{
    // Only keys with the created bit can be deleted; other players are passed over without a box.
    if (!(key & ROSTER_CREATEDKEY)) return 0;
    if (OFFICE_injured(key)) {
        box("CANNOT DELETE AN INJURED PLAYER.", nullptr, nullptr, "OK");
        return 0;
    }
    if (inrows(key)) {
        box("CANNOT DELETE A", "SIGNED PLAYER. PLEASE", "RELEASE PLAYER FIRST.", "OK");
        return 0;
    }
    char name[PLAYER_NAMEBYTES + 1];
    ROSTER_playername(ROSTER_getplayer(key), name);
    if (!askyes("DELETE", name)) return 0;
    forgethonours(key);
    // The index has to be found while the player is still in the list, because the season records
    // below are moved by it.
    int32_t agent = freeagentindex(key);
    if (agent >= 0) {
        // The later free agents' season records move up with the list.
        if (uint8_t* chunk = STAT_leaguemode() == STATMODE_SEASON ? STAT_chunk() : nullptr) {
            uint32_t count = ROSTER_freeagentcount();
            // Runs upwards so that each record moves into a place already vacated: deleting index
            // 2 of 5 moves 3 to 2, then 4 to 3.
            for (uint32_t g = static_cast<uint32_t>(agent) + 1; g < count; g++)
                STAT_moveplace(chunk, STAT_FREEAGENTRECORD + g, STAT_FREEAGENTRECORD + g - 1);
            STAT_seal();
        }
        ROSTER_removefreeagent(key);
    }
    // Comes last, when the honours and the free agent list no longer refer to the key.
    ROSTER_deletecreated(key);
    return 1;
}

// ---- reordering ---------------------------------------------------------------------------------

int32_t FO_reorderswap(uint32_t a, uint32_t b)
{
    if (a == b || !OFFICE_usedslot(0, a) || !OFFICE_usedslot(0, b)) return 0;
    InGameTeam& team = GAME_teams[0];
    if (STAT_leaguemode() == STATMODE_SEASON && STAT_chunk()) {
        // The season statistics are swapped by key, so this has to happen while the slots still
        // hold their old keys.
        STAT_swapplayers(team.keys[a], team.keys[b]);
        STAT_seal();
    }
    // Both position bytes are saved before the swap and put back by slot. If a holds a quarterback
    // and b a halfback, the player from b becomes the quarterback in a.
    uint8_t pa = team.players[a][PLAYER_POSITION], pb = team.players[b][PLAYER_POSITION];
    std::swap(team.keys[a], team.keys[b]);
    std::swap(team.players[a], team.players[b]);
    // Each takes the other's position: the slot keeps its place in the line-up.
    team.players[a][PLAYER_POSITION] = pa;
    team.players[b][PLAYER_POSITION] = pb;
    ROSTER_storeteam(0);
    return 1;
}

int32_t FO_reorderassign(uint32_t slot, uint8_t position)
{
    if (!OFFICE_usedslot(0, slot) || position >= POS_COUNT) return 0;
    uint8_t& byte = GAME_teams[0].players[slot][PLAYER_POSITION];
    // Only the bits under PLAYER_POSITIONMASK change; the other bits of the byte are kept.
    byte = static_cast<uint8_t>((byte & ~PLAYER_POSITIONMASK) | position);
    ROSTER_storeteam(0);
    return 1;
}

void FO_reordernopartner()
{
    box("THERE ARE NO ADDITIONAL", "PLAYERS TO SWAP.", nullptr, "OK");
}
