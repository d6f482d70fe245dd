// The assignment library: checked once when taken, then read in place with
// every offset resolved on access.
#include "onfield/assign.h"
#include "platform/report.h"
#include "plays/editor.h"

#include <algorithm>

namespace {

// This span points into the caller's entry and holds no copy, so the entry has to stay in memory
// until EDIT_clearlibrary. The accessors below check little beyond their index and rely on
// EDIT_checklibrary having passed the offsets.
ByteSpan library;
uint8_t* writable = nullptr;

// A read that does not fit gives 0 instead of touching memory past the span, so an offset can be
// followed before it has been proven.
uint32_t u32(ByteSpan span, size_t at)
{
    return BYTES_fits(span, at, 4) ? BYTES_le32(span.data + at) : 0;
}

// A list {u16 count, 2 reserved, offsets} (names: u32 count).
uint32_t listcount(ByteSpan span, uint32_t header)
{
    const uint32_t at = u32(span, header);
    return header == EDIT_LIBNAMES ? u32(span, at) : BYTES_le16(span, at);
}
uint32_t listitem(ByteSpan span, uint32_t header, uint32_t index)
{
    // The 0 returned here is also the offset of the entry's first byte, so callers compare the
    // index with the count before they read through the result.
    if (index >= listcount(span, header)) return 0;
    // Both forms of count take up 4 bytes, so the offsets start at the same place in either kind
    // of list. With a list at 64, index 3 reads the offset stored at 64 + 4 + 12 = 80.
    return u32(span, u32(span, header) + 4 + 4 * static_cast<size_t>(index));
}

// The end of the class table: the next list after it, or the entry's end.
uint32_t classtableend(ByteSpan span)
{
    // The table stores no length of its own. With the table at 100, lists at 40, 300, 200 and 900
    // and a size of 1000, the end drops to 300 and then to 200.
    const uint32_t start = u32(span, EDIT_LIBCLASSTABLE);
    uint32_t end = static_cast<uint32_t>(span.size);
    for (uint32_t header : {EDIT_LIBSCRIPTS, EDIT_LIBGROUPS, EDIT_LIBCLASSES, EDIT_LIBNAMES}) {
        const uint32_t at = u32(span, header);
        if (at > start && at < end) end = at;
    }
    return end;
}

// Walks an entry before it is used, from the lists to their items to the class table, and stops at
// the first fault. Later steps use counts and offsets that earlier ones have proven, so the order
// matters.
struct Checker {
    ByteSpan span;

    // Returning false lets a check report and leave in one statement. For a whole list the number
    // reported is its header offset, not an item index.
    bool fail(const char* what, uint32_t index)
    {
        APP_report("EDIT_checklibrary - %s %u\n", what, index);
        return false;
    }
    bool fits(size_t at, size_t n) const { return BYTES_fits(span, at, n); }

    bool list(uint32_t header, uint32_t countbytes)
    {
        const uint32_t at = u32(span, header);
        if (!fits(at, 4)) return fail("LIST OUTSIDE THE ENTRY", header);
        const uint32_t count = countbytes == 4 ? u32(span, at) : BYTES_le16(span, at);
        if (!fits(at + 4, 4 * static_cast<size_t>(count))) return fail("LIST PAST THE ENTRY", header);
        return true;
    }

    bool script(uint32_t index)
    {
        // A script is a 16-bit length, a glyph byte, a name byte and then the entries. The length
        // covers the entries alone, without these 4 bytes.
        const uint32_t at = listitem(span, EDIT_LIBSCRIPTS, index);
        if (!fits(at, 4)) return fail("SCRIPT OUTSIDE THE ENTRY", index);
        const uint32_t length = BYTES_le16(span, at);
        if (length == 0 || length >= 256 || !fits(at + 4, length)) return fail("SCRIPT PAST THE ENTRY", index);
        uint32_t p = at + 4, end = at + 4 + length;
        // A script of 5 bytes might hold an opcode with two arguments (3 bytes) and then a last
        // one, high bit set, with one argument (2 bytes). The position then lands exactly on the
        // end, which the final test demands.
        for (uint32_t entries = 1;; ++entries) {
            if (entries > EDIT_SCRIPTENTRIES) return fail("SCRIPT TOO LONG", index);
            const uint8_t byte = span.data[p++];
            const uint8_t op = byte & 0x7F;
            // This must come before the argument count is looked up, since the opcode indexes that
            // table.
            if (op >= ASGN_OPCODES) return fail("BAD OPCODE IN SCRIPT", index);
            p += ASGN_table.argcount[op];
            if (p > end) return fail("SCRIPT PAST ITS LENGTH", index);
            if ((byte & 0x80) != 0) break;
            // Without this stop the next turn would read its opcode from beyond the script's
            // length.
            if (p == end) return fail("SCRIPT WITHOUT ITS LAST ENTRY", index);
        }
        if (p != end) return fail("SCRIPT SHORTER THAN ITS LENGTH", index);
        return true;
    }

    bool group(uint32_t index, uint32_t scripts)
    {
        const uint32_t at = listitem(span, EDIT_LIBGROUPS, index);
        if (!fits(at, 4)) return fail("GROUP OUTSIDE THE ENTRY", index);
        const uint32_t variants = span.data[at];
        if (variants == 0 || !fits(at + 4, 2 * static_cast<size_t>(variants)))
            return fail("GROUP VARIANTS PAST THE ENTRY", index);
        // Every script number is proven here, so a number from EDIT_groupscript within the variant
        // count can index the script list.
        for (uint32_t v = 0; v < variants; ++v)
            if (BYTES_le16(span, at + 4 + 2 * v) >= scripts) return fail("GROUP SCRIPT NOT IN THE LIST", index);
        return true;
    }

    bool choices(uint32_t index)
    {
        // Group numbers inside the items are not compared with the group list here. The editor's
        // steps test them when they use them.
        const uint32_t at = listitem(span, EDIT_LIBCLASSES, index);
        if (!fits(at, 2)) return fail("CHOICE LIST OUTSIDE THE ENTRY", index);
        if (!fits(at + 2, 4 * static_cast<size_t>(span.data[at]))) return fail("CHOICE LIST PAST THE ENTRY", index);
        return true;
    }

    bool name(uint32_t index)
    {
        const uint32_t at = listitem(span, EDIT_LIBNAMES, index);
        if (!fits(at, 1)) return fail("NAME OUTSIDE THE ENTRY", index);
        // EDIT_name hands out a plain C string, so a zero byte has to occur before the entry ends.
        if (std::find(span.data + at, span.data + span.size, 0) == span.data + span.size)
            return fail("NAME PAST THE ENTRY", index);
        return true;
    }

    bool run()
    {
        if (span.data == nullptr || span.size < EDIT_LIBHEADERBYTES) return fail("ENTRY TOO SHORT", 0);
        if (!list(EDIT_LIBSCRIPTS, 2) || !list(EDIT_LIBGROUPS, 2) || !list(EDIT_LIBCLASSES, 2) ||
            !list(EDIT_LIBNAMES, 4))
            return false;
        const uint32_t scripts = listcount(span, EDIT_LIBSCRIPTS), groups = listcount(span, EDIT_LIBGROUPS);
        const uint32_t classes = listcount(span, EDIT_LIBCLASSES), names = listcount(span, EDIT_LIBNAMES);
        // At least one group must exist because EDIT_showassignment falls back to the last one. An
        // empty name list is accepted.
        if (scripts == 0 || groups == 0 || classes == 0) return fail("EMPTY LIST", 0);
        for (uint32_t i = 0; i < scripts; ++i)
            if (!script(i)) return false;
        for (uint32_t i = 0; i < groups; ++i)
            if (!group(i, scripts)) return false;
        for (uint32_t i = 0; i < classes; ++i)
            if (!choices(i)) return false;
        for (uint32_t i = 0; i < names; ++i)
            if (!name(i)) return false;
        const uint32_t table = u32(span, EDIT_LIBCLASSTABLE);
        const uint32_t end = classtableend(span);
        if (table < EDIT_LIBHEADERBYTES || table >= end) return fail("CLASS TABLE OUTSIDE THE ENTRY", table);
        // The division rounds down, so leftover bytes too few for a whole row are ignored.
        const uint32_t rows = (end - table) / EDIT_CLASSROWBYTES;
        if (rows == 0) return fail("CLASS TABLE EMPTY", 0);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t p = 0; p < 11; ++p)
                if (span.data[table + EDIT_CLASSROWBYTES * r + p] >= classes)
                    return fail("CLASS ROW NAMES NO CLASS", r);
        return true;
    }
};

} // namespace

bool EDIT_checklibrary(ByteSpan entry)
{
    return Checker{entry}.run();
}

bool EDIT_uselibrary(uint8_t* entry, uint32_t size)
{
    // Dropping the old library first means that a refused entry leaves none loaded.
    EDIT_clearlibrary();
    if (!EDIT_checklibrary({entry, size})) return false;
    library = {entry, size};
    writable = entry;
    return true;
}

void EDIT_clearlibrary()
{
    library = {};
    writable = nullptr;
}

uint32_t EDIT_scriptcount()
{
    return listcount(library, EDIT_LIBSCRIPTS);
}
uint32_t EDIT_groupcount()
{
    return listcount(library, EDIT_LIBGROUPS);
}
uint32_t EDIT_classcount()
{
    return listcount(library, EDIT_LIBCLASSES);
}
uint32_t EDIT_namecount()
{
    return listcount(library, EDIT_LIBNAMES);
}
uint32_t EDIT_classrows()
{
    if (library.data == nullptr) return 0;
    return (classtableend(library) - u32(library, EDIT_LIBCLASSTABLE)) / EDIT_CLASSROWBYTES;
}

ByteSpan EDIT_scriptbytes(uint32_t script)
{
    if (script >= EDIT_scriptcount()) return {};
    const uint32_t at = listitem(library, EDIT_LIBSCRIPTS, script);
    return {library.data + at + 4, BYTES_le16(library, at)};
}
uint8_t EDIT_scriptglyph(uint32_t script)
{
    return script < EDIT_scriptcount() ? BYTES_u8(library, listitem(library, EDIT_LIBSCRIPTS, script) + 2) : 0xFF;
}
uint8_t EDIT_scriptname(uint32_t script)
{
    return script < EDIT_scriptcount() ? BYTES_u8(library, listitem(library, EDIT_LIBSCRIPTS, script) + 3) : 0xFF;
}

uint8_t EDIT_groupvariants(uint32_t group)
{
    return group < EDIT_groupcount() ? BYTES_u8(library, listitem(library, EDIT_LIBGROUPS, group)) : 0;
}
uint8_t EDIT_groupname(uint32_t group)
{
    return group < EDIT_groupcount() ? BYTES_u8(library, listitem(library, EDIT_LIBGROUPS, group) + 1) : 0xFF;
}
uint16_t EDIT_groupscript(uint32_t group, uint32_t variant)
{
    // 0xFFFF can never be a valid script number, because the 16-bit count is at most 0xFFFF and
    // numbers run below it.
    if (variant >= EDIT_groupvariants(group)) return 0xFFFF;
    return BYTES_le16(library, listitem(library, EDIT_LIBGROUPS, group) + 4 + 2 * variant);
}

uint8_t EDIT_classof(uint32_t row, uint32_t player)
{
    if (row >= EDIT_classrows() || player >= 11) return 0xFF;
    return BYTES_u8(library, u32(library, EDIT_LIBCLASSTABLE) + EDIT_CLASSROWBYTES * row + player);
}
uint32_t EDIT_choicecount(uint32_t playerclass)
{
    return playerclass < EDIT_classcount() ? BYTES_u8(library, listitem(library, EDIT_LIBCLASSES, playerclass)) : 0;
}
LibraryItem EDIT_choiceitem(uint32_t playerclass, uint32_t item)
{
    // The group 0xFFFF fails any comparison with the 16-bit group count, and the role -1 fails the
    // tests for a role of 0 or more, so callers can use this item without a separate error path.
    if (item >= EDIT_choicecount(playerclass)) return {0xFFFF, -1};
    const uint32_t at = listitem(library, EDIT_LIBCLASSES, playerclass) + 2 + 4 * item;
    return {BYTES_le16(library, at), static_cast<int16_t>(BYTES_le16(library, at + 2))};
}
const char* EDIT_name(uint32_t name)
{
    if (name >= EDIT_namecount()) return "";
    return reinterpret_cast<const char*>(library.data + listitem(library, EDIT_LIBNAMES, name));
}

// The loaded library's bytes the editor changes in place: a choice item's
// group and a group's count.
void EDIT_setchoicegroup(uint32_t playerclass, uint32_t item, uint16_t group)
{
    if (writable == nullptr || item >= EDIT_choicecount(playerclass)) return;
    BYTES_putle16(writable + listitem(library, EDIT_LIBCLASSES, playerclass) + 2 + 4 * item, group);
}
void EDIT_setgroupvariants(uint32_t group, uint8_t count)
{
    // A count of 0 is refused because stepping needs at least one variant. Pass no more than the
    // present count, since only that many script numbers were checked.
    if (writable == nullptr || group >= EDIT_groupcount() || count == 0) return;
    writable[listitem(library, EDIT_LIBGROUPS, group)] = count;
}
