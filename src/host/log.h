// Diagnostic output.  Nothing is shown unless PIGSKIN_LOG=1; tests can capture
// the lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void HOST_log(const char* text);
// A line for the user: always written to standard error, and kept like the
// logged texts while capture is on.
void HOST_notice(const char* text);
void HOST_setlogging(bool on);
// Starts keeping every logged text for HOST_logtaken (tests).
void HOST_logcapture(bool on);
std::vector<std::string> HOST_logtaken();

// Where the program is: the screen it last entered, which names itself.
void HOST_setplace(const char* place);

// Where a game stands when a run of set length reaches its last frame,
// answered by the game flow through HOST_gamenotehook (unset: no game runs).
struct HostGameNote {
    bool ingame = false; // a game runs
    bool menu = false;   // one of its menus is up, and the place names it
    char text[64] = {};  // "Q2 4:31, HOME 7 - AWAY 3"
};
using HostGameNoteHook = void (*)(HostGameNote* note);
extern HostGameNoteHook HOST_gamenotehook;
// A run of set length (PIGSKIN_FRAMES) reached its last frame: one line on
// standard error, logging or not, naming the frames shown, the place and,
// in a game, where the game stands.
void HOST_noterunend(uint32_t frames);
// Ends a run of set length (PIGSKIN_FRAMES) that went on over frames past its
// last frame without ending (a loop that never looks at the quit): one line
// on standard error naming the place, then exit code 3.
[[noreturn]] void HOST_endstalledrun(uint32_t over);
