// The local date and time as text, for names that carry when they were made.
// Real by default; tests fix the moment it reports.
#pragma once

#include <cstdint>

// A moment of the local calendar (month 1-12, weekday 0 Sunday .. 6).
struct HostDateTime {
    int32_t year = 1999;
    int32_t month = 1;
    int32_t day = 1;
    int32_t weekday = 5;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

constexpr uint32_t HOST_DATETIMECHARS = 26; // the text, its newline and the terminator

// The local time now, or the fixed moment.
HostDateTime HOST_localtime();
// "Mon Dec 14 22:38:32 2026\n" of the local time now (or the fixed moment),
// always terminated within HOST_DATETIMECHARS bytes.
void HOST_datetimetext(char* out);
// Fixes the moment reported (tests); null returns to the real clock.
void HOST_fixdatetime(const HostDateTime* moment);
