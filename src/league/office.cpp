// The front office's rules on the league: position minimums, payrolls, the
// games played this week and the trade deadline.
#include "league/office.h"

#include "game/injury.h"
#include "game/options.h"
#include "game/team.h"
#include "league/rosteredits.h"
#include "league/rostereditsint.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"

#include <bitset>
#include <cstring>

// Answers the front office's questions about rosters and the week, mostly from the two sides in
// GAME_teams. OFFICE_loadside fills a side from the roster first; the slot, salary, payroll and
// position look-ups then read that side and give neutral answers for an unused slot or a wrong
// side. Filling the empty edit rows also passes each team through side 0. The week and deadline
// tests read the season's state instead and do not depend on a loaded side.
const PositionMinimum ROSTER_positionminimums[POS_COUNT] = {
    {2, "TWO QUARTERBACKS"},
    {2, "TWO HALFBACKS"},
    {1, "ONE FULLBACK"},
    {4, "FOUR WIDE RECEIVERS"},
    {2, "TWO TIGHT ENDS"},
    {1, "ONE LEFT TACKLE"},
    {1, "ONE LEFT GUARD"},
    {1, "ONE CENTER"},
    {1, "ONE RIGHT GUARD"},
    {1, "ONE RIGHT TACKLE"},
    {1, "ONE LEFT END"},
    {1, "ONE RIGHT END"},
    {2, "TWO DEFENSIVE TACKLES"},
    {1, "ONE LO LINEBACKER"},
    {1, "ONE LI LINEBACKER"},
    {1, "ONE RI LINEBACKER"},
    {1, "ONE RO LINEBACKER"},
    {2, "TWO LEFT CORNERBACKS"},
    {2, "TWO RIGHT CORNERBACKS"},
    {1, "ONE FREE SAFETY"},
    {1, "ONE STRONG SAFETY"},
    {1, "ONE KICKER"},
    {1, "ONE PUNTER"},
};

// OFFICE_injured calls through this pointer without a test, so it must not be null; pointing it
// elsewhere changes where injuries are looked up.
int32_t (*OFFICE_injuryfield)(int32_t key, int32_t field) = INJ_getseasoninjury;

namespace {

bool validside(int32_t side)
{
    return side == 0 || side == 1;
}

} // namespace

int32_t OFFICE_fillemptyrows()
{
    const uint8_t* edits = ROSTER_editsdata();
    const LeagueTeamList& list = SEAS_leagueteams;
    if (!edits || !ROSTER_editsloaded()) return 0;
    // One filled slot among the league's rows is enough to stop, so existing edits are never
    // overwritten.
    for (uint32_t at = 0; at < list.count * ROSTER_SLOTS && at < EDITS_SLOTS; at++)
        if (ROSTER_editkey(edits, at) != ROSTER_NOKEY) return 0;
    // A key the file lists for two teams stays with the first.
    std::bitset<0x10000> seen;
    // Side 0 serves as the work area for each team in turn. Whatever was loaded there is lost, and
    // the last team stays in it.
    InGameTeam& side = GAME_teams[0];
    for (uint32_t row = 0; row < list.count && row < EDITS_ROWS; row++) {
        const uint8_t* record = ROSTER_teamrecord(list.ids[row]);
        uint32_t used = 0;
        // A team without a record skips this loop and is stored with all its slots empty.
        for (uint32_t slot = 0; record && slot < ROSTER_SLOTS; slot++) {
            uint16_t key = static_cast<uint16_t>(BYTES_le16(record + TEAM_KEYS + 2 * slot));
            if (key == ROSTER_NOKEY || seen[key]) continue;
            seen[key] = true;
            // Used moves only for a kept key, so the players close up: keys 5, none, 9 become 5,
            // 9, none. Duplicates leave no gap either.
            side.keys[used++] = key;
        }
        for (uint32_t slot = used; slot < ROSTER_SLOTS; slot++)
            side.keys[slot] = ROSTER_NOKEY;
        std::memset(side.info, 0, sizeof side.info);
        side.info[0] = static_cast<uint8_t>(list.ids[row]);
        // An empty slot's record gets only its "none" bytes from the roster.
        PlayerRecord records[ROSTER_SLOTS] = {};
        // The keys must be complete before the players are loaded by them, and the records copied
        // before the side is stored.
        ROSTER_loadteamplayers(0, side.keys, records);
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
            std::memcpy(side.players[slot], records[slot].bytes, ROSTER_PLAYERBYTES);
        ROSTER_storeteam(0);
    }
    return 1;
}

bool OFFICE_usedslot(int32_t side, uint32_t slot)
{
    // The side and slot are checked before they index the arrays; the salary and position look-ups
    // rely on this.
    return validside(side) && slot < ROSTER_SLOTS && GAME_teams[side].keys[slot] != ROSTER_NOKEY;
}

int32_t OFFICE_salary(int32_t side, uint32_t slot)
{
    return OFFICE_usedslot(side, slot) ? GAME_teams[side].players[slot][PLAYER_SAL] : 0;
}

int32_t OFFICE_payroll(int32_t side)
{
    int32_t sum = 0;
    // Unused slots count as 0, so a wrong side gives a payroll of 0.
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        sum += OFFICE_salary(side, slot);
    return sum;
}

uint8_t OFFICE_position(int32_t side, uint32_t slot)
{
    // POS_COUNT stands for no position, both for an unused slot and for a code outside the table,
    // so a caller must test for it before indexing the minimums.
    if (!OFFICE_usedslot(side, slot)) return uint8_t{POS_COUNT};
    uint8_t code = GAME_teams[side].players[slot][PLAYER_POSITION] & PLAYER_POSITIONMASK;
    return code < POS_COUNT ? code : uint8_t{POS_COUNT};
}

void OFFICE_loadside(int32_t side, uint32_t team)
{
    if (!validside(side)) return;
    InGameTeam& t = GAME_teams[side];
    std::memset(t.info, 0, sizeof t.info);
    ROSTER_getteaminfo(team, t.info);
    // Written after the roster's data, so the team number holds whatever that call put in the
    // byte.
    t.info[0] = static_cast<uint8_t>(team);
    // Slots the roster leaves alone must read as unused, not keep the previous team's keys.
    for (uint16_t& key : t.keys)
        key = ROSTER_NOKEY;
    ROSTER_getteamplayers(team, t.keys);
    // A slot without a player gets only his "none" bytes from the roster:
    // the rest of his record is cleared, not left as the stack held it.
    PlayerRecord records[ROSTER_SLOTS] = {};
    ROSTER_loadteamplayers(side, t.keys, records);
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++)
        std::memcpy(t.players[slot], records[slot].bytes, ROSTER_PLAYERBYTES);
}

int32_t ROSTER_playedthisweek(uint32_t team)
{
    uint8_t week = SEAS_week();
    if (week > SEAS_FINALWEEK) return 0;
    // The schedule names teams by league position, so the team number is translated before the
    // slots are compared.
    uint32_t position = STAT_leagueslot(team);
    if (position == LEAGUE_NOSLOT) return 0;
    bool fantasy = STAT_leaguemode() == STATMODE_FANTASY;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        if (!slot || (slot[SLOT_HOME] != position && slot[SLOT_VISITORS] != position)) continue;
        uint8_t state = slot[SLOT_STATE] & 0x0F;
        // In the fantasy league a started game is only due and does not count until it is final;
        // elsewhere a state other than 0 counts.
        if (fantasy ? state == SLOT_FINAL : state != 0) return 1;
    }
    return 0;
}

int32_t FO_pasttradedeadline()
{
    // The deadline binds only in a season league with the option on, and the deadline week itself
    // already counts as past.
    return SEAS_activeleague() == SEAS_MARKSEASON && GAME_options.tradedeadline == 1 &&
                   SEAS_week() >= OFFICE_DEADLINEWEEK
               ? 1
               : 0;
}

bool OFFICE_injured(uint16_t key)
{
    return OFFICE_injuryfield(key, 0) != static_cast<int32_t>(OFFICE_NOINJURY);
}
