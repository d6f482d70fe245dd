// What the registry and the crash handler share.
#pragma once

#include "platform/crash.h"

// The registered records, newest first.
extern CleanupRecord* CLEAN_list;

// Returns a record to the registry's private heap.
void CLEAN_giverecord(CleanupRecord* record);
// The name of a key as the log shows it ("unknown" for any other).
const char* CLEAN_keyname(uint32_t key);

// Forgets the last fault and clears the hard-shutdown flag.
void CRASH_reset();
void CRASH_openlog();
void CRASH_closelog();
