// Heap 0 started and destroyed around a test.
#include "support/heap_fixture.h"

#include "platform/heap.h"

#include <gtest/gtest.h>

namespace support {

void heap_start(uint32_t bytes, uint16_t blocks, uint16_t alignment)
{
    HeapConfig config = {nullptr, bytes, blocks, alignment};
    MEM_init(&config);
}

void heap_stop(bool check)
{
    if (check) {
        EXPECT_EQ(MEM_check(), nullptr);
    }
    MEM_destroy();
}

} // namespace support
