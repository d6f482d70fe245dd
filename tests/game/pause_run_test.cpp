// The pause run in the whole program on the demo set: a pause key pressed
// during a game opens "PAUSED - player" over the frozen field, SPACEBAR
// resumes (the key still down may pause again), and play goes on with everything the run took down put back.
#include "frontend/usersettings.h"
#include "game/fieldtext.h"
#include "game/pause.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "platform/bytes.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 400;

TEST_F(GameEntry, APauseKeyOpensThePauseBoxAndSpacebarResumes)
{
    // ESC (the field's pause key) once the game runs, SPACEBAR in the box.
    script("device keyboard keyboard\n"
           "3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n"
           "4000 keyboard down SPACE\n4100 keyboard up SPACE\n");
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    EXPECT_EQ(resume(FRAMES, image), 0);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
    EXPECT_GE(logged("SCREEN PAUSED - player"), 1u);
    EXPECT_EQ(logged("OUTSIDE ITS SET"), 0u) << "the paused scene draws its prims";
    EXPECT_EQ(logged("GAME END 1 "), 1u) << "play went on to the run's end";
    EXPECT_EQ(PAUSE_state.menuup, 0);
    EXPECT_EQ(PAUSE_state.iconsremoved, 0);
    EXPECT_EQ(PAUSE_state.timeoutside, PAUSE_NOTIMEOUT);
}

// A key pressed at ms of the game's own time (the game is seeded), held for
// 100 ms.
std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The demo image in the fourth quarter (or the period given) with seconds
// left, the home side 7-3 up and played by the keyboard (its controller slot
// written in once the game thread knows it).
std::vector<uint8_t> lastseconds(int16_t seconds, uint16_t period = 4)
{
    constexpr uint32_t PERIOD = 23023, TIMELEFT = 23027, TEAMS = 1, TEAMBYTES = 11490, SCORE = 11338;
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    BYTES_putle16(&image[PERIOD], period);
    BYTES_putle16(&image[TIMELEFT], static_cast<uint16_t>(seconds));
    BYTES_putle16(&image[TEAMS + SCORE], 7);
    BYTES_putle16(&image[TEAMS + TEAMBYTES + SCORE], 3);
    return image;
}

// The keyboard plays the home side, the only human: in the image's list and
// in the controller selection the game start builds its list from.
void keyboardhome(uint8_t* image)
{
    constexpr uint32_t CONTROLLERS = 23073, SIDES = 23082;
    const uint8_t slot = CTRL_findkeyboard();
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    if (slot >= 16) return;
    GAME_state.controllers[slot] = 0;
    image[CONTROLLERS] = slot;
    image[CONTROLLERS + 1] = 0xFF;
    image[SIDES + slot] = 0;
}

// The screens entered from the first line with the prefix on, in order.
std::vector<std::string> screensfrom(const std::vector<std::string>& log, const std::string& prefix)
{
    std::vector<std::string> screens;
    bool on = false;
    for (const std::string& line : log) {
        on = on || line.rfind(prefix, 0) == 0;
        if (!on || line.rfind("SCREEN ", 0) != 0) continue;
        // The pause box's title gets its player's glyph after it is reported.
        const bool paused = line.rfind("SCREEN PAUSED - player", 0) == 0;
        screens.push_back(paused ? "PAUSED" : line.substr(7, line.find('\n') - 7));
    }
    return screens;
}

TEST_F(GameEntry, TheLastSecondsEndInTheFinalBoxAndThePostGameMenu)
{
    // The keyboard calls its plays with its select key until the clock runs
    // out; the "FINAL" box gives way to the post-game menu, which opens on
    // END GAME again after each screen: GAME STATS (the fifth item), PLAYER
    // STATS (the sixth); SCORE BOARD (the seventh), disabled outside a
    // season, opens nothing; SPACEBAR is END GAME.
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    for (uint32_t ms = 2000; ms <= 50000; ms += 1000)
        keys += press(ms, "D");
    std::vector<std::string> menu;
    for (uint32_t downs : {4u, 5u, 6u}) {
        menu.insert(menu.end(), downs, "DOWN");
        menu.insert(menu.end(), {"RETURN", "ESCAPE"});
    }
    menu.back() = "SPACE";
    uint32_t at = 120000;
    for (const std::string& key : menu) {
        keys += press(at, key);
        at += 1500;
    }
    script(keys);
    EXPECT_EQ(resume(1300, lastseconds(20), keyboardhome), 0);
    EXPECT_EQ(logged("GAME END 8 7-3 "), 1u) << "the clock ran out in the fourth quarter";
    EXPECT_EQ(screensfrom(log, "GAME END"),
              (std::vector<std::string>{"POSTGAMEanalysis", "GAMEstats", "POSTGAMEanalysis", "STATS",
                                        "POSTGAMEanalysis", "MAINmenu"}));
    EXPECT_EQ(PAUSE_state.menuup, 0);
}

TEST_F(GameEntry, TheTwoMinuteWarningComesOnceAtTheFirstDeadBallUnderTwoMinutes)
{
    // The second quarter at 2:10: the keyboard calls its plays with its
    // select key; the play that runs the clock under 2:00 ends in the
    // warning's banner, once, before the half ends.
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    for (uint32_t ms = 2000; ms <= 150000; ms += 1000)
        keys += press(ms, "D");
    script(keys);
    // The demo image's quarters last a minute: an image at 2:10 is refused
    // unless its quarters are longer.
    constexpr uint32_t QUARTERLENGTH = 23031;
    std::vector<uint8_t> image = lastseconds(130, 2);
    BYTES_putle16(&image[QUARTERLENGTH], 300);
    EXPECT_EQ(resume(900, image, keyboardhome), 0);
    std::vector<std::string> banners;
    std::string plays;
    for (const std::string& line : log) {
        if (line.rfind("BANNER ", 0) == 0) banners.push_back(line.substr(7, line.find('\n') - 7));
        if (line.rfind("PLAY ", 0) == 0 || line.rfind("GAME ", 0) == 0) plays += line;
    }
    const auto warning = std::find(banners.begin(), banners.end(), "TWO MINUTE WARNING");
    ASSERT_NE(warning, banners.end()) << "the clock ran under two minutes:\n" << plays;
    EXPECT_EQ(std::count(banners.begin(), banners.end(), "TWO MINUTE WARNING"), 1);
    const auto half = std::find(banners.begin(), banners.end(), "HALFTIME");
    if (half != banners.end()) EXPECT_LT(warning, half);
}

TEST_F(GameEntry, TheSettingsChangeTheViewAndEscKeepsThePenaltyLevels)
{
    // SETTINGS is the tenth item of the pause box, CAMERA VIEW the tenth row
    // of GAMEsettings and PENALTY LEVELS the eleventh (the list opens on its
    // first row each time).  In CAMERAsettings DOWN shows the next view and
    // ENTER keeps it; in PENALTYlevels RIGHT raises a level on the copy and
    // ESC drops it: the stored levels stay as they were.
    seedgames();
    // A screen takes its keys once it is up: "" waits a step more.
    std::vector<std::string> menu = {"ESCAPE", ""};
    menu.insert(menu.end(), 9, "DOWN");
    menu.insert(menu.end(), {"RETURN", "", ""});
    menu.insert(menu.end(), 9, "DOWN");
    menu.insert(menu.end(), {"RETURN", "", "", "DOWN", "RETURN", "", ""});
    menu.insert(menu.end(), 10, "DOWN");
    menu.insert(menu.end(), {"RETURN", "", "", "RIGHT", "ESCAPE", "", "", "ESCAPE", "", "", "SPACE"});
    std::string keys = "device keyboard keyboard\n";
    uint32_t at = 3000;
    for (const std::string& key : menu) {
        if (!key.empty()) keys += press(at, key);
        at += 700;
    }
    script(keys);
    static uint8_t levels[USET_PENALTYKINDS];
    EXPECT_EQ(resume(300, lastseconds(50),
                     [](uint8_t* image) {
                         keyboardhome(image);
                         USET_setu8(USET_CAMERAVIEW, 0);
                         USET_setu8(USET_PENALTIES, 4);
                         for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
                             levels[kind] = USET_u8(USET_PENALTIES + kind);
                     }),
              0);
    EXPECT_EQ(screensfrom(log, "SCREEN PAUSED"),
              (std::vector<std::string>{"PAUSED", "GAMEsettings", "CAMERAsettings", "GAMEsettings", "PENALTYlevels",
                                        "GAMEsettings", "PAUSED"}));
    EXPECT_EQ(USET_u8(USET_CAMERAVIEW), 1) << "the view the cursor moved to was kept";
    for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
        EXPECT_EQ(USET_u8(USET_PENALTIES + kind), levels[kind]) << "kind " << kind;
}

} // namespace
