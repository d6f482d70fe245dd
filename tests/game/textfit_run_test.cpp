// The pause menus of a demo game keep their texts apart and inside their
// boxes as the program places them: a seeded game on the demo set is paused
// at its first dead ball after the kick-off, and keys walk the menus while a
// task takes the prm objects up at given moments (their text pictures where
// they stand, their boxes, which is drawn over which) and lists every text
// over another text, past a box beneath it or on no box.
#include "devdata/demoset.h"
#include "game/pause.h"
#include "game/state.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "platform/task.h"
#include "support/frontend_walk.h"
#include "support/game_entry.h"
#include "support/state_walk.h"
#include "support/textfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using support::GameEntry;

namespace textfitrun {

constexpr uint32_t PAUSEAT = 30000; // game ms
constexpr uint32_t KEYS = PAUSEAT + 1500;
constexpr uint32_t SHOWNFRAMES = 10, CLOSING = 3000;

// A walk through the menus from a fresh pause: its moments, game ms from
// KEYS, and the keys before each.  A moment is taken once its text shows
// and nothing has moved for SHOWNFRAMES frames in a row from its time on (a
// sliding title has come to rest), or as it stands when the next key comes
// first (CLOSING after the last moment's time).
struct Moment {
    const char* name;
    const char* shows; // a text the moment shows
    uint32_t at;
    std::vector<std::pair<uint32_t, const char*>> keys; // from KEYS
};
using Walk = std::vector<Moment>;

const std::vector<Walk>& walks()
{
    // From RESUME GAME, UP goes round to QUIT GAME, SETTINGS, SCORING
    // SUMMARY, DRIVE SUMMARY, STATISTICS, INJURY REPORT, SUBSTITUTIONS.  In
    // SUBSTITUTIONS, RIGHT makes it MANUAL and OFFENSE is the fourth row; on
    // OFFENSIVE SUBS, RETURN on the first group (PRO, or ARCADE in that game
    // style) opens its formations; SPECIAL is the group below it.
    static const std::vector<Walk> list = {
        {{"the pause menu", "RESUME GAME", 0, {}},
         {"DRIVE SUMMARY over the pause menu",
          "THERE ARE NO PLAYS",
          4000,
          {{1000, "UP"}, {1500, "UP"}, {2000, "UP"}, {2500, "UP"}, {3500, "RETURN"}}}},
        {{"INJURY REPORT",
          "INJURY",
          4000,
          {{0, "UP"}, {500, "UP"}, {1000, "UP"}, {1500, "UP"}, {2000, "UP"}, {2500, "UP"}, {3500, "RETURN"}}}},
        {{"SUBSTITUTIONS",
          "MANUAL",
          5500,
          {{0, "UP"},
           {400, "UP"},
           {800, "UP"},
           {1200, "UP"},
           {1600, "UP"},
           {2000, "UP"},
           {2400, "UP"},
           {3500, "RETURN"},
           {5000, "RIGHT"}}},
         {"OFFENSIVE SUBS", "SPECIAL", 11500, {{8000, "DOWN"}, {8800, "DOWN"}, {9600, "DOWN"}, {11000, "RETURN"}}},
         {"OFFENSIVE SUBS' formation popup", "SHOTGUN", 15500, {{15000, "RETURN"}}}},
    };
    return list;
}

struct Taken {
    std::string name;
    std::vector<std::string> faults;
    std::vector<std::string> texts;
};
std::vector<Taken> taken;
uint32_t pausedat = 0; // game ms; 0 not yet
uint32_t shownframes = 0;
std::string lastlook; // the texts where they stood the frame before

// The texts where they stand (a cursor bar may pulse and move on its own).
std::string look(const support::FitScreen& screen)
{
    std::string text;
    for (const support::FitText& t : screen.texts)
        text += t.text + " " + std::to_string(t.ink.left) + " " + std::to_string(t.ink.top) + "\n";
    return text;
}

uint32_t gamems()
{
    return DISP_settings.fixedcount * DISP_settings.fixedstep * DISP_TICKMS;
}

// Pauses the first dead ball from PAUSEAT on, as the pause poll would for
// the keyboard; while the menus run (they run the task list too), takes
// each moment once its time has come.
const Walk* walking = nullptr;

void watch(Task*)
{
    if (PAUSE_state.menuup != 0) {
        const Walk& list = *walking;
        const size_t next = taken.size();
        if (next >= list.size() || gamems() < KEYS + list[next].at) return;
        const uint32_t last = next + 1 < list.size() && !list[next + 1].keys.empty() ? list[next + 1].keys.front().first
                                                                                     : list[next].at + CLOSING - 100;
        support::FitScreen screen;
        support::textfit_addstack(screen);
        Taken moment{list[next].name, {}, {}};
        for (const support::FitText& text : screen.texts)
            moment.texts.push_back(text.text);
        const bool shows = std::find(moment.texts.begin(), moment.texts.end(), list[next].shows) != moment.texts.end();
        const std::string now = look(screen);
        shownframes = shows && now == lastlook ? shownframes + 1 : 0;
        lastlook = now;
        if (shownframes < SHOWNFRAMES && gamems() + 100 < KEYS + last) return;
        moment.faults = support::textfit_faults(screen);
        taken.push_back(moment);
        shownframes = 0;
        lastlook.clear();
        return;
    }
    if (pausedat != 0 || gamems() < PAUSEAT || GAME_play.playcallstate != 0 || (GAME_play.flags & PLAY_BALLLIVE) != 0)
        return;
    pausedat = gamems();
    PAUSE_state.kind = PAUSE_KINDPAUSE;
    PAUSE_run(CTRL_findkeyboard());
}

intptr_t resumeandwatch(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    TASK_add(watch, 1, 0);
    return result;
}

std::string press(uint32_t ms, const std::string& key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

// The front end's menus as the short walk shows them: each screen taken
// once its texts have stood still this many frames in a row.
constexpr uint32_t FRONTFRAMES = 900, SETTLED = 15;
const char* const FRONTSCREENS[] = {"MAINmenu", "SYSTEMoptions", "SOUNDoptions"};
const char* const FRONTSHOWS[] = {"SYSTEM SETTINGS", "SOUND OPTIONS", "SOUND TYPE"};
uint32_t frontseen = 0;

void watchfront(Task*)
{
    const size_t next = taken.size();
    if (next >= std::size(FRONTSCREENS)) return;
    if (!support::walk_onscreen(FRONTSCREENS[next])) {
        frontseen = 0;
        return;
    }
    support::FitScreen screen;
    // The screens stand over the front end's backdrop picture.
    support::textfit_addbox(screen, "backdrop", {0, 0, 640, 480});
    support::textfit_addstack(screen);
    const std::string now = look(screen);
    frontseen = now == lastlook ? frontseen + 1 : 0;
    lastlook = now;
    if (frontseen < SETTLED) return;
    Taken moment{FRONTSCREENS[next], support::textfit_faults(screen), {}};
    for (const support::FitText& text : screen.texts)
        moment.texts.push_back(text.text);
    taken.push_back(moment);
    frontseen = 0;
    lastlook.clear();
}

} // namespace textfitrun

class TextFitRun : public GameEntry {
protected:
    // A seeded demo game paused at its first dead ball from PAUSEAT, the
    // walk's keys played in its menus and its moments taken.
    void walkmenus(size_t index)
    {
        using namespace textfitrun;
        const Walk& walk = walks()[index];
        seedgames();
        std::string keys = "device keyboard keyboard\n";
        for (const Moment& moment : walk)
            for (const auto& [at, key] : moment.keys)
                keys += press(KEYS + at, key);
        // Out of the boxes and screens, and back to the game.
        const uint32_t end = KEYS + walk.back().at;
        keys += press(end + CLOSING, "ESCAPE") + press(end + CLOSING + 1000, "ESCAPE") +
                press(end + CLOSING + 2000, "ESCAPE") + press(end + CLOSING + 3000, "SPACE");
        script(keys);
        walking = &walk;
        taken.clear();
        pausedat = 0;
        shownframes = 0;
        lastlook.clear();
        std::vector<uint8_t> image = devdata::demo_savedgame();
        image[0] = 1;
        EXPECT_EQ(resume(70, image, support::gameentrycomputers, resumeandwatch), 0);
        ASSERT_GE(pausedat, PAUSEAT);
        ASSERT_LT(pausedat, KEYS) << "the keys come after the pause";
        ASSERT_EQ(taken.size(), walk.size()) << "every moment taken";
        for (size_t m = 0; m < walk.size(); ++m) {
            const Taken& t = taken[m];
            std::string texts;
            for (const std::string& text : t.texts)
                texts += " \"" + text + "\"";
            EXPECT_NE(std::find(t.texts.begin(), t.texts.end(), walk[m].shows), t.texts.end())
                << t.name << " shows \"" << walk[m].shows << "\" among" << texts;
            std::string listed;
            for (const std::string& fault : t.faults)
                listed += "  " + fault + "\n";
            EXPECT_TRUE(t.faults.empty()) << t.name << ": " << t.faults.size() << " faults\n" << listed;
        }
    }
};

TEST_F(TextFitRun, TheFrontEndsMenusKeepTheirTextsApart)
{
    using namespace textfitrun;
    const std::vector<support::WalkKey> walk = support::frontend_shortwalk();
    script(support::walk_script("device keyboard keyboard\n", walk.data(), walk.size()));
    taken.clear();
    frontseen = 0;
    lastlook.clear();
    support::gameentryprepare = [] { TASK_add(watchfront, 1, 0); };
    EXPECT_EQ(frontend(FRONTFRAMES), 0);
    ASSERT_EQ(taken.size(), std::size(FRONTSCREENS)) << "every screen taken";
    for (size_t m = 0; m < taken.size(); ++m) {
        const Taken& t = taken[m];
        EXPECT_NE(std::find(t.texts.begin(), t.texts.end(), FRONTSHOWS[m]), t.texts.end())
            << t.name << " shows \"" << FRONTSHOWS[m] << "\"";
        std::string listed;
        for (const std::string& fault : t.faults)
            listed += "  " + fault + "\n";
        EXPECT_TRUE(t.faults.empty()) << t.name << ": " << t.faults.size() << " faults\n" << listed;
    }
}

TEST_F(TextFitRun, TheDriveSummaryStandsOverThePauseMenu)
{
    walkmenus(0);
}

TEST_F(TextFitRun, TheInjuryReportsHeadersStandOnItsPanel)
{
    walkmenus(1);
}

TEST_F(TextFitRun, TheFormationPopupStandsOverTheOffensiveSubs)
{
    walkmenus(2);
}

} // namespace
