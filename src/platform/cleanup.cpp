// The cleanup registry: routines that give back what the program holds outside
// its memory, kept apart from the game heap so they survive its corruption.
#include "platform/crash.h"
#include "platform/crashint.h"

#include <cstdlib>

namespace {

// The registry's private heap: pages of records, growing by one page when all
// are taken.  Records are never given back to the C library until the heap is
// destroyed, so the hard shutdown can drop records without calling free().
constexpr uint32_t PAGE_BYTES = 4096;
constexpr uint32_t RECORDS_PER_PAGE = (PAGE_BYTES - sizeof(void*)) / sizeof(CleanupRecord);
constexpr uint32_t MAX_PAGES = 16;

struct RecordPage {
    RecordPage* next;
    CleanupRecord records[RECORDS_PER_PAGE];
};

RecordPage* pages = nullptr;
uint32_t pagecount = 0;
CleanupRecord* spare = nullptr; // free records, linked through next

bool heapalive = false;

CleanupRecord* takerecord()
{
    if (!heapalive) return nullptr;
    if (!spare) {
        if (pagecount >= MAX_PAGES) return nullptr;
        RecordPage* page = static_cast<RecordPage*>(std::calloc(1, sizeof(RecordPage)));
        if (!page) return nullptr;
        page->next = pages;
        pages = page;
        pagecount++;
        for (CleanupRecord& r : page->records) {
            r.next = spare;
            spare = &r;
        }
    }
    CleanupRecord* r = spare;
    spare = r->next;
    return r;
}

void destroyheap()
{
    while (pages) {
        RecordPage* next = pages->next;
        std::free(pages);
        pages = next;
    }
    pagecount = 0;
    spare = nullptr;
    heapalive = false;
}

} // namespace

CleanupRecord* CLEAN_list = nullptr;

void CLEAN_giverecord(CleanupRecord* record)
{
    record->next = spare;
    spare = record;
}

void CLEAN_init()
{
    CRASH_reset();
    destroyheap();
    CLEAN_list = nullptr;
    CRASH_openlog();
    heapalive = true;
}

void CLEAN_shutdown()
{
    CLEAN_list = nullptr;
    destroyheap();
    CRASH_closelog();
}

CleanupRecord* CLEAN_add(uint32_t key, CleanupRoutine routine)
{
    CleanupRecord* r = takerecord();
    if (!r) return nullptr;
    r->key = key;
    r->routine = routine;
    r->next = CLEAN_list;
    CLEAN_list = r;
    return r;
}

void CLEAN_remove(uint32_t key)
{
    for (CleanupRecord** at = &CLEAN_list; *at; at = &(*at)->next) {
        if ((*at)->key == key) {
            CleanupRecord* r = *at;
            *at = r->next;
            CLEAN_giverecord(r);
            return;
        }
    }
}

const char* CLEAN_keyname(uint32_t key)
{
    static const char* const names[] = {"mempc", "task", "hardmgr", "fio", "resource", "bram", "joy", "debug"};
    return key >= 1 && key <= 8 ? names[key - 1] : "unknown";
}
