// Locked queues, locked lists and pointer arrays.
#include "platform/heap.h"
#include "platform/llist.h"
#include "platform/lqueue.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// The link must stay the first member: the helpers cast a QueueLink pointer straight to Item.
struct Item {
    QueueLink link;
    uint32_t key;
    int id;
};

// The fixture registers this with a bias of 0, so the queue sorts by the item's own key.
uint32_t item_key(const QueueLink* node, uintptr_t bias)
{
    return reinterpret_cast<const Item*>(node)->key + static_cast<uint32_t>(bias);
}

// Reads the links without taking the lock, which is enough here because the tests run on one
// thread.
std::vector<int> ids(LockedQueue& queue)
{
    std::vector<int> out;
    for (QueueLink* node = queue.head; node; node = node->next)
        out.push_back(reinterpret_cast<Item*>(node)->id);
    return out;
}

// The nodes belong to the fixture and the queue only links them, so TearDown destroys just the
// queue. Each item's id equals its index, which lets the tests state an expected order as a list
// of ids.
class Queue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LQ_init(&queue, item_key, 0), nullptr);
        for (int i = 0; i < 8; ++i)
            items[i] = Item{{nullptr}, 0, i};
    }
    void TearDown() override { LQ_destroy(&queue); }

    LockedQueue queue{};
    Item items[8];
};

// A queue made by LQ_init owns its lock, and LQ_OWNLOCK records that. A shared queue uses the same
// lock without the flag, so destroying it must not release the lock.
TEST_F(Queue, InitTakesALockAndSharedQueuesBorrowIt)
{
    EXPECT_EQ(queue.count, 0u);
    EXPECT_EQ(queue.flags, LQ_OWNLOCK);
    EXPECT_EQ(queue.head, nullptr);
    LockedQueue done{};
    EXPECT_EQ(LQ_initshared(&done, nullptr, 0, &queue), &done);
    EXPECT_EQ(done.lock, queue.lock);
    EXPECT_EQ(done.flags, 0u);
    uint32_t free_before = CS_freecount();
    LQ_destroy(&done); // a borrowed lock stays with its owner
    EXPECT_EQ(CS_freecount(), free_before);
    // The owner can still take its lock after the borrower is gone.
    EXPECT_EQ(LQ_lock(&queue), 0);
    LQ_unlock(&queue);
}

// Item 1 goes before 0, item 2 before 0 again, item 3 to the end, item 4 before 1 and item 5
// before 2, giving 4, 1, 5, 2, 0, 3. Lookups by key therefore meet the newest of equal keys first,
// and LQ_removekey with 5 takes item 5.
TEST_F(Queue, InsertSortedPutsANewNodeInFrontOfEqualKeys)
{
    const uint32_t keys[] = {5, 3, 5, 9, 3, 5};
    for (int i = 0; i < 6; ++i) {
        items[i].key = keys[i];
        LQ_insertsorted(&queue, &items[i].link);
    }
    EXPECT_EQ(ids(queue), (std::vector<int>{4, 1, 5, 2, 0, 3}));
    EXPECT_EQ(queue.tail, &items[3].link);
    EXPECT_EQ(queue.count, 6u);
    EXPECT_EQ(LQ_headkey(&queue), 3u);
    EXPECT_EQ(LQ_position(&queue, &items[2].link), 3);
    // Item 6 was never inserted, so it has no position.
    EXPECT_EQ(LQ_position(&queue, &items[6].link), -1);
    EXPECT_EQ(LQ_findkey(&queue, 9), &items[3].link);
    EXPECT_EQ(LQ_findkey(&queue, 4), nullptr);
    EXPECT_EQ(LQ_removekey(&queue, 5), &items[5].link);
    EXPECT_EQ(ids(queue), (std::vector<int>{4, 1, 2, 0, 3}));
}

TEST_F(Queue, PushPopAndTheChangedBit)
{
    EXPECT_EQ(LQ_popfront(&queue), nullptr);
    EXPECT_EQ(queue.flags & LQ_CHANGED, LQ_CHANGED); // an empty pop still counts as a change
    // With no head to ask, the key is the largest 32-bit value.
    EXPECT_EQ(LQ_headkey(&queue), 0xFFFFFFFFu);
    // Cleared by hand so that the check after the pushes proves they set the bit themselves.
    queue.flags &= ~LQ_CHANGED;

    LQ_pushback(&queue, &items[1].link);
    LQ_pushfront(&queue, &items[0].link);
    LQ_pushback(&queue, &items[2].link);
    // A null node is ignored; the order below holds just the three items.
    LQ_pushback(&queue, nullptr);
    EXPECT_EQ(ids(queue), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queue.flags & LQ_CHANGED, LQ_CHANGED);

    QueueLink* head = LQ_popfront(&queue);
    EXPECT_EQ(head, &items[0].link);
    // A popped node comes back with its link cleared, so it no longer leads into the queue.
    EXPECT_EQ(head->next, nullptr);
    EXPECT_EQ(LQ_popback(&queue), &items[2].link);
    EXPECT_EQ(queue.head, &items[1].link);
    EXPECT_EQ(queue.tail, &items[1].link);
    EXPECT_EQ(LQ_remove(&queue, &items[1].link), 1);
    // Removing a node that has already gone answers 0 and leaves the empty queue intact.
    EXPECT_EQ(LQ_remove(&queue, &items[1].link), 0);
    EXPECT_EQ(queue.head, nullptr);
    EXPECT_EQ(queue.tail, nullptr);
    EXPECT_EQ(queue.count, 0u);
}

// Accepts a node by answering nonzero; user points to the wanted id.
int accept_id(QueueLink* node, void* user)
{
    return reinterpret_cast<Item*>(node)->id == *static_cast<int*>(user);
}

TEST_F(Queue, FindRemoveAndPositions)
{
    for (int i = 0; i < 5; ++i)
        LQ_pushback(&queue, &items[i].link);
    int wanted = 3;
    EXPECT_EQ(LQ_find(&queue, accept_id, &wanted), &items[3].link);
    // Without an accept routine the first node matches.
    EXPECT_EQ(LQ_find(&queue, nullptr, nullptr), &items[0].link);

    queue.flags &= ~LQ_CHANGED;
    int missing = 42;
    EXPECT_EQ(LQ_removeif(&queue, accept_id, &missing), nullptr);
    // A search that removes nothing leaves the bit alone, unlike a pop from an empty queue.
    EXPECT_EQ(queue.flags & LQ_CHANGED, 0u);
    EXPECT_EQ(queue.count, 5u);

    EXPECT_EQ(LQ_removeif(&queue, accept_id, &wanted), &items[3].link);
    // The queue is now 0, 1, 2, 4, so index 3 is item 4 and index 4 lies past the end.
    EXPECT_EQ(LQ_at(&queue, 3), &items[4].link);
    EXPECT_EQ(LQ_at(&queue, 4), nullptr);
    EXPECT_EQ(LQ_removeat(&queue, 0), &items[0].link);
    // Two steps after item 1 in 1, 2, 4 is item 4, the tail, so the tail must move back to item 2.
    EXPECT_EQ(LQ_removeafter(&queue, &items[1].link, 2), &items[4].link);
    EXPECT_EQ(queue.tail, &items[2].link);
    // A null start counts from before the head, so one step is the first node.
    EXPECT_EQ(LQ_removeafter(&queue, nullptr, 1), &items[1].link);
    EXPECT_EQ(ids(queue), (std::vector<int>{2}));
    EXPECT_EQ(LQ_nth(&queue, 0), &items[2].link);
    EXPECT_EQ(LQ_removeunlocked(&queue, &items[2].link), 1);
    EXPECT_EQ(queue.count, 0u);
}

struct Visit {
    int stop_at; // id whose visit answers 0, -1 for none
    std::vector<int> seen;
};

// Answering nonzero lets the walk go on; 0 ends it after this node.
int visit(QueueLink* node, void* user)
{
    Visit* v = static_cast<Visit*>(user);
    int id = reinterpret_cast<Item*>(node)->id;
    v->seen.push_back(id);
    return id != v->stop_at;
}

// A walk that reaches the end answers -1, as does one over an empty queue. One that is stopped
// answers how many nodes it visited, so stopping at id 2 gives 3. The locked walk follows the same
// rule.
TEST_F(Queue, WalkResults)
{
    Visit empty{-1, {}};
    EXPECT_EQ(LQ_walk(&queue, visit, &empty), -1);

    for (int i = 0; i < 5; ++i)
        LQ_pushback(&queue, &items[i].link);
    queue.flags &= ~LQ_CHANGED;

    Visit all{-1, {}};
    EXPECT_EQ(LQ_walk(&queue, visit, &all), -1);
    EXPECT_EQ(all.seen.size(), 5u);
    // Walking only reads the queue and must not mark it as changed.
    EXPECT_EQ(queue.flags & LQ_CHANGED, 0u);

    Visit stop{2, {}};
    EXPECT_EQ(LQ_walk(&queue, visit, &stop), 3); // the stopping node is counted
    EXPECT_EQ(stop.seen, (std::vector<int>{0, 1, 2}));

    Visit locked{0, {}};
    EXPECT_EQ(LQ_walklocked(&queue, visit, &locked), 1);
    Visit locked_all{-1, {}};
    EXPECT_EQ(LQ_walklocked(&queue, visit, &locked_all), -1);
}

int remove_next(QueueLink* node, void* user)
{
    // A change made during the walk ends it: the removal sets the changed bit.
    LockedQueue* queue = static_cast<LockedQueue*>(user);
    // Called for item 1, this takes item 2 out of the queue while the walk stands just before it.
    if (reinterpret_cast<Item*>(node)->id == 1) LQ_remove(queue, node->next);
    return 1;
}

// The pushes leave the changed bit set, yet the walk gets as far as the second node: only a change
// made since it began ends it. Items 0 and 1 are visited, which gives 2, and four nodes remain.
TEST_F(Queue, WalkStopsAtAConcurrentChange)
{
    for (int i = 0; i < 5; ++i)
        LQ_pushback(&queue, &items[i].link);
    EXPECT_EQ(LQ_walk(&queue, remove_next, &queue), 2);
    EXPECT_EQ(queue.count, 4u);
    EXPECT_EQ(queue.flags & LQ_CHANGED, LQ_CHANGED);
}

// The links sit in one array, so their addresses rise with the index; inserting 2, 0, 1 must still
// end as 0, 1, 2.
TEST(QueueKeys, AddressOrderWithoutAKeyRoutine)
{
    LockedQueue queue{};
    LQ_init(&queue, nullptr, 0);
    QueueLink links[3]{};
    LQ_insertsorted(&queue, &links[2]);
    LQ_insertsorted(&queue, &links[0]);
    LQ_insertsorted(&queue, &links[1]);
    EXPECT_EQ(queue.head, &links[0]);
    EXPECT_EQ(links[0].next, &links[1]);
    EXPECT_EQ(queue.tail, &links[2]);
    LQ_destroy(&queue);
}

// ---- locked lists ---------------------------------------------------------------

struct Entry {
    // First member, because the tests cast a ListNode pointer to Entry and LIST_freeall is given
    // nodes that must also be the start of their allocations.
    ListNode node;
    int32_t key;
    int id;
};

// The sorting and searching routines find the key by its byte offset within the node's structure,
// not through a callback.
constexpr uint32_t kKeyOffset = offsetof(Entry, key);

std::vector<int> list_ids(LockedList* list)
{
    std::vector<int> out;
    // The end of a list is its tail sentinel, not null; going on past it would treat the sentinel
    // as an Entry.
    for (ListNode* n = LIST_first(list); n != LIST_tail(list); n = n->next)
        out.push_back(reinterpret_cast<Entry*>(n)->id);
    return out;
}

// Forward and backward links agree and the sentinels close both ends.
void expect_consistent(LockedList* list)
{
    ListNode* head = LIST_head(list);
    ListNode* tail = LIST_tail(list);
    EXPECT_EQ(head->prev, nullptr);
    EXPECT_EQ(tail->next, nullptr);
    // Each node must point back to the one just visited. In an empty list the loop does not run,
    // and the last node must then be the head sentinel itself.
    ListNode* prev = head;
    for (ListNode* n = LIST_first(list); n != tail; n = n->next) {
        EXPECT_EQ(n->prev, prev);
        prev = n;
    }
    EXPECT_EQ(LIST_last(list), prev);
}

TEST(List, SentinelsOfEmptyAndOneNodeLists)
{
    LockedList list;
    ASSERT_EQ(LIST_initlocked(&list), &list);
    // The list's own address serves as the head sentinel, so it has to be initialised before use
    // and must not be moved.
    EXPECT_EQ(LIST_head(&list), reinterpret_cast<ListNode*>(&list));
    EXPECT_EQ(LIST_first(&list), LIST_tail(&list));
    EXPECT_EQ(LIST_last(&list), LIST_head(&list));
    EXPECT_EQ(LIST_count(&list), 0u);
    EXPECT_EQ(LIST_removehead(&list), nullptr);
    EXPECT_EQ(LIST_removetail(&list), nullptr);
    expect_consistent(&list);

    Entry one{{nullptr, nullptr}, 1, 1};
    LIST_addtaillocked(&list, &one.node);
    EXPECT_EQ(LIST_first(&list), &one.node);
    EXPECT_EQ(LIST_last(&list), &one.node);
    EXPECT_EQ(one.node.next, LIST_tail(&list));
    EXPECT_EQ(one.node.prev, LIST_head(&list));
    EXPECT_EQ(LIST_contains(&list, &one.node), 1);
    expect_consistent(&list);

    // LIST_remove answers the node before the removed one, here the head sentinel.
    EXPECT_EQ(LIST_remove(&one.node), LIST_head(&list));
    EXPECT_EQ(LIST_first(&list), LIST_tail(&list));
    EXPECT_EQ(LIST_last(&list), LIST_head(&list));
    EXPECT_EQ(one.node.next, LIST_tail(&list)); // the removed node keeps its links
    // The links left in the removed node do not make it a member.
    EXPECT_EQ(LIST_contains(&list, &one.node), 0);
    // The list lives on the stack, so the test has only its lock to give back.
    HOST_lockdelete(&list.lock);
}

// Works with the keys 4, -2, 4, 9 and 0 for ids 0 to 4. The last argument of the sorting routines
// selects rising order with 1 and falling order with 0.
TEST(List, AddInsertRemoveAndSort)
{
    LockedList list;
    LIST_initlocked(&list);
    Entry e[5];
    const int32_t keys[] = {4, -2, 4, 9, 0};
    for (int i = 0; i < 5; ++i)
        e[i] = Entry{{nullptr, nullptr}, keys[i], i};
    EXPECT_EQ(LIST_addhead(&list, &e[1].node), &list);
    LIST_addheadlocked(&list, &e[0].node);
    LIST_addtaillocked(&list, &e[3].node);
    LIST_insertbefore(&e[3].node, &e[2].node);
    EXPECT_EQ(list_ids(&list), (std::vector<int>{0, 1, 2, 3}));
    expect_consistent(&list);

    // The list is not sorted yet; the key 0 meets the larger key 4 at once and goes to the front.
    LIST_insertsorted(&list, &e[4].node, kKeyOffset, 1); // in front of the first larger key
    EXPECT_EQ(LIST_first(&list), &e[4].node);
    EXPECT_EQ(LIST_removelocked(&list, &e[4].node), LIST_head(&list));

    LIST_sort(&list, kKeyOffset, 1);
    EXPECT_EQ(list_ids(&list), (std::vector<int>{1, 0, 2, 3})); // equal keys keep their order
    LIST_insertsorted(&list, &e[4].node, kKeyOffset, 1);
    EXPECT_EQ(list_ids(&list), (std::vector<int>{1, 4, 0, 2, 3}));
    LIST_sort(&list, kKeyOffset, 0);
    // Falling order also keeps equal keys as they stood: ids 0 and 2 both have key 4 and stay in
    // that order.
    EXPECT_EQ(list_ids(&list), (std::vector<int>{3, 0, 2, 4, 1}));
    expect_consistent(&list);

    int32_t nine = 9;
    // Compares four raw bytes at the key's offset, the full width of the key.
    EXPECT_EQ(LIST_findbytes(&list, &nine, kKeyOffset, 4), &e[3].node);
    EXPECT_EQ(LIST_removehead(&list), &e[3].node);
    EXPECT_EQ(LIST_removetail(&list), &e[1].node);

    LockedList other;
    LIST_initlocked(&other);
    LIST_addtaillocked(&other, &e[1].node);
    // The nodes 0, 2, 4 are appended behind the 1 already in the target. The source must end up as
    // a valid empty list, with its sentinels joined again.
    LIST_moveall(&list, &other);
    EXPECT_EQ(list_ids(&other), (std::vector<int>{1, 0, 2, 4}));
    EXPECT_EQ(LIST_count(&list), 0u);
    expect_consistent(&list);
    expect_consistent(&other);
    HOST_lockdelete(&list.lock);
    HOST_lockdelete(&other.lock);
}

// The 16-byte probe in SetUp stays allocated, so tests on this fixture compare used counts before
// and after instead of expecting zero.
class HeapLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(1 << 20, 256, 16);
        ASSERT_NE(MEM_alloc(0, 16), nullptr) << "heap 0 is not available";
    }
    void TearDown() override { support::heap_stop(false); }
};

TEST_F(HeapLists, AllocatedListAndFreeAll)
{
    // Given null, LIST_initlocked allocates the list itself, which LIST_freelocked has to release
    // at the end.
    LockedList* list = LIST_initlocked(nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(LIST_first(list), LIST_tail(list));
    for (int i = 0; i < 3; ++i) {
        Entry* e = static_cast<Entry*>(MEM_alloc(0, sizeof(Entry)));
        ASSERT_NE(e, nullptr);
        *e = Entry{{nullptr, nullptr}, i, i};
        LIST_addtaillocked(list, &e->node);
    }
    HeapStats before{};
    MEM_stats(&before);
    LIST_freeall(list);
    HeapStats after{};
    MEM_stats(&after);
    // Just the three entries are freed. The list stays allocated and usable, empty again.
    EXPECT_EQ(after.usedblocks, before.usedblocks - 3);
    EXPECT_EQ(LIST_first(list), LIST_tail(list));
    expect_consistent(list);
    LIST_freelocked(list);
    EXPECT_EQ(MEM_check(), nullptr);
}

// Null marks an empty slot, so it cannot be stored: adding it answers -1. An array with a step of
// 0 could not grow, and PTRV_init refuses it.
TEST_F(HeapLists, PointerArrayGrowsByItsStepAndReusesSlots)
{
    PointerArray array;
    EXPECT_EQ(PTRV_init(nullptr, 4), 0);
    EXPECT_EQ(PTRV_init(&array, 0), 0);
    ASSERT_EQ(PTRV_init(&array, 4), 1);
    EXPECT_EQ(LIST_ptrget(&array, 0), nullptr);
    EXPECT_EQ(LIST_ptradd(&array, nullptr), -1);

    int values[6];
    EXPECT_EQ(LIST_ptradd(&array, &values[0]), 0);
    EXPECT_EQ(array.slots, 4u);
    EXPECT_EQ(PTRV_clear(&array, 0), 1);
    EXPECT_EQ(LIST_ptradd(&array, &values[1]), 0); // the emptied slot is used again
    // Values 2 to 5 go to indexes 1 to 4. Index 4 needs a fifth slot, so the array grows by its
    // step from 4 to 8.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(LIST_ptradd(&array, &values[i]), i - 1);
    EXPECT_EQ(array.slots, 8u);
    EXPECT_EQ(LIST_ptrget(&array, 0), &values[1]);
    EXPECT_EQ(LIST_ptrget(&array, 4), &values[5]);
    // Index 5 exists but is empty, while index 8 is past the end; a read gives null for both.
    EXPECT_EQ(LIST_ptrget(&array, 5), nullptr);
    EXPECT_EQ(LIST_ptrget(&array, 8), nullptr);
    EXPECT_EQ(LIST_ptrget(nullptr, 0), nullptr);
    EXPECT_EQ(PTRV_clear(&array, 8), 0);
    PTRV_free(&array);
    EXPECT_EQ(array.slots, 0u);
    EXPECT_EQ(array.items, nullptr);
}

} // namespace
