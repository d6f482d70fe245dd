// Screenshots: the snapshot key names the next free "krvkNNNN.tga" in the
// "SNAPSHOT\" folder beside the program, and the next present writes the
// back buffer there as an uncompressed 16-bit TGA file.
#pragma once

#include "graphics/image.h"

#include <cstdint>

// Room for a snapshot path with its terminating zero.
constexpr uint32_t SNAP_NAMECHARS = 260;
// The TGA header before the identification text.
constexpr uint32_t SNAP_HEADERBYTES = 18;
// The identification text written after the header.
inline constexpr char SNAP_IDTEXT[] = "Pigskin snapshot";

// Creates the folder when needed and returns the first free name (a static
// buffer; the next call overwrites it).
const char* SNAP_makename();
// The same under another folder (with its trailing backslash).
const char* SNAP_makenamein(const char* folder);
// Writes the image as a 16-bit A1R5G5B5 TGA file; 1 written, 0 not.
uint32_t SNAP_writetga(const ImageDesc* image, const char* name);
