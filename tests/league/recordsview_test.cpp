// The texts of the records, injury report and awards screens, from the
// stored records and honours, hostile ones included.
#include "statfixture.h"

#include "frontend/recordsview.h"
#include "league/record.h"
#include "league/seasonrecord.h"

#include <cstring>
#include <string>

namespace stattest {
namespace {

// The league of the statistics tests with each team's record text (byte 85)
// behind its name.
class RecordLeague : public StatTest {
protected:
    devdata::RosterArchive league() const override
    {
        devdata::RosterArchive a = stat_league();
        // Zero bytes fill the name up to 84 characters and the record text follows, so BETA gives
        // "BET CITY". The name itself may not be longer than 84, or the unsigned subtraction would
        // wrap round.
        for (devdata::RosterTeam& t : a.teams)
            t.name = t.name + std::string(84 - t.name.size(), '\0') + t.name.substr(0, 3) + " CITY";
        return a;
    }
};

std::string recordcell(int32_t row, int32_t column, bool ingame)
{
    char out[VIEW_TEXTBYTES];
    VIEW_recordcell(row, column, ingame, out, sizeof out);
    return out;
}

TEST_F(RecordLeague, RecordRowsNameTheirHoldersAndTeamsOnlyWhenTheBytesAllowIt)
{
    FE_saveslot = slot; // the settings image keeps "AREC"
    RECORD_resetalltime();
    uint8_t* arec = RECORD_mapalltime();
    ASSERT_NE(arec, nullptr);
    // Keys and team bytes sit in two separate tables, two bytes and one byte per row, so a record
    // can have a good player and a bad team or the reverse.
    auto set = [arec](int row, uint16_t key, uint8_t team) {
        BYTES_putle16(arec + RECORD_KEYSAT + 2 * row, key);
        arec[RECORD_TEAMSAT + row] = team;
    };
    set(0, 2, 1);
    set(1, ROSTER_CREATEDKEY | 5, 0);
    set(4, 3, 200);
    set(5, 0x7000, 2);
    // In the game, column 2 is the stored holder's name and column 3 the player looked up by his
    // key; the front end shows the team's text in column 2 and leaves column 3 empty. Row 14, just
    // past the last record, is empty as well.
    struct Case {
        int row, column;
        bool ingame;
        std::string expected;
    } cases[] = {
        {0, 0, false, "LONGEST PASS"},
        {2, 1, false, std::to_string(RECORD_value(2)) + " YDS"},
        {8, 1, false, std::to_string(RECORD_value(8)) + " YDS"},
        {9, 1, false, std::to_string(RECORD_value(9))},
        {13, 0, false, "HIGHEST QB RTG"},
        {0, 2, false, "BET CITY"},
        {4, 2, false, ""}, // a team byte past the roster's teams
        {0, 2, true, "CPU"},
        {0, 3, true, "S2"},
        {1, 3, true, VIEW_CREATEDPLAYER},
        {5, 3, true, ""}, // a key naming no player
        {0, 3, false, ""},
        {14, 0, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordcell(c.row, c.column, c.ingame), c.expected) << c.row << "," << c.column;

    // The front end's holder card.
    auto cardline = [](int row, int line) {
        char out[VIEW_TEXTBYTES];
        VIEW_recordcard(row, line, out, sizeof out);
        return std::string(out);
    };
    EXPECT_EQ(cardline(0, 0), "#12");
    EXPECT_EQ(cardline(0, 1), "S2");
    EXPECT_EQ(cardline(0, 2), "LONGEST PASS");
    EXPECT_EQ(cardline(0, 4), "BET CITY");
    EXPECT_EQ(cardline(1, 0), "") << "a created player has no record to read";
    EXPECT_EQ(cardline(1, 1), VIEW_CREATEDPLAYER);
    EXPECT_EQ(cardline(5, 1), "");

    // All keys become 0xFFFF and all team bytes 255, which name nobody, and the stored names lose
    // their terminating zeros.
    std::memset(arec, 0xFF, RECORD_CHUNKBYTES);
    for (int row = 0; row < VIEW_RECORDS; row++) {
        EXPECT_EQ(recordcell(row, 2, false), "") << row;
        EXPECT_EQ(recordcell(row, 3, true), "") << row;
        EXPECT_EQ(recordcell(row, 2, true).size(), RECORD_HOLDERBYTES) << "the stored name, cut at its field";
        for (int line = 0; line < VIEW_RECORDCARDLINES; line++) {
            char out[VIEW_TEXTBYTES];
            VIEW_recordcard(row, line, out, sizeof out);
            if (line != 2 && line != 3) {
                EXPECT_STREQ(out, "") << row << " " << line;
            }
        }
    }
}

TEST(RecordsView, InjuriesReadTheirWordsAndDurations)
{
    // The upper three bits are the unit and the lower five the count: 1 << 5 | 3 is unit 1,
    // quarters, three of them. Season and TBA ignore the count, and unknown units give a single
    // space, not an empty text.
    struct DurationCase {
        uint8_t duration;
        const char* expected;
    } durations[] = {
        {1 << 5 | 1, "1 QUARTER"},
        {1 << 5 | 3, "3 QUARTERS"},
        {2 << 5 | 1, "1 WEEK"},
        {2 << 5 | 2, "2 WEEKS"},
        {3 << 5, "SEASON"},
        {7 << 5, "TBA"},
        {0, " "},
        {5 << 5 | 2, " "},
    };
    for (const DurationCase& c : durations) {
        char out[VIEW_TEXTBYTES];
        VIEW_injuryduration(c.duration, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << int{c.duration};
    }
    // While the duration is still TBA the text tells what is being done to the body part, and the
    // second number picks the phrase: 6, 4 and 5 give three different ones. Once the duration is
    // known the injury's name is shown instead.
    struct TextCase {
        InjuryView injury;
        const char* expected;
    } texts[] = {
        {{7, 6, "SPRAIN", 7 << 5}, "LOOKING AT HIS KNEE"},    {{7, 4, "SPRAIN", 7 << 5}, "EXAMINING HIS KNEE"},
        {{10, 5, "SPRAIN", 7 << 5}, "X-RAYING HIS SHOULDER"}, {{7, 4, "SPRAIN", 2 << 5 | 2}, "SPRAIN"},
        {{VIEW_NOBODYPART, 4, "SPRAIN", 7 << 5}, ""},
    };
    for (const TextCase& c : texts) {
        char out[VIEW_TEXTBYTES];
        VIEW_injurytext(c.injury, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.injury.id;
        VIEW_injurytext(c.injury, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << "the same on every visit";
    }
}

TEST_F(StatTest, AwardWeeksAndTheMostValuablePlayerFollowTheSeason)
{
    // The list stops growing at week 17, and from week 20 the MVP entry is added as the
    // eighteenth.
    struct WeekCase {
        uint8_t week;
        int32_t count;
        const char* last;
    } weeks[] = {{0, 0, ""},          {3, 3, "WEEK 3"}, {17, 17, "WEEK 17"},
                 {19, 17, "WEEK 17"}, {20, 18, "MVP"},  {21, 18, "MVP"}};
    for (const WeekCase& c : weeks) {
        char texts[VIEW_AWARDWEEKS + 1][VIEW_TEXTBYTES] = {};
        EXPECT_EQ(VIEW_awardweeks(c.week, texts), c.count) << int{c.week};
        EXPECT_STREQ(c.count ? texts[c.count - 1] : "", c.last) << int{c.week};
    }

    uint8_t* offence = SEAS_record + SEAS_OFFWEEKAT;
    // Filling with 0xFF leaves every week without a winner, so just the weeks written below can
    // hold one.
    std::memset(offence, 0xFF, POW_TABLEBYTES);
    BYTES_putle16(offence + POW_KEYSAT + 2 * 1, 2);
    offence[POW_TEAMSAT + 1] = 0;
    BYTES_putle16(offence + POW_KEYSAT + 2 * 2, 5000);
    SEAS_record[SEAS_WEEKAT] = 3;
    uint16_t key = 0;
    uint8_t team = 0;
    EXPECT_TRUE(VIEW_weekaward(1, 0, &key, &team));
    EXPECT_EQ(key, 2);
    EXPECT_EQ(team, 0);
    EXPECT_FALSE(VIEW_weekaward(0, 0, &key, &team)) << "no key stored";
    EXPECT_FALSE(VIEW_weekaward(2, 0, &key, &team)) << "a key naming no player";
    EXPECT_FALSE(VIEW_weekaward(3, 0, &key, &team)) << "a week not played yet";
    EXPECT_FALSE(VIEW_weekaward(17, 0, &key, &team));
    std::memset(SEAS_record + SEAS_DEFWEEKAT, 0xEE, POW_TABLEBYTES); // a hostile table
    // At week 20 all the award weeks have been played, so a refusal must come from the key 0xEEEE
    // and not from the date.
    SEAS_record[SEAS_WEEKAT] = 20;
    for (int32_t w = 0; w < VIEW_AWARDWEEKS; w++)
        EXPECT_FALSE(VIEW_weekaward(w, 1, &key, &team)) << w;

    // Week 19 hides even a good key. Key 0 is a real player, so it must be shown and not taken for
    // "none".
    struct MvpCase {
        uint8_t week;
        uint16_t stored;
        bool shown;
    } mvps[] = {{19, 2, false}, {20, VIEW_NOMVP, false}, {20, 5000, false}, {20, 2, true}, {21, 0, true}};
    for (const MvpCase& c : mvps) {
        SEAS_record[SEAS_WEEKAT] = c.week;
        BYTES_putle16(SEAS_record + SEAS_MVPAT, c.stored);
        EXPECT_EQ(VIEW_mvp(&key), c.shown) << int{c.week} << " " << c.stored;
        // A refusal overwrites the key with VIEW_NOMVP, so nothing is left over from the call
        // before.
        EXPECT_EQ(key, c.shown ? c.stored : VIEW_NOMVP);
    }
}

} // namespace
} // namespace stattest
