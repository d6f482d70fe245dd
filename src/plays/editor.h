// The on-field play editor: the assignment library of the holding archive,
// the play being designed (EditedPlay) and its panel, the steps that change
// it, and the records, summaries and receiver tables built from a saved
// play.
#pragma once

#include "platform/archive.h"
#include "platform/bytes.h"
#include "plays/art.h"

#include <cstdint>

// ---- the assignment library ("holding.dat" entry 86) ---------------------------

constexpr int32_t EDIT_LIBRARYENTRY = 86;
constexpr uint32_t EDIT_LIBSCRIPTS = 8, EDIT_LIBGROUPS = 12, EDIT_LIBCLASSES = 16, EDIT_LIBCLASSTABLE = 20,
                   EDIT_LIBNAMES = 24;
constexpr uint32_t EDIT_LIBHEADERBYTES = 28;
constexpr uint32_t EDIT_CLASSROWBYTES = 12;
constexpr int16_t EDIT_ROLEROUTE = -2; // a pass route: the player is an eligible receiver
constexpr uint32_t EDIT_SCRIPTENTRIES = 10;

// Checks a library once: the five lists inside the entry, every script
// parsing against the assignment table in at most EDIT_SCRIPTENTRIES entries
// to its stated length, groups and choice lists inside the entry, class
// rows naming classes of the class list, names ending inside the entry.
// false with one report naming the first fault.
bool EDIT_checklibrary(ByteSpan entry);
// The library the editor reads (bytes it may change: a group's count);
// false, with the library cleared, when the check refuses it.
bool EDIT_uselibrary(uint8_t* entry, uint32_t size);
void EDIT_clearlibrary();

struct LibraryItem {
    uint16_t group;
    int16_t role; // -2 pass route, other negatives no ball, 0 or more ball carrier
};
// Accessors, each resolved on the call; out of range reads as empty.
uint32_t EDIT_scriptcount();
uint32_t EDIT_groupcount();
uint32_t EDIT_classcount();
uint32_t EDIT_namecount();
uint32_t EDIT_classrows();
// The script bytes of a script (empty out of range), its glyph and name index.
ByteSpan EDIT_scriptbytes(uint32_t script);
uint8_t EDIT_scriptglyph(uint32_t script);
uint8_t EDIT_scriptname(uint32_t script);
uint8_t EDIT_groupvariants(uint32_t group);
uint8_t EDIT_groupname(uint32_t group);
uint16_t EDIT_groupscript(uint32_t group, uint32_t variant);
// The player class of a player slot in a class row (0xFF out of range).
uint8_t EDIT_classof(uint32_t row, uint32_t player);
uint32_t EDIT_choicecount(uint32_t playerclass);
LibraryItem EDIT_choiceitem(uint32_t playerclass, uint32_t item);
const char* EDIT_name(uint32_t name);

// ---- the play being designed -----------------------------------------------------

constexpr uint32_t EDIT_SLOTBYTES = 38;
constexpr uint32_t EDIT_NAMEAT = 4, EDIT_NAMEBYTES = 11;
constexpr uint32_t EDIT_CHOICESAT = 15, EDIT_VARIANTSAT = 26, EDIT_CLASSAT = 37;
constexpr uint16_t EDIT_FULLPLAY = 0x8000, EDIT_PASSPLAY = 0x2000;
// The record buffers: 9 bytes and eleven scripts of at most 40 bytes.
constexpr uint32_t EDIT_RECORDBYTES = 9 + 11 * 40;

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
constexpr uint8_t EDIT_TYPEDEFENCE = 0, EDIT_TYPEPASS = 1, EDIT_TYPERUN = 2;

// The practice state pointer: the editor's state record, or null.  The
// profile scene points it at its own record.
extern EditedPlay* EDIT_practicestate;

// The panel's texts and state.
struct EditorPanel {
    char jersey[8], name[32], position[8]; // text slots 1-3
    char variant[8];                       // slot 5: "%d."
    char assignment[32];                   // slot 6
    char script[32];                       // slot 7
    int32_t player;                        // the current player slot 0-10
    int32_t marquee;                       // 0 the choice, 1 the variant
    uint8_t carrier;                       // a player other than the quarterback carries
    int32_t team;
};
extern EditorPanel EDIT_panel;
// The camera view number (0-8, 5 unused) and the on-field receiver list.
extern int32_t EDIT_cameraview;
extern uint8_t EDIT_receivers[5];

// The steps of the editor on the current play (EDIT_practicestate).
void EDIT_cyclechoice(int32_t player, int32_t step);
void EDIT_cyclevariant(int32_t player, int32_t step);
// The assignment lines of a player's choice and variant: 1 when drawn.
int32_t EDIT_showassignment(int32_t player, int32_t choice, int32_t variant);
// The play rebuilt from the editor's state into the edit record, which both
// team records call; the edited side's art shown again.
void EDIT_applyedit(int32_t team, int32_t selected);
void EDIT_nextplayer();
void EDIT_previousplayer();
void EDIT_nextcamera();
void EDIT_gotomenu();
// The edit record both team records call while editing.
uint8_t* EDIT_editrecord();

// ---- saved plays ---------------------------------------------------------------

// Whether every index of a saved play leads to a script of the library;
// false with a report otherwise (such a slot is built as an empty play).
bool EDIT_checkslot(const uint8_t* slot);
// A saved play (38 bytes) as a PlayRecord of at most EDIT_RECORDBYTES bytes,
// built into buffer (offence 1 for an offensive play); the buffer.  Without
// a library loaded only the play word is written (a summary is left as it is).
uint8_t* EDIT_buildplayrecord(const uint8_t* slot, uint8_t* buffer, int32_t offence);
// The 28-byte summary of a saved play.
void EDIT_buildsummary(const uint8_t* slot, uint8_t* summary);
// A record's receivers written into its summary.
void EDIT_buildreceivertable(const uint8_t* record, uint8_t* summary);
// A pass record's receivers matched to the book's first pass play of its
// formation (slot: the saved play or the editor's state, unused).
void EDIT_matchreceivers(const uint8_t* slot, uint8_t* record);
// A saved play built into the shared play buffer (matched when a pass play),
// reported as "EDITPLAY <side> <name> <digest>"; the buffer.
uint8_t* EDIT_convertplay(const uint8_t* slot, int32_t defence);
// The edited side's called formation (and its team's current one), which
// the next line-up places and the editor's steps read.
void EDIT_callformation(int32_t offensive, int16_t formation);

// ---- the game's side ------------------------------------------------------------

// Game start: the library loaded (pinned while editing, else the profile
// plays built and the entry released); teardown: the panel freed and the
// pinned library released.
void EDIT_loadlibrary(ArchiveHandle holding);
void EDIT_freepanel();
// Opens the editor's on-field menu (only while the editor runs in practice).
void EDIT_buildfieldmenu();
// 1 while the editor is in its create mode, else 0.
int32_t EDIT_createmode();
// The on-field editor's panel and the practice play-title overlay, shown (1)
// or hidden (0), for a team record.
void EDIT_showplay(int32_t flag, int32_t team = 0);
int32_t EDIT_isshown();
void EDIT_showoverlay(int32_t flag, int32_t team = 0);
// The practice frame's step while a play is designed (play-editor session
// 1): a loaded play converted and set up, the art and the panel hidden while
// the play-calling screen, the hold or the post-play time runs, else shown
// once the edited side is set, with the practice controller's new presses.
void EDIT_practiceframe();
// A frame's pressed buttons while the panel is shown.
void EDIT_input(uint32_t pressed, int32_t team);

// The panel's mouse keys 1-8: 1/2 the choice back and on, 3/4 the variant,
// 5 and 6 only move the marquee, 7/8 the previous and next player.
constexpr int32_t EDIT_HOTSPOTS = 8;
void EDIT_sethotspots();
void EDIT_hotspot(int32_t key);

// The loaded library's bytes the editor changes in place: a choice item's
// group and a group's variant count.
void EDIT_setchoicegroup(uint32_t playerclass, uint32_t item, uint16_t group);
void EDIT_setgroupvariants(uint32_t group, uint8_t count);
// The script a saved play (or the editor's state) selects for a player: the
// carrier's own for the quarterback while another player carries; 0xFFFF
// when an index leads nowhere.
uint32_t EDIT_selectedscript(const uint8_t* slot, int32_t player);
// Appends the eleven selected scripts and the receivers of a saved play to
// a record buffer of EDIT_RECORDBYTES; the bytes used.
uint32_t EDIT_appendscripts(const uint8_t* slot, uint8_t* record);
// The panel's texts drawn again (nothing while it is not on the field).
void EDIT_refreshpanel();

// The "PLAYeditor menu", and the slot screen pushed from it (mode 0 save
// the current play, 1 choose an old play; offence 1 for the offensive slots).
struct ScreenDescriptor;
ScreenDescriptor* EDIT_menuscreen();
// Whether item n (0 CREATE NEW PLAY .. 7 EXIT PLAY EDITOR) of the
// "PLAYeditor menu" is offered, by the edited play, the saved plays and the
// play-calling screen.
int32_t EDIT_menuitemenabled(int32_t item);
// Runs item n's action, as ENTER on it does.
void EDIT_menuchoose(int32_t item);
void EDIT_openslotscreen(int32_t mode, int32_t offence);
