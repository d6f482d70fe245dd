// The call recorder: a test's stand-ins and hooks note the calls they see
// here, so the test can read in what order the program made them.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Notes one call ("DISC_init(30,1,12,12)"); nothing happens while no record runs.
void PENDING_note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Starts a fresh record.  The observer, when given, runs on the noting thread
// right after each entry is added (outside the record's lock), so a test can
// look at the program's state at that point or add entries of its own.
void PENDING_record(std::function<void(const std::string& entry)> observer = nullptr);
// Adds an entry of the test's own; the observer is not called for it.
void PENDING_mark(const std::string& entry);
// Stops the record and returns its entries.
std::vector<std::string> PENDING_taken();
