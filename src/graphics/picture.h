// Pictures (display type 0) and the picture-archive selection.
#pragma once

#include "platform/archive.h"

#include <cstdint>

constexpr uint32_t PIC_TYPE = 0; // display-object type of a picture

// The create record of a picture object.
struct PictureCreate {
    int32_t picture; // entry of the current picture archive
    uint16_t flags;
    int16_t x, y;
    int32_t zero[2];
};

// Opens a data archive and selects it; the pool count is not used.
ArchiveHandle PIC_openarchive(uint32_t poolcount, const char* name, uint32_t directorybytes);
// Closes the selected archive and selects handle 0.
int32_t PIC_closearchive();
