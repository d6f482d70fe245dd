// The replay viewer's panel in the whole game on the demo set, over the
// demo's recorded play loaded as a replay file in the front end (no game is
// played first, so the frame does not hang on a game's course).  The
// keyboard is the replay controller: the panel at the top shows its four
// pictures (1 REW, 2 PLAY, 3 FF, 4 SLOW) over the hints of its other keys.
// The pictures are drawn from the global picture table, which must be the
// overlay's while the viewer draws.
#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/fieldtext.h"
#include "game/replay.h"
#include "game/replayint.h"
#include "game/setup.h"
#include "graphics/prm.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "platform/save.h"
#include "platform/task.h"
#include "scene/hooks.h"
#include "scene/view.h"
#include "support/game_entry.h"
#include "support/golden.h"
#include "support/irsv_writer.h"
#include "support/replay_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace replaypanel {

using support::GameEntry;

constexpr uint32_t FRAMES = 700;
constexpr uint32_t SHOTFRAME = 40; // of the viewer: the panel has settled
// The panel's strip at 640 x 480.
constexpr uint32_t PANELX = 168, PANELY = 4, PANELWIDTH = 296, PANELHEIGHT = 54;

std::vector<uint8_t>& replayfile = support::replaytoload;
using support::loadreplay;

struct Seen {
    uint32_t frame = 0;          // viewer frames so far
    bool overlaytable = true;    // the overlay's table stood as the global one each frame
    std::vector<uint32_t> panel; // the strip of the frame kept
    uint32_t kept = 0;           // its frame number
};
Seen seen;
ViewCallback camera = nullptr;

void key(const char* name, bool down)
{
    HOST_inputkey(HOST_inputfind("keyboard"), static_cast<uint32_t>(HOST_inputkeycode(name)), down);
}

void viewerframe(Viewport* view)
{
    camera(view);
    if (REPLAY_isviewing() == 0) return;
    const uint32_t n = ++seen.frame;
    const PrmPictureTable* global = prmSetGlobalPictures(nullptr);
    prmSetGlobalPictures(global);
    seen.overlaytable = seen.overlaytable && global == &MSG_picturetable;
    HostFrame frame;
    if (n == SHOTFRAME && HOST_framelast(&frame) && frame.width == 640) {
        seen.kept = frame.number;
        for (uint32_t y = PANELY; y < PANELY + PANELHEIGHT; ++y)
            for (uint32_t x = PANELX; x < PANELX + PANELWIDTH; ++x)
                seen.panel.push_back(HOST_framergb(frame, x, y));
    }
    // ESC, down for a frame of the viewer's polling, leaves it.
    if (n == SHOTFRAME + 10) key("ESCAPE", true);
    if (n == SHOTFRAME + 11) key("ESCAPE", false);
}

void watchviewer(Task*)
{
    if (GAME_mainview != nullptr && GAME_mainview->camera != viewerframe && SCENE_hooks.cameraframe != nullptr &&
        GAME_mainview->camera == SCENE_hooks.cameraframe) {
        camera = SCENE_hooks.cameraframe;
        SCENE_hooks.cameraframe = GAME_mainview->camera = viewerframe;
    }
}

TEST_F(GameEntry, TheReplayPanelShowsTheKeyboardsFourPicturesOverItsHints)
{
    replayfile = support::write_replayfile(devdata::demo_savedgame(), support::demo_replaydesc());
    script("device keyboard keyboard\n");
    seen = {};
    camera = nullptr;
    {
        support::OnBallMade watching([] { TASK_add(watchviewer, 1, 0); });
        EXPECT_EQ(launch(FRAMES, loadreplay), 0);
    }
    if (camera != nullptr) SCENE_hooks.cameraframe = camera;
    ASSERT_GT(seen.frame, SHOTFRAME) << "the viewer drew its frames";
    EXPECT_TRUE(seen.overlaytable) << "the panel's pictures come from the overlay's table";
    EXPECT_LE(seen.frame, SHOTFRAME + 14) << "ESC left the viewer at once";
    EXPECT_EQ(logged("SCREEN MAINmenu"), 2u) << "the main menu came back";
    ASSERT_EQ(seen.panel.size(), size_t{PANELWIDTH} * PANELHEIGHT);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "replay_panel_keyboard", seen.panel,
                          PANELWIDTH, PANELHEIGHT);
}

} // namespace replaypanel
