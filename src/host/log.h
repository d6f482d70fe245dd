// Diagnostic output.  Nothing is shown unless PIGSKIN_LOG=1; tests can capture
// the lines.
#pragma once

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
// Ends a run of set length (PIGSKIN_FRAMES) that went on over frames past its
// last frame without ending (a loop that never looks at the quit): one line
// on standard error naming the place, then exit code 3.
[[noreturn]] void HOST_endstalledrun(uint32_t over);
