// Diagnostic reports: "function - PROBLEM\n" texts formatted into a 152-byte
// buffer and handed to the diagnostic sink, whose result (1) the reporting
// routine passes on as its failure value.
#pragma once

#include <cstdint>

constexpr uint32_t APP_REPORT_BYTES = 152; // longer texts are cut to 151 characters

int APP_report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with two leading words that are not used.
int APP_reportcode(uint32_t, uint32_t, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The calling thread's last report text ("" when it made none).
const char* APP_lastreport();

// The diagnostic sink: always 1.  The text is shown only when diagnostic
// logging is on (PIGSKIN_LOG=1) and can be captured by tests.
int DBG_print(const char* text);
// A marker for the debugger; does nothing.
void DBG_mark(uint32_t code);
