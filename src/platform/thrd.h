// Threads, events and the critical-section pool: the thin layer over the
// host's thread services that every worker thread of the program goes through.
#pragma once

#include "host/thread.h"

#include <cstdint>

using ThreadRoutine = uint32_t (*)(void* self); // receives its own address

struct ThreadRecord {
    HostThread* handle;
    uint32_t stack_size; // 0 = default
    int32_t level;       // -3..3
    uint32_t zero;
    uint32_t id;
};

// Stands for any thread in THRD_iscurrent.
#define THRD_ANY (reinterpret_cast<const ThreadRecord*>(static_cast<intptr_t>(-1)))

int THRD_start(ThreadRoutine routine, uint32_t stack_size, int32_t level, uint32_t ignored, ThreadRecord* record);
int THRD_startwith(uint32_t (*routine)(void* value), void* value, uint32_t stack_size, int32_t level, uint32_t ignored,
                   ThreadRecord* record);
int THRD_iscurrent(const ThreadRecord* record);
void THRD_sleep(uint32_t ms);
uint32_t THRD_lasterror();
void THRD_setlasterror(uint32_t code);
void THRD_kill(ThreadRecord* record);
int32_t THRD_getlevel(const ThreadRecord* record);
void THRD_sleepticks(uint32_t ticks);
[[noreturn]] void THRD_exit();
// The host priority for a level; levels outside -3..3 give normal.
int THRD_prioritylevel(int32_t level);

using EventHandle = HostEvent*;

EventHandle EVT_create();
EventHandle EVT_createmanual();
void EVT_set(EventHandle event);
void EVT_setrec(const ThreadRecord* record, EventHandle event);
void EVT_pulse(EventHandle event);
void EVT_setclose(EventHandle event);
uint32_t EVT_wait(EventHandle event);
void EVT_close(EventHandle event);
void EVT_reset(EventHandle event);
int EVT_poll(EventHandle event);
int EVT_waitticks(EventHandle event, uint32_t ticks);
// Index of the signalled handle (and the handle in *signalled), -1 on failure.
int EVT_waitany(uint32_t count, const EventHandle* handles, EventHandle* signalled);
EventHandle EVT_waitanytimeout(uint32_t count, const EventHandle* handles, uint32_t ms);

using CriticalSection = HostLock;

CriticalSection* CS_take();
void CS_give(CriticalSection* section);
void CS_enter(CriticalSection* section);
void CS_leave(CriticalSection* section);
void CS_prealloc();
// Free nodes in the pool (tests).
uint32_t CS_freecount();

// Rounds *bytes up to whole pages and writes the rounded count back.
void* PAGE_alloc(uint32_t* bytes);
void PAGE_free(void* address);
