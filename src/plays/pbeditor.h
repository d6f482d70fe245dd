// The custom playbook editor, "PLAYBOOKeditor": the custom tree built from
// the stock tree of the offensive book (formations, their sets, the sets'
// plays), held as list records and list indexes and shown in playbook slot 1
// through a group-list table of its own; and its screen, which stores the
// tree into the current profile.
#pragma once

#include "plays/playbook.h"

#include <cstdint>

struct ScreenDescriptor;

// Not const: its help text follows the focus.
extern ScreenDescriptor PBED_screen;

// Pushes "PLAYBOOKeditor"; 28.
int32_t PBED_open();

// Limits.
constexpr uint32_t PBED_LISTS = 62;
constexpr uint32_t PBED_ITEMS = 13; // a list record's room
constexpr uint32_t PBED_FORMATIONS = 9;
constexpr uint32_t PBED_SETS = 6;
constexpr uint32_t PBED_PLAYS = 12;
constexpr uint16_t PBED_OPEN = 0x1FFF; // an open place, "-AVAILABLE-"
constexpr uint16_t PBED_DASH = 0x1FFE; // shown as "-"
constexpr uint32_t PBED_FORMATIONENTRY = 2;
constexpr uint32_t PBED_BASE = 3;
constexpr uint32_t PBED_TABLEBYTES = 260;

struct PbedItem {
    uint8_t copied = 0; // the stock item's first byte
    uint8_t formation = 0;
    uint16_t link = 0; // a group (entry - 1), or at the last level a play index
};

struct PbedList {
    uint16_t count = 0;
    PbedItem items[PBED_ITEMS];
};

// The custom tree: the offensive book's header, the table's count and list
// entries 1..count, each a record of the pool (entry 0, the audibles, holds
// none).
struct PbedTree {
    uint8_t header[PLAYBOOK_HEADERBYTES] = {};
    uint16_t count = 0;
    uint16_t base = 0;
    PbedList lists[PBED_LISTS + 1];
};
extern PbedTree PBED_tree;

// ---- the tree (pbed_tree.cpp) -------------------------------------------------------------
// A fresh tree (count 3, three empty lists), rebuilt from the current
// profile's stored tables; what the book lacks is dropped with a report.
void PBED_begin();
// The stock tree of slot 0: formations offered (all but the root's last),
// the sets of stock formation f, the plays of its set s.
int32_t PBED_stockformations();
GroupItem PBED_stockformation(int32_t f);
int32_t PBED_stocksets(int32_t f);
GroupItem PBED_stockset(int32_t f, int32_t s);
int32_t PBED_stockplays(int32_t f, int32_t s);
GroupItem PBED_stockplay(int32_t f, int32_t s, int32_t p);
// The custom formation item of stock formation f, its set item of stock set
// s (indexes in their lists, -1 none), and the entry of the set's play list
// (0 none).
int32_t PBED_customformation(int32_t f);
int32_t PBED_customset(int32_t f, int32_t s);
uint32_t PBED_customplays(int32_t f, int32_t s);
// Adds formation f and its set s when missing; false when a limit or the
// profile's room refuses.
bool PBED_addpath(int32_t f, int32_t s);
void PBED_deleteformation(int32_t f);
void PBED_deleteset(int32_t f, int32_t s);
// Puts stock play p of the set into custom place `place` of its play list;
// false when refused.
bool PBED_putplay(int32_t f, int32_t s, int32_t p, int32_t place);
void PBED_removeplay(int32_t f, int32_t s, int32_t place);
// The open place at the end of the set's play list: appended when the list
// holds fewer than 12, or dropped (with the set, and the formation, once
// empty).
void PBED_openplace(int32_t f, int32_t s);
void PBED_closeplace(int32_t f, int32_t s);
// The number of real plays of a play list (no open place).
uint32_t PBED_realplays(uint32_t entry);
// Deletes list entry e, moving the later lists down and lowering the links
// that name later lists.
void PBED_droplist(uint32_t entry);
// Whether the tree's stored form fits the profile's tables.
bool PBED_fits(const PbedTree& tree);
// Stores the tree into the current profile (count, base, flag).
void PBED_store();
// The group-list table of the tree, installed in slot 1 as a view of slot 0.
void PBED_install();

// ---- the screen (pbed_screen.cpp) -----------------------------------------------------------
constexpr int32_t PBED_FOCUSFORMATIONS = 0;
constexpr int32_t PBED_FOCUSFORMATIONSRED = 1;
constexpr int32_t PBED_FOCUSSETS = 2;
constexpr int32_t PBED_FOCUSSETSRED = 3;
constexpr int32_t PBED_FOCUSSTOCK = 4;
constexpr int32_t PBED_FOCUSPLACE = 5;
constexpr int32_t PBED_FOCUSPLACERED = 6;

constexpr uint8_t PBED_REDRAWLABELS = 0x01;
constexpr uint8_t PBED_REDRAWPREVIEW = 0x02;
constexpr uint8_t PBED_REDRAWROWS = 0x04;

struct PbedState {
    int32_t focus = 0, previousfocus = 0;
    int32_t formation = 0, set = 0;
    int32_t page[2] = {};  // first place shown of the stock and the custom row
    int32_t place[2] = {}; // place cursors of the two rows
    int32_t chosen = 0;    // the stock play being placed (its index in the set)
    uint8_t redraw = 0;
    bool leaving = false;
};
extern PbedState PBED_state;

int32_t PBED_event(int32_t event);
// UP (-1) or DOWN (1) of the focused list without the move sound: its arrows.
void PBED_scroll(int32_t by);
// The exit prompt's answer: 0 update and leave, 1 leave, 2 stay; for an
// empty tree 0 leave and 1 stay.
void PBED_answer(int32_t answer);
bool PBED_empty();

// ---- the view (pbed_view.cpp) -----------------------------------------------------------------
void PBED_viewcreate();
void PBED_viewrefresh();
void PBED_viewslide(int32_t in);
void PBED_viewfree();
// The texts of panel p (0-2), line l (0 heading, 1 label, 2 count, 3 status),
// and the caption of place c (0-2 stock, 3-5 custom).
const char* PBED_paneltext(int32_t p, int32_t l);
const char* PBED_caption(int32_t c);
