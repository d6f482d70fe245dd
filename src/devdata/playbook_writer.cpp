// The playbook writers: records, whole book entries and the glyph entry.
#include "devdata/playbook_writer.h"

#include "devdata/putle.h"

#include <algorithm>
#include <map>

namespace devdata {

namespace {

// Turns descriptions of formations, plays and glyphs into the bytes of book entries.
// write_playbook appends the sections to one growing buffer and uses putat32 to fill in header
// words and offset tables that were reserved as zeros, since a position is known only once the
// buffer has reached it. The name indexes are collected before the records that hold them.
// write_formation and write_play make bare records, in which write_playbook then sets names and,
// for formations, roles, class and layout offset. write_glyphentry uses the same reserve and fill
// method for its seven lists.
constexpr uint32_t FORMATIONBYTES = 132;
// Byte positions in a formation record. Each spot table takes 11 words, so SPOTSB is 28 + 44 = 72
// and IDS is 116; the ids end at 126, and the layout offset fills 128 to 131.
constexpr uint32_t KIND = 2, CLASS = 3, BALLSLOT = 4, CONTROLLED = 5, ROLES = 6, SPOTSA = 28, SPOTSB = 72, IDS = 116,
                   LAYOUT = 128;
constexpr uint32_t PLAYWORD = 2, PLAYFLAGS = 3, RECEIVERS = 4, SCRIPT = 9;
constexpr uint32_t SUMMARYBYTES = 28;
// Eleven cells of two bytes, then three bytes holding eleven 2-bit kinds.
constexpr uint32_t LAYOUTBYTES = 25;
constexpr uint32_t RESERVED = 24;
constexpr uint32_t HEADERBYTES = 28;

// Keeps the low 12 bits of each coordinate in two's complement, so only -2048 to 2047 survive; x =
// -16, y = 8 packs to 0x008FF0.
uint32_t packspot(SpotOffset spot)
{
    return (static_cast<uint32_t>(spot.x) & 0xFFF) | (static_cast<uint32_t>(spot.y) & 0xFFF) << 12;
}

// Fills in a word reserved earlier; it doesn't grow the buffer, so at + 4 must lie within it.
void putat32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void align4(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// The string table's texts, each once.
struct Strings {
    std::vector<std::string> texts;
    std::map<std::string, uint32_t> index;
    // Returns the index of an equal text if there is one, so formations and plays with the same
    // text share an entry.
    uint32_t add(const std::string& text)
    {
        auto found = index.find(text);
        if (found != index.end()) return found->second;
        texts.push_back(text);
        return index[text] = static_cast<uint32_t>(texts.size() - 1);
    }
};

// A chalkboard picture 128 x 80 pixels: a player's x is 60 + 4 pixels a
// yard across (a spot is 1/16 yard), his depth v two rows a yard behind the
// line of scrimmage, which stands at v = 6 so that the routes drawn above
// the players stay on the board (a player's y is (v + 1) x 2).  A formation
// deeper than the board (the punt, the kick return) has its depth pressed
// to the deepest row, v = 28.
constexpr int32_t BOARDMIDDLE = 60, BOARDLEFT = 4, BOARDRIGHT = 116;
constexpr int32_t LINEROW = 6, DEEPESTROW = 28, SPOTSPERROW = 8;

int32_t spotdepth(SpotOffset spot)
{
    return spot.y < 0 ? -spot.y : spot.y;
}

} // namespace

// Computes the cells from the spots and clears autocells, so that layoutof takes them as they are
// from then on.
void drawcells(BookFormation& f)
{
    int32_t deepest = 0;
    for (const SpotOffset& spot : f.layout.spots)
        deepest = std::max(deepest, spotdepth(spot));
    const int32_t rows = DEEPESTROW - LINEROW;
    // The board holds 22 rows of 8 units behind the line, 176 in all. At a deepest spot of 240, a
    // depth of 120 is pressed to 120 * 22 / 240 = 11, row 17; unpressed, a depth of 40 gives row 6
    // + 5 = 11. The division by deepest happens only when it is above 176.
    const bool pressed = deepest > rows * SPOTSPERROW;
    for (uint32_t i = 0; i < 11; ++i) {
        const SpotOffset spot = f.layout.spots[i];
        const int32_t depth = spotdepth(spot);
        f.cells[i][0] = static_cast<uint8_t>(std::clamp(BOARDMIDDLE + spot.x / 4, BOARDLEFT, BOARDRIGHT));
        f.cells[i][1] = static_cast<uint8_t>(LINEROW + (pressed ? depth * rows / deepest : depth / SPOTSPERROW));
    }
    f.autocells = false;
}

namespace {

std::vector<uint8_t> layoutof(const BookFormation& f)
{
    std::vector<uint8_t> out(LAYOUTBYTES, 0);
    // Cells are drawn on a copy, leaving the caller's formation unchanged.
    BookFormation drawn = f;
    if (f.autocells) drawcells(drawn);
    for (uint32_t i = 0; i < 11; ++i) {
        out[2 * i] = drawn.cells[i][0];
        out[2 * i + 1] = drawn.cells[i][1];
    }
    for (uint32_t i = 0; i < 11; ++i) {
        // The kinds are stored from the last byte backwards: slots 0 to 3 in byte 24, 4 to 7 in 23
        // and 8 to 10 in 22. Slot 5 with kind 2 sets 0x08 in byte 23.
        const uint32_t byte = i < 4 ? 24 : i < 8 ? 23 : 22;
        out[byte] = static_cast<uint8_t>(out[byte] | (f.kinds[i] & 3) << (2 * (i % 4)));
    }
    // Must follow the loop, because it replaces the kinds of slots 0 to 3.
    if (f.nodiagram) out[24] = 0xFF;
    return out;
}

std::vector<uint8_t> summaryof(const BookPlay& p)
{
    std::vector<uint8_t> out(SUMMARYBYTES, 0);
    for (uint32_t i = 0; i < 11; ++i)
        out[i] = p.routes[i];
    // The tail has 17 bytes of room after the routes; a longer one is cut and a shorter one leaves
    // zeros.
    for (size_t i = 0; i < p.summarytail.size() && 11 + i < SUMMARYBYTES; ++i)
        out[11 + i] = p.summarytail[i];
    return out;
}

} // namespace

const uint8_t PLAYBOOK_ARGCOUNT[70] = {0, 1, 3, 3, 3, 1, 0, 0, 0, 0, 3, 2, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 2, 0,
                                       1, 3, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 3, 1, 2, 0, 2, 0, 1, 3, 3, 3, 3, 3,
                                       0, 0, 1, 2, 2, 2, 2, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Leaves the name, class, role and layout fields zero for write_playbook to fill. Without a
// separate lineup the second spot table repeats the first.
std::vector<uint8_t> write_formation(const FormationLayout& layout)
{
    std::vector<uint8_t> bytes(FORMATIONBYTES, 0);
    bytes[KIND] = layout.kind;
    bytes[BALLSLOT] = layout.ballslot;
    bytes[CONTROLLED] = layout.controlled;
    for (uint32_t slot = 0; slot < 11; ++slot) {
        putat32(bytes, SPOTSA + 4 * slot, packspot(layout.spots[slot]));
        putat32(bytes, SPOTSB + 4 * slot, packspot(layout.haslineup ? layout.lineup[slot] : layout.spots[slot]));
        bytes[IDS + slot] = layout.ids[slot];
    }
    return bytes;
}

std::vector<uint8_t> write_play(const PlayScript& play)
{
    std::vector<uint8_t> bytes(SCRIPT, 0);
    bytes[PLAYWORD] = static_cast<uint8_t>(play.word);
    // PLAYFLAGS is this same byte, so the word keeps 15 bits and bit 7 marks a script; it has to
    // be set after this assignment. A scripted word 0x1234 is stored as 34 92.
    bytes[PLAYWORD + 1] = static_cast<uint8_t>((play.word >> 8) & 0x7F);
    if (play.scripted) bytes[PLAYFLAGS] |= 0x80;
    for (uint32_t place = 0; place < 5; ++place)
        bytes[RECEIVERS + place] = play.receivers[place];
    for (const auto& commands : play.slots) {
        for (size_t i = 0; i < commands.size(); ++i) {
            std::vector<uint8_t> command = commands[i];
            if (command.empty()) continue;
            // Commands follow one another with no count or length, and bit 7 of the first byte
            // marks the last one of a slot. The slot's last command must therefore not be empty,
            // since empty ones are skipped before the mark is set.
            if (i + 1 == commands.size()) command[0] |= 0x80;
            bytes.insert(bytes.end(), command.begin(), command.end());
        }
    }
    return bytes;
}

// Gives each slot of a scripted play at least one command: a slot with nothing in it gets a single
// zero byte, which write_play marks as the last and stores as 0x80. A play without a script is
// written unchanged.
std::vector<uint8_t> write_bookplay(const PlayScript& play)
{
    PlayScript whole = play;
    for (auto& commands : whole.slots) {
        bool any = false;
        for (const auto& command : commands)
            any = any || !command.empty();
        if (!any) commands = {{0}};
    }
    return write_play(play.scripted ? whole : play);
}

// Header words 4, 8, 12, 16, 20 and 24 receive the offsets of the groups, formations, plays, play
// sets, strings and default formations; word 0 stays zero. Offsets count from the start of the
// entry.
std::vector<uint8_t> write_playbook(const PlaybookDesc& book)
{
    Strings strings;
    std::vector<uint8_t> out(HEADERBYTES, 0);

    // Names first, so that their indexes are known when the records go in.
    std::vector<uint32_t> prefixes, labels, names;
    for (const BookFormation& f : book.formations) {
        prefixes.push_back(strings.add(f.prefix));
        labels.push_back(strings.add(f.label));
    }
    for (const BookPlay& p : book.plays)
        names.push_back(strings.add(p.name));
    // The reserved strings close the table, each its own.
    const uint32_t firstreserved = static_cast<uint32_t>(strings.texts.size());
    for (uint32_t i = 0; i < RESERVED; ++i)
        strings.texts.push_back("RESERVED " + std::to_string(i));

    // String table.
    putat32(out, 20, static_cast<uint32_t>(out.size()));
    put_le32(out, static_cast<uint32_t>(strings.texts.size()));
    const size_t stringoffsets = out.size();
    // The offset table is reserved before the texts, whose positions depend on the lengths of
    // those before them.
    out.resize(out.size() + 4 * strings.texts.size());
    for (size_t i = 0; i < strings.texts.size(); ++i) {
        putat32(out, stringoffsets + 4 * i, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), strings.texts[i].begin(), strings.texts[i].end());
        out.push_back(0);
    }
    align4(out);

    // Formations, then their layouts.
    putat32(out, 8, static_cast<uint32_t>(out.size()));
    put_le16(out, static_cast<uint32_t>(book.formations.size()));
    put_le16(out, 0);
    const size_t formationsat = out.size();
    for (size_t i = 0; i < book.formations.size(); ++i) {
        const BookFormation& f = book.formations[i];
        std::vector<uint8_t> record = write_formation(f.layout);
        // One byte holds the index, so it must stay below 256; formation texts are added before
        // the play names and so get the lowest indexes.
        record[0] = static_cast<uint8_t>(prefixes[i]);
        record[1] = static_cast<uint8_t>(labels[i]);
        record[CLASS] = f.editorclass;
        for (uint32_t slot = 0; slot < 11; ++slot) {
            // The low five bits go into the first byte and the rest into the second: role 37 is
            // stored as 5 and 1.
            record[ROLES + 2 * slot] = f.roles[slot] & 0x1F;
            record[ROLES + 2 * slot + 1] = static_cast<uint8_t>(f.roles[slot] >> 5);
        }
        out.insert(out.end(), record.begin(), record.end());
    }
    for (size_t i = 0; i < book.formations.size(); ++i) {
        // The layouts follow the last record, so their offsets are filled in by a second pass, at
        // byte 128 of each record.
        putat32(out, formationsat + FORMATIONBYTES * i + LAYOUT, static_cast<uint32_t>(out.size()));
        std::vector<uint8_t> layout = layoutof(book.formations[i]);
        out.insert(out.end(), layout.begin(), layout.end());
    }
    align4(out);

    // Plays: the list, then each record and its summary.
    const uint32_t playcount = static_cast<uint32_t>(book.plays.size()) + RESERVED;
    putat32(out, 12, static_cast<uint32_t>(out.size()));
    put_le32(out, playcount);
    const size_t playlist = out.size();
    // Two words a play, the offset of its record and that of its summary; records vary in length
    // with their scripts, so neither can be calculated from the index.
    out.resize(out.size() + 8 * playcount);
    for (uint32_t i = 0; i < playcount; ++i) {
        std::vector<uint8_t> record, summary;
        if (i < book.plays.size()) {
            record = write_bookplay(book.plays[i].script);
            const int32_t nameindex = book.plays[i].nameindex;
            // A nameindex of 0 or more overrides the index of the play's own name.
            const uint32_t name = nameindex >= 0 ? static_cast<uint32_t>(nameindex) : names[i];
            record[0] = static_cast<uint8_t>(name);
            record[1] = static_cast<uint8_t>(name >> 8);
            summary = summaryof(book.plays[i]);
        } else {
            // A placeholder the profiles' saved plays replace: a name, no script.
            record.assign(SCRIPT, 0);
            const uint32_t name = firstreserved + (i - static_cast<uint32_t>(book.plays.size()));
            record[0] = static_cast<uint8_t>(name);
            record[1] = static_cast<uint8_t>(name >> 8);
            summary = summaryof(BookPlay{});
        }
        putat32(out, playlist + 8 * i, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), record.begin(), record.end());
        putat32(out, playlist + 8 * i + 4, static_cast<uint32_t>(out.size()));
        out.insert(out.end(), summary.begin(), summary.end());
    }
    align4(out);

    // Play sets.
    putat32(out, 16, static_cast<uint32_t>(out.size()));
    put_le16(out, static_cast<uint32_t>(book.playsets.size()));
    put_le16(out, 0);
    const size_t setlist = out.size();
    out.resize(out.size() + 4 * book.playsets.size());
    for (size_t i = 0; i < book.playsets.size(); ++i) {
        putat32(out, setlist + 4 * i, static_cast<uint32_t>(out.size()));
        put_le16(out, static_cast<uint32_t>(book.playsets[i].size()));
        put_le16(out, 0);
        for (auto [play, weight] : book.playsets[i]) {
            put_le16(out, play);
            out.push_back(weight);
            out.push_back(0);
        }
    }

    // Group lists: the default audibles, then the groups.
    std::vector<std::vector<BookGroupItem>> groups = book.groups;
    if (groups.empty()) {
        // Without groups, four groups of one item are made and a fifth that lists the plays in
        // order, each with the formation in the low 13 bits of its word, or formation 0 if that is
        // out of range.
        groups = {{{0, 3}}, {{0, 3}}, {{0, 3}}, {{0, 4}}, {}};
        for (uint32_t i = 0; i < book.plays.size(); ++i) {
            const uint32_t formation = book.plays[i].script.word & 0x1FFF;
            groups[4].push_back(
                {static_cast<uint8_t>(formation < book.formations.size() ? formation : 0), static_cast<uint16_t>(i)});
        }
    }
    std::vector<std::pair<uint16_t, uint8_t>> audibles = book.audibles;
    if (audibles.empty()) audibles.assign(9, {0, 0});
    putat32(out, 4, static_cast<uint32_t>(out.size()));
    put_le16(out, static_cast<uint32_t>(groups.size()));
    put_le16(out, 0);
    const size_t tableat = out.size();
    // One word more than there are groups: the first points to the audibles, so group m is entry m
    // + 1.
    out.resize(out.size() + 4 * (groups.size() + 1));
    putat32(out, tableat, static_cast<uint32_t>(out.size()));
    put_le16(out, static_cast<uint32_t>(audibles.size()));
    put_le16(out, 0);
    for (auto [play, formation] : audibles) {
        put_le16(out, play);
        out.push_back(formation);
        out.push_back(0);
    }
    for (size_t m = 0; m < groups.size(); ++m) {
        putat32(out, tableat + 4 * (m + 1), static_cast<uint32_t>(out.size()));
        put_le16(out, static_cast<uint32_t>(groups[m].size()));
        put_le16(out, 0);
        for (const BookGroupItem& item : groups[m]) {
            out.push_back(0);
            out.push_back(item.formation);
            put_le16(out, item.link);
        }
        // Spare items come straight after the group's own but aren't included in its count, so a
        // reader that goes by the count passes over them.
        if (m < book.spare.size())
            for (const BookGroupItem& item : book.spare[m]) {
                out.push_back(0);
                out.push_back(item.formation);
                put_le16(out, item.link);
            }
    }

    // The default formations.
    putat32(out, 24, static_cast<uint32_t>(out.size()));
    // A zero word comes before the default formations, and their number isn't stored.
    put_le32(out, 0);
    for (uint16_t formation : book.defaults) {
        put_le16(out, formation);
        put_le16(out, 0);
    }
    return out;
}

// Writes seven lists whatever lists holds: missing ones get a count of 0 and those beyond the
// seventh are left out.
std::vector<uint8_t> write_glyphentry(const std::vector<std::vector<GlyphDesc>>& lists)
{
    std::vector<uint8_t> out(4 + 4 * 7, 0);
    std::vector<size_t> tables;
    for (size_t list = 0; list < 7; ++list) {
        putat32(out, 4 + 4 * list, static_cast<uint32_t>(out.size()));
        const size_t count = list < lists.size() ? lists[list].size() : 0;
        put_le32(out, static_cast<uint32_t>(count));
        // Kept for the second loop, which fills in each glyph's offset just before appending the
        // glyph.
        tables.push_back(out.size());
        out.resize(out.size() + 4 * count);
    }
    for (size_t list = 0; list < lists.size() && list < 7; ++list)
        for (size_t i = 0; i < lists[list].size(); ++i) {
            putat32(out, tables[list] + 4 * i, static_cast<uint32_t>(out.size()));
            std::vector<uint8_t> glyph = make_glyph(lists[list][i], GlyphKind::bits);
            out.insert(out.end(), glyph.begin(), glyph.end());
        }
    return out;
}

} // namespace devdata
