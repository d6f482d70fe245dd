// The playbook accessors: each waits for its slot, then resolves the
// image's stored offsets on the spot and checks every index against its
// count; outside the book it answers an empty span or the shared empty
// record, with one report per book.
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "platform/report.h"
#include "plays/playbook_internal.h"
#include "plays/records.h"

#include <algorithm>
#include <cstring>

namespace {

// The shared empty records: a formation with every spot at the ball, a
// layout with no diagram, a summary with no glyphs, an empty set.
constexpr uint8_t EMPTYFORMATION[FORMATION_BYTES] = {};
// The cells take bytes 0-21 and the kind bytes 22-24; 0xFF must stay at index 24, the last of
// them.
constexpr uint8_t EMPTYLAYOUT[DIAGRAM_LAYOUTBYTES] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF};
// Eleven bytes are written out and the other 17 are zero.
constexpr uint8_t EMPTYSUMMARY[PLAYSUMMARY_BYTES] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t EMPTYSET[4] = {};

// Built-in default formations while the books are not active.
constexpr int32_t BUILTINDEFAULTS[2][3] = {{7, 0, 7}, {5, 0, 5}};

// Several callers read through this before they test for an empty image, so it has to accept an
// empty span.
uint32_t word(ByteSpan image, uint32_t at)
{
    return BYTES_le32(image, at);
}

// The group-list table the slot reads: the caller's, or the book's own.
struct Groups {
    // A caller's table counts its offsets from its own start, the book's table from the start of
    // the image.
    ByteSpan base;  // what the offsets count from
    uint32_t table; // where the table lies in it
    uint32_t lists; // entries
};

Groups groupsof(const PlaybookSlot& slot)
{
    // The stored count leaves out entry 0, the audibles: a count of 8 means 9 lists.
    if (slot.groups.data != nullptr) return {slot.groups, 0, BYTES_le16(slot.groups, 0) + 1u};
    ByteSpan image = PLAY_imageof(slot);
    // No lists at all, so each list number fails the callers' range test.
    if (image.data == nullptr) return {};
    uint32_t table = word(image, PLAYBOOK_GROUPS);
    return {image, table, BYTES_le16(image, table) + 1u};
}

uint32_t listof(const Groups& g, uint32_t list)
{
    // The offsets follow a 4-byte head, so list 2 has its offset at table + 12.
    return word(g.base, g.table + 4 + 4 * list);
}

// The end of a full play's eleven scripts (already checked), from its record.
uint32_t scriptsend(ByteSpan image, uint32_t at)
{
    for (uint32_t slot = 0; slot < 11; ++slot)
        for (;;) {
            uint8_t byte = BYTES_u8(image, at++);
            // The low seven bits are the opcode, whose argument bytes follow, and 0x80 marks a
            // script's last entry. If opcode 3 takes two arguments, 0x83 moves on three bytes in
            // all and ends the script. The remainder keeps the index inside argcount.
            at += ASGN_table.argcount[(byte & 0x7F) % ASGN_OPCODES];
            if ((byte & 0x80) != 0 || at >= image.size) break;
        }
    return at;
}

} // namespace

PlaybookSlot* PLAY_readyslot(int32_t slot)
{
    if (slot != 0 && slot != 1) return nullptr;
    // This wait is what lets the callers use PLAY_imageof straight away; while inactive, the slot
    // comes back without one.
    if (PLAY_books.active) PLAY_waitbook(slot);
    return &PLAY_books.slots[slot];
}

ByteSpan PLAY_imageof(const PlaybookSlot& slot)
{
    // A view is followed one step, and the other slot's state then decides. Nothing waits here, so
    // an image not yet checked answers empty.
    const PlaybookSlot& source = slot.viewof >= 0 ? PLAY_books.slots[slot.viewof] : slot;
    if (!PLAY_books.active || source.image == nullptr || !source.checked || source.refused) return {};
    return {source.image, source.used};
}

void PLAY_reportoutside(PlaybookSlot& slot, const char* what, int32_t index)
{
    // Loading, replacing or viewing a book clears the flag, which gives the next book its own
    // report.
    if (slot.reported) return;
    slot.reported = true;
    // The slot number comes from the address, so the slot passed in must be the one in PLAY_books
    // and not a copy.
    APP_report("PLAY_%s - %d OUTSIDE THE BOOK OF SLOT %d\n", what, index,
               static_cast<int32_t>(&slot - PLAY_books.slots));
}

namespace {

// A profile's saved play standing in for reserved entry n of a list of count
// (plays or strings): its index among the reserved, or -1.
int32_t reservedindex(uint32_t count, int32_t n)
{
    if (count < PLAY_RESERVED || n < 0 || static_cast<uint32_t>(n) >= count) return -1;
    // The reserved entries are the last 24: of 100, n = 75 gives -1, 76 gives 0 and 99 gives 23.
    int32_t i = n - static_cast<int32_t>(count - PLAY_RESERVED);
    return i >= 0 ? i : -1;
}

const PlaybookSlot* sourceof(int32_t index)
{
    if (index != 0 && index != 1) return nullptr;
    const PlaybookSlot& slot = PLAY_books.slots[index];
    // Saved plays and names belong to the slot that holds the image, so a view uses those of the
    // slot it looks at.
    return slot.viewof >= 0 ? &PLAY_books.slots[slot.viewof] : &slot;
}

// Item n of the counted list whose offset is in the header word: its offset in
// the image, or 0 with the report when it is not there.
uint32_t listitem(int32_t index, uint32_t header, bool wide, uint32_t stride, int32_t n, const char* what,
                  ByteSpan* image)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    if (slot == nullptr) return 0;
    *image = PLAY_imageof(*slot);
    uint32_t at = word(*image, header);
    // Both kinds of count sit in a 4-byte head, so the items start 4 bytes on either way.
    uint32_t count = wide ? word(*image, at) : BYTES_le16(*image, at);
    // A negative n is caught before the cast, which would turn it into a huge index.
    if (image->data == nullptr || n < 0 || static_cast<uint32_t>(n) >= count) {
        PLAY_reportoutside(*slot, what, n);
        return 0;
    }
    // With the list at 600 and a stride of 8, item 3 is at 600 + 4 + 24 = 628. The result is at
    // least 4, which leaves 0 free to mean not there.
    return at + 4 + stride * static_cast<uint32_t>(n);
}

ByteSpan tail(ByteSpan image, uint32_t at, uint32_t bytes)
{
    // No bounds test here: PLAY_checkbook has already fitted the offsets that callers pass.
    return {image.data + at, bytes};
}

} // namespace

ByteSpan PLAY_getbook(int32_t index)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    return slot != nullptr ? PLAY_imageof(*slot) : ByteSpan{};
}

uint8_t PLAY_getbookid(int32_t index)
{
    // Answers without a wait, as PLAY_loadbook sets the id when it starts the read.
    return index == 0 || index == 1 ? PLAY_books.slots[index].bookid : 0;
}

const char* PLAY_getstring(int32_t index, int32_t n)
{
    if (const PlaybookSlot* source = sourceof(index); source && PLAY_books.active) {
        // PLAY_stringcount waits for the slot, so the profile has been applied before the saved
        // names are looked at.
        int32_t i = reservedindex(PLAY_stringcount(index), n);
        if (i >= 0 && source->saved.names[i]) return source->saved.names[i];
    }
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_STRINGS, true, 4, n, "getstring", &image);
    if (at == 0) return "";
    // The stored offset counts from the image's start, and the check made sure of a zero byte
    // after it. The pointer lasts only as long as the image stays in its buffer.
    return reinterpret_cast<const char*>(image.data + word(image, at));
}

uint32_t PLAY_stringcount(int32_t index)
{
    ByteSpan image = PLAY_getbook(index);
    return word(image, word(image, PLAYBOOK_STRINGS));
}

uint16_t PLAY_formationcount(int32_t index)
{
    ByteSpan image = PLAY_getbook(index);
    return BYTES_le16(image, word(image, PLAYBOOK_FORMATIONS));
}

ByteSpan PLAY_getformation(int32_t index, int32_t n)
{
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_FORMATIONS, false, FORMATION_BYTES, n, "getformation", &image);
    if (at == 0) return {EMPTYFORMATION, FORMATION_BYTES};
    return tail(image, at, FORMATION_BYTES);
}

ByteSpan PLAY_teamformation(int32_t team, int32_t n)
{
    // Any team other than the one on offence reads slot 1.
    return PLAY_getformation(team == GAME_play.offence ? 0 : 1, n);
}

ByteSpan PLAY_formationroles(int32_t index, int32_t n)
{
    ByteSpan formation = PLAY_getformation(index, n);
    // Bytes 6-27 of the record, two for each of the eleven spots.
    return {formation.data + 6, 22};
}

const char* PLAY_formationlabel(int32_t index, int32_t n)
{
    // Byte 1 is a string number and byte 0 is the prefix's. The empty formation has 0 in both, so
    // a bad n gives string 0 of a loaded book.
    return PLAY_getstring(index, BYTES_u8(PLAY_getformation(index, n), 1));
}

const char* PLAY_formationprefix(int32_t index, int32_t n)
{
    return PLAY_getstring(index, BYTES_u8(PLAY_getformation(index, n), 0));
}

ByteSpan PLAY_formationdiagram(int32_t index, int32_t n)
{
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_FORMATIONS, false, FORMATION_BYTES, n, "formationdiagram", &image);
    if (at == 0) return {EMPTYLAYOUT, DIAGRAM_LAYOUTBYTES};
    // The layout lies apart from the record, and its offset counts from the image's start.
    return tail(image, word(image, at + FORMATION_LAYOUT), DIAGRAM_LAYOUTBYTES);
}

void PLAY_formationslotcode(int32_t, int32_t index, int32_t formation, int32_t player, uint8_t* out)
{
    ByteSpan layout = PLAY_formationdiagram(index, formation);
    // Player 10 has bytes 20 and 21. A player out of range gets 25, just past the layout, rather
    // than someone else's cell.
    const uint32_t cell = player >= 0 && player < 11 ? 2 * static_cast<uint32_t>(player) : DIAGRAM_LAYOUTBYTES;
    out[0] = BYTES_u8(layout, cell);
    // The top two bits are dropped, so 0xC5 gives 5.
    out[1] = BYTES_u8(layout, cell + 1) & 0x3F;
}

int32_t PLAY_formationunflagged(int32_t index, int32_t n)
{
    return (PLAY_formationkind(PLAY_getformation(index, n)) & 0x40) == 0 ? 1 : 0;
}

uint32_t PLAY_playcount(int32_t index)
{
    ByteSpan image = PLAY_getbook(index);
    return word(image, word(image, PLAYBOOK_PLAYS));
}

ByteSpan PLAY_getplay(int32_t index, int32_t playword)
{
    if (const PlaybookSlot* source = sourceof(index); source && PLAY_books.active) {
        // A play word keeps its index in the low 13 bits, 0-8191; the bits above are masked off
        // before the lookup.
        int32_t i = reservedindex(PLAY_playcount(index), playword & 0x1FFF);
        if (i >= 0 && source->saved.records[i].data) {
            ByteSpan record = source->saved.records[i];
            uint32_t end = PLAYREC_SCRIPT;
            // Only a record with 0x80 in its flags carries scripts; any other ends at
            // PLAYREC_SCRIPT.
            if ((BYTES_u8(record, PLAYREC_FLAGS) & 0x80) != 0) end = scriptsend(record, end);
            // The walk can step past a short saved record, so the length is held to the record's
            // own.
            return {record.data, std::min<size_t>(end, record.size)};
        }
    }
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_PLAYS, true, 8, playword & 0x1FFF, "getplay", &image);
    if (at == 0) return {};
    uint32_t record = word(image, at);
    uint32_t end = record + PLAYREC_SCRIPT;
    if ((image.data[record + PLAYREC_FLAGS] & 0x80) != 0) end = scriptsend(image, end);
    // Records store no length, so the span's size comes from walking the scripts.
    return {image.data + record, end - record};
}

ByteSpan PLAY_getplaysummary(int32_t index, int32_t playword)
{
    if (const PlaybookSlot* source = sourceof(index); source && PLAY_books.active) {
        int32_t i = reservedindex(PLAY_playcount(index), playword & 0x1FFF);
        if (i >= 0 && source->saved.summaries[i].data) return source->saved.summaries[i];
    }
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_PLAYS, true, 8, playword & 0x1FFF, "getplaysummary", &image);
    if (at == 0) return {EMPTYSUMMARY, PLAYSUMMARY_BYTES};
    // Each play item is two offsets, the record's and then the summary's 4 bytes later.
    return tail(image, word(image, at + 4), PLAYSUMMARY_BYTES);
}

int32_t PLAY_findplay(int32_t index, int32_t formation)
{
    ByteSpan image = PLAY_getbook(index);
    uint32_t list = word(image, PLAYBOOK_PLAYS);
    uint32_t count = word(image, list);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = word(image, list + 4 + 8 * i);
        // Matches the low 13 bits of the record's own word; the first match wins. Saved plays are
        // not looked at, and with no match the answer is the play count, not -1.
        if ((BYTES_le16(image, record + PLAYREC_WORD) & 0x1FFF) == static_cast<uint32_t>(formation))
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(count);
}

ByteSpan PLAY_getplayset(int32_t index, int32_t n)
{
    ByteSpan image;
    uint32_t at = listitem(index, PLAYBOOK_SETS, false, 4, n, "getplayset", &image);
    if (at == 0) return {EMPTYSET, sizeof EMPTYSET};
    uint32_t set = word(image, at);
    // The span takes in the 4-byte head: a set of three items is 16 bytes.
    return tail(image, set, 4 + 4 * BYTES_le16(image, set));
}

uint32_t PLAY_playsetcountof(int32_t index)
{
    ByteSpan image = PLAY_getbook(index);
    return BYTES_le16(image, word(image, PLAYBOOK_SETS));
}

int32_t PLAY_getdefaultplay(int32_t index, int32_t k)
{
    if (index != 0 && index != 1) return 0;
    // Without active books there is no image to ask, so the built-in numbers answer for k 0-2.
    if (!PLAY_books.active) return k >= 0 && k < 3 ? BUILTINDEFAULTS[index][k] : 0;
    ByteSpan image = PLAY_getbook(index);
    if (image.data == nullptr || k < 0 || k > 2) {
        PLAY_reportoutside(PLAY_books.slots[index], "getdefaultplay", k);
        return 0;
    }
    return BYTES_le16(image, word(image, PLAYBOOK_DEFAULTS) + 4 + 4 * static_cast<uint32_t>(k));
}

// ---- group lists ---------------------------------------------------------------

uint32_t PLAY_grouplists(int32_t index)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    return slot != nullptr ? groupsof(*slot).lists : 0;
}

uint32_t PLAY_groupcount(int32_t index, uint32_t list)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    if (slot == nullptr) return 0;
    Groups g = groupsof(*slot);
    if (list >= g.lists) return 0;
    // A list number past the table answers 0 without a report, unlike PLAY_groupitem.
    return BYTES_le16(g.base, listof(g, list));
}

GroupItem PLAY_groupitem(int32_t index, uint32_t list, uint32_t item)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    if (slot == nullptr) return {};
    Groups g = groupsof(*slot);
    uint32_t at = list < g.lists ? listof(g, list) : 0;
    if (list >= g.lists || item >= BYTES_le16(g.base, at)) {
        PLAY_reportoutside(*slot, "groupitem", static_cast<int32_t>(item));
        return {};
    }
    at += 4 + 4 * item;
    // The formation is byte 1 and the link bytes 2-3: item 2 of a list at 400 starts at 412, with
    // its formation at 413 and link at 414.
    return {BYTES_u8(g.base, at + 1), BYTES_le16(g.base, at + 2)};
}

uint32_t PLAY_grouproom(int32_t index, uint32_t list)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    // Room is measured only for the book's own lists, so a caller's table answers 0.
    if (slot == nullptr || slot->groups.data != nullptr) return 0;
    const PlaybookSlot& source = slot->viewof >= 0 ? PLAY_books.slots[slot->viewof] : *slot;
    return list < source.check.lists ? source.check.room[list] : 0;
}

bool PLAY_setgrouptable(int32_t index, ByteSpan table)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    if (slot == nullptr) return false;
    if (table.data == nullptr) {
        slot->groups = {};
        return true;
    }
    ByteSpan image = PLAY_imageof(*slot);
    // The counts come from the book the slot shows, which for a view is the other slot's.
    const uint32_t formations = BYTES_le16(image, word(image, PLAYBOOK_FORMATIONS));
    const uint32_t plays = word(image, word(image, PLAYBOOK_PLAYS));
    const uint32_t lists = BYTES_le16(table, 0) + 1u;
    // At least four lists are needed: the audibles and groups 0-2.
    bool ok = image.data != nullptr && BYTES_fits(table, 4, 4ull * lists) && lists > PLAY_TOPGROUPS;
    for (uint32_t list = 0; ok && list < lists; ++list) {
        uint32_t at = word(table, 4 + 4 * list);
        uint32_t count = BYTES_le16(table, at);
        ok = BYTES_fits(table, at + 4ull, 4ull * count) && at + 4 <= table.size;
        for (uint32_t i = 0; ok && i < count; ++i) {
            uint32_t item = at + 4 + 4 * i;
            // An audible has its play word first and its formation in byte 2; items of the other
            // lists have the formation in byte 1.
            if (list == 0)
                ok = (BYTES_le16(table, item) == 0xFFFF || BYTES_le16(table, item) < plays) &&
                     BYTES_u8(table, item + 2) < formations;
            else
                ok = BYTES_u8(table, item + 1) < formations;
        }
    }
    if (!ok) {
        APP_report("PLAY_setgrouptable - TABLE REFUSED FOR SLOT %d\n", index);
        // Nothing has been stored yet, so the lists in force before the call stay.
        return false;
    }
    slot->groups = table;
    return true;
}

void PLAY_loaddefaultaudibles(int32_t team, int32_t index)
{
    if ((team != 0 && team != 1) || (index != 0 && index != 1)) return;
    InGameTeam& t = GAME_teams[team];
    const uint32_t half = index == 0 ? 1 : 0;
    const uint32_t count = PLAY_groupcount(index, 0);
    PlaybookSlot* slot = PLAY_readyslot(index);
    Groups g = groupsof(*slot);
    for (uint32_t j = 0; j < PLAY_AUDIBLES; ++j) {
        uint16_t play = 0;
        uint8_t formation = 0;
        if (j < count) {
            // Read by hand because PLAY_groupitem takes the formation from byte 1, where an
            // audible has part of its play word.
            uint32_t at = listof(g, 0) + 4 + 4 * j;
            play = BYTES_le16(g.base, at);
            formation = BYTES_u8(g.base, at + 2);
        }
        // All nine places are written, with 0 past the list's end, so nothing stays from an
        // earlier book. 0xFFFF becomes 0, as it would otherwise be stored as -1.
        t.audibleplays[j][half] = static_cast<int16_t>(play == 0xFFFF ? 0 : play);
        t.audibleformations[j][half] = formation;
    }
}

int32_t PLAY_hascustomgroup(int32_t index)
{
    const uint32_t count = PLAY_groupcount(index, 2);
    // An empty list leaves here, before count - 1 can wrap.
    if (count == 0) return 0;
    GroupItem last = PLAY_groupitem(index, 2, count - 1);
    return std::strcmp(PLAY_formationlabel(index, last.formation), "CUSTOM") == 0 ? 1 : 0;
}

ByteSpan PLAY_diagramglyph(uint32_t list, uint32_t code)
{
    ByteSpan entry = PLAY_books.glyphs;
    if (entry.data == nullptr || list >= PLAY_GLYPHLISTS) return {};
    uint32_t at = word(entry, 4 + 4 * list);
    uint32_t count = word(entry, at);
    if (count == 0) return {};
    // An unknown code shows the list's first glyph.
    if (code >= count) code = 0;
    uint32_t glyph = word(entry, at + 4 + 4 * code);
    // The span runs to the end of the entry, not of the glyph; the glyph's own head gives its
    // size.
    return {entry.data + glyph, entry.size - glyph};
}

ByteSpan PLAY_coachblock()
{
    return PLAY_books.active ? PLAY_books.coach : ByteSpan{};
}
