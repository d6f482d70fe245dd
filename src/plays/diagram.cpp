// The play diagrams' two painters: shadows, then the players in colour, then
// the receivers' button labels placed where they overlap least.  Each
// painter keeps its own working state.
#include "plays/diagram.h"

#include "graphics/glyph.h"
#include "platform/report.h"
#include "plays/playbook.h"
#include "plays/records.h"

namespace {

// Paints a play from two byte records: the formation layout gives each player's spot, kind and
// colour, and the summary gives the route glyphs, carrier and receivers. Both public painters hand
// a Target to paint, which fills a fresh DiagramState through readsummary, draws shadows and
// players, and then places the labels. Overlap is judged by reading the buffer back, so the caller
// must clear it first. The symbols flag and the receiver buttons are shared by both painters and
// take effect from the next painting.
constexpr uint32_t RECEIVERS = 5;
// With five labels, the first draws the glyph of label 3, the second that of label 0, and so on.
// The mirrored painter reads the order backwards, so its first draws that of label 4.
constexpr uint8_t LABELORDER[RECEIVERS] = {3, 0, 1, 2, 4};
constexpr int32_t MIRRORX = 120;
constexpr uint8_t NOSLOT = 7; // a receiver code's "none"

// Glyph lists of the glyph entry.
constexpr uint32_t LIST_BUTTONS = 0;
constexpr uint32_t LIST_CARRIER[2] = {2, 1};
constexpr uint32_t LIST_PLAYER[2] = {5, 3};
constexpr uint32_t LIST_ROUTE[2] = {6, 4};

enum Marker : uint8_t { NONE, CARRIER, RECEIVER };

struct Label {
    int32_t x = 0, y = 0;
    uint8_t glyph = 0;
    bool shown = false;
};

struct DiagramState {
    uint8_t markers[11] = {};
    uint8_t kinds[11] = {};
    Label labels[RECEIVERS];
    uint32_t labelcount = 0;
    bool override = false;
    uint32_t overridevalue = 0;
};

DiagramState normalstate, mirroredstate;
uint8_t symbols = 1;
uint8_t buttons[RECEIVERS] = {0, 1, 2, 3, 4};

struct Target {
    int32_t width, height;
    uint8_t* buffer;
    bool mirrored;
};

bool glyphof(uint32_t list, uint32_t code, Glyph* out)
{
    ByteSpan bytes = PLAY_diagramglyph(list, code);
    return bytes.data != nullptr && GLYPH_read(bytes.data, static_cast<uint32_t>(bytes.size), out);
}

void draw(const Target& t, uint32_t list, uint32_t code, int32_t x, int32_t y, uint8_t colour)
{
    Glyph glyph;
    if (!glyphof(list, code, &glyph)) return;
    // The glyph painter writes the text colour plus one.
    GLYPH_textcolour = colour;
    if (t.mirrored)
        prmDrawGlyphMirrored(x, y, t.width, t.height, t.buffer, &glyph);
    else
        prmDrawGlyph(x, y, t.width, t.height, t.buffer, &glyph);
}

// Two pixels share a byte, the even one in the high half. There is no bounds check here; score
// tests the position before calling.
uint8_t pixel(const Target& t, int32_t x, int32_t y)
{
    uint8_t byte = t.buffer[y * ((t.width + 1) / 2) + x / 2];
    return (x & 1) == 0 ? byte >> 4 : byte & 0x0F;
}

// The score of the glyph drawn at (x, y): 1000 as soon as a pixel falls
// outside the buffer's usable part, else one per pixel over a drawn one.
int32_t score(const Target& t, const Glyph& glyph, int32_t x, int32_t y)
{
    const int32_t rowbytes = (glyph.width + 7) / 8;
    if (glyph.available < static_cast<uint32_t>(rowbytes * glyph.height)) return 1000;
    const int32_t pitch = (t.width + 1) / 2;
    int32_t total = 0;
    for (int32_t row = 0; row < glyph.height; ++row)
        for (int32_t column = 0; column < glyph.width; ++column) {
            if ((glyph.pixels[row * rowbytes + column / 8] & (0x80 >> (column & 7))) == 0) continue;
            const int32_t px = x + glyph.xoffset + (t.mirrored ? -column : column);
            const int32_t py = y + glyph.yoffset + row;
            // In a 128 by 80 buffer the usable part ends at x = 119 and y = 71, because (64 - 4) *
            // 2 = 120 and 80 - 8 = 72.
            if (px < 0 || px / 2 >= pitch - 4 || py < 0 || py >= t.height - 8) return 1000;
            if (pixel(t, px, py) != 0) ++total;
        }
    return total;
}

void placelabel(const Target& t, Label& label, const Glyph& glyph)
{
    const int32_t w = glyph.width, h = glyph.height;
    const int32_t candidates[9][2] = {{-2, h - 4},          {w + 2, -6},       {-(w + 6), -6},
                                      {-2, -(h + 8)},       {-(w + 6), h - 4}, {w + 2, h - 4},
                                      {-(w + 6), -(h + 8)}, {w + 2, -(h + 8)}, {-2, -6}};
    // Position 8, almost on the label's own spot, stays chosen when each candidate scores 1000. A
    // clear position ends the search, and on equal scores the earlier one wins.
    int32_t best = 8, bestscore = 1000;
    for (int32_t i = 0; i < 9; ++i) {
        const int32_t dx = t.mirrored ? -candidates[i][0] : candidates[i][0];
        const int32_t s = score(t, glyph, label.x + dx, label.y + candidates[i][1]);
        if (s == 0) {
            best = i;
            break;
        }
        if (s < bestscore) {
            bestscore = s;
            best = i;
        }
    }
    label.x += t.mirrored ? -candidates[best][0] : candidates[best][0];
    label.y += candidates[best][1];
}

// The summary's markers and labels; the layout gives the receivers' spots.
void readsummary(DiagramState& s, const Target& t, ByteSpan layout, ByteSpan summary)
{
    // Byte 11 has three forms. 0x90 starts a three-byte colour override, with the receivers at 15.
    // Another value with the top bit set names the carrier, 0x83 being player 3, with the
    // receivers at 12. Otherwise it is the receiver count itself.
    uint32_t at = 11;
    uint8_t byte = BYTES_u8(summary, at);
    if (byte == 0x90) {
        s.override = true;
        s.overridevalue = BYTES_u8(summary, 12) | BYTES_u8(summary, 13) << 8 | BYTES_u8(summary, 14) << 16;
        at = 15;
    } else if ((byte & 0x80) != 0) {
        if ((byte & 0x0F) < 11) s.markers[byte & 0x0F] = CARRIER;
        at = 12;
    }
    const uint8_t count = BYTES_u8(summary, at);
    if (count == 0) return;
    if (count > RECEIVERS) {
        APP_report("PLAY_drawdiagram - RECEIVER COUNT %u IGNORED\n", count);
        return;
    }
    const uint8_t mask = BYTES_u8(summary, at + 1);
    at += 2;
    for (uint32_t receiver = 0; receiver < RECEIVERS; ++receiver) {
        // Entries are packed for the set mask bits alone: mask 0x14 means two entries, for
        // receivers 0 and 2.
        if ((mask & (0x10 >> receiver)) == 0) continue;
        if (!BYTES_fits(summary, at, 2)) return;
        const uint8_t slot = static_cast<uint8_t>(BYTES_le16(summary, at) >> 12);
        at += 2;
        if (slot != NOSLOT && slot < 11) s.markers[slot] = RECEIVER;
        if (symbols == 0 || s.labelcount >= RECEIVERS) continue;
        Label& label = s.labels[s.labelcount++];
        // A receiver without a slot still takes a label, kept hidden, so that the positions
        // LABELORDER refers to do not shift; cell 7 merely gives it coordinates.
        const uint8_t cell = slot < 11 ? slot : NOSLOT;
        const int32_t x = BYTES_u8(layout, 2u * cell);
        label.x = t.mirrored ? MIRRORX - 1 - x : x - 1;
        label.y = 2 * (BYTES_u8(layout, 2u * cell + 1) & 0x3F) + 4;
        label.glyph = buttons[receiver];
        label.shown = slot != NOSLOT;
    }
}

void paint(DiagramState& s, const Target& t, ByteSpan layout, ByteSpan summary, int32_t book)
{
    s = {};
    if (BYTES_u8(layout, 24) == 0xFF || t.buffer == nullptr) return;
    const uint32_t side = book == 1 ? 1 : 0;
    for (uint32_t i = 0; i < 11; ++i) {
        // Two bits a player and four players a byte, going backwards from byte 24: player 5 is in
        // bits 2 and 3 of byte 23.
        const uint8_t bits = i < 4 ? BYTES_u8(layout, 24) : i < 8 ? BYTES_u8(layout, 23) : BYTES_u8(layout, 22);
        s.kinds[i] = (bits >> (2 * (i % 4))) & 3;
    }
    readsummary(s, t, layout, summary);
    const uint8_t saved = GLYPH_textcolour;
    // The first pass draws the shadows before the second draws any player, so no shadow covers a
    // neighbour. An x of 30 gives a shadow at 30 and a player at 28, or 90 and 92 when mirrored.
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = 0; i < 11; ++i) {
            int32_t x = BYTES_u8(layout, 2 * i);
            int32_t y = ((BYTES_u8(layout, 2 * i + 1) & 0x3F) + 1) * 2;
            if (t.mirrored) x = MIRRORX - x;
            uint8_t colour = 0;
            if (pass == 1) {
                x += t.mirrored ? 2 : -2;
                y -= 2;
                // Either source gives a colour from 1 to 4; a carrier or receiver then takes 3
                // whatever the source said.
                colour = s.override ? static_cast<uint8_t>((s.overridevalue & 3) + 1)
                                    : static_cast<uint8_t>((BYTES_u8(layout, 2 * i + 1) >> 6) + 1);
                if (s.markers[i] != NONE) colour = 3;
            }
            const uint8_t route = BYTES_u8(summary, i);
            if (route != 0xFF) draw(t, LIST_ROUTE[side], route, x, y, colour);
            draw(t, s.markers[i] == CARRIER ? LIST_CARRIER[side] : LIST_PLAYER[side], s.kinds[i], x, y, colour);
        }
    for (uint32_t k = 0; k < s.labelcount; ++k) {
        Label& label = s.labels[k];
        if (!label.shown) continue;
        const uint8_t code = s.labels[t.mirrored ? LABELORDER[4 - k] : LABELORDER[k]].glyph;
        Glyph glyph;
        if (!glyphof(LIST_BUTTONS, code, &glyph)) continue;
        // Each label is drawn as soon as it is placed, so the next one's score counts it as taken
        // space.
        placelabel(t, label, glyph);
        draw(t, LIST_BUTTONS, code, label.x, label.y, 3);
    }
    GLYPH_textcolour = saved;
}

} // namespace

void PLAY_drawdiagram(int32_t width, int32_t height, uint8_t* buffer, ByteSpan layout, ByteSpan summary, int32_t slot)
{
    paint(normalstate, {width, height, buffer, false}, layout, summary, slot);
}

void PLAY_drawdiagrammirrored(int32_t width, int32_t height, uint8_t* buffer, ByteSpan layout, ByteSpan summary,
                              int32_t slot)
{
    paint(mirroredstate, {width, height, buffer, true}, layout, summary, slot);
}

void PLAY_setdiagramsymbols(int32_t flag)
{
    // With 0 no labels are made, but receivers keep their marker colour.
    symbols = static_cast<uint8_t>(flag);
}

void PLAY_setreceiverbutton(int32_t receiver, int32_t button)
{
    // No button (-1) is kept as 0xFF, past every list: entry 0 is drawn.
    if (receiver >= 0 && receiver < static_cast<int32_t>(RECEIVERS)) buttons[receiver] = static_cast<uint8_t>(button);
}
