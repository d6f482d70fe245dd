// A replay file loaded in the front end, in the whole program on the demo
// set: the file screen's load ends the screens, the front end's teardown
// starts the replay's own game (resumed from the file's image) and shows the
// recording in the viewer, pause leaves it, the game is torn down and the
// main menu comes back.
#include "devdata/demoset.h"
#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/replay.h"
#include "game/replayint.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "platform/bytes.h"
#include "platform/save.h"
#include "support/game_entry.h"
#include "support/replay_launch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 700;

std::vector<uint8_t>& replayfile = support::replaytoload;
using support::loadreplay;
// The demo's saved game as the recorded game, a short recording of its own.
std::vector<uint8_t> makereplay()
{
    std::vector<uint8_t> file = devdata::demo_savedgame();
    file.resize(SAVEDGAME_BYTES);
    file[0] = 1;
    std::vector<uint8_t> buffer(REPLAY_BUFFERBYTES);
    const uint16_t players[REPLAY_PLAYERS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    RPB_writeheader(buffer.data(), 1, 0, 0, 0, 10 << 20, players);
    ReplayRecorder rec{};
    ReplaySample s{};
    for (uint8_t& c : s.cursors)
        c = REPLAY_NOACTOR;
    s.carrier = REPLAY_NOCARRIER;
    for (int32_t f = 0; f < 40; ++f) {
        for (int32_t a = 0; a < REPLAY_ACTORS; ++a)
            s.actors[a].x = 16 * a + f;
        RPB_writeframe(buffer.data(), rec, s, 2);
    }
    file.insert(file.end(), buffer.begin(), buffer.end());
    return file;
}

TEST_F(GameEntry, AReplayFileLoadedInTheFrontEndIsShownAndTheMainMenuReturns)
{
    struct Case {
        const char* what;
        uint16_t next; // the recording's next frame
        bool shown;
    } const cases[] = {{"a good file", 40, true}, {"next frame 600", 600, false}};
    for (const Case& c : cases) {
        replayfile = makereplay();
        ASSERT_EQ(replayfile.size(), REPLAY_FILEBYTES);
        BYTES_putle16(replayfile.data() + SAVEDGAME_BYTES + RPB_NEXT, c.next);
        script("device keyboard keyboard\n"
               "9000 keyboard down ESCAPE\n9100 keyboard up ESCAPE\n");
        REPLAY_g.watched = 0;
        EXPECT_EQ(launch(FRAMES, loadreplay), 0) << c.what;
        std::string lines;
        for (const std::string& line : log)
            if (line.rfind("SCREEN ", 0) == 0 || line.rfind("GAME ", 0) == 0 || line.rfind("REPLAY", 0) == 0)
                lines += line;
        EXPECT_EQ(logged("GAME START 9 resume 1"), c.shown ? 1u : 0u) << c.what << "\n" << lines;
        // The viewer marks the play watched as it closes.
        EXPECT_EQ(REPLAY_g.watched, c.shown ? 1 : 0) << c.what;
        EXPECT_EQ(logged("REPLAY_load - "), c.shown ? 0u : 1u) << c.what;
        EXPECT_EQ(logged("SCREEN MAINmenu"), 2u) << c.what << "\n" << lines;
    }
}

} // namespace
