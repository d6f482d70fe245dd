// Writes playbook records and whole playbook entries: formations (spots, role
// codes, labels, diagram layouts), plays (receivers, the eleven compact
// scripts, summaries), play sets, the string table, the group lists of the
// play-calling tree, the default formations and the 24 reserved plays and
// strings; and the diagram glyph entry of seven glyph lists.
#pragma once

#include "devdata/glyph_writer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace devdata {

// A spot's offset from the ball spot's x and the line of scrimmage, in 1/16 yard.
struct SpotOffset {
    int16_t x = 0, y = 0;
};

struct FormationLayout {
    uint8_t kind = 0;
    uint8_t ballslot = 0; // the snapper's slot
    uint8_t controlled = 0;
    SpotOffset spots[11] = {};
    uint8_t ids[11] = {}; // position ids, taken as the players' roles
    // The second spot set, the line-up's (beyond the line for a defence);
    // the placement set when not given.
    bool haslineup = false;
    SpotOffset lineup[11] = {};
};
// The 132 bytes of a formation record (the spots in both sets, no layout).
std::vector<uint8_t> write_formation(const FormationLayout& layout);

// A play: each slot's commands are written as given (opcode, then exactly the
// argument bytes listed), the last one of a slot marked with bit 7.
struct PlayScript {
    uint16_t word = 0x2000; // a pass play in formation 0
    bool scripted = true;
    uint8_t receivers[5] = {};
    std::vector<std::vector<uint8_t>> slots[11];
};
// The record alone, slots without commands left out.
std::vector<uint8_t> write_play(const PlayScript& play);

// The argument bytes of each opcode 0-69, as the assignment table has them.
extern const uint8_t PLAYBOOK_ARGCOUNT[70];

// A formation of a whole book.
struct BookFormation {
    FormationLayout layout;
    std::string prefix = "FORM";
    std::string label = "A";
    uint8_t roles[11] = {}; // 8-bit role codes, written in the two-byte form
    uint8_t editorclass = 0;
    uint8_t cells[11][2] = {}; // x in pixels; depth | colour variant << 6
    uint8_t kinds[11] = {};    // 2-bit player kinds
    bool nodiagram = false;    // layout byte 24 = 0xFF
    bool autocells = true;     // cells drawn from the spots
};
// Draws the formation's cells from its spots into cells (as autocells
// does when the book is written), so that some can be moved before; the
// cells are then the formation's own.
void drawcells(BookFormation& f);

struct BookPlay {
    PlayScript script;
    std::string name = "PLAY";
    int32_t nameindex = -1; // a string index of its own instead of the name's
    // Route glyph codes of the summary's first 11 bytes (0xFF none), then
    // bytes 11 on as given (0 when empty: no receivers shown).
    uint8_t routes[11] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> summarytail;
};

struct BookGroupItem {
    uint8_t formation = 0;
    uint16_t link = 0; // a group, or a play word at the last level
};

struct PlaybookDesc {
    std::vector<BookFormation> formations;
    std::vector<BookPlay> plays; // the 24 reserved plays follow
    std::vector<std::vector<std::pair<uint16_t, uint8_t>>> playsets;
    // Group m; when empty: groups 0-2 each one family of one set naming
    // every play.
    std::vector<std::vector<BookGroupItem>> groups;
    // Per group, items written past its count: the room a user's plays take.
    std::vector<std::vector<BookGroupItem>> spare;
    // The default audibles {play index, formation}; nine of play 0 when empty.
    std::vector<std::pair<uint16_t, uint8_t>> audibles;
    uint16_t defaults[3] = {0, 0, 0};
};
// The whole entry.
std::vector<uint8_t> write_playbook(const PlaybookDesc& book);
// A play as write_playbook stores it: every one of the eleven scripts present
// (a slot without commands gets opcode 0 alone).
std::vector<uint8_t> write_bookplay(const PlayScript& play);

// The diagram glyph entry: 4 unused bytes, the offsets of the 7 lists, each
// list {count, offsets}, then the bit glyphs.
std::vector<uint8_t> write_glyphentry(const std::vector<std::vector<GlyphDesc>>& lists);

} // namespace devdata
