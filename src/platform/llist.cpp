// Locked lists with head and tail sentinels, and growable pointer arrays.
#include "platform/llist.h"

#include "platform/heap.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Holds the list's lock for one scope, so every return path of a locked function releases it. It
// can't be copied, because a copy would leave the lock a second time.
class ListHold {
public:
    explicit ListHold(LockedList* list) : list_(list) { HOST_lockenter(&list_->lock); }
    ~ListHold() { HOST_lockleave(&list_->lock); }
    ListHold(const ListHold&) = delete;
    ListHold& operator=(const ListHold&) = delete;

private:
    LockedList* list_;
};

// Only the sentinels are rewritten. Nodes that were listed keep their links, which LIST_sort
// relies on to go on walking the old chain after this call.
void list_makeempty(LockedList* list)
{
    ListNode* head = LIST_head(list);
    ListNode* tail = LIST_tail(list);
    head->next = tail;
    tail->next = nullptr; // the zero word, shared by both sentinels
    tail->prev = head;
}

// Needs no special case for an empty list or for either end, because the sentinels are written
// like ordinary nodes. In an empty list prev is the head and next the tail, so the last two stores
// set the list's last and first fields.
void list_linkafter(ListNode* prev, ListNode* node)
{
    ListNode* next = prev->next;
    node->next = next;
    node->prev = prev;
    next->prev = node;
    prev->next = node;
}

// Copied bytewise because key_offset is any byte offset the caller picks, so the word may be
// unaligned. The node must extend at least four bytes past that offset.
int32_t list_key(const ListNode* node, uint32_t offset)
{
    int32_t key;
    std::memcpy(&key, reinterpret_cast<const unsigned char*>(node) + offset, sizeof(key));
    return key;
}

void list_insertsorted(LockedList* list, ListNode* node, uint32_t offset, int ascending)
{
    int32_t key = list_key(node, offset);
    ListNode* tail = LIST_tail(list);
    ListNode* cur = LIST_first(list);
    // Equal keys are stepped over in both directions, which puts the new node behind them.
    // Ascending 1, 3, 3, 5 with a new 3 stops at 5 and links in front of it; if no key stops the
    // scan, cur is the tail sentinel and the node goes last.
    while (cur != tail && (ascending ? list_key(cur, offset) <= key : list_key(cur, offset) >= key))
        cur = cur->next;
    LIST_insertbefore(cur, node);
}

} // namespace

ListNode* LIST_head(LockedList* list)
{
    return reinterpret_cast<ListNode*>(list);
}

ListNode* LIST_tail(LockedList* list)
{
    return reinterpret_cast<ListNode*>(reinterpret_cast<unsigned char*>(list) + offsetof(LockedList, zero));
}

ListNode* LIST_first(LockedList* list)
{
    return LIST_head(list)->next;
}

ListNode* LIST_last(LockedList* list)
{
    return LIST_tail(list)->prev;
}

// A caller's own list is set up in place, and its old contents are overwritten without being read.
LockedList* LIST_initlocked(LockedList* list)
{
    if (!list) {
        void* block = MEM_alloc(0, sizeof(LockedList));
        if (!block) return nullptr;
        list = static_cast<LockedList*>(block);
    }
    HOST_lockinit(&list->lock);
    list_makeempty(list);
    return list;
}

void LIST_freelocked(LockedList* list)
{
    if (!list) return;
    // LIST_freeall takes and releases the lock itself, so the lock may be deleted only after it
    // has returned.
    LIST_freeall(list);
    HOST_lockdelete(&list->lock);
    MEM_free(0, list);
}

LockedList* LIST_addhead(LockedList* list, ListNode* node)
{
    list_linkafter(LIST_head(list), node);
    return list;
}

void LIST_addheadlocked(LockedList* list, ListNode* node)
{
    ListHold hold(list);
    list_linkafter(LIST_head(list), node);
}

void LIST_addtaillocked(LockedList* list, ListNode* node)
{
    ListHold hold(list);
    list_linkafter(LIST_last(list), node);
}

// Works in front of the tail sentinel too, which appends; list_insertsorted depends on that. The
// head sentinel can't be passed, since its prev is the shared zero word.
void LIST_insertbefore(ListNode* node, ListNode* added)
{
    list_linkafter(node->prev, added);
}

// Needs no list, because the neighbours, sentinels included, are reached through the node's own
// links. The node must be listed at the time of the call, since those links are followed
// unchecked.
ListNode* LIST_remove(ListNode* node)
{
    ListNode* prev = node->prev;
    prev->next = node->next;
    node->next->prev = prev;
    return prev;
}

// The list serves only to choose the lock; whether node belongs to it isn't checked.
ListNode* LIST_removelocked(LockedList* list, ListNode* node)
{
    ListHold hold(list);
    return LIST_remove(node);
}

ListNode* LIST_removehead(LockedList* list)
{
    ListHold hold(list);
    ListNode* node = LIST_first(list);
    // On an empty list first is the tail sentinel, which lies inside the list itself and must
    // never be handed out as a node.
    if (node == LIST_tail(list)) return nullptr;
    LIST_remove(node);
    return node;
}

ListNode* LIST_removetail(LockedList* list)
{
    ListHold hold(list);
    ListNode* node = LIST_last(list);
    if (node == LIST_head(list)) return nullptr;
    LIST_remove(node);
    return node;
}

void LIST_freeall(LockedList* list)
{
    ListHold hold(list);
    ListNode* tail = LIST_tail(list);
    ListNode* node = LIST_first(list);
    while (node != tail) {
        // Read before the free, because the link lies inside the block being released.
        ListNode* next = node->next;
        MEM_free(0, node);
        node = next;
    }
    list_makeempty(list);
}

// Compares addresses only and never reads through node, so a pointer that isn't listed just gives
// 0.
int LIST_contains(LockedList* list, const ListNode* node)
{
    ListHold hold(list);
    ListNode* tail = LIST_tail(list);
    for (ListNode* cur = LIST_first(list); cur != tail; cur = cur->next)
        if (cur == node) return 1;
    return 0;
}

uint32_t LIST_count(LockedList* list)
{
    ListHold hold(list);
    ListNode* tail = LIST_tail(list);
    uint32_t count = 0;
    for (ListNode* cur = LIST_first(list); cur != tail; cur = cur->next)
        ++count;
    return count;
}

void LIST_insertsorted(LockedList* list, ListNode* node, uint32_t key_offset, int ascending)
{
    ListHold hold(list);
    list_insertsorted(list, node, key_offset, ascending);
}

// An insertion sort that relinks the nodes without allocating. Nodes are taken in their old order
// and equal keys go last, so equal keys keep their order. Each insertion scans from the head, so a
// list already in order costs the most steps.
void LIST_sort(LockedList* list, uint32_t key_offset, int ascending)
{
    ListHold hold(list);
    ListNode* tail = LIST_tail(list);
    ListNode* node = LIST_first(list);
    // Emptied only after the first node is saved. The old last node still points at the tail
    // sentinel, whose address doesn't change, so the loop below ends there.
    list_makeempty(list);
    while (node != tail) {
        ListNode* next = node->next;
        list_insertsorted(list, node, key_offset, ascending);
        node = next;
    }
}

void LIST_moveall(LockedList* source, LockedList* target)
{
    // Moving a list onto itself has to stop here, because the loop would relink the chain it is
    // walking and the final reset would then drop every node.
    if (source == target) return;
    ListHold hold_source(source);
    ListHold hold_target(target);
    ListNode* tail = LIST_tail(source);
    ListNode* node = LIST_first(source);
    while (node != tail) {
        ListNode* next = node->next;
        list_linkafter(LIST_last(target), node);
        node = next;
    }
    list_makeempty(source);
}

// With n = 0 any first node matches. Each node passed must be readable up to offset + n.
ListNode* LIST_findbytes(LockedList* list, const void* bytes, uint32_t offset, uint32_t n)
{
    ListHold hold(list);
    ListNode* tail = LIST_tail(list);
    for (ListNode* cur = LIST_first(list); cur != tail; cur = cur->next)
        if (std::memcmp(reinterpret_cast<const unsigned char*>(cur) + offset, bytes, n) == 0) return cur;
    return nullptr;
}

void LIST_lock(LockedList* list)
{
    HOST_lockenter(&list->lock);
}

void LIST_unlock(LockedList* list)
{
    HOST_lockleave(&list->lock);
}

// ---- pointer arrays -------------------------------------------------------------

int PTRV_init(PointerArray* array, uint32_t step)
{
    if (!array || step == 0) return 0;
    array->items = nullptr;
    array->slots = 0;
    array->step = step;
    return 1;
}

// Frees the slot table, not the objects its pointers refer to. The step is kept, so LIST_ptradd
// can fill the array again.
void PTRV_free(PointerArray* array)
{
    if (!array) return;
    MEM_free(0, array->items);
    array->items = nullptr;
    array->slots = 0;
}

void* LIST_ptrget(const PointerArray* array, uint32_t index)
{
    if (!array || index >= array->slots) return nullptr;
    return array->items[index];
}

int32_t LIST_ptradd(PointerArray* array, void* p)
{
    // A null pointer can't be stored, since null marks a slot as empty.
    if (!array || !p) return -1;
    for (uint32_t i = 0; i < array->slots; ++i) {
        if (!array->items[i]) {
            array->items[i] = p;
            return static_cast<int32_t>(i);
        }
    }
    // Computed in 64 bits so the limits below see the true sizes: the index must fit the int32_t
    // result and the byte count the 32-bit allocation size. With 4 full slots and step 4, the
    // table grows to 8, p goes to index 4 and slots 5 to 7 stay null.
    uint64_t slots = static_cast<uint64_t>(array->slots) + array->step;
    uint64_t bytes = slots * sizeof(void*);
    if (array->step == 0 || slots > 0x7FFFFFFF || bytes > 0xFFFFFFFFu) return -1;
    void** items = static_cast<void**>(MEM_alloc(0, static_cast<uint32_t>(bytes)));
    if (!items) return -1;
    std::memset(items, 0, static_cast<size_t>(bytes));
    if (array->slots) std::memcpy(items, array->items, array->slots * sizeof(void*));
    // The old table goes only after its copy is made, so a failed allocation above leaves the
    // array as it was. Growth moves the table, so a saved items pointer doesn't survive an add,
    // while indexes do.
    MEM_free(0, array->items);
    uint32_t index = array->slots;
    array->items = items;
    array->slots = static_cast<uint32_t>(slots);
    array->items[index] = p;
    return static_cast<int32_t>(index);
}

// The other entries keep their indexes, and the emptied slot can be taken again by a later
// LIST_ptradd. The object pointed to isn't freed.
int PTRV_clear(PointerArray* array, uint32_t index)
{
    if (!array || index >= array->slots) return 0;
    array->items[index] = nullptr;
    return 1;
}
