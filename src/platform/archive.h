// Data archives: the *.dat files whose entries the game loads by number.
#pragma once

#include <cstdint>

// Slot 0..15 of an open archive; bit 0x8000 marks a sub-archive.
using ArchiveHandle = uint16_t;

// Closes every open archive and sets up the read requests (game start passes 32).
void ARC_init(uint32_t requests);
