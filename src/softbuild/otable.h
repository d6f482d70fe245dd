// pigskinsw's ordering tables: buckets of draw callbacks only (no packets,
// no layers), drawn from the highest bucket down, with the depth-sorted draw
// records of models and figures walked at bucket 17.
#pragma once

#include "graphics/framepool.h"
#include "graphics/ordertable.h"

#include <cstdint>

constexpr uint32_t SW_MAXBUCKETS = 32;
constexpr uint32_t SW_SORTEDBUCKET = 17;
constexpr uint32_t SW_SORTEDRECORDS = 80;

// This program's ordering table, the record behind every OrderingTable
// pointer of the shared code: that name stays a declared one here (the other
// program defines it with its layers and packet buckets), and the pointers
// are converted with SW_table and SW_ordering.
struct SoftOrderingTable {
    uint32_t buckets;
    DrawCallback* heads[SW_MAXBUCKETS];
};

struct SortedDrawCallback {
    void (*routine)(void* object);
    void* object;
    SortedDrawCallback* next;
    int16_t key;
    uint16_t pending;
};

inline SoftOrderingTable* SW_table(OrderingTable* table)
{
    return reinterpret_cast<SoftOrderingTable*>(table);
}
// The shared code's pointer to this table.
inline OrderingTable* SW_ordering(SoftOrderingTable* table)
{
    return reinterpret_cast<OrderingTable*>(table);
}

// A table of min(buckets, 32) buckets, all empty; null without memory.
SoftOrderingTable* SW_createotable(uint32_t buckets);
void SW_destroyotable(SoftOrderingTable* table);
void SW_cleartable(SoftOrderingTable* table);
// Calls the chains from the highest bucket down, the pending sorted records
// at bucket 17 of a table of 18 buckets or more.
void SW_drawtable(SoftOrderingTable* table);

void SW_initdepthlist();
void SW_freedepthlist();
// A record inserted after every record whose key is not smaller; null, with
// a report, when all 80 are taken.
SortedDrawCallback* SW_adddepthcallback(void (*routine)(void* object), void* object, int16_t key);
void SW_removedepthcallback(SortedDrawCallback* record);
// Re-sorts the list, largest key first (equal keys keep their order), and
// hangs it at bucket 17 of the table when one is given.
void SW_sortdepthlist(SoftOrderingTable* table);
// Starts a frame: refusals are reported again, once.
void SW_beginframe();
// The head of the depth-sorted list.
SortedDrawCallback* SW_depthlist();
