// The local date and time: the C library's calendar, or a moment a test fixed.
#include "host/datetime.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

// The mutex guards both fixed and moment.
struct DateTimeState {
    std::mutex mutex;
    bool fixed = false;
    HostDateTime moment;
};

DateTimeState& datetime_state()
{
    // Never destroyed, so calls made during program exit still find a live mutex.
    static DateTimeState& state = *new DateTimeState;
    return state;
}

const char* const WEEKDAYS[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int32_t within(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

// A fixed moment wins over the clock. The lock covers only that check, and a failed conversion
// returns a default HostDateTime.
HostDateTime HOST_localtime()
{
    DateTimeState& state = datetime_state();
    {
        std::lock_guard lock(state.mutex);
        if (state.fixed) return state.moment;
    }
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    HostDateTime moment;
    if (localtime_r(&now, &local) == nullptr) return moment;
    // The C library counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    moment.year = local.tm_year + 1900;
    moment.month = local.tm_mon + 1;
    moment.day = local.tm_mday;
    moment.weekday = local.tm_wday;
    moment.hour = local.tm_hour;
    moment.minute = local.tm_min;
    moment.second = local.tm_sec;
    return moment;
}

// out must hold HOST_DATETIMECHARS characters. Clamping keeps the table indices valid and the text
// at 25 characters plus the terminator; month 0 prints as Jan. Second 60 allows a leap second.
void HOST_datetimetext(char* out)
{
    HostDateTime m = HOST_localtime();
    std::snprintf(out, HOST_DATETIMECHARS, "%s %s %2d %02d:%02d:%02d %04d\n", WEEKDAYS[within(m.weekday, 0, 6)],
                  MONTHS[within(m.month, 1, 12) - 1], within(m.day, 1, 31), within(m.hour, 0, 23),
                  within(m.minute, 0, 59), within(m.second, 0, 60), within(m.year, 0, 9999));
}

// Null returns to the real clock; otherwise the moment is copied.
void HOST_fixdatetime(const HostDateTime* moment)
{
    DateTimeState& state = datetime_state();
    std::lock_guard lock(state.mutex);
    state.fixed = moment != nullptr;
    if (moment) state.moment = *moment;
}
