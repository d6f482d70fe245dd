// The pause run in the whole program on the demo set: a pause key pressed
// during a game opens "PAUSED - player" over the frozen field, SPACEBAR
// resumes (the key still down may pause again), and play goes on with everything the run took down put back.
#include "devdata/demoset.h"
#include "frontend/ctrlselect.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontend/usersettings.h"
#include "game/fieldtext.h"
#include "game/pause.h"
#include "game/pstat.h"
#include "game/quit.h"
#include "game/records/team.h"
#include "game/start.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "host/framesink.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "input/mouseint.h"
#include "input/pointer.h"
#include "league/seasonrecord.h"
#include "onfield/markers.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/hooks.h"
#include "scene/view.h"
#include "support/game_entry.h"
#include "support/menu_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 400;
constexpr uint32_t WARNINGFRAMES = 220; // three plays from 2:04

// The depths of the teams' banner pictures (each team's name and helmet) in
// the frames drawn while the pause box is up, and in the others.
std::vector<int16_t> bannerdepths[2];
ViewCallback fieldcamera = nullptr;

void bannerframe(Viewport* view)
{
    for (InGameTeam& team : GAME_teams)
        for (int32_t n = 0; n < 2; ++n)
            if (team.pictures[n] != nullptr)
                bannerdepths[PAUSE_state.menuup != 0 ? 1 : 0].push_back(PIC_getdepth(team.pictures[n]));
    fieldcamera(view);
}

void watchbanners(Task*)
{
    if (GAME_mainview != nullptr && SCENE_hooks.cameraframe != nullptr && SCENE_hooks.cameraframe != bannerframe) {
        fieldcamera = SCENE_hooks.cameraframe;
        SCENE_hooks.cameraframe = bannerframe;
        if (GAME_mainview->camera == fieldcamera) GAME_mainview->camera = bannerframe;
    }
}

TEST_F(GameEntry, APauseKeyOpensThePauseBoxAndSpacebarResumes)
{
    // ESC (the field's pause key) once the game runs, SPACEBAR in the box.
    script("device keyboard keyboard\n"
           "3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n"
           "4000 keyboard down SPACE\n4100 keyboard up SPACE\n");
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    bannerdepths[0].clear();
    bannerdepths[1].clear();
    fieldcamera = nullptr;
    {
        support::OnBallMade watching([] { TASK_add(watchbanners, 1, 0); });
        EXPECT_EQ(resume(FRAMES, image), 0);
    }
    if (fieldcamera != nullptr) SCENE_hooks.cameraframe = fieldcamera;
    // The banners stand before the menu's backdrop while the box is up, and
    // go back behind the field's panels after it.
    ASSERT_FALSE(bannerdepths[1].empty()) << "frames drawn under the pause box";
    EXPECT_EQ(bannerdepths[1], std::vector<int16_t>(bannerdepths[1].size(), 10));
    ASSERT_FALSE(bannerdepths[0].empty());
    EXPECT_EQ(bannerdepths[0].back(), 2) << "after the pause";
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
    for (uint32_t ms = 2000; ms <= 110000; ms += 1000)
        keys += press(ms, "D");
    std::vector<std::string> menu;
    for (uint32_t downs : {4u, 5u, 6u}) {
        menu.insert(menu.end(), downs, "DOWN");
        menu.insert(menu.end(), {"RETURN", "ESCAPE"});
    }
    menu.back() = "SPACE";
    uint32_t at = 130000;
    for (const std::string& key : menu) {
        keys += press(at, key);
        at += 1500;
    }
    script(keys);
    // STATS' option list, watched once the game has begun.
    static std::vector<support::MenuWatch> menus;
    menus = {{"STATS"}};
    {
        support::OnBallMade watching([] { support::menuwatch(&menus); });
        EXPECT_EQ(resume(1300, lastseconds(20), support::gameentrykeyboardhome), 0);
    }
    support::menuwatches = nullptr;
    std::string plays;
    for (const std::string& line : log)
        if (line.rfind("PLAY", 0) == 0 || line.rfind("GAME ", 0) == 0 || line.rfind("PBP ", 0) == 0 ||
            line.rfind("SCREEN ", 0) == 0)
            plays += line;
    EXPECT_EQ(logged("GAME END 8 7-3 "), 1u) << "the clock ran out in the fourth quarter:\n" << plays;
    EXPECT_EQ(screensfrom(log, "GAME END"),
              (std::vector<std::string>{"POSTGAMEanalysis", "GAMEstats", "POSTGAMEanalysis", "STATS",
                                        "POSTGAMEanalysis", "MAINmenu"}));
    EXPECT_EQ(PAUSE_state.menuup, 0);
    // STATS draws its team, category and sort choices beside their blank labels.
    ASSERT_EQ(menus[0].looks.size(), 1u);
    const support::MenuColumns& look = menus[0].looks[0];
    EXPECT_EQ(look.columns, 2);
    EXPECT_EQ(look.shown, look.choices);
    ASSERT_EQ(look.shown.size(), 3u);
    EXPECT_NE(look.shown[0], "") << "the pausing side's team";
    EXPECT_EQ(look.shown[1], "PASSING");
    EXPECT_EQ(look.shown[2], "PASS COMP");
}

TEST_F(GameEntry, ASeasonGamesPostGameMenuOpensTheScoreBoard)
{
    // The same last seconds as a season game of week 3 (a season image of
    // its own as the current slot): SCORE BOARD, the seventh item, opens
    // the week's other games; ESC goes back to the menu, and SPACEBAR is END
    // GAME, which leads to the season's week.  The keys are timed as in the
    // last seconds' run above: the select key until the clock has run out.
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    for (uint32_t ms = 2000; ms <= 110000; ms += 1000)
        keys += press(ms, "D");
    uint32_t at = 130000;
    for (const char* key : {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "RETURN", "ESCAPE", "SPACE"}) {
        keys += press(at, key);
        at += 1500;
    }
    script(keys);
    EXPECT_EQ(resume(1300, lastseconds(20),
                     [](uint8_t* image) {
                         support::gameentrykeyboardhome(image);
                         const int16_t slot = SAVE_createimage(&SAVE_seasonlayout);
                         if (uint8_t* season = SAVE_chunkdata("SEAS", slot)) season[SEAS_WEEKAT] = 3;
                         FE_saveslot = slot;
                         GAME_setup.kind = GAMEKIND_SEASON;
                     }),
              0);
    EXPECT_EQ(logged("GAME START 1 resume 1"), 1u);
    EXPECT_EQ(logged("GAME END 8 7-3 "), 1u);
    EXPECT_EQ(screensfrom(log, "GAME END"),
              (std::vector<std::string>{"POSTGAMEanalysis", "SCOREBOARD", "POSTGAMEanalysis", "PLAYweek"}))
        << "a season game ends on the season's week";
}

TEST_F(GameEntry, TheTwoMinuteWarningComesOnceAtTheFirstDeadBallUnderTwoMinutes)
{
    // The fourth quarter at 2:04: the keyboard calls its plays with its
    // select key; the play that runs the clock under 2:00 ends in the
    // warning's banner, and the plays after it bring no second one.
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    for (uint32_t ms = 2000; ms <= 60000; ms += 1000)
        keys += press(ms, "D");
    script(keys);
    // The demo image's quarters last a minute: an image at 2:04 is refused
    // unless its quarters are longer.
    constexpr uint32_t QUARTERLENGTH = 23031;
    std::vector<uint8_t> image = lastseconds(124, 4);
    BYTES_putle16(&image[QUARTERLENGTH], 300);
    EXPECT_EQ(resume(WARNINGFRAMES, image, support::gameentrykeyboardhome), 0);
    std::vector<std::string> banners;
    std::string plays;
    size_t playsafter = 0;
    for (const std::string& line : log) {
        if (line.rfind("BANNER ", 0) == 0) banners.push_back(line.substr(7, line.find('\n') - 7));
        if (line.rfind("PLAY ", 0) == 0 || line.rfind("GAME ", 0) == 0) plays += line;
        const bool warned = std::count(banners.begin(), banners.end(), "TWO MINUTE WARNING") != 0;
        if (line.rfind("PLAY ", 0) == 0 && warned) ++playsafter;
    }
    const auto warning = std::find(banners.begin(), banners.end(), "TWO MINUTE WARNING");
    ASSERT_NE(warning, banners.end()) << "the clock ran under two minutes:\n" << plays;
    EXPECT_EQ(std::count(banners.begin(), banners.end(), "TWO MINUTE WARNING"), 1);
    EXPECT_GE(playsafter, 1u) << "a dead ball under two minutes after the warning's:\n" << plays;
    const auto end = std::find(banners.begin(), banners.end(), "END OF GAME");
    if (end != banners.end()) EXPECT_LT(warning, end);
}

namespace cameraview {

// CAMERAsettings' frame on a view: the last presented after the view was
// first seen on the screen and before the screen changed it or was left
// (the camera has come round by then).
struct Shot {
    int32_t view;
    uint32_t seenat = 0; // the frame count when first seen; 0 not yet
    HostFrame frame = {};
};
Shot shots[2] = {{0}, {1}};

void watch(Task*)
{
    const ScreenDescriptor* current = SCREEN_manager != nullptr ? SCREEN_current() : nullptr;
    const bool onscreen = current != nullptr && current->title != nullptr &&
                          std::string(current->title) == "CAMERAsettings" && SCREEN_manager->state == SCREEN_RUNNING;
    for (Shot& shot : shots) {
        if (!onscreen || USET_u8(USET_CAMERAVIEW) != shot.view) continue;
        if (shot.seenat == 0) shot.seenat = HOST_framecount();
        if (HOST_framecount() > shot.seenat) HOST_framelast(&shot.frame);
    }
}

intptr_t resumeandwatch(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    for (Shot& shot : shots)
        shot = {shot.view};
    TASK_add(watch, 2, 0);
    return result;
}

// The share of every fourth point of every fourth row that differs.
double differing(const HostFrame& a, const HostFrame& b)
{
    uint32_t points = 0, differ = 0;
    for (uint32_t y = 0; y < a.height && y < b.height; y += 4)
        for (uint32_t x = 0; x < a.width && x < b.width; x += 4) {
            ++points;
            if (HOST_framergb(a, x, y) != HOST_framergb(b, x, y)) ++differ;
        }
    return points == 0 ? 0 : static_cast<double>(differ) / points;
}

} // namespace cameraview

TEST_F(GameEntry, TheSettingsChangeTheViewAndEscKeepsThePenaltyLevels)
{
    // SETTINGS is the tenth item of the pause box, eight rows down: INSTANT
    // REPLAY, disabled with no play recorded since the resume, is passed
    // over.  CAMERA VIEW is the tenth row of GAMEsettings and PENALTY LEVELS
    // the eleventh (the list opens on its first row each time).  In CAMERAsettings DOWN shows the next view at
    // once, in the frames the screen presents, and ENTER keeps it; in
    // PENALTYlevels RIGHT raises a level on the copy and ESC drops it: the
    // stored levels stay as they were.
    seedgames();
    // A screen takes its keys once it is up: "" waits a step more.
    std::vector<std::string> menu = {"ESCAPE", ""};
    menu.insert(menu.end(), 8, "DOWN");
    menu.insert(menu.end(), {"RETURN", "", ""});
    menu.insert(menu.end(), 9, "DOWN");
    menu.insert(menu.end(), {"RETURN", "", "", "DOWN", "", "RETURN", "", ""});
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
    EXPECT_EQ(resume(
                  70, lastseconds(50),
                  [](uint8_t* image) {
                      support::gameentrykeyboardhome(image);
                      USET_setu8(USET_CAMERAVIEW, 0);
                      USET_setu8(USET_PENALTIES, 4);
                      for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
                          levels[kind] = USET_u8(USET_PENALTIES + kind);
                  },
                  cameraview::resumeandwatch),
              0);
    // The list covers a tenth of the screen: the rest is the field seen
    // through the camera, which the cursor's move turned to the next view.
    ASSERT_NE(cameraview::shots[0].frame.number, 0u);
    ASSERT_NE(cameraview::shots[1].frame.number, 0u);
    EXPECT_GT(cameraview::differing(cameraview::shots[0].frame, cameraview::shots[1].frame), 0.4)
        << "the view under the cursor is seen at once";
    EXPECT_EQ(screensfrom(log, "SCREEN PAUSED"),
              (std::vector<std::string>{"PAUSED", "GAMEsettings", "CAMERAsettings", "GAMEsettings", "PENALTYlevels",
                                        "GAMEsettings", "PAUSED"}));
    EXPECT_EQ(USET_u8(USET_CAMERAVIEW), 1) << "the view the cursor moved to was kept";
    for (uint32_t kind = 0; kind < USET_PENALTYKINDS; ++kind)
        EXPECT_EQ(USET_u8(USET_PENALTIES + kind), levels[kind]) << "kind " << kind;
}

namespace quitbutton {

// The QUIT button's lit highlights as the game thread saw them, one entry
// for each change to another (24-26; several at once would be 99).
std::vector<int32_t> lights;
// The test's pointer: put on each hot spot in turn until its light is seen
// (woken as a moved mouse wakes it), then clicked on the pause spot.
int32_t phase = 0;
bool busy = false;
// The frames presented while the last click's routine ran, and the
// application's state after it.
uint32_t clickframes = 0;
int32_t clickstate = -1;
int32_t settled = 0;

int32_t lit()
{
    PrmInstance* instance = PRM_instance(FE_quitbutton->object);
    int32_t on = 0;
    for (int32_t light : {QUIT_LIGHTESC, QUIT_LIGHTPAUSE, QUIT_LIGHTSPACE}) {
        const SubPrim* sub = prmFindSubPrim(instance, light);
        if (sub != nullptr && (sub->flags & PRM_VISIBLE) != 0) on = on == 0 ? light : 99;
    }
    return on;
}

void pointat(int32_t spot)
{
    PointerContext* context = MOUSE_state.top;
    context->x = static_cast<int16_t>(devdata::DEMO_QUITLEFT + devdata::DEMO_QUITSPOTWIDTH * spot + 10);
    context->y = static_cast<int16_t>(devdata::DEMO_QUITTOP + 10);
    context->flags |= MOUSE_SHOWN | MOUSE_READ;
}

// A click on the spot under the pointer: its press routine, as the pointer's
// dispatch calls it.
void click()
{
    for (const HotSpot* spot = MOUSE_state.spots; spot != nullptr; spot = spot->next)
        if (spot->record != nullptr && spot->record->press != nullptr) {
            spot->record->press(spot->reference, static_cast<int32_t>(spot->key), spot->record->value);
            return;
        }
}

void watch(Task*)
{
    if (busy || FE_quitbutton == nullptr || FE_quitbutton->object == nullptr || MOUSE_state.top == nullptr) return;
    const int32_t on = lit();
    if (on != 0 && (lights.empty() || lights.back() != on)) lights.push_back(on);
    const bool mainmenu = SCREEN_current() == &FE_mainmenuscreen;
    struct Step {
        int32_t spot, light; // the spot pointed at and the light awaited
        bool press;          // then a click, and the next step waits for the
        bool leaves;         // main menu to be left (or to come back)
    };
    constexpr Step STEPS[] = {{2, QUIT_LIGHTSPACE, false, false},
                              {1, QUIT_LIGHTPAUSE, false, false},
                              {0, QUIT_LIGHTESC, false, false},
                              {2, QUIT_LIGHTSPACE, false, false},
                              {1, QUIT_LIGHTPAUSE, true, false}};
    constexpr int32_t STEPCOUNT = sizeof STEPS / sizeof STEPS[0];
    if (phase >= 2 * STEPCOUNT) return;
    const Step& step = STEPS[phase / 2];
    if (phase % 2 == 1) {
        // Waiting for the click's screen change.
        if (mainmenu != step.leaves) ++phase;
        return;
    }
    pointat(step.spot);
    // A screen takes a click once it has settled.
    settled = SCREEN_manager != nullptr && SCREEN_manager->state == SCREEN_RUNNING ? settled + 1 : 0;
    if (on != step.light || (step.press && settled < 30)) return;
    phase += step.press ? 1 : 2;
    if (!step.press) return;
    busy = true; // the quit question runs its own frames, and the tasks
    const uint32_t frames = HOST_framecount();
    click();
    clickframes = HOST_framecount() - frames;
    clickstate = AppState;
    busy = false;
}

// The pointer kept on the ESC spot while GAMEinfo runs; the scripted mouse
// button clicks it.
void onesc(Task*)
{
    const ScreenDescriptor* current = SCREEN_manager != nullptr ? SCREEN_current() : nullptr;
    if (current == nullptr || current->title == nullptr || std::string(current->title) != "GAMEinfo") return;
    if (MOUSE_state.top != nullptr) pointat(0);
}

void gameinfo()
{
    TASK_removebyroutine(onesc);
    TASK_add(onesc, 1, 0);
    FE_filesgameinfo();
}

} // namespace quitbutton

TEST_F(GameEntry, TheQuitButtonsHotSpotsLightOneAtATimeAndTheMiddleOneAsksToQuit)
{
    // The demo button's spots lie side by side in the bottom right corner:
    // ESC, the pause check, SPACEBAR.  Each lights its own highlight alone,
    // and a click on the pause spot asks the quit question; in its box DOWN
    // moves from CANCEL to QUIT and RETURN answers: the program stops.
    script("device keyboard keyboard\ndevice mouse mouse\n"
           "5000 keyboard down DOWN\n5100 keyboard up DOWN\n"
           "6000 keyboard down RETURN\n6100 keyboard up RETURN\n");
    quitbutton::lights.clear();
    quitbutton::phase = 0;
    quitbutton::busy = false;
    quitbutton::clickframes = 0;
    quitbutton::clickstate = -1;
    quitbutton::settled = 0;
    support::gameentryprepare = [] {
        TASK_removebyroutine(quitbutton::watch);
        TASK_add(quitbutton::watch, 1, 0);
    };
    EXPECT_EQ(frontend(1200), 0);
    EXPECT_EQ(quitbutton::phase, 9) << "every spot lit and the pause spot clicked";
    EXPECT_EQ(quitbutton::clickstate, APP_QUIT) << "the box answered QUIT";
    EXPECT_LT(quitbutton::clickframes, 600u) << "the box did not wait for the run's end";
    ASSERT_GE(quitbutton::lights.size(), 4u);
    EXPECT_EQ(std::vector<int32_t>(quitbutton::lights.begin(), quitbutton::lights.begin() + 4),
              (std::vector<int32_t>{QUIT_LIGHTSPACE, QUIT_LIGHTPAUSE, QUIT_LIGHTESC, QUIT_LIGHTSPACE}));
    EXPECT_EQ(std::count(quitbutton::lights.begin(), quitbutton::lights.end(), 99), 0) << "one light at a time";
    EXPECT_EQ(screenlines(), std::vector<std::string>{"MAINmenu"});
}

TEST_F(GameEntry, TheQuitButtonsEscSpotGoesBackFromAScreenWhoseListHasTheFocus)
{
    // GAMEinfo's file list has the focus and takes no ESC: the button's ESC
    // reaches the screen as the key's does, and the main menu comes back.
    script("device keyboard keyboard\ndevice mouse mouse\n"
           "6000 mouse down 1\n6100 mouse up 1\n");
    EXPECT_EQ(launch(500, quitbutton::gameinfo), 0);
    EXPECT_EQ(screenlines(), (std::vector<std::string>{"MAINmenu", "GAMEinfo", "MAINmenu"}));
}

namespace pauseheap {

// The first dead ball after the kick-off is paused twice by the test itself,
// as the pause poll would for the keyboard, the current drive given two
// plays; each run takes the same keys.  The first fills what grows once and
// is kept (the texture page table, the figures' frame caches of what the
// replay and the summary show); the second is measured.
constexpr uint32_t PAUSEAT = 30000; // game ms
HeapStats before = {}, after = {};
uint32_t pausedat = 0; // game ms; 0 not yet
int runs = 0;

uint32_t gamems()
{
    return DISP_settings.fixedcount * DISP_settings.fixedstep * DISP_TICKMS;
}

// Heap 0 with what a pause's start takes down on purpose gone already: the
// player labels' texts, the transient view objects, the deferred frees.
HeapStats heapnow()
{
    USER_clearlabels();
    VIEW_cleartransient();
    MEM_flushdeferred();
    HeapStats stats;
    MEM_stats(&stats);
    return stats;
}

void pausetwice(Task*)
{
    // The menus run the task list too: a run is not started from inside one.
    if (runs == 2 || PAUSE_state.menuup != 0 || gamems() < PAUSEAT || GAME_play.playcallstate != 0 ||
        (GAME_play.flags & PLAY_BALLLIVE) != 0)
        return;
    if (runs == 0) {
        pausedat = gamems();
        PSTAT_drive.side = 0;
        PSTAT_pushplay({1, 4, 5, 255});
        PSTAT_pushplay({2, 12, 7, 5});
        PSTAT_drive.plays = 2;
    }
    if (++runs == 2) before = heapnow();
    PAUSE_state.kind = PAUSE_KINDPAUSE;
    PAUSE_run(CTRL_findkeyboard());
    if (runs == 2) after = heapnow();
}

intptr_t resumeandpause(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    TASK_add(pausetwice, 1, 0);
    return result;
}

} // namespace pauseheap

TEST_F(GameEntry, APauseLeavesTheHeapAsItFoundIt)
{
    // The portrait buffer freed and allocated again, the menu's prims and
    // pictures built and freed, the field's prim set put back, the replay's
    // HUD and the drive summary's record, panel and arrows made and freed: the
    // same blocks in use and the same bytes free.  INSTANT REPLAY is the
    // third item, DRIVE SUMMARY the eighth; ESC leaves either and the menu
    // opens again on it; SPACEBAR resumes.
    const std::vector<std::string> menu = {"DOWN", "DOWN", "RETURN", "", "", "ESCAPE", "", "", "DOWN",  "DOWN", "DOWN",
                                           "DOWN", "DOWN", "RETURN", "", "", "ESCAPE", "", "", "SPACE", "",     ""};
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    uint32_t at = pauseheap::PAUSEAT + 1500;
    for (int run = 0; run < 2; ++run)
        for (const std::string& key : menu) {
            if (!key.empty()) keys += press(at, key);
            at += 700;
        }
    script(keys);
    pauseheap::pausedat = 0;
    pauseheap::runs = 0;
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    EXPECT_EQ(resume(70, image, support::gameentrycomputers, pauseheap::resumeandpause), 0);
    ASSERT_GE(pauseheap::pausedat, pauseheap::PAUSEAT);
    ASSERT_LT(pauseheap::pausedat, pauseheap::PAUSEAT + 1000) << "the keys come after the pause";
    const std::vector<std::string> run = {"PAUSED", "", "PAUSED", "PAUSED"};
    std::vector<std::string> screens = run;
    screens.insert(screens.end(), run.begin(), run.end());
    EXPECT_EQ(screensfrom(log, "SCREEN PAUSED"), screens) << "the replay's empty screen, then the summary";
    EXPECT_EQ(logged("DRIVE 1/2 "), 2u);
    EXPECT_EQ(pauseheap::after.usedblocks, pauseheap::before.usedblocks);
    EXPECT_EQ(pauseheap::after.freebytes, pauseheap::before.freebytes);
}

} // namespace
