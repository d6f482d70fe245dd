// pigskinsw's FIELD DETAIL in whole-program runs on the demo set (the
// test-only game entry, seeded games): set ON or OFF in the front end's
// DETAILsetting, the demo game that follows shows the grass turf grid or the
// flat ground (one field moment of each kept as a golden frame); turned OFF
// and then ON again from the pause menu's DETAIL LEVEL in a game on a snowy
// turf field, the next frames hide and then show the grass and the
// field-effect set, and the game view's ground colour becomes 123 and then
// the field's flat colour again, with no band of 123 left in the paused
// view (a high camera whose sky ends above the ground), the pause keys given
// as the game reaches the field and the screens they are for
// (tests/support/state_walk.h).
#include "frontend/records/usersettings.h"
#include "frontend/screen.h"
#include "game/records/state.h"
#include "game/savedgame.h"
#include "game/state.h"
#include "graphics/object.h"
#include "host/framesink.h"
#include "host/inputmachine.h"
#include "platform/app.h"
#include "platform/task.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "softentry.h"
#include "support/golden.h"
#include "support/program_walk.h"
#include "support/state_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What one presented game frame showed: the screen over the field, the
// surfaces' visibility, the game view's ground colour, the frame's pixels
// of two palette indices, the turf's own and the flat ground's, and the
// first and last rows holding the flat ground's (-1 none).
struct FieldFrame {
    uint32_t number = 0;
    std::string screen;
    bool grass = false, effects = false;
    uint8_t ground = 0;
    uint32_t turf = 0, flat = 0;
    int32_t flattop = -1, flatbottom = -1;
};

struct FieldWatch {
    uint8_t turf = 0, flat = 0; // the palette indices counted
    size_t keepat = 0;          // the game frame kept whole, which ends the run; 0 none
    uint32_t last = 0;
    std::vector<FieldFrame> shown;
    HostFrame kept;
};
FieldWatch watched;

bool shownnow(const DisplayObject* object)
{
    return object != nullptr && (object->flags & OBJ_VISIBLE) != 0;
}

void watchfor(uint8_t turf, uint8_t flat, size_t keepat)
{
    HOST_framereset();
    watched = {};
    watched.turf = turf;
    watched.flat = flat;
    watched.keepat = keepat;
}

// Each game tick: a frame presented since the last one is looked at.
void watchframes(Task*)
{
    FieldWatch& w = watched;
    if (HOST_framecount() == w.last) return;
    w.last = HOST_framecount();
    HostFrame frame;
    if (!HOST_framelast(&frame) || frame.bits != 8 || GAME_mainview == nullptr) return;
    FieldFrame s;
    s.number = frame.number;
    const ScreenDescriptor* screen = SCREEN_manager ? SCREEN_current() : nullptr;
    s.screen = screen && screen->title ? screen->title : "";
    s.grass = shownnow(SCENE_objects.grass);
    s.effects = shownnow(SCENE_objects.host);
    s.ground = GAME_mainview->groundcolour;
    for (size_t at = 0; at < frame.pixels.size(); ++at) {
        const uint8_t index = frame.pixels[at];
        s.turf += index == w.turf;
        s.flat += index == w.flat;
        if (index != w.flat) continue;
        const auto row = static_cast<int32_t>(at / frame.width);
        if (s.flattop < 0) s.flattop = row;
        s.flatbottom = row;
    }
    w.shown.push_back(s);
    if (w.shown.size() != w.keepat) return;
    w.kept = frame;
    AppState = APP_QUIT;
}

// The frame's pixels as 0x00RRGGBB.
std::vector<uint32_t> rgbof(const HostFrame& frame)
{
    std::vector<uint32_t> rgb;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x)
            rgb.push_back(HOST_framergb(frame, x, y));
    return rgb;
}

const std::filesystem::path FIELDGOLDEN = std::filesystem::path(__FILE__).parent_path() / "golden";

// The demo stadium's grass in fair weather: tiles of 109 with stripes of
// 113, on a ground of the flat 109.
constexpr uint8_t GRASSSTRIPE = 113, GRASSFLAT = 109;
// The demo game's frame of its opening kick-off, the teams lined up across
// the field: the field fills the screen.
constexpr size_t FIELDMOMENT = 54;
constexpr uint32_t RUNFRAMES = 2000; // a bound: the kept frame ends the run

TEST_F(SoftGameEntry, FieldDetailSetInTheFrontEndShowsTheGrassOrTheFlatGroundInTheNextGame)
{
    struct Case {
        const char* golden;
        std::vector<support::WalkKey> row; // on FIELD DETAIL
        uint8_t on;
    };
    // Each run from the default OFF: ON, or ON and back OFF.
    const Case cases[] = {
        {"fielddetail_on", {{"RIGHT"}, {support::WALK_WAIT}}, 1},
        {"fielddetail_off", {{"RIGHT"}, {"LEFT"}}, 0},
    };
    seedgames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        watchfor(GRASSSTRIPE, GRASSFLAT, FIELDMOMENT);
        std::vector<support::WalkKey> keys = {
            {"DOWN"}, {"DOWN"}, {"RETURN", "SYSTEMoptions"}, {"DOWN"}, {"DOWN"}, {"RETURN", "DETAILsetting"}, {"DOWN"},
        };
        keys.insert(keys.end(), c.row.begin(), c.row.end());
        const std::vector<support::WalkKey> start = {
            {"ESCAPE", "SYSTEMoptions"}, {"ESCAPE", "MAINmenu"}, {"SPACE", "CONTROLLERselect"}, {"SPACE"}};
        keys.insert(keys.end(), start.begin(), start.end());
        script(support::walk_keyboard(support::WALK_FIRSTKEY, keys));
        HOST_inputreset(); // each run reads its script afresh
        const support::OnBallMade watching([] { TASK_add(watchframes, 1, 0); });
        std::filesystem::remove(programfolder / "save" / "KRVK99 SETTINGS"); // from the default OFF
        ASSERT_EQ(frontend(RUNFRAMES), 0);
        EXPECT_EQ(screenlines(), support::walk_screens(keys, {"MAINmenu"}));
        EXPECT_EQ(logged("GAME START 8 resume 1"), 1u);
        EXPECT_EQ(FE_usersettings.bytes[USET_STADIUM], c.on) << "the settings' field-detail byte";
        ASSERT_FALSE(watched.shown.empty());
        // Every frame of the game: the grass and the field-effect set as
        // chosen, the ground in the field's flat colour either way.
        for (const FieldFrame& s : watched.shown) {
            EXPECT_EQ(s.grass, c.on != 0) << s.number;
            EXPECT_EQ(s.effects, c.on != 0) << s.number;
            EXPECT_EQ(s.ground, GRASSFLAT) << s.number;
        }
        ASSERT_EQ(watched.shown.size(), FIELDMOMENT) << "the run ends on the kept frame";
        const FieldFrame& moment = watched.shown.back();
        if (c.on) {
            EXPECT_GT(moment.turf, 20000u) << "the grass's stripes";
        } else {
            EXPECT_EQ(moment.turf, 0u) << "no grass drawn";
            EXPECT_GT(moment.flat, 150000u) << "the flat ground";
        }
        support::expectgoldensampled(FIELDGOLDEN, c.golden, rgbof(watched.kept), watched.kept.width,
                                     watched.kept.height);
    }
}

using support::StateStep;
using support::WalkKey;

// The game stands between plays with the field clear: no screen up, no
// play being called, the ball dead; the pause key opens the box and its
// menu takes the keys.
bool onfield()
{
    return (SCREEN_manager == nullptr || SCREEN_current() == nullptr) && GAME_play.playcallstate == 0 &&
           (GAME_play.flags & PLAY_BALLLIVE) == 0;
}
// Game frames seen with nothing over the field.
size_t playedframes()
{
    return static_cast<size_t>(std::count_if(watched.shown.begin(), watched.shown.end(),
                                             [](const FieldFrame& s) { return s.screen.empty(); }));
}
// The box is up: its title writes its player as a glyph once it is.
bool boxup()
{
    return support::walk_onscreen("PAUSED - player !");
}

// Once the game has been seen going on for that many frames and the field
// is clear: ESC opens the pause box, its tenth item SETTINGS, GAMEsettings'
// thirteenth row DETAIL LEVEL, the in-game form's fourth row FIELD DETAIL
// changed by the key, ESC twice back to the box, SPACE resumes.  Each step
// waits for the screen it is for.
void detaillevel(std::vector<StateStep>& steps, size_t after, const char* change)
{
    const auto down = [](std::vector<WalkKey>& keys, int times) {
        keys.insert(keys.end(), times, WalkKey{"DOWN", nullptr, 100, 400});
    };
    steps.push_back(
        StateStep{[after] { return onfield() && playedframes() >= after; }, {{"ESCAPE"}}, {}, false, boxup});
    std::vector<WalkKey> box = {{support::WALK_WAIT, nullptr, 0, 1500}}; // the box slides in
    down(box, 9);
    box.push_back({"RETURN", "GAMEsettings"});
    steps.push_back(StateStep{boxup, box});
    std::vector<WalkKey> settings;
    down(settings, 12);
    settings.push_back({"RETURN", "DETAILsetting"});
    steps.push_back(StateStep{[] { return support::walk_onscreen("GAMEsettings"); }, settings});
    std::vector<WalkKey> form;
    down(form, 3);
    form.push_back({change});
    form.push_back({"ESCAPE", "GAMEsettings"});
    steps.push_back(StateStep{[] { return support::walk_onscreen("DETAILsetting"); }, form});
    steps.push_back(
        StateStep{[] { return support::walk_onscreen("GAMEsettings"); }, {{"ESCAPE", "PAUSED - player !"}}});
    steps.push_back(StateStep{boxup, {{"SPACE"}}});
}

// On the controller selection the demo game's held image gets demo stadium
// 3 (open air, artificial turf) and snow: the field's flat colour is 31.
void snowyturf(Task*)
{
    const ScreenDescriptor* screen = SCREEN_manager ? SCREEN_current() : nullptr;
    if (!screen || !screen->title || std::string(screen->title) != "CONTROLLERselect") return;
    constexpr uint32_t STADIUMAT = 23045, WEATHERAT = 23047;
    uint8_t* image = GAME_savedgamebuffer();
    image[STADIUMAT] = 3;
    image[STADIUMAT + 1] = 0;
    image[WEATHERAT] = WEATHER_SNOW;
    image[WEATHERAT + 1] = 0;
}

// The snowy turf: tiles of 31 with stripes of 129, and 123 for its ground
// while the grass is hidden.
constexpr uint8_t SNOWSTRIPE = 129, SNOWFLAT = 31, DETAILOFF = 123;
// At the second change's pause the camera stands high behind the paused
// menus, looking off the field: the sky tiles end above the ground's top row.
constexpr size_t OFFAFTER = 20, ONAFTER = 50; // game frames seen played before each change
constexpr size_t PAUSEFRAMES = 140;           // game frames: the second change and the play after it
constexpr uint32_t PAUSERUN = 3000;           // a bound: the last game frame ends the run

TEST_F(SoftGameEntry, FieldDetailTurnedOffAndOnFromThePauseMenuFollowsInTheNextFrames)
{
    seedgames();
    watchfor(SNOWSTRIPE, DETAILOFF, PAUSEFRAMES);
    support::gameentryprepare = [] {
        FE_usersettings.bytes[USET_STADIUM] = 1;
        TASK_add(snowyturf, 1, 0);
    };
    script(support::walk_spacetwice());
    std::vector<StateStep> steps;
    detaillevel(steps, OFFAFTER, "LEFT");
    detaillevel(steps, ONAFTER, "RIGHT");
    support::statewalkstart(steps);
    const support::OnBallMade watching([] {
        TASK_add(watchframes, 1, 0);
        TASK_add(support::statewalktask, 1, 0);
    });
    ASSERT_EQ(frontend(PAUSERUN), 0);
    EXPECT_EQ(support::statewalkleft(), 0u) << "the walk played through";
    ASSERT_EQ(watched.shown.size(), PAUSEFRAMES);
    // The box's title writes its player as a glyph once it is up.
    const std::vector<std::string> menus = {"GAMEsettings", "DETAILsetting", "GAMEsettings", "PAUSED - player !"};
    std::vector<std::string> expected = {"MAINmenu", "CONTROLLERselect"};
    for (const char* box : {"PAUSED - player x", "PAUSED - player !"}) {
        expected.push_back(box);
        expected.insert(expected.end(), menus.begin(), menus.end());
    }
    EXPECT_EQ(screenlines(), expected);

    // The frames in three stretches: on, off, on again; each change seen in the
    // first frame presented after it.
    struct Stretch {
        bool on;
        uint8_t ground;
        size_t played = 0; // frames without a menu over the field
        uint32_t mostturf = 0, mostflat = 0;
        size_t first; // its first frame's index
    };
    std::vector<Stretch> stretches;
    for (const FieldFrame& s : watched.shown) {
        if (stretches.empty() || stretches.back().on != s.grass || stretches.back().ground != s.ground) {
            stretches.push_back({s.grass, s.ground, 0, 0, 0, size_t(&s - watched.shown.data())});
        }
        Stretch& run = stretches.back();
        EXPECT_EQ(s.effects, s.grass) << s.number << ": the field-effect set goes with the grass";
        run.played += s.screen.empty();
        run.mostturf = std::max(run.mostturf, s.turf);
        run.mostflat = std::max(run.mostflat, s.flat);
        if (!run.on) EXPECT_EQ(s.turf, 0u) << s.number << ": no grass drawn";
        if (run.on) EXPECT_EQ(s.flat, 0u) << s.number << ": the ground fill lies under the grass";
        // The menus stay up over the view after the grass comes back: no
        // band of the detail-off ground is left between the sky and the turf.
        if (run.on && stretches.size() == 3 && !s.screen.empty())
            EXPECT_EQ(s.flattop, -1) << s.number << " on " << s.screen << ": rows " << s.flattop << " to "
                                     << s.flatbottom << " keep the detail-off ground";
    }
    ASSERT_EQ(stretches.size(), 3u);
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& run = stretches[i];
        SCOPED_TRACE(testing::Message() << "stretch " << i);
        EXPECT_EQ(run.on, i != 1);
        EXPECT_EQ(run.ground, run.on ? SNOWFLAT : DETAILOFF);
        EXPECT_GE(run.played, 10u) << "the game went on with it";
        if (run.on) {
            EXPECT_GT(run.mostturf, 50000u);
        } else {
            EXPECT_GT(run.mostflat, 100000u);
        }
        if (i == 0) continue;
        // The change comes as the form is left: the first frame after it
        // shows it.  The detail-off ground comes or goes at once; the grass
        // is out of the paused camera's sight here, and shows in the first
        // frame played.
        const FieldFrame& first = watched.shown[run.first];
        const FieldFrame& before = watched.shown[run.first - 1];
        EXPECT_EQ(before.screen, "DETAILsetting");
        if (run.on) {
            EXPECT_GT(before.flat, 0u);
            EXPECT_EQ(first.flat, 0u);
            const auto played = std::find_if(watched.shown.begin() + static_cast<std::ptrdiff_t>(run.first),
                                             watched.shown.end(), [](const FieldFrame& s) { return s.screen.empty(); });
            ASSERT_NE(played, watched.shown.end());
            EXPECT_GT(played->turf, 0u) << played->number;
        } else {
            EXPECT_GT(first.flat, 0u);
        }
    }
}

} // namespace
