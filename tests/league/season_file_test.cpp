// The season record in the save: a byte-for-byte round trip, the checks
// that refuse a damaged or crafted record with one report, the season data
// a game reads at set-up, and the player and team ratings.
#include "game/team.h"
#include "league/rating.h"
#include "platform/rand.h"
#include "pythonreader.h"
#include "seasonfixture.h"

namespace seasontest {
namespace {

std::vector<std::string> refusals()
{
    std::vector<std::string> out;
    for (const std::string& line : HOST_logtaken())
        if (line.find("SEAS_load") != std::string::npos) out.push_back(line);
    return out;
}

TEST_F(SeasonTest, ASavedSeasonLoadsBackWithItsUnfinishedGamesReset)
{
    slotof(0, 0)[SLOT_STATE] = (1 << 4) | 4; // being revealed
    slotof(0, 0)[SLOT_HOMESCORE] = 9;
    slotof(0, 1)[SLOT_STATE] = (1 << 4) | SLOT_FINAL;
    slotof(0, 1)[SLOT_HOMESCORE] = 17;
    SEAS_record[SEAS_USERFLAGSAT + 4] = 1;
    std::vector<uint8_t> saved(SEAS_record, SEAS_record + SEAS_RECORDBYTES_ALL);
    SEAS_save();
    const uint8_t* chunk = SAVE_chunkdata("SEAS", league);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk, chunk + SEAS_RECORDBYTES_ALL), saved) << "byte for byte";

    SEAS_clearmarkers();
    EXPECT_EQ(SEAS_activeleague(), 0);
    EXPECT_EQ(FE_saveslot, slot) << "the settings slot without a league";
    HOST_logtaken();
    EXPECT_EQ(SEAS_load(league), 1);
    EXPECT_EQ(refusals(), std::vector<std::string>{"SEAS_load SEASON ACCEPTED\n"});
    EXPECT_EQ(FE_saveslot, league);
    EXPECT_EQ(SEAS_activeleague(), SEAS_MARKSEASON);
    EXPECT_EQ(SEAS_record[SEAS_LOADEDAT], SEAS_LOADEDMARK);
    EXPECT_EQ(slotof(0, 0)[SLOT_STATE], 1 << 4) << "state 4 back to 0, kind kept";
    EXPECT_EQ(slotof(0, 0)[SLOT_HOMESCORE], 0);
    EXPECT_EQ(slotof(0, 1)[SLOT_HOMESCORE], 17) << "a final game stays";
    EXPECT_EQ(SEAS_record[SEAS_USERFLAGSAT + 4], 1);
    EXPECT_EQ(SEAS_leagueteams.count, 30);
}

TEST_F(SeasonTest, AHostileSeasonRecordIsRefusedWithOneReport)
{
    SEAS_save();
    std::vector<uint8_t> good(SAVE_chunkdata("SEAS", league), SAVE_chunkdata("SEAS", league) + SEAS_RECORDBYTES_ALL);
    uint16_t players = static_cast<uint16_t>(ROSTER_fileheader()->players);
    const struct {
        const char* field;
        std::function<void(uint8_t*)> spoil;
    } cases[] = {
        {"WEEK", [](uint8_t* r) { r[SEAS_WEEKAT] = 30; }},
        {"WEEK", [](uint8_t* r) { r[SEAS_KINDAT] = 1, r[SEAS_WEEKAT] = 21; }},
        {"KIND", [](uint8_t* r) { r[SEAS_KINDAT] = 2; }},
        {"QUARTER LENGTH", [](uint8_t* r) { BYTES_putle16(r + SEAS_QUARTERAT, 59); }},
        {"STYLE", [](uint8_t* r) { r[SEAS_STYLEAT] = 3; }},
        {"TEAM LIST", [](uint8_t* r) { r[SEAS_TEAMLISTAT + 5] = 200; }},
        {"TEAM LIST", [](uint8_t* r) { r[SEAS_TEAMLISTAT + 5] = 4; }},
        {"USER FLAGS", [](uint8_t* r) { r[SEAS_USERFLAGSAT + 2] = 2; }},
        {"SEEDS", [](uint8_t* r) { r[SEAS_SEEDSAT + 9] = 31; }},
        {"SCHEDULE STATE", [](uint8_t* r) { r[SEAS_SCHEDULEAT + 6 * 3 + SLOT_STATE] = 0x1C; }},
        {"SCHEDULE TEAMS", [](uint8_t* r) { r[SEAS_SCHEDULEAT + SLOT_VISITORS] = 30; }},
        {"SCHEDULE TEAMS", [](uint8_t* r) { r[SEAS_SCHEDULEAT + SLOT_VISITORS] = r[SEAS_SCHEDULEAT]; }},
        {"SCHEDULE TEAMS",
         [](uint8_t* r) { r[SEAS_SCHEDULEAT + 90 * 21] = 200, r[SEAS_SCHEDULEAT + 90 * 21 + 1] = 94; }},
        {"HONOURS", [&](uint8_t* r) { BYTES_putle16(r + SEAS_OFFWEEKAT + 4, players); }},
        {"HONOURS", [](uint8_t* r) { BYTES_putle16(r + SEAS_DEFWEEKAT, 0x8000 | 128); }},
        {"HONOUR TEAMS", [](uint8_t* r) { r[SEAS_DEFWEEKAT + POW_TEAMSAT + 2] = 200; }},
        {"MVP", [&](uint8_t* r) { BYTES_putle16(r + SEAS_MVPAT, players + 1); }},
        {"MAGIC", [](uint8_t* r) { std::memset(r, 0, SEAS_RECORDBYTES_ALL); }},
        {"TOURNAMENT ENTRY COUNT", [](uint8_t* r) { BYTES_putle16(r, SEAS_MARKTOURNAMENT); }},
        {"FANTASY TEAM COUNT", [](uint8_t* r) { BYTES_putle16(r, SEAS_MARKFANTASY); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<uint8_t> bad = good;
        c.spoil(bad.data());
        ASSERT_EQ(SAVE_writechunk("SEAS", bad.data(), league), -1);
        SEAS_clearmarkers();
        HOST_logtaken();
        EXPECT_EQ(SEAS_load(league), 0);
        EXPECT_EQ(refusals(), std::vector<std::string>{"SEAS_load - " + std::string(c.field) + " REFUSED\n"});
        EXPECT_EQ(SEAS_activeleague(), 0);
    }
    // The edges that pass: week 21, the deleted player, none, a created player.
    std::vector<uint8_t> edge = good;
    edge[SEAS_WEEKAT] = 21;
    BYTES_putle16(edge.data() + SEAS_OFFWEEKAT, ROSTER_DELETEDKEY);
    BYTES_putle16(edge.data() + SEAS_OFFWEEKAT + 2, 0x8000 | 127);
    BYTES_putle16(edge.data() + SEAS_MVPAT, static_cast<uint16_t>(players - 1));
    ASSERT_EQ(SAVE_writechunk("SEAS", edge.data(), league), -1);
    EXPECT_EQ(SEAS_load(league), 1);
    // A missing chunk leaves no season, without a report.
    HOST_logtaken();
    EXPECT_EQ(SEAS_load(slot), 0);
    EXPECT_TRUE(refusals().empty());
    EXPECT_EQ(SEAS_teamrecord(0), nullptr);
}

// A saved season file read by a reader of its own: the built-in schedule and
// a week of known scores in the standings, and the matchup screen's per-game
// points from the same record.
TEST_F(SeasonTest, TheSavedFileHoldsTheScheduleAndTheWeeksPoints)
{
    const uint8_t scores[15][2] = {{21, 14}, {10, 10}, {3, 27},  {35, 0}, {14, 17}, {7, 6},  {20, 13}, {24, 3},
                                   {0, 9},   {31, 28}, {17, 10}, {6, 6},  {13, 20}, {42, 7}, {16, 19}};
    for (uint32_t s = 0; s < 15; s++) {
        uint8_t* slot = slotof(0, s);
        slot[SLOT_HOMESCORE] = scores[s][0];
        slot[SLOT_VISITORSCORE] = scores[s][1];
        slot[SLOT_STATE] = static_cast<uint8_t>((slot[SLOT_STATE] & 0xF0) | SLOT_COMPLETE);
    }
    SEAS_applyresults();
    SEAS_save();
    SaveWriteRequest request;
    SAVE_initrequest(&request, "WEEK1.SEA0", league);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_seasonlayout, 0), SAVE_DONE);
    leaguetest::Lines lines = leaguetest::readwithpython("seasonchunk.py", dir / "game" / "save" / "WEEK1.SEA0");
    if (lines.empty()) GTEST_SKIP() << "python3 is not available";
    for (const auto& [what, values] : lines)
        ASSERT_NE(what.rfind("error", 0), 0u) << what;
    using V = std::vector<long>;
    EXPECT_EQ(lines["season magic"], (V{0xA55A, 300, 0, 0}));
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++) {
        const V& schedule = lines["schedule " + std::to_string(p)];
        ASSERT_EQ(schedule.size(), 5u);
        EXPECT_EQ(schedule[0], 16) << p << ": games";
        EXPECT_EQ(schedule[1], 8) << p << ": home games";
        EXPECT_EQ(schedule[2], 1) << p << ": weeks off";
        EXPECT_GE(schedule[3], 2) << p;
        EXPECT_LE(schedule[3], 8) << p;
        EXPECT_EQ(schedule[4], 1) << p << ": games in one week";
    }
    for (uint32_t s = 0; s < 15; s++) {
        uint32_t home = slotof(0, s)[SLOT_HOME], visitors = slotof(0, s)[SLOT_VISITORS];
        const V& h = lines["standing " + std::to_string(home)];
        const V& v = lines["standing " + std::to_string(visitors)];
        ASSERT_EQ(h.size(), 11u);
        EXPECT_EQ(h[9], scores[s][0]) << home << ": points for at +9";
        EXPECT_EQ(h[10], scores[s][1]) << home << ": points against at +11";
        EXPECT_EQ(v[9], scores[s][1]) << visitors;
        EXPECT_EQ(v[10], scores[s][0]) << visitors;
        long wins = scores[s][0] > scores[s][1], ties = scores[s][0] == scores[s][1];
        EXPECT_EQ(h[0], wins) << home;
        EXPECT_EQ(h[2], ties) << home;
    }
}

// Mutated records, resealed so that the checksum passes: each is refused or
// accepted, and an accepted one plays on without a fault.
TEST_F(SeasonTest, MutatedSeasonRecordsAreRefusedOrPlaySafely)
{
    SEAS_save();
    std::vector<uint8_t> good(SAVE_chunkdata("SEAS", league), SAVE_chunkdata("SEAS", league) + SEAS_RECORDBYTES_ALL);
    RAND_setseed(1234);
    uint32_t accepted = 0;
    for (int32_t n = 0; n < 10000; n++) {
        std::vector<uint8_t> bad = good;
        uint32_t changes = 1 + RAND_range(4);
        for (uint32_t i = 0; i < changes; i++)
            bad[RAND_range(SEAS_RECORDBYTES_ALL)] = static_cast<uint8_t>(RAND_range(256));
        ASSERT_EQ(SAVE_writechunk("SEAS", bad.data(), league), -1);
        SEAS_clearmarkers();
        if (SEAS_load(league) == 0) continue;
        accepted++;
        uint8_t game[6];
        SEAS_playweek(game, RAND_range(16));
        SEAS_advanceweek();
    }
    HOST_logtaken();
    EXPECT_GT(accepted, 0u);
    EXPECT_LT(accepted, 10000u);
}

TEST_F(SeasonTest, AGameCopiesItsWeekSettledAgainstTheUsersKickOffGroup)
{
    SEAS_record[SEAS_USERFLAGSAT + 9] = 1; // 9-5/2 in slot 9
    SEAS_markusergames();
    simrows[10][1] = 1; // slot 10 reads as a game done before
    uint8_t game[6];
    ASSERT_EQ(SEAS_playweek(game, 0), 1u);
    SEAS_save();
    GAME_setup.kind = GAMEKIND_SEASON;
    SEAS_gamesetup();
    const uint8_t* copy = SEAS_weekgames();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SEAS_gameweek(), 0);
    auto status = [&](uint32_t s) { return copy[6 * s + SLOT_STATE]; };
    EXPECT_EQ(status(0), (1 << 4) | SLOT_FINAL) << "an earlier group is kept";
    EXPECT_EQ(status(9), 0) << "the user's game";
    EXPECT_EQ(status(10), (2 << 4) | SLOT_COMPLETE) << "flagged 1";
    EXPECT_EQ(status(11), (2 << 4) | 2) << "runs beside the user's game";
    EXPECT_EQ(copy[6 * 11 + SLOT_HOMESCORE] + copy[6 * 11 + SLOT_VISITORSCORE], 0);
    EXPECT_EQ(status(13), 0) << "a later group";
    EXPECT_EQ(SEAS_franchiseteam(0x1234), 0x12FFu);
    SEAS_gameteardown();

    // A fantasy game's week is byte 3 of the chunk; it keeps no copy.
    SAVE_chunkdata("SEAS", league)[DRAFT_WEEKAT] = 5;
    SAVE_sealchunk("SEAS", league);
    GAME_setup.kind = 6;
    SEAS_gamesetup();
    EXPECT_EQ(SEAS_gameweek(), 5);
    EXPECT_EQ(SEAS_weekgames(), nullptr);
    GAME_setup.kind = 0;
    SEAS_gamesetup();
    EXPECT_EQ(SEAS_gameweek(), 5) << "another kind keeps the last week";
    // Outside the active list a side has no decisions and no records.
    GAME_teams[0].info[TEAM_BYTE] = 30;
    EXPECT_EQ(SEAS_teamdecisions(0), 0u);
    EXPECT_EQ(SEAS_playerseasonrecord(0, 0), nullptr);
    GAME_teams[0] = InGameTeam{};
}

// A record whose rating for its group is exactly rating: one of the
// positions, all its ratings one value and AWR another, found by search.  A
// returner (position byte 23 with the kick returner bit) rates by his return
// attributes in the returners' window.
void playerrating(uint8_t* record, const std::vector<uint8_t>& positions, uint16_t rating)
{
    for (uint8_t position : positions)
        for (uint32_t v = 0; v < 256; ++v)
            for (uint32_t awr = 0; awr < 256; ++awr) {
                std::memset(record, 0, ROSTER_PLAYERBYTES);
                record[PLAYER_POSITION] = position;
                std::memset(record + PLAYER_RATINGS, static_cast<int>(v), 23);
                record[PLAYER_RATINGS + 6] = static_cast<uint8_t>(awr);
                bool returner = (position & PLAYER_KICKRETURNER) != 0;
                if (returner && awr != v) continue;
                uint16_t got = returner ? ROSTER_scalerating(PLAYER_KICKRETURNER, static_cast<int32_t>(v))
                                        : ROSTER_overallrating(record, 0, ROSTER_OVERALL);
                if (got == rating) return;
            }
    ADD_FAILURE() << "no player rates " << rating;
}

// Side 0's players: one counted player each for the offence, the defence and
// the special teams at these ratings (0-255), every other slot empty.
void fillratings(uint16_t offence, uint16_t defence, uint16_t special)
{
    InGameTeam& team = GAME_teams[0];
    for (auto& record : team.players)
        record[PLAYER_POSITION] = PLAYER_NOPOSITION;
    playerrating(team.players[0], {POS_QB, POS_HB, POS_FB, POS_WR, POS_TE, POS_LT}, offence);
    playerrating(team.players[1], {POS_LE, POS_LOLB, POS_LCB}, defence);
    playerrating(team.players[2], {POS_K, 23 | PLAYER_KICKRETURNER}, special);
}

TEST(Ratings, OverallRatingsAndTeamBars)
{
    uint8_t records[2][ROSTER_PLAYERBYTES] = {};
    const struct {
        uint8_t position, value;
        uint16_t rating;
    } overall[] = {{POS_QB, 224, 255}, {POS_QB, 128, 128}, {POS_QB, 32, 0},   {POS_HB, 144, 128},
                   {POS_K, 224, 255},  {POS_LT, 174, 192}, {POS_SS, 132, 128}};
    for (const auto& c : overall) {
        std::memset(records[1] + PLAYER_RATINGS, c.value, 23);
        records[1][PLAYER_POSITION] = c.position;
        EXPECT_EQ(ROSTER_overallrating(records[0], 1, ROSTER_OVERALL), c.rating)
            << int(c.position) << " " << int(c.value);
    }
    records[0][PLAYER_WGT] = 80;
    records[0][PLAYER_RATINGS + 5] = 66;
    EXPECT_EQ(ROSTER_overallrating(records[0], 0, 0), 225) << "weight + 145";
    EXPECT_EQ(ROSTER_overallrating(records[0], 0, 5), 66);
    EXPECT_EQ(ROSTER_scalerating(PLAYER_KICKRETURNER, 216), 255) << "the returners' window";

    // The bars read the side's records: one counted player of the offence, of
    // the defence and of the special teams, each rating 0 up to 102, 1 at 104,
    // 2 at 105, 12 at 118, 13 at 119, 50 at 166 and 100 from 230.
    const struct {
        uint16_t offence, defence, special; // overall ratings, giving team ratings
        int32_t kind;
        uint32_t bar;
    } bars[] = {{230, 0, 0, 1, 76},     {0, 230, 0, 2, 76},    {0, 0, 230, 3, 76},
                {104, 0, 104, 0, 0},    {0, 105, 104, 0, 0},   {104, 104, 104, 0, 0},
                {230, 230, 230, 0, 76}, {166, 166, 166, 4, 0}, {166, 166, 166, 1, 38}};
    for (const auto& c : bars) {
        fillratings(c.offence, c.defence, c.special);
        EXPECT_EQ(TEAM_ratingbar(0, c.kind), c.bar) << c.offence << " " << c.defence << " " << c.special;
    }
    // The overall rounds up at a remainder of 4: (3 x 10 + 3 x 0 + 5) = 35 = 5 x 7,
    // 36 = 5 x 7 + 1 keeps 5, 39 = 5 x 7 + 4 gives 6.
    fillratings(119, 0, 0); // offence 13: 39
    EXPECT_EQ(TEAM_ratingbar(0, 0), 6u * 10 / 13);
    fillratings(118, 0, 105); // offence 12, special teams 2: 38, remainder 3
    EXPECT_EQ(TEAM_ratingbar(0, 0), 5u * 10 / 13);
    GAME_teams[0] = InGameTeam{};

    // A bar's length moves the edge it grows from; the other three stay.
    BarRect bar = {100, 20, 180, 30};
    TEAM_setbarlength(&bar, 76, 0);
    EXPECT_EQ((std::vector<int32_t>{bar.left, bar.top, bar.right, bar.bottom}),
              (std::vector<int32_t>{100, 20, 176, 30}));
    bar = {100, 20, 180, 30};
    TEAM_setbarlength(&bar, 77, 1);
    EXPECT_EQ((std::vector<int32_t>{bar.left, bar.top, bar.right, bar.bottom}),
              (std::vector<int32_t>{103, 20, 180, 30}));
}

} // namespace
} // namespace seasontest
