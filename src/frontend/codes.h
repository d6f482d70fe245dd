// The entered codes kept in the "CODE" chunk of the settings image.
#pragma once

#include <cstdint>

// Whether the code word was entered; the low byte of the answer is always 1.
int32_t CODE_isentered(const char* word);
