// Locked lists (doubly linked, with head and tail sentinels and a critical
// section) and growable pointer arrays.
#pragma once

#include "host/thread.h"

#include <cstdint>

// Every listed node starts with these links.
struct ListNode {
    ListNode* next;
    ListNode* prev;
};

// The head sentinel is {first, zero} at the list's address and the tail
// sentinel {zero, last} one word further, so the first node's previous is the
// list itself and the last node's next is &zero.  Empty: first is the tail
// sentinel and last the head.  The links are only ever read through the
// sentinels (LIST_head, LIST_tail), never through these fields by name.
struct LockedList {
    ListNode* first;
    ListNode* zero; // always null
    ListNode* last;
    HostLock lock;
};

ListNode* LIST_head(LockedList* list);
ListNode* LIST_tail(LockedList* list);
ListNode* LIST_first(LockedList* list); // the tail sentinel when empty
ListNode* LIST_last(LockedList* list);  // the head sentinel when empty

// With a null list allocates the head from heap 0 (null when that fails).
LockedList* LIST_initlocked(LockedList* list);
// Releases a list head that LIST_initlocked allocated.
void LIST_freelocked(LockedList* list);

// The unlocked operations are for callers that hold the list's lock or own
// the list alone.
LockedList* LIST_addhead(LockedList* list, ListNode* node);
void LIST_addheadlocked(LockedList* list, ListNode* node);
void LIST_addtaillocked(LockedList* list, ListNode* node);
void LIST_insertbefore(ListNode* node, ListNode* added);
// Returns the node's former previous; the node keeps its own links.
ListNode* LIST_remove(ListNode* node);
ListNode* LIST_removelocked(LockedList* list, ListNode* node);
// Null when the list is empty.
ListNode* LIST_removehead(LockedList* list);
ListNode* LIST_removetail(LockedList* list);
// Unlinks every node and frees it to heap 0.
void LIST_freeall(LockedList* list);

int LIST_contains(LockedList* list, const ListNode* node);
uint32_t LIST_count(LockedList* list);
// Keys are the signed 32-bit words at key_offset of each node; ascending 0
// keeps the list in descending order.  Among equal keys a new node goes last.
void LIST_insertsorted(LockedList* list, ListNode* node, uint32_t key_offset, int ascending);
void LIST_sort(LockedList* list, uint32_t key_offset, int ascending);
// Appends every node of source to target, in order (both locks, source first).
void LIST_moveall(LockedList* source, LockedList* target);
// The first node whose n bytes at offset equal bytes.
ListNode* LIST_findbytes(LockedList* list, const void* bytes, uint32_t offset, uint32_t n);
void LIST_lock(LockedList* list);
void LIST_unlock(LockedList* list);

// A growable array of pointers in heap 0; empty slots hold null.
struct PointerArray {
    void** items;
    uint32_t slots; // slots, not stored pointers
    uint32_t step;  // growth step
};

int PTRV_init(PointerArray* array, uint32_t step);
void PTRV_free(PointerArray* array);
// Null for a null array or an index beyond the slots.
void* LIST_ptrget(const PointerArray* array, uint32_t index);
// Stores p in the first empty slot, growing by the step when there is none;
// the slot's index, or -1.
int32_t LIST_ptradd(PointerArray* array, void* p);
int PTRV_clear(PointerArray* array, uint32_t index);
