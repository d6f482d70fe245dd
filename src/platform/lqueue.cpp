// Locked queues: every change runs under the queue's critical section and
// sets the changed bit, which lets an unlocked walk notice concurrent changes.
#include "platform/lqueue.h"

#include <atomic>

namespace {

// Links and flags are read without the lock by LQ_walk, so every access goes
// through atomic references.
QueueLink* lq_next(QueueLink* node)
{
    // Relaxed order makes each single access whole but orders nothing around it; code that needs
    // several fields to agree must hold the lock.
    return std::atomic_ref<QueueLink*>(node->next).load(std::memory_order_relaxed);
}

void lq_setnext(QueueLink* node, QueueLink* next)
{
    std::atomic_ref<QueueLink*>(node->next).store(next, std::memory_order_relaxed);
}

uint32_t lq_flags(LockedQueue* queue)
{
    return std::atomic_ref<uint32_t>(queue->flags).load(std::memory_order_relaxed);
}

// An atomic or, because the changed bit shares its word with LQ_OWNLOCK and LQ_walk may set it
// without the lock; a plain read and write back could lose the other side's bit.
void lq_setbits(LockedQueue* queue, uint32_t bits)
{
    std::atomic_ref<uint32_t>(queue->flags).fetch_or(bits, std::memory_order_relaxed);
}

void lq_clearbits(LockedQueue* queue, uint32_t bits)
{
    std::atomic_ref<uint32_t>(queue->flags).fetch_and(~bits, std::memory_order_relaxed);
}

// Keeps the lock pointer it entered, so the same section is left at the end of the scope. Some
// holders call functions that hold again, as LQ_walklocked does with LQ_walk, so the section must
// let its owner enter it twice.
class QueueHold {
public:
    explicit QueueHold(LockedQueue* queue) : lock_(queue->lock) { CS_enter(lock_); }
    ~QueueHold() { CS_leave(lock_); }
    QueueHold(const QueueHold&) = delete;
    QueueHold& operator=(const QueueHold&) = delete;

private:
    CriticalSection* lock_;
};

// Without a key routine a queue is ordered by the nodes' addresses.
uint32_t lq_addresskey(const QueueLink* node, uintptr_t)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node));
}

uint32_t lq_key(LockedQueue* queue, const QueueLink* node)
{
    return queue->key(node, queue->user);
}

// Links node after prev (null: at the head).
void lq_link(LockedQueue* queue, QueueLink* prev, QueueLink* node)
{
    QueueLink* next = prev ? lq_next(prev) : queue->head;
    lq_setnext(node, next);
    if (prev)
        lq_setnext(prev, node);
    else
        queue->head = node;
    if (!next) queue->tail = node;
    ++queue->count;
    lq_setbits(queue, LQ_CHANGED);
}

// Unlinks node, which follows prev (null: node is the head).
void lq_unlink(LockedQueue* queue, QueueLink* prev, QueueLink* node)
{
    QueueLink* next = lq_next(node);
    if (prev)
        lq_setnext(prev, next);
    else
        queue->head = next;
    if (queue->tail == node) queue->tail = prev;
    --queue->count;
    lq_setbits(queue, LQ_CHANGED);
}

// The node in front of node, and whether node is in the queue at all.
bool lq_findprev(LockedQueue* queue, QueueLink* node, QueueLink** prev)
{
    QueueLink* before = nullptr;
    for (QueueLink* cur = queue->head; cur; cur = lq_next(cur)) {
        if (cur == node) {
            *prev = before;
            return true;
        }
        before = cur;
    }
    return false;
}

QueueLink* lq_findunlocked(LockedQueue* queue, QueuePredicate predicate, void* user, QueueLink** prev)
{
    QueueLink* before = nullptr;
    for (QueueLink* cur = queue->head; cur; cur = lq_next(cur)) {
        if (!predicate || predicate(cur, user)) {
            *prev = before;
            return cur;
        }
        before = cur;
    }
    return nullptr;
}

// The n-th node after start (null start: in front of the head), with the node
// before it.
QueueLink* lq_after(LockedQueue* queue, QueueLink* start, uint32_t n, QueueLink** prev)
{
    QueueLink* before = start;
    QueueLink* cur = start ? lq_next(start) : queue->head;
    for (uint32_t i = 1; cur && i < n; ++i) {
        before = cur;
        cur = lq_next(cur);
    }
    *prev = before;
    return n == 0 ? nullptr : cur;
}

// In a key-ordered queue: the first node whose key is at least key.
QueueLink* lq_seekkey(LockedQueue* queue, uint32_t key, QueueLink** prev)
{
    QueueLink* before = nullptr;
    QueueLink* cur = queue->head;
    while (cur && lq_key(queue, cur) < key) {
        before = cur;
        cur = lq_next(cur);
    }
    *prev = before;
    return cur;
}

} // namespace

CriticalSection* LQ_init(LockedQueue* queue, QueueKeyRoutine key, uintptr_t user)
{
    queue->count = 0;
    queue->flags = LQ_OWNLOCK;
    queue->head = nullptr;
    queue->tail = nullptr;
    queue->key = key ? key : lq_addresskey;
    queue->user = user;
    queue->lock = CS_take();
    return queue->lock;
}

// LQ_OWNLOCK stays clear, so LQ_destroy won't give the lock back here. The lock belongs to the
// queue that took it, and that queue must be destroyed only when the sharers are done.
LockedQueue* LQ_initshared(LockedQueue* queue, QueueKeyRoutine key, uintptr_t user, LockedQueue* other)
{
    queue->count = 0;
    queue->flags = 0;
    queue->head = nullptr;
    queue->tail = nullptr;
    queue->key = key ? key : lq_addresskey;
    queue->user = user;
    queue->lock = other ? other->lock : nullptr;
    return queue;
}

// Nodes still queued are left alone. Clearing the bit and the pointer keeps a second call from
// giving the lock back twice.
void LQ_destroy(LockedQueue* queue)
{
    if (lq_flags(queue) & LQ_OWNLOCK) CS_give(queue->lock);
    lq_clearbits(queue, LQ_OWNLOCK);
    queue->lock = nullptr;
}

void LQ_pushfront(LockedQueue* queue, QueueLink* node)
{
    if (!node) return;
    QueueHold hold(queue);
    lq_link(queue, nullptr, node);
}

void LQ_pushback(LockedQueue* queue, QueueLink* node)
{
    if (!node) return;
    QueueHold hold(queue);
    lq_link(queue, queue->tail, node);
}

// A new node goes in front of those with the same key, so equal keys stand newest first. The key
// is read through the queue's routine, so node must have its key fields set before the call.
void LQ_insertsorted(LockedQueue* queue, QueueLink* node)
{
    if (!node) return;
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    lq_seekkey(queue, lq_key(queue, node), &prev);
    lq_link(queue, prev, node);
}

QueueLink* LQ_popfront(LockedQueue* queue)
{
    QueueHold hold(queue);
    // Set even when the queue turns out to be empty, so an attempted pop also ends a walk in
    // progress.
    lq_setbits(queue, LQ_CHANGED);
    QueueLink* node = queue->head;
    if (!node) return nullptr;
    lq_unlink(queue, nullptr, node);
    lq_setnext(node, nullptr);
    return node;
}

// Has to search the whole queue for the node before the tail, so its cost grows with the count,
// unlike LQ_popfront.
QueueLink* LQ_popback(LockedQueue* queue)
{
    QueueHold hold(queue);
    lq_setbits(queue, LQ_CHANGED);
    QueueLink* node = queue->tail;
    QueueLink* prev = nullptr;
    if (!node || !lq_findprev(queue, node, &prev)) return nullptr;
    lq_unlink(queue, prev, node);
    lq_setnext(node, nullptr);
    return node;
}

int LQ_remove(LockedQueue* queue, QueueLink* node)
{
    if (!node) return 0;
    QueueHold hold(queue);
    return LQ_removeunlocked(queue, node);
}

QueueLink* LQ_find(LockedQueue* queue, QueuePredicate predicate, void* user)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    return lq_findunlocked(queue, predicate, user, &prev);
}

// The predicate runs under the lock, so finding and unlinking are one step for other threads. The
// node returned still carries its old link.
QueueLink* LQ_removeif(LockedQueue* queue, QueuePredicate predicate, void* user)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    QueueLink* node = lq_findunlocked(queue, predicate, user, &prev);
    if (node) lq_unlink(queue, prev, node);
    return node;
}

// The changed bit is the only stop signal, raised by a change to the queue or by a visitor's 0.
// With three nodes, a 0 at the second gives 2 and a 0 at the third gives 3; if all are accepted
// the result is -1, as for an empty queue.
int LQ_walk(LockedQueue* queue, QueuePredicate visitor, void* user)
{
    uint32_t remembered;
    QueueLink* node;
    {
        QueueHold hold(queue);
        // The earlier bit is saved because the walk must start with it clear, and it is put back
        // at the end. An outer walk of the same queue whose visitor changes the queue and then
        // starts this one therefore still sees the change.
        remembered = lq_flags(queue) & LQ_CHANGED;
        lq_clearbits(queue, LQ_CHANGED);
        node = queue->head;
    }
    int visited = 0;
    // The link is read after the visitor returns and before the bit is tested, so a visitor may
    // unlink its node but the node's memory must stay readable until then.
    for (; node && !(lq_flags(queue) & LQ_CHANGED); node = lq_next(node)) {
        if (visitor(node, user) == 0) lq_setbits(queue, LQ_CHANGED);
        ++visited;
    }
    QueueHold hold(queue);
    uint32_t changed = lq_flags(queue) & LQ_CHANGED;
    lq_setbits(queue, remembered);
    return changed ? visited : -1;
}

// Other threads are kept out, but a visitor that changes the queue itself still sets the bit and
// ends the walk.
int LQ_walklocked(LockedQueue* queue, QueuePredicate visitor, void* user)
{
    QueueHold hold(queue);
    return LQ_walk(queue, visitor, user);
}

int LQ_lock(LockedQueue* queue)
{
    CS_enter(queue->lock);
    return 0;
}

void LQ_unlock(LockedQueue* queue)
{
    CS_leave(queue->lock);
}

// The lock is released on return, so another thread may unlink the node at once. Callers that need
// it to stay queued use LQ_lock with LQ_nth.
QueueLink* LQ_at(LockedQueue* queue, uint32_t n)
{
    QueueHold hold(queue);
    return LQ_nth(queue, n);
}

QueueLink* LQ_removeat(LockedQueue* queue, uint32_t n)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    QueueLink* node = lq_after(queue, nullptr, n + 1, &prev);
    if (node) lq_unlink(queue, prev, node);
    return node;
}

QueueLink* LQ_removeafter(LockedQueue* queue, QueueLink* link, uint32_t n)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    // Confirms that link is still queued before its next pointer is followed. The prev found here
    // is then replaced by lq_after, which starts from link itself.
    if (link && !lq_findprev(queue, link, &prev)) return nullptr;
    QueueLink* node = lq_after(queue, link, n, &prev);
    if (node) lq_unlink(queue, prev, node);
    return node;
}

int32_t LQ_position(LockedQueue* queue, QueueLink* node)
{
    if (!node) return -1;
    QueueHold hold(queue);
    uint32_t key = lq_key(queue, node);
    int32_t index = 0;
    for (QueueLink* cur = queue->head; cur; cur = lq_next(cur), ++index) {
        if (cur == node) return index;
        // Past this key the node can't follow in an ordered queue. Nodes with an equal key don't
        // end the scan, as the one sought may stand behind them.
        if (lq_key(queue, cur) > key) break;
    }
    return -1;
}

QueueLink* LQ_findkey(LockedQueue* queue, uint32_t key)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    QueueLink* node = lq_seekkey(queue, key, &prev);
    // lq_seekkey may stop at a larger key: with 10 and 30, a search for 20 lands on 30, which this
    // test turns into null. Among equal keys the one nearest the head is returned.
    return node && lq_key(queue, node) == key ? node : nullptr;
}

QueueLink* LQ_removekey(LockedQueue* queue, uint32_t key)
{
    QueueHold hold(queue);
    QueueLink* prev = nullptr;
    QueueLink* node = lq_seekkey(queue, key, &prev);
    if (!node || lq_key(queue, node) != key) return nullptr;
    lq_unlink(queue, prev, node);
    return node;
}

// A head whose own key is 0xFFFFFFFF gives the same answer as an empty queue.
uint32_t LQ_headkey(LockedQueue* queue)
{
    QueueHold hold(queue);
    return queue->head ? lq_key(queue, queue->head) : 0xFFFFFFFFu;
}

QueueLink* LQ_nth(LockedQueue* queue, uint32_t n)
{
    QueueLink* prev = nullptr;
    // The count of lq_after starts in front of the head, hence n + 1: index 0 becomes the first
    // node after that place. The largest n wraps to 0, which gives null.
    return lq_after(queue, nullptr, n + 1, &prev);
}

// Confirms by a scan that the node is queued, so a node that isn't in this queue gives 0 and
// changes nothing.
int LQ_removeunlocked(LockedQueue* queue, QueueLink* node)
{
    QueueLink* prev = nullptr;
    if (!node || !lq_findprev(queue, node, &prev)) return 0;
    lq_unlink(queue, prev, node);
    return 1;
}
