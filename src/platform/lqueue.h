// Locked queues: singly linked queues of caller-owned nodes under their own or
// a shared critical section, optionally kept in key order.
#pragma once

#include "platform/thrd.h"

#include <cstdint>

// Every queued node starts with this link.
struct QueueLink {
    QueueLink* next;
};

// The key of a node; the queue's user word is passed along.
using QueueKeyRoutine = uint32_t (*)(const QueueLink* node, uintptr_t user);
// Predicates and visitors answer non-zero to accept a node or to go on.
using QueuePredicate = int (*)(QueueLink* node, void* user);

constexpr uint32_t LQ_CHANGED = 1u << 0; // set by every insertion, removal and pop
constexpr uint32_t LQ_OWNLOCK = 1u << 1; // the queue owns its lock

struct LockedQueue {
    uint32_t count;
    uint32_t flags;
    QueueLink* head;
    QueueLink* tail;
    QueueKeyRoutine key;
    uintptr_t user;
    CriticalSection* lock;
};

// Returns the queue's new lock (null when the pool is out of memory).
CriticalSection* LQ_init(LockedQueue* queue, QueueKeyRoutine key, uintptr_t user);
// The queue uses the other queue's lock, so both change together.
LockedQueue* LQ_initshared(LockedQueue* queue, QueueKeyRoutine key, uintptr_t user, LockedQueue* other);
void LQ_destroy(LockedQueue* queue);

void LQ_pushfront(LockedQueue* queue, QueueLink* node);
void LQ_pushback(LockedQueue* queue, QueueLink* node);
// In front of the first node whose key is at least the new node's key.
void LQ_insertsorted(LockedQueue* queue, QueueLink* node);
QueueLink* LQ_popfront(LockedQueue* queue);
QueueLink* LQ_popback(LockedQueue* queue);
int LQ_remove(LockedQueue* queue, QueueLink* node);
// With a null predicate, the head.
QueueLink* LQ_find(LockedQueue* queue, QueuePredicate predicate, void* user);
QueueLink* LQ_removeif(LockedQueue* queue, QueuePredicate predicate, void* user);

// Visits nodes from the head until a visitor answers 0.  -1 when every node
// was visited and none stopped the walk, else the nodes visited (the walk also
// ends early when another thread changes the queue).  LQ_walk visits without
// holding the lock; LQ_walklocked holds it throughout.
int LQ_walk(LockedQueue* queue, QueuePredicate visitor, void* user);
int LQ_walklocked(LockedQueue* queue, QueuePredicate visitor, void* user);

int LQ_lock(LockedQueue* queue);
void LQ_unlock(LockedQueue* queue);

// The n-th node from the head (0 = the head), or null.
QueueLink* LQ_at(LockedQueue* queue, uint32_t n);
QueueLink* LQ_removeat(LockedQueue* queue, uint32_t n);
// Unlinks the n-th node after link (1 = the node right after it; a null link
// stands in front of the head).
QueueLink* LQ_removeafter(LockedQueue* queue, QueueLink* link, uint32_t n);
// For queues kept in key order: the node's index (-1 when absent), the node
// with exactly that key, and its removal.
int32_t LQ_position(LockedQueue* queue, QueueLink* node);
QueueLink* LQ_findkey(LockedQueue* queue, uint32_t key);
QueueLink* LQ_removekey(LockedQueue* queue, uint32_t key);
// The head's key, 0xFFFFFFFF when the queue is empty.
uint32_t LQ_headkey(LockedQueue* queue);

// For callers that hold the queue's lock already.
QueueLink* LQ_nth(LockedQueue* queue, uint32_t n);
int LQ_removeunlocked(LockedQueue* queue, QueueLink* node);
