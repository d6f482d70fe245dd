// The menus' small formatters and lookups: heights, texts cut to a width,
// values scaled by their magnitude, backs, controller slots and portraits.
#include "frontend/helpers.h"
#include "game/team.h"
#include "graphics/font.h"
#include "input/ctrl.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t INCHESAFOOT = 12;
constexpr uint32_t PORTRAITWORD = 33; // of a player record

// The position codes of the backs: the offence's backs and receivers, the
// defence's backs.
bool backposition(uint8_t code)
{
    return code <= 9 || code == 21 || code == 22;
}

} // namespace

char* FE_heighttext(int32_t inches, char* buffer)
{
    std::sprintf(buffer, "%d'%d\"", inches / INCHESAFOOT, inches % INCHESAFOOT);
    return buffer;
}

char* FE_fittext(char* text, int32_t width, int32_t font)
{
    size_t length = std::strlen(text);
    while (length > 1 && FONT_textwidth(font, text) > width)
        text[--length] = 0;
    return text;
}

int32_t FE_scalebymagnitude(int32_t value, int32_t kind)
{
    if (kind != 2 && kind != 5) return 0;
    int64_t divisor = value < 9 ? 10 : value < 99 ? 100 : value < 999 ? 1000 : value < 9999 ? 10000 : 100000;
    return static_cast<int32_t>(int64_t{value} * 65536 / divisor);
}

int32_t FE_isbackposition(int32_t side, int32_t rosterslot)
{
    if (side < 0 || side > 1 || rosterslot < 0 || rosterslot >= static_cast<int32_t>(TEAM_ROSTER)) return 0;
    uint8_t code = GAME_teams[side].players[rosterslot][PLAYER_POSITION] & PLAYER_POSITIONMASK;
    return backposition(code) ? 1 : 0;
}

int32_t FE_firstslotwith(uint32_t mask)
{
    for (int32_t slot = 0; slot < CTRL_slotcount && slot < static_cast<int32_t>(CTRL_SLOTS); slot++)
        if (CTRL_slots[slot].state & mask) return slot;
    return 0;
}

int32_t FE_playerportrait(const uint8_t* player)
{
    int32_t word = player[PORTRAITWORD] | player[PORTRAITWORD + 1] << 8;
    return word != 0 ? word - 1 : player[PORTRAITWORD] << 8 | player[0];
}

int32_t FE_playerbyte(const uint8_t* player)
{
    return player[0];
}
