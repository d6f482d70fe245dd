// The tournament in the save: a bracket game's set-up (conditions, stadium,
// the chunks written before it), the round trip of the record, and the
// checks that refuse a damaged or crafted record with one report.
#include "tourfixture.h"

#include "frontend/tour.h"
#include "game/records/setup.h"
#include "platform/rand.h"
#include "platform/save.h"

#include <functional>
#include <string>

namespace seasontest {
namespace {

// Takes the log and keeps only the lines of SEAS_load, so other messages cannot disturb the
// comparison. A caller that wants the reports of one load has to empty the log before it.
std::vector<std::string> loadreports()
{
    std::vector<std::string> out;
    for (const std::string& line : HOST_logtaken())
        if (line.find("SEAS_load") != std::string::npos) out.push_back(line);
    return out;
}

// The home teams of the first round's slots (entries 1, 3, 5, 7 play teams
// 1, 3, 5, 7) carry their own stadium and weather chances.
struct HomeTeam {
    uint32_t team;
    // A stadium is played in as given up to 39; both 40 and 200 fall back to 0.
    uint8_t stadium;
    uint8_t wind, rain, snow; // bytes 100, 101, 102
    // Here 0 is fair, 1 rain, 2 wind and 3 snow.
    int16_t weather;          // what the game gets
    int16_t stadiumplayed;
};
// The rows are in slot order, because the test below takes HOMES[s] for slot s. A chance of 255
// always comes up and 0 never does, which makes the weather certain whatever the seed.
const HomeTeam HOMES[] = {
    {1, 12, 255, 255, 0, 1, 12},   // rain first; wind is not drawn once it rains
    {3, 200, 255, 255, 255, 3, 0}, // snow over rain; a stadium past the table is the first
    {5, 39, 255, 0, 0, 2, 39},     // wind only while the weather is still fair
    {7, 40, 0, 0, 0, 0, 0},
};

class TourFile : public TourTest {
protected:
    // The chances must be in the roster before the fixture loads it, hence an override and not a
    // change made in the tests.
    std::vector<uint8_t> roster() override
    {
        devdata::RosterArchive league = devdata::demo_league();
        for (uint32_t t = 0; t < SEAS_POSITIONS; t++) {
            // Splits the league into conferences of 15 and divisions of 5: team 22 is in
            // conference 1, and 22 % 15 = 7 puts it in division 1.
            league.teams[t].conference = static_cast<uint8_t>(t / 15 % 2);
            league.teams[t].division = static_cast<uint8_t>(t % 15 / 5);
        }
        for (const HomeTeam& h : HOMES) {
            league.teams[h.team].stadium = h.stadium;
            league.teams[h.team].weather[0] = h.wind;
            league.teams[h.team].weather[1] = h.rain;
            league.teams[h.team].weather[2] = h.snow;
        }
        return devdata::make_roster(league);
    }
};

TEST_F(TourFile, ABracketGameIsSetUpFromItsHomeTeamAfterTheTournamentIsSaved)
{
    begin(8);
    for (uint32_t s = 0; s < 4; s++) {
        const HomeTeam& h = HOMES[s];
        SCOPED_TRACE(s);
        // The statistics are sealed: a byte changed in place survives a read.
        uint8_t* stats = SAVE_chunkdata("STAT", league);
        ASSERT_NE(stats, nullptr);
        // A different value for each slot, so a chunk left over from the previous pass cannot
        // satisfy the check at the end of the loop.
        stats[100] = static_cast<uint8_t>(40 + s);
        // Makes the expected draws by hand first. Seeding again with the same number lets
        // TOUR_startgame repeat them, and the next number drawn then shows whether it used exactly
        // as many.
        RAND_setseed(100 + s);
        bool night = RAND_range(5) == 0;
        // Rain and snow are drawn each time and wind only if the weather is still fair: rows with
        // weather 1 or 3 use two draws, rows with 0 or 2 use three.
        for (uint32_t n = 0; n < (h.weather == 0 || h.weather == 2 ? 3u : 2u); n++)
            RAND_range(255);
        uint32_t after = RAND_range(1000);
        RAND_setseed(100 + s);
        ASSERT_EQ(TOUR_startgame(s), 1);
        EXPECT_EQ(RAND_range(1000), after) << "the draws: night, rain, snow, and wind only when still fair";
        EXPECT_EQ(GAME_state.night, night ? 1 : 0);
        EXPECT_EQ(GAME_state.weather, h.weather);
        EXPECT_EQ(GAME_state.stadium, h.stadiumplayed);
        EXPECT_EQ(GAME_setup.kind, GAMEKIND_TOURNAMENT);
        // Entry b is in place 0 as the home side. In this field an entry's number is also its team
        // id, so slot 2 has team 5 at home to team 4.
        EXPECT_EQ(GAME_setup.teams[0], h.team) << "entry b at home";
        EXPECT_EQ(GAME_setup.teams[1], h.team - 1) << "entry a visiting";
        EXPECT_EQ(GAME_teams[0].info[98], h.stadium) << "the home team's head is loaded";
        EXPECT_EQ(TOUR_currentgame(), s);

        std::vector<uint8_t> saved(SEAS_RECORDBYTES_ALL);
        // Both save calls return -1 when they succeed. The chunk must already hold the record,
        // since nothing in this test saves it except TOUR_startgame.
        ASSERT_EQ(SAVE_readchunk("SEAS", saved.data(), league, SEAS_RECORDBYTES_ALL), -1);
        EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + TOUR_RECORDBYTES),
                  std::vector<uint8_t>(TOUR_record, TOUR_record + TOUR_RECORDBYTES));
        std::vector<uint8_t> statbytes(60000);
        ASSERT_EQ(SAVE_readchunk("STAT", statbytes.data(), league, static_cast<uint32_t>(statbytes.size())), -1);
        // Finding the changed byte shows that the statistics were written with the tournament.
        EXPECT_EQ(statbytes[100], 40 + s);
    }
    bool nights[2] = {};
    // A night game has one chance in five, so forty seeds are used to see both outcomes.
    for (uint32_t seed = 0; seed < 40; seed++) {
        RAND_setseed(seed * 2654435761u);
        TOUR_startgame(0);
        nights[GAME_state.night & 1] = true;
    }
    EXPECT_TRUE(nights[0] && nights[1]) << "a roll of 5 makes both";
    EXPECT_EQ(TOUR_startgame(4), 0) << "the second round is not paired yet";
    // Slot 15 is past the final of even the largest field, whose last slot is 14.
    EXPECT_EQ(TOUR_startgame(15), 0);
}

TEST_F(TourFile, ASavedTournamentLoadsBackByteForByteAndSetsBothFlags)
{
    begin(16);
    // Ten letters and the terminating zero, the longest name that fits.
    std::memcpy(TOUR_entry(2), "ABCDEFGHIJ", 11);
    play(7, 3);
    SEAS_save();
    std::vector<uint8_t> saved(TOUR_record, TOUR_record + TOUR_RECORDBYTES);
    // Markers, record and team list are all emptied, so whatever is found after the load has come
    // from the chunk.
    SEAS_clearmarkers();
    std::memset(TOUR_record, 0, sizeof TOUR_record);
    TOUR_teams = {};
    // Drops the lines logged so far, so that exactly one report is left to compare.
    HOST_logtaken();
    ASSERT_EQ(SEAS_load(league), 1);
    EXPECT_EQ(loadreports(), std::vector<std::string>{"SEAS_load TOURNAMENT ACCEPTED\n"});
    EXPECT_EQ(std::vector<uint8_t>(TOUR_record, TOUR_record + TOUR_RECORDBYTES), saved);
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKTOURNAMENT);
    // The season's own record stays unmarked: the load must not take the chunk for a season.
    EXPECT_EQ(BYTES_le16(SEAS_record), 0);
    // The team list is not compared with saved bytes but with the entries, from which the load has
    // to rebuild it.
    EXPECT_EQ(TOUR_teams.count, 16);
    for (uint32_t i = 0; i < 16; i++)
        EXPECT_EQ(TOUR_teams.ids[i], TOUR_entryteam(i));
    SEAS_save();
    const uint8_t* chunk = SAVE_chunkdata("SEAS", league);
    EXPECT_EQ(std::vector<uint8_t>(chunk, chunk + TOUR_RECORDBYTES), saved) << "saved again unchanged";
}

TEST_F(TourFile, AHostileTournamentRecordIsRefusedWholeWithOneReport)
{
    begin(8);
    play(7, 3); // slot 0 final, current game 1
    // Sized for the whole chunk, which may be longer than the tournament's record; bytes past the
    // record stay zero.
    std::vector<uint8_t> good(SEAS_RECORDBYTES_ALL);
    std::memcpy(good.data(), TOUR_record, TOUR_RECORDBYTES);
    // Both helpers work on the buffer they are given and not on TOUR_record, so the spoiled copies
    // never touch the live tournament.
    auto entry = [](uint8_t* r, uint32_t i) { return r + TOUR_ENTRIESAT + TOUR_ENTRYBYTES * i; };
    auto slot = [](uint8_t* r, uint32_t s) { return r + TOUR_BRACKETAT + TOUR_SLOTBYTES * s; };
    // The field has 8 entries and only slot 0 is final. Game 7 is therefore past the last slot, 6,
    // and slot 5 cannot know an entry while slots 2 and 3 are open. Slot 9 and entry 12 are
    // outside this field, yet they are checked too. A name filled with Z has no terminating zero,
    // and slot 6 cannot be final without entries.
    const struct {
        // The words that the report must give for the damage.
        const char* field;
        std::function<void(uint8_t*)> spoil;
    } cases[] = {
        {"ENTRY COUNT", [](uint8_t* r) { r[TOUR_COUNTAT] = 12; }},
        {"CURRENT GAME", [](uint8_t* r) { r[TOUR_GAMEAT] = 20; }},
        {"CURRENT GAME", [](uint8_t* r) { r[TOUR_GAMEAT] = 7; }},
        {"CURRENT GAME", [](uint8_t* r) { r[TOUR_GAMEAT] = 4; }}, // its entries not known yet
        {"ENTRY TEAM", [&](uint8_t* r) { entry(r, 3)[TOUR_ENTRYTEAM] = 200; }},
        {"ENTRY TEAM", [&](uint8_t* r) { entry(r, 3)[TOUR_ENTRYTEAM] = entry(r, 6)[TOUR_ENTRYTEAM]; }},
        {"ENTRY NAME", [&](uint8_t* r) { std::memset(entry(r, 5), 'Z', TOUR_NAMEBYTES); }},
        {"ENTRY NAME", [&](uint8_t* r) { std::memset(entry(r, 12), 'Z', TOUR_NAMEBYTES); }},
        {"BRACKET ENTRY", [&](uint8_t* r) { slot(r, 2)[BRACKET_B] = 9; }},
        {"BRACKET ENTRY", [&](uint8_t* r) { slot(r, 5)[BRACKET_A] = 1; }},
        {"BRACKET ENTRY", [&](uint8_t* r) { slot(r, 9)[BRACKET_A] = 0; }},
        {"BRACKET STATE", [&](uint8_t* r) { slot(r, 1)[BRACKET_STATE] = 7; }},
        {"BRACKET STATE", [&](uint8_t* r) { slot(r, 6)[BRACKET_STATE] = 8; }},
        {"QUARTER LENGTH", [](uint8_t* r) { BYTES_putle16(r + TOUR_QUARTERAT, 901); }},
        {"STYLE", [](uint8_t* r) { r[TOUR_STYLEAT] = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts from the good record each time, so a refusal can only come from this one change.
        std::vector<uint8_t> bad = good;
        c.spoil(bad.data());
        ASSERT_EQ(SAVE_writechunk("SEAS", bad.data(), league), -1);
        // Everything is cleared before the load, so a record that was only partly taken would
        // leave marks.
        SEAS_clearmarkers();
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        HOST_logtaken();
        EXPECT_EQ(SEAS_load(league), 0);
        EXPECT_EQ(loadreports(),
                  std::vector<std::string>{"SEAS_load - TOURNAMENT " + std::string(c.field) + " REFUSED\n"});
        EXPECT_EQ(SEAS_activeleague(), 0);
        EXPECT_EQ(BYTES_le16(TOUR_record), 0) << "nothing of it is taken";
    }
    // The edges that pass: a 10-character name, the last current game of the round.
    std::vector<uint8_t> edge = good;
    std::memcpy(entry(edge.data(), 0), "ABCDEFGHIJ", 11);
    // Game 3 is allowed although slots 1 and 2 are unplayed, since its two entries are known.
    edge[TOUR_GAMEAT] = 3;
    ASSERT_EQ(SAVE_writechunk("SEAS", edge.data(), league), -1);
    EXPECT_EQ(SEAS_load(league), 1);

    // A record changed in memory: a game whose entries are not known is not booked.
    TOUR_record[TOUR_GAMEAT] = 4;
    // Slot 4 has just the winner of slot 0 so far. The copy shows that the result changed no byte
    // of the record.
    std::vector<uint8_t> before(TOUR_record, TOUR_record + TOUR_RECORDBYTES);
    HOST_logtaken();
    play(21, 14);
    EXPECT_EQ(std::vector<uint8_t>(TOUR_record, TOUR_record + TOUR_RECORDBYTES), before);
    // The log is taken once and kept, because taking it empties it.
    std::vector<std::string> lines = HOST_logtaken();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TOURNAMENT GAME 4 HAS NO ENTRIES\n"), lines.end());
}

TEST_F(TourFile, MutatedTournamentChunksAreRefusedOrSafeToPlay)
{
    begin(16);
    // Finishes the eight games of the first round and one of the second, so the mutated record has
    // final, paired and empty slots in it. The scores run from 0-5 to 8-5 with a tie in slot 5.
    for (uint32_t s = 0; s < 9; s++)
        play(static_cast<int16_t>(s), 5);
    std::vector<uint8_t> good(SEAS_RECORDBYTES_ALL);
    std::memcpy(good.data(), TOUR_record, TOUR_RECORDBYTES);
    // A fixed seed makes the same mutations on each run, so a failure can be repeated.
    RAND_setseed(92);
    uint32_t accepted = 0;
    for (uint32_t n = 0; n < 10000; n++) {
        std::vector<uint8_t> bad = good;
        // Changes one to four bytes anywhere but in the first two, which hold the record's mark.
        for (uint32_t k = 1 + RAND_range(4); k > 0; k--)
            bad[2 + RAND_range(TOUR_RECORDBYTES - 2)] = static_cast<uint8_t>(RAND_range(256));
        SAVE_writechunk("SEAS", bad.data(), league);
        if (!SEAS_load(league)) continue;
        accepted++;
        // A null pointer means that the check found nothing wrong, so the live record must pass
        // the same test as the chunk.
        ASSERT_EQ(TOUR_checkrecord(TOUR_record), nullptr);
        // What the screens and a game's return ask of an accepted record.
        for (uint32_t s = 0; s < TOUR_SLOTS; s++) {
            // The results do not matter here; the calls only have to come back without reading
            // outside their tables.
            TOUR_winner(s);
            TOUR_entrytotal(TOUR_entryteam(s), TOUR_WINS);
        }
        TOUR_round();
        GAME_state.period = 4;
        TOUR_recordgame();
        // Booking a game may advance the round, and the current game must still be a real slot
        // after that.
        ASSERT_LT(TOUR_currentgame(), TOUR_SLOTS);
    }
    HOST_logtaken();
    // Without this the test would pass even if every mutation were refused and the calls above
    // never ran.
    EXPECT_GT(accepted, 100u) << "the mutations reach the accepted records too";
}

TEST_F(TourFile, ContinuingLandsOnTheScreenTheSetUpFlagsGive)
{
    // The names are asked for first: while they are not accepted, the teams flag makes no
    // difference.
    const struct {
        uint8_t names, teams;
        const ScreenDescriptor* screen;
    } cases[] = {{0, 0, &FE_tourneynamesscreen},
                 {0, 1, &FE_tourneynamesscreen},
                 {1, 0, &FE_tourneyteamsscreen},
                 {1, 1, &FE_tournamentmenuscreen}};
    for (const auto& c : cases) {
        TOUR_namesaccepted = c.names;
        TOUR_teamsaccepted = c.teams;
        EXPECT_EQ(TOUR_resumescreen(), c.screen) << int(c.names) << int(c.teams);
    }
    // A loaded file sets both.
    TOUR_namesaccepted = TOUR_teamsaccepted = 0;
    // Both flags were just cleared, so reaching the menu proves that this call sets the two of
    // them.
    TOUR_setstartflags();
    EXPECT_EQ(TOUR_resumescreen(), &FE_tournamentmenuscreen);
}

} // namespace
} // namespace seasontest
