// The one pass over a playbook image (and the diagram glyph entry) that
// decides whether it may be used: every count, offset and index it holds is
// checked against the image, so the accessors can trust what they resolve.
#include "onfield/assign.h"
#include "platform/report.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <algorithm>
#include <vector>

namespace {

// Walks a book image once, part by part, and stops at the first fault. The order matters:
// formations and plays are checked against the string count, defaults against the formation count,
// and group lists against both formations and plays. On the way the checks note in starts where
// things begin, and measure turns those offsets into the room after each group list.
// PLAY_checkbook drives the steps and sets ok only when all have passed.
struct Checker {
    ByteSpan image;
    BookCheck* out = nullptr;
    uint32_t strings = 0;
    uint32_t formations = 0;
    uint32_t plays = 0;
    uint32_t lists = 0;
    uint32_t table = 0;
    std::vector<uint32_t> starts; // where each thing in the image begins
    uint8_t visited[PLAY_MAXGROUPLISTS] = {};

    // Answers false so that a check can report and leave in one statement.
    bool fail(const char* what, uint32_t value)
    {
        APP_report("PLAY_checkbook - %s (%u)\n", what, value);
        return false;
    }
    // Testing at first keeps image.size - at from going below zero, and no sum is formed that
    // could wrap. In 100 bytes, 4 bytes fit at 96 but not at 97.
    bool fits(uint64_t at, uint64_t n) const { return at <= image.size && n <= image.size - at; }
    uint32_t u32(uint32_t at) const { return BYTES_le32(image, at); }
    uint16_t u16(uint32_t at) const { return BYTES_le16(image, at); }
    uint8_t u8(uint32_t at) const { return BYTES_u8(image, at); }

    // A counted list at the offset in the header word: its count (u16 after
    // two reserved bytes, or u32) and items of stride bytes.
    bool list(uint32_t offset, bool wide, uint32_t stride, uint32_t* count, const char* what)
    {
        if (!fits(offset, 4)) return fail(what, offset);
        *count = wide ? u32(offset) : u16(offset);
        // The product is taken in 64 bits, as a large 32-bit count times the stride could wrap to
        // a small size and pass.
        if (!fits(offset + 4ull, uint64_t{*count} * stride)) return fail(what, *count);
        starts.push_back(offset);
        return true;
    }

    bool checkstrings()
    {
        uint32_t at = u32(PLAYBOOK_STRINGS);
        if (!list(at, true, 4, &strings, "STRING TABLE OUTSIDE THE BOOK")) return false;
        // The accessors take the last 24 strings as the reserved ones, so there must be that many.
        if (strings < PLAY_RESERVED) return fail("TOO FEW STRINGS", strings);
        for (uint32_t i = 0; i < strings; ++i) {
            uint32_t text = u32(at + 4 + 4 * i);
            if (!fits(text, 1)) return fail("STRING OUTSIDE THE BOOK", i);
            // PLAY_getstring hands out a bare pointer, so a zero byte must come before the image
            // ends.
            const uint8_t* end = std::find(image.data + text, image.data + image.size, 0);
            if (end == image.data + image.size) return fail("STRING WITHOUT AN END", i);
            starts.push_back(text);
        }
        return true;
    }

    bool checkformations()
    {
        uint32_t at = u32(PLAYBOOK_FORMATIONS);
        if (!list(at, false, FORMATION_BYTES, &formations, "FORMATION LIST OUTSIDE THE BOOK")) return false;
        for (uint32_t i = 0; i < formations; ++i) {
            uint32_t record = at + 4 + FORMATION_BYTES * i;
            // Both bytes are string numbers, the prefix and then the label, and PLAY_getstring
            // gets them as they are.
            if (u8(record) >= strings || u8(record + 1) >= strings) return fail("FORMATION LABEL NOT IN THE TABLE", i);
            uint32_t layout = u32(record + FORMATION_LAYOUT);
            if (!fits(layout, DIAGRAM_LAYOUTBYTES)) return fail("FORMATION LAYOUT OUTSIDE THE BOOK", i);
            starts.push_back(layout);
        }
        return true;
    }

    // The eleven scripts from at: opcodes below the table's count, each
    // with its argument bytes, at most ten entries each.
    bool checkscripts(uint32_t at, uint32_t play)
    {
        for (uint32_t slot = 0; slot < 11; ++slot) {
            for (uint32_t count = 1;; ++count) {
                // Tested before the next byte is read: a tenth entry without the end bit leads to
                // an eleventh pass, which fails.
                if (count > PLAY_SCRIPTENTRIES) return fail("SCRIPT TOO LONG", play);
                if (!fits(at, 1)) return fail("SCRIPT PAST ITS RECORD", play);
                uint8_t byte = image.data[at++];
                uint8_t opcode = byte & 0x7F;
                // The opcode is proved to be in range before it indexes argcount.
                if (opcode >= ASGN_OPCODES) return fail("BAD OPCODE", opcode);
                uint8_t args = ASGN_table.argcount[opcode];
                if (!fits(at, args)) return fail("SCRIPT PAST ITS RECORD", play);
                // The scripts lie end to end, so each one starts where the last stopped;
                // scriptsend later takes the same steps to find the record's end.
                at += args;
                if ((byte & 0x80) != 0) break;
            }
        }
        return true;
    }

    bool checkplays()
    {
        uint32_t at = u32(PLAYBOOK_PLAYS);
        if (!list(at, true, 8, &plays, "PLAY LIST OUTSIDE THE BOOK")) return false;
        if (plays < PLAY_RESERVED) return fail("TOO FEW PLAYS", plays);
        // A play word has 13 bits for the index, so 8191 is the highest play it can name.
        if (plays > PLAY_MAXPLAYS) return fail("TOO MANY PLAYS", plays);
        for (uint32_t i = 0; i < plays; ++i) {
            uint32_t record = u32(at + 4 + 8 * i);
            uint32_t summary = u32(at + 8 + 8 * i);
            // The fixed part must fit before its flags are read; the scripts behind it are fitted
            // byte by byte.
            if (!fits(record, PLAYREC_SCRIPT)) return fail("PLAY OUTSIDE THE BOOK", i);
            if (!fits(summary, PLAYSUMMARY_BYTES)) return fail("PLAY SUMMARY OUTSIDE THE BOOK", i);
            if (u16(record) >= strings) return fail("PLAY NAME NOT IN THE TABLE", i);
            if ((u8(record + PLAYREC_FLAGS) & 0x80) != 0 && !checkscripts(record + PLAYREC_SCRIPT, i)) return false;
            starts.push_back(record);
            starts.push_back(summary);
        }
        return true;
    }

    bool checksets()
    {
        uint32_t at = u32(PLAYBOOK_SETS);
        uint32_t count = 0;
        if (!list(at, false, 4, &count, "SET LIST OUTSIDE THE BOOK")) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t set = u32(at + 4 + 4 * i);
            uint32_t items = 0;
            // Each set is a counted list of its own, so the same test covers it and notes its
            // start.
            if (!list(set, false, 4, &items, "PLAY SET OUTSIDE THE BOOK")) return false;
        }
        return true;
    }

    bool checkdefaults()
    {
        uint32_t at = u32(PLAYBOOK_DEFAULTS);
        // Three items behind a 4-byte head, 16 bytes in all; the number is fixed, which is why
        // PLAY_getdefaultplay takes k 0-2 only.
        if (!fits(at, 4 + 4 * 3)) return fail("DEFAULT LIST OUTSIDE THE BOOK", at);
        for (uint32_t k = 0; k < 3; ++k)
            if (u16(at + 4 + 4 * k) >= formations) return fail("DEFAULT FORMATION NOT IN THE BOOK", k);
        starts.push_back(at);
        return true;
    }

    uint32_t listat(uint32_t entry) const { return u32(table + 4 + 4 * entry); }

    bool checkgroups()
    {
        table = u32(PLAYBOOK_GROUPS);
        if (!fits(table, 4)) return fail("GROUP TABLE OUTSIDE THE BOOK", table);
        lists = u16(table) + 1u;
        if (!fits(table + 4ull, 4ull * lists)) return fail("GROUP TABLE OUTSIDE THE BOOK", lists);
        if (lists < PLAY_TOPGROUPS + 1) return fail("TOO FEW GROUPS", lists);
        // The room and visited arrays have 256 places, and both are indexed by these numbers
        // further on.
        if (lists > PLAY_MAXGROUPLISTS) return fail("TOO MANY GROUPS", lists);
        starts.push_back(table);
        for (uint32_t entry = 0; entry < lists; ++entry) {
            uint32_t at = listat(entry);
            uint32_t count = 0;
            // Every list is fitted here, before the tree walk, which reads counts and items
            // without a bounds test.
            if (!list(at, false, 4, &count, "GROUP LIST OUTSIDE THE BOOK")) return false;
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t item = at + 4 + 4 * i;
                if (entry == 0) {
                    // A default audible: a play index (0xFFFF stands for 0) and its formation.
                    uint16_t play = u16(item);
                    if (play != 0xFFFF && play >= plays) return fail("AUDIBLE PLAY NOT IN THE BOOK", i);
                    if (u8(item + 2) >= formations) return fail("AUDIBLE FORMATION NOT IN THE BOOK", i);
                } else if (u8(item + 1) >= formations) {
                    // Entry 0 is the audibles, so the group number reported is one less than the
                    // entry.
                    return fail("GROUP FORMATION NOT IN THE BOOK", entry - 1);
                }
            }
        }
        // The tree the play-calling screen walks: families, sets, plays.
        for (uint32_t top = 0; top < PLAY_TOPGROUPS; ++top)
            if (!checktree(top, 1)) return false;
        return true;
    }

    bool checktree(uint32_t group, uint32_t depth)
    {
        // Each group is walked once at each depth, however many items name it.
        uint8_t& seen = visited[group];
        if ((seen & (1u << depth)) != 0) return true;
        // One bit for each depth, because links mean groups at depths 1 and 2 but plays at 3. A
        // group met at depths 2 and 3 is walked twice and ends with 4 + 8 = 12. A group that links
        // to itself still stops at depth 3.
        seen = static_cast<uint8_t>(seen | 1u << depth);
        uint32_t at = listat(group + 1);
        uint32_t count = u16(at);
        for (uint32_t i = 0; i < count; ++i) {
            // The link is two bytes into the item, hence 4 + 2.
            uint16_t link = u16(at + 6 + 4 * i);
            if (depth == 3) {
                if ((link & 0x1FFFu) >= plays) return fail("GROUP PLAY NOT IN THE BOOK", group);
            } else {
                // Group m is entry m + 1, so a table of 10 lists allows links 0-8. The sum is
                // wider than 16 bits, so 0xFFFF does not wrap to 0.
                if (link + 1u >= lists) return fail("GROUP NOT IN THE TABLE", link);
                if (!checktree(link, depth + 1)) return false;
            }
        }
        return true;
    }

    // Room of each group list: whole items up to the next thing that begins
    // after it, or the image's end.
    void measure()
    {
        // lower_bound needs the offsets in order, and they were gathered in the order of the
        // checks.
        std::sort(starts.begin(), starts.end());
        out->lists = lists;
        for (uint32_t entry = 0; entry < lists; ++entry) {
            uint32_t at = listat(entry);
            uint32_t end = at + 4 + 4 * u16(at);
            // The first thing at or after the list's end. A list at 400 with three items ends at
            // 416; if the next thing begins at 430, there is room for 14 / 4 = 3 more items. One
            // that begins right at 416 leaves none.
            auto next = std::lower_bound(starts.begin(), starts.end(), end);
            uint32_t limit = next != starts.end() ? *next : static_cast<uint32_t>(image.size);
            out->room[entry] = static_cast<uint16_t>(std::min<uint32_t>((limit - end) / 4, 0xFFFF));
        }
    }
};

} // namespace

bool PLAY_checkbook(ByteSpan image, BookCheck* out)
{
    BookCheck scratch;
    // A caller that wants only the answer may pass null.
    if (out == nullptr) out = &scratch;
    *out = {};
    Checker c;
    c.image = image;
    c.out = out;
    // The checks read the header words straight away, so all 28 bytes must be there first.
    if (image.data == nullptr || image.size < PLAYBOOK_HEADERBYTES)
        return c.fail("BOOK SHORTER THAN ITS HEADER", static_cast<uint32_t>(image.size));
    c.starts.push_back(0);
    // Each check uses counts set by those before it, and || stops at the first that fails, so only
    // one fault is reported.
    if (!c.checkstrings() || !c.checkformations() || !c.checkplays() || !c.checksets() || !c.checkdefaults() ||
        !c.checkgroups())
        return false;
    // Only now are the starts complete and the lists known to fit. A book that fails earlier
    // leaves out cleared, with no lists.
    c.measure();
    out->ok = true;
    return true;
}

bool PLAY_checkglyphs(ByteSpan entry)
{
    // Seven offsets from byte 4 on, so the entry needs at least 32 bytes.
    if (!BYTES_fits(entry, 4, 4 * PLAY_GLYPHLISTS)) {
        APP_report("PLAY_checkglyphs - ENTRY TOO SHORT\n");
        return false;
    }
    for (uint32_t list = 0; list < PLAY_GLYPHLISTS; ++list) {
        uint32_t at = BYTES_le32(entry, 4 + 4 * list);
        if (!BYTES_fits(entry, at, 4)) {
            APP_report("PLAY_checkglyphs - LIST %u OUTSIDE THE ENTRY\n", list);
            return false;
        }
        uint32_t count = BYTES_le32(entry, at);
        // An empty list passes; PLAY_diagramglyph answers empty for it.
        if (!BYTES_fits(entry, at + 4ull, 4ull * count)) {
            APP_report("PLAY_checkglyphs - LIST %u RUNS PAST THE ENTRY\n", list);
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t glyph = BYTES_le32(entry, at + 4 + 4 * i);
            if (!BYTES_fits(entry, glyph, 4)) {
                APP_report("PLAY_checkglyphs - GLYPH %u OF LIST %u OUTSIDE THE ENTRY\n", i, list);
                return false;
            }
            // Each row is rounded up to whole bytes: with 10 in byte 2 and 12 in byte 3, a row
            // takes (10 + 7) / 8 = 2 bytes and the glyph 24 after its 4-byte head.
            uint32_t bits = (entry.data[glyph + 2] + 7u) / 8u * entry.data[glyph + 3];
            if (!BYTES_fits(entry, glyph + 4ull, bits)) {
                APP_report("PLAY_checkglyphs - GLYPH %u OF LIST %u RUNS PAST THE ENTRY\n", i, list);
                return false;
            }
        }
    }
    return true;
}
