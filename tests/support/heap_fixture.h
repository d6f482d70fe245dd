// Heap 0 around one test: started with the test's size, block count and
// alignment, destroyed at its end (with its invariants checked when asked).
#pragma once

#include <cstdint>

namespace support {

void heap_start(uint32_t bytes = 4 << 20, uint16_t blocks = 1024, uint16_t alignment = 8);
// With check, a broken heap fails the test before it is destroyed.
void heap_stop(bool check);

} // namespace support
