// The cleanup registry and the crash handler: what the program gives back when
// it crashes, the crash log and the hard shutdown after a repeated fault.
#pragma once

#include <cstdint>

struct CleanupRecord;
using CleanupRoutine = void (*)(CleanupRecord* record);

struct CleanupRecord {
    CleanupRecord* next;
    uint32_t key;
    CleanupRoutine routine;
};

// Keys of the subsystems that register a cleanup.
enum : uint32_t {
    CLEAN_MEMPC = 1,
    CLEAN_TASK = 2,
    CLEAN_HARDMGR = 3,
    CLEAN_FIO = 4,
    CLEAN_RESOURCE = 5,
    CLEAN_BRAM = 6,
    CLEAN_JOY = 7,
    CLEAN_DEBUG = 8,
};

void CLEAN_init();
void CLEAN_shutdown();
// The newest registration runs first; null when the registry has no room.
CleanupRecord* CLEAN_add(uint32_t key, CleanupRoutine routine);
// Removes the first record with that key.
void CLEAN_remove(uint32_t key);

struct HostFault;

// The handler every thread runs under: a fault seen once is passed on (1);
// the same fault again at the same address is logged and starts the hard
// shutdown, which does not return.  0 resumes the faulting thread.
int CRASH_handler(const HostFault* fault);
// Puts the calling thread under CRASH_handler (the first call installs it for
// the process).  Every thread entry calls it.
void CRASH_enterthread();
// Runs every cleanup routine, newest first, under the watchdog, then ends the
// process with exit code 0xFFFFFFFF.
[[noreturn]] void CRASH_hardshutdown();
// "GUARD PAGE", "ACCESS VIOLATION", ... or "UNKNOWN EXCEPTION".
const char* CRASH_exceptionname(uint32_t code);
// Appends a text to the crash log when it is open.
void CRASH_logtext(const char* text);
// Stops the calling thread for good: for code after an APP_fatal that
// returned (on a thread other than the game thread the program then ends
// through the window thread), so that it never goes on with a null result.
[[noreturn]] void CRASH_halt();
// Whether the hard shutdown has started.
bool CRASH_inhardshutdown();

// How long the hard shutdown may take before the watchdog ends the process.
extern uint32_t CRASH_watchdogms;
