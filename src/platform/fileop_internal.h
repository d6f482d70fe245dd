// What the FILE_ layer's files share: the device records, the operation pool,
// the archive list, and finding an operation by its id.
#pragma once

#include "platform/fileop.h"
#include "platform/lqueue.h"
#include "platform/thrd.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

struct FileDevice {
    std::atomic<uint8_t> running; // set by the thread while it runs
    ThreadRecord thread;
    FileOp* current; // the operation the thread carries out
    LockedQueue pending;
    LockedQueue done;      // shares the pending queue's lock
    EventHandle work;      // auto-reset: something to look at
    CriticalSection* lock; // held by FILE_atomic
    uint32_t serial;
    uint32_t level;   // only operations this urgent or more start; 255: all
    uint32_t calling; // the id whose completion routine runs now, or 0
    bool ready;       // the queues exist

    // The end of every operation, and the thread's start and end, are
    // announced here; waiters test their condition under waitlock, so no
    // announcement is missed.
    std::mutex waitlock;
    std::condition_variable opdone;
};

struct FileSystem {
    bool started;
    std::atomic<bool> stop;
    FileOp* ops;
    uint32_t opcount;
    uint32_t opbytes;
    FileDevice* devices;
    uint32_t devicebytes;
    LockedQueue pool; // free operations; its lock is also the device-start lock
    LockedList* archives;
    CriticalSection* archiveidlock;
    int32_t nextarchive;
    uint32_t startingdevice; // handed to a device thread as it starts
};

extern FileSystem FILE_system;

// Where an operation is: not found, pending, running or done.
enum class FileWhere { none, pending, running, done };

// The device of an id whose queues exist, or null.
FileDevice* FILE_deviceof(uint32_t id);
// Finds an operation on its device; the caller holds the device's queue lock.
FileOp* FILE_findop(FileDevice* device, uint32_t id, FileWhere* where);

// The status of an operation for a waiter: 0 also while the completion
// routine of a done operation still runs (on another thread than its device's).
int32_t FILE_settledstatus(uint32_t id);

// Carries out one operation on its device thread.
void FILE_execute(FileOp* op);
// The result of a completed operation by its type.
int32_t FILE_result(FileOp* op);

// Takes a record off the archive list and closes it (shutdown).
void FILE_dropallarchives();
