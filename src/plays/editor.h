// The play editor as the pointer sees it: its on-field menu.
#pragma once

#include <cstdint>

// Opens the editor's on-field menu (only while the editor runs in practice).
void EDIT_buildfieldmenu();
// 1 while the editor is in its create mode, else 0.
int32_t EDIT_createmode();

// A saved play (38 bytes) as a PlayRecord of at most 361 bytes, built into
// buffer (offence 1 for an offensive play); the buffer.
uint8_t* EDIT_buildplayrecord(const uint8_t* slot, uint8_t* buffer, int32_t offence);
// The 28-byte summary of a saved play.
void EDIT_buildsummary(const uint8_t* slot, uint8_t* summary);
// A record's receivers written into its summary.
void EDIT_buildreceivertable(const uint8_t* record, uint8_t* summary);
// A pass record's receivers matched to the book's pass play of its formation.
void EDIT_matchreceivers(const uint8_t* slot, uint8_t* record);

// The play editor's state record: the play being designed, whose first 38
// bytes are a profile's saved-play slot, and what the editor keeps beside it
// in memory (never stored as it stands).
struct EditedPlay {
    uint8_t slot[38];          // the SavedPlaySlot: play word, formation, carrier, name, choices, variants, class
    const uint8_t* entries[2]; // the two holding-archive entries the profile scene took
    void* panel;               // the editor's panel while it is open
    uint8_t edited;            // 1 once the play has been edited
    uint8_t offensive;         // 1 for an offensive play
    uint8_t changed;           // 1 once the play has been changed
    uint16_t bookarchive;      // the ArchiveHandle of the archive that holds the playbooks
    uint8_t playtype;          // 0 defence, 1 pass, 2 run
    uint8_t saved;             // 1 once the current play has been saved
    uint8_t aftersaved;        // the byte after it, cleared with it
};

// The practice state pointer: the editor's state record, or null.  The
// profile scene points it at its own record.
extern EditedPlay* EDIT_practicestate;

// The on-field editor's panel and the practice play-title overlay, shown (1)
// or hidden (0).
void EDIT_showplay(int32_t flag);
void EDIT_showoverlay(int32_t flag);
// A side's play art on the field: hidden, or shown for a display side (-1
// the side's own).
void PLAY_hideart(int32_t side);
void PLAY_showart(int32_t side, int32_t display);
