// The drive summary in the whole program on the demo set: shown over a
// resumed game's frozen field for a drive of three plays with the sideline
// figures hidden, its arrows seen in the frames it presents, stepped down to
// the second play with the keyboard, its help held up with F1, left with
// ESC, the scene (the sidelines shown again) given back as it was, and play
// goes on; and a resumed game's drive and scores, empty however the game
// before it in the program left them.
#include "devdata/demoset.h"
#include "game/drive.h"
#include "game/officials.h"
#include "game/pause.h"
#include "game/playreport.h"
#include "game/pregame.h"
#include "game/pstat.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "host/framesink.h"
#include "onfield/records/camera.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 500;

bool leftbykey = false;

// Every display object of every layer, newest layer first, as the frame
// draws it: where it is, its flags, type and value; the main view's mirror
// and the camera.  The first-down line and the flag are left out: the
// summary's end shows the players, officials and ball again, and its mask
// leaves those two hidden.
using SceneRow = std::array<int64_t, 8>;
std::vector<SceneRow> scenesnapshot()
{
    std::vector<SceneRow> rows;
    int64_t layer = 0;
    for (const DisplayLayer* l = OBJ_layers; l != nullptr; l = l->older, ++layer)
        for (const DisplayObject* o = l->first; o != nullptr; o = o->next)
            if (o != RULE_officials.line && o != RULE_officials.flag)
                rows.push_back({layer, o->type, o->flags, o->x, o->y, o->z, o->value, o->typeword});
    rows.push_back({-1, GAME_mainview != nullptr ? VIEW_isflipped(GAME_mainview) : -1, CAM_main.mode, CAM_main.x,
                    CAM_main.y, CAM_main.z, 0, 0});
    return rows;
}
std::vector<SceneRow> scenebefore, sceneafter;

// The arrows' colours seen in the summary's frames (pure red, yellow and
// blue for penalties, runs and passes), every tenth frame.
std::set<uint32_t> arrowcolours;
uint32_t sampledframes = 0;

void samplearrows()
{
    HostFrame frame;
    if (HOST_framecount() % 10 != 0 || !HOST_framelast(&frame)) return;
    ++sampledframes;
    for (uint32_t y = 0; y < frame.height; y += 2)
        for (uint32_t x = 0; x < frame.width; x += 2) {
            const uint32_t c = HOST_framergb(frame, x, y);
            if (c == 0xFF0000 || c == 0xFFFF00 || c == 0x0000FF) arrowcolours.insert(c);
        }
}

// Where the camera stood in the summary's first frame and in the last one
// before DOWN (x and y, field units).
const DriveSummary* showing = nullptr;
std::array<int32_t, 2> firstcamera, settledcamera;
uint32_t firstplayframes = 0;

void samplecamera()
{
    if (showing == nullptr || showing->selected != 0) return;
    settledcamera = {CAM_main.x, CAM_main.y};
    if (firstplayframes++ == 0) firstcamera = settledcamera;
}

// The backdrop, as the summary was built: its entry, and whether the
// picture archive of the field was given back.
int32_t backdropentry = -1;
bool archivekept = false;

// The sideline figures and props shown before the summary, while it is
// up, and after it.
uint32_t visiblesidelines()
{
    uint32_t n = 0;
    const auto count = [&n](const DisplayObject* o) { n += o != nullptr && (o->flags & OBJ_VISIBLE) != 0 ? 1 : 0; };
    for (const auto& side : SCENE_sideline.figures)
        std::for_each(std::begin(side), std::end(side), count);
    std::for_each(std::begin(SCENE_sideline.props), std::end(SCENE_sideline.props), count);
    std::for_each(std::begin(SCENE_sideline.moreprops), std::end(SCENE_sideline.moreprops), count);
    return n;
}
std::array<uint32_t, 3> sidelines;

void showdrive(Task* task)
{
    // Shown over the field the resume has set up: the resume's settle steps
    // the officials, and one who spots the ball during the summary would take
    // the camera's target off the arrows.
    if (TASK_findbyroutine(GAME_resumetask) != nullptr) return;
    // The summary runs the task list each frame: once is enough.
    static bool shown = false;
    TASK_remove(task);
    if (shown) return;
    shown = true;
    PAUSE_state.controller = PAUSE_ANYCONTROLLER;
    PSTAT_drive.side = 0;
    PSTAT_pushplay({1, 4, 5, 255});
    PSTAT_pushplay({2, 12, 7, 5});
    PSTAT_pushplay({9, -5, 5, 6});
    scenebefore = scenesnapshot();
    sidelines[0] = visiblesidelines();
    const ArchiveHandle pictures = PIC_getarchive();
    DriveSummary* drive = DRIVE_build();
    sidelines[1] = visiblesidelines();
    archivekept = PIC_getarchive() == pictures;
    if (drive->backdrop != nullptr) backdropentry = PIC_instance(drive->backdrop)->entry;
    // Each frame the summary draws runs the main view's camera routine.
    static ViewCallback camera;
    camera = SCENE_hooks.cameraframe;
    const auto sampling = [](Viewport* view) {
        camera(view);
        samplecamera();
        samplearrows();
    };
    SCENE_hooks.cameraframe = GAME_mainview->camera = sampling;
    showing = drive;
    DRIVE_run(drive);
    showing = nullptr;
    SCENE_hooks.cameraframe = GAME_mainview->camera = camera;
    leftbykey = AppState != APP_QUIT;
    DRIVE_free(drive);
    sceneafter = scenesnapshot();
    sidelines[2] = visiblesidelines();
}

TEST_F(GameEntry, TheDriveSummaryStepsThroughThePlaysAndPlayGoesOn)
{
    script("device keyboard keyboard\n"
           "4500 keyboard down DOWN\n4600 keyboard up DOWN\n"
           "5000 keyboard down F1\n5200 keyboard up F1\n"
           "5500 keyboard down ESCAPE\n5600 keyboard up ESCAPE\n");
    // The summary is queued once the game has started.
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        support::OnBallMade drive([] { TASK_add(showdrive, 60, 1); });
        EXPECT_EQ(resume(FRAMES, image), 0);
    }
    EXPECT_EQ(logged("DRIVE 1/3 RUN BY"), 1u);
    EXPECT_EQ(logged("DRIVE 2/3 PASS BY"), 1u);
    EXPECT_EQ(logged("DRIVE HELP"), 1u) << "F1, the menus' help key, while the summary is up";
    EXPECT_TRUE(leftbykey) << "ESC ended the summary";
    EXPECT_EQ(backdropentry, int32_t(devdata::DEMO_DRIVEBACKDROP)) << "the backdrop is \"pix01.dat\"'s";
    EXPECT_TRUE(archivekept) << "the field's picture archive is given back";
    EXPECT_GT(sampledframes, 3u);
    EXPECT_EQ(arrowcolours, (std::set<uint32_t>{0xFFFF00, 0x0000FF, 0xFF0000}))
        << "one arrow for each play: a run, a pass and a penalty";
    // The camera had settled over the first play before the first frame: it
    // does not fly there from the ball's spot in the game.
    ASSERT_GT(firstplayframes, 1u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(firstcamera[i], settledcamera[i], DRIVE_YARD) << "axis " << i;
    EXPECT_GT(sidelines[0], 10u) << "the game shows its sidelines";
    EXPECT_EQ(sidelines[1], 0u) << "the summary hides them";
    EXPECT_EQ(sidelines[2], sidelines[0]) << "and shows them again";
    ASSERT_FALSE(scenebefore.empty());
    EXPECT_EQ(sceneafter, scenebefore) << "the scene, the mirrored view and the camera are given back";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
}

// The drive chart and the scoring ring at the start of a game, once it is
// running (a task added when its ball is made runs on its first frame): the
// drive's plays, the scores, and whether a summary has plays to show.
struct ChartAtStart {
    int32_t plays = -1, scores = -1;
    bool summary = true;
};
ChartAtStart chartatstart;

void lookatchart(Task* task)
{
    TASK_remove(task);
    chartatstart.plays = PSTAT_driveplays();
    chartatstart.scores = PSTAT_scorecount();
    DriveSummary* drive = DRIVE_build();
    chartatstart.summary = drive != nullptr;
    DRIVE_free(drive);
}

// The game a program played before leaves its drive and scores: a saved
// game resumed after it holds none of them in its image, and starts them
// empty (it showed the other game's drive in its summary).
TEST_F(GameEntry, AResumedGameStartsWithoutTheDriveAndScoresOfTheGameBefore)
{
    constexpr uint32_t SHORT = 30;
    script("device keyboard keyboard\n");
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        // As the first game's plays would leave them.
        support::OnBallMade played([] {
            TASK_add(
                [](Task* task) {
                    TASK_remove(task);
                    PSTAT_drive.side = 0;
                    PSTAT_pushplay({1, 4, 5, 255});
                    PSTAT_pushplay({7, 30, 9, 1});
                    PSTAT_driveplay();
                    PSTAT_scoreevent(SCORE_FIELDGOAL, 30, 9, PSTAT_NOPLAYER);
                    PSTAT_pushscore();
                },
                60, 1);
        });
        EXPECT_EQ(resume(SHORT, image), 0);
    }
    ASSERT_GT(PSTAT_scorecount(), 0) << "the first game scored";
    ASSERT_NE(PSTAT_driveplayat(0), nullptr);
    {
        support::OnBallMade again([] { TASK_add(lookatchart, 60, 1); });
        EXPECT_EQ(resume(SHORT, image), 0);
    }
    EXPECT_EQ(chartatstart.plays, 0);
    EXPECT_EQ(chartatstart.scores, 0);
    EXPECT_FALSE(chartatstart.summary) << "no drive to show";
}

// START GAME resumes a saved game: its first drive starts at the restored
// situation (the side with the ball, its line and the game time), and the
// possession time its first play credits is that play's own, not the game's
// time before the save.
// Offsets of the saved game image's situation words.
constexpr uint32_t SHORTFRAMES = 30;
constexpr uint32_t SAVED_TIMELEFT = 23027, SAVED_DOWN = 23035, SAVED_FIRSTDOWN = 23037;

struct DriveAfterResume {
    int32_t side = -1, starty = 0, starttime = -1;
    int32_t offence = -2, line = 0, now = -1;
    int32_t credited = -1; // possession a play at the resume's moment credits
};
DriveAfterResume afterresume;

void lookatdrive(Task* task)
{
    TASK_remove(task);
    afterresume.side = PSTAT_drive.side;
    afterresume.starty = PSTAT_drive.starty;
    afterresume.starttime = PSTAT_drive.starttime;
    afterresume.offence = GAME_play.offence;
    afterresume.line = GAME_play.line >> 16;
    afterresume.now = PSTAT_gametime();
    // A play that took no time: what the drive credits its side with.
    const uint16_t before = GAME_teams[afterresume.offence & 1].teamstats[TS_POSSESSION];
    PSTAT_driveplay();
    afterresume.credited = GAME_teams[afterresume.offence & 1].teamstats[TS_POSSESSION] - before;
}

TEST_F(GameEntry, AResumedGamesFirstDriveStartsAtTheSavedSituation)
{
    // A first down at the 30 (line +20) with 0:20 left of the first quarter
    // of 60 seconds: 40 seconds of the game are gone.
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    const auto put = [&image](uint32_t at, int32_t value, int32_t bytes) {
        for (int32_t i = 0; i < bytes; ++i)
            image[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(SAVED_TIMELEFT, 20, 2);
    put(SAVED_DOWN, 1, 2);
    put(SAVED_FIRSTDOWN, 30 << 20, 4);
    afterresume = {};
    {
        support::OnBallMade drive([] { TASK_add(lookatdrive, 60, 1); });
        EXPECT_EQ(resume(SHORTFRAMES, image), 0);
    }
    ASSERT_EQ(afterresume.offence, 0);
    EXPECT_EQ(afterresume.side, 0);
    EXPECT_EQ(afterresume.starty, afterresume.line) << "the drive starts at the saved line of scrimmage";
    EXPECT_EQ(afterresume.starty, 20 * 16);
    EXPECT_EQ(afterresume.now, 40);
    EXPECT_EQ(afterresume.starttime, afterresume.now) << "and at the saved game time";
    EXPECT_EQ(afterresume.credited, 0) << "no possession time from before the save";
}

// The drive summary after halftime: a saved game resumed with seconds left
// in the second quarter, its offence the side that kicked the opening
// kick-off, so that the side with the ball as the half ends receives the
// second half's kick-off too.  Its drive of the first half is not the
// second half's: once a play of the third quarter is over, the summary shows
// the drive that began with the third quarter, and none of the plays before.
constexpr uint32_t SAVED_OFFENCE = 22983, SAVED_PERIOD = 23023, SAVED_TOSSKICKER = 23043, SAVED_CONTROLLERS = 23073;
constexpr uint32_t HALFTIMEFRAMES = 500;

struct DriveAfterHalftime {
    uint32_t firsthalfplays = 0;  // drive plays seen in the second quarter, most
    int32_t secondhalfstart = -1; // plays reported when the third quarter began
    int32_t starttime = -1, side = -1, quarter = 0;
    int32_t summaryplays = -1, drivering = -1, since = -1;
    bool looked = false;
};
DriveAfterHalftime afterhalftime;

void lookafterhalftime(Task*)
{
    DriveAfterHalftime& a = afterhalftime;
    if (a.looked) return;
    const int32_t reported = static_cast<int32_t>(GAME_reportedplays());
    if (GAME_state.period == 2) {
        a.firsthalfplays = std::max<uint32_t>(a.firsthalfplays, PSTAT_drive.ringcount);
        return;
    }
    if (GAME_state.period != 3) return;
    if (a.secondhalfstart < 0) a.secondhalfstart = reported;
    // The kick-off and a play from scrimmage over, the ball dead.
    if (reported < a.secondhalfstart + 2 || (GAME_play.flags & PLAY_BALLLIVE) != 0) return;
    a.looked = true;
    a.starttime = PSTAT_drive.starttime;
    a.quarter = GAME_state.quarterlength;
    a.side = PSTAT_drive.side;
    a.drivering = static_cast<int32_t>(PSTAT_drive.ringcount);
    a.since = reported - a.secondhalfstart;
    DriveSummary* drive = DRIVE_build();
    a.summaryplays = drive != nullptr ? drive->playcount : 0;
    DRIVE_free(drive);
}

TEST_F(GameEntry, TheDriveSummaryAfterHalftimeStartsWithTheSecondHalfsFirstDrive)
{
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    const auto put = [&image](uint32_t at, int32_t value, int32_t bytes) {
        for (int32_t i = 0; i < bytes; ++i)
            image[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    const int32_t offence = image[SAVED_OFFENCE];
    put(SAVED_PERIOD, 2, 2);
    put(SAVED_TIMELEFT, 20, 2);
    put(SAVED_TOSSKICKER, offence, 2);
    seedgames();
    afterhalftime = {};
    {
        support::OnBallMade watching([] { TASK_add(lookafterhalftime, 60, 0); });
        // The computer plays both sides: none in the image's list, none in
        // the selection.
        const auto computers = [](uint8_t* buffer) {
            std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
            buffer[SAVED_CONTROLLERS] = 0xFF;
        };
        EXPECT_EQ(resume(HALFTIMEFRAMES, image, computers), 0);
    }
    const DriveAfterHalftime& a = afterhalftime;
    std::string flow;
    for (const std::string& line : log)
        if (line.rfind("PLAY ", 0) == 0 || line.rfind("BANNER", 0) == 0 || line.rfind("GAME ", 0) == 0) flow += line;
    EXPECT_GT(a.firsthalfplays, 0u) << "the first half's drive had plays\n" << flow;
    ASSERT_TRUE(a.looked) << "a play of the third quarter was over\n" << flow;
    EXPECT_EQ(a.side, offence) << "the side with the ball received the kick-off";
    EXPECT_GE(a.starttime, 2 * a.quarter) << "the drive began with the third quarter";
    EXPECT_LE(a.drivering, a.since) << "no play of the first half is in it";
    EXPECT_EQ(a.summaryplays, a.drivering);
}

} // namespace
