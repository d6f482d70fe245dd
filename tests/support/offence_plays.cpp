// The run and pass plays of a computer offence.
#include "support/offence_plays.h"

#include "game/state.h"
#include "onfield/actor.h"

namespace support {

RunConfig offence_formation(uint32_t seed)
{
    // Positions are 16.16 fixed point with 16 units to the yard. Formation spots are whole units
    // that spot_position() scales by 0x10000, so a y of -16 is one yard behind the line.
    constexpr int32_t YARD = 0x100000;
    RunConfig config;
    config.seed = seed;
    config.situation.line = -20 * YARD;
    FormationLayout& o = config.formations[0];
    for (uint32_t slot = 0; slot < 5; ++slot) {
        o.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 2) * 36), -16};
        o.ids[slot] = static_cast<uint8_t>(ROLE_LT + slot);
    }
    o.spots[OFFENCE_QB] = {0, -40};
    o.ids[OFFENCE_QB] = ROLE_QB;
    o.spots[OFFENCE_BACK] = {16, -72};
    o.ids[OFFENCE_BACK] = ROLE_HB;
    const int16_t wide[4] = {-320, -240, 240, 320};
    // These fill slots 7 to 10, which puts OFFENCE_WIDE at x 240 and OFFENCE_WIDER at x 320.
    for (uint32_t i = 0; i < 4; ++i) {
        o.spots[7 + i] = {wide[i], -16};
        o.ids[7 + i] = ROLE_WR;
    }
    o.ballslot = 2;
    FormationLayout& d = config.formations[1];
    // spot_position() subtracts the defence's spots, so negative y lies beyond the line: -160 is
    // 10 yards off and -256, for slots 2, 5 and 8, is 16.
    for (uint32_t slot = 0; slot < 11; ++slot) {
        d.spots[slot] = {static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 64),
                         static_cast<int16_t>(-160 - 48 * static_cast<int32_t>(slot % 3))};
        d.ids[slot] = static_cast<uint8_t>(ROLE_LE + slot);
    }
    // No order list is left empty: snap() replaces a player's queue only when his list has
    // entries, and otherwise keeps what the re-plan gave him.
    for (uint32_t slot = 0; slot < 11; ++slot) {
        config.plays[0].slots[slot] = {{0}};
        config.plays[1].slots[slot] = {{0}};
        config.orders[0][slot] = {{0, {0, 0, 0}}};
        config.orders[1][slot] = {{18, {0, 0, 0}}};
    }
    config.snapslot = OFFENCE_QB;
    config.penaltylevels = {{2, 0}, {14, 0}};
    config.maxticks = 900;
    config.ticksafterend = 30;
    return config;
}

RunConfig offence_runplay(uint32_t seed)
{
    RunConfig config = offence_formation(seed);
    // The quarterback waits for the back, hands off and steps back out of
    // his way; the back runs 3 yards at the hole and then carries on his own.
    config.orders[0][OFFENCE_QB] = {{1, {2, 0, 0}}, {11, {OFFENCE_BACK, 0, 0}}, {42, {3, 0, 0}}};
    // Distances in these orders are in quarter yards, so 12 is the 3 yards.
    config.orders[0][OFFENCE_BACK] = {{10, {12, 8, 0}}, {9, {0, 0, 0}}};
    config.callflags = PLAY_RUNPLAY;
    config.hole = OFFENCE_HOLE;
    return config;
}

RunConfig offence_passplay(uint32_t seed)
{
    RunConfig config = offence_formation(seed);
    // The low four bits hold the receiver's field slot, giving 0x19 and 0x1A, so they must match
    // the slots given routes below.
    config.plays[0].receivers[0] = 0x10 | OFFENCE_WIDE;
    config.plays[0].receivers[1] = 0x10 | OFFENCE_WIDER;
    config.orders[0][OFFENCE_QB] = {{19, {0, 0, 0}}};
    config.orders[0][OFFENCE_WIDE] = {{29, {40, 0, 0}}};
    config.orders[0][OFFENCE_WIDER] = {{10, {48, 0, 0}}};
    config.orders[0][OFFENCE_BACK] = {{16, {8, 32, 0}}};
    config.callflags = PLAY_PASSPLAY;
    return config;
}

} // namespace support
