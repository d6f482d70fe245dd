// The shared formations and plays of the on-field tests.
#include "onfield_fixture.h"

namespace onfieldtest {

support::RunConfig basic_config(uint32_t seed)
{
    support::RunConfig config;
    config.seed = seed;
    config.situation.line = -20 * YARD;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        int16_t x = static_cast<int16_t>((static_cast<int32_t>(slot) - 5) * 48); // 3 yards apart
        config.formations[0].spots[slot] = {x, -16};
        config.formations[0].ids[slot] = static_cast<uint8_t>(slot < 5 ? ROLE_LT + slot : uint32_t{ROLE_WR});
        config.formations[1].spots[slot] = {x, -32};
        config.formations[1].ids[slot] = static_cast<uint8_t>(ROLE_LE + slot);
        config.plays[0].slots[slot] = {{0}};
        config.plays[1].slots[slot] = {{0}};
    }
    config.formations[0].ids[7] = ROLE_QB;
    config.formations[0].ballslot = 2;
    return config;
}

} // namespace onfieldtest
