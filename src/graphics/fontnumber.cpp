// Numbers as text for every screen: integers with digit grouping, and text
// read back as an integer.
#include "graphics/font.h"

void FONT_itoa(int32_t value, char* buffer)
{
    char* out = buffer;
    // Widened so that the most negative value negates cleanly.
    int64_t rest = value;
    if (rest < 0) {
        *out++ = '-';
        rest = -rest;
    }
    char digits[10];
    int32_t count = 0;
    do {
        digits[count++] = char((rest % 10) | 0x30);
        rest /= 10;
    } while (rest != 0);
    while (count > 0) {
        *out++ = digits[--count];
        if (count > 0 && count % 3 == 0) *out++ = ',';
    }
    *out = '\0';
}

int32_t FONT_atoi(const char* text)
{
    const char* p = text;
    bool negative = *p == '-';
    if (negative) ++p;
    // Every character counts as a digit, whatever it is; the sum wraps as
    // the 32-bit register it was kept in did.
    uint32_t value = 0;
    for (; *p; ++p)
        value = value * 10 + uint32_t(int32_t(*p) - '0');
    return int32_t(negative ? 0u - value : value);
}
