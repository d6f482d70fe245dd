// A walk of a run in the test process driven by the program's state: each
// step waits until its gate holds, then its keys and clicks play, timed from
// that frame (by the game's own clock while a seeded game steps it, else by
// the host clock), so the keys come when the screen or the play they are
// meant for is there, however long the game took to get there.
#pragma once

#include "frontend/screen.h"
#include "graphics/display.h"
#include "graphics/dispticks.h"
#include "host/inputscript.h"
#include "platform/task.h"
#include "support/program_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace support {

// The screen of that "SCREEN" line is up and running.
inline bool walk_onscreen(const char* title)
{
    const ScreenDescriptor* current = SCREEN_manager ? SCREEN_current() : nullptr;
    return current != nullptr && current->title != nullptr && SCREEN_manager->state == SCREEN_RUNNING &&
           std::strcmp(current->title, title) == 0;
}

constexpr uint32_t WALK_SETTLE = 10; // frames a gate holds before its step plays

struct StateStep {
    std::function<bool()> gate; // null: once the step before has played
    std::vector<WalkKey> keys;  // each WALK_WAIT clicks the next of clicks
    std::vector<std::pair<int32_t, int32_t>> clicks = {};
    bool hostclock = false; // timed by the host clock even in a game (keys for the front end after it)
    // Null: the step is over once played; else it plays again (its gate
    // holding anew) until this holds, for a press the game may let pass.
    std::function<bool()> done = nullptr;
};

struct StateWalk {
    std::vector<StateStep> steps;
    size_t next = 0;
    uint32_t held = 0;   // frames in a row the next step's gate has held
    bool played = false; // the next step has played at least once
};
inline StateWalk statewalk;

// The step's events from 0 ms, in the script's form.
inline std::string statestepevents(const StateStep& step)
{
    std::string text = walk_events(0, step.keys.data(), step.keys.size());
    size_t click = 0;
    for (size_t i = 0; i < step.keys.size() && click < step.clicks.size(); ++i)
        if (step.keys[i].name[0] == 0) {
            const auto [x, y] = step.clicks[click++];
            text += walk_click(walk_pressat(step.keys.data(), i) - WALK_FIRSTKEY, x, y);
        }
    return text;
}

// Each frame: the next step plays once the last one's events have all
// played and its gate has held a while.
inline void statewalktask(Task*)
{
    StateWalk& walk = statewalk;
    if (walk.next >= walk.steps.size() || HOST_inputscriptpending() != 0) return;
    const StateStep& step = walk.steps[walk.next];
    if (walk.played && (!step.done || step.done())) {
        ++walk.next;
        walk.held = 0;
        walk.played = false;
        return;
    }
    walk.held = !step.gate || step.gate() ? walk.held + 1 : 0;
    if (step.gate && walk.held < WALK_SETTLE) return;
    walk.held = 0;
    walk.played = true;
    const DisplaySettings& display = DISP_settings;
    const bool gametime = display.fixedmode != 0 && !step.hostclock;
    const uint32_t now = gametime ? display.fixedcount * display.fixedstep * DISP_TICKMS : 0;
    std::istringstream lines(statestepevents(step));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        const uint32_t at = static_cast<uint32_t>(std::stoul(line.substr(0, space)));
        text += (gametime ? "game " : "") + std::to_string(now + at) + line.substr(space) + "\n";
    }
    std::string error;
    if (!HOST_inputscriptqueue(text, &error)) ADD_FAILURE() << error;
}

// The walk's steps, played by statewalktask from the next frame it runs.
inline void statewalkstart(std::vector<StateStep> steps)
{
    statewalk = {std::move(steps), 0, 0, false};
}

// Steps not played yet (0 once the walk's last step has played).
inline size_t statewalkleft()
{
    return statewalk.steps.size() - statewalk.next - (statewalk.played ? 1 : 0);
}

} // namespace support
