// Stat-line phrases: a player's five-value stat line as a few short lines of
// text ("12 OF 20 FOR 180 YARDS"), by the form of his position.
#include "graphics/font.h"
#include "league/roster.h"
#include "league/stats.h"

#include <cstring>

namespace {

// One line being written into a buffer of a fixed capacity: cut, never overrun.
struct Line {
    char* text;
    uint32_t capacity;

    void append(const char* phrase) const
    {
        size_t used = std::strlen(text);
        size_t room = capacity - 1 - used;
        size_t n = std::strlen(phrase);
        if (n > room) n = room;
        std::memcpy(text + used, phrase, n);
        text[used + n] = 0;
    }
    void number(int32_t value) const
    {
        char digits[FONT_ITOABYTES];
        FONT_itoa(value, digits);
        append(digits);
    }
};

struct Writer {
    char* const* lines;
    int32_t count;
    uint32_t capacity;
    int32_t next = 0;

    bool free() const { return next < count; }
    // The next line, emptied and started with the value.
    Line start(int32_t value)
    {
        Line line{lines[next++], capacity};
        line.text[0] = 0;
        line.number(value);
        return line;
    }
    // value phrase, with "S" unless the value is 1.
    void counted(int32_t value, const char* phrase)
    {
        if (value == 0 || !free()) return;
        Line line = start(value);
        line.append(phrase);
        if (value != 1) line.append("S");
    }
};

} // namespace

void STAT_playerlines(uint8_t position, int32_t count, char* const* lines, uint32_t capacity, const int16_t* values)
{
    if (lines == nullptr || capacity == 0 || count <= 0) return;
    for (int32_t i = 0; i < count; i++) {
        lines[i][0] = 0;
        if (capacity > 1) std::strcpy(lines[i], " ");
    }
    if (capacity < 2) return;
    Writer w{lines, count, capacity};
    uint8_t code = position & PLAYER_POSITIONMASK;
    if (code == POS_QB) {
        Line line = w.start(values[0]);
        line.append(" OF ");
        line.number(values[1]);
        line.append(" FOR ");
        line.number(values[2]);
        line.append(" YARDS");
        w.counted(values[3], " TOUCHDOWN");
        if (values[4] > 0) w.counted(values[4], " RUSHING TOUCHDOWN");
        return;
    }
    if (code <= POS_RT) {
        if (values[0] != 0 && w.free()) {
            Line line = w.start(values[0]);
            line.append(values[0] == 1 ? " CARRY FOR " : " CARRIES FOR ");
            line.number(values[1]);
            line.append(" YARDS");
        }
        if (values[2] != 0 && w.free()) {
            Line line = w.start(values[2]);
            line.append(values[2] == 1 ? " CATCH FOR " : " CATCHES FOR ");
            line.number(values[3]);
            line.append(" YARDS");
        }
        w.counted(values[4], " TOUCHDOWN");
        return;
    }
    w.counted(values[0], " TACKLE");
    w.counted(values[1], " SACK");
    w.counted(values[2], " INTERCEPTION");
    if (values[3] != 0 && w.free()) {
        Line line = w.start(values[3]);
        line.append(values[3] == 1 ? " FUMBLE RECOVERED" : " FUMBLES RECOVERED");
    }
}
