// The records behind the placeholder playbook accessors: empty until a test
// installs formations, plays and play sets for slot 0 (offence) and 1 (defence),
// and the coach block.
#pragma once

#include <cstdint>
#include <vector>

struct PlaybookPlaceholder {
    std::vector<std::vector<uint8_t>> formations, plays, playsets;
};

extern PlaybookPlaceholder PENDING_books[2];
// The coach block PLAY_coachblock answers; it stays until another is
// installed.
extern std::vector<uint8_t> PENDING_coachblock;
// Empties both books.
void PENDING_booksreset();
