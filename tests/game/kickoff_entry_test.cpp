// The kick-off set-up inside a running game on the demo set (the resumed
// demo game through the test-only game entry, looked at by a task between
// its frames): the resume task leaves every player standing on his spot
// (and every official on his) before the first call; the free-kick set-up puts the line at the
// kicking team's 20 (negated by the opening kick-off), the snap time at 25
// and the post-play timer at 1, calling each book's kick play, or reports a
// book without one and keeps no call; the opening kick-off exchanges the
// sides when side 0 kicks and turns the field when the toss's end word is 1.
// The focus camera's close-ups look from the field-side object's points: the
// resumed game's opening, a kick-off's set-up, the pause and halftime
// scenes; a period's end and the "FINAL" box.
#include "game/fieldmode.h"
#include "game/gamesettings.h"
#include "game/modes.h"
#include "game/pauseint.h"
#include "game/playstate.h"
#include "game/postplay.h"
#include "game/pregame.h"
#include "game/present.h"
#include "game/records/state.h"
#include "game/savedgame.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "onfield/actor.h"
#include "onfield/records/camera.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "platform/task.h"
#include "plays/playbook.h"
#include "plays/records.h"
#include "scene/model.h"
#include "scene/sceneobj.h"
#include "scene/view.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 40;
constexpr int32_t YARD = 0x100000;

std::vector<uint8_t> demoimage()
{
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    return image;
}

// What the test looks at, once, on the game thread: the first frame's tasks
// after the resume task has set the first call up (the play-calling screen
// is opening).
std::function<void()> look;
bool looked = false;

void looktask(Task* task)
{
    if (GAME_play.playcallstate == 0) return;
    TASK_remove(task);
    looked = true;
    if (look) look();
}

// Where the viewport's camera stands and which way it looks, and where the
// field-side object's point says a focus camera on it must.
struct Shot {
    bool focus = false;
    int32_t x = 0, y = 0, z = 0;
    int32_t wantx = 0, wanty = 0, wantz = 0;
};

Shot shotat(uint8_t point)
{
    Shot shot;
    const auto* camera = static_cast<const CameraRecord*>(GAME_mainview->cameradata);
    shot.focus = SCENE_focuscam != nullptr && camera->mode == CAM_MODEFOCUS;
    shot.x = camera->x, shot.y = camera->y, shot.z = camera->z;
    int32_t p[3] = {}, q[3] = {};
    if (GAME_field.fieldside != nullptr) MODEL_getpoint(GAME_field.fieldside, p, q, point);
    const int32_t sign = VIEW_isflipped(GAME_mainview) ? -1 : 1;
    shot.wantx = sign * p[0], shot.wanty = sign * p[1], shot.wantz = p[2];
    return shot;
}

Shot opening; // the resumed game's camera before its first task
// What runs at once after the resume, before the first task (a period's end,
// the game's end), and the shots it leaves.
std::function<void(std::vector<Shot>&)> atresume;
std::vector<Shot> resumeshots;

// The period's end event as the clock queues it, on a tick of the game's.
void endperiod(int16_t period, uint32_t ticks)
{
    const uint32_t kept = DISP_gameticks;
    GAME_state.period = period;
    DISP_gameticks = ticks;
    FieldEvent end = {MSG_periodendevent, {period, 0, 0}, 50};
    MSG_periodendevent(&end);
    DISP_gameticks = kept;
}

intptr_t resumeandlook(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    if (GAME_moderecord.mode == GAME_frame) opening = shotat(4);
    if (GAME_moderecord.mode == GAME_frame && atresume) atresume(resumeshots);
    if (GAME_moderecord.mode == GAME_frame) TASK_add(looktask, 1, 0);
    return result;
}

class KickoffEntry : public GameEntry {
protected:
    void TearDown() override
    {
        look = nullptr;
        atresume = nullptr;
        resumeshots.clear();
        GameEntry::TearDown();
    }
    // The demo game resumed for a few frames, the look taken once.
    void resumeandtake(std::function<void()> taken)
    {
        look = std::move(taken);
        looked = false;
        EXPECT_EQ(resume(FRAMES, demoimage(), nullptr, resumeandlook), 0);
        EXPECT_TRUE(looked) << "the first call never opened";
    }
};

TEST_F(KickoffEntry, TheResumeTaskLeavesEveryPlayerAndOfficialStandingOnHisSpot)
{
    int32_t offence = -1, defence = -1, officials = -1, actors = 0;
    resumeandtake([&] {
        offence = GAME_playersnotset();
        defence = GAME_defencenotset();
        officials = GAME_officialsnotset();
        for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
            ++actors;
    });
    EXPECT_EQ(actors, 22) << "every player looked at";
    EXPECT_EQ(offence, 0) << "the offence is set";
    EXPECT_EQ(defence, 0) << "the defence is set";
    EXPECT_EQ(officials, 0) << "the eight officials stand";
}

TEST_F(KickoffEntry, TheFreeKickSetUpCallsTheKickPlaysFromTheKickingTwenty)
{
    PlayState seen = {};
    int32_t kickplays[2] = {-2, -2};
    resumeandtake([&] {
        GAME_play.postplaytimer = 0;
        GAME_freekicksetup();
        seen = GAME_play;
        for (int32_t book = 0; book < 2; ++book)
            kickplays[book] = PLAY_findplay(book, PLAY_getdefaultplay(book, 2));
    });
    EXPECT_EQ(seen.down, -1);
    EXPECT_EQ(seen.line, -20 * YARD);
    EXPECT_EQ(seen.ballspotx, 0);
    EXPECT_EQ(seen.snaptime, 25);
    EXPECT_EQ(seen.postplaytimer, 1) << "the next frame's post-play step sets the kick up";
    EXPECT_EQ(seen.sideplaystate[0], 2);
    EXPECT_EQ(seen.sideplaystate[1], 2);
    EXPECT_EQ(seen.offenceplay, kickplays[0]) << "the receiving book's kick return";
    EXPECT_EQ(seen.defenceplay, kickplays[1]) << "the kicking book's kick-off";
    EXPECT_GE(seen.offenceplay, 0);
    EXPECT_GE(seen.defenceplay, 0);
}

TEST_F(KickoffEntry, ABookWithoutAKickPlayIsReportedAndCallsNothing)
{
    int16_t called[2] = {0, 0};
    resumeandtake([&] {
        // The offence's book now uses the kick formation for no play: every
        // play's formation is moved one past it.
        const int32_t kick = PLAY_getdefaultplay(0, 2);
        ByteSpan book = PLAY_getbook(0);
        uint8_t* image = const_cast<uint8_t*>(book.data);
        ASSERT_NE(image, nullptr);
        const uint32_t list = BYTES_le32(book, PLAYBOOK_PLAYS);
        const uint32_t count = BYTES_le32(book, list);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t record = BYTES_le32(book, list + 4 + 8 * i) + PLAYREC_WORD;
            if ((BYTES_le16(book, record) & 0x1FFF) == static_cast<uint32_t>(kick)) ++image[record];
        }
        GAME_freekicksetup();
        called[0] = GAME_play.offenceplay;
        called[1] = GAME_play.defenceplay;
    });
    EXPECT_EQ(called[0], -1) << "no call for the offence";
    EXPECT_GE(called[1], 0) << "the defence's book has its kick-off";
    EXPECT_EQ(logged("GAME_freekicksetup - BOOK "), 1u);
    EXPECT_EQ(logged("HAS NO PLAY FOR FORMATION"), 1u);
}

TEST_F(KickoffEntry, TheOpeningKickOffFollowsTheTossWords)
{
    struct Case {
        int16_t kicker, end;
        bool exchanged, turned;
    };
    const Case cases[] = {{1, 0, false, false}, {0, 0, true, false}, {1, 1, false, true}, {0, 1, true, true}};
    for (const Case& c : cases) {
        const std::string at = "kick word " + std::to_string(c.kicker) + " end word " + std::to_string(c.end);
        int32_t before[2] = {}, after[2] = {}, sides[2] = {}, line = 0;
        resumeandtake([&] {
            GAME_play.offence = 0;
            GAME_play.defence = 1;
            GAME_state.tosskicker = c.kicker;
            GAME_state.tossend = c.end;
            const DisplayObject* figure = ACT_listhead->figure;
            before[0] = figure->x, before[1] = figure->y;
            GAME_playstart(nullptr);
            after[0] = figure->x, after[1] = figure->y;
            sides[0] = GAME_play.offence, sides[1] = GAME_play.defence;
            line = GAME_play.line;
        });
        EXPECT_EQ(sides[0], c.exchanged ? 1 : 0) << at;
        EXPECT_EQ(sides[1], c.exchanged ? 0 : 1) << at;
        EXPECT_EQ(line, 20 * YARD) << at << ": the free kick's line, negated";
        EXPECT_EQ(after[0], c.turned ? -before[0] : before[0]) << at;
        EXPECT_EQ(after[1], c.turned ? -before[1] : before[1]) << at;
        EXPECT_EQ(logged("KICKOFF kicker " + std::to_string(sides[1])), 1u) << at;
    }
}

TEST_F(KickoffEntry, TheFocusCameraLooksFromTheFieldSideObjectsPoints)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        uint8_t point;
        bool focus;
    };
    const Case cases[] = {
        {"a kick-off's set-up", [] { GAME_focusfieldside(); }, 4, true},
        {"the pause scene",
         [] {
             PAUSE_current.sceneform = 0;
             PAUSE_showframe(1);
         },
         0, true},
        {"the halftime scene",
         [] {
             PAUSE_current.sceneform = 1;
             PAUSE_showframe(1);
         },
         1, true},
        {"the pause scene put away",
         [] {
             PAUSE_showframe(1);
             PAUSE_showframe(0);
         },
         0, false},
    };
    opening = {};
    std::vector<Shot> shots;
    bool created = false, firstcall = true;
    resumeandtake([&] {
        created = GAME_field.fieldside != nullptr;
        firstcall = SCENE_focuscam == nullptr;
        for (const Case& c : cases) {
            c.act();
            shots.push_back(shotat(c.point));
        }
        SCENE_stopfocuscam();
    });
    ASSERT_TRUE(created) << "the set-up makes the field-side object";
    EXPECT_TRUE(opening.focus) << "a resumed game opens on the field-side object";
    EXPECT_EQ(opening.x, opening.wantx);
    EXPECT_EQ(opening.y, opening.wanty);
    EXPECT_TRUE(firstcall) << "the resume task ends the opening shot";
    ASSERT_EQ(shots.size(), std::size(cases));
    for (size_t i = 0; i < shots.size(); ++i) {
        const Case& c = cases[i];
        const Shot& shot = shots[i];
        EXPECT_EQ(shot.focus, c.focus) << c.what;
        if (!c.focus) continue;
        EXPECT_NE(shot.wantz, 0) << c.what << ": the point lies above the field";
        EXPECT_EQ(shot.x, shot.wantx) << c.what;
        EXPECT_EQ(shot.y, shot.wanty) << c.what;
        EXPECT_EQ(shot.z, shot.wantz) << c.what;
    }
}

// A period's end before another period of play opens on point 4 or 5 as the
// game's ticks are even or odd, the fourth period's end on none; the "FINAL"
// box stands over point 4.  Run at once after the resume, as the clock's
// event would run between plays.
TEST_F(KickoffEntry, APeriodsEndAndTheFinalBoxOpenOnFieldSideCloseUps)
{
    struct Case {
        const char* what;
        void (*act)();
        uint8_t point;
        bool focus;
    };
    static const Case cases[] = {
        {"the first period's end on an even tick", [] { endperiod(1, 1000); }, 4, true},
        {"the second period's end on an odd tick", [] { endperiod(2, 1001); }, 5, true},
        {"the fourth period's end",
         [] {
             SCENE_stopfocuscam();
             endperiod(4, 1000);
         },
         4, false},
        {"the FINAL box", [] { GAME_showfinal(); }, 4, true},
    };
    bool created = false;
    atresume = [&created](std::vector<Shot>& shots) {
        created = GAME_field.fieldside != nullptr;
        for (const Case& c : cases) {
            c.act();
            shots.push_back(shotat(c.point));
        }
    };
    EXPECT_EQ(resume(FRAMES, demoimage(), nullptr, resumeandlook), 0);
    ASSERT_TRUE(created) << "the set-up makes the field-side object";
    ASSERT_EQ(resumeshots.size(), std::size(cases));
    for (size_t i = 0; i < resumeshots.size(); ++i) {
        const Case& c = cases[i];
        const Shot& shot = resumeshots[i];
        EXPECT_EQ(shot.focus, c.focus) << c.what;
        if (!c.focus) continue;
        EXPECT_EQ(shot.x, shot.wantx) << c.what;
        EXPECT_EQ(shot.y, shot.wanty) << c.what;
        EXPECT_EQ(shot.z, shot.wantz) << c.what;
    }
    EXPECT_EQ(logged("BANNER END OF 1ST QUARTER"), 1u);
    EXPECT_EQ(logged("BANNER HALFTIME"), 1u);
}

// A run stopped while the "FINAL" box waits (the end reported, a human
// played) tears the game down as a quit in play does: nothing of it is left
// to the next game of the process, which starts and plays.
TEST_F(KickoffEntry, ARunStoppedInTheFinalWaitTearsItsGameDownAndTheNextGamePlays)
{
    atresume = [](std::vector<Shot>&) { GAME_state.period = 8; };
    EXPECT_EQ(resume(FRAMES, demoimage(), support::gameentrykeyboardhome, resumeandlook), 0);
    EXPECT_EQ(logged("GAME END 8 "), 1u) << "the game's end is reported once";
    EXPECT_EQ(GAME_moderecord.mode, nullptr) << "the run ended in the game's teardown";
    EXPECT_EQ(GAME_field.scenelayer, nullptr);
    EXPECT_EQ(GAME_mainview, nullptr);
    atresume = nullptr;
    EXPECT_EQ(resume(FRAMES, demoimage()), 0);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "the next game plays to the run's end";
}

} // namespace
