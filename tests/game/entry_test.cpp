// The on-field game's entries run in the whole program on the demo set: a
// saved game that fails its checks is refused with one report and the front
// end takes the frame back; one that passes starts the game.
#include "frontend/usersettings.h"
#include "game/state.h"
#include "onfield/phys.h"
#include "platform/bytes.h"
#include "sound/mixer.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 40;
constexpr uint32_t DEMOFRAMES = 400;
constexpr uint32_t COURSEFRAMES = 200; // the kick-off and the first plays

std::vector<uint8_t> demoimage()
{
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    return image;
}

TEST_F(GameEntry, HostileSavedGamesAreRefusedWithOneReportEach)
{
    struct Case {
        const char* what;
        uint32_t at;
        uint8_t value;
        size_t size;
    };
    const Case cases[] = {
        {"controller slot 200", 23073, 200, SAVEDGAME_BYTES},
        {"side 7", 23082 + 2, 7, SAVEDGAME_BYTES},
        {"period 8", 23023, 8, SAVEDGAME_BYTES},
        {"short", 0, 1, 23000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = demoimage();
        image[c.at] = c.value;
        image.resize(c.size);
        EXPECT_EQ(resume(FRAMES, image), 0) << c.what;
        EXPECT_EQ(logged("GAME_checkimage"), 1u) << c.what;
        EXPECT_EQ(logged("GAME START"), 0u) << c.what << ": no game begins";
    }
}

// A seeded game plays one course whatever an earlier run of the process left
// in the game's options: a fresh process holds skill and fatigue at 0 (so
// does the attract demo, at skill 0, or a practice, without fatigue), while a
// front end that ran hands over the user's.  The same game before and after
// a refused saved game, whose front end takes the frame.
TEST_F(GameEntry, ASeededGamePlaysOneCourseWhateverRanBeforeItInTheProcess)
{
    seedgames();
    // Both sides the computer's: no controller waits.
    const auto course = [this] {
        EXPECT_EQ(resume(COURSEFRAMES, demoimage(), support::gameentrycomputers), 0);
        std::vector<std::string> lines;
        for (const std::string& line : log)
            for (const char* prefix : {"PLAY ", "SNAP ", "BALL "})
                if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    };
    GAME_state.skill = 0;
    GAME_state.fatigueon = 0;
    const std::vector<std::string> first = course();
    std::vector<uint8_t> refused = demoimage();
    refused.resize(23000);
    EXPECT_EQ(resume(FRAMES, refused), 0);
    EXPECT_EQ(logged("GAME_checkimage"), 1u);
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u) << "the front end took the frame";
    const std::vector<std::string> second = course();
    EXPECT_GE(
        std::count_if(first.begin(), first.end(), [](const std::string& line) { return line.rfind("PLAY ", 0) == 0; }),
        3);
    EXPECT_EQ(first, second);
}

TEST_F(GameEntry, TheDemoSavedGameResumes)
{
    EXPECT_EQ(resume(FRAMES, demoimage()), 0);
    EXPECT_EQ(logged("GAME_checkimage"), 0u);
    EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
}

TEST_F(GameEntry, AFreshGameDrawsItsWindByStadiumAndWeather)
{
    struct Case {
        const char* what;
        int16_t stadium, weather;
        int32_t least, most;
    };
    const Case cases[] = {
        {"a roofed stadium", 8, 2, 0, 0},
        {"open air, strong wind", 0, 2, 332, 663},
        {"open air, clear", 0, 0, 0, 331},
    };
    for (const Case& c : cases) {
        PHYS_windspeed = -1;
        PHYS_winddirection = 1;
        EXPECT_EQ(startgame(FRAMES,
                            [c](GameSetup& setup) {
                                setup.kind = 8;
                                setup.teams[0] = 19;
                                setup.teams[1] = 3;
                                GAME_state.stadium = c.stadium;
                                GAME_state.weather = c.weather;
                            }),
                  0)
            << c.what;
        EXPECT_EQ(logged("GAME START 8 resume 0"), 1u) << c.what;
        EXPECT_GE(PHYS_windspeed, c.least) << c.what;
        EXPECT_LE(PHYS_windspeed, c.most) << c.what;
        if (c.most > 0) {
            EXPECT_EQ(PHYS_winddirection % 512, 0) << c.what << ": one of the eight directions";
        }
    }
}

TEST_F(GameEntry, AButtonEndsTheAttractDemoAndItsQuarterAndViewComeBack)
{
    // RETURN, S and SPACE down together once the demo runs.
    script("device keyboard keyboard\n"
           "3000 keyboard down RETURN\n3000 keyboard down S\n3000 keyboard down SPACE\n"
           "3200 keyboard up RETURN\n3200 keyboard up S\n3200 keyboard up SPACE\n");
    EXPECT_EQ(startgame(DEMOFRAMES,
                        [](GameSetup& setup) {
                            setup.kind = 4;
                            setup.teams[0] = 19;
                            setup.teams[1] = 3;
                            GAME_state.quarterlength = 300;
                            FE_usersettings.bytes[USET_CAMERAVIEW] = 5; // not one the demo picks
                        }),
              0);
    EXPECT_EQ(logged("GAME START 4 resume 0"), 1u);
    EXPECT_EQ(logged("GAME END 7 "), 1u) << "the button stops the demo";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 1u) << "the front end returns";
    EXPECT_EQ(FE_usersettings.bytes[USET_CAMERAVIEW], 5);
    EXPECT_EQ(GAME_state.quarterlength, 300);
}

} // namespace

namespace {

// A run of a set number of frames ends as a quit does, wherever the game is:
// here in its set-up, which has started sounds but never reaches the frame
// that would tear them down.  The shutdown must stop them before the heap
// goes, or the sound thread mixes freed memory.  The run goes in a process of
// its own: the objects the set-up left in the heap are not the next run's.
TEST_F(GameEntry, AQuitWhileTheGameIsSetUpStopsItsSoundsBeforeTheHeapGoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    seedgames();
    EXPECT_EXIT(
        {
            int code = startgame(FRAMES, [](GameSetup& setup) {
                setup.kind = 8;
                setup.teams[0] = 19;
                setup.teams[1] = 3;
            });
            int playing = 0;
            for (int32_t slot = 0; slot < KERN_CHANNELS; ++slot)
                playing += MIX_active(slot) ? 1 : 0;
            std::fprintf(stderr, "exit %d, %zu game starts, %d channels playing\n", code,
                         logged("GAME START 8 resume 0"), playing);
            // Past the leak check: the set-up's leftovers are not this test's.
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "exit 0, 1 game starts, 0 channels playing");
}

} // namespace
