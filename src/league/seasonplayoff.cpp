// The playoffs, weeks 17-21: seeding from the standings, each round's
// pairings from the round before, the championship with the season's most
// valuable player, and the all-star game.
#include "league/seasonint.h"
#include "league/stats.h"
#include "platform/bytes.h"

namespace {

// Builds the pairings of the current playoff week in SEAS_record. Week 17 ranks both conferences
// and stores six seeds for each; weeks 18 to 20 pair the winners of the week before, and weeks 18
// and 19 read the stored seeds again to choose opponents and home side. The weeks therefore have
// to be built in order, each after the scores of the one before are in place.
constexpr uint32_t DIVISIONS = 3;
constexpr uint32_t DIVISIONROOM = 5;
constexpr uint8_t ALLSTARHOME = 95;
constexpr uint8_t ALLSTARVISITORS = 94;

// Seed n (1-6) of a conference: conference 1's entries come first.
uint8_t* seed(uint32_t conference, uint32_t n)
{
    // n counts from 1, hence the - 1: seed 2 of conference 0 is entry 6 + 2 - 1 = 7.
    return SEAS_record + SEAS_SEEDSAT + SEAS_SEEDBYTES * ((conference == 1 ? 0 : 6) + n - 1);
}

uint8_t seedteam(uint32_t conference, uint32_t n)
{
    return seed(conference, n)[0];
}

void setseed(uint32_t conference, uint32_t n, uint32_t position)
{
    uint8_t* entry = seed(conference, n);
    const uint8_t* standing = SEAS_standing(position);
    entry[0] = static_cast<uint8_t>(position < SEAS_POSITIONS ? position : SLOT_NOTEAM);
    // Wins count double so that a tie is worth half a win: 11 wins and 1 tie store 23.
    entry[1] = standing ? static_cast<uint8_t>(2 * standing[STAND_WINS] + standing[STAND_TIES]) : 0;
    entry[2] = standing ? standing[STAND_LOSSES] : 0;
}

void seedconference(uint32_t conference)
{
    uint16_t divisions[DIVISIONS][DIVISIONROOM];
    uint32_t sizes[DIVISIONS] = {};
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        uint32_t d = SEAS_divisionof(p);
        // A sixth team of a division is left out here, so it cannot lead, but the second pass
        // below still puts it among the others.
        if (SEAS_conferenceof(p) != conference || d >= DIVISIONS || sizes[d] >= DIVISIONROOM) continue;
        divisions[d][sizes[d]++] = static_cast<uint16_t>(p);
    }
    uint16_t leaders[DIVISIONS];
    uint32_t leadercount = 0;
    for (uint32_t d = 0; d < DIVISIONS; d++) {
        if (sizes[d] == 0) continue;
        SEAS_sortteams(divisions[d], sizes[d]);
        leaders[leadercount++] = divisions[d][0];
    }
    SEAS_sortteams(leaders, leadercount);
    uint16_t others[SEAS_POSITIONS];
    uint32_t othercount = 0;
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        if (SEAS_conferenceof(p) != conference) continue;
        bool leader = false;
        for (uint32_t i = 0; i < leadercount; i++)
            leader = leader || leaders[i] == p;
        if (!leader) others[othercount++] = static_cast<uint16_t>(p);
    }
    SEAS_sortteams(others, othercount);
    for (uint32_t n = 1; n <= 3; n++) {
        // Leaders take seeds 1 to 3 and the best of the rest 4 to 6. A place nobody fills stores
        // SLOT_NOTEAM, which pair turns into no game.
        setseed(conference, n, n <= leadercount ? leaders[n - 1] : SLOT_NOTEAM);
        setseed(conference, n + 3, n <= othercount ? others[n - 1] : SLOT_NOTEAM);
    }
}

// A slot of a playoff week; no game when either team is missing.
void pair(uint32_t week, uint32_t s, uint8_t home, uint8_t visitors, uint8_t kind)
{
    if (home == SLOT_NOTEAM || visitors == SLOT_NOTEAM) return;
    uint8_t* slot = SEAS_slotat(week, s);
    slot[SLOT_HOME] = home;
    slot[SLOT_VISITORS] = visitors;
    slot[SLOT_STATE] = static_cast<uint8_t>((kind << 4) | (slot[SLOT_STATE] & 0x0F));
}

uint8_t winner(uint32_t week, uint32_t s)
{
    const uint8_t* slot = SEAS_slotat(week, s);
    if (slot[SLOT_HOME] == SLOT_NOTEAM) return SLOT_NOTEAM;
    // The home side needs the higher score; on equal scores the visitors go through.
    return slot[SLOT_HOMESCORE] > slot[SLOT_VISITORSCORE] ? slot[SLOT_HOME] : slot[SLOT_VISITORS];
}

void divisional(uint32_t conference, uint32_t from, uint32_t first, uint8_t kind1, uint8_t kind2)
{
    uint8_t third = winner(17, from);
    uint8_t fourth = winner(17, from + 1);
    // Seed 1 meets the lowest seed left. If 6 beats 3 and 4 beats 5, the games are 1-6 and 2-4; if
    // 3 wins instead, they are 1-4 and 2-3.
    bool upset = third != SLOT_NOTEAM && third == seedteam(conference, 6);
    pair(18, first, seedteam(conference, 1), upset ? third : fourth, kind1);
    pair(18, first + 1, seedteam(conference, 2), upset ? fourth : third, kind2);
}

void conferencefinal(uint32_t conference, uint32_t from, uint32_t s, uint8_t kind)
{
    uint8_t top = winner(18, from);
    uint8_t other = winner(18, from + 1);
    // Seed 1 hosts if it is still in. Otherwise the winner of seed 2's game hosts, which is the
    // better seed of the two left: had 4 beaten 1, the other side is 2 or 3.
    if (top != SLOT_NOTEAM && top == seedteam(conference, 1))
        pair(19, s, top, other, kind);
    else
        pair(19, s, other, top, kind);
}

} // namespace

void SEAS_advanceplayoffs()
{
    uint32_t week = SEAS_week();
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        uint8_t* slot = SEAS_slotat(week, s);
        // pair leaves the scores alone and writes nothing when a team is missing, so old contents
        // have to go first.
        SEAS_emptyslot(slot);
        slot[SLOT_STATE] &= 0x0F;
    }
    switch (week) {
    case 17:
        seedconference(1);
        seedconference(0);
        pair(17, 0, seedteam(1, 3), seedteam(1, 6), 9);
        pair(17, 1, seedteam(1, 4), seedteam(1, 5), 11);
        pair(17, 2, seedteam(0, 3), seedteam(0, 6), 10);
        pair(17, 3, seedteam(0, 4), seedteam(0, 5), 12);
        break;
    case 18:
        divisional(1, 0, 0, 9, 11);
        divisional(0, 2, 2, 10, 12);
        break;
    case 19:
        conferencefinal(1, 0, 0, 0);
        conferencefinal(0, 2, 1, 2);
        break;
    case 20:
        // No franchise record exists, so the conference 0 champion is at home.
        pair(20, 0, winner(19, 1), winner(19, 0), 1);
        BYTES_putle16(SEAS_record + SEAS_MVPAT, SEAS_choosemvp());
        break;
    default:
        pair(21, 0, ALLSTARHOME, ALLSTARVISITORS, 1);
        break;
    }
    // Emptying the slots cleared their user bytes, so this has to follow the pairings.
    SEAS_markusergames();
}
