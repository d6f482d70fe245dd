// The keyboard helpers of text entry and the controller screens: the display
// name of a key, the character a key types, and newly pressed keys.
#include "input/device.h"
#include "input/keymap.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns keyboard codes into text in two ways: the character a key types and the name shown for the
// key. The character path tries the letter rows, then the digit strings, then a switch; the name
// path tries digits, then letters, then a search of the name table. Shift is read in CTRL_keychar
// alone and handed down as a flag, so the helpers depend on nothing but their arguments and the
// constant tables.
struct KeyName {
    uint8_t code;
    const char* name;
};

// Letters and digits are absent because CTRL_keyname answers them before it searches here. No code
// occurs twice, so the order of the entries does not affect the result.
const KeyName KEYNAMES[] = {
    {1, "ESCAPE"},       {12, "MINUS"},
    {13, "EQUALS"},      {14, "BACKSPACE"},
    {15, "TAB"},         {26, "L BRACKET"},
    {27, "R BRACKET"},   {28, "RETURN"},
    {29, "LEFT CTRL"},   {39, "SEMICOLON"},
    {40, "APOSTROPHE"},  {41, "GRAVE"},
    {42, "LEFT SHFT"},   {43, "BACKSLASH"},
    {51, "COMMA"},       {52, "PERIOD"},
    {53, "SLASH"},       {54, "RIGHT SHFT"},
    {55, "MULTIPLY"},    {56, "LEFT ALT"},
    {57, "SPACE"},       {58, "CAPITAL"},
    {59, "F1"},          {60, "F2"},
    {61, "F3"},          {62, "F4"},
    {63, "F5"},          {64, "F6"},
    {65, "F7"},          {66, "F8"},
    {67, "F9"},          {68, "F10"},
    {69, "NUMLOCK"},     {70, "SCROLL"},
    {71, "NUMPAD 7"},    {72, "NUMPAD 8"},
    {73, "NUMPAD 9"},    {74, "SUBTRACT"},
    {75, "NUMPAD 4"},    {76, "NUMPAD 5"},
    {77, "NUMPAD 6"},    {78, "ADD"},
    {79, "NUMPAD 1"},    {80, "NUMPAD 2"},
    {81, "NUMPAD 3"},    {82, "NUMPAD 0"},
    {83, "DECIMAL"},     {87, "F11"},
    {88, "F12"},         {100, "F13"},
    {101, "F14"},        {102, "F15"},
    {146, "COLON"},      {147, "UNDERLINE"},
    {151, "UNLABELED"},  {156, "NUM ENTER"},
    {157, "RIGHT CTRL"}, {179, "NUMPAD COMMA"},
    {181, "DIVIDE"},     {183, "SYSRQ"},
    {184, "RIGHT ALT"},  {199, "HOME"},
    {200, "UP"},         {201, "PGUP"},
    {203, "LEFT"},       {205, "RIGHT"},
    {207, "END"},        {208, "DOWN"},
    {209, "PGDN"},       {210, "INSERT"},
    {211, "DELETE"},     {219, "LEFT WIN"},
    {220, "RIGHT WIN"},  {221, "APPMENU"},
    {255, "NONE"},
};

// The letter keys in code order, from their first code: the three rows.
struct LetterRow {
    uint8_t first;
    const char* letters;
};
// Codes rise by one along a row, so code minus first is the index: 18 - 16 = 2 gives 'E'. The
// codes between the rows, such as 26 to 29, belong to other keys.
const LetterRow LETTERS[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

// Both strings are indexed by code - 2 and must stay in step: code 2 is '1' or '!', code 11 is '0'
// or ')'.
const char DIGITS[] = "1234567890";
const char SHIFTEDDIGITS[] = "!@#$%^&*()";

// The letter of a letter key, or 0.
char letter(uint32_t code)
{
    for (const LetterRow& row : LETTERS) {
        uint32_t length = static_cast<uint32_t>(std::strlen(row.letters));
        if (code >= row.first && code < row.first + length) return row.letters[code - row.first];
    }
    return 0;
}

// The character of a key with or without shift; 0xFF when it types none.
uint32_t character(uint32_t code, bool shift)
{
    // Letters come out as capitals with or without shift, since the rows hold nothing else.
    if (char c = letter(code)) return static_cast<uint8_t>(c);
    if (code >= 2 && code <= 11) return static_cast<uint8_t>((shift ? SHIFTEDDIGITS : DIGITS)[code - 2]);
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 7;
    case 12:
    case 74:
        return '-';
    case 13:
        return '=';
    case 14:
    case 211:
        return 8;
    case 15:
        return 9;
    case 26:
        return shift ? '{' : '[';
    case 27:
        return shift ? '}' : ']';
    case 28:
    case 156:
        return 13;
    case 40:
        return shift ? '"' : '\'';
    case 51:
        return shift ? '<' : ',';
    case 52:
        return shift ? '>' : '.';
    case 53:
        return shift ? '?' : '/';
    case 55:
        return '*';
    case 57:
        return ' ';
    // The numpad digits ignore shift, and num lock is not consulted.
    case 71:
        return '7';
    case 72:
        return '8';
    case 73:
        return '9';
    case 75:
        return '4';
    case 76:
        return '5';
    case 77:
        return '6';
    case 78:
        return '+';
    case 79:
        return '1';
    case 80:
        return '2';
    case 81:
        return '3';
    case 82:
        return '0';
    case 83:
        return '.';
    case 147:
        return '_';
    default:
        return 0xFF;
    }
}

} // namespace

uint32_t CTRL_keychar(uint32_t code)
{
    int32_t shift = CTRL_shiftstate(static_cast<uint32_t>(CTRL_keyboarddevice));
    // The character fills the low byte and the shift state starts at bit 8: 'A' (0x41) with a
    // state of 1 gives 0x141. Callers that want just the character must mask with 0xFF.
    return character(code, shift != 0) | static_cast<uint32_t>(shift) << 8;
}

void CTRL_keyname(uint32_t code, char* buffer)
{
    // An unknown code leaves this empty string as the answer.
    buffer[0] = 0;
    if (code >= 2 && code <= 11) {
        // The mask drops the shift state that CTRL_keychar packs above the character.
        buffer[0] = static_cast<char>(CTRL_keychar(code) & 0xFF);
        buffer[1] = 0;
        return;
    }
    if (char c = letter(code)) {
        buffer[0] = c;
        buffer[1] = 0;
        return;
    }
    for (const KeyName& entry : KEYNAMES) {
        if (entry.code != code) continue;
        // The buffer must have room for CTRL_KEYNAMEBYTES; a longer name would be cut, still with
        // its closing zero.
        std::snprintf(buffer, CTRL_KEYNAMEBYTES, "%s", entry.name);
        return;
    }
}

uint32_t CTRL_nextkeydown(uint32_t start)
{
    return CTRL_keyscan(static_cast<uint32_t>(CTRL_keyboarddevice), start, nullptr, 1);
}
