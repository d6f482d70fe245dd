// The line a run of set length ends with: the frames shown, the place, and
// where a game stands when the game's hook says one runs.
#include "host/log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* place;    // the screen last entered, null for none yet
    bool ingame, menu;    // what the game's hook answers (no hook: no game)
    const char* expected; // the line
};

HostGameNote answer;

void hook(HostGameNote* note)
{
    *note = answer;
}

TEST(RunEnd, TheLineNamesTheFramesThePlaceAndWhereAGameStands)
{
    const Case cases[] = {
        {nullptr, false, false, "PIGSKIN_FRAMES: ended after 30 frames before the first screen\n"},
        {"MAINmenu", false, false, "PIGSKIN_FRAMES: ended after 30 frames at MAINmenu\n"},
        // The front end's last screen is not where a game on the field is.
        {"CONTROLLERselect", true, false,
         "PIGSKIN_FRAMES: ended after 30 frames on the field, in a game, Q2 0:41, HOME 7 - AWAY 3\n"},
        {"HALFTIMEinfo", true, true,
         "PIGSKIN_FRAMES: ended after 30 frames at HALFTIMEinfo, in a game, Q2 0:41, HOME 7 - AWAY 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        answer = {};
        answer.ingame = c.ingame;
        answer.menu = c.menu;
        if (c.ingame) std::strcpy(answer.text, "Q2 0:41, HOME 7 - AWAY 3");
        HOST_gamenotehook = c.ingame ? hook : nullptr;
        HOST_setplace(c.place);
        HOST_logcapture(true);
        HOST_noterunend(30);
        const std::vector<std::string> taken = HOST_logtaken();
        HOST_logcapture(false);
        EXPECT_EQ(taken, std::vector<std::string>{c.expected});
    }
    HOST_gamenotehook = nullptr;
    HOST_setplace(nullptr);
}

} // namespace
