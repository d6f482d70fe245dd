// The front office's rules on a small league: trades, signings, releases,
// created players, deletions and reorders, each refusal its box and no change.
#include "frontend/frontoffice.h"
#include "frontend/helpers.h"
#include "game/injury.h"
#include "game/options.h"
#include "league/office.h"
#include "league/rostereditsint.h"
#include "league/season.h"
#include "platform/rand.h"
#include "statfixture.h"

#include <functional>
#include <map>

namespace {

using namespace stattest;

// The 32 players every team needs for its position minimums.
constexpr uint8_t BASE[] = {POS_QB,  POS_QB,  POS_HB,  POS_HB,  POS_FB,   POS_WR,   POS_WR,   POS_WR,
                            POS_WR,  POS_TE,  POS_TE,  POS_LT,  POS_LG,   POS_C,    POS_RG,   POS_RT,
                            POS_LE,  POS_RE,  POS_DT,  POS_DT,  POS_LOLB, POS_LILB, POS_RILB, POS_ROLB,
                            POS_LCB, POS_LCB, POS_RCB, POS_RCB, POS_FS,   POS_SS,   POS_K,    POS_P};
// Counts the entries because each is one byte wide. It is also the first slot after the base,
// where a team's extra players begin.
constexpr uint32_t BASECOUNT = sizeof BASE;
constexpr uint32_t SALSLOT = 19; // SAL among the ratings after HGT

// ALPHA: the base and 9 wide receivers (41, salary 10 each, its FB 30);
// BETA: the base and 8 halfbacks (40, salary 37 each, its FB 20); GAMMA 55
// players; free agents F0 (salary 50), F1 (salary 3).
struct League {
    devdata::RosterArchive archive;
    // The key of each team's first player and of F0. Players are added one after another, so a
    // team's slot n has the key of its first player plus n, and F1 is free0 + 1.
    uint16_t alpha0 = 0, beta0 = 0, gamma0 = 0, free0 = 0;
};

// Builds the same league at each call, so the fixture can build it twice and rely on equal keys.
// The payrolls follow from the salaries: ALPHA 40 * 10 + 30 = 430, BETA 39 * 37 + 20 = 1,463,
// GAMMA 55.
League office_league()
{
    League l;
    devdata::RosterArchive& a = l.archive;
    a.date = 300;
    // Returns the new player's index in the archive, which serves as his key. The size is read
    // before the push, so it equals that index; jerseys run from 1 to 99 and start over, while
    // identities stay distinct.
    auto add = [&](uint8_t position, uint8_t salary, const std::string& name) {
        devdata::RosterPlayer p;
        p.name = name;
        p.jersey = static_cast<uint8_t>(1 + a.players.size() % 99);
        p.position = position;
        p.identity = static_cast<uint16_t>(900 + a.players.size());
        p.ratings[SALSLOT] = salary;
        a.players.push_back(p);
        return static_cast<uint16_t>(a.players.size() - 1);
    };
    // Players are named by team letter and slot, such as A4 for ALPHA's fullback and AX0 for its
    // first extra, and the message boxes are checked against these names. GAMMA's 32 + 23 players
    // fill all 55 slots.
    auto team = [&](const std::string& name, uint8_t extra, uint32_t extras, uint8_t salary, uint8_t fbsalary) {
        devdata::RosterTeam t{name, 0, 0, {}};
        for (uint32_t i = 0; i < BASECOUNT; i++)
            t.keys.push_back(
                add(BASE[i], BASE[i] == POS_FB ? fbsalary : salary, name.substr(0, 1) + std::to_string(i)));
        for (uint32_t i = 0; i < extras; i++)
            t.keys.push_back(add(extra, salary, name.substr(0, 1) + "X" + std::to_string(i)));
        a.teams.push_back(t);
        return t.keys[0];
    };
    l.alpha0 = team("ALPHA", POS_WR, 9, 10, 30);
    l.beta0 = team("BETA", POS_HB, 8, 37, 20);
    l.gamma0 = team("GAMMA", POS_DT, 23, 1, 1);
    // The free agents must be added after the last team, because the archive marks them by their
    // first index and a count.
    l.free0 = add(POS_QB, 50, "F0");
    add(POS_WR, 3, "F1");
    a.freeagents = 2;
    a.firstfreeagent = l.free0;
    return l;
}

// Slots of the base roster.
constexpr uint32_t QB1 = 1, HB0 = 2, FB = 4, WR0 = 5, EXTRA0 = BASECOUNT;

// Injury number by player key, read by fakeinjury. It lies outside the fixture because the office
// calls a plain function that knows nothing of the test object.
std::map<int32_t, int32_t> injuries;
// Stands in for the season's look-up. Field 0 gives the number set by the test, other fields of an
// injured player give 0, and a player not in the map gives OFFICE_NOINJURY for whichever field is
// asked.
int32_t fakeinjury(int32_t key, int32_t field)
{
    auto found = injuries.find(key);
    return found == injuries.end() ? static_cast<int32_t>(OFFICE_NOINJURY) : field == 0 ? found->second : 0;
}

// Runs the office functions on the small league with an active season. OFFICE_loadside copies a
// team into GAME_teams, where a test may change salaries; the office then judges those copies and
// writes its results to the roster edits and the season records. Answers to message boxes are
// scripted before the call and the texts collected by boxes() afterwards. A refusal is proved by
// comparing rost() and stat() from before and after.
class OfficeTest : public StatTest {
protected:
    devdata::RosterArchive league() const override { return office_league().archive; }
    void SetUp() override
    {
        StatTest::SetUp();
        if (HasFatalFailure()) return;
        ids = office_league();
        injuries.clear();
        // Sends the office's injury questions to the map above, so a test can injure a player
        // without touching the season's list.
        OFFICE_injuryfield = fakeinjury;
        GAME_options = {};
        FO_rostermode = 0;
        STAT_setleaguemode(STATMODE_SEASON);
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
        // Empties the whole schedule, so no team counts as having played until a test places a
        // game with play().
        for (uint32_t w = 0; w < SEAS_WEEKS; w++)
            for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++)
                SEAS_weekslot(w, s)[SLOT_HOME] = SEAS_weekslot(w, s)[SLOT_VISITORS] = SLOT_NOTEAM;
    }
    // The injury hook, the options, roster mode and the season mark are globals that outlive the
    // test, so they are put back before the base fixture closes down.
    void TearDown() override
    {
        OFFICE_injuryfield = INJ_getseasoninjury;
        GAME_options = {};
        FO_rostermode = 0;
        SEAS_record[SEAS_MAGICAT] = SEAS_record[SEAS_MAGICAT + 1] = 0;
        StatTest::TearDown();
    }

    // A trade of ALPHA's slot a for BETA's slot b, ready for the check.
    TradeState trade(uint32_t a, uint32_t b, uint16_t teama = 0, uint16_t teamb = 1)
    {
        // Loads both sides afresh, so salaries and other changes to GAME_teams have to be made
        // after this call. The slots a and b are positions in the two loaded teams.
        OFFICE_loadside(0, teama);
        OFFICE_loadside(1, teamb);
        TradeState t = {};
        t.stage = 1;
        t.team[0] = teama, t.team[1] = teamb;
        t.player[0] = static_cast<uint16_t>(a), t.player[1] = static_cast<uint16_t>(b);
        t.shown = 1;
        return t;
    }
    // The texts of the boxes shown since the last call.
    static std::string boxes()
    {
        // Reading takes the texts away. Tests that do not care about a box still call this, so
        // that it cannot turn up in a later check.
        std::string all;
        for (const std::string& b : HOST_msgboxtaken())
            all += b + "|";
        return all;
    }
    static std::vector<uint8_t> rost() { return {ROSTER_editsdata(), ROSTER_editsdata() + ROSTER_EDITBYTES}; }
    static std::vector<uint8_t> stat() { return {STAT_chunk(), STAT_chunk() + STAT_CHUNKBYTES}; }
    // Rows follow the league's team list, with 55 two-byte keys each. Row 1, slot 40 is key 1 * 55
    // + 40 = 95, which lies 190 bytes past EDITS_KEYS.
    static uint16_t rowkey(uint32_t row, uint32_t slot)
    {
        return BYTES_le16(ROSTER_editsdata() + EDITS_KEYS + 2 * (row * ROSTER_SLOTS + slot));
    }
    // A season record marked with its player's key, to follow it.
    void markrecord(uint32_t row, uint32_t slot, int16_t mark)
    {
        BYTES_putle16(record(row * ROSTER_SLOTS + slot) + 2, static_cast<uint16_t>(mark));
        STAT_seal();
    }
    int16_t recordmark(uint32_t row, uint32_t slot) { return field(row * ROSTER_SLOTS + slot, 2); }
    // Places one game in the schedule. Calling it with SLOT_NOTEAM twice takes the game away
    // again.
    void play(uint32_t week, uint8_t home, uint8_t visitors, uint8_t state, uint32_t s = 0)
    {
        uint8_t* slot = SEAS_weekslot(week, s);
        slot[SLOT_HOME] = home, slot[SLOT_VISITORS] = visitors, slot[SLOT_STATE] = state;
    }

    League ids;
};

TEST_F(OfficeTest, TradeRulesRefuseInTheirOrderAndChangeNothing)
{
    struct Case {
        const char* name;
        uint32_t a, b;
        uint16_t teamb;
        std::function<void()> setup;
        const char* box; // the refusal's first line
    };
    // Each case breaks a rule for the same pair of teams, apart from the first, which trades
    // within ALPHA. The last two break a position minimum: ALPHA has one fullback and two
    // quarterbacks, so giving one for a halfback leaves it short.
    const Case cases[] = {
        {"same team", WR0, HB0, 0, [] {}, "CANNOT TRADE PLAYERS TO THE SAME"},
        {"both played, refused before the cap", WR0, HB0, 1,
         [this] {
             play(0, 0, 1, SLOT_FINAL);
             GAME_options.salarycap = 1;
         },
         "CANNOT TRADE OR RELEASE"},
        {"one played", WR0, HB0, 1, [this] { play(0, 1, 2, 3); }, "PLAYED IN THE CURRENT WEEK."},
        // ALPHA's fullback at 255 for BETA's halfback (37) takes BETA from 1,463 to 1,681.
        {"over the cap", FB, EXTRA0, 1,
         [] {
             GAME_options.salarycap = 1;
             GAME_teams[0].players[FB][PLAYER_SAL] = 255;
         },
         "SALARY CAP EXCEEDED, CANNOT"},
        {"an injured player", WR0, HB0, 1, [] { injuries[GAME_teams[1].keys[HB0]] = 3; },
         "CANNOT TRADE AN INJURED PLAYER."},
        {"the only fullback for a halfback", FB, EXTRA0, 1, [] {}, "ONE FULLBACK"},
        {"the second quarterback for a halfback", QB1, EXTRA0, 1, [] {}, "TWO QUARTERBACKS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TradeState t = trade(c.a, c.b, 0, c.teamb);
        // Runs after the sides are loaded, since some cases change the loaded copies, and before
        // the snapshots, so that its own effects are not taken for those of the trade.
        c.setup();
        std::vector<uint8_t> edits = rost(), season = stat();
        EXPECT_EQ(TRADE_checkandexecute(&t), 0);
        EXPECT_NE(boxes().find(c.box), std::string::npos);
        EXPECT_EQ(rost(), edits);
        EXPECT_EQ(stat(), season);
        // Stage 1 is kept on a refusal, so the trade screen is still ready for another choice; a
        // completed trade sets it to 0.
        EXPECT_EQ(t.stage, 1);
        // Undoes what the case set up, as the options, the injuries and the schedule are shared by
        // the cases that follow.
        GAME_options = {};
        injuries.clear();
        play(0, SLOT_NOTEAM, SLOT_NOTEAM, 0);
    }
}

TEST_F(OfficeTest, TradeAnsweredYesSwapsKeysPositionsAndSeasonRecordsAndNoLeavesAll)
{
    // A fullback for a fullback skips the minimums; with the cap off the payrolls are not looked at.
    GAME_options.salarycap = 0;
    TradeState t = trade(FB, FB, 0, 1);
    // Would put BETA over the cap, at 1,463 - 20 + 255 = 1,698, if the payrolls were looked at.
    GAME_teams[0].players[FB][PLAYER_SAL] = 255;
    std::vector<uint8_t> edits = rost(), season = stat();
    // The answer is queued before the call, because the question is asked and answered inside it.
    HOST_msgboxscript({HOST_IDNO});
    EXPECT_EQ(TRADE_checkandexecute(&t), 0);
    EXPECT_NE(boxes().find("TRADE A4 FOR B4?"), std::string::npos);
    EXPECT_EQ(rost(), edits);
    EXPECT_EQ(stat(), season);
    EXPECT_EQ(t.stage, 1);

    t = trade(FB, FB, 0, 1);
    // The keys are noted before the trade, since they are compared with the edits after it. The
    // marks 111 and 222 show whether each season record went along with its player.
    uint16_t a = GAME_teams[0].keys[FB], b = GAME_teams[1].keys[FB];
    markrecord(0, FB, 111);
    markrecord(1, FB, 222);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(TRADE_checkandexecute(&t), 1);
    boxes();
    EXPECT_EQ(rowkey(0, FB), b);
    EXPECT_EQ(rowkey(1, FB), a);
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + FB], POS_FB);
    EXPECT_EQ(recordmark(0, FB), 222);
    EXPECT_EQ(recordmark(1, FB), 111);
    EXPECT_EQ(t.stage, 0);
    EXPECT_EQ(t.shown, 0);
    EXPECT_EQ(FO_team, 0);

    // A receiver for a halfback, neither team at its minimum: the position bytes go with the players.
    t = trade(EXTRA0, EXTRA0, 0, 1);
    a = GAME_teams[0].keys[EXTRA0], b = GAME_teams[1].keys[EXTRA0];
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(TRADE_checkandexecute(&t), 1);
    boxes();
    EXPECT_EQ(rowkey(0, EXTRA0), b);
    EXPECT_EQ(rowkey(1, EXTRA0), a);
    // Row 0 now holds a halfback in the slot where it had a receiver, and row 1, which starts
    // ROSTER_SLOTS bytes further on, the reverse. Without this the slot would show the new player
    // at the old one's position.
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + EXTRA0], POS_HB);
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + ROSTER_SLOTS + EXTRA0], POS_WR);
}

TEST_F(OfficeTest, RosterModeSkipsPlayedAndInjuryRulesAndWritesTheEditsBackOnLeaving)
{
    STAT_setleaguemode(STATMODE_GAME);
    FO_launch(1);
    // A finished game in the current week, a week past the deadline and, below, an injured player:
    // each would stop the trade in a season, and none may do so in roster mode.
    play(0, 0, 1, SLOT_FINAL);
    GAME_options.tradedeadline = 1;
    SEAS_record[SEAS_WEEKAT] = 9;
    TradeState t = trade(WR0, WR0 + 1, 0, 1);
    injuries[GAME_teams[0].keys[WR0]] = 2;
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(TRADE_checkandexecute(&t), 1);
    EXPECT_NE(boxes().find("TRADE"), std::string::npos);
    EXPECT_TRUE(FO_itemenabled(FO_CUSTOMTEAMS));

    // Leaving writes the edits back into the current save slot.
    std::vector<uint8_t> edits = rost();
    // Leaving also unloads the edits, so the copy to compare with is taken first and the saved
    // chunk is read straight from the slot.
    FO_leave();
    EXPECT_FALSE(ROSTER_editsloaded());
    std::vector<uint8_t> saved(ROSTER_EDITBYTES);
    EXPECT_EQ(SAVE_readchunk(EDITS_TAG, saved.data(), FE_saveslot, ROSTER_EDITBYTES), -1);
    EXPECT_EQ(saved, edits);
    // Opens the edits again for what follows, as the item check and the fixture's end come after
    // this.
    ROSTER_useedits(1, FE_saveslot);
    FO_rostermode = 0;
    EXPECT_FALSE(FO_itemenabled(FO_CUSTOMTEAMS));
}

// A fresh save's edits hold no team's row: roster mode lays the file's
// rosters into them (keys and positions), so that its screens show the
// teams' players and a trade goes through; rows already laid are kept.
TEST_F(OfficeTest, RosterModeOnAFreshSavesEmptyRowsLaysOutTheFilesRosters)
{
    std::vector<uint8_t> cleared(ROSTER_EDITBYTES);
    ROSTER_clearedits(cleared.data());
    // The open edits are let go before the cleared chunk is written, so that FO_launch opens the
    // empty rows and not the ones the fixture had loaded.
    ROSTER_useedits(0, FE_saveslot);
    SAVE_writechunk(EDITS_TAG, cleared.data(), FE_saveslot);
    STAT_setleaguemode(STATMODE_GAME);
    FO_launch(1);
    ASSERT_TRUE(ROSTER_editsloaded());
    const devdata::RosterArchive file = office_league().archive;
    for (uint32_t row = 0; row < SEAS_leagueteams.count; row++) {
        // A row's team is found through its id, because row order and file order are separate
        // things. Slots past the team's last player must read as no key and no position.
        const std::vector<uint16_t>& keys = file.teams[SEAS_leagueteams.ids[row]].keys;
        for (uint32_t slot = 0; slot < ROSTER_SLOTS; slot++) {
            uint16_t key = slot < keys.size() ? keys[slot] : ROSTER_NOKEY;
            // An ASSERT, because the next check uses the key as an index into the file's players.
            ASSERT_EQ(rowkey(row, slot), key) << row << " " << slot;
            uint8_t position = ROSTER_editsdata()[EDITS_POSITIONS + row * ROSTER_SLOTS + slot];
            EXPECT_EQ(position, key == ROSTER_NOKEY ? PLAYER_NOPOSITION : file.players[key].position) << row;
        }
    }
    TradeState t = trade(WR0, WR0 + 1, 0, 1);
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(TRADE_checkandexecute(&t), 1);
    EXPECT_NE(boxes().find("TRADE"), std::string::npos);
    std::vector<uint8_t> traded = rost();
    // 0 says that no row was filled. The traded keys differ from the file's, so laying the rosters
    // out a second time would undo the trade.
    EXPECT_EQ(OFFICE_fillemptyrows(), 0);
    EXPECT_EQ(rost(), traded) << "rows already laid are kept";
    FO_leave();
}

// Marks the stack below the caller where a side's 55 player records would
// lie, so that records the next call leaves unwritten on its frame show the
// mark: once on the thread's stack, and on every frame of that size the
// sanitizer keeps apart (it hands them out in turn).
[[gnu::noinline]] void markframe()
{
    // volatile keeps the writes from being dropped as unused, for nothing reads the array.
    volatile uint8_t junk[sizeof(PlayerRecord) * ROSTER_SLOTS];
    for (size_t i = 0; i < sizeof junk; i++)
        junk[i] = 0xA5;
}

void markstack()
{
    for (int32_t i = 0; i < 4096; i++)
        markframe();
}

// A side's slots past its last player hold no player: loaded from the file,
// each is the empty record, jersey and position 255 and every other byte 0,
// whatever the stack held before.
TEST_F(OfficeTest, ASidesEmptySlotsLoadAsEmptyRecords)
{
    const devdata::RosterArchive file = office_league().archive;
    for (uint32_t team : {0u, 1u}) {
        // Marks the stack directly before the load, with no other call between that could
        // overwrite the marks.
        markstack();
        OFFICE_loadside(0, team);
        const InGameTeam& side = GAME_teams[0];
        // ALPHA has 41 players and BETA 40, both loaded into side 0. Slot 40 holds a player after
        // the first load and must be empty after the second, so a record left over from the team
        // before would show.
        for (uint32_t slot = static_cast<uint32_t>(file.teams[team].keys.size()); slot < ROSTER_SLOTS; slot++) {
            ASSERT_EQ(side.keys[slot], ROSTER_NOKEY) << team << " " << slot;
            for (uint32_t at = 0; at < ROSTER_PLAYERBYTES; at++) {
                // Zero is a possible jersey and position, so these two bytes have values of their
                // own for nobody.
                const uint8_t none = at == PLAYER_JERSEY     ? PLAYER_NOJERSEY
                                     : at == PLAYER_POSITION ? PLAYER_NOPOSITION
                                                             : 0;
                ASSERT_EQ(side.players[slot][at], none) << "team " << team << " slot " << slot << " byte " << at;
            }
        }
    }
}

TEST_F(OfficeTest, TradeDeadlinePassesAfterWeekFiveWithTheSwitchOn)
{
    struct Case {
        uint8_t week, deadline;
        bool season;
        int32_t past;
    } cases[] = {{5, 1, true, 0}, {6, 1, true, 1}, {16, 0, true, 0}, {9, 1, false, 0}};
    // Week 5 is the last one open and week 6 is past. With the switch off even week 16 is open,
    // and without an active season week 9 is as well.
    for (const Case& c : cases) {
        SEAS_record[SEAS_WEEKAT] = c.week;
        GAME_options.tradedeadline = c.deadline;
        BYTES_putle16(SEAS_record + SEAS_MAGICAT, c.season ? SEAS_MARKSEASON : 0);
        EXPECT_EQ(FO_pasttradedeadline(), c.past) << int(c.week);
    }
    // TRADE PLAYER shows the box past the deadline, except in roster mode.
    BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
    SEAS_record[SEAS_WEEKAT] = 6;
    GAME_options.tradedeadline = 1;
    FO_action(FO_TRADE);
    EXPECT_EQ(boxes(), "Korvak Football: CANNOT TRADE PLAYERS AFTER THE\nTRADE DEADLINE.|");
    FO_rostermode = 1;
    FO_action(FO_TRADE);
    EXPECT_EQ(boxes(), "");
}

TEST_F(OfficeTest, TheTeamChangeKeysStepThroughTheActiveListBothWays)
{
    const uint32_t asked = FE_stubteamcalls;
    for (uint16_t count : {30, 16}) {
        SEAS_leagueteams.count = count;
        // Mixes the ids so that list order differs from number order: 3, 10, 17, 24, 1 and so on.
        // As 7 and 30 share no factor, no id repeats within 30 entries.
        for (uint16_t n = 0; n < count; n++)
            SEAS_leagueteams.ids[n] = static_cast<uint16_t>((n * 7 + 3) % 30);
        TradeState t = trade(0, 0, SEAS_leagueteams.ids[0], SEAS_leagueteams.ids[0]);
        t.shown = 0;
        // The two events step in opposite directions. After as many steps as there are teams the
        // selection is back at the first id, which is also where the second event starts.
        for (int32_t event : {5, 4}) {
            std::vector<uint16_t> seen;
            for (uint16_t n = 0; n < count; n++) {
                TRADE_changeteam(&t, event);
                seen.push_back(t.team[0]);
            }
            EXPECT_EQ(seen.back(), SEAS_leagueteams.ids[0]) << "wraps back";
            // Sorting brings equal ids together, which std::unique needs to find them. No
            // duplicate in that many steps means that each team came up once.
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << count;
        }
    }
    EXPECT_EQ(FE_stubteamcalls, asked) << "the team hook is never asked";
}

TEST_F(OfficeTest, ReleaseRulesAndTheReleasedPlayerEndsTheFreeAgentList)
{
    struct Case {
        const char* name;
        uint16_t team;
        uint32_t slot;
        // 0 stands for no scripted answer: those cases are refused before the question is asked.
        int answer;
        const char* box;
        int32_t released;
    } cases[] = {
        {"the second of two quarterbacks", 0, QB1, 0, "TWO QUARTERBACKS", 0},
        {"40 players", 1, EXTRA0, 0, "EACH TEAM MUST HAVE A MINIMUM OF 40", 0},
        {"answered NO", 0, EXTRA0, HOST_IDNO, "RELEASE\nAX0?", 0},
        {"the 41st of a full position", 0, EXTRA0, HOST_IDYES, "RELEASE", 1},
    };
    // The released player is the last case because it takes ALPHA from 41 players to 40, after
    // which the answered NO could no longer be tested on this team.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OFFICE_loadside(0, c.team);
        // Taken before the release, which changes the team. The free agent list must end with this
        // key exactly when the release went through.
        uint16_t key = GAME_teams[0].keys[c.slot];
        if (c.answer) HOST_msgboxscript({c.answer});
        EXPECT_EQ(FO_release(c.slot), c.released);
        EXPECT_NE(boxes().find(c.box), std::string::npos);
        EXPECT_EQ(ROSTER_freeagent(ROSTER_freeagentcount() - 1) == key, c.released == 1);
    }
    OFFICE_loadside(0, 0);
    play(0, 0, 2, 1);
    EXPECT_EQ(FO_release(EXTRA0), 0);
    EXPECT_NE(boxes().find("PLAYED IN THE CURRENT WEEK."), std::string::npos);
    // The game is taken away first, since the rule on played teams would otherwise refuse before
    // the injury is looked at.
    play(0, SLOT_NOTEAM, SLOT_NOTEAM, 0);
    injuries[GAME_teams[0].keys[EXTRA0]] = 1;
    EXPECT_EQ(FO_release(EXTRA0), 0);
    EXPECT_NE(boxes().find("CANNOT RELEASE AN INJURED PLAYER."), std::string::npos);
}

TEST_F(OfficeTest, SigningAtExactlyTheCapIsAllowedAndAFullTeamIsRefused)
{
    GAME_options.salarycap = 1;
    // BETA: 39 x 37 + 20 = 1,463; F0's 50 comes to 1,513 with a player of salary 37 more: 1,550.
    OFFICE_loadside(0, 1);
    // Raises BETA's payroll by 37 to 1,500. With F0's 50 that is 1,550, which is allowed; one more
    // in the next step makes 1,551, which is refused.
    GAME_teams[0].players[0][PLAYER_SAL] = 37 + 37;
    ASSERT_EQ(OFFICE_payroll(0), 1500);
    GAME_teams[0].players[0][PLAYER_SAL] = 74 + 1;
    EXPECT_EQ(FO_sign(ids.free0), 0);
    EXPECT_NE(boxes().find("SALARY CAP EXCEEDED, CANNOT"), std::string::npos);
    GAME_teams[0].players[0][PLAYER_SAL] = 74;
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(FO_sign(ids.free0), 1);
    EXPECT_NE(boxes().find("SIGN PLAYER?"), std::string::npos);
    // BETA had slots 0 to 39 filled, so the signed player comes next at slot 40. F1 moves up to
    // the head of the free agent list.
    EXPECT_EQ(rowkey(1, 40), ids.free0);
    EXPECT_EQ(ROSTER_freeagent(0), ids.free0 + 1);

    // GAMMA's payroll of 55 is far below the cap, so the refusal can come from nothing but its 55
    // full slots.
    OFFICE_loadside(0, 2);
    EXPECT_EQ(FO_sign(static_cast<uint16_t>(ids.free0 + 1)), 0);
    EXPECT_NE(boxes().find("THE MAXIMUM NUMBER OF PLAYERS FOR"), std::string::npos);
}

TEST_F(OfficeTest, ACreatedPlayersRatingsWithAFixedSeed)
{
    // Low ends are included and high ends are not: 40 to 64 means 40 up to 63.
    struct Range {
        uint8_t strlow, strhigh, acclow, acchigh;
    };
    const std::map<uint8_t, Range> ranges = {{POS_QB, {40, 64, 40, 64}}, {POS_HB, {60, 84, 60, 89}},
                                             {POS_WR, {40, 64, 60, 89}}, {POS_DT, {80, 94, 30, 54}},
                                             {POS_K, {30, 59, 30, 59}},  {POS_LOLB, {65, 89, 55, 74}}};
    for (auto [position, range] : ranges) {
        SCOPED_TRACE(int(position));
        // A seed for each position keeps the rolls the same from run to run, whatever order the
        // positions are tried in.
        RAND_setseed(1234 + position);
        CreateWork w;
        CREATE_begin(&w);
        w.position = position;
        CREATE_rollratings(&w);
        int32_t c = 0;
        for (uint32_t k = 0; k < w.keys; k++) {
            EXPECT_EQ(w.ratings[w.keyindex[k]], 40);
            c += w.keymax[k];
        }
        // The total is drawn from the top 15 percent below the sum of the maximums. For the kicker
        // that sum is 95 + 97 + 96 = 288 and 15 percent is 43, so the total lies from 245 to 287.
        EXPECT_GE(w.total, c - c * 15 / 100);
        EXPECT_LT(w.total, c);
        // The points left to hand out are what remains after each key rating has received its
        // starting 40; for a kicker's total of 245 that is 125.
        EXPECT_EQ(w.left, w.total - 40 * static_cast<int32_t>(w.keys));
        EXPECT_GE(w.ratings[2], range.strlow);
        EXPECT_LT(w.ratings[2], range.strhigh);
        EXPECT_GE(w.ratings[5], range.acclow);
        EXPECT_LT(w.ratings[5], range.acchigh);
        // The remaining ratings are rolled and not chosen: 50 to 79 for indexes 6, 15 and 18, and
        // 10 to 39 for the others. Index 5 has its own range, checked above.
        for (uint32_t index = 3; index <= 18; index++) {
            bool key = std::find(w.keyindex, w.keyindex + w.keys, index) != w.keyindex + w.keys;
            if (key || index == 5) continue;
            bool high = index == 6 || index == 15 || index == 18;
            EXPECT_GE(w.ratings[index], high ? 50 : 10) << index;
            EXPECT_LT(w.ratings[index], high ? 80 : 40) << index;
        }
    }
}

TEST_F(OfficeTest, ACreatedPlayersSlidersAndSalaryByTiers)
{
    CreateWork w;
    CREATE_begin(&w);
    w.position = POS_K; // AWR 95, KPW 97, KAC 96: thirds 31, 32, 32
    CREATE_rollratings(&w);
    // Replaces the rolled total with one that leaves two points, so the third step of the slider
    // has to fail whatever the roll was.
    w.total = 40 * 3 + 2;
    w.left = 2;
    EXPECT_EQ(CREATE_slide(&w, 0, 1), 1);
    EXPECT_EQ(CREATE_slide(&w, 0, 1), 1);
    EXPECT_EQ(CREATE_slide(&w, 0, 1), 0) << "no points left";
    EXPECT_EQ(w.ratings[w.keyindex[0]], 42);
    // Salary is 1 plus an amount for each key rating, set by how often its third fits in: up to
    // once gives 1, twice 4, three times 8. An AWR of 31, a KPW of 32 and a KAC of 64 with thirds
    // of 31, 32 and 32 come to 1 + 1 + 1 + 4 = 7.
    struct Case {
        uint8_t awr, kpw, kac;
        int32_t salary;
    } cases[] = {{30, 31, 31, 1 + 1 + 1 + 1},
                 {31, 32, 64, 1 + 1 + 1 + 4},
                 {62, 64, 95, 1 + 4 + 4 + 4},
                 {95, 97, 96, 1 + 8 + 8 + 8},
                 {1, 1, 1, 1 + 1 + 1 + 1}};
    for (const Case& c : cases) {
        w.ratings[w.keyindex[0]] = c.awr, w.ratings[w.keyindex[1]] = c.kpw, w.ratings[w.keyindex[2]] = c.kac;
        EXPECT_EQ(CREATE_salary(&w), c.salary) << int(c.awr);
    }
    // Built from the last case above, with the key ratings at 1, hence the salary of 4. The rating
    // byte is scaled, 1 * 253 / 100 + 1 = 3, and the weight is stored less 145, so 200 becomes 55.
    PlayerRecord r;
    CREATE_buildrecord(&w, &r);
    EXPECT_EQ(r.bytes[PLAYER_SAL], 4);
    EXPECT_EQ(r.bytes[PLAYER_RATINGS + 6], 1 * 253 / 100 + 1);
    EXPECT_EQ(r.bytes[PLAYER_WGT], 200 - 145);
}

TEST_F(OfficeTest, ACreatedPlayerAtExactlyTheCapIsRefusedAndBelowItJoinsTheTeam)
{
    GAME_options.salarycap = 1;
    OFFICE_loadside(0, 1); // BETA, 1,463
    CreateWork w;
    CREATE_begin(&w);
    w.team = 1;
    w.position = POS_K;
    CREATE_rollratings(&w);
    int32_t salary = CREATE_salary(&w);
    // Picks the first player's salary so that payroll and new salary meet at exactly 1,550. With
    // the key ratings at 40 the created kicker costs 4, so the payroll has to be 1,546 and this
    // salary 37 + 83 = 120.
    GAME_teams[0].players[0][PLAYER_SAL] = static_cast<uint8_t>(37 + 1550 - 1463 - salary);
    ASSERT_EQ(OFFICE_payroll(0) + salary, 1550);
    // Refused at exactly 1,550, where FO_sign accepts that sum: creating needs the total to stay
    // below the cap. One less, set below, goes through.
    EXPECT_EQ(CREATE_save(&w), 0);
    EXPECT_NE(boxes().find("SALARY CAP EXCEEDED, CANNOT"), std::string::npos);
    EXPECT_EQ(ROSTER_createdcount(), 0u);

    GAME_teams[0].players[0][PLAYER_SAL]--;
    HOST_msgboxscript({HOST_IDOK});
    EXPECT_EQ(CREATE_save(&w), 1);
    EXPECT_NE(boxes().find("CREATE A AT AN ANNUAL SALARY OF"), std::string::npos);
    // The first created player receives the first key of the created range and takes BETA's first
    // open slot.
    EXPECT_EQ(rowkey(1, 40), ROSTER_CREATEDKEY);
    EXPECT_EQ(ROSTER_createdcount(), 1u);

    OFFICE_loadside(0, 2);
    w.team = 2;
    EXPECT_EQ(CREATE_canstart(&w), 0);
    EXPECT_NE(boxes().find("SELECTED TEAM ROSTER IS"), std::string::npos);
}

TEST_F(OfficeTest, DeletingACreatedPlayerLeavesDeletedInHisWeekAndRefusesInjuredOrSigned)
{
    CreateWork w;
    CREATE_begin(&w);
    CREATE_rollratings(&w);
    HOST_msgboxscript({HOST_IDOK});
    ASSERT_EQ(CREATE_save(&w), 1);
    boxes();
    uint16_t key = ROSTER_CREATEDKEY;
    ASSERT_EQ(ROSTER_freeagent(ROSTER_freeagentcount() - 1), key);
    SEAS_record[SEAS_WEEKAT] = 4;
    // Enters the player as the pick of week 2, already past, and of week 4, the current one.
    // Deleting replaces the past entry by a key that reads DELETED, so an old week does not point
    // at a player who is gone.
    BYTES_putle16(SEAS_record + SEAS_OFFWEEKAT + POW_KEYSAT + 2 * 2, key);
    BYTES_putle16(SEAS_record + SEAS_OFFWEEKAT + POW_KEYSAT + 2 * 4, key);

    injuries[key] = 5;
    EXPECT_EQ(FO_deletecreated(key), 0);
    EXPECT_NE(boxes().find("CANNOT DELETE AN INJURED PLAYER."), std::string::npos);
    injuries.clear();

    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(FO_deletecreated(key), 1);
    EXPECT_NE(boxes().find("DELETE\nA"), std::string::npos);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_OFFWEEKAT + POW_KEYSAT + 4), ROSTER_DELETEDKEY);
    EXPECT_EQ(BYTES_le16(SEAS_record + SEAS_OFFWEEKAT + POW_KEYSAT + 8), key) << "the current week is not played";
    EXPECT_STREQ(reinterpret_cast<const char*>(ROSTER_getplayer(ROSTER_DELETEDKEY)->bytes), "DELETED");
    EXPECT_EQ(ROSTER_createdcount(), 0u);
    EXPECT_EQ(ROSTER_freeagentcount(), 2u);

    // Created again, this time on ALPHA. He receives the same key, so a deleted player's place is
    // used anew, and a player on a team cannot be deleted.
    OFFICE_loadside(0, 0);
    w.team = 0;
    HOST_msgboxscript({HOST_IDOK});
    ASSERT_EQ(CREATE_save(&w), 1);
    boxes();
    EXPECT_EQ(FO_deletecreated(ROSTER_CREATEDKEY), 0);
    EXPECT_NE(boxes().find("CANNOT DELETE A\nSIGNED PLAYER."), std::string::npos);
}

TEST_F(OfficeTest, ReorderExchangesSlotsSeasonRecordsAndPositions)
{
    OFFICE_loadside(0, 0);
    uint16_t qb = GAME_teams[0].keys[0], wr = GAME_teams[0].keys[WR0];
    markrecord(0, 0, 77);
    markrecord(0, WR0, 88);
    // The key maps are built for the swap and freed right after it.
    ROSTER_buildkeymaps();
    EXPECT_EQ(FO_reorderswap(0, WR0), 1);
    ROSTER_freekeymaps();
    EXPECT_EQ(rowkey(0, 0), wr);
    EXPECT_EQ(rowkey(0, WR0), qb);
    // A reorder differs from a trade here: the keys and season records change places, but the
    // position bytes stay with their slots, so the receiver now stands as quarterback.
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + 0], POS_QB) << "the slot keeps its position";
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + WR0], POS_WR);
    EXPECT_EQ(recordmark(0, 0), 88);
    EXPECT_EQ(recordmark(0, WR0), 77);
    EXPECT_EQ(FO_reorderassign(EXTRA0, POS_TE), 1);
    EXPECT_EQ(ROSTER_editsdata()[EDITS_POSITIONS + EXTRA0], POS_TE);
    FO_reordernopartner();
    EXPECT_EQ(boxes(), "Korvak Football: THERE ARE NO ADDITIONAL\nPLAYERS TO SWAP.|");
}

} // namespace

namespace {

TEST_F(OfficeTest, FullCreatedTableAndFullFreeAgentListAreRefused)
{
    PlayerRecord record = {};
    record.bytes[PLAYER_JERSEY] = 7;
    // Fills the created table and, along the way, the free agent list, which already holds two.
    // Once that list is full, further created players are on no list, so both limits are reached.
    for (uint32_t n = 0; n < ROSTER_CREATEDPLAYERS; n++) {
        uint16_t key = ROSTER_addcreated(&record);
        ASSERT_NE(key, 0);
        if (ROSTER_freeagentcount() < EDITS_FREEAGENTCOUNT) {
            ASSERT_EQ(ROSTER_addfreeagent(key), 1);
        }
    }
    EXPECT_FALSE(FO_itemenabled(FO_CREATE));
    FO_action(FO_CREATE);
    EXPECT_EQ(boxes(), "Korvak Football: MAX. NUMBER OF CREATED\nPLAYERS REACHED.|");
    // The same refusal in roster mode adds the hint to delete players.
    FO_rostermode = 1;
    FO_action(FO_CREATE);
    EXPECT_EQ(boxes(), "Korvak Football: MAX. NUMBER OF CREATED\nPLAYERS REACHED. DELETE\nPLAYERS TO CONTINUE.|");
    FO_rostermode = 0;

    CreateWork w;
    CREATE_begin(&w);
    EXPECT_EQ(CREATE_canstart(&w), 0);
    EXPECT_NE(boxes().find("THE FREE AGENT LIST IS\nFULL.  SELECT ANOTHER"), std::string::npos);
    OFFICE_loadside(0, 0);
    // ALPHA has 41 players and a spare receiver, so the roster rules would let him go; the full
    // free agent list is what stops the release, and his key has to stay in the row.
    HOST_msgboxscript({HOST_IDYES});
    EXPECT_EQ(FO_release(EXTRA0), 0);
    EXPECT_NE(boxes().find("FREE AGENT LIST IS FULL.\nSIGN A PLAYER\nBEFORE RELEASING ONE."), std::string::npos);
    EXPECT_EQ(rowkey(0, EXTRA0), GAME_teams[0].keys[EXTRA0]) << "still on the team";
}

} // namespace
