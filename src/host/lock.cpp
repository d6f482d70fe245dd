// Host recursive locks, the stand-ins for critical sections.
#include "host/thread.h"

#include <new>

// Builds a recursive lock in storage the caller owns and destroys it there without freeing it.
// Null is ignored, and trying it reports failure.
void HOST_lockinit(HostLock* lock)
{
    if (lock) new (lock) HostLock;
}

void HOST_lockdelete(HostLock* lock)
{
    if (lock) lock->~HostLock();
}

void HOST_lockenter(HostLock* lock)
{
    if (lock) lock->mutex.lock();
}

bool HOST_locktry(HostLock* lock)
{
    return lock && lock->mutex.try_lock();
}

void HOST_lockleave(HostLock* lock)
{
    if (lock) lock->mutex.unlock();
}
