// The records behind the placeholder playbook accessors: empty until a test
// installs formations, plays and play sets for slot 0 (offence) and 1 (defence).
#pragma once

#include <cstdint>
#include <vector>

struct PlaybookPlaceholder {
    std::vector<std::vector<uint8_t>> formations, plays, playsets;
};

extern PlaybookPlaceholder PENDING_books[2];
// Empties both books.
void PENDING_booksreset();
