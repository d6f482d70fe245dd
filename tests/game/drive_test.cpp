// The drive summary: each play's arrow and camera values, the panel's
// fields for a drive that ends in a punt and for penalties only, the play
// descriptions (a single yard, a sack, a missed kick, a penalty), the choice
// kept on the first and last play, and the showing undone by its free (the
// mirrored view and the field's camera with it).
#include "game/drive.h"
#include "game/officials.h"
#include "game/pstat.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "league/roster.h"
#include "onfield/ball.h"
#include "onfield/records/actor.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "scene/view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Expected distances below are multiples of this, so they stay in field units whatever a yard
// measures.
constexpr int32_t YARD = DRIVE_YARD;
// The play kinds used as the first member of a DrivePlayEntry. Some entries OR 0x80 into the kind:
// the arrow and the text then still follow the low bits, as 0x80 | RUN keeps the run's yellow.
constexpr uint8_t RUN = 1, PASS = 2, PUNT = 4, FIELDGOAL = 7, PENALTY = 9, INTERCEPTION = 6;

// Puts a player's name where the play texts look it up, by team and roster slot. The whole record
// is zeroed first, so a shorter name ends in zero bytes and anything set earlier in that record is
// lost. A name longer than PLAYER_NAMEBYTES is cut.
void name(int32_t team, int32_t slot, const char* text)
{
    uint8_t* record = GAME_teams[team].players[slot];
    std::memset(record, 0, TEAM_PLAYERBYTES);
    std::memcpy(record + PLAYER_NAME, text, std::min<size_t>(std::strlen(text), PLAYER_NAMEBYTES));
}

// Feeds single entries to DRIVE_arrowof, which needs no heap, teams or recorded drive, hence a
// plain TEST without the fixture.
TEST(DriveArrows, GeometryColourAndCameraByPlay)
{
    struct Case {
        uint8_t kind;
        int8_t yards;
        int32_t tip;    // from the start, field units
        int32_t mark;   // from the start
        // Depends on the length in either direction. Under 10 yards it is 16 yards, from 10 to 30
        // it is 0, and the long passes get half their length plus 16: 40 yards gives 20 + 16 = 36,
        // and -35 gives 17.5 + 16 = 33.5.
        int32_t offset; // camera offset
        uint8_t red, green, blue;
    };
    // A play of no gain still gets a visible arrow, 10/16 of a yard long, pointing forward for a
    // run and backward for a penalty, while its camera mark stays at the start. Otherwise the mark
    // is half way along the arrow.
    const Case cases[] = {
        {RUN, 5, 5 * YARD, 5 * YARD / 2, 16 * YARD, 255, 255, 0},
        {RUN, 0, YARD * 10 / 16, 0, 16 * YARD, 255, 255, 0},
        {PENALTY, 0, -YARD * 10 / 16, 0, 16 * YARD, 255, 0, 0},
        {PENALTY, -15, -15 * YARD, -15 * YARD / 2, 0, 255, 0, 0},
        {PASS, 40, 40 * YARD, 20 * YARD, 20 * YARD + 16 * YARD, 0, 0, 255},
        {PASS, -35, -35 * YARD, -35 * YARD / 2, 35 * YARD / 2 + 16 * YARD, 0, 0, 255},
        {PASS, 30, 30 * YARD, 15 * YARD, 0, 0, 0, 255},
        {PASS, 10, 10 * YARD, 5 * YARD, 0, 0, 0, 255},
        {PUNT, 9, 9 * YARD, 9 * YARD / 2, 16 * YARD, 255, 255, 255},
        {0x80 | RUN, -9, -9 * YARD, -9 * YARD / 2, 16 * YARD, 255, 255, 0},
    };
    // A start away from zero shows that the tip and the mark are measured from it: the 5 yard run
    // has its tip at -15 yards and its mark at -17.5.
    const int32_t start = -20 * YARD;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const DriveArrow a = DRIVE_arrowof({c.kind, c.yards, 0, 0}, i, start);
        // The index alone sets the sideways place, 1.5 yards apart from -19 yards, so arrows of
        // successive plays lie side by side: index 2 is at -19 + 3 = -16 yards.
        EXPECT_EQ(a.x, -19 * YARD + i * YARD * 3 / 2);
        EXPECT_EQ(a.starty, start);
        EXPECT_EQ(a.tipy - start, c.tip);
        EXPECT_EQ(a.cameramark - start, c.mark);
        EXPECT_EQ(a.cameraoffset, c.offset);
        EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue}), std::vector<int>({c.red, c.green, c.blue}));
    }
}

// Gives each test a heap, two teams with three named players and an empty drive record. The code
// under test works on globals, so TearDown clears the drive and the teams and puts GAME_state back
// before the heap goes.
class Drive : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", false);
        state = GAME_state;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        // Slots 5 and 7 of team 0 are the runner and passer in the entries below; slot 8 of team 1
        // is the defender who makes the sack.
        name(0, 5, "J. DOE");
        name(0, 7, "K. POE");
        name(1, 8, "R. ROE");
        PSTAT_reset();
    }
    void TearDown() override
    {
        PSTAT_reset();
        GAME_state = state;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
    // A drive of side 0 from its own 25 with these plays, 2:05 long.
    static void drive(const std::vector<DrivePlayEntry>& plays)
    {
        // Describes one drive in PSTAT_drive. The start is in sixteenths of a yard, so -25 * 16
        // reads as the 25, and 225 - 100 = 125 seconds reads as 2:05. A test that records a second
        // drive calls PSTAT_reset first, or the earlier plays would still be there.
        PSTAT_drive.side = 0;
        PSTAT_drive.starty = -25 * 16;
        PSTAT_drive.starttime = 100;
        PSTAT_drive.endtime = 225;
        for (const DrivePlayEntry& e : plays)
            PSTAT_pushplay(e);
        PSTAT_drive.plays = static_cast<uint16_t>(plays.size());
    }
    static std::vector<std::string> fields(const DriveSummary& d)
    {
        std::vector<std::string> out;
        for (int32_t f = 0; f < DRIVE_FIELDS; ++f)
            out.emplace_back(d.fields[f]);
        return out;
    }
    // Joins the two lines of a play's description with a space, so the expected sentences don't
    // depend on where the text is broken. An empty second line adds nothing.
    static std::string text(DriveSummary& d, int32_t play)
    {
        DRIVE_playtext(&d, play);
        std::string line = d.playtext[0];
        if (d.playtext[1][0] != 0) line += std::string(" ") + d.playtext[1];
        return line;
    }
    GameState state;
};

TEST_F(Drive, FieldsOfADriveEndingInAPuntAndOfPenaltiesOnly)
{
    drive({{RUN, 4, 5, 255}, {PASS, 12, 7, 5}, {PENALTY, -5, 5, 6}, {RUN, -2, 5, 255}, {PUNT, 40, 9, 255}});
    DriveSummary d = {};
    DRIVE_fillfields(&d);
    EXPECT_EQ(d.playcount, 5);
    EXPECT_EQ(d.start, 25);
    using Fields = std::vector<std::string>;
    // Four plays, since the penalty is not one, and 4 + 12 - 5 - 2 = 9 yards, since the punt's 40
    // don't count. Then come 2 runs, 1 pass and 1 penalty, with their yards further on: 4 - 2 = 2,
    // 12 and -5.
    EXPECT_EQ(fields(d), (Fields{"4", "9", "2:05", "-", "-", "2", "1", "1", "-", "2", "12", "-5", "PUNT", "", "", ""}));
    EXPECT_STREQ(d.texts[3], d.playtext[0]) << "fields 3 and 4 show the play's lines";
    EXPECT_STREQ(d.texts[4], d.playtext[1]);

    PSTAT_reset();
    drive({{PENALTY, 5, 5, 6}, {PENALTY, 15, 7, 2}, {0x80 | INTERCEPTION, 0, 8, 255}});
    DriveSummary p = {};
    DRIVE_fillfields(&p);
    // The interception is the one play counted, yet not as a pass. The 20 yards are the penalties'
    // 5 + 15, and the ending stands in field 8, where the punt's stood in field 12.
    EXPECT_EQ(fields(p),
              (Fields{"1", "20", "2:05", "-", "-", "0", "0", "2", "INTERCEPTION", "0", "0", "20", " ", "", "", ""}));
    PSTAT_reset();
    drive({{PENALTY, 5, 5, 6}});
    DriveSummary q = {};
    DRIVE_fillfields(&q);
    EXPECT_EQ(q.fields[0], std::string("0")) << "penalties are no plays";
    EXPECT_EQ(q.fields[1], std::string("5")) << "but their yards count";
}

TEST_F(Drive, PlayTextsByKind)
{
    // The last member changes meaning with the kind: a receiver's slot for a pass, with 255 for
    // nobody and 0x80 marking a defender's slot for a sack, 1 or 0 for a field goal made or
    // missed, and the foul for a penalty, where 6 reads as HOLDING.
    drive({{RUN, 1, 5, 255},
           {RUN, 7, 5, 255},
           {PASS, 12, 7, 5},
           {PASS, 0, 7, 255},
           {PASS, -6, 7, 0x80 | 8},
           {FIELDGOAL, 41, 5, 1},
           {FIELDGOAL, 52, 5, 0},
           {PENALTY, -10, 5, 6},
           {PUNT, 40, 5, 255},
           {0x80 | INTERCEPTION, 0, 8, 255}});
    DriveSummary d = {};
    DRIVE_fillfields(&d);
    const std::vector<std::string> expected = {
        "RUN BY J. DOE FOR 1 YARD.",
        "RUN BY J. DOE FOR 7 YARDS.",
        "PASS BY K. POE TO J. DOE FOR 12 YARDS.",
        "INCOMPLETE PASS BY K. POE.",
        "K. POE SACKED BY R. ROE FOR A LOSS OF 6 YARDS.",
        "41 YARD FIELD GOAL BY J. DOE.",
        "MISSED FIELD GOAL ATTEMPT BY J. DOE OF 52 YARDS.",
        "PENALTY : HOLDING -10 YARDS.",
        "PUNT",
        "INTERCEPTION",
    };
    for (int32_t play = 0; play < static_cast<int32_t>(expected.size()); ++play)
        EXPECT_EQ(text(d, play), expected[play]) << "play " << play;
    // The ten plays have indices 0 to 9, so 10 must give empty lines and not leave the previous
    // play's text standing.
    EXPECT_EQ(text(d, 10), "") << "past the last play";
}

// Compares the field before DRIVE_build with the field after DRIVE_free. Values unlike the
// defaults go in first, so a member that was reset instead of restored would show.
TEST_F(Drive, FreeGivesBackTheHeapAndTheField)
{
    // A field of only the ball: nothing left over from another test's game.
    const OfficialsState officials = RULE_officials;
    RULE_officials = {};
    DisplayObject* shadow = BALL_state.shadow;
    BALL_state.shadow = nullptr;
    // Has to match the shape of ACT_slots, because its size governs the copy out, the clearing and
    // the copy back.
    ActorRecord* actors[2][22];
    std::memcpy(actors, ACT_slots, sizeof actors);
    std::memset(ACT_slots, 0, sizeof actors);
    drive({{RUN, 4, 5, 255}, {PASS, 12, 7, 5}, {RUN, 3, 5, 255}});
    DisplayObject ball = {};
    ball.flags = OBJ_VISIBLE;
    ball.x = 11, ball.y = 22, ball.z = 33;
    DisplayObject* kept = ONF_play.ball;
    ONF_play.ball = &ball;
    // The field seen end for end, and a camera on a mode of its own.
    Viewport view = {};
    VIEW_setflipped(&view);
    Viewport* mainview = GAME_mainview;
    GAME_mainview = &view;
    const CameraRecord camera = CAM_main;
    CAM_main.mode = 3;
    CAM_main.x = 1234, CAM_main.y = -5678;
    CAM_main.followed = nullptr;
    // Taken after the set-up and just before the build, so that a difference after the free can
    // come only from the summary.
    const uint32_t largest = MEM_largest(0);

    DriveSummary* d = DRIVE_build();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ball.flags & OBJ_VISIBLE, 0) << "the field's objects are hidden";
    EXPECT_EQ(VIEW_isflipped(&view), 0u) << "the arrows are laid out on the unmirrored field";
    EXPECT_EQ(CAM_main.followed, &ball) << "the camera flies over the drive";
    EXPECT_EQ(d->playcount, 3);
    // Selecting a play moves the ball object itself, which the camera follows. That is why its
    // position has to be restored along with its visibility.
    DRIVE_select(d, 2);
    EXPECT_EQ(ball.y, d->geometry[2].cameramark) << "the camera's node on the play";
    // With three plays the valid choices are 0 to 2: 5 is held at 2 and -1 at 0, with no wrapping
    // round.
    DRIVE_select(d, 5);
    EXPECT_EQ(d->selected, 2) << "stays on the last play";
    DRIVE_select(d, -1);
    EXPECT_EQ(d->selected, 0) << "and on the first";
    EXPECT_LT(MEM_largest(0), largest);
    DRIVE_free(d);

    EXPECT_EQ(MEM_largest(0), largest);
    EXPECT_EQ(ball.flags & OBJ_VISIBLE, OBJ_VISIBLE);
    EXPECT_EQ(std::vector<int32_t>({ball.x, ball.y, ball.z}), std::vector<int32_t>({11, 22, 33}));
    EXPECT_EQ(VIEW_isflipped(&view), 1u) << "the mirrored view comes back";
    EXPECT_EQ(std::vector<int32_t>({CAM_main.mode, CAM_main.x, CAM_main.y}), std::vector<int32_t>({3, 1234, -5678}));
    EXPECT_EQ(CAM_main.followed, nullptr) << "the camera is the one the field had";
    // The globals go back by hand, since the fixture doesn't save them. GAME_mainview and
    // ONF_play.ball point at locals of this test and would dangle once it returns.
    CAM_main = camera;
    GAME_mainview = mainview;
    ONF_play.ball = kept;
    std::memcpy(ACT_slots, actors, sizeof actors);
    BALL_state.shadow = shadow;
    RULE_officials = officials;
}

// SetUp leaves the drive record empty, so the build returns null and takes nothing from the heap.
// Running and freeing that null must be harmless, which lets a caller pass the result on
// unchecked.
TEST_F(Drive, ADriveWithoutPlaysShowsNothing)
{
    const uint32_t largest = MEM_largest(0);
    EXPECT_EQ(DRIVE_build(), nullptr);
    DRIVE_run(nullptr);
    DRIVE_free(nullptr);
    EXPECT_EQ(MEM_largest(0), largest);
}

} // namespace
