// Tests of the player season stat records: which statistic each kind keeps
// in which field, sums that wrap, and the season bests that keep the maximum.
#include "league/statrec.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The statistics of fields F1..F12 by kind (-1: not used).
const int FIELDS[4][12] = {
    {11, 7, 5, 4, 3, 9, 6, 8, 10, -1, -1, -1},
    {9, 13, 15, 12, 11, 10, 14, 16, 17, 18, -1, -1},
    {21, 22, 19, 27, 28, 20, 23, 24, 25, 26, -1, -1},
    {36, 37, 31, 30, 32, 33, 47, 29, 35, 34, 38, 39},
};

// Bytes 0 and 1 hold the kind, low byte first, byte 2 the games, byte 3 a small count that kind 0
// uses, and the twelve 16-bit fields follow from byte 4. The last field ends at byte 27.
struct Record {
    uint8_t bytes[STAT_RECORDBYTES] = {};
    explicit Record(uint16_t kind)
    {
        bytes[0] = static_cast<uint8_t>(kind);
        bytes[1] = static_cast<uint8_t>(kind >> 8);
    }
    // The index counts from zero, so F4 is f = 3 and lies in bytes 10 and 11.
    uint16_t field(int f) const { return static_cast<uint16_t>(bytes[4 + 2 * f] | bytes[5 + 2 * f] << 8); }
    void setfield(int f, uint16_t value)
    {
        bytes[4 + 2 * f] = static_cast<uint8_t>(value);
        bytes[5 + 2 * f] = static_cast<uint8_t>(value >> 8);
    }
};

// One 16-bit value for each statistic, low byte first, indexed by the statistic's own number:
// statistic 12 is in bytes 24 and 25 whatever the kind of the record.
struct GameLine {
    uint8_t bytes[STAT_LINEBYTES] = {};
    void set(int stat, uint16_t value)
    {
        bytes[2 * stat] = static_cast<uint8_t>(value);
        bytes[2 * stat + 1] = static_cast<uint8_t>(value >> 8);
    }
};

} // namespace

TEST(StatRecords, EachKindReadsItsStatisticsFromItsFields)
{
    for (uint16_t kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(kind);
        Record record(kind);
        record.bytes[2] = 200; // games
        record.bytes[3] = 77;  // statistic 12 of kind 0
        // Each field gets a value of its own, so a read from the wrong field shows up.
        for (int f = 0; f < 12; f++)
            record.setfield(f, static_cast<uint16_t>(40000 + f));
        for (int stat = 0; stat < 48; stat++) {
            // A statistic that the kind does not keep must read as 0.
            uint16_t expected = 0;
            if (stat == 0) expected = 200;
            if (kind == 0 && stat == 12) expected = 77;
            for (int f = 0; f < 12; f++)
                if (FIELDS[kind][f] == stat) expected = static_cast<uint16_t>(40000 + f);
            EXPECT_EQ(STAT_getstat(record.bytes, stat), expected) << "statistic " << stat;
            // The table entry for the kind must agree with STAT_getstat, which finds the kind in
            // the record itself.
            EXPECT_EQ(STAT_getstats[kind](record.bytes, stat), expected);
        }
    }
    Record kind1(1);
    // Statistic 12 is a whole 16-bit field here, while kind 0 has only byte 3 for it. Statistic 3
    // belongs to kind 0, so this record answers 0.
    kind1.setfield(3, 12345);
    EXPECT_EQ(STAT_getstat(kind1.bytes, 12), 12345) << "F4 of kind 1";
    EXPECT_EQ(STAT_getstat(kind1.bytes, 3), 0);
}

TEST(StatRecords, AGameAddsIntoTheFieldsOfTheKind)
{
    for (uint16_t kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(kind);
        Record record(kind);
        record.bytes[2] = 255;
        record.bytes[3] = 250;
        // Close enough to 65536 that each sum wraps: F1 of kind 0 adds 21 to 65530 and ends at 15.
        for (int f = 0; f < 12; f++)
            record.setfield(f, static_cast<uint16_t>(65530 + (f % 3)));
        // Statistic 12 needs its high byte: kind 0 adds only the low 7, so 250 becomes 257 and is
        // stored as 1, while kind 1 adds all 263 to 65530 and stores 257.
        auto value = [](int stat) { return static_cast<uint16_t>(stat == 12 ? 0x0107 : 10 + stat); };
        GameLine line;
        // Statistic 0 is the game count, so 255 + 2 leaves 1 in the record's byte.
        line.bytes[0] = 2;
        for (int stat = 3; stat < 48; stat++)
            line.set(stat, value(stat));
        // The add works in place and returns the same pointer, so the old values must be copied
        // first.
        Record before = record;
        EXPECT_EQ(STAT_addgame(record.bytes, line.bytes), record.bytes);
        EXPECT_EQ(record.bytes[2], 1) << "games wrap at 8 bits";
        EXPECT_EQ(record.bytes[3], kind == 0 ? 1 : 250) << "the low byte of statistic 12 on kind 0";
        for (int f = 0; f < 12; f++) {
            int stat = FIELDS[kind][f];
            // Unused fields stay; the others add and wrap at 16 bits.  Of
            // the season bests, kind 2 reads its field 0xFFFA as -6, which
            // the game's 36 beats, while kind 3 reads it as 65530.
            uint16_t expected = before.field(f);
            if (stat == 26)
                expected = value(26);
            else if (stat >= 0 && stat != 47)
                expected = static_cast<uint16_t>(before.field(f) + value(stat));
            EXPECT_EQ(record.field(f), expected) << "F" << f + 1;
        }
    }
}

TEST(StatRecords, SeasonBestsKeepTheLargestGame)
{
    struct Case {
        uint16_t kind;
        // The field index counts from zero: 9 is F10 of kind 2 and 6 is F7 of kind 3.
        int field, stat;
        uint16_t before, game, after;
    };
    const Case cases[] = {
        {2, 9, 26, 60, 45, 60},          {2, 9, 26, 60, 75, 75},
        {2, 9, 26, 60, 0xFFFB, 60}, // -5 is below 60
        {2, 9, 26, 0xFFFF, 0, 0},   // signed: 0 beats -1
        {3, 6, 47, 10, 20, 20},          {3, 6, 47, 10, 5, 10},
        {3, 6, 47, 0xFFFF, 100, 0xFFFF}, // unsigned field: 65535 stays
        {3, 6, 47, 10, 0xFFFF, 10},      // signed game: -1 loses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.before << " " << c.game);
        Record record(c.kind);
        record.setfield(c.field, c.before);
        GameLine line;
        line.set(c.stat, c.game);
        STAT_addgame(record.bytes, line.bytes);
        EXPECT_EQ(record.field(c.field), c.after);
        EXPECT_EQ(STAT_getstat(record.bytes, c.stat), c.after);
    }
}

TEST(StatRecords, ARecordOfNoKnownKindIsLeftAlone)
{
    // Kinds run from 0 to 3, so 4 is the first unknown one.
    Record record(4);
    record.setfield(0, 5);
    Record before = record;
    GameLine line;
    line.bytes[0] = 1;
    // Statistic 11 is F1 of kind 0, so treating the record as kind 0 would turn the 5 into 8.
    line.set(11, 3);
    STAT_addgame(record.bytes, line.bytes);
    // The 28 bytes are the 4 leading ones and the twelve fields of 2.
    EXPECT_EQ(std::vector<uint8_t>(record.bytes, record.bytes + 28),
              std::vector<uint8_t>(before.bytes, before.bytes + 28));
    EXPECT_EQ(STAT_getstat(record.bytes, 0), 0);
}
