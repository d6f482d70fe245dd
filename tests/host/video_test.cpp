// Tests of the window back end under SDL's dummy video driver: the frame's
// place in the window, the key table both ways, keys, focus and close pushed
// through SDL's queue, virtual joysticks plugged in and out, and frames handed
// to the window.
#include "host/dinput.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "host/keymsg.h"
#include "host/settings.h"
#include "host/video.h"
#include "host/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// SDL keeps a little memory for each thread that calls it and never frees it
// for threads it did not start; the desktop-bus library it uses does the same.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\nleak:libdbus\n";
}

namespace {

TEST(VideoFit, WholeFactorsCentredAndLetterBoxed)
{
    struct Case {
        int fw, fh, ww, wh;
        HostVideoArea want;
    };
    const Case cases[] = {
        {640, 480, 1280, 960, {0, 0, 1280, 960}},     // 2x, exactly
        {640, 480, 1920, 1080, {320, 60, 1280, 960}}, // 2x, boxed on every side
        {640, 480, 1279, 960, {319, 240, 640, 480}},  // a pixel short of 2x: 1x
        {800, 600, 1024, 768, {112, 84, 800, 600}},
        {1024, 768, 640, 600, {0, 60, 640, 480}}, // too small: scaled down, aspect kept
        {1024, 768, 800, 300, {200, 0, 400, 300}},
        {640, 480, 0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HostVideoArea got = HOST_videofit(c.fw, c.fh, c.ww, c.wh);
        SCOPED_TRACE(std::to_string(c.fw) + "x" + std::to_string(c.fh) + " in " + std::to_string(c.ww) + "x" +
                     std::to_string(c.wh));
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

TEST(VideoFit, TheWindowTakesTheFrameByTheLargestWholeFactorThatFits)
{
    struct Case {
        int fw, fh, dw, dh;
        HostSize want;
    };
    const Case cases[] = {
        {640, 480, 1920, 1080, {1280, 960}},  // 2x
        {640, 480, 1279, 1024, {640, 480}},   // a pixel short of 2x
        {1024, 768, 1920, 1080, {1024, 768}}, // the game's 1024 x 768 as it is, not shrunk into 640 x 480
        {1024, 768, 1024, 768, {1024, 768}},  {1024, 768, 2560, 1600, {2048, 1536}}, {800, 600, 1280, 1024, {800, 600}},
        {1024, 768, 1000, 700, {933, 700}}, // larger than the desktop: the largest of its shape
        {1024, 768, 2000, 300, {400, 300}},   {640, 480, 0, 0, {640, 480}}, // no desktop size known
        {0, 480, 1920, 1080, {0, 0}},
    };
    for (const Case& c : cases) {
        HostSize got = HOST_videowindowsize(c.fw, c.fh, c.dw, c.dh);
        SCOPED_TRACE(std::to_string(c.fw) + "x" + std::to_string(c.fh) + " on " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        EXPECT_EQ(got.w, c.want.w);
        EXPECT_EQ(got.h, c.want.h);
    }
}

// Keys of NEC keyboards that the desktop has no scancode for.
const std::set<uint32_t> kNoScancode = {144, 145, 146, 147, 150, 151};

TEST(VideoKeys, EveryNamedKeyHasAScancodeBothWays)
{
    if (!HOST_videobuilt()) GTEST_SKIP() << "built without SDL2";
    std::set<int> scancodes;
    for (uint32_t code = 1; code < 256; ++code) {
        const char* name = HOST_inputkeyname(code);
        if (!name) continue;
        SCOPED_TRACE(name);
        int scancode = HOST_videoscancode(code);
        if (kNoScancode.count(code)) {
            EXPECT_EQ(scancode, 0);
            continue;
        }
        ASSERT_NE(scancode, 0);
        EXPECT_EQ(HOST_videokeycode(scancode), code);
        EXPECT_TRUE(scancodes.insert(scancode).second) << "two keys share scancode " << scancode;
    }
    for (int scancode = 0; scancode < 512; ++scancode) {
        if (uint32_t code = HOST_videokeycode(scancode)) {
            EXPECT_EQ(HOST_videoscancode(code), scancode);
        }
    }
}

struct Message {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

std::mutex g_mutex;
std::vector<Message> g_messages;

intptr_t record_wndproc(HostWindow*, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    std::lock_guard lock(g_mutex);
    g_messages.push_back(Message{message, wparam, lparam});
    return 0;
}

// A desktop window owned by the test's thread, on SDL's dummy driver.
class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HOST_videobuilt()) GTEST_SKIP() << "built without SDL2";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        saved = HOST_settings();
        HostSettings settings = saved;
        settings.video = HostVideo::Sdl;
        HOST_setsettings(settings);
        HOST_inputreset();
        HOST_keymessagereset();
        window = HOST_windowcreate("test", "Pigskin test", 640, 480, record_wndproc);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(HOST_videorunning());
        taken();
    }
    void TearDown() override
    {
        if (!HOST_videobuilt()) return;
        if (window) HOST_windowdestroy(window);
        EXPECT_FALSE(HOST_videorunning()) << "the desktop window goes with the program window";
        HOST_setsettings(saved);
        HOST_inputreset();
        unsetenv("SDL_VIDEODRIVER");
    }

    // Runs the window thread's pump long enough for the desktop's events to
    // be taken (it looks at them every few milliseconds, so the first round
    // comes after a pause that is longer than that).
    static void pump()
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        do {
            HostMsg msg;
            while (HOST_peekmessage(&msg))
                HOST_dispatchmessage(&msg);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (std::chrono::steady_clock::now() < until);
    }
    static std::vector<Message> taken()
    {
        std::lock_guard lock(g_mutex);
        return std::exchange(g_messages, {});
    }
    static HostInputLive live(int device)
    {
        HostInputLive out{};
        EXPECT_TRUE(HOST_inputlive(device, &out, true));
        return out;
    }

    HostWindow* window = nullptr;
    HostSettings saved;
};

TEST_F(VideoWindowTest, KeysReachTheKeyboardAsDirectInputCodes)
{
    for (uint32_t code = 1; code < 256; ++code) {
        int scancode = HOST_videoscancode(code);
        if (scancode == 0) continue;
        SCOPED_TRACE(HOST_inputkeyname(code) ? HOST_inputkeyname(code) : "?");
        ASSERT_TRUE(HOST_videopushkey(scancode, true, false));
        pump();
        HostInputLive down = live(0);
        for (uint32_t other = 0; other < 256; ++other)
            ASSERT_EQ(down.keys[other], other == code ? 0x80 : 0) << other;
        ASSERT_TRUE(HOST_videopushkey(scancode, false, false));
        pump();
        ASSERT_EQ(live(0).keys[code], 0);
    }
}

TEST_F(VideoWindowTest, KeysBecomeKeyMessagesAndAltCIsASystemKey)
{
    const int alt = HOST_videoscancode(56);
    const int c = HOST_videoscancode(46);
    const int enter = HOST_videoscancode(28);
    HOST_videopushkey(c, true, false);
    HOST_videopushkey(c, false, false);
    HOST_videopushkey(alt, true, false);
    HOST_videopushkey(c, true, true);
    HOST_videopushkey(c, false, true);
    HOST_videopushkey(alt, false, false);
    pump();
    std::vector<Message> got = taken();
    std::vector<std::pair<uint32_t, uintptr_t>> want = {
        {HOST_WM_KEYDOWN, 'C'},    {HOST_WM_KEYUP, 'C'},    {HOST_WM_SYSKEYDOWN, 0x12},
        {HOST_WM_SYSKEYDOWN, 'C'}, {HOST_WM_SYSKEYUP, 'C'}, {HOST_WM_SYSKEYUP, 0x12},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].message, want[i].first) << i;
        EXPECT_EQ(got[i].wparam, want[i].second) << i;
    }
    EXPECT_EQ(got[3].lparam >> 16 & 0xFF, 46) << "the scan code";
    EXPECT_EQ(got[3].lparam >> 29 & 1, 1) << "Alt held";

    // Alt+Enter switches the window, and neither the game nor its window sees it.
    EXPECT_FALSE(HOST_videofullscreen());
    HOST_videopushkey(enter, true, true);
    HOST_videopushkey(enter, false, true);
    pump();
    EXPECT_TRUE(HOST_videofullscreen());
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(live(0).keys[28], 0);
    HOST_videosetfullscreen(false);
}

TEST_F(VideoWindowTest, FocusAndCloseBecomeWindowMessages)
{
    HOST_videopushfocus(false);
    HOST_videopushfocus(false); // no change, no message
    HOST_videopushfocus(true);
    HOST_videopushclose();
    pump();
    std::vector<Message> got = taken();
    std::vector<std::pair<uint32_t, uintptr_t>> want = {
        {HOST_WM_ACTIVATEAPP, 0}, {HOST_WM_ACTIVATE, 0}, {HOST_WM_ACTIVATEAPP, 1},
        {HOST_WM_ACTIVATE, 1},    {HOST_WM_CLOSE, 0},
    };
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].message, want[i].first) << i;
        EXPECT_EQ(got[i].wparam, want[i].second) << i;
    }
}

// The desktop's mouse is held while the window has the focus and the program
// reads the mouse (an exclusive DirectInput mouse), and given back on focus
// loss, Alt+Tab, a message box and the window's close.  (SDL's dummy driver
// has no relative mode: what is checked is what the window asks for.)
TEST_F(VideoWindowTest, TheMouseIsHeldOnlyWhileTheProgramReadsItWithTheFocus)
{
    pump();
    EXPECT_FALSE(HOST_videomouseheld()) << "nobody reads the mouse yet";
    HostDirectInput* di = nullptr;
    ASSERT_EQ(HOST_dicreate(nullptr, HOST_DIRECTINPUT_VERSION, &di, nullptr), HOST_DI_OK);
    HostGuid instance{};
    HOST_dienumdevices(
        di, HOST_DIDEVTYPE_MOUSE,
        [](const HostDIDeviceInstance* found, void* out) {
            *static_cast<HostGuid*>(out) = found->instance;
            return HOST_DIENUM_STOP;
        },
        &instance, HOST_DIEDFL_ATTACHEDONLY);
    HostDIDevice* mouse = nullptr;
    ASSERT_EQ(HOST_dicreatedevice(di, instance, &mouse, nullptr), HOST_DI_OK);
    ASSERT_EQ(HOST_didevsetdataformat(mouse, &HOST_c_dfDIMouse), HOST_DI_OK);
    ASSERT_EQ(HOST_didevsetcooperativelevel(mouse, window, HOST_DISCL_EXCLUSIVE | HOST_DISCL_FOREGROUND), HOST_DI_OK);
    ASSERT_EQ(HOST_didevacquire(mouse), HOST_DI_OK);
    pump();
    EXPECT_TRUE(HOST_videomouseheld());

    struct Step {
        const char* what;
        void (*act)();
        bool held;
    };
    const Step steps[] = {
        {"focus lost", [] { HOST_videopushfocus(false); }, false},
        {"focus back", [] { HOST_videopushfocus(true); }, true},
        {"Alt+Tab", [] { HOST_videopushkey(HOST_videoscancode(15), true, true); }, false},
        {"a click", [] { HOST_videopushclick(); }, true},
        {"a message box", [] { HOST_messagebox("text", "caption", HOST_MB_OK); }, false},
        {"still after the box", [] {}, false},
        {"focus lost and back",
         [] {
             HOST_videopushfocus(false);
             HOST_videopushfocus(true);
         },
         true},
    };
    for (const Step& step : steps) {
        step.act();
        pump();
        EXPECT_EQ(HOST_videomouseheld(), step.held) << step.what;
    }
    HOST_msgboxtaken();
    HOST_videopushkey(HOST_videoscancode(15), false, true);

    // The program lets the mouse go: the window frees it.
    HOST_didevunacquire(mouse);
    pump();
    EXPECT_FALSE(HOST_videomouseheld()) << "unacquired";
    HOST_didevacquire(mouse);
    pump();
    EXPECT_TRUE(HOST_videomouseheld()) << "acquired again";
    HOST_windowdestroy(window);
    window = nullptr;
    EXPECT_FALSE(HOST_videomouseheld()) << "the window closed";
    HOST_dxrelease(mouse);
    HOST_dxrelease(di);
    taken();
}

TEST_F(VideoWindowTest, AVirtualJoystickIsPluggedInAndOut)
{
    int stick = HOST_videoattachstick(3, 6, 1);
    ASSERT_GE(stick, 0);
    pump();
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    ASSERT_EQ(devices.size(), 3u) << "keyboard, mouse and the joystick";
    const HostInputDeviceSpec& desc = devices[2];
    EXPECT_EQ(desc.type, HOST_DIDEVTYPE_JOYSTICK);
    EXPECT_EQ(desc.axes, 1u << HOST_AXIS_X | 1u << HOST_AXIS_Y | 1u << HOST_AXIS_Z);
    EXPECT_EQ(desc.buttons, 6u);
    EXPECT_EQ(desc.povs, 1u);
    EXPECT_FALSE(desc.product.empty());
    EXPECT_TRUE(desc.attached);

    ASSERT_TRUE(HOST_videosetstick(stick, 'a', 0, -32768));
    ASSERT_TRUE(HOST_videosetstick(stick, 'a', 2, 16384));
    ASSERT_TRUE(HOST_videosetstick(stick, 'b', 4, 1));
    ASSERT_TRUE(HOST_videosetstick(stick, 'h', 0, 0x02 | 0x04)); // right and down
    pump();
    HostInputLive state = live(2);
    EXPECT_EQ(state.axes[HOST_AXIS_X], -HOST_AXIS_FULL);
    EXPECT_NEAR(state.axes[HOST_AXIS_Z], HOST_AXIS_FULL / 2, 1);
    EXPECT_EQ(state.buttons[4], 0x80);
    EXPECT_EQ(state.buttons[3], 0);
    EXPECT_EQ(state.pov, 13500u);

    ASSERT_TRUE(HOST_videodetachstick(stick));
    pump();
    EXPECT_FALSE(live(2).attached);
    EXPECT_FALSE(HOST_inputdevices()[2].attached);

    // Plugged in again, it comes back in its place.
    stick = HOST_videoattachstick(3, 6, 1);
    pump();
    EXPECT_EQ(HOST_inputdevices().size(), 3u);
    EXPECT_TRUE(live(2).attached);
    HOST_videodetachstick(stick);
    pump();
}

TEST_F(VideoWindowTest, FramesReachTheWindowWithoutWaiting)
{
    HOST_framereset();
    std::vector<uint8_t> pixels(640 * 480, 7);
    uint32_t palette[256] = {};
    palette[7] = 0x00FF8000;
    uint32_t before = HOST_videoshown();
    HOST_framepresent(640, 480, 8, 0, 0, 0, pixels.data(), 640, palette);
    pump();
    EXPECT_EQ(HOST_videoshown(), before + 1);
    int w = 0;
    int h = 0;
    HOST_videosize(&w, &h);
    EXPECT_EQ(w % 640, 0);
    EXPECT_EQ(w / 640, h / 480) << "a whole factor of the smallest mode";
    HOST_framereset();
}

// The game changes its mode: the window takes the new frames' size by a
// whole factor (so that the frame is not shrunk), and the old one again when
// the mode goes back.
TEST_F(VideoWindowTest, TheWindowTakesEachNewFrameSize)
{
    HOST_framereset();
    uint32_t palette[256] = {};
    struct Mode {
        int w, h;
    };
    for (Mode mode : {Mode{640, 480}, Mode{1024, 768}, Mode{800, 600}, Mode{640, 480}}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(mode.w * mode.h), static_cast<uint8_t>(mode.w));
        HOST_framepresent(static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h), 8, 0, 0, 0, pixels.data(),
                          mode.w, palette);
        pump();
        int w = 0;
        int h = 0;
        HOST_videosize(&w, &h);
        SCOPED_TRACE(std::to_string(mode.w) + "x" + std::to_string(mode.h));
        ASSERT_GE(w, mode.w);
        EXPECT_EQ(w % mode.w, 0);
        EXPECT_EQ(h % mode.h, 0);
        EXPECT_EQ(w / mode.w, h / mode.h);
    }
    HOST_framereset();
}

} // namespace
