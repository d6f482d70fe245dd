// The local date as text: a fixed moment in the C library's layout, and the
// real clock back afterwards.
#include "host/datetime.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DateTime, AFixedMomentReadsAsTheLibraryWritesIt)
{
    HostDateTime moment;
    moment.year = 2026;
    moment.month = 12;
    moment.day = 4;
    moment.weekday = 5;
    moment.hour = 9;
    moment.minute = 8;
    moment.second = 7;
    HOST_fixdatetime(&moment);
    char text[HOST_DATETIMECHARS];
    HOST_datetimetext(text);
    EXPECT_STREQ(text, "Fri Dec  4 09:08:07 2026\n");
    EXPECT_EQ(HOST_localtime().day, 4);

    // Out-of-range fields stay inside the text.
    moment.month = 13;
    moment.weekday = -1;
    moment.year = 123456;
    HOST_fixdatetime(&moment);
    HOST_datetimetext(text);
    EXPECT_STREQ(text, "Sun Dec  4 09:08:07 9999\n");

    HOST_fixdatetime(nullptr);
    HOST_datetimetext(text);
    EXPECT_EQ(std::strlen(text), 25u);
    EXPECT_EQ(text[24], '\n');
}
