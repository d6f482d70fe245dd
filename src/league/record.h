// The all-time records kept in the "AREC" chunk of the settings image.
#pragma once

// Resets "AREC" to the built-in default records.
void RECORD_resetalltime();
