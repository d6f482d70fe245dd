// Playing a week: the computer's games around the user's, counting results
// into the standings, moving to the next week and marking the user games.
#include "game/penalty.h"
#include "league/seasonint.h"
#include "platform/bytes.h"
#include "platform/report.h"

#include <cstring>

// Points into the season record itself, so a result written through it lands in the schedule.
// SEAS_playweek sets it and SEAS_recordusergame clears it.
uint8_t* SEAS_picked = nullptr;
// Keeps the kind of the last pick even after SEAS_picked has been cleared.
uint8_t SEAS_pickedkind = 0;

namespace {

uint8_t stateof(const uint8_t* slot)
{
    return slot[SLOT_STATE] & 0x0F;
}

uint8_t kindof(const uint8_t* slot)
{
    return slot[SLOT_STATE] >> 4;
}

bool userteam(uint32_t position)
{
    // The all-star teams (30 and above) have no flag: a computer game.
    return position < SEAS_POSITIONS && SEAS_record[SEAS_USERFLAGSAT + position] != 0;
}

void add8(uint8_t* standing, uint32_t at)
{
    if (standing[at] < 255) standing[at]++;
}

// The sum is made in 32 bits so that an overflow shows before it is stored: 65530 + 20 gives
// 65535, not 14.
void add16(uint8_t* standing, uint32_t at, uint32_t points)
{
    uint32_t sum = BYTES_le16(standing + at) + points;
    BYTES_putle16(standing + at, static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum));
}

// Wins, losses or ties into the columns from first (0 overall, 3 conference,
// 6 division).
void count(uint8_t* standing, uint32_t first, int32_t result)
{
    // A side that has no standing is passed over; the other side still counts.
    if (!standing) return;
    add8(standing, first + (result > 0 ? 0 : result < 0 ? 1 : 2));
}

// Adds to the standings with no memory of earlier calls, so it must run once per game.
// SEAS_applyresults sees to that by making the slot final first.
void book(const uint8_t* slot)
{
    uint32_t home = slot[SLOT_HOME];
    uint32_t visitors = slot[SLOT_VISITORS];
    uint8_t hs = slot[SLOT_HOMESCORE];
    uint8_t vs = slot[SLOT_VISITORSCORE];
    uint8_t* h = SEAS_workstanding(home);
    uint8_t* v = SEAS_workstanding(visitors);
    if (h) {
        add16(h, STAND_FOR, hs);
        add16(h, STAND_AGAINST, vs);
    }
    if (v) {
        add16(v, STAND_FOR, vs);
        add16(v, STAND_AGAINST, hs);
    }
    int32_t result = hs > vs ? 1 : hs < vs ? -1 : 0;
    bool conference = SEAS_conferenceof(home) == SEAS_conferenceof(visitors);
    bool division = conference && SEAS_divisionof(home) == SEAS_divisionof(visitors);
    // The columns go from widest to narrowest, so the first that does not apply ends the loop. A
    // 24-17 home win within a conference but across divisions raises home bytes 0 and 3 and
    // visitors' bytes 1 and 4.
    const uint32_t columns[] = {0, STAND_CONFWINS, STAND_DIVWINS};
    for (uint32_t c = 0; c < 3; c++) {
        if (c == 1 && !conference) break;
        if (c == 2 && !division) break;
        count(h, columns[c], result);
        count(v, columns[c], -result);
    }
}

// "SEASON WEEK <w> <finals> <digest>": the week as it is left, its final
// games and an FNV-1a digest of its 15 slots.
void reportweek(uint32_t week)
{
    uint32_t finals = 0;
    uint32_t digest = 2166136261u;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        if (slot[SLOT_HOME] != SLOT_NOTEAM && stateof(slot) == SLOT_FINAL) finals++;
        for (uint32_t b = 0; b < SEAS_SLOTBYTES; b++)
            digest = (digest ^ slot[b]) * 16777619u;
    }
    APP_report("SEASON WEEK %u %u %08X\n", week, finals, digest);
}

// Takes a due computer game through all its steps at once.
void playout(uint32_t index)
{
    uint8_t* slot = SEAS_weekslot(SEAS_week(), index);
    slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_DUE);
    // Six is the distance from SLOT_DUE, 1, to SLOT_COMPLETE, 7, the state SEAS_applyresults looks
    // for.
    for (int32_t step = 0; step < 6; step++)
        SEAS_stepgame(index);
}

} // namespace

// Returns the number of unplayed user games, the chosen one included. With 0 returned, game is
// left untouched and SEAS_picked keeps its value. A preferred of 15 or more means no preference.
uint32_t SEAS_playweek(uint8_t* game, uint32_t preferred)
{
    SEAS_primeweek();
    uint32_t week = SEAS_week();
    uint32_t unplayed = 0;
    uint32_t computer = 0;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        if (slot[SLOT_HOME] == SLOT_NOTEAM || stateof(slot) != 0) continue;
        unplayed++;
        if (slot[SLOT_USER] == 0) computer++;
    }
    uint32_t users = unplayed - computer;
    int32_t chosen = -1;
    if (users > 0) {
        const uint8_t* want = preferred < SEAS_WEEKSLOTS ? SEAS_weekslot(week, preferred) : nullptr;
        // The preferred slot counts only while it is an unplayed user game; otherwise the first
        // such slot in the week is taken.
        if (want && want[SLOT_HOME] != SLOT_NOTEAM && want[SLOT_USER] == 1 && stateof(want) == 0)
            chosen = static_cast<int32_t>(preferred);
        for (uint32_t s = 0; chosen < 0 && s < SEAS_WEEKSLOTS; s++) {
            const uint8_t* slot = SEAS_weekslot(week, s);
            if (slot[SLOT_HOME] != SLOT_NOTEAM && slot[SLOT_USER] == 1 && stateof(slot) == 0)
                chosen = static_cast<int32_t>(s);
        }
    }
    uint8_t kind = chosen >= 0 ? kindof(SEAS_weekslot(week, static_cast<uint32_t>(chosen))) : 0;
    // While other user games remain, only computer games of the chosen kind or lower are played.
    // With two user games left and kind 1 chosen, kinds 0 and 1 are played and kind 2 waits for a
    // later call. The last user game, or none, releases them all.
    bool all = chosen < 0 || users == 1;
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(week, s);
        if (slot[SLOT_HOME] == SLOT_NOTEAM || stateof(slot) != 0 || slot[SLOT_USER] != 0) continue;
        if (all || kindof(slot) <= kind) playout(s);
    }
    // Counts the computer games just played; the chosen slot still has state 0 and is passed over.
    SEAS_applyresults();
    if (chosen >= 0) {
        SEAS_picked = SEAS_weekslot(week, static_cast<uint32_t>(chosen));
        SEAS_pickedkind = kind;
        // The caller gets a copy, while SEAS_picked stays on the slot in the record for the
        // booking.
        std::memcpy(game, SEAS_picked, SEAS_SLOTBYTES);
    }
    return users;
}

const uint8_t* SEAS_chosenslot()
{
    return SEAS_picked;
}

uint8_t SEAS_chosenkind()
{
    return SEAS_pickedkind;
}

void SEAS_applyresults()
{
    uint32_t week = SEAS_week();
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        uint8_t* slot = SEAS_weekslot(week, s);
        if (!slot || stateof(slot) != SLOT_COMPLETE) continue;
        // Going from complete to final before booking means a second call finds nothing to count,
        // so this can be called after every batch of games.
        slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_FINAL);
        // Playoff games become final too but leave the standings alone.
        if (week < SEAS_PLAYOFFWEEK && slot[SLOT_HOME] != SLOT_NOTEAM) book(slot);
        if (week == SEAS_FINALWEEK && s == 0 && slot[SLOT_HOME] != SLOT_NOTEAM) {
            uint32_t champion = slot[SLOT_HOMESCORE] > slot[SLOT_VISITORSCORE] ? slot[SLOT_HOME] : slot[SLOT_VISITORS];
            APP_report("SEASON CHAMPION %u %s\n", SEAS_rosterteam(champion), SEAS_leagueteamname(champion));
        }
    }
}

// A game is the user's if either side's position is flagged. Games already begun or finished keep
// the mark they have.
void SEAS_markusergames()
{
    uint32_t week = SEAS_week();
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        uint8_t* slot = SEAS_weekslot(week, s);
        if (!slot || slot[SLOT_HOME] == SLOT_NOTEAM || stateof(slot) != 0) continue;
        slot[SLOT_USER] = userteam(slot[SLOT_HOME]) || userteam(slot[SLOT_VISITORS]) ? 1 : 0;
    }
}

void SEAS_advanceweek()
{
    // A reference to the byte in the record, so the step below takes effect at once for whatever
    // reads the week from there.
    uint8_t& week = SEAS_record[SEAS_WEEKAT];
    reportweek(week);
    week++;
    // The season is over: the last week stays.
    if (SEAS_record[SEAS_KINDAT] == SEAS_CUSTOMKIND ? week > SEAS_FINALWEEK : week > SEAS_LASTWEEK) {
        // A custom season ends at week 20 and the other kind at 21, the all-star week. The step is
        // undone before injuries or slots are touched.
        week--;
        return;
    }
    INJ_advanceweek();
    if (week >= SEAS_PLAYOFFWEEK) {
        SEAS_advanceplayoffs();
        return;
    }
    // The new week starts unplayed with its kinds kept. User marks are cleared in all 15 slots
    // because SEAS_markusergames skips the empty ones.
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        uint8_t* slot = SEAS_weekslot(week, s);
        slot[SLOT_STATE] &= 0xF0;
        slot[SLOT_USER] = 0;
    }
    SEAS_markusergames();
}

// Both ends of the range count, and weeks from 22 on are ignored. A tie adds nothing for either
// side, and first above last gives 0.
uint32_t SEAS_winsinweeks(uint32_t position, uint32_t first, uint32_t last)
{
    uint32_t wins = 0;
    for (uint32_t week = first; week <= last && week < SEAS_WEEKS; week++)
        for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
            const uint8_t* slot = SEAS_weekslot(week, s);
            if (slot[SLOT_HOME] == SLOT_NOTEAM || stateof(slot) == 0) continue;
            if (slot[SLOT_HOME] == position && slot[SLOT_HOMESCORE] > slot[SLOT_VISITORSCORE]) wins++;
            if (slot[SLOT_VISITORS] == position && slot[SLOT_VISITORSCORE] > slot[SLOT_HOMESCORE]) wins++;
        }
    return wins;
}
