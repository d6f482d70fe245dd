// The demo set's roster files: 108 teams of players with names built from
// syllables and ratings drawn from the game's generator with a fixed seed,
// three returners in every team, the 18 fantasy nickname teams without
// players and ten free agents; and the same league a year earlier, so that a
// save made with it shows the roster merge.
#include "devdata/demoset.h"
#include "devdata/roster_writer.h"
#include "platform/rand.h"

#include <string>
#include <utility>

namespace devdata {

namespace {

constexpr uint32_t SEED = 0x4B525631;            // any fixed value: the same league on every run
constexpr uint32_t PERTEAM = 45;                 // the first players of a team; teams hold 45-53
constexpr uint32_t EXTRAS = 9;                   // a team's players beyond PERTEAM: t * 5 % EXTRAS
constexpr uint32_t ROSTERED = DEMO_FANTASYTEAMS; // the teams with players
constexpr uint16_t FREEAGENTS = 10;
// Returners of every team, by roster slot (a halfback and a receiver return
// kicks, another receiver punts), so the league's returner tables fill.
constexpr uint32_t KICKRETURNSLOTS[] = {1, 23};
constexpr uint32_t PUNTRETURNSLOT = 3;
constexpr uint8_t KICKRETURNER = 0x80;
constexpr uint8_t PUNTRETURNER = 0x40;
// The highest salary the payrolls near the cap are raised to.
constexpr uint8_t TOPSALARY = 90;

const char* const SYLLABLES[] = {"KOR", "VAK", "BRA", "DEN", "MOR", "TAL", "GRI", "SON",  "WIL", "HAM", "BER", "LOC",
                                 "FEN", "DAR", "RUS", "KIN", "MAL", "TOR", "VEL", "QUIN", "ROS", "PAX", "JOR", "LEN"};
const char* const NICKNAMES[] = {"COMETS",   "RAMPARTS", "HAWKS",    "BISON",    "MARLINS", "FOXES",   "GALES",
                                 "IRONMEN",  "PILOTS",   "RAPTORS",  "STAGS",    "TIDE",    "OTTERS",  "ROCKETS",
                                 "BADGERS",  "CONDORS",  "MINERS",   "LANCERS",  "VIPERS",  "OWLS",    "HORNETS",
                                 "PANTHERS", "BOXERS",   "STORM",    "VOYAGERS", "WOLVES",  "RANGERS", "GIANTS",
                                 "THUNDER",  "KNIGHTS",  "SENTINELS"};
constexpr uint32_t NICKNAMECOUNT = sizeof NICKNAMES / sizeof NICKNAMES[0];
// The fantasy teams' names, in nickname order.
const char* const FANTASYNAMES[] = {"BANDITS", "BLUES",    "BRUINS",  "BULLDOGS", "COLONIALS", "DODGERS",
                                    "FLYERS",  "GENERALS", "INDIANS", "KINGS",    "PIRATES",   "RANGERS",
                                    "SHARKS",  "STARS",    "TIGERS",  "TITANS",   "WILDCATS",  "JACKETS"};
static_assert(DEMO_FANTASYTEAMS + sizeof FANTASYNAMES / sizeof FANTASYNAMES[0] == DEMO_ROSTERTEAMS);

std::string demo_word(uint32_t syllables)
{
    std::string word;
    for (uint32_t i = 0; i < syllables; i++)
        word += SYLLABLES[RAND_range(sizeof SYLLABLES / sizeof SYLLABLES[0])];
    return word;
}

// A rating around base: base + 0..spread-1, at most 99.
uint8_t demo_rating(uint32_t base, uint32_t spread)
{
    uint32_t value = base + RAND_range(spread);
    return uint8_t(value > 99 ? 99 : value);
}

void demo_player(RosterPlayer& player, uint32_t index)
{
    // "F. NAME": an initial and a surname, within the 12 characters a name holds.
    // The initial is drawn before the surname: kept in two statements, since
    // the operands of + may be evaluated in either order.
    char initial = char('A' + RAND_range(26));
    std::string surname = demo_word(1 + RAND_range(2));
    player.name = (initial + (". " + surname)).substr(0, 12);
    uint32_t position = player.position & 0x3F;
    bool lineman = position >= 5 && position <= 12;
    player.wgt = uint8_t(lineman ? 120 + RAND_range(60) : 30 + RAND_range(60));
    player.hgt = uint8_t(lineman ? 74 + RAND_range(6) : 69 + RAND_range(8));
    for (uint8_t& rating : player.ratings)
        rating = demo_rating(40, 55);
    player.ratings[19] = uint8_t(1 + RAND_range(40)); // SAL
    player.ratings[20] = uint8_t(1 + RAND_range(12)); // YR
    player.portrait = uint16_t(index % DEMO_PORTRAITS);
}

// The league's own tendencies, varied by team without a draw: covers,
// composite additions, fourth-down aggression and run tendency.
void demo_tendencies(RosterTeam& team, uint32_t t)
{
    team.runcover = static_cast<uint8_t>(20 + t * 7 % 25);
    team.passcover = static_cast<uint8_t>(20 + t * 11 % 25);
    team.defenceadd = static_cast<uint8_t>(100 + t * 13 % 100);
    team.offenceadd = static_cast<uint8_t>(100 + t * 17 % 100);
    team.fourthdown = static_cast<uint8_t>(60 + t * 19 % 120);
    team.runtendency = static_cast<uint8_t>(70 + t * 23 % 50);
}

// Raises the team's salaries one at a time, player by player, until they
// total the payroll (no draws: the rest of the league is as drawn).
void demo_raisepayroll(RosterArchive& archive, const DemoPayroll& raise)
{
    const std::vector<uint16_t>& keys = archive.teams[raise.team].keys;
    uint32_t total = 0;
    for (uint16_t key : keys)
        total += archive.players[key].ratings[19];
    for (size_t n = 0; total < raise.payroll && n < keys.size() * TOPSALARY; n++) {
        uint8_t& salary = archive.players[keys[n % keys.size()]].ratings[19];
        if (salary >= TOPSALARY) continue;
        salary++;
        total++;
    }
}

bool demo_allstars(uint32_t t)
{
    return t == DEMO_ALLSTARS[0] || t == DEMO_ALLSTARS[1];
}

} // namespace

RosterArchive demo_league()
{
    // The game's generator is borrowed and given back as it was.
    uint32_t saved = RAND_getseed();
    RAND_setseed(SEED);
    // The teams with art and their first 45 players are drawn first, and
    // every team and player after them later: growing the roster leaves the
    // names and players of the teams on the field as they are.
    RosterArchive archive = roster_league(DEMO_ROSTERDATE, DEMO_TEAMS, PERTEAM, 0);
    archive.teams.resize(DEMO_ROSTERTEAMS);
    for (uint32_t t = 0; t < DEMO_TEAMS; t++)
        archive.teams[t].name = demo_word(2) + " " + NICKNAMES[t];
    for (uint32_t i = 0; i < archive.players.size(); i++)
        demo_player(archive.players[i], i);
    const uint32_t drawn = static_cast<uint32_t>(archive.players.size());
    for (uint32_t t = DEMO_TEAMS; t < ROSTERED; t++) {
        std::string city = demo_word(2);
        archive.teams[t].name = city + " " + (demo_allstars(t) ? "ALL STARS" : NICKNAMES[t % NICKNAMECOUNT]);
    }
    for (uint32_t t = DEMO_FANTASYTEAMS; t < DEMO_ROSTERTEAMS; t++)
        archive.teams[t].name = FANTASYNAMES[t - DEMO_FANTASYTEAMS];
    // Two conferences of three divisions of five, in the layout the schedule
    // generator's per-team tables fit; the other teams by the same rule as
    // roster_league's.
    for (uint32_t t = 30; t < ROSTERED; t++) {
        archive.teams[t].conference = static_cast<uint8_t>(t / 15 % 2);
        archive.teams[t].division = static_cast<uint8_t>(t % 15 / 5);
    }
    schedule_divisions(archive);
    for (uint32_t t = 0; t < ROSTERED; t++)
        roster_addplayers(archive, t, PERTEAM + t * 5 % EXTRAS);
    roster_addfreeagents(archive, FREEAGENTS);
    for (uint32_t t = 0; t < DEMO_ROSTERTEAMS; t++) {
        RosterTeam& team = archive.teams[t];
        // Each league team its own offensive book (the others the general
        // one, 30) and one of the two defensive fronts.
        team.offencebook = static_cast<uint8_t>(t < 30 ? t : 30);
        team.defencebook = static_cast<uint8_t>(t % 2);
        if (t >= ROSTERED) continue;
        demo_tendencies(team, t);
        for (uint32_t slot : KICKRETURNSLOTS)
            archive.players[team.keys[slot]].position |= KICKRETURNER;
        archive.players[team.keys[PUNTRETURNSLOT]].position |= PUNTRETURNER;
    }
    for (uint32_t i = drawn; i < archive.players.size(); i++)
        demo_player(archive.players[i], i);
    for (const DemoPayroll& raise : DEMO_NEARCAP)
        demo_raisepayroll(archive, raise);
    RAND_setseed(saved);
    return archive;
}

std::vector<uint8_t> demo_roster()
{
    return make_roster(demo_league());
}

std::vector<uint8_t> demo_oldroster()
{
    RosterArchive archive = demo_league();
    archive.date = DEMO_OLDROSTERDATE;
    // Players the newer file moved: a year earlier they played for the other team.
    for (const DemoMove& move : DEMO_MOVES)
        std::swap(archive.teams[move.from].keys[move.slot], archive.teams[move.to].keys[move.slot]);
    // Players the newer file added: a year earlier a veteran of another
    // identity held the slot, and he is gone from the newer file.
    for (const DemoChange& change : DEMO_CHANGES) {
        RosterPlayer& veteran = archive.players[archive.teams[change.team].keys[change.slot]];
        veteran.identity = uint16_t(DEMO_VETERANIDENTITY + change.team);
        veteran.name = "V. VETERAN";
    }
    return make_roster(archive);
}

} // namespace devdata
