// Page memory from the kernel's mappings, and the machine's memory size.
#include "host/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_LEAKCHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HOST_LEAKCHECKED 1
#endif
#endif
#ifdef HOST_LEAKCHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::mutex g_pagelock;
std::map<void*, size_t> g_reservations; // address -> mapped length, so a free needs only the address
std::atomic<uint64_t> g_physical_override{0};

// The leak checker of the sanitizer builds looks for pointers in the C
// library's heap, the stacks and the globals, not in mappings of the program's
// own.  The pages are shown to it, so that what they point to counts as in use
// while they are mapped: the heaps and the file table built on them hold host
// records, such as the files still open when a fatal error ends a run.
void pages_mapped([[maybe_unused]] void* address, [[maybe_unused]] size_t length)
{
#ifdef HOST_LEAKCHECKED
    __lsan_register_root_region(address, length);
#endif
}

void pages_unmapped([[maybe_unused]] void* address, [[maybe_unused]] size_t length)
{
#ifdef HOST_LEAKCHECKED
    __lsan_unregister_root_region(address, length);
#endif
}

} // namespace

uint32_t HOST_pagesize()
{
    static const uint32_t size = [] {
        long bytes = sysconf(_SC_PAGESIZE);
        return bytes > 0 ? static_cast<uint32_t>(bytes) : 4096u;
    }();
    return size;
}

void* HOST_pagealloc(size_t bytes)
{
    if (bytes == 0) return nullptr;
    size_t page = HOST_pagesize();
    if (bytes > SIZE_MAX - (page - 1)) return nullptr;
    size_t length = (bytes + page - 1) / page * page;
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return nullptr;
    std::lock_guard<std::mutex> hold(g_pagelock);
    g_reservations[address] = length;
    pages_mapped(address, length);
    return address;
}

void HOST_pagefree(void* address)
{
    if (!address) return;
    size_t length = 0;
    {
        std::lock_guard<std::mutex> hold(g_pagelock);
        auto found = g_reservations.find(address);
        if (found == g_reservations.end()) return; // not the start of a reservation: nothing to release
        length = found->second;
        g_reservations.erase(found);
        pages_unmapped(address, length);
    }
    munmap(address, length);
}

uint64_t HOST_physicalmemory()
{
    uint64_t forced = g_physical_override.load();
    if (forced) return forced;
    long pages = sysconf(_SC_PHYS_PAGES);
    if (pages <= 0) return 0;
    return static_cast<uint64_t>(pages) * HOST_pagesize();
}

void HOST_setphysicalmemory(uint64_t bytes)
{
    g_physical_override.store(bytes);
}
