// The window's key messages: DirectInput key codes to virtual-key codes, and
// the message each key change posts to the program window.
#include "host/keymsg.h"

#include "host/window.h"

#include <atomic>

namespace {

constexpr uint32_t kLAlt = 56;
constexpr uint32_t kRAlt = 184;
constexpr uint32_t kF10 = 68;
constexpr uint32_t kVkMenu = 0x12;

// Held Alt keys: bit 0 the left one, bit 1 the right one.
std::atomic<uint32_t> g_alt{0};

struct KeyVirtual {
    uint8_t code;
    uint8_t vk;
};

// The keys that have a virtual-key code: the letters and digits are their
// characters; the number pad reads as with Num Lock on.
constexpr KeyVirtual kVirtual[] = {
    {1, 0x1B},   {12, 0xBD},  {13, 0xBB},  {14, 0x08},  {15, 0x09},  {26, 0xDB},  {27, 0xDD},  {28, 0x0D},  {29, 0x11},
    {39, 0xBA},  {40, 0xDE},  {41, 0xC0},  {42, 0x10},  {43, 0xDC},  {51, 0xBC},  {52, 0xBE},  {53, 0xBF},  {54, 0x10},
    {55, 0x6A},  {56, 0x12},  {57, 0x20},  {58, 0x14},  {69, 0x90},  {70, 0x91},  {71, 0x67},  {72, 0x68},  {73, 0x69},
    {74, 0x6D},  {75, 0x64},  {76, 0x65},  {77, 0x66},  {78, 0x6B},  {79, 0x61},  {80, 0x62},  {81, 0x63},  {82, 0x60},
    {83, 0x6E},  {86, 0xE2},  {87, 0x7A},  {88, 0x7B},  {100, 0x7C}, {101, 0x7D}, {102, 0x7E}, {112, 0x15}, {121, 0x1C},
    {123, 0x1D}, {156, 0x0D}, {157, 0x11}, {181, 0x6F}, {183, 0x2C}, {184, 0x12}, {197, 0x13}, {199, 0x24}, {200, 0x26},
    {201, 0x21}, {203, 0x25}, {205, 0x27}, {207, 0x23}, {208, 0x28}, {209, 0x22}, {210, 0x2D}, {211, 0x2E}, {219, 0x5B},
    {220, 0x5C}, {221, 0x5D},
};

// The letter rows of the keyboard by their first code.
constexpr struct {
    uint8_t first;
    const char* letters;
} kLetterRows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

uint32_t altbit(uint32_t code)
{
    return code == kLAlt ? 1u : code == kRAlt ? 2u : 0u;
}

} // namespace

uint32_t HOST_keyvirtual(uint32_t code)
{
    if (code >= 2 && code <= 10) return '1' + (code - 2);
    if (code == 11) return '0';
    for (const auto& row : kLetterRows)
        for (uint32_t i = 0; row.letters[i]; ++i)
            if (code == row.first + i) return static_cast<uint8_t>(row.letters[i]);
    if (code >= 59 && code <= 67) return 0x70 + (code - 59); // F1..F9
    if (code == kF10) return 0x79;
    for (const KeyVirtual& key : kVirtual)
        if (key.code == code) return key.vk;
    return 0;
}

bool HOST_keymessagefor(uint32_t code, bool down, uint32_t* message, intptr_t* lparam)
{
    uint32_t vk = HOST_keyvirtual(code);
    if (vk == 0) return false;
    bool alt = g_alt.load() != 0 || (down && vk == kVkMenu);
    bool sys = alt || code == kF10;
    if (down)
        *message = sys ? HOST_WM_SYSKEYDOWN : HOST_WM_KEYDOWN;
    else
        *message = sys ? HOST_WM_SYSKEYUP : HOST_WM_KEYUP;
    // Repeat count 1, scan code, extended key, Alt held, previous state and
    // transition (set on a release).
    uint32_t bits = 1 | (code & 0x7F) << 16 | (code & 0x80) << 17 | (alt ? 1u : 0u) << 29;
    if (!down) bits |= 3u << 30;
    *lparam = static_cast<intptr_t>(static_cast<int32_t>(bits));
    return true;
}

void HOST_keymessage(uint32_t code, bool down)
{
    uint32_t message = 0;
    intptr_t lparam = 0;
    bool known = HOST_keymessagefor(code, down, &message, &lparam);
    if (uint32_t bit = altbit(code)) {
        if (down)
            g_alt |= bit;
        else
            g_alt &= ~bit;
    }
    if (!known) return;
    if (HostWindow* window = HOST_mainwindow()) HOST_windowpost(window, message, HOST_keyvirtual(code), lparam);
}

void HOST_keymessagereset()
{
    g_alt = 0;
}
