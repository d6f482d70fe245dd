// The help overlay on a running screen: F1 shows the keyboard section until it
// is released, a focused control's own help shows whole, and the help box's
// pictures take four shared slots while it is up.
#include "frontend/help.h"
#include "frontend/screentest.h"
#include "support/menu_clicks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace screentest;

int32_t noevents(void*, Control*, int32_t)
{
    return SCREEN_HANDLED;
}
void noenter(void*) {}

class Help : public ScreenTest {
protected:
    void start(const char* help, uint32_t flags = 0)
    {
        desc = {};
        desc.enter = noenter;
        desc.run = noevents;
        desc.help = help;
        desc.title = "HELPscreen";
        desc.inputcontroller = 0xFF;
        desc.flags = flags;
        ASSERT_NE(SCREEN_create(screenview, screenview->layer, &desc, 80, 64, 20), nullptr);
        while (SCREEN_manager->state != SCREEN_RUNNING)
            SCREEN_step();
        script.frame = 0;
    }
    // Steps frames; for each, whether the overlay was up and its first line.
    std::vector<std::string> frames(uint32_t count)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < count; i++) {
            SCREEN_step();
            const char* first = SCREEN_manager->helptexts[0];
            out.push_back(SCREEN_manager->helpobject ? first ? first : "(empty)" : "-");
        }
        return out;
    }
    ScreenDescriptor desc = {};
};

TEST_F(Help, FOneShowsTheKeyboardSectionWhileHeld)
{
    support::MenuClicks clicks(dir);
    start("KEYS@MOUSE@PAD");
    DisplayObject marker = {};
    SCREEN_objects()->pictures[19] = &marker;
    press(CTRL_KEY_F1, 0, 4);
    // Pressed at the first frame's end, shown at the second, gone once
    // released; it beeps as it opens and as it closes.
    std::vector<std::string> seen = frames(2);
    EXPECT_EQ(clicks.beeps(), 1);
    for (const std::string& frame : frames(6))
        seen.push_back(frame);
    EXPECT_EQ(clicks.beeps(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "KEYS", "KEYS", "KEYS", "KEYS", "-", "-", "-"}));
    EXPECT_EQ(SCREEN_objects()->pictures[19], &marker); // given back
    SCREEN_objects()->pictures[19] = nullptr;
    EXPECT_EQ(SCREEN_manager->state, SCREEN_RUNNING);
}

TEST_F(Help, AFocusedControlsOwnHelpShowsWhole)
{
    start("KEYS@MOUSE@PAD");
    Control* control = UI_createcontrol(UI_PLAIN, nullptr);
    UI_sethelp(control, "OWN@TEXT");
    UI_setfocus(control);
    press(CTRL_KEY_F1, 0, 3);
    std::vector<std::string> seen = frames(3);
    EXPECT_EQ(seen[1], "OWN@TEXT");
}

TEST_F(Help, AScreenWithoutHelpShowsNone)
{
    for (auto [help, flags] : {std::pair<const char*, uint32_t>{nullptr, 0}, {"KEYS", SCREEN_NOHELP}}) {
        start(help, flags);
        press(CTRL_KEY_F1, 0, 3);
        EXPECT_EQ(frames(3), (std::vector<std::string>{"-", "-", "-"}));
        SCREEN_destroy();
        script.keys.clear();
    }
}

} // namespace
