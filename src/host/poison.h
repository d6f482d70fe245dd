// The address checker's marks on memory that the heap holds back.
#pragma once

#include <cstdint>

// Marks memory as not to be touched (or as usable again) for the address
// checker of a sanitizer build; nothing elsewhere.
void HOST_poison(const void* address, uint64_t bytes);
void HOST_unpoison(const void* address, uint64_t bytes);
