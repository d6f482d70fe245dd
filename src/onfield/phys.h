// Field geometry of the on-field simulation: vectors from headings.
#pragma once

#include <cstdint>

// out = (length x sin angle, length x cos angle) as 16.16 products of the
// 12-bit angle's sine and cosine; returns out[1].
int32_t PHYS_anglevector(int32_t angle, int32_t out[2], int32_t length);
