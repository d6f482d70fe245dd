// The two playbook slots: slot 0 the offensive book of the side with the
// ball, slot 1 the defensive book of the other side, each read in the
// background into a fixed buffer and checked once before use; and the
// accessors that resolve the image's offsets on every read.
#pragma once

#include "platform/archive.h"
#include "platform/bytes.h"

#include <cstdint>

// Slot buffer sizes as game start passes them, and the archive entries.
constexpr uint32_t PLAY_OFFENCEBYTES = 74800;
constexpr uint32_t PLAY_DEFENCEBYTES = 18000;
constexpr int32_t PLAY_OFFENCEBOOKS = 72;
constexpr int32_t PLAY_DEFENCEBOOKS = 103;
constexpr int32_t PLAY_ARCADEOFFENCE = 106;
constexpr int32_t PLAY_ARCADEDEFENCE = 137;
constexpr int32_t PLAY_COACHENTRY = 139;
constexpr int32_t PLAY_GLYPHENTRY = 140;
constexpr int32_t PLAY_BOOKS = 31;           // offensive book numbers 0-30
constexpr int32_t PLAY_DEFENCEBOOKCOUNT = 3; // 0-2 (0-1 in ARCADE)

// The image's layout.
constexpr uint32_t PLAYBOOK_HEADERBYTES = 28;
constexpr uint32_t PLAYBOOK_GROUPS = 4;
constexpr uint32_t PLAYBOOK_FORMATIONS = 8;
constexpr uint32_t PLAYBOOK_PLAYS = 12;
constexpr uint32_t PLAYBOOK_SETS = 16;
constexpr uint32_t PLAYBOOK_STRINGS = 20;
constexpr uint32_t PLAYBOOK_DEFAULTS = 24;
constexpr uint32_t FORMATION_LAYOUT = 128;   // offset of the diagram layout
constexpr uint32_t DIAGRAM_LAYOUTBYTES = 25; // 11 cells, 3 kind bytes
constexpr uint32_t PLAYSUMMARY_BYTES = 28;
constexpr uint32_t PLAY_RESERVED = 24;      // placeholder plays and strings at the end
constexpr uint32_t PLAY_SCRIPTENTRIES = 10; // the most entries one script may hold
constexpr uint32_t PLAY_MAXPLAYS = 8192;
constexpr uint32_t PLAY_GLYPHLISTS = 7;
constexpr uint32_t PLAY_TOPGROUPS = 3; // groups 0-2 open the play-calling tree
constexpr uint32_t PLAY_AUDIBLES = 9;

// What one pass over a book found: whether it may be used and how many
// 4-byte items each group list has room for before the next thing in the
// image (entry 0 the default audibles, m + 1 group m).
constexpr uint32_t PLAY_MAXGROUPLISTS = 256;
struct BookCheck {
    bool ok = false;
    uint32_t lists = 0;
    uint16_t room[PLAY_MAXGROUPLISTS] = {};
};
// Checks a playbook image once: header, counts and offsets, formations and
// their layouts, plays with their scripts and summaries, sets, strings, the
// tree from groups 0-2 and the reserved plays and strings.  false with one
// report naming the first fault.
bool PLAY_checkbook(ByteSpan image, BookCheck* out);
// Checks a diagram glyph entry: 7 lists of offsets to glyphs inside it.
bool PLAY_checkglyphs(ByteSpan entry);

// A group item, as the image or a caller-built table holds it.
struct GroupItem {
    uint8_t formation = 0;
    uint16_t link = 0; // sub-group, or a play word at the last level
};

// Game start's set-up: both slots empty, their buffers from heap 0, the coach
// block (coach entry) and the glyph entry read from the archive, the coach AI
// started on the block, the books active.
void PLAY_initbooks(uint32_t offencebytes, uint32_t defencebytes, ArchiveHandle archive, int32_t coachentry,
                    int32_t glyphentry);
// Frees both buffers, releases the two entries and restarts the coach AI
// without a block.
void PLAY_freebooks();
int32_t PLAY_booksactive();
// Starts reading entry into the slot unless it holds that entry under that
// id already.  groups, the team record's replacement word, is ignored (with a
// report) when not 0: caller-built lists go in with PLAY_setgrouptable.
void PLAY_loadbook(int32_t slot, int32_t entry, uint32_t groups, uint8_t bookid);
// Waits for the slot's read and checks it once; a book that fails reads as
// empty.
void PLAY_waitbook(int32_t slot);
// Installs a caller-built image of size bytes (checked as a read is); the
// slot's own buffer is freed first when freeold is set.  The previous image.
uint8_t* PLAY_replacebook(uint8_t* image, uint32_t size, int32_t slot, bool freeold);
// Makes the slot a view on another slot's image, with its own group lists.
void PLAY_viewbook(int32_t slot, int32_t from);
// Installs a caller-built group-list table (u16 count, 2 reserved, then
// count + 1 offsets from the table's start to lists in it); checked against
// the slot's book: false, with a report, leaves the book's own lists.  The
// bytes must outlive their use; an empty span goes back to the book's lists.
bool PLAY_setgrouptable(int32_t slot, ByteSpan table);

// Accessors: each waits for the slot; outside the image they answer empty.
ByteSpan PLAY_getbook(int32_t slot);
uint8_t PLAY_getbookid(int32_t slot);
int32_t PLAY_bookentry(int32_t slot);
// Whether the slot's book was refused.
bool PLAY_bookrefused(int32_t slot);
const char* PLAY_getstring(int32_t slot, int32_t n);
uint32_t PLAY_stringcount(int32_t slot);
uint16_t PLAY_formationcount(int32_t slot);
ByteSpan PLAY_formationroles(int32_t slot, int32_t n);
const char* PLAY_formationlabel(int32_t slot, int32_t n);
const char* PLAY_formationprefix(int32_t slot, int32_t n);
ByteSpan PLAY_formationdiagram(int32_t slot, int32_t n);
void PLAY_formationslotcode(int32_t unused, int32_t slot, int32_t formation, int32_t player, uint8_t* out);
ByteSpan PLAY_getplaysummary(int32_t slot, int32_t index);
int32_t PLAY_findplay(int32_t slot, int32_t formation);
uint32_t PLAY_playsetcountof(int32_t slot);
int32_t PLAY_getdefaultplay(int32_t slot, int32_t k);
// The group lists: entry 0 the default audibles, m + 1 group m.
uint32_t PLAY_grouplists(int32_t slot);
uint32_t PLAY_groupcount(int32_t slot, uint32_t list);
GroupItem PLAY_groupitem(int32_t slot, uint32_t list, uint32_t item);
uint32_t PLAY_grouproom(int32_t slot, uint32_t list);
int32_t PLAY_hascustomgroup(int32_t slot);
// A glyph of the glyph entry: list 0-6, code past the list's count is 0.
ByteSpan PLAY_diagramglyph(uint32_t list, uint32_t code);

struct InGameTeam;
// Book choice and loads of the two team records.
void PLAY_chooseteamplaybooks();
void PLAY_loadteamoffense(int32_t team);
void PLAY_loadteamdefense(int32_t team);
void PLAY_loaddefaultaudibles(int32_t team, int32_t slot);
// The formation of the slot's book that the team uses.
ByteSpan PLAY_teamformation(int32_t team, int32_t n);
