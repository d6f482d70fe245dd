// The quit box and the file screen pushed on their own over a save folder of
// their own: QUIT and CANCEL, the command rows' states, DELETE under ALL, a
// file that appears while the screen waits, ESC on SAVEandEXIT ending the
// program, and the replay named after its teams and the date.
#include "frontend/ctrlselect.h"
#include "frontend/files.h"
#include "frontscreens.h"
#include "host/datetime.h"
#include "host/window.h"

namespace {

using frontscreens::BASE;
using frontscreens::FrontScreens;
using screentest::script;

class FileScreen : public FrontScreens {
protected:
    // The GAME INFO screen pushed over a screen of nothing.
    void opengameinfo()
    {
        SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
        running();
        FE_filesgameinfo();
        steps(4);
        running();
        ASSERT_STREQ(SCREEN_current()->title, "GAMEinfo");
    }
    static std::vector<bool> rows()
    {
        std::vector<bool> out;
        for (int32_t row = 0; row < 5; row++)
            out.push_back(FE_filescommandenabled(row) != 0);
        return out;
    }
};

} // namespace

TEST_F(FileScreen, TheQuitBoxAnswersQuitOrCancel)
{
    SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
    running();
    // CANCEL is chosen first; DOWN wraps to QUIT.
    press(CTRL_KEY_DOWN, script.frame + 2, script.frame + 4);
    press(CTRL_KEY_RETURN, script.frame + 8, script.frame + 10);
    EXPECT_EQ(FE_quitbox(-1, 0), 0);
    press(CTRL_KEY_UP, script.frame + 2, script.frame + 4);
    press(CTRL_KEY_UP, script.frame + 6, script.frame + 8);
    press(CTRL_KEY_RETURN, script.frame + 12, script.frame + 14);
    EXPECT_EQ(FE_quitbox(-1, 0), 1) << "UP twice wraps back to CANCEL";

    // The request: QUIT stops the program, ESC keeps it running.
    AppState = APP_QUITREQUESTED;
    press(CTRL_KEY_DOWN, script.frame + 2, script.frame + 4);
    press(CTRL_KEY_RETURN, script.frame + 8, script.frame + 10);
    EXPECT_EQ(FE_quitrequest(), 1);
    EXPECT_EQ(AppState, APP_QUIT);
    AppState = APP_QUITREQUESTED;
    press(CTRL_KEY_ESCAPE, script.frame + 2, script.frame + 4);
    EXPECT_EQ(FE_quitrequest(), 0);
    EXPECT_EQ(AppState, APP_RUNNING);

    // A quit from elsewhere ends the box.
    at(script.frame + 3, [] { AppState = APP_QUIT; });
    EXPECT_EQ(FE_quitbox(-1, 0), 0);
}

TEST_F(FileScreen, TheQuitBoxNamesWhatIsUnsaved)
{
    // Without the front end's controls the host's box asks, with the same lines.
    const struct {
        int32_t kind, profile;
        const char* text;
    } cases[] = {
        {-1, 0, "QUIT THE GAME?"},
        {0, 0, "YOU MAY HAVE UNSAVED  SEASON INFORMATION. ARE YOU SURE YOU WANT TO QUIT?"},
        {3, 1,
         "YOU MAY HAVE UNSAVED  TOURNAMENT INFORMATION AND PLAYBOOK PROFILE DATA. ARE YOU SURE YOU WANT TO QUIT?"},
        {-1, 1, "YOU MAY HAVE UNSAVED  PLAYBOOK PROFILE DATA. ARE YOU SURE YOU WANT TO QUIT?"},
    };
    for (const auto& c : cases) {
        HOST_msgboxtaken();
        EXPECT_EQ(FE_quitbox(c.kind, c.profile), 1) << "the host's box cancels";
        std::vector<std::string> boxes = HOST_msgboxtaken();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.text), std::string::npos) << boxes[0];
    }
}

TEST_F(FileScreen, CommandRowsFollowTheKindAndTheFiles)
{
    const struct {
        int32_t kind, count;
        bool problem, settings, frontend;
        std::vector<bool> rows;
    } cases[] = {
        {FE_KIND_ANY, 2, false, false, true, {true, false, false, false, true}},
        {FE_KIND_ANY, 0, false, false, true, {true, false, false, false, false}},
        {FE_KIND_SETTINGS, 1, false, true, true, {true, false, true, true, true}},
        {FE_KIND_SETTINGS, 0, false, false, true, {true, true, false, false, false}},
        {FE_KIND_SEASON, 0, true, false, true, {true, false, false, false, false}},
        {FE_KIND_REPLAY, 1, false, false, true, {true, false, false, true, true}},
        {FE_KIND_REPLAY, 1, false, false, false, {true, true, true, true, true}},
        {FE_KIND_SAVEDGAME, 1, false, false, false, {true, false, false, true, true}},
    };
    for (const auto& c : cases) {
        bool enable[5];
        FE_filesenabled(c.kind, c.count, c.problem, c.settings, c.frontend, enable);
        EXPECT_EQ(std::vector<bool>(enable, enable + 5), c.rows) << c.kind << " " << c.count;
    }
}

TEST_F(FileScreen, AllDeletesAndNewFilesAppear)
{
    putsave("ONE.SAV0", {1});
    putsave("TWO.IRS0", {2});
    opengameinfo();
    EXPECT_EQ(FE_fileschosenkind(), FE_KIND_ANY);
    EXPECT_EQ(rows(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(FE_filessession()->filecount, 2);

    // A file added meanwhile shows up within 15 idle frames.
    putsave("THREE.SAV0", {3});
    steps(16);
    EXPECT_EQ(FE_filessession()->filecount, 3);

    // DELETE, the first file, CONTINUE.
    key(CTRL_KEY_DOWN);
    EXPECT_EQ(UI_menucursorrow(UI_focus()), 4) << "the disabled rows are skipped";
    key(CTRL_KEY_RETURN);
    press(CTRL_KEY_RETURN, script.frame + 1, script.frame + 3); // the file
    press(CTRL_KEY_UP, script.frame + 8, script.frame + 10);    // CONTINUE
    press(CTRL_KEY_RETURN, script.frame + 14, script.frame + 16);
    steps(30);
    EXPECT_EQ(FE_filessession()->filecount, 2);
    EXPECT_EQ(int(saved("ONE.SAV0")) + int(saved("TWO.IRS0")) + int(saved("THREE.SAV0")), 2);
}

TEST_F(FileScreen, EscOnSaveAndExitEndsTheProgram)
{
    SCREEN_create(screenview, screenview->layer, FE_saveandexitscreen(), 80, 2048, 20);
    running();
    EXPECT_STREQ(SCREEN_current()->title, "SAVEandEXIT");
    key(CTRL_KEY_ESCAPE);
    EXPECT_EQ(AppState, APP_QUIT);
    EXPECT_EQ(SCREEN_manager->state, SCREEN_ENDED);
}

TEST_F(FileScreen, AReplayIsNamedAfterItsTeamsAndTheDate)
{
    HostDateTime moment;
    moment.year = 2026;
    moment.month = 12;
    moment.day = 14;
    moment.weekday = 1;
    moment.hour = 22;
    moment.minute = 38;
    moment.second = 32;
    HOST_fixdatetime(&moment);
    std::vector<uint8_t> replay(117902, 0);
    // The names are the game image's two team records' name text.
    std::memcpy(replay.data() + 2, "Home/Team", 9);
    std::memcpy(replay.data() + 2 + 11490, "away", 4);
    ASSERT_EQ(SAVE_writechunk("IRSV", replay.data(), FE_saveslots[FE_KIND_REPLAY]), -1);
    SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
    running();
    FE_filesinstantreplay();
    steps(4);
    running();
    ASSERT_STREQ(SCREEN_current()->title, "INSTANTreplay");
    EXPECT_EQ(FE_fileschosenkind(), FE_KIND_REPLAY);
    key(CTRL_KEY_DOWN);
    press(CTRL_KEY_RETURN, script.frame + 1, script.frame + 3);
    press(CTRL_KEY_RETURN, script.frame + 12, script.frame + 14); // the result box
    steps(30);
    HOST_fixdatetime(nullptr);
    EXPECT_TRUE(saved("HOME-TEAM V AWAY, MON DEC 14 22-38-32 2026.IRS0"));
}
