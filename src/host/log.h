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
