// Coach blocks and play sets for the computer play caller: the byte-code
// writer (devdata/coach_writer.h) and their installation as the playbooks'
// (entry 139 of the fixture "ig.dat" and sets of its books, support/books.h;
// the data drive must be up).
#pragma once

#include "devdata/coach_writer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace support {

using devdata::coach_constant;
using devdata::coach_entry;
using devdata::coach_inset;
using devdata::CoachCondition;
using devdata::CoachScript;
using devdata::write_coachblock;
using devdata::write_playset;

// Installs the block as the playbooks' coach block; the play caller starts on
// it (PLAY_initbooks calls CAI_init).
void install_coachblock(const std::vector<uint8_t>& block);
// Installs set number set of book (0 offence, 1 defence); the sets before it
// that are missing are left empty.
void install_playset(int32_t book, uint32_t set, const std::vector<std::pair<uint16_t, uint8_t>>& entries);

} // namespace support
