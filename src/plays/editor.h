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
