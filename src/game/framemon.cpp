// The frame-rate monitor: live plays sampled in windows of 30 frames, and a
// game that stays slow warned about once, in a box the pause menu shows.
#include "frontend/menu.h"
#include "game/pause.h"
#include "game/state.h"
#include "platform/framestate.h"

#include <cstring>

namespace {

constexpr int32_t WINDOW = 30;         // samples in one window
constexpr int32_t SLOWTICKS = 7;       // an average this high makes a window slow
constexpr int32_t SLOWWINDOWS = 3;     // slow windows in a row that make the warning due
constexpr int32_t WINDOWSPACING = 300; // game ticks between slow windows

struct FrameMonitor {
    uint8_t enabled = 1;
    uint8_t due = 0;
    int32_t cooldown = 0;
    int32_t samples = 0;
    int32_t ticksum = 0;
    int32_t slowwindows = 0;
    MessageBoxSpec pending = {}; // empty while lines[0] is null
};

FrameMonitor monitor;

void clearcounts()
{
    monitor.due = 0;
    monitor.cooldown = 0;
    monitor.samples = 0;
    monitor.ticksum = 0;
    monitor.slowwindows = 0;
}

void sample(int32_t ticks)
{
    monitor.cooldown -= ticks;
    if (monitor.cooldown >= 0) return;
    monitor.cooldown = 0;
    ++monitor.samples;
    monitor.ticksum += ticks;
    if (monitor.samples < WINDOW) return;
    if (monitor.ticksum / monitor.samples < SLOWTICKS) {
        monitor.slowwindows = 0;
    } else {
        ++monitor.slowwindows;
        monitor.cooldown = WINDOWSPACING;
    }
    monitor.samples = 0;
    monitor.ticksum = 0;
    if (monitor.slowwindows >= SLOWWINDOWS) monitor.due = 1;
}

void queuewarning()
{
    MessageBoxSpec& box = monitor.pending;
    MENU_clearmessagebox(&box);
    box.lines[0] = "THE CURRENT FRAME RATE IS LOW.  LOWER";
    box.lines[1] = "DETAIL SETTINGS AND QUIT ANY OTHER";
    box.lines[2] = "APPLICATIONS TO IMPROVE GAME PLAY.";
    box.buttons[0] = "CONTINUE";
    monitor.enabled = 0;
    clearcounts();
}

} // namespace

void FRAME_resetmonitor()
{
    clearcounts();
    std::memset(&monitor.pending, 0, sizeof monitor.pending);
}

void FRAME_armmonitor()
{
    monitor.enabled = 1;
}

void FRAME_monitor()
{
    if (monitor.enabled != 1 || FRAME_boxpending() != 0) return;
    if (GAME_state.kind == GAMEKIND_PRACTICE || GAME_state.kind == GAMEKIND_DEMO) return;
    if ((GAME_play.flags & PLAY_BALLLIVE) != 0) {
        if (monitor.due == 0) sample(VIEW_frameticks);
    } else if (monitor.due != 0) {
        queuewarning();
    }
}

int32_t FRAME_boxpending()
{
    return monitor.pending.lines[0] != nullptr ? 1 : 0;
}

void FRAME_showpending()
{
    if (FRAME_boxpending() == 0) return;
    MessageBoxSpec box = monitor.pending;
    std::memset(&monitor.pending, 0, sizeof monitor.pending);
    MENU_messagebox(&box);
}
