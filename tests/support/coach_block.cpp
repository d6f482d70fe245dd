// Installing coach blocks and play sets into the playbooks.
#include "support/coach_block.h"

#include "support/books.h"

namespace support {

void install_coachblock(const std::vector<uint8_t>& block)
{
    install_coachbytes(block);
}

void install_playset(int32_t book, uint32_t set, const std::vector<std::pair<uint16_t, uint8_t>>& entries)
{
    // Copies, because install_books overwrites the kept descriptions.
    PlaybookDesc books[2] = {installed_book(0), installed_book(1)};
    for (PlaybookDesc& b : books)
        if (b.formations.empty()) b = book_of({}, {});
    auto& sets = books[book & 1].playsets;
    // Set 3 of a book with one set grows the list to 4, leaving sets 1 and 2 empty; a set already
    // there is replaced.
    if (sets.size() <= set) sets.resize(set + 1);
    sets[set] = entries;
    install_books(books[0], books[1]);
}

} // namespace support
