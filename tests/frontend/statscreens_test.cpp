// The season's statistics screens pushed over a screen on the demo league
// after three simulated weeks: their tables as the list cells show them,
// the choices that rebuild them, goldens of PLAYERstats, TEAMstandings and
// SCOUTINGreport (each the whole 640 x 480 screen) in the block font, its
// digits hollow boxes, and the way back.
#include "devdata/demoset.h"
#include "devdata/roster_writer.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helmets.h"
#include "frontend/recordsview.h"
#include "frontend/saveslot.h"
#include "frontend/statscreen.h"
#include "frontend/statscreens.h"
#include "frontscreens.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "host/framesink.h"
#include "input/keymap.h"
#include "league/quicksim.h"
#include "league/record.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/seasonint.h"
#include "league/seasonrecord.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "support/golden.h"
#include "support/menu_columns.h"
#include "support/trace.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using frontscreens::FrontScreens;

// Sets up a new season of the demo league with its roster, portraits and title pictures, plus a
// font whose digits can be seen. A test usually plays some weeks, pushes a screen with open(),
// sends keys, reads the table through cell() and leaves with back(). Much of this lives in
// globals, so TearDown takes it apart in an order where nothing still in use is freed.
class StatScreens : public FrontScreens {
protected:
    static constexpr uint16_t WIDTH = 640, HEIGHT = 480;

    void SetUp() override
    {
        FrontScreens::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the set-up would go on with half a front end.
        if (HasFatalFailure()) return;
        saveslot = FE_saveslot;
        // The roster and the season work on the current save slot, which is the settings slot
        // while a test runs; the earlier one is put back in TearDown.
        FE_saveslot = FE_saveslots[FE_KIND_SETTINGS];
        put("rostdata.dat", devdata::make_roster(devdata::demo_league()));
        put("portrait.dat", devdata::demo_portraits());
        put("pix01.dat", devdata::demo_pix01());
        pictures = PIC_openarchive(0, "pix01.dat", 2124);
        ASSERT_NE(pictures, ARC_NONE);
        ASSERT_EQ(ROSTER_open(), 1);
        GAME_state.quarterlength = 300;
        GAME_state.style = 1;
        GAME_setup.kind = 0;
        SEAS_newseason();
        PENDING_taken();
        // The block font with digits, so that the number columns show.
        devdata::FontSpec digits = prmtest::blockfont();
        // Widths are indexed from the space character, so '0' is entry 48 - 32 = 16, while glyphs
        // are looked up by the character itself. All ten digits share one shape: a golden shows
        // where numbers stand but not which they are, so values are checked through cell().
        for (char c = '0'; c <= '9'; c++) {
            digits.widths[c - 32] = 6;
            digits.glyphs[c] = {"#####.", "#...#.", "#...#.", "#...#.", "#...#.", "#####."};
        }
        // Held in a member, so the bytes outlast the font loaded from them, which TearDown frees
        // first.
        numberfontbytes = devdata::make_font(digits);
        numberfont = FONT_loadbytes(-1, numberfontbytes.data(), static_cast<uint32_t>(numberfontbytes.size()));
        ASSERT_GE(numberfont, 0);
        prmSetTextFonts(numberfont, numberfont, numberfont, numberfont);
    }
    void TearDown() override
    {
        // A test that stopped early may still have its screen open. It goes first, since it uses
        // the fonts, helmets and statistics released below.
        if (SCREEN_manager) SCREEN_destroy();
        if (numberfont >= 0) {
            // The text fonts return to the base fixture's font before the digit font is freed, so
            // that none of them is left pointing at it.
            prmSetTextFonts(font, font, font, font);
            FONT_free(numberfont);
        }
        freehelmets();
        STAT_release();
        SEAS_clearmarkers();
        SEAS_leagueteams = {};
        // Closed with the slot the test ran on, so this has to come before FE_saveslot gets its
        // old value back.
        ROSTER_close(FE_saveslot);
        FE_saveslot = saveslot;
        PENDING_taken();
        if (pictures != ARC_NONE) {
            // PIC_closearchive takes no argument and works on the current archive, so the title
            // pictures' archive is made current first.
            PIC_setarchive(pictures);
            PIC_closearchive();
        }
        FrontScreens::TearDown();
    }
    // Weeks of computer games, each followed by the week's advance.
    static void playweeks(uint32_t weeks)
    {
        // A fixed seed makes the simulated results the same on each run; the goldens and the
        // expected ranks depend on that.
        RAND_setseed(1);
        uint8_t game[6];
        for (uint32_t w = 0; w < weeks; w++) {
            SEAS_playweek(game, 0);
            SEAS_advanceweek();
        }
    }
    void open(void (*opener)(), const ScreenDescriptor* screen)
    {
        // BASE goes underneath, so that back() has a screen to return to. The opener then pushes
        // the screen under test, and the ASSERT stops here if another one came up, such as
        // LEAGUEmvp in place of the awards.
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
        opener();
        running();
        ASSERT_EQ(SCREEN_current(), screen);
        steps(2);
    }
    // The list whose string table has that many slots; the statistics
    // table's list; the cell text of a window row and column.
    static ListState* listof(uint32_t slots)
    {
        // With no controls on show there is nothing to search; callers get null and have to check
        // for it before using the list.
        if (!UI_manager) return nullptr;
        for (Control* c = UI_manager->controls; c; c = c->next) {
            if (c->type != UI_LIST) continue;
            auto* list = static_cast<ListState*>(c->data);
            // A list is known only by the size of its string table. The first match in control
            // order is taken, so two lists of the same size on one screen couldn't be told apart.
            if (list->strings && list->strings->count == slots) return list;
        }
        return nullptr;
    }
    static ListState* table() { return listof(FE_STATSTABLESLOTS); }
    static std::string cell(int32_t row, int32_t column)
    {
        ListState* list = table();
        // Gives text and not a crash when the table is missing, so that a comparison fails with a
        // readable value.
        if (!list) return "<no table>";
        // The table is stored column by column: row 0 of column 0 is at FE_STATSTABLEFIRST - 1,
        // the next row is one entry on, and the next column FE_STATSROWS entries on. Row and
        // column aren't checked against the table's size.
        const char* text = list->strings->texts[FE_STATSTABLEFIRST + column * FE_STATSROWS + row - 1];
        return text ? text : "";
    }
    static std::vector<std::string> column(int32_t c, int32_t rows = FE_STATSROWS)
    {
        std::vector<std::string> out;
        for (int32_t r = 0; r < rows; r++)
            out.push_back(cell(r, c));
        return out;
    }
    // The last frame of a whole screen, every second point of every second
    // row.
    void golden(const std::string& name)
    {
        // Gives the screen time to finish its entry and its pictures before the last frame is
        // taken.
        steps(20);
        HostFrame frame;
        ASSERT_TRUE(HOST_framelast(&frame)) << name;
        ASSERT_EQ(frame.width, WIDTH);
        ASSERT_EQ(frame.height, HEIGHT);
        std::vector<uint32_t> points;
        // Every second point both ways gives 320 x 240, or 76,800 points in place of 307,200. A
        // change that touches only odd rows or odd columns doesn't show.
        for (uint32_t y = 0; y < HEIGHT; y += 2)
            for (uint32_t x = 0; x < WIDTH; x += 2)
                points.push_back(HOST_framergb(frame, x, y));
        support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", name, points, WIDTH / 2,
                              HEIGHT / 2);
    }
    void back()
    {
        key(CTRL_KEY_ESCAPE, 40);
        running();
        EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
    }

    // The helmets' archive as the front end has it, with the front-end
    // pictures (which the front end's mode picks), and every league team's
    // helmet preloaded.
    void loadhelmets()
    {
        keptmode = GAME_moderecord.mode;
        // Set before any helmet is created, because the choice of picture depends on the mode at
        // that moment.
        GAME_moderecord.mode = FE_mode;
        put("helmets.dat", devdata::demo_helmets());
        helmets = ARC_open("helmets.dat", 4812);
        ASSERT_NE(helmets, ARC_NONE);
        keptarchive = FE_viewports.helmets;
        FE_viewports.helmets = helmets;
        ArchiveHandle sub = ARC_opensub(helmets, 0);
        // The helmets are created from the current picture archive, so the sub-archive is current
        // only for the loop; the previous one is put back before the sub-archive is closed.
        ArchiveHandle previous = PIC_setarchive(sub);
        // Also serves as the mark that helmets are loaded, which freehelmets() checks.
        FE_state.helmettable = helmettable;
        for (uint32_t team = 0; team < SEAS_POSITIONS; team++) {
            PictureCreate create;
            create.picture = static_cast<int32_t>(team);
            // These objects belong to no display list, so no screen's end removes them;
            // freehelmets() destroys them one by one.
            helmettable[team] = OBJ_createunlinked(PIC_TYPE, &create);
        }
        PIC_setarchive(previous);
        ARC_close(sub);
    }
    void freehelmets()
    {
        // TearDown calls this for each test, also for those that loaded no helmets. The table
        // pointer shows whether there is anything to undo.
        if (FE_state.helmettable != helmettable) return;
        FE_state.helmettable = nullptr;
        for (DisplayObject*& helmet : helmettable)
            if (helmet) OBJ_destroyunlinked(helmet), helmet = nullptr;
        // The front end gets its earlier archive back before the helmets' archive is closed, so it
        // isn't left holding a closed handle.
        FE_viewports.helmets = keptarchive;
        ARC_close(helmets);
        GAME_moderecord.mode = keptmode;
    }

    std::vector<uint8_t> numberfontbytes;
    int32_t numberfont = -1;
    int16_t saveslot = -1;
    ArchiveHandle pictures = ARC_NONE; // "pix01.dat": the screens' title pictures
    ArchiveHandle helmets = ARC_NONE, keptarchive = ARC_NONE;
    ModeRoutine keptmode = nullptr;
    // Starts out all null, so freehelmets() can pass over entries for which no helmet was created.
    DisplayObject* helmettable[FE_HELMETS] = {};
};

// The screens drawn whole, as the front end lays them out: the title band,
// the card's portrait and the helmets lie outside the middle 256 x 192.
class WholeStatScreens : public StatScreens {
protected:
    // The size is set in the constructor because SetUp, which runs after it, builds the display;
    // the test body would be too late.
    WholeStatScreens()
    {
        displaywidth = WIDTH;
        displayheight = HEIGHT;
    }
};

TEST_F(WholeStatScreens, PlayerStatsRankTheLeagueAndFollowTheChoices)
{
    // Without played weeks the table would hold only its "no players" row, and the checks below
    // would have nothing to rank.
    playweeks(3);
    open(FE_playerstatsopen, &FE_playerstatsscreen);
    ListState* list = table();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->rows, 0);
    EXPECT_EQ(list->columns, 10) << "the name and PASSING's nine columns";
    EXPECT_NE(cell(0, 0), "");
    EXPECT_NE(cell(0, 0), "NO PLAYERS WITH THIS STAT.");
    EXPECT_NE(cell(0, 1), "") << "every column is formatted text";
    // The card's player: his portrait asked for, his team's icon beside it.
    ASSERT_EQ(PIC_portraits.count, 1u);
    EXPECT_GE(PIC_portraits.slots[0].wanted, 0);
    // The steps taken for the golden also give the portrait time to be read, so the check that it
    // is shown comes after this line.
    golden("player_stats");
    PrmPictureTable* objects = SCREEN_objects();
    ASSERT_NE(objects, nullptr);
    EXPECT_NE(objects->pictures[FE_FOPORTRAITENTRY], nullptr) << "the portrait read and shown";
    // The title band's pieces, read from their own entries: its two ends
    // and its words between.
    constexpr uint16_t TITLEWIDTHS[FE_STATSTITLES] = {16, 240, 16};
    for (uint32_t k = 0; k < FE_STATSTITLES; k++) {
        // Picture entries are offset by one from the slot number, hence the k + 1: the first title
        // piece is at FE_STATSTITLESLOT + 1.
        DisplayObject* title = objects->pictures[FE_STATSTITLESLOT + k + 1];
        ASSERT_NE(title, nullptr) << "title picture " << k;
        EXPECT_EQ(PIC_instance(title)->width, TITLEWIDTHS[k]) << "title picture " << k;
        EXPECT_EQ(PIC_instance(title)->height, 40) << "title picture " << k;
    }
    // The table pointer fetched above is used again after the screen has gone: each of its entries
    // checked below must be null, or it would point at a released picture.
    back();
    EXPECT_EQ(PIC_portraits.count, 0u) << "taken down with the screen";
    EXPECT_EQ(objects->pictures[FE_FOPORTRAITENTRY], nullptr);
    EXPECT_EQ(objects->pictures[FE_FOICONENTRY], nullptr);
    for (uint32_t k = 0; k < FE_STATSTITLES; k++)
        EXPECT_EQ(objects->pictures[FE_STATSTITLESLOT + k + 1], nullptr) << "title picture " << k << " released";
}

// The cursor bar of the statistics table and of the records' list stands
// MENU_ROWOFFSET above the cursor row's text and follows the row down (on
// PLAYERstats once TAB has given the table the focus).
TEST_F(WholeStatScreens, TheCursorBarFollowsTheCursorRow)
{
    playweeks(3);
    // Puts the all-time records into their reset state, whatever an earlier test left in them.
    RECORD_resetalltime();
    struct Case {
        void (*opener)();
        const ScreenDescriptor* screen;
        uint32_t slots;
        bool tab;
    };
    // The tab flag marks the screen that opens with the focus on its option list; without TAB the
    // DOWN keys would move through the options and not the table. The lambda captures nothing, so
    // it converts to the plain function pointer and fixes the argument at 0.
    const Case cases[] = {
        {FE_standingsopen, &FE_standingsscreen, FE_STATSTABLESLOTS, false},
        {FE_playerstatsopen, &FE_playerstatsscreen, FE_STATSTABLESLOTS, true},
        {[] { FE_recordsopen(0); }, &FE_recordsscreen, FE_RECORDSROWS * FE_RECORDSCOLUMNS, false},
    };
    for (const Case& c : cases) {
        open(c.opener, c.screen);
        if (c.tab) key(CTRL_KEY_TAB);
        for (int32_t row = 0; row < 3; row++) {
            ListState* list = listof(c.slots);
            ASSERT_NE(list, nullptr) << c.screen->title;
            ASSERT_NE(list->cursorbar, nullptr) << c.screen->title;
            // The cursor row counts from the first row in view, so the two together give the row
            // in the whole table.
            ASSERT_EQ(list->firstrow + list->cursorrow, row) << c.screen->title;
            EXPECT_TRUE(list->cursorbar->flags & OBJ_VISIBLE) << c.screen->title << " row " << row;
            int32_t text[2] = {};
            // Asks for the drawn position of the cursor row's text in column 0. text[1] is its y,
            // from which the bar must stand exactly MENU_ROWOFFSET higher.
            ASSERT_EQ(prmLStringGetPosition(list->prim, list->cellstarts[0] + list->cursorrow, text), 0);
            EXPECT_EQ(list->cursorbar->y, text[1] - MENU_ROWOFFSET) << c.screen->title << " row " << row;
            key(CTRL_KEY_DOWN);
        }
        back();
    }
}

// The statistics screens' option lists show each item's current choice in
// the column beside its label (an item without choices leaves it blank).
TEST_F(StatScreens, TheOptionListsShowEachChoiceBesideItsLabel)
{
    SEAS_record[SEAS_WEEKAT] = 3; // the awards have weeks to choose
    struct Case {
        void (*opener)();
        const ScreenDescriptor* screen;
        std::vector<std::string> shown; // on entry
    };
    // An empty string stands for an item without choices. The awards row gives no texts, so there
    // only the general rule is checked: the second column equals the menu's own current choices.
    const Case cases[] = {
        {FE_playerstatsopen, &FE_playerstatsscreen, {"PGL", "PASSING", "QB RTG"}},
        {SCOUT_open, &FE_scoutingscreen, {"RATINGS", "TEAM"}},
        {FE_teamstatsopen, &FE_teamstatsscreen, {"PGL", "", ""}},
        {FE_awardsopen, &FE_awardsscreen, {}},
    };
    for (const Case& c : cases) {
        open(c.opener, c.screen);
        const MenuState* menu = support::shownmenu();
        ASSERT_NE(menu, nullptr) << c.screen->title;
        const support::MenuColumns look = support::menucolumns(menu);
        ASSERT_EQ(look.columns, 2) << c.screen->title;
        EXPECT_EQ(look.shown, look.choices) << c.screen->title;
        if (!c.shown.empty()) EXPECT_EQ(look.shown, c.shown) << c.screen->title;
        back();
    }
}

TEST_F(StatScreens, PlayerStatsBeforeAnyGameShowTheEmptyList)
{
    open(FE_playerstatsopen, &FE_playerstatsscreen);
    EXPECT_EQ(cell(0, 0), "NO PLAYERS WITH THIS STAT.");
    // The message itself takes up a row, so an empty table has one row and not zero.
    EXPECT_EQ(table()->rows, 1);
    back();
}

TEST_F(WholeStatScreens, StandingsListEachGroupInTieBreakerOrder)
{
    playweeks(3);
    loadhelmets();
    open(FE_standingsopen, &FE_standingsscreen);
    std::vector<std::string> first = column(0);
    EXPECT_EQ(table()->rows, 30);
    // A position of 0 from rfind means that the text starts with the rank.
    EXPECT_EQ(first[0].rfind("1 ", 0), 0u) << first[0];
    std::string percent = cell(0, 6);
    // The simulated results aren't fixed here, only the form: 1.000, or a point with three digits.
    EXPECT_TRUE(percent == "1.000" || (percent.size() == 4 && percent[0] == '.')) << percent;
    // Helmets and team pictures are read in the background; the golden would differ from run to
    // run if some were still on the way.
    ARC_waitreads(0);
    golden("team_standings");
    // The cursor team's helmet and picture beside the table follow the cursor.
    PrmPictureTable* objects = SCREEN_objects();
    ASSERT_NE(objects, nullptr);
    // The pointer is kept to compare with the entry after the DOWN key: the second team must have
    // another helmet object, and not just some helmet.
    DisplayObject* helmet = objects->pictures[FE_FOICONENTRY];
    EXPECT_NE(helmet, nullptr) << "the first team's helmet";
    EXPECT_NE(objects->pictures[FE_FOPORTRAITENTRY], nullptr) << "the first team's picture";
    key(CTRL_KEY_DOWN);
    EXPECT_NE(objects->pictures[FE_FOICONENTRY], helmet) << "the second team's";
    EXPECT_NE(objects->pictures[FE_FOICONENTRY], nullptr);
    key(CTRL_KEY_UP);
    // The option list steps from the whole league to a conference. Of the two LEFT keys that
    // follow, the first returns to the league and the second wraps round to the divisions.
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(table()->rows, 15) << "a conference";
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(table()->rows, 8) << "a division of five shows at least eight rows";
    // Row 5 is the sixth, just past the division's five teams: the rows that fill up the table are
    // blank.
    EXPECT_EQ(cell(5, 0), "");
    back();
    EXPECT_EQ(objects->pictures[FE_FOICONENTRY], nullptr) << "taken down with the screen";
    EXPECT_EQ(objects->pictures[FE_FOPORTRAITENTRY], nullptr);
}

// Three division rivals tied at 8-7-1 (".531") stand in the tie-breakers'
// order: no game between them is final, so their division records decide,
// whatever their league positions.
TEST_F(StatScreens, TiedDivisionRivalsStandInTieBreakerOrder)
{
    // Collects the league positions that share position 0's conference and division, in league
    // order.
    std::vector<uint32_t> division;
    for (uint32_t p = 0; p < SEAS_POSITIONS; p++)
        if (SEAS_conferenceof(p) == SEAS_conferenceof(0) && SEAS_divisionof(p) == SEAS_divisionof(0))
            division.push_back(p);
    ASSERT_GE(division.size(), 3u);
    struct Rival {
        uint32_t position;
        uint8_t divisionwins, divisionlosses;
    };
    // In the order they stand: the last of the three in league order first.
    const Rival rivals[] = {{division[2], 4, 0}, {division[0], 3, 1}, {division[1], 2, 2}};
    for (const Rival& r : rivals) {
        // All three get 8-7-1, and (8 + 0.5) / 16 = .53125 shows as .531, so the percentage can't
        // separate them. Division records of 4-0, 3-1 and 2-2 do, and they put the last in league
        // order first, which a plain sort by position would get wrong.
        uint8_t* standing = SEAS_standing(r.position);
        standing[STAND_WINS] = 8;
        standing[STAND_LOSSES] = 7;
        standing[STAND_TIES] = 1;
        standing[STAND_DIVWINS] = r.divisionwins;
        standing[STAND_DIVWINS + 1] = r.divisionlosses;
    }
    open(FE_standingsopen, &FE_standingsscreen);
    for (int32_t row = 0; row < 3; row++) {
        EXPECT_EQ(cell(row, 0), std::to_string(row + 1) + " " + SEAS_leagueteamname(rivals[row].position)) << row;
        EXPECT_EQ(cell(row, 6), ".531") << row;
    }
    back();
}

TEST_F(StatScreens, RankingsReadEveryRankFirstBeforeTheFirstWeek)
{
    open(FE_teamrankingsopen, &FE_teamrankingsscreen);
    EXPECT_EQ(table()->rows, 22);
    EXPECT_EQ(cell(0, 0), "TOTAL YARDS");
    for (int32_t r = 0; r < FE_STATSROWS; r++) {
        // With no games played no team is ahead of another, so each row reads 1ST in both rank
        // columns.
        EXPECT_EQ(cell(r, 1), "1ST");
        EXPECT_EQ(cell(r, 2), "1ST");
    }
    back();
}

// Three weeks in, every team's ranks read as ordinals: stepping through the
// 30 teams shows the teens with "TH" and the twenties with "ST", "ND", "RD".
TEST_F(StatScreens, RankingsReadAsOrdinalsThroughTheTwenties)
{
    playweeks(3);
    open(FE_teamrankingsopen, &FE_teamrankingsscreen);
    // Which team holds which rank doesn't matter, only that each form turns up somewhere, so the
    // texts of all teams go into one set.
    std::set<std::string> seen;
    for (uint32_t team = 0; team < SEAS_POSITIONS; team++) {
        for (int32_t r = 0; r < FE_STATSROWS; r++)
            seen.insert(cell(r, 1));
        key(CTRL_KEY_RIGHT);
    }
    for (const char* ordinal : {"1ST", "2ND", "3RD", "4TH", "11TH", "12TH", "13TH", "21ST", "22ND", "23RD"})
        EXPECT_EQ(seen.count(ordinal), 1u) << ordinal;
    // What a rule that looks only at the last digit, or gives TH to everything above ten, would
    // write.
    for (const char* wrong : {"11ST", "12ND", "13RD", "21TH", "22TH"})
        EXPECT_EQ(seen.count(wrong), 0u) << wrong;
    back();
}

// A tournament's and a fantasy league's players are filtered by one group
// entry, then the tournament's own teams.
TEST_F(StatScreens, TournamentAndFantasyFiltersHaveOneGroupEntry)
{
    // The tournament's teams, and the fantasy league's in its league list.
    const LeagueTeamList kepttour = TOUR_teams, keptleague = SEAS_leagueteams;
    // The count comes first, then the teams. The two lists differ in length and in members, so a
    // filter that read the wrong one would show.
    TOUR_teams = {4, {3, 7, 12, 29}};
    SEAS_leagueteams = {3, {5, 9, 14}};
    struct Mode {
        uint16_t mode;
        const char* group;
        std::vector<uint16_t> teams;
    };
    for (const Mode& m :
         {Mode{STATMODE_TOURNAMENT, "TOURNEY", {3, 7, 12, 29}}, Mode{STATMODE_FANTASY, "FANTASY LG.", {5, 9, 14}}}) {
        // Set before STATS_open, so that the state is opened under the mode whose filters are
        // checked.
        STAT_setleaguemode(m.mode);
        StatScreenState state;
        STATS_open(&state);
        // The group entry comes first, so the tournament gives 1 + 4 = 5 filters and the fantasy
        // league 1 + 3 = 4, and team t is at filter 1 + t.
        EXPECT_EQ(STATS_filtercount(&state), 1 + static_cast<int32_t>(m.teams.size())) << m.group;
        char text[STATS_TEXTBYTES];
        STATS_filtertext(&state, 0, text, sizeof text);
        EXPECT_STREQ(text, m.group);
        for (size_t t = 0; t < m.teams.size(); t++) {
            STATS_filtertext(&state, 1 + static_cast<int32_t>(t), text, sizeof text);
            EXPECT_STREQ(text, ROSTER_teamname(m.teams[t])) << m.group << " " << t;
        }
        STATS_close(&state);
    }
    // The mode and both team lists are globals that TearDown doesn't fully restore, so they are
    // put back here.
    STAT_setleaguemode(STATMODE_SEASON);
    TOUR_teams = kepttour;
    SEAS_leagueteams = keptleague;
}

TEST_F(StatScreens, TeamStatsShowTheCategorysTeams)
{
    playweeks(1);
    open(FE_teamstatsopen, &FE_teamstatsscreen);
    EXPECT_EQ(table()->rows, 22);
    // One column of labels and one for each of the 30 teams.
    EXPECT_EQ(table()->columns, 31) << "the labels and the league's 30 teams";
    EXPECT_EQ(cell(0, 0), "TOTAL YARDS");
    EXPECT_NE(cell(0, 1), "");
    back();
}

TEST_F(WholeStatScreens, ScoutingRatesBothSidesAndOffersTheSeasonViews)
{
    playweeks(2);
    loadhelmets();
    // Two teams the demo helmets draw, so that the golden shows both places.
    constexpr uint16_t AWAY = 3, HOME = 19;
    // The teams are chosen before the screen opens, since the opener takes no arguments.
    SCOUT_setteams(AWAY, HOME);
    open(SCOUT_open, &FE_scoutingscreen);
    EXPECT_EQ(table()->rows, 8);
    EXPECT_EQ(cell(0, 0), "QUARTERBACK");
    EXPECT_NE(cell(0, 1), "");
    EXPECT_NE(cell(0, 2), "");
    golden("scouting_report");
    PrmPictureTable* objects = SCREEN_objects();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->pictures[FE_SCOUTHELMETS[0]], FE_teamhelmet(AWAY)) << "the away team's helmet";
    EXPECT_EQ(objects->pictures[FE_SCOUTHELMETS[1]], FE_teamhelmet(HOME)) << "the home team's";
    // Two missing helmets would also compare equal above, so this shows that the away team really
    // has one.
    EXPECT_NE(FE_teamhelmet(AWAY), nullptr);
    // The option list has the focus: VIEW to STATS shows the QB rows.
    key(CTRL_KEY_RIGHT);
    // The ratings view has eight rows as well, so this count alone doesn't show that the view
    // changed; the seven rows after the next keys do.
    EXPECT_EQ(table()->rows, 8) << "the quarterback rows";
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(table()->rows, 7) << "the running backs' rows";
    back();
    EXPECT_EQ(objects->pictures[FE_SCOUTHELMETS[0]], nullptr) << "taken down with the screen";
    EXPECT_EQ(objects->pictures[FE_SCOUTHELMETS[1]], nullptr);
}

TEST_F(StatScreens, ScoutingOutsideASeasonShowsOnlyTheRatings)
{
    // Dropping the season's statistics is what puts the report outside a season. The same keys as
    // in the test before must then leave the ratings in place.
    STAT_release();
    SCOUT_setteams(0, 1);
    open(SCOUT_open, &FE_scoutingscreen);
    EXPECT_EQ(table()->rows, 8);
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(table()->rows, 8) << "no choice changes the view";
    EXPECT_EQ(cell(0, 0), "QUARTERBACK");
    back();
}

TEST_F(StatScreens, TheSeasonStatisticsMenuOpensItsScreens)
{
    // Built by hand and not with open(), because FE_statisticsopen takes an argument and the test
    // goes on from the menu to a second screen.
    SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
    running();
    FE_statisticsopen(0);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_seasonstatsscreen);
    key(CTRL_KEY_RETURN, 20);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_playerstatsscreen);
    // SPACEBAR leaves PLAYERstats past the menu.
    key(CTRL_KEY_SPACE, 40);
    running();
    EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
}

// Injury entries of three teams, as the report asks for them: (body part,
// injury id, name, key, duration byte); 11 ends a team's list.
struct FixtureInjury {
    // The status byte keeps a kind in its top three bits and a count in the low five. (2 << 5) | 1
    // reads as 1 WEEK, (1 << 5) | 2 as 2 QUARTERS, 3 << 5 as SEASON and 7 << 5 as TBA.
    int32_t part, id, key, status;
};
// In the first team an 11 stands between used entries, and the entry after it is still listed. Its
// fourth entry has a key that names nobody and is left out, which makes two rows. The second team
// gives three rows and the third none.
const FixtureInjury INJURIES[3][4] = {
    {{7, 6, 3, (2 << 5) | 1}, {11, 0, 0, 0}, {2, 4, 4, 7 << 5}, {3, 1, 65535, (2 << 5) | 3}},
    {{0, 9, 40, (1 << 5) | 2}, {1, 10, 41, 3 << 5}, {4, 11, 42, (2 << 5) | 2}, {11, 0, 0, 0}},
    {{11, 0, 0, 0}, {11, 0, 0, 0}, {11, 0, 0, 0}, {11, 0, 0, 0}},
};
int32_t fixturefield(int32_t team, int32_t n, int32_t field)
{
    // Teams and entries outside the fixture read as empty, so the report can ask for any of the
    // league's teams.
    if (team < 0 || team > 2 || n < 0 || n > 3) return 11;
    const FixtureInjury& i = INJURIES[team][n];
    switch (field) {
    case 0:
        return i.part;
    case 1:
        return i.id;
    case 3:
        return i.key;
    case 4:
        return i.status;
    // Field 2, the name, lands here; the texts come through fixturename() by injury id.
    default:
        return 0;
    }
}
const char* fixturename(int32_t id)
{
    return id == 6 ? "TORN LIGAMENT" : "BRUISE";
}

TEST_F(StatScreens, TheInjuryReportListsATeamsInjuriesAndSwitchesTeams)
{
    // The report reads its data through these two function pointers, so the fixture's injuries can
    // take the place of real ones; both are put back at the end of the test.
    auto field = VIEW_injuryfield;
    auto name = VIEW_injuryname;
    VIEW_injuryfield = fixturefield;
    VIEW_injuryname = fixturename;
    open([] { FE_injuryreportopen(0); }, &FE_injuryreportscreen);
    EXPECT_EQ(table()->rows, 2) << "the empty entry and the key naming nobody are left out";
    EXPECT_EQ(cell(0, 1), "TORN LIGAMENT");
    EXPECT_EQ(cell(0, 3), "1 WEEK");
    EXPECT_EQ(cell(1, 1), "EXAMINING HIS BACK") << "injury 4 takes the second phrase";
    EXPECT_EQ(cell(1, 3), "TBA");
    EXPECT_NE(cell(0, 0), "");
    EXPECT_NE(cell(0, 2), "");
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(table()->rows, 3);
    EXPECT_EQ(cell(0, 3), "2 QUARTERS");
    EXPECT_EQ(cell(1, 3), "SEASON");
    EXPECT_EQ(cell(2, 3), "2 WEEKS");
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(cell(0, 0), "NO INJURIES.");
    // From the third team three LEFT keys pass the second and the first and then wrap to team 29,
    // the last of the 30.
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_LEFT);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(card(FE_STATSCARDHEADING), SEAS_leagueteamname(29)) << "the league wraps";
    VIEW_injuryfield = field;
    VIEW_injuryname = name;
    back();
}

TEST_F(StatScreens, TheAwardsShowTheWeeksPlayersAndTheMvpFromWeekTwenty)
{
    SEAS_record[SEAS_WEEKAT] = 3;
    // Keys are two bytes each, so 2 * 1 is the entry of the second week. The offensive key 0 names
    // a player and the defensive 60000 doesn't, so one card shows both cases.
    BYTES_putle16(SEAS_record + SEAS_OFFWEEKAT + POW_KEYSAT + 2 * 1, 0);
    BYTES_putle16(SEAS_record + SEAS_DEFWEEKAT + POW_KEYSAT + 2 * 1, 60000);
    open(FE_awardsopen, &FE_awardsscreen);
    EXPECT_EQ(card(FE_STATSCARDHEADING), "WEEK 1");
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(card(FE_STATSCARDHEADING), "WEEK 2");
    EXPECT_EQ(card(FE_STATSCARDLINE).rfind("#", 0), 0u) << "the offensive player: " << card(FE_STATSCARDLINE);
    EXPECT_EQ(card(FE_STATSCARDLINE + 4), "") << "a defensive key naming nobody shows blank";
    // Taken down directly, because the open() below creates the screens anew.
    SCREEN_destroy();

    SEAS_record[SEAS_WEEKAT] = 20;
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 7);
    open(FE_awardsopen, &FE_mvpscreen);
    EXPECT_EQ(card(FE_STATSCARDHEADING), "MVP");
    EXPECT_EQ(card(FE_STATSCARDLINE).rfind("#", 0), 0u) << card(FE_STATSCARDLINE);
    // The MVP stands after the last week with awards, so LEFT goes to week 17 and RIGHT from there
    // returns to the MVP. Each move between them changes the screen itself, hence the extra steps.
    key(CTRL_KEY_LEFT, 20);
    running();
    EXPECT_EQ(SCREEN_current(), &FE_awardsscreen) << "a week replaces LEAGUEmvp";
    EXPECT_EQ(card(FE_STATSCARDHEADING), "WEEK 17");
    key(CTRL_KEY_RIGHT, 20);
    running();
    EXPECT_EQ(SCREEN_current(), &FE_mvpscreen);
    back();
}

TEST_F(StatScreens, LeagueMvpIsEmptyWithoutAnMvp)
{
    SEAS_record[SEAS_WEEKAT] = 20;
    // A key that names no player, so the card must stay blank and not show someone else.
    BYTES_putle16(SEAS_record + SEAS_MVPAT, 7999);
    open(FE_awardsopen, &FE_mvpscreen);
    EXPECT_EQ(card(FE_STATSCARDLINE), "");
    EXPECT_EQ(card(FE_STATSCARDLINE + 1), "");
    back();
}

TEST(VsRecords, TheProfilesRecordsReadAtTheirOffsets)
{
    char out[VIEW_TEXTBYTES];
    // Null records stand for a profile without any: the first cell carries the message, other
    // cells a single space, and the header reads NONE.
    VIEW_vscell(nullptr, nullptr, 0, 0, out, sizeof out);
    EXPECT_STREQ(out, "NO RECORD");
    VIEW_vscell(nullptr, nullptr, 1, 2, out, sizeof out);
    EXPECT_STREQ(out, " ");
    VIEW_vsheader(nullptr, nullptr, 0, out, sizeof out);
    EXPECT_STREQ(out, "NONE");

    // Starts out zeroed, which ends the names copied without a terminator and leaves entry 2
    // unused.
    uint8_t records[VIEW_PROFILERECORDBYTES] = {};
    // The header's words: wins, losses and ties at 0, 2 and 4, the largest win at 8 and 10, and
    // the largest loss at 12 and 14 with the profile's own score first.
    BYTES_putle16(records + 0, 5);
    BYTES_putle16(records + 2, 3);
    BYTES_putle16(records + 4, 1);
    BYTES_putle16(records + 8, 42);
    BYTES_putle16(records + 10, 7);
    BYTES_putle16(records + 12, 10);
    BYTES_putle16(records + 14, 35);
    // Entries start at byte 16 and take 24 bytes each, so entry 3 is at 88. Byte 11 is set in the
    // used ones. A negative number wraps in the cast, -3 to 0xFFFD, and has to read back as
    // signed.
    auto entry = [&](int i, const char* name, int wins, int against) {
        uint8_t* e = records + 16 + 24 * i;
        std::memcpy(e, name, std::strlen(name));
        e[11] = 1;
        BYTES_putle16(e + 12, static_cast<uint16_t>(wins));
        BYTES_putle16(e + 22, static_cast<uint16_t>(against));
    };
    entry(0, "ME", 9, 1);
    entry(1, "RIVAL", 2, -3);
    entry(3, "OTHER", 4, 20);
    VIEW_vsheader(records, "ME", 1, out, sizeof out);
    EXPECT_STREQ(out, "5 - 3 - 1");
    VIEW_vsheader(records, "ME", 2, out, sizeof out);
    EXPECT_STREQ(out, "42 - 7");
    VIEW_vsheader(records, "ME", 3, out, sizeof out);
    EXPECT_STREQ(out, "35 - 10") << "the largest loss: against, then for";
    VIEW_vscell(records, "ME", 0, 0, out, sizeof out);
    EXPECT_STREQ(out, "RIVAL") << "the profile's own entry is left out";
    VIEW_vscell(records, "ME", 0, 5, out, sizeof out);
    EXPECT_STREQ(out, "-3");
    VIEW_vscell(records, "ME", 0, 7, out, sizeof out);
    EXPECT_STREQ(out, "-");
    VIEW_vscell(records, "ME", 1, 0, out, sizeof out);
    EXPECT_STREQ(out, "OTHER") << "an unused entry is skipped";
    // Of the four entries one is the profile's own and one is unused, so only two rows remain and
    // the third is empty.
    VIEW_vscell(records, "ME", 2, 0, out, sizeof out);
    EXPECT_STREQ(out, "");
}

} // namespace
