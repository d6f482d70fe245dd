// The whole program with a window: under SDL's dummy video driver and disk
// audio driver it shows the same frames as a headless run, focus and the close
// button reach the game as the window's messages, and a scripted Alt+C takes
// a screenshot in either back end.
#include "devdata/demoset.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "host/sounddrv.h"
#include "host/video.h"
#include "support/apprun.h"
#include "support/support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using Entries = std::vector<std::string>;

std::vector<uint8_t> readall(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

class VideoRunTest : public AppRunTest {
protected:
    void SetUp() override
    {
        if (!HOST_videobuilt()) GTEST_SKIP() << "built without SDL2";
        scratch = support::make_temp_dir("videorun");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (scratch / "disk.raw").c_str(), 1);
        original = HOST_settings();
        AppRunTest::SetUp();
        // The runs play on the demo data set, as a player's first run does.
        std::string error;
        ASSERT_TRUE(support::write_demo_set(programfolder, &error)) << error;
    }
    void TearDown() override
    {
        if (!HOST_videobuilt()) return;
        AppRunTest::TearDown();
        HOST_setsettings(original);
        HOST_inputreset();
        HOST_framereset();
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "PIGSKIN_INPUT"})
            unsetenv(name);
        std::filesystem::remove_all(scratch);
    }

    // A run of the program with the window or without, its frames dumped to
    // a folder of their own.
    int runwith(HostVideo video, const std::string& dump, uint32_t frames,
                std::function<void(const std::string&)> observer = nullptr)
    {
        std::string folder = dump.empty() ? "" : (scratch / dump).string();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        std::string disc = (programfolder / devdata::DEMO_DISC).string();
        adjust = [video, folder, disc](HostSettings& settings) {
            settings.video = video;
            settings.dump = folder;
            settings.disc = disc;
        };
        HOST_framereset();
        HOST_inputreset();
        return run(frames, std::move(observer));
    }

    std::filesystem::path scratch;
    HostSettings original;
};

TEST_F(VideoRunTest, TheWindowShowsTheFramesOfAHeadlessRun)
{
    ASSERT_EQ(runwith(HostVideo::Headless, "headless", 300), 0);
    uint32_t headless = HOST_framecount();
    ASSERT_EQ(runwith(HostVideo::Sdl, "window", 300), 0);
    EXPECT_GT(HOST_videoshown(), 0u);
    EXPECT_EQ(HOST_framecount(), headless);
    EXPECT_FALSE(HOST_videorunning()) << "the window closed with the program";
    ASSERT_GT(headless, 100u);
    for (uint32_t n = 1; n <= headless; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.ppm", n);
        std::vector<uint8_t> a = readall(scratch / "headless" / name);
        ASSERT_FALSE(a.empty()) << name;
        ASSERT_EQ(a, readall(scratch / "window" / name)) << name;
    }
}

TEST_F(VideoRunTest, TheCloseButtonEndsTheProgramCleanly)
{
    ASSERT_EQ(runwith(HostVideo::Sdl, "", 0, at("FE_mode", [] { HOST_videopushclose(); })), 0);
    EXPECT_TRUE(shutdowndone());
    EXPECT_TRUE(std::filesystem::exists(programfolder / "save" / "KRVK99 SETTINGS"));
}

// Focus lost holds the game thread at its next pause check; focus gained lets
// it go on.
TEST_F(VideoRunTest, FocusLossPausesTheGameUntilFocusComesBack)
{
    std::atomic<bool> atlock{false};
    std::thread user([&atlock] {
        while (!atlock)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PENDING_mark("focus back");
        HOST_videopushfocus(true);
    });
    auto away = at("FE_preloadteampics", [] { HOST_videopushfocus(false); });
    int code = runwith(HostVideo::Sdl, "", 12, [&](const std::string& entry) {
        away(entry);
        if (entry == "LOAD_suspend") atlock = true;
    });
    atlock = true;
    user.join();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(only({"LOAD_", "focus back"}), (Entries{"LOAD_suspend", "focus back", "LOAD_resume"}));
}

// Alt+C from a script: the headless back end sends the window the key
// messages, and the game writes a screenshot of the frame's size.
TEST_F(VideoRunTest, ScriptedAltCTakesAScreenshot)
{
    for (HostVideo video : {HostVideo::Headless, HostVideo::Sdl}) {
        SCOPED_TRACE(video == HostVideo::Sdl ? "window" : "headless");
        std::filesystem::remove_all(programfolder / "SNAPSHOT");
        std::string script = "100 keyboard down LMENU\n150 keyboard down C\n200 keyboard up C\n250 keyboard up LMENU\n";
        support::write_file(scratch / "altc.txt", std::vector<uint8_t>(script.begin(), script.end()));
        setenv("PIGSKIN_INPUT", (scratch / "altc.txt").c_str(), 1);
        ASSERT_EQ(runwith(video, "", 200), 0);
        std::vector<uint8_t> tga = readall(programfolder / "SNAPSHOT" / "krvk0001.tga");
        ASSERT_GE(tga.size(), 18u);
        HostFrame last;
        ASSERT_TRUE(HOST_framelast(&last));
        EXPECT_EQ(tga[12] | tga[13] << 8, static_cast<int>(last.width));
        EXPECT_EQ(tga[14] | tga[15] << 8, static_cast<int>(last.height));
    }
}

} // namespace
