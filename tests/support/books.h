// Whole playbooks for the tests: the playbook writers (devdata/playbook_writer.h)
// and their installation as a game does it: the two books, the coach block
// and the glyph entry written into a fixture "ig.dat" on the data drive
// (support/data_drive.h), opened, PLAY_initbooks run on it and both slots
// loaded and waited for.
#pragma once

#include "devdata/playbook_writer.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace support {

using devdata::BookFormation;
using devdata::BookGroupItem;
using devdata::BookPlay;
using devdata::FormationLayout;
using devdata::PlaybookDesc;
using devdata::PlayScript;
using devdata::SpotOffset;
using devdata::write_bookplay;
using devdata::write_formation;
using devdata::write_glyphentry;
using devdata::write_play;
using devdata::write_playbook;

// The entries of the fixture "ig.dat" (the game's directory size).
constexpr int32_t BOOKS_OFFENCEENTRY = 72;
constexpr int32_t BOOKS_DEFENCEENTRY = 103;
constexpr uint32_t BOOKS_IGDIRECTORY = 1704;

// A book of the records given: one formation per layout, one play per
// script, the play sets, the default tree over every play.
PlaybookDesc book_of(const std::vector<FormationLayout>& formations, const std::vector<PlayScript>& plays,
                     const std::vector<std::vector<std::pair<uint16_t, uint8_t>>>& playsets = {});

// A small glyph entry: every list holds one 2 x 2 glyph.
std::vector<uint8_t> books_glyphentry();

// Writes "ig.dat" with the two books (offence, defence) and the coach block
// kept from the last install, opens it and sets the playbooks up as game
// start does; nothing happens when the same bytes are installed already.
void install_books(const PlaybookDesc& offence, const PlaybookDesc& defence);
// The books installed last (empty books until the first install).
PlaybookDesc& installed_book(int32_t book);
// The coach block the next install writes; installs again at once.
void install_coachbytes(const std::vector<uint8_t>& block);
// Installs the two books as the bytes given (a damaged book is refused by the
// slot's check as a game's would be; installed_book then answers empty
// books).
void install_bookbytes(const std::vector<uint8_t>& offence, const std::vector<uint8_t>& defence);

// The data drive's folder (set by DataDrive), and the playbooks freed and
// "ig.dat" closed (when the drive goes).
void books_setfolder(const std::filesystem::path& folder);
void books_release();

} // namespace support
