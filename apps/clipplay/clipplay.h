// clipplay's parts: the words for a clip it refuses, and the PPM picture of
// a frame taken.
#pragma once

#include "host/media.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Why HOST_aviopen refused the clip at path (its result), in words.
std::string CLIPPLAY_openrefusal(const char* path, HostResult result);
// Why dsPlayFile refused the clip (its result), in words.
std::string CLIPPLAY_playrefusal(const char* path, HostResult result);

// Writes a frame as the clip library hands it over (packed rows from the top
// down) as a binary PPM picture; false when the file cannot be written.
bool CLIPPLAY_writeppm(const char* name, const HostMediaType& type, const uint8_t* frame);
