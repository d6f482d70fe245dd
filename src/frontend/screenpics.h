// The front end's shared screen pictures, which every screen's object slots
// receive where they are empty.
#pragma once

#include <cstdint>

struct DisplayObject;

constexpr uint32_t FE_SCREENPICTURES = 33;

// Shared picture n (0..32), or null when there is none.
DisplayObject* FE_screenpicture(uint32_t n);
