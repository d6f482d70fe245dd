// The overlays of a game over the demo set's in-game prims: the scoreboard
// and box texts, banners and their timeout, the hang-time counter, the nine
// slots, and the portrait reads.
#include "frontend/saveslot.h"
#include "game/penaltypanel.h"
#include "game/pstat.h"
#include "game/setup.h"
#include "graphics/object.h"
#include "input/pointer.h"
#include "league/roster.h"
#include "league/seasonrecord.h"
#include "overlay_fixture.h"
#include "platform/rand.h"
#include "platform/save.h"

#include <cstring>

namespace {

using namespace overlaytest;

TEST_F(OverlayTest, TextHelpers)
{
    // One buffer serves every formatter below. Each call rewrites it, so a result has to be
    // compared before the next call.
    char text[32];
    const struct {
        int32_t seconds;
        const char* clock;
    } clocks[] = {{45, "0:45"}, {725, "12:05"}, {0, "0:00"}, {60, "1:00"}};
    // The minutes are not padded but the seconds are: 725 is 12 * 60 + 5 and reads "12:05", while
    // 0 still gives "0:00".
    for (const auto& c : clocks) {
        MSG_clocktext(c.seconds, text, sizeof text);
        EXPECT_STREQ(text, c.clock);
    }
    MSG_secondstext(45, text, sizeof text);
    EXPECT_STREQ(text, ":45") << "the recap's form has no minutes below a minute";
    const struct {
        int32_t n;
        const char* suffix;
    } ordinals[] = {{1, "ST"}, {2, "ND"}, {3, "RD"}, {4, "TH"}, {11, "TH"}, {12, "TH"}, {13, "TH"}, {21, "ST"}};
    // The last digit alone does not decide the suffix: 11, 12 and 13 take "TH", while 21 goes back
    // to "ST".
    for (const auto& o : ordinals)
        EXPECT_STREQ(MSG_ordinal(o.n), o.suffix) << o.n;
    // Two yardages are markers, not distances: -1 reads "GOAL" and 0 reads "INCHES". Down 0 is the
    // try, and its 5 yards do not appear in the line.
    const struct {
        int32_t down, yards;
        const char* line;
    } lines[] = {{3, -1, "3RD AND GOAL"}, {1, 0, "1ST AND INCHES"}, {0, 5, "EXTRA POINT"}, {2, 7, "2ND AND 7"}};
    for (const auto& l : lines) {
        MSG_downline(l.down, l.yards, text, sizeof text);
        EXPECT_STREQ(text, l.line);
    }
    // The short form cuts the team to three letters and writes "GL" and "IN" for the two markers.
    // On the 50 the team is left out, since that line belongs to neither side.
    MSG_downspotline(1, -1, "DALLAS", 8, text, sizeof text);
    EXPECT_STREQ(text, "1ST AND GL ON DAL 8");
    MSG_downspotline(4, 0, "DALLAS", 50, text, sizeof text);
    EXPECT_STREQ(text, "4TH AND IN ON 50");
}

TEST_F(OverlayTest, ScoreboardStrings)
{
    struct Case {
        const char* name;
        int16_t period, timeleft, playclock, down;
        int32_t line, firstdown;
        std::vector<std::string> strings; // slots 9-16
    };
    // Lines are measured from midfield. In the first case the ball at 15 and the first down at 17
    // leave 2 yards to go, and the spot is 50 - 15 = 35; a line of -20 gives 30 in the same way. A
    // first down at 50 is the goal line and reads "GL". With down -1 or 0 the play clock, down and
    // distance all show "-", whatever the play clock holds.
    const Case cases[] = {
        {"a down set", 2, 45, 7, 3, 15 * YARD, 17 * YARD, {"7", "3", "2", "0:45", ": 07", "3", "2", "35"}},
        {"before a down", 1, 725, 40, -1, -20 * YARD, 10 * YARD, {"7", "3", "1", "12:05", "-", "-", "-", "30"}},
        {"goal to go", 4, 120, 65, 1, 42 * YARD, 50 * YARD, {"7", "3", "4", "2:00", "1: 05", "1", "GL", "8"}},
        {"the try", 5, 300, 25, 0, 48 * YARD, 50 * YARD, {"7", "3", "OT", "5:00", "-", "-", "-", "2"}},
    };
    GAME_state.scores[0] = 7;
    GAME_state.scores[1] = 3;
    // The cases run over the same overlay state without a reset, so each one also checks that the
    // strings of the case before are replaced, dashes included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        GAME_state.playclock = c.playclock;
        GAME_play.down = c.down;
        GAME_play.line = c.line;
        GAME_play.firstdown = c.firstdown;
        MSG_updatescoreboard();
        for (uint32_t i = 0; i < MSG_SCOREBOARDSTRINGS; ++i)
            EXPECT_EQ(board(i), c.strings[i]) << "slot " << MSG_SCOREBOARDSLOT + i;
        // Index 3 is the game clock, the fourth of the eight strings. It is read through the
        // global table here to show that the table and the board agree.
        EXPECT_EQ(std::string(MSG_strings[MSG_ARGUMENTS + 3]), c.strings[3]) << "the global table shows them";
    }
}

TEST_F(OverlayTest, TheFirstFrameAlwaysDraws)
{
    // Scores of 0 are the strings' cleared text, yet the first step writes them.
    MSG_updatescoreboard();
    EXPECT_EQ(board(0), "0");
    EXPECT_EQ(board(1), "0");
    EXPECT_EQ(MSG_overlay.shown[0], 0);
}

TEST_F(OverlayTest, TheBoxesShowTheirPrimsAndTheScoreboardOnlyOnce)
{
    GAME_state.period = 2;
    MSG_showscoreboard();
    // This local slot number hides the fixture's board() helper for the rest of the test.
    const int32_t board = MSG_holderslot(MSGHOLD_SCOREBOARD);
    ASSERT_GE(board, 0);
    EXPECT_EQ(MSG_overlay.slots[board].prim, MSG_SCOREBOARDPRIM);
    // A second call while the box is up must keep its slot. Taking another would use up the
    // limited slots and leave a box that the holder no longer points to.
    MSG_showscoreboard();
    EXPECT_EQ(MSG_holderslot(MSGHOLD_SCOREBOARD), board);
    EXPECT_EQ(usedslots(), 1);
    GAME_play.down = 3;
    GAME_play.line = 15 * YARD;
    GAME_play.firstdown = 17 * YARD;
    MSG_showdowndistance();
    const int32_t box = MSG_holderslot(MSGHOLD_INFO);
    ASSERT_GE(box, 0);
    EXPECT_EQ(MSG_overlay.slots[box].prim, MSG_DOWNDISTANCEPRIM);
    GAME_play.down = -1;
    // The box from the third down has to go first; otherwise the holder would still name it and
    // the -1 below could not show that the new call was refused.
    MSG_hideinfo();
    MSG_showdowndistance();
    EXPECT_EQ(MSG_holderslot(MSGHOLD_INFO), -1) << "no box before a down is set";
}

// The box's picture slots hold the teams' emblems; the team pictures are
// made hidden, and the box shows them so that its slots draw.
TEST_F(OverlayTest, TheScoreboardShowsTheTeamsEmblemsInItsSlots)
{
    // The test owns these two objects. They are created unlinked, so they have to be destroyed by
    // hand at the end.
    DisplayObject* emblems[2] = {};
    for (DisplayObject*& emblem : emblems) {
        PictureCreate create;
        create.picture = devdata::DEMO_PINNEDPICTURE;
        emblem = OBJ_createunlinked(PIC_TYPE, &create);
        ASSERT_NE(emblem, nullptr);
        // The pictures must start hidden, or the check after the scoreboard opens would pass
        // without the box having shown them.
        ASSERT_EQ(PIC_instance(emblem)->shown, 0);
    }
    GAME_teams[0].pictures[0] = emblems[0];
    GAME_teams[1].pictures[0] = emblems[1];
    MSG_showscoreboard();
    for (uint32_t team = 0; team < 2; ++team) {
        EXPECT_EQ(MSG_picturetable.pictures[devdata::DEMO_SCOREBOARDEMBLEMS + team], emblems[team]) << team;
        EXPECT_NE(PIC_instance(emblems[team])->shown, 0) << team;
    }
    // The box comes down before its pictures do. The picture table and the teams then drop their
    // pointers, and only after that are the emblems destroyed, so nothing global is left pointing
    // at freed objects.
    MSG_hidescoreboard();
    for (int32_t team = 0; team < 2; ++team) {
        MSG_picturetable.pictures[devdata::DEMO_SCOREBOARDEMBLEMS + uint32_t(team)] = nullptr;
        GAME_teams[team].pictures[0] = nullptr;
        OBJ_destroyunlinked(emblems[team]);
    }
}

TEST_F(OverlayTest, LateInAHalfTheScoreboardStays)
{
    const struct {
        int16_t period, timeleft;
        // The limit is inclusive and holds in the second and fourth periods only: 120 seconds
        // keeps the box and 121 does not. The first, third and fifth periods let it go however
        // little time is left.
        bool stays;
    } cases[] = {{2, 120, true}, {4, 30, true}, {2, 121, false}, {1, 60, false}, {3, 10, false}, {5, 60, false}};
    for (const auto& c : cases) {
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        MSG_showscoreboard();
        MSG_hidescoreboardunlesslate();
        EXPECT_EQ(MSG_holderslot(MSGHOLD_SCOREBOARD) >= 0, c.stays) << c.period << " " << c.timeleft;
        // Takes down a box that stayed, so that the next case opens its own.
        MSG_hidescoreboard();
    }
}

TEST_F(OverlayTest, ATimedBannerLeavesAfterItsTicksWhileTheScoreboardStays)
{
    MSG_showscoreboard();
    // Capture is on only around the one call, and the lines are taken before it is switched off,
    // so the count covers this banner alone.
    HOST_logcapture(true);
    MSG_showbanner(0, 240);
    std::vector<std::string> log = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(logged(log, "BANNER INTERCEPTION"), 1);
    ASSERT_GE(MSG_holderslot(MSGHOLD_BANNER), 0);
    EXPECT_EQ(MSG_overlay.slots[MSG_holderslot(MSGHOLD_BANNER)].prim, MSG_BANNERPRIM);
    // The two calls bracket the timeout: after 239 ticks the banner of 240 still stands, and after
    // 241 it is gone, along with the task that timed it.
    ticks(239);
    EXPECT_GE(MSG_holderslot(MSGHOLD_BANNER), 0);
    ticks(2);
    EXPECT_EQ(MSG_holderslot(MSGHOLD_BANNER), -1);
    EXPECT_GE(MSG_holderslot(MSGHOLD_SCOREBOARD), 0);
    EXPECT_EQ(TASK_findbyroutine(MSG_bannertimeout), nullptr);
    // A banner without ticks stays; HALFTIME has its own prim.
    MSG_showbanner(4, 0);
    ticks(1000);
    ASSERT_GE(MSG_holderslot(MSGHOLD_BANNER), 0);
    EXPECT_EQ(MSG_overlay.slots[MSG_holderslot(MSGHOLD_BANNER)].prim, MSG_HALFTIMEPRIM);
    // A new banner takes the old one's place.
    MSG_showbanner(9, 0);
    // The scoreboard and the one banner make two. A third used slot would mean that the HALFTIME
    // banner had been left behind.
    EXPECT_EQ(usedslots(), 2);
}

TEST_F(OverlayTest, TheBannerThatEndsAPeriod)
{
    struct Case {
        int16_t period, home, away, kind;
        uint8_t week;
        int32_t banner;
    };
    // The first three periods have banners of their own whatever the score. From the fourth on the
    // score decides: 7-7 gives 6 and 7-3 gives 8, the end of the game. A level fifth period gives
    // 7 in a demo game but 8 in this season game, and a level sixth gives 8 too.
    const Case cases[] = {
        {1, 0, 0, GAMEKIND_DEMO, 0, 3},  {2, 7, 0, GAMEKIND_DEMO, 0, 4}, {3, 7, 0, GAMEKIND_DEMO, 0, 5},
        {4, 7, 7, GAMEKIND_DEMO, 0, 6},  {4, 7, 3, GAMEKIND_DEMO, 0, 8}, {5, 7, 7, GAMEKIND_DEMO, 0, 7},
        {5, 10, 7, GAMEKIND_DEMO, 0, 8}, {6, 7, 7, GAMEKIND_DEMO, 0, 8}, {5, 7, 7, GAMEKIND_SEASON, 16, 8},
    };
    for (const Case& c : cases) {
        GAME_state.scores[0] = c.home;
        GAME_state.scores[1] = c.away;
        GAME_state.kind = c.kind;
        EXPECT_EQ(MSG_periodbanner(c.period), c.banner) << "period " << c.period;
    }
    EXPECT_STREQ(MSG_bannertext(8), "END OF GAME");
    EXPECT_STREQ(MSG_bannertext(9), "TWO MINUTE WARNING");
    EXPECT_EQ(MSG_bannertext(12), nullptr);
}

TEST_F(OverlayTest, HangTimeCountsTenthsAndAFrozenCounterStays)
{
    MSG_starthangtime();
    ASSERT_GE(MSG_overlay.hangslot, 0);
    EXPECT_EQ(MSG_overlay.slots[MSG_overlay.hangslot].prim, MSG_HANGTIMEPRIM);
    EXPECT_STREQ(MSG_overlay.hangtext, "0.0");
    // Each frame now counts as 3 ticks, so 29 frames make 87. The expected "1.7" agrees with 5
    // ticks to a tenth: 17 whole tenths, with the 2 ticks left over not rounded up.
    VIEW_frameticks = 3;
    for (int i = 0; i < 29; ++i)
        MSG_frame(); // 87 ticks
    EXPECT_STREQ(MSG_overlay.hangtext, "1.7");
    MSG_stophangtime();
    // Another 300 ticks pass after the stop, enough to change the text if the counter were still
    // running.
    for (int i = 0; i < 100; ++i)
        MSG_frame();
    EXPECT_STREQ(MSG_overlay.hangtext, "1.7");
    EXPECT_GE(MSG_overlay.hangslot, 0) << "frozen, still shown";
    MSG_endhangtime();
    EXPECT_EQ(MSG_overlay.hangslot, -1);
    EXPECT_EQ(usedslots(), 0);
}

TEST_F(OverlayTest, ATenthOverlayIsRefused)
{
    // On an empty overlay the slots are handed out from 0 upwards, so each returned index equals
    // the loop's count. This leaves every slot taken for the refusals below.
    for (int32_t i = 0; i < MSG_SLOTS; ++i)
        EXPECT_EQ(MSG_addoverlay(MSG_BANNERPRIM, nullptr, 2), i);
    HOST_logcapture(true);
    EXPECT_EQ(MSG_addoverlay(MSG_BANNERPRIM, nullptr, 2), -1);
    std::vector<std::string> log = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(log.size(), 1u);
    // Its callers draw nothing and do not fail.
    MSG_showbanner(1, 0);
    EXPECT_EQ(MSG_holderslot(MSGHOLD_BANNER), -1);
    MSG_starthangtime();
    MSG_frame();
    EXPECT_EQ(MSG_overlayobject(-1), nullptr);
    // Slot 4 lies in the middle of the full range, so getting 4 back shows that the search finds a
    // gap and not just the end.
    MSG_removeoverlay(4);
    EXPECT_EQ(MSG_addoverlay(MSG_PBPPRIM, nullptr, 3), 4) << "a freed slot is taken again";
}

TEST_F(OverlayTest, TheIndicatorsSitLeftAndRightOfTheMiddle)
{
    // Team 1 has the ball, yet team 0 is still expected on the left: the side follows the team's
    // number, not who is on offence.
    GAME_play.offence = 1;
    MSG_teamindicator(0);
    MSG_teamindicator(1);
    int16_t x[2] = {}, y = 0;
    for (int32_t team = 0; team < 2; ++team) {
        ASSERT_GE(MSG_holderslot(MSGHOLD_INDICATOR0 + team), 0);
        prmGetScreenOffset(MSG_overlayobject(MSG_holderslot(MSGHOLD_INDICATOR0 + team)), &x[team], &y);
    }
    EXPECT_EQ(x[0], -30);
    EXPECT_EQ(x[1], 30);
    MSG_removeteamindicators();
    EXPECT_EQ(usedslots(), 0);
}

TEST_F(OverlayTest, ARequestDuringAReadDropsBoth)
{
    MSG_allocportrait();
    MSG_loadportrait(3);
    EXPECT_EQ(MSG_portraitid(), -1) << "reading";
    MSG_loadportrait(4);
    // The read is allowed to finish, and the portrait task is then called by hand to take up the
    // result. Without that call the id would not be settled from the finished read.
    ARC_waitreads(0);
    MSG_portraittask(nullptr);
    EXPECT_EQ(MSG_portraitid(), 0) << "neither 3 nor 4";
    EXPECT_EQ(MSG_showportrait(), nullptr);
    // A request made with no read pending goes through, which shows that the dropped pair left the
    // buffer usable.
    MSG_loadportrait(4);
    ARC_waitreads(0);
    MSG_portraittask(nullptr);
    EXPECT_EQ(MSG_portraitid(), 4);
    EXPECT_NE(MSG_showportrait(), nullptr);
}

TEST_F(OverlayTest, AnOversizedOrMissingPortraitShowsNoneAndReports)
{
    MSG_loadportrait(3);
    EXPECT_EQ(MSG_portraitid(), 0) << "no buffer yet";
    MSG_allocportrait();
    // Both ids must fail inside the load call itself: the log is taken straight after it, with no
    // wait for a read. Each failure reports one line and leaves the id at 0, not at the -1 of a
    // read in progress.
    for (uint16_t id : {uint16_t(9), uint16_t(5000)}) {
        HOST_logcapture(true);
        MSG_loadportrait(id);
        std::vector<std::string> log = HOST_logtaken();
        HOST_logcapture(false);
        EXPECT_EQ(log.size(), 1u) << id;
        EXPECT_EQ(MSG_portraitid(), 0) << id;
        EXPECT_EQ(MSG_showportrait(), nullptr) << id;
    }
}

// The first game's archive opens keep what the archive layer caches; a game
// after that gives back all it took.
TEST_F(OverlayTest, ShutdownGivesHeapZeroBack)
{
    // The fixture's own overlays are closed first, so that the baseline holds nothing of theirs.
    // What follows takes a portrait, boxes, a timed banner, a hang-time counter and an indicator,
    // so that one shutdown has to release all of them.
    MSG_shutdown();
    const uint32_t before = used();
    MSG_init(layer);
    MSG_allocportrait();
    MSG_loadportrait(3);
    MSG_showscoreboard();
    MSG_showbanner(4, 100);
    MSG_starthangtime();
    MSG_teamindicator(0);
    MSG_shutdown();
    // What was parked goes after the frame.
    while (OBJ_rootlayer != nullptr && OBJ_rootlayer->first != nullptr)
        OBJ_destroy(OBJ_rootlayer, OBJ_rootlayer->first);
    EXPECT_EQ(used(), before);
    EXPECT_EQ(MEM_check(), nullptr);
    MSG_init(layer); // for the teardown
}

// A game torn down while its penalty panel waits for a decision: the
// panel's pointer context is popped with it, so the teardown's own pops find
// theirs on top.
TEST_F(OverlayTest, APenaltyPanelUpAtShutdownGivesItsPointerContextBack)
{
    // The mode from before the panel is kept, because the check after shutdown is that this same
    // context is on top again.
    const int32_t mode = MOUSE_contextmode();
    MSG_penaltypanel(0, 1, 0, 2, 0);
    ASSERT_TRUE(MSG_penaltypanelstate.open);
    EXPECT_EQ(MOUSE_contextmode(), 9);
    MSG_shutdown();
    EXPECT_FALSE(MSG_penaltypanelstate.open);
    EXPECT_EQ(MOUSE_contextmode(), mode);
    MSG_init(layer); // for the teardown
}

// The info box's players: side s, roster slot n holds the position given,
// starter (depth rank 0) unless said otherwise.
void infoplayer(int32_t side, int32_t slot, uint8_t position, uint8_t rank = 0)
{
    InGameTeam& team = GAME_teams[side];
    // Gives each player a key of his own, such as 106 for side 1, slot 6. It also replaces the
    // 0xFFFF with which the info box test marks the slots empty.
    team.keys[slot] = static_cast<uint16_t>(100 * side + slot);
    // Clearing the record first also ends the name: the copy below writes six characters and no
    // terminator.
    std::memset(team.players[slot], 0, sizeof team.players[slot]);
    std::memcpy(team.players[slot] + PLAYER_NAME, "J. DOE", 6);
    team.players[slot][PLAYER_JERSEY] = static_cast<uint8_t>(20 + slot);
    team.players[slot][PLAYER_POSITION] = position;
    team.depthrank[slot] = rank;
}

// A seed whose next draw has (or has not) the bits.
uint32_t seedwith(uint32_t bits, bool set)
{
    // Tries seeds from 1 until the first draw fits. With set false it is enough that one of the
    // bits is missing: for 0xC00 a draw of 0x400 counts as not set. The search leaves the
    // generator one draw on, so a caller must set the returned seed again before using it.
    for (uint32_t seed = 1;; ++seed) {
        RAND_setseed(seed);
        if (((RAND_next() & bits) == bits) == set) return seed;
    }
}

int32_t infoprim()
{
    // With no info box up there is no slot to look in, and -1 stands for the prim.
    const int32_t slot = MSG_holderslot(MSGHOLD_INFO);
    return slot >= 0 ? MSG_overlay.slots[slot].prim : -1;
}

TEST_F(OverlayTest, TheInfoBoxChoosesItsCard)
{
    // Empties both rosters and their figures, so that the players placed below are the only
    // candidates and the one rushing figure is the only value a card can find.
    for (InGameTeam& team : GAME_teams) {
        std::fill(std::begin(team.keys), std::end(team.keys), uint16_t{0xFFFF});
        std::memset(team.stats, 0, sizeof team.stats);
        std::memset(team.passzones, 0, sizeof team.passzones);
    }
    infoplayer(0, 1, 1);  // the featured halfback
    infoplayer(1, 2, 1);  // the other side's starting halfback
    infoplayer(0, 4, 0);  // a quarterback
    infoplayer(1, 6, 19); // a safety
    GAME_teams[0].stats[1][PS_RUSHYDS] = 12;
    struct Case {
        const char* name;
        int16_t playclock, period;
        uint32_t flags;
        // The third and fourth numbers are the featured player's side and roster slot, as placed
        // above: {INFO_STATCARD, 19, 1, 6, ...} is the safety in slot 6 of side 1.
        InfoFeature feature;
        uint8_t zones; // the offence's pass-zone total
        uint32_t seed; // the next draws, 0 for any
        int16_t kind;  // after the choice
        int32_t prim;
    };
    // Both bits of 0xC00 must be set for the 1-in-4 draw, and 0x40 is a single bit. The seeds are
    // found before the cases run because the search itself disturbs the generator.
    const uint32_t fourth = seedwith(0xC00, true), notfourth = seedwith(0xC00, false);
    const uint32_t bit6 = seedwith(0x40, true);
    const Case cases[] = {
        {"the play clock at 10 shows the down and distance",
         10,
         1,
         0,
         {INFO_STATCARD, 9, 0, 1, 9, 0, 0},
         0,
         0,
         INFO_DOWNDISTANCE,
         MSG_DOWNDISTANCEPRIM},
        {"a turnover shows the down and distance",
         25,
         1,
         PLAY_TURNOVER,
         {INFO_STATCARD, 9, 0, 1, 9, 0, 0},
         0,
         0,
         INFO_DOWNDISTANCE,
         MSG_DOWNDISTANCEPRIM},
        {"a rushing card", 25, 1, 0, {INFO_STATCARD, 9, 0, 1, 9, 0, 0}, 0, 0, INFO_STATCARD, 160},
        {"a defence card", 25, 1, 0, {INFO_STATCARD, 19, 1, 6, 19, 0, 0}, 0, 0, INFO_STATCARD, 168},
        {"card 3, five passes and the 1-in-4 draw give the team line",
         25,
         1,
         0,
         {INFO_STATCARD, 3, 0, 4, 3, 0, 0},
         5,
         fourth,
         INFO_TEAMLINE,
         184},
        {"card 3 without the draw keeps the card",
         25,
         1,
         0,
         {INFO_STATCARD, 3, 0, 4, 3, 0, 0},
         5,
         notfourth,
         INFO_STATCARD,
         160},
        {"card 3 with four passes keeps the card",
         25,
         1,
         0,
         {INFO_STATCARD, 3, 0, 4, 3, 0, 0},
         4,
         fourth,
         INFO_STATCARD,
         160},
        {"after the first period a halfback may get his matchup",
         25,
         2,
         0,
         {INFO_STATCARD, 9, 0, 1, 9, 0, 0},
         0,
         bit6,
         INFO_MATCHUP,
         456},
        {"a season card outside a season game",
         25,
         1,
         0,
         {INFO_SEASONCARD, 9, 0, 1, 9, 0, 0},
         0,
         0,
         INFO_DOWNDISTANCE,
         MSG_DOWNDISTANCEPRIM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME_state.playclock = c.playclock;
        GAME_state.period = c.period;
        GAME_play.flags = c.flags;
        GAME_play.offence = 0;
        // MSG_infobox writes its choice back into the feature, so each case has to load its own
        // again.
        MSG_feature = c.feature;
        GAME_teams[0].passzones[0] = c.zones;
        // A seed of 0 leaves the generator where it is, for the cases whose outcome does not hang
        // on a draw.
        if (c.seed != 0) RAND_setseed(c.seed);
        MSG_infobox();
        EXPECT_EQ(MSG_feature.kind, c.kind);
        EXPECT_EQ(infoprim(), c.prim);
        EXPECT_EQ(MSG_feature.timer, 180);
    }

    // The matchup needs a starter on both sides and a value.
    GAME_state.period = 2;
    MSG_feature = {INFO_STATCARD, 9, 0, 1, 9, 0, 0};
    // The base case succeeds with both halfbacks starting and 12 rushing yards. Each refusal below
    // then breaks one condition and puts it back, so that only that condition can explain the -1.
    EXPECT_GE(MSG_matchupcard(), 0);
    infoplayer(1, 2, 1, 1); // no starting halfback on side 1
    EXPECT_EQ(MSG_matchupcard(), -1);
    infoplayer(1, 2, 1);
    GAME_teams[0].stats[1][PS_RUSHYDS] = 0;
    EXPECT_EQ(MSG_matchupcard(), -1) << "all six values 0";
    GAME_teams[0].stats[1][PS_RUSHYDS] = 12;
    // Slot 1 still holds a starting halfback on this side, so the refusal shows that the featured
    // player himself has to be the starter.
    MSG_feature.slot = 3; // a featured halfback who does not start
    infoplayer(0, 3, 1, 1);
    EXPECT_EQ(MSG_matchupcard(), -1);

    // A season card with no season value shows the game card.
    MSG_removeholder(MSGHOLD_INFO);
    MSG_seasoncard(9, 0, 1);
    EXPECT_EQ(infoprim(), 160);

    // The box's time runs out: the down and distance comes back.
    MSG_feature = {INFO_STATCARD, 9, 0, 1, 9, 0, 0};
    GAME_state.playclock = 25;
    GAME_state.period = 1;
    MSG_infobox();
    // One frame uses up the whole timer of 180 and the card still stands; the next tick replaces
    // it. The first period is set above to keep the matchup out of the choice.
    VIEW_frameticks = 180;
    MSG_frame();
    EXPECT_EQ(infoprim(), 160);
    VIEW_frameticks = 1;
    MSG_frame();
    EXPECT_EQ(MSG_feature.kind, INFO_DOWNDISTANCE);
    EXPECT_EQ(infoprim(), MSG_DOWNDISTANCEPRIM);
    // The teams are global, so they are reset here to keep these players and figures out of later
    // tests.
    for (InGameTeam& team : GAME_teams)
        team = InGameTeam{};
}

// Late in the second and third periods of a season game, each play's set-up
// shows one of the week's running games in turn (in the third only those
// within 3 points), then the down and distance comes back for the rest of
// the period. The games are those of a "SEAS" chunk, copied by the season's
// game set-up.
TEST_F(OverlayTest, LateInAHalfTheInfoBoxCyclesTheLeaguesRunningGames)
{
    // The current save slot is global too. It is kept here and put back at the end, after the
    // season image made for this test has been freed.
    const int16_t kept = FE_saveslot;
    FE_saveslot = SAVE_createimage(&SAVE_seasonlayout);
    ASSERT_GE(FE_saveslot, 0);
    uint8_t* chunk = SAVE_chunkdata("SEAS", FE_saveslot);
    ASSERT_NE(chunk, nullptr);
    constexpr uint8_t WEEK = 3;
    chunk[SEAS_WEEKAT] = WEEK;
    // {home, visitors, home score, visitors score, state}: the scores of
    // the running games are made during the game, after the copy.
    const uint8_t games[][5] = {
        {1, 2, 14, 3, 3}, // the second period, 11 points apart
        {3, 4, 7, 7, 4},  // the third, level
        {5, 6, 21, 20, SLOT_COMPLETE},
        {SLOT_NOTEAM, SLOT_NOTEAM, 0, 0, 0},
        {7, 8, 0, 0, SLOT_DUE}, // not started
        {9, 10, 10, 13, 5},     // the fourth, within 3
    };
    // Fills every slot of the week, not only the six listed: the rest get no team and state 0, so
    // nothing already in the image can pass for a running game.
    for (uint32_t g = 0; g < SEAS_WEEKSLOTS; ++g) {
        uint8_t* slot = chunk + SEAS_SCHEDULEAT + SEAS_WEEKBYTES * WEEK + SEAS_SLOTBYTES * g;
        slot[SLOT_HOME] = g < std::size(games) ? games[g][0] : SLOT_NOTEAM;
        slot[SLOT_VISITORS] = g < std::size(games) ? games[g][1] : SLOT_NOTEAM;
        slot[SLOT_STATE] = g < std::size(games) ? games[g][4] : 0;
    }
    // The chunk is sealed after the last edit and before the game set-up reads it; -1 is the
    // result expected on success.
    ASSERT_EQ(SAVE_sealchunk("SEAS", FE_saveslot), -1);
    // The kind is set before the season's set-up is called, which then makes the copy of the
    // week's games. GAME_state has a kind of its own, set further down for the info box.
    GAME_setup.kind = GAMEKIND_SEASON;
    SEAS_gamesetup();
    uint8_t* copy = SEAS_weekgames();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SEAS_gameweek(), WEEK);
    for (uint32_t g = 0; g < std::size(games); ++g) {
        copy[SEAS_SLOTBYTES * g + SLOT_HOMESCORE] = games[g][2];
        copy[SEAS_SLOTBYTES * g + SLOT_VISITORSCORE] = games[g][3];
        copy[SEAS_SLOTBYTES * g + SLOT_STATE] = games[g][4];
    }

    GAME_state.kind = GAMEKIND_SEASON;
    // A play clock of 25 keeps clear of the rule that shows the down and distance at 10, which
    // would hide the cycle.
    GAME_state.playclock = 25;
    GAME_play.offence = 0;
    // The prims the set-ups show, in turn, at each period and time left.
    struct Step {
        int16_t period, timeleft;
        std::vector<int32_t> prims;
    } const steps[] = {
        {1, 100, {MSG_DOWNDISTANCEPRIM}},
        {2, 121, {MSG_DOWNDISTANCEPRIM}},
        {2, 120, {88, 88, 88, MSG_DOWNDISTANCEPRIM, MSG_DOWNDISTANCEPRIM}},
        {3, 60, {88, 88, MSG_DOWNDISTANCEPRIM, MSG_DOWNDISTANCEPRIM}},
    };
    for (const Step& step : steps) {
        GAME_state.period = step.period;
        GAME_state.timeleft = step.timeleft;
        for (size_t k = 0; k < step.prims.size(); ++k) {
            SCOPED_TRACE("period " + std::to_string(step.period) + " at " + std::to_string(step.timeleft) +
                         ", set-up " + std::to_string(k));
            // Each set-up starts from the down and distance, so INFO_OTHERGAME afterwards can only
            // be the info box's own choice. The place in the cycle must therefore be kept outside
            // the feature.
            MSG_feature = {INFO_DOWNDISTANCE, 0, 0, 0, 0, 0, 0};
            MSG_infobox();
            EXPECT_EQ(infoprim(), step.prims[k]);
            EXPECT_EQ(MSG_feature.kind, step.prims[k] == 88 ? INFO_OTHERGAME : INFO_DOWNDISTANCE);
        }
    }
    // The season's game data is torn down before the image it was copied from is freed, and the
    // set-up's kind goes back to 0 for the tests that follow.
    SEAS_gameteardown();
    GAME_setup.kind = 0;
    SAVE_freeimage(FE_saveslot);
    FE_saveslot = kept;
}

} // namespace
