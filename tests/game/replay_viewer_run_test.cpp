// The replay viewer in the whole game on the demo set, showing a replay file
// loaded in the front end: the demo's play, recorded on other animation banks
// than the game's.  The keyboard, the replay controller, is driven frame by
// frame from the main view's camera routine: target mode (5) with down and
// left walks the target cursor onto a lineman, whose label then reads his
// name, number or position by the label mode; 2 plays the run; 7 and right
// pull the camera back from the lineman and swing it round him, past the
// goal posts; ESC leaves.  Each frame shows the camera mode's icon, or the
// target mode's while 5 is held.
#include "frontend/filekinds.h"
#include "frontend/screen.h"
#include "game/lineupint.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "game/replay.h"
#include "game/replayint.h"
#include "game/setup.h"
#include "graphics/object.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/save.h"
#include "platform/task.h"
#include "scene/anim.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/sceneobj.h"
#include "scene/uniint.h"
#include "scene/view.h"
#include "support/game_entry.h"
#include "support/golden.h"
#include "support/irsv_writer.h"
#include "support/replay_launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace viewerrun {

using support::GameEntry;

constexpr uint32_t FRAMES = 1600;
constexpr uint16_t RECORDEDBANKS[2] = {0, 4}; // the game's fixed slots hold idle groups
constexpr uint32_t ICONX = 8, ICONY = 8, ICONW = 64, ICONH = 24;

// The demo's recorded play, on the step and ready banks in the first two
// slots.
support::ReplayDesc otherbanks()
{
    support::ReplayDesc desc = support::demo_replaydesc();
    desc.banks[0] = RECORDEDBANKS[0];
    desc.banks[1] = RECORDEDBANKS[1];
    return desc;
}

std::vector<uint8_t>& replayfile = support::replaytoload;
using support::loadreplay;

// What the run saw.
struct Seen {
    uint32_t frame = 0;                              // viewer frames so far
    uint32_t captured = 0;                           // the frame the cursor caught a player, 0 none
    int32_t target = -1;                             // the player caught
    std::map<int16_t, std::string> labels, expected; // by label mode
    bool labelshown = true;                          // the label stood over its player whenever it had text
    bool bankswrong = false;                         // a frame played on other banks than the recorded
    std::vector<int> fades; // per frame: 1 a post faded as it should, 0 not faded as it should, -1 wrong
    // The icon's pixels in the frames shown while button 6 was held and while not.
    std::vector<std::vector<uint32_t>> icons[2];
    bool iconobjects = true; // the icon objects followed the button
    bool held6 = false, heldbefore = false;
    uint32_t lastpresented = 0;
    bool played = false, swung = false, left = false;
};
Seen seen;
ViewCallback camera = nullptr;
int keyboard = -1;

void key(const char* name, bool down)
{
    HOST_inputkey(keyboard, static_cast<uint32_t>(HOST_inputkeycode(name)), down);
}

bool visible(DisplayObject* object)
{
    return object != nullptr && (object->flags & OBJ_VISIBLE) != 0;
}

// The posts' fade against where the camera stood when it was set (the
// frame before: the field's step runs before the frame's camera moves).
void checkposts(int32_t worldy)
{
    for (DisplayObject* post : SCENE_sideline.goalposts) {
        if (post == nullptr) continue;
        const int32_t y = MODEL_worldy(post);
        const bool behind = (y < 0 && worldy < -GOALPOST_FADE) || (y >= 0 && worldy > GOALPOST_FADE);
        const bool faded = (MODEL_instance(post)->flags & MODEL_TRANSLUCENT) != 0;
        seen.fades.push_back(faded != behind ? -1 : faded ? 1 : 0);
    }
}

void sampleicon()
{
    const uint32_t count = HOST_framecount();
    // The frame presented since the last call was drawn with the icon of the
    // last call; frames at a change of the button are left out.
    if (count != seen.lastpresented && seen.held6 == seen.heldbefore) {
        HostFrame frame;
        if (HOST_framelast(&frame)) {
            std::vector<uint32_t> pixels;
            for (uint32_t y = ICONY; y < ICONY + ICONH; ++y)
                for (uint32_t x = ICONX; x < ICONX + ICONW; ++x)
                    pixels.push_back(HOST_framergb(frame, x, y));
            seen.icons[seen.held6 ? 1 : 0].push_back(pixels);
        }
    }
    seen.lastpresented = count;
}

void viewerframe(Viewport* view)
{
    if (REPLAY_isviewing() == 0) {
        camera(view);
        return;
    }
    keyboard = HOST_inputfind("keyboard");
    const uint32_t n = ++seen.frame;
    checkposts(view->worldy);
    camera(view);
    sampleicon();
    for (int32_t s = 0; s < 2; ++s)
        seen.bankswrong = seen.bankswrong || ANIM_slots[s].bank != RECORDEDBANKS[s];
    seen.heldbefore = seen.held6;
    seen.held6 = (CTRL_slots[RPV_replaycontroller()].state & CTRL_BUTTON6) != 0;
    seen.iconobjects =
        seen.iconobjects && visible(RPV_icon(true)) == seen.held6 && visible(RPV_icon(false)) != seen.held6;
    if (RPV_labelled() >= 0 && RPV_label() != nullptr && !visible(RPV_label())) seen.labelshown = false;
    // Target mode: the cursor walks down and left from the ball.
    if (n == 20) {
        key("5", true);
        key("DOWN", true);
        key("LEFT", true);
    }
    if (n > 20 && seen.captured == 0 && (RPV_labelled() >= 0 || n == 200)) {
        seen.captured = n;
        seen.target = RPV_labelled();
        key("DOWN", false);
        key("LEFT", false);
        key("5", false);
    }
    // The three label modes, each shown for a few frames.
    constexpr int16_t MODES[3] = {USER_LABELNAME, USER_LABELNUMBER, USER_LABELPOSITION};
    const uint32_t c = seen.captured;
    for (int32_t m = 0; m < 3 && c != 0; ++m) {
        if (n == c + 30 + 10 * static_cast<uint32_t>(m)) USER_setlabelmode(MODES[m]);
        if (n == c + 35 + 10 * static_cast<uint32_t>(m)) {
            seen.labels[MODES[m]] = RPV_labeltext();
            char text[32] = {};
            if (seen.target >= 0) USER_labeltext(seen.target, MODES[m], text, sizeof text);
            seen.expected[MODES[m]] = text;
        }
    }
    // The play played, then the camera pulled back and swung round.
    if (c != 0 && n == c + 70) key("2", true);
    if (c != 0 && n == c + 74) {
        key("2", false);
        seen.played = true;
    }
    if (c != 0 && n == c + 260) {
        key("7", true);
        key("RIGHT", true);
        seen.swung = true;
    }
    if (c != 0 && n == c + 700) {
        key("7", false);
        key("RIGHT", false);
        key("ESCAPE", true);
        seen.left = true;
    }
    if (c != 0 && n == c + 704) key("ESCAPE", false);
}

void watchviewer(Task*)
{
    if (GAME_mainview != nullptr && GAME_mainview->camera != viewerframe && SCENE_hooks.cameraframe != nullptr &&
        GAME_mainview->camera == SCENE_hooks.cameraframe) {
        camera = SCENE_hooks.cameraframe;
        SCENE_hooks.cameraframe = GAME_mainview->camera = viewerframe;
    }
}

TEST_F(GameEntry, TheViewerShowsItsRecordingOnItsBanksWithLabelsIconsAndFadingPosts)
{
    replayfile = support::write_replayfile(devdata::demo_savedgame(), otherbanks());
    script("device keyboard keyboard\n");
    seen = {};
    camera = nullptr;
    {
        support::OnBallMade watching([] { TASK_add(watchviewer, 1, 0); });
        EXPECT_EQ(launch(FRAMES, loadreplay), 0);
    }
    if (camera != nullptr) SCENE_hooks.cameraframe = camera;
    EXPECT_EQ(logged("GAME START 9 resume 1"), 1u);
    ASSERT_GT(seen.frame, 0u) << "the viewer drew frames";
    EXPECT_FALSE(seen.bankswrong) << "every frame played on the recorded banks";
    // The lineman down and left of the ball: team 0's fifth player.
    ASSERT_NE(seen.captured, 200u) << "the cursor caught nobody";
    EXPECT_EQ(seen.target, 4);
    EXPECT_TRUE(seen.labelshown);
    ASSERT_EQ(seen.labels.size(), 3u);
    for (const auto& [mode, text] : seen.labels) {
        EXPECT_FALSE(text.empty()) << "mode " << mode;
        EXPECT_EQ(text, seen.expected[mode]) << "mode " << mode;
    }
    EXPECT_NE(seen.labels[USER_LABELNAME], seen.labels[USER_LABELNUMBER]);
    EXPECT_NE(seen.labels[USER_LABELNUMBER], seen.labels[USER_LABELPOSITION]);
    // The icons: each frame showed the one of its mode, the two differ.
    EXPECT_TRUE(seen.iconobjects);
    ASSERT_FALSE(seen.icons[0].empty());
    ASSERT_FALSE(seen.icons[1].empty());
    for (int mode = 0; mode < 2; ++mode)
        for (const std::vector<uint32_t>& icon : seen.icons[mode])
            EXPECT_EQ(icon, seen.icons[mode][0]) << "mode " << mode;
    EXPECT_NE(seen.icons[0][0], seen.icons[1][0]);
    // The posts: faded exactly while the camera stood behind them, and it
    // passed behind one of them and came back.
    EXPECT_TRUE(seen.played && seen.swung && seen.left);
    EXPECT_EQ(std::count(seen.fades.begin(), seen.fades.end(), -1), 0);
    EXPECT_GT(std::count(seen.fades.begin(), seen.fades.end(), 1), 0) << "the camera passed behind a post";
    EXPECT_GT(std::count(seen.fades.begin(), seen.fades.end(), 0), 0);
    EXPECT_EQ(logged("SCREEN MAINmenu"), 2u) << "the main menu came back";
}

// A game's own play watched again, twice, from a dead ball: the recording
// says it was played on other banks in the first two swappable slots (the
// demo's step and ready banks, which the game also keeps resident in slots
// of their own), so each viewer shows it on those, and on leaving puts back
// what the game had there, with its users: the first time nothing (the
// slots are empty again), the second time two idle groups, as if the game
// had filled the slots since its whistle.  The resident copies of the step
// and ready banks stay loaded throughout; the game then plays on.
constexpr uint16_t IDLEGROUPS[2] = {53, 54};
struct OwnBanks {
    uint16_t bank[2] = {};
    uint8_t users[2] = {};
};
OwnBanks ownbanks;
std::vector<std::string> ownbankfaults;

OwnBanks slotsnow()
{
    OwnBanks now;
    for (uint32_t s = 0; s < 2; ++s) {
        now.bank[s] = ANIM_slots[s].bank;
        now.users[s] = ANIM_slots[s].users;
    }
    return now;
}

// The resident slots (after the swappable ones) that hold the recorded
// banks ready.
uint32_t residentsready()
{
    uint32_t ready = 0;
    for (uint32_t s = ANIM_fixedslots(); s < ANIM_slotcount; ++s)
        for (uint16_t bank : RECORDEDBANKS)
            ready += ANIM_slots[s].bank == bank && ANIM_slots[s].state == SLOT_READY ? 1 : 0;
    return ready;
}

void ownbanksbefore(uint32_t viewing)
{
    if (viewing == 2) {
        for (uint32_t s = 0; s < 2; ++s)
            ANIM_loadinto(s, IDLEGROUPS[s]);
        ARC_waitreads(0);
        for (uint32_t s = 0; s < 2; ++s) {
            ANIM_fixbank(s);
            ANIM_setslotusers(s, static_cast<uint8_t>(s + 2));
        }
    }
    ownbanks = slotsnow();
    if (residentsready() != 2)
        ownbankfaults.push_back("viewer " + std::to_string(viewing) + ": the recorded banks are not resident");
    for (uint32_t s = 0; s < 2; ++s) {
        if (ownbanks.bank[s] == RECORDEDBANKS[s])
            ownbankfaults.push_back("viewer " + std::to_string(viewing) + ": the game already has the bank");
        BYTES_putle16(REPLAY_buffer() + RPB_ANIMSLOTS + 5 * s, RECORDEDBANKS[s]);
    }
}

void ownbanksduring(uint32_t viewing, uint32_t frame)
{
    for (uint32_t s = 0; s < 2; ++s)
        if (ANIM_slots[s].bank != RECORDEDBANKS[s] || ANIM_slots[s].state != SLOT_READY)
            ownbankfaults.push_back("viewer " + std::to_string(viewing) + " frame " + std::to_string(frame) +
                                    ": slot " + std::to_string(s) + " holds bank " +
                                    std::to_string(ANIM_slots[s].bank));
}

void ownbanksafter(uint32_t viewing)
{
    const OwnBanks now = slotsnow();
    for (uint32_t s = 0; s < 2; ++s)
        if (now.bank[s] != ownbanks.bank[s] || now.users[s] != ownbanks.users[s] ||
            (now.bank[s] != ANIM_NOBANK && ANIM_slots[s].state != SLOT_READY))
            ownbankfaults.push_back("after viewer " + std::to_string(viewing) + ": slot " + std::to_string(s) +
                                    " holds bank " + std::to_string(now.bank[s]) + " with " +
                                    std::to_string(now.users[s]) + " users, not bank " +
                                    std::to_string(ownbanks.bank[s]) + " with " + std::to_string(ownbanks.users[s]));
    if (residentsready() != 2)
        ownbankfaults.push_back("after viewer " + std::to_string(viewing) + ": a resident bank was unloaded");
}

void computerteams(GameSetup& setup)
{
    setup.kind = 8;
    setup.teams[0] = 19;
    setup.teams[1] = 3;
    setup.quarterlength = 60;
    GAME_state.stadium = 0;
    GAME_state.weather = 0;
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
}

TEST_F(GameEntry, TheGamesOwnBanksComeBackAfterEachViewerOfItsPlay)
{
    constexpr uint32_t GAMEFRAMES = 400;
    seedgames();
    script("device keyboard keyboard\n");
    ownbankfaults.clear();
    support::instantreplay = {};
    support::instantreplay.times = 2;
    support::instantreplay.before = ownbanksbefore;
    support::instantreplay.during = ownbanksduring;
    support::instantreplay.after = ownbanksafter;
    {
        support::OnBallMade viewing([] { TASK_add(support::instantreplaytask, 60, 0); });
        EXPECT_EQ(startgame(GAMEFRAMES, computerteams), 0);
    }
    EXPECT_EQ(support::instantreplay.shown, 2u);
    EXPECT_EQ(logged("REPLAY view end"), 2u);
    EXPECT_TRUE(ownbankfaults.empty()) << ::testing::PrintToString(ownbankfaults);
    EXPECT_EQ(logged("ANIM_fixbank - BAD BANK"), 0u);
    EXPECT_GE(logged("PLAY 3 "), 1u) << "the game played on after the viewers";
}

// The recording names another player at a field position than the game's
// lineup holds there now (as after a substitution since the whistle): the
// viewer puts him in the lineup and dresses the figure as him, his jersey
// number and name on it; the game then plays on.
struct Recast {
    uint16_t slot = 0;
    uint8_t jersey = 0;
    bool dressed = false;
};
Recast recast;

void recastbefore(uint32_t)
{
    const InGameTeam& team = GAME_teams[0];
    const uint8_t fieldjersey = team.players[team.fieldroster[0]][PLAYER_JERSEY];
    for (uint16_t slot = 0; slot < TEAM_ROSTER; ++slot) {
        const bool onfield = std::find(team.fieldroster, team.fieldroster + 11, slot) != team.fieldroster + 11;
        const uint8_t jersey = team.players[slot][PLAYER_JERSEY];
        if (!onfield && LINEUP_used(0, slot) && jersey != fieldjersey) {
            recast = {slot, jersey, false};
            break;
        }
    }
    BYTES_putle16(REPLAY_buffer() + RPB_PLAYERS, recast.slot);
}

void recastduring(uint32_t, uint32_t frame)
{
    if (frame != 1) return;
    const ActorRecord* actor = ACT_lookup(0, 0);
    const UniformCharacter* c = actor != nullptr && actor->figure != nullptr ? UNI_instance(actor->figure) : nullptr;
    recast.dressed = GAME_teams[0].fieldroster[0] == recast.slot && c != nullptr && c->jersey == recast.jersey;
}

TEST_F(GameEntry, TheViewerDressesTheRecordedPlayersFigure)
{
    seedgames();
    script("device keyboard keyboard\n");
    recast = {};
    support::instantreplay = {};
    support::instantreplay.before = recastbefore;
    support::instantreplay.during = recastduring;
    {
        support::OnBallMade viewing([] { TASK_add(support::instantreplaytask, 60, 0); });
        EXPECT_EQ(startgame(400, computerteams), 0);
    }
    ASSERT_EQ(support::instantreplay.shown, 1u);
    ASSERT_NE(recast.jersey, 0) << "the team has a player off the field";
    EXPECT_TRUE(recast.dressed) << "the figure wears number " << int{recast.jersey};
    EXPECT_GE(logged("PLAY 3 "), 1u) << "the game played on after the viewer";
}

// A recorded cursor: the demo's play with controller 0's cursor in every
// frame under the player nearest the ball as it is snapped, whom the camera
// looks at.  Paused on its first frame, the viewer shows the cursor under
// him (the frame, once the camera has settled, as its golden shows it), and
// the same frame later; ESC leaves.
uint8_t cursorplayer = 0;
constexpr uint32_t CURSORSHOT = 120, CURSORAGAIN = 160;
// The player's feet and his cursor in a 640 x 480 frame: x, y, width, height.
constexpr uint32_t CURSORBOX[4] = {220, 360, 200, 120};
struct CursorSeen {
    uint32_t frame = 0;
    bool shown = false, under = false;
    std::vector<uint32_t> pixels[2];
    uint32_t width = 0, height = 0;
};
CursorSeen cursorseen;

void takecursorframe(std::vector<uint32_t>& out)
{
    HostFrame frame;
    if (!HOST_framelast(&frame)) return;
    cursorseen.width = frame.width;
    cursorseen.height = frame.height;
    for (uint32_t y = CURSORBOX[1]; y < CURSORBOX[1] + CURSORBOX[3]; ++y)
        for (uint32_t x = CURSORBOX[0]; x < CURSORBOX[0] + CURSORBOX[2]; ++x)
            out.push_back(HOST_framergb(frame, x, y));
}

void cursorframe(Task*)
{
    CursorSeen& c = cursorseen;
    if (REPLAY_isviewing() == 0) return;
    const uint32_t n = ++c.frame;
    if (n == CURSORSHOT) {
        const DisplayObject* cursor = USER_markers.cursors[0];
        const ActorRecord* player = ACT_lookup(cursorplayer / 11, cursorplayer % 11);
        c.shown = cursor != nullptr && (cursor->flags & OBJ_VISIBLE) != 0;
        c.under = c.shown && player != nullptr && player->figure != nullptr && cursor->x == player->figure->x &&
                  cursor->y == player->figure->y;
        takecursorframe(c.pixels[0]);
    }
    if (n == CURSORAGAIN) {
        takecursorframe(c.pixels[1]);
        key("ESCAPE", true);
    }
}

TEST_F(GameEntry, TheViewerShowsARecordedCursorUnderItsPlayer)
{
    support::ReplayDesc desc = support::demo_replaydesc();
    const support::ReplayFrameDesc& snap = desc.frames[0];
    const auto away = [&snap](uint8_t i) {
        return std::abs(snap.actors[i].x - snap.ballx) + std::abs(snap.actors[i].y - snap.bally);
    };
    cursorplayer = 0;
    for (uint8_t i = 1; i < REPLAY_PLAYERS; ++i)
        if (away(i) < away(cursorplayer)) cursorplayer = i;
    for (support::ReplayFrameDesc& frame : desc.frames)
        frame.cursors[0] = cursorplayer;
    replayfile = support::write_replayfile(devdata::demo_savedgame(), desc);
    seedgames();
    script("device keyboard keyboard\n");
    cursorseen = {};
    keyboard = -1;
    {
        support::OnBallMade watching([] {
            keyboard = HOST_inputfind("keyboard");
            TASK_add(cursorframe, 60, 0);
        });
        EXPECT_EQ(launch(FRAMES, loadreplay), 0);
    }
    EXPECT_EQ(logged("GAME START 9 resume 1"), 1u);
    ASSERT_GE(cursorseen.frame, CURSORAGAIN) << "the viewer drew its frames";
    EXPECT_TRUE(cursorseen.shown) << "controller 0's cursor is shown";
    EXPECT_TRUE(cursorseen.under) << "under the recorded player";
    ASSERT_FALSE(cursorseen.pixels[0].empty());
    EXPECT_EQ(cursorseen.pixels[1], cursorseen.pixels[0]) << "the paused frame stands";
    ASSERT_EQ(cursorseen.width, 640u);
    ASSERT_EQ(cursorseen.height, 480u);
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "replay_cursor",
                          cursorseen.pixels[0], CURSORBOX[2], CURSORBOX[3]);
    EXPECT_EQ(logged("SCREEN MAINmenu"), 2u) << "the main menu came back";
}

} // namespace viewerrun
