// The address checker's poisoning of memory the heap holds back, where the
// build has the checker.
#include "host/poison.h"

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#define ASAN_UNPOISON_MEMORY_REGION(p, n) ((void)(p), (void)(n))
#endif

void HOST_poison(const void* address, uint64_t bytes)
{
    ASAN_POISON_MEMORY_REGION(address, bytes);
}

void HOST_unpoison(const void* address, uint64_t bytes)
{
    ASAN_UNPOISON_MEMORY_REGION(address, bytes);
}
