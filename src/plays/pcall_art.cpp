// The play-calling screen's pictures: the screen picture table its layouts
// draw from, the diagrams and the miniature formation's marks and labels
// painted into pictures made once a game, the flip indicator, the arrow,
// the timeout markers and the team pictures.
#include "plays/pcall.h"

#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/glyph.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "plays/diagram.h"
#include "plays/records.h"

#include <cstdio>
#include <cstring>

// Makes the screen's pictures once a game and places pointers to them in PCALL_pictures, which the
// layouts read while the table is installed as the global one. PCALL_loadart creates them,
// PCALL_teamart fills the entries that depend on the teams, the line and the flip, and
// PCALL_clearart destroys them. The diagrams and labels are repainted during play calling: each is
// drawn into one shared buffer and uploaded to its picture before the buffer is used again.
// Pictures held in art belong to this code; the team, timeout and message pictures in the table
// are borrowed and must not be destroyed here.
DisplayObject* PCALL_pictures[PCALL_PICTURES] = {};
PrmPictureTable PCALL_picturetable = {PCALL_PICTURES, PCALL_pictures};

namespace {

// Indexed by position code; PCALL_positionlabels prints nothing for a code of 25 or more.
constexpr const char* POSITIONS[25] = {"QB",  "HB", "FB", "WR", "TE",   "LT",   "LG",   "C",    "RG",
                                       "RT",  "LE", "RE", "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB",
                                       "RCB", "FS", "SS", "K",  "P",    "KR",   "PR"};

// The one owner of the buffers and pictures made here. The table entries are plain copies of these
// pointers, so the two have to be cleared together.
struct Art {
    uint8_t* diagram = nullptr; // PCALL_DIAGRAMBYTES
    uint8_t* label = nullptr;   // PCALL_LABELBYTES
    DisplayObject* arrow = nullptr;
    DisplayObject* flip[2] = {};        // unflipped, flipped
    DisplayObject* diagrams[2][3] = {}; // by side
    DisplayObject* marks[2][11] = {};
    DisplayObject* labels[2][11] = {};
    GlyphSet font;
    const PrmPictureTable* previous = nullptr;
    bool installed = false;
};
Art art;

// These five tables are indexed by side, defence first.
constexpr int32_t DIAGRAMENTRY[2] = {PCALL_PICDEFDIAGRAMS, PCALL_PICOFFDIAGRAMS};
constexpr int32_t MARKENTRY[2] = {PCALL_PICDEFMARKS, PCALL_PICOFFMARKS};
constexpr int32_t LABELENTRY[2] = {PCALL_PICDEFLABELS, PCALL_PICOFFLABELS};
constexpr int32_t MARKART[2] = {PCALL_ARTDEFMARK, PCALL_ARTOFFMARK};
constexpr uint32_t BACKGROUND[2] = {PCALL_DEFBACKGROUND, PCALL_OFFBACKGROUND};

// The picture is unlinked, so whoever holds it must end it with destroy.
DisplayObject* entrypicture(int32_t entry)
{
    PictureCreate create;
    create.picture = entry;
    create.flags = PIC_KEEPENTRY;
    return OBJ_createunlinked(PIC_TYPE, &create);
}

// The diagram entry with a side's colours: kept for the game, since a
// picture's palette is read from the bytes it was made from.
constexpr uint32_t COLOUREDBYTES = PIC_PIXELS + PCALL_DIAGRAMBYTES + 32;
// One buffer serves the three diagrams of a side, as each is made from the same entry and colours.
// It must outlive those pictures.
uint8_t coloured[2][COLOUREDBYTES];

// A picture of a 4-bit entry of the current archive in the 16 colours at
// palette (32 bytes); the entry's own colours when palette is null or the
// entry is not a plain 4-bit picture of at most the diagram's size.
DisplayObject* colouredpicture(int32_t entry, const uint8_t* palette, int32_t side)
{
    const ArchiveHandle archive = PIC_getarchive();
    const uint8_t* data = ARC_getentry(archive, entry);
    const uint32_t size = ARC_entrysize(archive, entry);
    PictureEntry read;
    // The size is worked out in 64 bits so that a large pitch and height cannot wrap round and
    // pass. A 128 x 80 entry with a pitch of 64 takes 64 x 80 = 5120 bytes and just fits.
    if (palette == nullptr || !PIC_readentry(data, size, &read) || read.bits != 4 ||
        uint64_t{read.pitch} * read.height > PCALL_DIAGRAMBYTES)
        return entrypicture(entry);
    uint8_t* bytes = coloured[side];
    const uint32_t pixels = read.pitch * read.height;
    // The header and pixels are copied as they stand and the new colours are put straight behind
    // them, where the entry's palette is read.
    std::memcpy(bytes, data, PIC_PIXELS + pixels);
    std::memcpy(bytes + PIC_PIXELS + pixels, palette, 32);
    PictureCreate create;
    create.flags = PIC_FROMMEMORY;
    create.data = bytes;
    create.datasize = PIC_PIXELS + pixels + 32;
    return OBJ_createunlinked(PIC_TYPE, &create);
}

// Takes the pointer by reference and nulls it, so clearing twice does not destroy a picture twice.
void destroy(DisplayObject*& picture)
{
    if (picture != nullptr) OBJ_destroyunlinked(picture);
    picture = nullptr;
}

// The 16 colours at offset of the holding archive's background entry, or null.
const uint8_t* background(uint16_t holding, uint32_t offset)
{
    const uint8_t* bytes = ARC_getentry(holding, PCALL_ARTBACKGROUNDS);
    // Sixteen colours take 32 bytes, so the defence's at 64 need an entry of at least 96. A null
    // result makes colouredpicture fall back on the entry's own colours.
    if (bytes == nullptr || ARC_entrysize(holding, PCALL_ARTBACKGROUNDS) < offset + 32) return nullptr;
    return bytes + offset;
}

// Draws text centred in the 32-pixel box at left, its glyphs' feet on y.
void labeltext(const char* text, int32_t left, int32_t y)
{
    const int32_t width = prmGlyphTextWidth(text, &art.font, 0, PCALL_LABELGLYPHS);
    // The text colour is shared by all glyph drawing, so it is saved here and put back after the
    // last glyph.
    const uint8_t colour = GLYPH_textcolour;
    GLYPH_textcolour = 0;
    // A text 20 pixels wide starts (32 - 20) / 2 = 6 pixels in from left.
    int32_t x = left + (32 - width) / 2;
    for (const char* c = text; *c != 0; ++c) {
        const int32_t code = PCALL_labelcode(*c);
        // A space or an apostrophe has no glyph and just moves the pen on.
        if (code < 0) {
            x += GLYPH_GAPADVANCE;
            continue;
        }
        Glyph glyph;
        // A glyph the font lacks is left out and takes no width. Codes are shifted by 9, so A is
        // glyph 9 and the digit 0 is glyph 35.
        if (!GLYPH_get(&art.font, code + PCALL_LABELGLYPHS, &glyph)) continue;
        prmDrawByteGlyph(x, y, PCALL_LABELSIZE, PCALL_LABELSIZE, art.label, &art.font, code + PCALL_LABELGLYPHS);
        x += glyph.width;
    }
    GLYPH_textcolour = colour;
}

// The formation of the set item under the side's set cursor.
int32_t setformation(int32_t side)
{
    const PlayCallSide& s = PCALL_sides[side];
    return PCALL_item(side, s.setgroup, s.setcursor).formation;
}

bool mirrored()
{
    // The flip word alone is not enough: the formation under the offence's set cursor must also
    // pass the book's test. Both callers apply this to the offence.
    return (PCALL_shared.flip & PCALL_FLIPPED) != 0 &&
           PLAY_formationunflagged(PCALL_book(PCALL_OFFENCE), setformation(PCALL_OFFENCE)) != 0;
}

} // namespace

void PCALL_loadart(uint16_t holding)
{
    // Frees what an earlier game left, so loading again does not leak the old buffers and
    // pictures.
    PCALL_clearart();
    art.diagram = static_cast<uint8_t*>(MEM_alloc(0, PCALL_DIAGRAMBYTES));
    art.label = static_cast<uint8_t*>(MEM_alloc(0, PCALL_LABELBYTES));
    const uint8_t* font = ARC_getentry(holding, PCALL_ARTLABELFONT);
    // Without a font entry the size is 0, so the set is never given a length with no bytes behind
    // it.
    art.font = {font, font != nullptr ? ARC_entrysize(holding, PCALL_ARTLABELFONT) : 0};
    art.arrow = entrypicture(PCALL_ARTARROW);
    if (art.arrow != nullptr) {
        PIC_show(art.arrow);
        if (GAME_play.line <= 0) PIC_flipvertical(art.arrow);
    }
    for (int32_t i = 0; i < 2; ++i)
        art.flip[i] = entrypicture(i == 0 ? PCALL_ARTUNFLIPPED : PCALL_ARTFLIPPED);
    // PCALL_create has just cleared the flip word, so the unflipped indicator is the one to show.
    if (art.flip[0] != nullptr) PIC_show(art.flip[0]);
    for (int32_t side = 0; side < 2; ++side) {
        // Arcade shows no formation marks, so these pictures stay null and their table entries
        // empty.
        if (!PCALL_arcade()) {
            for (int32_t slot = 0; slot < 11; ++slot) {
                // Each label is painted on its own, so each has its own image.
                art.marks[side][slot] = entrypicture(MARKART[side]);
                // The defence's mark is just the starting image for both sides;
                // PCALL_positionlabels uploads the painted text over it.
                art.labels[side][slot] = entrypicture(PCALL_ARTDEFMARK);
                if (art.marks[side][slot] != nullptr) PIC_show(art.marks[side][slot]);
                if (art.labels[side][slot] != nullptr) PIC_show(art.labels[side][slot]);
            }
        }
        const uint8_t* colours = background(holding, BACKGROUND[side]);
        for (DisplayObject*& picture : art.diagrams[side]) {
            picture = colouredpicture(PCALL_ARTDIAGRAM, colours, side);
            if (picture != nullptr) PIC_show(picture);
        }
    }
    // Has to follow the creation above, since it copies the new pointers into the table.
    PCALL_teamart();
    // These entries, with the four below, are borrowed from the message table and lie clear of
    // those PCALL_teamart fills.
    for (int32_t entry = 1; entry <= 32; ++entry)
        PCALL_pictures[entry] = MSG_picturetable.pictures != nullptr ? MSG_picturetable.pictures[entry] : nullptr;
    for (int32_t entry : {36, 37, 47, 48})
        PCALL_pictures[entry] = MSG_picturetable.pictures != nullptr ? MSG_picturetable.pictures[entry] : nullptr;
}

void PCALL_teamart()
{
    const bool ahead = GAME_play.line > 0;
    if (art.arrow != nullptr) {
        if (ahead)
            PIC_unflipvertical(art.arrow);
        else
            PIC_flipvertical(art.arrow);
    }
    // One arrow picture serves both entries: it stands in the first when the line is above 0 and
    // in the second otherwise, with the other entry null.
    PCALL_pictures[PCALL_PICARROW] = ahead ? art.arrow : nullptr;
    PCALL_pictures[PCALL_PICARROW + 1] = ahead ? nullptr : art.arrow;
    PCALL_pictures[PCALL_PICFLIP] = art.flip[(PCALL_shared.flip & PCALL_FLIPPED) != 0 ? 1 : 0];
    for (int32_t side = 0; side < 2; ++side) {
        uint8_t shown[3];
        const int32_t team = PCALL_team(side);
        PCALL_timeoutentries(side, GAME_teams[team].timeouts, shown);
        DisplayObject* timeout = MSG_overlay.pictures[PCALL_TIMEOUTPICTURE];
        // The three entries share one overlay picture, and a null leaves a marker out. The
        // offence's begin at 38 + 3 = 41.
        for (int32_t i = 0; i < 3; ++i)
            PCALL_pictures[PCALL_PICTIMEOUTS + 3 * side + i] = shown[i] != 0 ? timeout : nullptr;
        DisplayObject* picture = GAME_teams[team].pictures[0];
        PCALL_pictures[PCALL_PICTEAMS + side] = picture;
        if (picture != nullptr) PIC_setdepth(picture, 2);
        for (int32_t i = 0; i < 3; ++i)
            PCALL_pictures[DIAGRAMENTRY[side] + i] = art.diagrams[side][i];
        for (int32_t slot = 0; slot < 11; ++slot) {
            PCALL_pictures[MARKENTRY[side] + slot] = art.marks[side][slot];
            PCALL_pictures[LABELENTRY[side] + slot] = art.labels[side][slot];
        }
    }
}

void PCALL_installpictures()
{
    // A second install would save this table as the previous one and lose the table to go back to.
    if (art.installed) return;
    art.previous = prmSetGlobalPictures(&PCALL_picturetable);
    art.installed = true;
}

void PCALL_restorepictures()
{
    if (!art.installed) return;
    prmSetGlobalPictures(art.previous);
    art.previous = nullptr;
    art.installed = false;
}

void PCALL_clearart()
{
    // Done first so that the global table does not point at pictures about to be destroyed.
    PCALL_restorepictures();
    if (art.diagram != nullptr) MEM_free(0, art.diagram);
    if (art.label != nullptr) MEM_free(0, art.label);
    art.diagram = art.label = nullptr;
    destroy(art.arrow);
    for (DisplayObject*& picture : art.flip)
        destroy(picture);
    for (int32_t side = 0; side < 2; ++side) {
        for (DisplayObject*& picture : art.diagrams[side])
            destroy(picture);
        for (int32_t slot = 0; slot < 11; ++slot) {
            destroy(art.marks[side][slot]);
            destroy(art.labels[side][slot]);
        }
        // The team's picture is borrowed, so it is not destroyed; its depth is set to 2 and the
        // entry dropped.
        DisplayObject* team = PCALL_pictures[PCALL_PICTEAMS + side];
        if (team != nullptr) PIC_setdepth(team, 2);
    }
    art.font = {};
    // Comes last because the loop above still reads the team pictures from the table.
    std::memset(PCALL_pictures, 0, sizeof PCALL_pictures);
}

DisplayObject* PCALL_picture(int32_t entry)
{
    return entry >= 0 && entry < static_cast<int32_t>(PCALL_PICTURES) ? PCALL_pictures[entry] : nullptr;
}

const uint8_t* PCALL_labelimage()
{
    // Holds the last label painted, and is null before PCALL_loadart and after PCALL_clearart.
    return art.label;
}

void PCALL_drawdiagrams(int32_t side)
{
    // Runs ahead of the early returns, so the visible items are brought up to date even when
    // nothing is drawn.
    PCALL_fillpage(side);
    if (PCALL_practice() && GAME_state.practiceeditor == 1) return;
    if (art.diagram == nullptr) return;
    const PlayCallSide& s = PCALL_sides[side];
    const int32_t book = PCALL_book(side);
    const bool offence = side == PCALL_OFFENCE;
    bool flipped = offence && mirrored();
    // In arcade the last six plays of the group are not mirrored: with 12 plays, pages starting at
    // 0 and 3 are mirrored and those at 6 and 9 are not.
    if (flipped && PCALL_arcade() && s.pagestart >= static_cast<int32_t>(PCALL_count(side, s.playgroup)) - 6)
        flipped = false;
    // A shared setting, changed for a computer offence's diagrams and put back to 1 after the
    // loop.
    if (offence) PLAY_setdiagramsymbols(s.state != PCALL_COMPUTER ? 1 : 0);
    for (int32_t i = 0; i < 3; ++i) {
        // All diagrams are drawn in this one buffer, so without the clear the previous play would
        // show through.
        std::memset(art.diagram, 0, PCALL_DIAGRAMBYTES);
        // Entries 3 to 5 are the middle of the three visible rows.
        const GroupItem item = PCALL_screen.visible[side][3 + i];
        const ByteSpan summary = PLAY_getplaysummary(book, item.link);
        const ByteSpan layout = PLAY_formationdiagram(book, item.formation);
        if (flipped)
            PLAY_drawdiagrammirrored(PCALL_DIAGRAMWIDTH, PCALL_DIAGRAMHEIGHT, art.diagram, layout, summary, book);
        else
            PLAY_drawdiagram(PCALL_DIAGRAMWIDTH, PCALL_DIAGRAMHEIGHT, art.diagram, layout, summary, book);
        if (art.diagrams[side][i] != nullptr) PIC_uploadimage(art.diagram, art.diagrams[side][i], 0);
    }
    if (offence) PLAY_setdiagramsymbols(1);
}

void PCALL_positionlabels(int32_t side)
{
    if (art.label == nullptr) return;
    const int32_t team = PCALL_team(side);
    // The line-up calls take 1 for the defence, the reverse of the side numbers.
    const int32_t defence = side == PCALL_DEFENCE ? 1 : 0;
    const int32_t formation = setformation(side);
    const int32_t left = side == PCALL_DEFENCE ? 2 : 1;
    uint8_t codes[11], variants[11];
    // All eleven codes are gathered before any label is painted, because finding a slot's mirror
    // needs the whole formation.
    for (int32_t slot = 0; slot < 11; ++slot) {
        codes[slot] = static_cast<uint8_t>(LINEUP_slotposition(team, defence, formation, slot));
        variants[slot] = static_cast<uint8_t>(LINEUP_slotvariant(team, defence, formation, slot));
    }
    const bool swap = side == PCALL_OFFENCE && mirrored();
    for (int32_t slot = 0; slot < 11; ++slot) {
        // In a mirrored formation the text comes from the mirror slot while the picture stays with
        // its own slot.
        const int32_t from = swap ? PCALL_mirrorslot(codes, variants, slot) : slot;
        std::memset(art.label, 0, PCALL_LABELBYTES);
        const uint32_t code = codes[from] & 0x3F;
        const int32_t player = LINEUP_slotplayer(team, defence, formation, from);
        // Stays empty when the slot has no player within the roster, so the position name stands
        // alone.
        char number[8] = "";
        if (player >= 0 && player < static_cast<int32_t>(TEAM_ROSTER))
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(LINEUP_playernumber(team, player)));
        labeltext(code < 25 ? POSITIONS[code] : "", left, 14);
        labeltext(number, left, 22);
        if (art.labels[side][slot] != nullptr) PIC_uploadimage(art.label, art.labels[side][slot], 0);
    }
    // The marks and the labels at the slots' places in the diagram.
    const bool kick = PCALL_kick();
    // The scales are 16.16 fixed point: 0x38000 is 3.5, 0x36666 about 3.4 and 0x3B333 about 3.7.
    // For an unflipped offence with no kick, cell (10, 20) gives x = 33 - 22 = 11, the fraction
    // being cut off, and y = 140 - 114 = 26.
    const int32_t rowscale = kick ? 0x38000 : 0x36666;
    const int32_t columnscale = kick ? 0x3B333 : side == PCALL_OFFENCE ? 7 << 16 : 6 << 16;
    const int32_t a = kick ? -22 : side == PCALL_DEFENCE ? -20 : (PCALL_shared.flip & PCALL_FLIPPED) != 0 ? -7 : -22;
    const int32_t b = kick ? -8 : side == PCALL_OFFENCE ? -114 : -55;
    const int32_t floor = PCALL_screen.places[PCALL_DEFFAMILY].home + 10;
    for (int32_t slot = 0; slot < 11; ++slot) {
        uint8_t cell[2];
        PLAY_formationslotcode(0, PCALL_book(side), formation, slot, cell);
        const int32_t x = ((cell[0] * rowscale) >> 16) + a;
        int32_t y = ((cell[1] * columnscale) >> 16) + b;
        // Outside kicks a defence mark's y is raised to 10 past the family window's place if it
        // falls below that.
        if (side == PCALL_DEFENCE && !kick && y < floor) y = floor;
        // A mark and its label share one position, so they must be moved together.
        for (DisplayObject* picture : {art.marks[side][slot], art.labels[side][slot]})
            if (picture != nullptr) PIC_setposition(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
}

void PCALL_fieldmarks()
{
    if (PCALL_arcade()) return;
    for (int32_t side = 0; side < 2; ++side) {
        PlayCallSide& s = PCALL_sides[side];
        if ((s.requests & PCALL_REQLABELS) == 0) continue;
        PCALL_positionlabels(side);
        // The request is used up here, so the labels are painted again just when another one is
        // made.
        s.requests &= static_cast<uint16_t>(~PCALL_REQLABELS);
    }
}

void PCALL_showflip()
{
    const bool flipped = (PCALL_shared.flip & PCALL_FLIPPED) != 0;
    // The hidden one is dealt with first and either may be missing. The table entry is changed as
    // well, because the layout draws whichever picture stands there.
    if (art.flip[flipped ? 0 : 1] != nullptr) PIC_hide(art.flip[flipped ? 0 : 1]);
    if (art.flip[flipped ? 1 : 0] != nullptr) PIC_show(art.flip[flipped ? 1 : 0]);
    PCALL_pictures[PCALL_PICFLIP] = art.flip[flipped ? 1 : 0];
}
