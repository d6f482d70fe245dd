// Kernel mutexes: owned by one thread at a time, taken again by their owner
// without blocking (each take needs its own release), and waited on with a
// time-out as the kernel's wait functions do.
#pragma once

#include <cstdint>

struct HostMutex; // opaque

// An unnamed mutex, owned by the calling thread when initially_owned; null
// when none can be made.
HostMutex* HOST_mutexcreate(bool initially_owned);
// Frees the mutex; no thread may wait on it any more.
void HOST_mutexclose(HostMutex* mutex);
// HOST_WAIT_OBJECT_0 once the calling thread owns the mutex, HOST_WAIT_TIMEOUT
// when ms passed first, HOST_WAIT_FAILED for a null mutex.
uint32_t HOST_mutexwait(HostMutex* mutex, uint32_t ms);
// Gives up one take; false when the calling thread does not own the mutex.
bool HOST_mutexrelease(HostMutex* mutex);
