// Tests of the host settings: parsing good and bad values, and applying them.
#include "host/clock.h"
#include "host/settings.h"
#include "host/video.h"
#include "host/window.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;

// Gives the tests a fresh folder tree and a parse that looks names up in a map, not in the process
// environment, so a PIGSKIN_ variable set on the machine can't change a result.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree holds game, the folder the program is said to lie in, KORVAK99, which stands
        // for a disc, and file.txt, a path that exists but is no folder and so must be refused as
        // a home or a dump.
        root_ = support::make_temp_dir("settings");
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "KORVAK99");
        std::ofstream(root_ / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    // A name missing from env is looked up as null, while a name set to "" gives an empty string,
    // so a test can tell unset from empty. The pointers handed out point into env, which outlives
    // the call.
    bool parse(const Env& env, HostSettings* out, std::string* error)
    {
        // The program file itself is not created; the default home comes from the folder part of
        // this path.
        std::string argv0 = path("game/pigskin3d");
        return HOST_settingsparse(
            argv0.c_str(),
            [&env](const char* name) -> const char* {
                auto found = env.find(name);
                return found == env.end() ? nullptr : found->second.c_str();
            },
            out, error);
    }

    fs::path root_;
};

TEST_F(SettingsTest, DefaultsComeFromTheProgramsFolder)
{
    HostSettings settings;
    std::string error;
    ASSERT_TRUE(parse({}, &settings, &error)) << error;
    EXPECT_EQ(settings.home, path("game"));
    EXPECT_EQ(settings.disc, "");
    EXPECT_FALSE(settings.virtual_clock);
    EXPECT_EQ(settings.frames, 0u);
    EXPECT_EQ(settings.dump, "");
    // An empty PIGSKIN_MSGBOX gives the same 0, as GoodValues checks.
    EXPECT_EQ(settings.msgbox_answer, 0);
    EXPECT_FALSE(settings.log);
    EXPECT_EQ(settings.fault_frame, 0u) << "the crash test's fault is off";
    EXPECT_FALSE(settings.has_seed) << "no seed: the generator as the program leaves it";
    EXPECT_EQ(settings.dump_every, 1u) << "every frame dumped";
    EXPECT_EQ(settings.dump_from, 1u);
    EXPECT_EQ(settings.dump_to, 0u) << "to the run's end";
}

TEST_F(SettingsTest, GoodValues)
{
    HostSettings settings;
    std::string error;
    // The trailing slashes must go from both folders: the label is the last part of the disc path,
    // KORVAK99 here. "Virtual" and "RETRY" show that case doesn't matter for these two, and
    // 4294967295 is the highest count and seed taken, one below the value that
    // BadValuesAreNamedInTheMessage has refused.
    Env env = {{"PIGSKIN_HOME", path("game") + "/"},
               {"PIGSKIN_DISC", path("KORVAK99") + "//"},
               {"PIGSKIN_CLOCK", "Virtual"},
               {"PIGSKIN_FRAMES", "4294967295"},
               {"PIGSKIN_DUMP", path("dump/frames")},
               {"PIGSKIN_MSGBOX", "RETRY"},
               {"PIGSKIN_LOG", "1"},
               {"PIGSKIN_FAULTFRAME", "200"},
               {"PIGSKIN_SEED", "4294967295"},
               {"PIGSKIN_DUMP_EVERY", "25"},
               {"PIGSKIN_DUMP_FROM", "300"},
               {"PIGSKIN_DUMP_TO", "340"}};
    ASSERT_TRUE(parse(env, &settings, &error)) << error;
    EXPECT_EQ(settings.dump_from, 300u);
    EXPECT_EQ(settings.dump_to, 340u);
    EXPECT_EQ(settings.fault_frame, 200u);
    EXPECT_TRUE(settings.has_seed);
    EXPECT_EQ(settings.seed, 4294967295u);
    EXPECT_EQ(settings.dump_every, 25u);
    EXPECT_EQ(settings.home, path("game"));
    EXPECT_EQ(settings.disc, path("KORVAK99"));
    EXPECT_EQ(settings.disc_label, "KORVAK99");
    EXPECT_TRUE(settings.virtual_clock);
    EXPECT_EQ(settings.frames, 4294967295u);
    EXPECT_EQ(settings.dump, path("dump/frames"));
    // SetUp makes neither dump nor dump/frames, so the parse itself has to create both levels.
    EXPECT_TRUE(fs::is_directory(settings.dump));
    EXPECT_EQ(settings.msgbox_answer, HOST_IDRETRY);
    EXPECT_TRUE(settings.log);

    // This parse goes into the same settings as the one above, so what was virtual, logging and
    // RETRY has to be overwritten, not just left. The label given here wins over the folder's
    // name, game, and keeps its lower case.
    env = {{"PIGSKIN_DISC", path("game")}, {"PIGSKIN_DISC_LABEL", "korvak99"},
           {"PIGSKIN_CLOCK", "real"},      {"PIGSKIN_FRAMES", "0"},
           {"PIGSKIN_LOG", "0"},           {"PIGSKIN_MSGBOX", ""}};
    ASSERT_TRUE(parse(env, &settings, &error)) << error;
    EXPECT_EQ(settings.disc_label, "korvak99");
    EXPECT_FALSE(settings.virtual_clock);
    EXPECT_FALSE(settings.log);
    EXPECT_EQ(settings.msgbox_answer, 0);

    // The sound output is the driver's to take; these pass.
    for (const char* audio : {"null", "sdl", "wav:out.wav", ""})
        EXPECT_TRUE(parse({{"PIGSKIN_AUDIO", audio}}, &settings, &error)) << audio << ": " << error;
}

// auto gives the window only when the build has it and there is a display.
TEST_F(SettingsTest, TheVideoBackEnd)
{
    // ok is the result expected of the parse; video is compared only when ok is true.
    struct Case {
        Env env;
        bool ok;
        HostVideo video;
    };
    const bool built = HOST_videobuilt();
    // Without the window back end built in, auto falls back to headless even where a display is
    // named.
    const HostVideo window = built ? HostVideo::Sdl : HostVideo::Headless;
    // Either display variable is enough for auto, and an explicit headless wins over a display. An
    // explicit sdl passes without a display variable, but where the build lacks it the parse fails
    // instead of falling back as auto does.
    const Case cases[] = {
        {{}, true, HostVideo::Headless},
        {{{"DISPLAY", ":0"}}, true, window},
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"PIGSKIN_VIDEO", "AUTO"}}, true, window},
        {{{"DISPLAY", ":0"}, {"PIGSKIN_VIDEO", "headless"}}, true, HostVideo::Headless},
        {{{"PIGSKIN_VIDEO", "sdl"}}, built, HostVideo::Sdl},
    };
    for (const Case& c : cases) {
        HostSettings settings;
        std::string error;
        ASSERT_EQ(parse(c.env, &settings, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(settings.video, c.video);
        } else {
            EXPECT_NE(error.find("install libsdl2-dev"), std::string::npos) << error;
        }
    }
    HostSettings settings;
    std::string error;
    ASSERT_TRUE(parse({{"PIGSKIN_FULLSCREEN", "1"}}, &settings, &error)) << error;
    EXPECT_TRUE(settings.fullscreen);
}

// The value is a std::string because some cases build theirs at run time, from the temporary
// folder or as 256 letters.
struct BadCase {
    const char* name;
    std::string value;
};

TEST_F(SettingsTest, BadValuesAreNamedInTheMessage)
{
    // Numbers must be plain digits from end to end: a sign, a leading space or a trailing x is
    // refused, and so is 4294967296, one past 32 bits. "NULL" fails because the audio names,
    // unlike the clock's, are matched by case, and "wav:" because it names no file. A dump step of
    // 0 is refused, while a frame count of 0 passes in GoodValues.
    const BadCase cases[] = {
        {"PIGSKIN_HOME", path("missing")},
        {"PIGSKIN_HOME", path("file.txt")},
        {"PIGSKIN_DISC", path("missing")},
        {"PIGSKIN_DISC_LABEL", std::string(256, 'K')},
        {"PIGSKIN_CLOCK", "fast"},
        {"PIGSKIN_CLOCK", "1"},
        {"PIGSKIN_FRAMES", "-1"},
        {"PIGSKIN_FRAMES", "4294967296"},
        {"PIGSKIN_FRAMES", "12x"},
        {"PIGSKIN_FRAMES", " 5"},
        {"PIGSKIN_DUMP", path("file.txt")},
        {"PIGSKIN_MSGBOX", "maybe"},
        {"PIGSKIN_LOG", "yes"},
        {"PIGSKIN_VIDEO", "window"},
        {"PIGSKIN_FULLSCREEN", "on"},
        {"PIGSKIN_AUDIO", "mp3:x"},
        {"PIGSKIN_AUDIO", "wav:"},
        {"PIGSKIN_AUDIO", "NULL"},
        {"PIGSKIN_FAULTFRAME", "soon"},
        {"PIGSKIN_SEED", "4294967296"},
        {"PIGSKIN_SEED", "-3"},
        {"PIGSKIN_DUMP_EVERY", "0"},
        {"PIGSKIN_DUMP_EVERY", "every"},
        {"PIGSKIN_DUMP_FROM", "-1"},
        {"PIGSKIN_DUMP_TO", "last"},
    };
    for (const BadCase& c : cases) {
        HostSettings settings;
        // 99 is not the default 0, so a parse that reset the output before failing would show up
        // as well as one that wrote to it.
        settings.frames = 99;
        std::string error;
        EXPECT_FALSE(parse({{c.name, c.value}}, &settings, &error)) << c.name << "=" << c.value;
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the variable's name.
        EXPECT_EQ(error.rfind(std::string(c.name) + ": ", 0), 0u) << error;
        EXPECT_EQ(settings.frames, 99u) << "a failed parse leaves the output alone";
    }

    std::string error;
    // Two bad values give two lines, so the parse goes on past the first error. The output may be
    // null here, as a failed parse doesn't write to it.
    EXPECT_FALSE(parse({{"PIGSKIN_CLOCK", "fast"}, {"PIGSKIN_LOG", "2"}}, nullptr, &error));
    EXPECT_EQ(error, "PIGSKIN_CLOCK: \"fast\" is not real or virtual\nPIGSKIN_LOG: \"2\" is not 0 or 1\n");
}

TEST_F(SettingsTest, SettingThemAppliesClockAndMessageBoxAnswer)
{
    // The settings and the clock's mode are shared by the whole process, so both are kept here and
    // put back at the end for the tests that follow.
    bool was_virtual = HOST_clockisvirtual();
    HostSettings old = HOST_settings();

    HostSettings settings;
    settings.home = path("game");
    settings.virtual_clock = true;
    settings.msgbox_answer = HOST_IDYES;
    HOST_setsettings(settings);
    EXPECT_EQ(HOST_settings().home, path("game"));
    EXPECT_TRUE(HOST_clockisvirtual());
    // The box returns the answer from the settings, so nobody has to press a button.
    EXPECT_EQ(HOST_messagebox("Quit?", "test", HOST_MB_YESNO), HOST_IDYES);
    HOST_msgboxtaken();

    HOST_setsettings(old);
    // This comes after the old settings are put back, because setting them sets the clock's mode
    // too and would undo it.
    HOST_clocksetvirtual(was_virtual, HOST_tickcount());
}

} // namespace
