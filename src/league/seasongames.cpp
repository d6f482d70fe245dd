// The week's line scores and the state machine that reveals a simulated
// game quarter by quarter.
#include "frontend/frontend.h"
#include "game/state.h"
#include "league/quicksim.h"
#include "league/seasonint.h"
#include "platform/bytes.h"
#include "platform/mode.h"

uint8_t SEAS_linescores[SEAS_WEEKSLOTS][SEAS_LINEBYTES] = {};

namespace {

// During an on-field game the game's copy of the week is stepped; its team
// records are in use, so a due game is not simulated then.
bool ingame()
{
    return GAME_moderecord.mode != FE_mode && SEAS_weekgames() != nullptr;
}

uint8_t* steppedslot(uint32_t slot)
{
    if (ingame()) return SEAS_weekgames() + SEAS_SLOTBYTES * slot;
    return SEAS_weekslot(SEAS_week(), slot);
}

void addpoints(uint8_t* slot, uint32_t period, uint32_t index)
{
    const uint8_t* row = SEAS_linescores[index];
    // Scores are single bytes: they stop at 255.
    uint32_t home = slot[SLOT_HOMESCORE] + row[2 * period];
    uint32_t visitors = slot[SLOT_VISITORSCORE] + row[2 * period + 1];
    slot[SLOT_HOMESCORE] = static_cast<uint8_t>(home > 255 ? 255 : home);
    slot[SLOT_VISITORSCORE] = static_cast<uint8_t>(visitors > 255 ? 255 : visitors);
}

} // namespace

uint8_t SEAS_slotflag(uint32_t slot, uint32_t side, uint32_t period)
{
    if (slot >= SEAS_WEEKSLOTS || period > 4 || side > 1) return 1;
    return SEAS_linescores[slot][2 * period + (1 - side)];
}

void SEAS_primeweek()
{
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++) {
        const uint8_t* slot = SEAS_weekslot(SEAS_week(), s);
        if (!slot || slot[SLOT_HOME] == SLOT_NOTEAM || (slot[SLOT_STATE] & 0x0F) == 0) continue;
        for (uint8_t& b : SEAS_linescores[s])
            b = 1;
    }
}

void SEAS_stepgame(uint32_t index)
{
    if (index >= SEAS_WEEKSLOTS) return;
    uint8_t* slot = steppedslot(index);
    if (!slot || slot[SLOT_USER] != 0) return;
    uint8_t kind = slot[SLOT_STATE] & 0xF0;
    uint8_t state = slot[SLOT_STATE] & 0x0F;
    switch (state) {
    case 1:
        if (ingame()) return;
        GAME_state.quarterlength = static_cast<int16_t>(BYTES_le16(SEAS_record + SEAS_QUARTERAT));
        QSIM_playgame(slot, SEAS_linescores[index]);
        state = 2;
        break;
    case 2:
    case 3:
    case 4:
        addpoints(slot, state - 2u, index);
        state++;
        break;
    case 5:
        addpoints(slot, 3, index);
        state = slot[SLOT_HOMESCORE] != slot[SLOT_VISITORSCORE] ? 7 : 6;
        break;
    case 6:
        addpoints(slot, 4, index);
        state = 7;
        break;
    default:
        return;
    }
    slot[SLOT_STATE] = static_cast<uint8_t>(kind | state);
}

void SEAS_stepallgames()
{
    for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++)
        SEAS_stepgame(s);
}
