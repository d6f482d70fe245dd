// Installing coach blocks and play sets into the playbooks.
#include "support/coach_block.h"

#include "onfield/playcall.h"
#include "pending/plays_books.h"

namespace support {

void install_coachblock(const std::vector<uint8_t>& block)
{
    PENDING_coachblock = block;
    CAI_init();
}

void install_playset(int32_t book, uint32_t set, const std::vector<std::pair<uint16_t, uint8_t>>& entries)
{
    auto& sets = PENDING_books[book & 1].playsets;
    if (sets.size() <= set) sets.resize(set + 1);
    sets[set] = write_playset(entries);
}

} // namespace support
