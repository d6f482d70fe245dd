// The date and kick-off time of a season game, from the week and the slot's
// kind.
#include "league/season.h"

#include <cstdio>

namespace {

// Turns a week and slot of the season into a date text and a kick-off text. Both depend on the
// kind held in the high four bits of the slot's state byte. The date starts from a first day
// looked up by year, is shifted by the kind, then steps on seven days per week with the month
// corrected each time.
struct Month {
    const char* text;
    int32_t days;
};
constexpr Month MONTHS[] = {{"AUG. ", 31}, {"SEPT.", 30}, {"OCT. ", 31}, {"NOV. ", 30},
                            {"DEC. ", 31}, {"JAN. ", 31}, {"FEB. ", 28}};
// Index of FEB., where normalise stops moving on, so a late day never reads past MONTHS.
constexpr int32_t LASTMONTH = 6;
constexpr uint8_t STARTMONTH[15] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1};
constexpr uint8_t STARTDAY[15] = {6, 5, 3, 2, 1, 31, 5, 4, 3, 2, 31, 6, 5, 4, 2};

uint32_t kindof(uint32_t week, uint32_t slot)
{
    const uint8_t* s = SEAS_weekslot(week, slot);
    return s ? s[SLOT_STATE] >> 4 : 0;
}

// Moves a day past its month's count into the following months, and one
// before the 1st into the month before.
void normalise(int32_t& month, int32_t& day)
{
    // SEPT. 1 shifted by -3 gives day -2, which becomes -2 + 31 = 29 in AUG.
    while (day < 1 && month > 0)
        day += MONTHS[--month].days;
    while (month < LASTMONTH && day > MONTHS[month].days)
        day -= MONTHS[month++].days;
}

} // namespace

const char* SEAS_gamedate(uint32_t week, uint32_t slot)
{
    static char text[16];
    const uint8_t* franchise = SEAS_getfranchise();
    uint32_t year = franchise ? franchise[3] : 0;
    // Both start tables hold 15 years; a larger year, like a null franchise, uses entry 0, SEPT.
    // 6.
    if (year >= 15) year = 0;
    int32_t month = STARTMONTH[year];
    int32_t day = STARTDAY[year];
    // The championship comes after an open week.
    uint32_t counted = week >= SEAS_FINALWEEK ? week + 1 : week;
    // From the final week on the kind no longer moves the day.
    if (counted < SEAS_FINALWEEK) {
        uint32_t kind = kindof(week, slot);
        if (kind == 4 || kind == 14)
            day += 1;
        else if (kind >= 5 && kind <= 7)
            day -= 3;
        else if (kind >= 8 && kind <= 10)
            day -= 1;
    }
    normalise(month, day);
    for (uint32_t n = 0; n < counted; n++) {
        day += 7;
        normalise(month, day);
    }
    // "SEPT." is the one month text without its own trailing blank.
    std::snprintf(text, sizeof text, "%s%s%d", MONTHS[month].text, month == 1 ? " " : "", day);
    return text;
}

const char* SEAS_gametime(uint32_t week, uint32_t slot)
{
    static char text[16];
    int32_t hour = 0;
    int32_t minute = 0;
    if (week == SEAS_FINALWEEK) {
        hour = 6, minute = 18;
    } else if (week == SEAS_LASTWEEK) {
        hour = 5, minute = 0;
    } else {
        switch (kindof(week, slot)) {
        case 0:
        case 5:
        case 8:
            hour = 12, minute = 35;
            break;
        case 1:
        case 9:
        case 11:
            hour = 1, minute = 1;
            break;
        case 2:
        case 6:
        case 10:
        case 12:
            hour = 4, minute = 15;
            break;
        // Kind 15 keeps the zeros and prints "0:00 PM".
        case 15:
            break;
        default:
            hour = 8, minute = 20;
            break;
        }
    }
    std::snprintf(text, sizeof text, "%d:%02d PM", hour, minute);
    return text;
}
