// The play-calling screen's test world: two small books, the screen's calls
// outside itself recorded, and the steps of an opening, a selection and a
// close.
#pragma once

#include "game/state.h"
#include "game/team.h"
#include "onfield/playcall.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "plays/pcall.h"
#include "plays/playbook.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pcalltest {

using namespace support;

// Seven plays in two formations; group 1 (the scrimmage) has two families,
// the first with two sets; groups 0 and 2 one family each.  Group 3-4 are
// sets, group 5 the seven plays, group 6 one play of formation 1, group 7
// six plays (no set leads to it).
inline PlaybookDesc smallbook()
{
    PlaybookDesc book = book_of({FormationLayout{}, FormationLayout{}}, std::vector<PlayScript>(7));
    for (int32_t i = 0; i < 7; ++i)
        book.plays[i].name = "PLAY" + std::to_string(i);
    book.formations[0].prefix = "SHOTGUN";
    book.formations[1].prefix = "IFORM";
    book.formations[1].label = "TWIN";
    std::vector<BookGroupItem> plays;
    for (uint16_t i = 0; i < 7; ++i)
        plays.push_back({0, i});
    std::vector<BookGroupItem> six(plays.begin(), plays.begin() + 6);
    book.groups = {{{0, 3}}, {{0, 3}, {1, 4}}, {{0, 3}}, {{0, 5}, {1, 6}}, {{1, 6}}, plays, {{1, 6}}, six};
    return book;
}

struct Recorder {
    std::deque<ControllerButtons> presses[2]; // per side's controller slot (1 defence, 2 offence)
    int32_t readysounds = 0, stops = 0, starts = 0;
    std::vector<int32_t> timeouts;
    std::function<void()> pause;
    int32_t controllers[2] = {0, 0}; // defence, offence
};
inline Recorder* rec = nullptr;

inline ControllerButtons fakebuttons(int32_t slot)
{
    std::deque<ControllerButtons>& q = rec->presses[slot == 2 ? 1 : 0];
    if (q.empty()) return 0;
    const ControllerButtons b = q.front();
    q.pop_front();
    return b;
}

class PlayCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap_start(16 << 20, 4096);
        drive = std::make_unique<DataDrive>();
        install_books(smallbook(), smallbook());
        rec = &recorder;
        PCALL_calls.buttons = fakebuttons;
        PCALL_calls.findcontrollers = [] {
            CAI_defencecontroller = rec->controllers[0];
            CAI_offencecontroller = rec->controllers[1];
        };
        PCALL_calls.playersnotset = [] { return 0; };
        PCALL_calls.readysound = [] { ++rec->readysounds; };
        PCALL_calls.stopplayclock = [] { ++rec->stops; };
        PCALL_calls.startplayclock = [] { ++rec->starts; };
        PCALL_calls.readyforsnap = [] { return 0; };
        PCALL_calls.calltimeout = [](int32_t team) {
            rec->timeouts.push_back(team);
            PCALL_forceclose(50);
            return 1;
        };
        PCALL_calls.pauserun = [](int32_t) {
            if (rec->pause) rec->pause();
        };
        GAME_state = {};
        GAME_play = {};
        GAME_state.period = 1;
        GAME_state.timeleft = 600;
        GAME_state.playclock = 40;
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        GAME_play.down = 1;
        GAME_play.line = 0;
        GAME_play.firstdown = 10 << 20;
        VIEW_frameticks = 1;
        RAND_setseed(7);
        PCALL_create(nullptr, 0);
        PCALL_screen.inputtimers[0] = PCALL_screen.inputtimers[1] = 30000;
    }
    void TearDown() override
    {
        PCALL_destroy();
        PCALL_calls = PCALL_gamecalls;
        rec = nullptr;
        CAI_defencecontroller = CAI_offencecontroller = 0;
        PLAY_freebooks();
        books_release();
        drive.reset();
        heap_stop(true);
    }
    void human(int32_t side) { recorder.controllers[side] = side == PCALL_OFFENCE ? 0x42 : 0x41; }
    void press(int32_t side, std::vector<ControllerButtons> buttons)
    {
        for (ControllerButtons b : buttons)
            recorder.presses[side].push_back(b);
    }
    // Opens the screen and runs it until the windows are in; settled, also
    // the first frame of choosing, which serves the opening's requests.
    void open(bool settle = true)
    {
        GAME_play.playcallstate = 1;
        PCALL_frame();
        for (int32_t i = 0; i < 1000 && GAME_play.playcallstate == 2; ++i)
            PCALL_frame();
        ASSERT_EQ(GAME_play.playcallstate, 3);
        if (settle) PCALL_frame();
    }
    // Frames until the state word leaves 3; the count of them.
    int32_t choose(int32_t limit = 5000)
    {
        int32_t frames = 0;
        while (GAME_play.playcallstate == 3 && frames < limit) {
            PCALL_frame();
            ++frames;
        }
        return frames;
    }
    void finish()
    {
        for (int32_t i = 0; i < 1000 && GAME_play.playcallstate != 0; ++i)
            PCALL_frame();
    }

    Recorder recorder;
    std::unique_ptr<DataDrive> drive;
};

} // namespace pcalltest
