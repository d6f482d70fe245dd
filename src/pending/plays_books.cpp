// Placeholder until the playbooks are built: the book accessors answer,
// bounds-checked, from the records a test installs (PENDING_books).
#include "pending/plays_books.h"
#include "plays/records.h"

// Formation, play and play set lookups share one helper, which picks a list of the slot's book and
// answers a view of the stored bytes, so replacing or resetting the records invalidates spans
// handed out earlier.
PlaybookPlaceholder PENDING_books[2];
std::vector<uint8_t> PENDING_coachblock;

namespace {
ByteSpan record(int32_t slot, const std::vector<std::vector<uint8_t>> PlaybookPlaceholder::*list, int32_t index)
{
    if (slot < 0 || slot > 1 || index < 0) return {};
    const auto& records = PENDING_books[slot].*list;
    // An index equal to the size is already past the end: with three records, 3 gives an empty
    // span.
    if (static_cast<size_t>(index) >= records.size()) return {};
    return {records[index].data(), records[index].size()};
}
} // namespace

void PENDING_booksreset()
{
    PENDING_books[0] = {};
    PENDING_books[1] = {};
}

ByteSpan PLAY_getformation(int32_t slot, int32_t index)
{
    return record(slot, &PlaybookPlaceholder::formations, index);
}

ByteSpan PLAY_getplay(int32_t slot, int32_t word)
{
    // The low 13 bits pick the play, so 0x2005 reads record 5.
    return record(slot, &PlaybookPlaceholder::plays, word & 0x1FFF);
}

uint32_t PLAY_playcount(int32_t slot)
{
    return slot == 0 || slot == 1 ? static_cast<uint32_t>(PENDING_books[slot].plays.size()) : 0;
}

ByteSpan PLAY_getplayset(int32_t slot, int32_t set)
{
    return record(slot, &PlaybookPlaceholder::playsets, set);
}

int32_t PLAY_formationunflagged(int32_t slot, int32_t index)
{
    // Kind 0x41 gives 0, kind 0x01 gives 1.
    return (PLAY_formationkind(PLAY_getformation(slot, index)) & 0x40) == 0 ? 1 : 0;
}

ByteSpan PLAY_coachblock()
{
    return {PENDING_coachblock.data(), PENDING_coachblock.size()};
}
