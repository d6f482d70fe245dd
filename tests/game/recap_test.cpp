// The scoring recap's lines with fixture names: each kind's sentence, the
// singular yard, a missing passer, the drive's figure lines, total and time;
// the box scrolls out and its close releases the queue's hold once.
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/pstat.h"
#include "game/recap.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "platform/filetest.h"
#include "platform/task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts a fixture player where the recap will look for his name. The record lies inside the team's
// own storage, so call this only after the teams have been reset, or the reset wipes the name
// again.
void name(int32_t team, int32_t slot, const char* text)
{
    uint8_t* record = GAME_teams[team].players[slot];
    std::memset(record, 0, TEAM_PLAYERBYTES);
    // A name shorter than the field keeps the zeros written above as its terminator; one that
    // fills the field is cut there and has none.
    std::memcpy(record + PLAYER_NAME, text, std::min<size_t>(std::strlen(text), PLAYER_NAMEBYTES));
}

// The sentence lines 12-14 joined by blanks.
std::string sentence()
{
    std::string text;
    for (uint32_t n = 12; n < RECAP_LINES; ++n) {
        // Skipping empty lines lets a sentence be compared whole, whichever of the three lines it
        // was broken over.
        if (RECAP_text[n][0] == 0) continue;
        if (!text.empty()) text += ' ';
        text += RECAP_text[n];
    }
    return text;
}

class Recap : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", false);
        TASK_init(16);
        GAME_state = {};
        GAME_state.kind = 8;
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        MSG_overlay = {};
        // Marked after the zeroing, which would otherwise overwrite the marks.
        for (OverlaySlot& slot : MSG_overlay.slots)
            slot.prim = MSG_FREE;
        name(0, 5, "J. DOE");
        name(0, 7, "K. POE");
        name(1, 8, "R. ROE");
    }
    void TearDown() override
    {
        // Teardown runs against the order of setup: the recap goes while the tasks and the heap
        // still exist.
        RECAP_close();
        MSG_clearevents();
        TASK_shutdown();
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
};

TEST_F(Recap, EachKindsSentence)
{
    struct Case {
        uint8_t kind;
        int32_t yards;
        // The top bit selects team 1 and the low bits the roster slot, so 0x80 | 8 is R. ROE and
        // plain 5 is J. DOE. A passer of 255 means none, and his name comes out as a blank, hence
        // the three spaces in the fourth case.
        uint8_t scorer, passer;
        const char* text;
    };
    const Case cases[] = {
        {1, 12, 5, 255, "RUN BY J. DOE FOR 12 YARDS."},
        {1, 1, 5, 255, "RUN BY J. DOE FOR 1 YARD."},
        {2, 30, 5, 7, "PASS BY K. POE TO J. DOE FOR 30 YARDS."},
        {2, 30, 5, 255, "PASS BY   TO J. DOE FOR 30 YARDS."},
        {3, 95, 0x80 | 8, 255, "KICKOFF RETURNED BY R. ROE FOR 95 YARDS."},
        {4, 1, 0x80 | 8, 255, "PUNT RETURNED BY R. ROE FOR 1 YARD."},
        {5, 4, 5, 255, "FUMBLE RECOVERED BY J. DOE FOR 4 YARDS."},
        {6, 40, 0x80 | 8, 255, "INTERCEPTION BY R. ROE RETURNED FOR 40 YARDS."},
        {7, 42, 5, 255, "42 YARD FIELD GOAL BY J. DOE."},
        {7, 1, 5, 255, "1 YARD FIELD GOAL BY J. DOE."},
        {10, 1, 5, 255, "PUNT BLOCK RECOVERED BY J. DOE."},
        {11, 0, 5, 255, "FIELD GOAL BLOCK RECOVERED BY J. DOE."},
        {12, 0, 0x80 | 8, 255, "FREE KICK RECOVERED BY R. ROE."},
    };
    for (const Case& c : cases) {
        RECAP_build({c.kind, c.yards, c.scorer, c.passer, -1, 0, nullptr, 0});
        EXPECT_EQ(sentence(), c.text);
    }
    // Kind 9 does occur among a drive's plays, as a penalty, but has no recap of its own.
    for (int32_t kind : {0, 8, 9, 13})
        EXPECT_FALSE(RECAP_kindshown(kind)) << kind;
}

TEST_F(Recap, TheDrivesFiguresTotalAndTime)
{
    struct Case {
        const char* what;
        std::vector<DrivePlayEntry> plays;
        uint8_t kind;
        int32_t yards, total, time;
        std::vector<std::string> lines; // lines 5 to 11
    };
    // Plays are grouped by kind with the top bit ignored: 2 and 0x82 make two passes for 20 + 6 =
    // 26 yards. A field goal entry gets no line.
    const Case cases[] = {
        {"one run, one penalty",
         {{1, 3, 5, 255}, {9, 5, 255, 255}},
         1,
         3,
         8,
         75,
         {"8", "1 RUN FOR 3 YARDS", "1 PENALTY FOR 5 YARDS", "", "", "", "1:15"}},
        {"runs and passes",
         {{1, 1, 5, 255}, {2, 20, 7, 5}, {1, 4, 5, 255}, {0x82, 6, 7, 5}},
         2,
         6,
         31,
         45,
         {"31", "2 RUNS FOR 5 YARDS", "2 PASSES FOR 26 YARDS", "", "", "", ":45"}},
        {"a return alone, no time", {}, 3, 95, 0, -1, {"95", "", "", "", "", "", "---"}},
        {"a field goal after one pass",
         {{2, 1, 7, 5}, {7, 0, 5, 255}},
         7,
         42,
         1,
         30,
         {"1", "1 PASS FOR 1 YARD", "", "", "", "", ":30"}},
        {"three penalties",
         {{9, 5, 255, 255}, {9, 10, 255, 255}, {9, 15, 255, 255}},
         1,
         2,
         30,
         0,
         {"30", "3 PENALTIES FOR 30 YARDS", "", "", "", "", ":00"}},
    };
    for (const Case& c : cases) {
        RECAP_build({c.kind, c.yards, 5, 7, c.time, c.total, c.plays.data(), static_cast<uint32_t>(c.plays.size())});
        for (uint32_t n = 0; n < c.lines.size(); ++n)
            EXPECT_EQ(RECAP_text[5 + n], c.lines[n]) << c.what << ": line " << 5 + n;
    }
}

TEST_F(Recap, ScrollsOutAfter241RunsAndItsCloseReleasesTheHoldOnce)
{
    MSG_overlay.slots[0].prim = MSG_FREE;
    RECAP_handle = 0; // as if shown
    MSG_overlay.slots[0].prim = RECAP_PRIM;
    RECAP_scroll = 0;
    TASK_add(RECAP_task, 10, 1);
    // Each run scrolls by 2, so run 240 reaches exactly 480, which still counts as shown; run 241
    // reaches 482 and closes the box.
    for (int32_t run = 1; run <= 240; ++run) {
        RECAP_task(nullptr);
        ASSERT_EQ(RECAP_handle, 0) << "run " << run;
    }
    // Set just before the closing run, so the 0 read afterwards can only come from that run.
    MSG_sethold(1);
    RECAP_task(nullptr);
    EXPECT_EQ(RECAP_handle, -1) << "past 480 on run 241";
    EXPECT_EQ(RECAP_scroll, 482);
    EXPECT_EQ(MSG_gethold(), 0);
    // A hold taken after the recap has gone belongs to something else, and a repeated close must
    // leave it alone.
    MSG_sethold(1);
    RECAP_close();
    EXPECT_EQ(MSG_gethold(), 1) << "a second close finds no recap";
}

} // namespace
