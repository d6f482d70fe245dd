// Page memory and the machine's memory size.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t HOST_pagesize();

// Reserves and commits whole pages, zero-filled; null when none are left.
void* HOST_pagealloc(size_t bytes);
// Releases a whole reservation made by HOST_pagealloc.
void HOST_pagefree(void* address);

// Physical memory in bytes (real, or the value set for tests; 0 restores).
uint64_t HOST_physicalmemory();
void HOST_setphysicalmemory(uint64_t bytes);
