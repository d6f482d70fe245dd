// The playbook slots' state, shared by the loading and the accessors.
#pragma once

#include "plays/playbook.h"

#include <cstdint>

struct PlaybookSlot {
    uint8_t* image = nullptr; // the buffer, or a caller's image
    int32_t entry = -1;       // the entry in it, -1 none
    // Set to 0 when a read starts; the archive layer adds 1 on the device
    // thread when it ends, so it is only read and written atomically.
    int32_t readdone = 0;
    uint32_t size = 0; // the buffer's bytes
    uint32_t used = 0; // the book's bytes
    uint8_t bookid = 0;
    bool checked = false;  // the one pass has run on this image
    bool refused = false;  // it failed, or its read did: the slot reads as empty
    bool reported = false; // a read outside the book has been reported
    bool owned = false;    // the buffer is ours to free
    int32_t viewof = -1;   // reads another slot's image, with its own lists
    ByteSpan groups;       // a caller-built group-list table, or empty
    BookCheck check;
    // A profile's saved plays standing in for the book's reserved plays and
    // names (null: the book's own), until the next book comes into the slot.
    struct {
        ByteSpan records[PLAY_RESERVED];
        ByteSpan summaries[PLAY_RESERVED];
        const char* names[PLAY_RESERVED];
    } saved = {};
};

struct PlaybookShared {
    PlaybookSlot slots[2];
    ArchiveHandle archive = ARC_NONE;
    int32_t coachentry = -1, glyphentry = -1;
    ByteSpan coach, glyphs;
    bool active = false;
};

extern PlaybookShared PLAY_books;

// The slot after its wait, or null for a bad slot number.
PlaybookSlot* PLAY_readyslot(int32_t slot);
// The image a slot reads: its own or the one it views; empty when refused
// or empty.
ByteSpan PLAY_imageof(const PlaybookSlot& slot);
// The one report of a read outside the slot's book.
void PLAY_reportoutside(PlaybookSlot& slot, const char* what, int32_t index);
