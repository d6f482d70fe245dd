// pigskinsw's ordering tables and the depth-sorted draw records: callbacks
// hung on buckets and called from the highest bucket down.
#include "softbuild/otable.h"

#include "platform/heap.h"
#include "platform/report.h"

#include <cstring>

namespace {

// Owner of the records linked in sortedlist. Null means that no depth list is running, and
// registrations are then refused.
Pool* sortedpool = nullptr;
// One list serves all tables, linked from the largest key to the smallest.
SortedDrawCallback* sortedlist = nullptr;
// A refused registration is reported once a frame.
uint32_t framecount = 0;
// Starts at a value different from framecount's 0, so a refusal before the first SW_beginframe is
// still reported.
uint32_t reportedframe = 0xFFFFFFFFu;

// The limit is shared by all messages: after a bad bucket is reported, a full sorted list in the
// same frame goes unreported.
void SW_refuse(const char* what)
{
    if (reportedframe == framecount) return;
    reportedframe = framecount;
    APP_report("%s", what);
}

// The link is read after the routine returns, so a routine must leave its own record intact.
void SW_callchain(DrawCallback* chain)
{
    for (DrawCallback* at = chain; at; at = at->next)
        at->routine(at->object);
}

} // namespace

SoftOrderingTable* SW_createotable(uint32_t buckets)
{
    auto* table = static_cast<SoftOrderingTable*>(MEM_alloc(0, sizeof(SoftOrderingTable)));
    if (!table) return nullptr;
    std::memset(table, 0, sizeof *table);
    // The head array has a fixed 32 places, so a request for 40 buckets gives 32.
    table->buckets = buckets < SW_MAXBUCKETS ? buckets : SW_MAXBUCKETS;
    return table;
}

void SW_destroyotable(SoftOrderingTable* table)
{
    if (table) MEM_free(0, table);
}

// Only the heads are emptied; the bucket count stays, and the callback records are not given back
// here.
void SW_cleartable(SoftOrderingTable* table)
{
    if (table) std::memset(table->heads, 0, sizeof table->heads);
}

// Drawing leaves the chains in place, so a second call without SW_cleartable runs them again,
// while the sorted records need pending set anew.
void SW_drawtable(SoftOrderingTable* table)
{
    if (!table) return;
    uint32_t n = table->buckets;
    // The comparison uses the value before the decrement: with 32 buckets this visits 31 down to
    // 18, and with 18 or fewer none.
    for (uint32_t bucket = n; bucket-- > SW_SORTEDBUCKET + 1;)
        SW_callchain(table->heads[bucket]);
    uint32_t below = n;
    if (n > SW_SORTEDBUCKET) {
        for (SortedDrawCallback* at = sortedlist; at; at = at->next) {
            if (!at->pending) continue;
            // Cleared before the call, so a routine that sets it again leaves the record pending
            // for a later draw.
            at->pending = 0;
            at->routine(at->object);
        }
        // The rest then starts at bucket 16, passing over head 17; a table of 10 buckets skips
        // this branch and runs 9 down to 0.
        below = SW_SORTEDBUCKET;
    }
    for (uint32_t bucket = below; bucket-- > 0;)
        SW_callchain(table->heads[bucket]);
}

// The shared code's names for the viewports' tables.
OrderingTable* RENDER_createotable(uint32_t buckets, uint32_t)
{
    return SW_ordering(SW_createotable(buckets));
}

void RENDER_destroyotable(OrderingTable* table)
{
    SW_destroyotable(SW_table(table));
}

// This program's tables have no layers.
void RENDER_setlayer(OrderingTable*, uint32_t, uint32_t, uint32_t) {}

DrawCallback* RENDER_adddrawcallback(OrderingTable* table, void (*routine)(void* object), void* object, uint32_t bucket)
{
    SoftOrderingTable* soft = SW_table(table);
    if (!soft || !routine) return nullptr;
    // A bucket past the table or the sorted list's own bucket would draw
    // nothing or write past the heads: the object is not drawn.
    if (bucket >= soft->buckets || (bucket == SW_SORTEDBUCKET && soft->buckets > SW_SORTEDBUCKET)) {
        SW_refuse("RENDER_adddrawcallback - BAD BUCKET\n");
        return nullptr;
    }
    DrawCallback* record = RENDER_takecallback();
    if (!record) return nullptr;
    record->routine = routine;
    record->object = object;
    // New records go to the front, so within one bucket the last registered is drawn first.
    record->next = soft->heads[bucket];
    soft->heads[bucket] = record;
    return record;
}

// Any earlier list is dropped first, so record pointers from before this call must no longer be
// used.
void SW_initdepthlist()
{
    SW_freedepthlist();
    sortedpool = MEM_poolcreate(0, SW_SORTEDRECORDS, sizeof(SortedDrawCallback));
}

void SW_freedepthlist()
{
    if (sortedpool) MEM_pooldestroy(sortedpool);
    sortedpool = nullptr;
    sortedlist = nullptr;
}

SortedDrawCallback* SW_adddepthcallback(void (*routine)(void* object), void* object, int16_t key)
{
    auto* record = sortedpool ? static_cast<SortedDrawCallback*>(MEM_pooltake(sortedpool)) : nullptr;
    if (!record) {
        SW_refuse("SW_adddepthcallback - TOO MANY SORTED RECORDS\n");
        return nullptr;
    }
    *record = {routine, object, nullptr, key, 0};
    SortedDrawCallback** at = &sortedlist;
    // Passing equal keys puts a newcomer behind them: 5 added to 9, 5, 2 lands between 5 and 2.
    // Its pending word starts at 0, so it is not drawn until that is set.
    while (*at && (*at)->key >= key)
        at = &(*at)->next;
    record->next = *at;
    *at = record;
    return record;
}

void SW_removedepthcallback(SortedDrawCallback* record)
{
    if (!record) return;
    for (SortedDrawCallback** at = &sortedlist; *at; at = &(*at)->next) {
        if (*at == record) {
            *at = record->next;
            break;
        }
    }
    // After SW_freedepthlist there is no pool and the list is empty, so a late removal does
    // nothing.
    if (sortedpool) MEM_poolgive(sortedpool, record);
}

void SW_sortdepthlist(SoftOrderingTable* table)
{
    // Bubble passes over at most 80 records; equal keys keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (SortedDrawCallback** at = &sortedlist; *at && (*at)->next; at = &(*at)->next) {
            SortedDrawCallback* a = *at;
            SortedDrawCallback* b = a->next;
            // The strict comparison leaves equal keys alone, which also lets the passes end. Keys
            // 3, 7, 5 become 7, 5, 3 in one pass, and a second pass without a swap stops the loop.
            if (a->key < b->key) {
                a->next = b->next;
                b->next = a;
                *at = b;
                swapped = true;
            }
        }
    }
    // The records are reached through the shared list and not through this head, which
    // SW_drawtable passes over.
    if (table && table->buckets > SW_SORTEDBUCKET) table->heads[SW_SORTEDBUCKET] = nullptr;
}

void SW_beginframe()
{
    framecount++;
}

SortedDrawCallback* SW_depthlist()
{
    return sortedlist;
}
