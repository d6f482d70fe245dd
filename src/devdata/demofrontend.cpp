// The front end's part of the demo set: the menu screens' prims (numbers from
// the front end's prim table), the helmet archive with the two demo teams'
// helmets and the team logos, the empty in-game archive, and the default
// saved game and recorded play of "holding.dat".
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/picture_writer.h"
#include "devdata/savedgame_writer.h"
#include "frontend/ctrlselect.h"
#include "frontend/feprims.h"
#include "frontend/files.h"
#include "frontend/toolkit.h"
#include "frontend/week.h"
#include "platform/loadscreen.h"

#include <string>

namespace devdata {

namespace {

constexpr uint32_t HELMETENTRIES = 4812 / ARCHIVE_ENTRYBYTES;
[[maybe_unused]] constexpr uint32_t IGENTRIES = 1704 / ARCHIVE_ENTRYBYTES;
constexpr uint32_t HELMETCOUNT = 126;
constexpr int32_t HELMETSOURCE = 9;
constexpr int32_t LOGOFIRST = 10; // team t's logo is entry t + 10
// The league teams' front-end pictures (FE_teamimageindex: team t's is
// entry t + 268).
constexpr int32_t TEAMPICTUREFIRST = 268;
constexpr uint32_t TEAMPICTURES = 30;
constexpr int16_t MENUROWSTEP = 22;
constexpr int16_t MENUTOP = 110; // of the configuration screens' menu

std::vector<uint8_t> smallpicture(int32_t w, int32_t h, const std::string& word, uint16_t colour)
{
    Canvas canvas(w, h);
    canvas.gradient(0, 0, w, h, colour, rgb(0, 0, 0));
    canvas.frame(0, 0, w, h, rgb(255, 255, 255));
    canvas.centred(w / 2, (h - 7) / 2, word, 1, rgb(255, 255, 255), rgb(0, 0, 0));
    return picture_entry(canvas.palettised());
}

constexpr int16_t MENUSPOTRISE = 12;
constexpr int16_t MENUCOLUMNSTEP = 200;

// A menu of rows x columns at (left, top), with the row sliders when asked;
// its panel reaches width past the last column's start.
PrimDesc menuprim(uint8_t rows, uint8_t columns, int16_t left, int16_t top, bool sliders, int16_t width = 160)
{
    ControlLayout layout;
    layout.firstslot = FE_FIRSTSLOT;
    layout.rows = rows;
    layout.columns = columns;
    layout.left = left;
    layout.top = top;
    layout.rowstep = MENUROWSTEP;
    layout.columnstep = MENUCOLUMNSTEP;
    layout.width = width;
    layout.rowspots = true;
    // A text hangs above its position (its bottom is there): the row's hot
    // spot, and the cursor bar placed on it, rise to cover it.
    layout.spotrise = MENUSPOTRISE;
    layout.sliders = sliders;
    return demo_controlprim(layout);
}

// The picture command's index of an object slot of the screen.
uint8_t pictureindex(uint32_t slot)
{
    return static_cast<uint8_t>(slot + 1);
}

// The commands of a prim's stream without its head and end byte.
std::vector<uint8_t> commandsof(const PrimDesc& prim)
{
    return std::vector<uint8_t>(prim.stream.begin() + 4, prim.stream.end() - 1);
}

// The main menu and the system settings' screens stand on the field of the
// backdrop: their panel, half dark, would let the white yard lines through
// under a dimmed row's letters (the last "1" of "KORVAK 101" stood on one, the
// "R" of "DOLBY SUR" on another). A solid panel of the same place behind it
// (a prim draws its last command farthest back) keeps every row on one dark
// ground. The panel spans the main menu's band, centred on the screen: from
// MENUPANELLEFT to MENUPANELRIGHT.
constexpr int16_t MENULEFT = 140;
constexpr int16_t MENUPANELLEFT = MENULEFT - 4;
constexpr int16_t MENUPANELRIGHT = MENULEFT + MENUCOLUMNSTEP + 160 + 4;
const PrimColour MENUGROUND = {60, 80, 150};

PrimDesc solidmenuprim(uint8_t rows, uint8_t columns, int16_t top)
{
    // A one-column menu's panel reaches across the band as the two-column
    // menus' does, centred on the screen with them.
    const auto width = static_cast<int16_t>(MENUPANELRIGHT - 4 - MENULEFT - MENUCOLUMNSTEP * (columns - 1));
    PrimDesc menu = menuprim(rows, columns, MENULEFT, top, false, width);
    PrimStream stream;
    stream.raw(commandsof(menu));
    const auto paneltop = static_cast<int16_t>(top - 4 - MENUSPOTRISE);
    const auto panelbottom = static_cast<int16_t>(top + MENUROWSTEP * rows + 2 - MENUSPOTRISE);
    stream.rect(0, {MENUGROUND}, MENUPANELLEFT, paneltop, MENUPANELRIGHT, panelbottom);
    menu.stream = stream.bytes();
    return menu;
}

// SOUNDoptions: the four volume rows' labels are their values, so the art
// names them: each row's name at the menu's left, its value right-aligned
// after it, and its scroll bar's groove (the track the bar hides, the thumb
// moving along it) right of that, inside the panel; SOUND TYPE's label and
// choice stand in the same columns. The speaker picture (object slot 45, the
// sound options' picture) is the panel's right end: it lies deeper than the
// menu's prim, so the prim's panel stops where it starts.
constexpr int16_t SOUNDTOP = 160;
constexpr int16_t SOUNDVALUEX = 272;  // right edge of the values ("127")
constexpr int16_t SOUNDTRACKX = 284;  // the groove, and SOUND TYPE's choice
constexpr int16_t SOUNDTHUMBRISE = 9; // a 10-high thumb centred on its row's text
constexpr uint32_t SOUNDPICTURESLOT = 45;
constexpr int16_t SOUNDPICTUREX = MENUPANELRIGHT - DEMO_SOUNDPICTUREWIDTH;
constexpr const char* VOLUMENAMES[4] = {"MUSIC VOLUME", "EFFECTS VOLUME", "SPEECH VOLUME", "CROWD VOLUME"};
static_assert(SOUNDTRACKX + DEMO_TRACKLENGTH + CONTROL_ARROWSIZE < SOUNDPICTUREX - 4,
              "the grooves end before the picture");

PrimDesc soundoptionsprim()
{
    constexpr uint8_t VOLUMES = FE_SOUNDROWS - 1;
    PrimStream stream;
    for (uint8_t r = 0; r < FE_SOUNDROWS; r++) {
        const auto y = static_cast<int16_t>(SOUNDTOP + MENUROWSTEP * r);
        const auto label = static_cast<uint8_t>(FE_FIRSTSLOT + r);
        const auto choice = static_cast<uint8_t>(FE_secondslot(FE_SOUNDROWS) + r);
        if (r < VOLUMES) {
            stream.text(1, MENULEFT, y, VOLUMENAMES[r]);
            stream.slottext(false, 1, SOUNDVALUEX, y, label, PRIMTEXT_RIGHT);
        } else {
            stream.slottext(false, 1, MENULEFT, y, label);
        }
        stream.slottext(false, 1, SOUNDTRACKX, y, choice);
        stream.subprim(CONTROL_ROWPRIM, label, MENULEFT, static_cast<int16_t>(y - MENUSPOTRISE));
        if (r >= VOLUMES) continue;
        const auto bary = static_cast<int16_t>(y - SOUNDTHUMBRISE);
        stream.subprim(CONTROL_ARROWPRIM, static_cast<uint8_t>(FE_BARTHUMB + r), SOUNDTRACKX, bary)
            .subprim(DEMO_ALTTRACK, static_cast<uint8_t>(FE_BARTRACK + r), SOUNDTRACKX, bary);
        stream.rect(0, {{90, 90, 110}}, SOUNDTRACKX, static_cast<int16_t>(bary + 3),
                    static_cast<int16_t>(SOUNDTRACKX + DEMO_TRACKLENGTH + CONTROL_ARROWSIZE),
                    static_cast<int16_t>(bary + 7));
    }
    const auto paneltop = static_cast<int16_t>(SOUNDTOP - 4 - MENUSPOTRISE);
    const auto panelbottom = static_cast<int16_t>(SOUNDTOP + MENUROWSTEP * FE_SOUNDROWS + 2 - MENUSPOTRISE);
    static_assert(MENUROWSTEP * FE_SOUNDROWS + 6 == DEMO_SOUNDPICTUREHEIGHT, "the picture is as high as the panel");
    stream.picture(SOUNDPICTUREX, paneltop, pictureindex(SOUNDPICTURESLOT));
    stream.rect(5, {{16, 24, 48}}, MENUPANELLEFT, paneltop, SOUNDPICTUREX, panelbottom);
    stream.rect(0, {MENUGROUND}, MENUPANELLEFT, paneltop, SOUNDPICTUREX, panelbottom);
    return bare_prim(stream);
}

static_assert(FE_PRIM_MENUPOPUP == DEMO_POPUPFRAME, "the menus' popups use the toolkit's demo frame");

const PrimColour PANEL = {24, 40, 96};
const PrimColour PANELDARK = {8, 12, 40};
const PrimColour EDGE = {200, 200, 220};

// The quit box: four centred lines over "QUIT" and "CANCEL", each label with
// its mouse sub-prim.
PrimDesc quitboxprim()
{
    PrimStream stream;
    for (uint8_t i = 0; i < 4; i++)
        stream.slottext(false, 1, 320, static_cast<int16_t>(160 + 22 * i), static_cast<uint8_t>(1 + i),
                        PRIMTEXT_CENTRE);
    for (uint8_t i = 0; i < 2; i++) {
        int16_t y = static_cast<int16_t>(252 + 28 * i);
        stream.slottext(false, 1, 320, static_cast<int16_t>(y + DEMO_BUTTONLABEL), static_cast<uint8_t>(5 + i),
                        PRIMTEXT_CENTRE);
        stream.subprim(1, static_cast<uint8_t>(21 + i), 250, y);
    }
    stream.rect(6, {PANEL, PANELDARK}, 90, 145, 550, 312).rect(0, {EDGE}, 87, 142, 553, 315);
    return bare_prim(stream);
}

// A controller token drawn round its object's position: its label and, below,
// the chosen profile.
PrimDesc tokenprim(bool pad, uint8_t n)
{
    PrimStream stream;
    // A text hangs above its position: both stand inside the token.
    stream.slottext(false, 1, 0, -1, 1, PRIMTEXT_CENTRE).slottext(false, 1, 0, 11, 2, PRIMTEXT_CENTRE);
    uint8_t shade = static_cast<uint8_t>(20 + 20 * n);
    PrimColour body = pad ? PrimColour{60, shade, 30} : PrimColour{20, 60, shade};
    stream.rect(5, {body}, -70, -14, 70, 16).rect(0, {EDGE}, -72, -16, 72, 18);
    return bare_prim(stream);
}

// Where the selection's ten pictures go: the five team pictures at the feet of
// the side panels and of the tokens' column, the five fixed ones down the
// left edge.
constexpr int16_t SELECTPLACES[FE_SELECTPICTURES][2] = {{256, 384}, {96, 384}, {416, 384}, {96, 330}, {416, 330},
                                                        {8, 112},   {8, 156},  {8, 200},   {8, 244},  {8, 288}};

// The configuration screens' pad picture and its glyphs: on the controller
// screen the pad right of the menu and each button row's glyph at the row's
// end; on the configuration letter's screen the glyphs in a row under the pad.
constexpr int16_t CONFIGPADX = 476, CONFIGPADY = MENUTOP;
constexpr int16_t CONFIGGLYPHX = 448;
constexpr int16_t CONFIGBUTTONROW = 2; // "BUTTON 1" follows "ONE BUTTON" and "CONTEXT"
constexpr int16_t LETTERPADX = 300, LETTERPADY = 150;
constexpr int16_t LETTERGLYPHY = 262, GLYPHSTEP = 20;

// The selection's base: the two sides' panels and "PRESS START" in slot 1,
// and the screen's ten pictures.
PrimDesc selectprim(bool oneplayer)
{
    PrimStream stream;
    for (uint32_t k = 0; k < FE_SELECTPICTURES; k++)
        stream.picture(SELECTPLACES[k][0], SELECTPLACES[k][1], pictureindex(FE_SELECTPICTURESLOT + k));
    stream.slottext(false, 1, 320, 440, 1, PRIMTEXT_CENTRE);
    stream.text(1, 160, 120, "LEFT", PRIMTEXT_CENTRE).text(1, 320, 120, "-", PRIMTEXT_CENTRE);
    if (!oneplayer) stream.text(1, 480, 120, "RIGHT", PRIMTEXT_CENTRE);
    stream.rect(5, {{10, 30, 60}}, 80, 110, 240, 440).rect(5, {{10, 60, 30}}, 400, 110, 560, 440);
    return bare_prim(stream);
}

// The configuration screens' menu, with the controller screen's pad picture
// and its button rows' glyphs (the keyboard screen has neither: its slots stay
// empty and draw nothing).
PrimDesc configmenuprim()
{
    PrimDesc menu = menuprim(FE_CONFIGROWS, 2, 140, MENUTOP, false);
    PrimStream stream;
    stream.picture(CONFIGPADX, CONFIGPADY, pictureindex(FE_CONFIGPADSLOT));
    for (uint32_t b = 0; b < FE_CONFIGGLYPHS; b++)
        stream.picture(CONFIGGLYPHX, static_cast<int16_t>(MENUTOP + MENUROWSTEP * (CONFIGBUTTONROW + b) - 7),
                       pictureindex(FE_CONFIGPADSLOT + 1 + b));
    // The menu's commands without their head and end, after the pictures.
    stream.raw(std::vector<uint8_t>(menu.stream.begin() + 4, menu.stream.end() - 1));
    menu.stream = stream.bytes();
    return menu;
}

// The file list: three columns of eight rows with its arrows.
PrimDesc fileslistprim()
{
    ControlLayout layout;
    layout.firstslot = 1;
    layout.rows = 8;
    layout.columns = 3;
    layout.left = 60;
    layout.top = 270;
    layout.rowstep = 18;
    layout.columnstep = 240;
    layout.width = 60;
    layout.listarrows = true;
    return demo_controlprim(layout);
}

constexpr int16_t RECORDSLEFT = 40;

// ALL - TIMErecords' list: four columns of eight rows.
PrimDesc recordslistprim()
{
    ControlLayout layout;
    layout.firstslot = 1;
    layout.rows = FE_RECORDSROWS;
    layout.columns = FE_RECORDSCOLUMNS;
    layout.left = RECORDSLEFT;
    layout.top = 150;
    layout.rowstep = 20;
    layout.columnstep = 150;
    layout.width = 140;
    layout.listarrows = true;
    return demo_controlprim(layout);
}

// The PLAYBOOK PROFILE screens' menus: a menu with its information texts
// (from FE_PROFILEINFOSLOT) in a column on the right.
PrimDesc profilemenuprim(uint8_t columns, uint8_t infos)
{
    std::vector<uint8_t> menu = menuprim(5, columns, 100, 140, false).stream;
    PrimStream stream;
    for (uint8_t i = 0; i < infos; i++)
        stream.slottext(false, 1, 400, static_cast<int16_t>(140 + 24 * i),
                        static_cast<uint8_t>(FE_PROFILEINFOSLOT + i));
    stream.raw(std::vector<uint8_t>(menu.begin() + 4, menu.end() - 1));
    return bare_prim(stream);
}

// PLAYBOOKprofile's list: one column under the menu.
PrimDesc profilelistprim()
{
    ControlLayout layout;
    layout.firstslot = 1;
    layout.rows = FE_PROFILEROWS;
    layout.columns = 1;
    layout.left = 100;
    layout.top = 300;
    layout.rowstep = 18;
    layout.columnstep = 240;
    layout.width = 220;
    layout.listarrows = true;
    return demo_controlprim(layout);
}

constexpr int16_t STATSTABLELEFT = 16;
constexpr int16_t STATSTABLERIGHT = FE_statscolumnx(FE_STATSCOLUMNS - 1) + 44;
// The statistics tables' first row (its text's bottom, the texts hang above
// their positions) and row step; the card's column headers over them (the
// in-game STATS screen's labels' first lines FE_STATSHEADERRISE higher), and
// GAME STATS' heading over its headers.
constexpr int16_t STATSTABLETOP = 250, STATSROWSTEP = 20;
constexpr int16_t STATSHEADERY = 230;
constexpr int16_t GAMESTATSHEADINGY = STATSHEADERY - 22;
// A text's height, and the margin a panel keeps round its texts.
constexpr int16_t STATSTEXTHEIGHT = 8, STATSMARGIN = 6;
// The panels' tops: above the two lines of headers, and above GAME STATS'
// heading; the tables without headers keep theirs below the first row.
constexpr int16_t STATSPANELTOP = STATSHEADERY - FE_STATSHEADERRISE - STATSTEXTHEIGHT - STATSMARGIN;
constexpr int16_t GAMESTATSPANELTOP = GAMESTATSHEADINGY - STATSTEXTHEIGHT - STATSMARGIN;
constexpr int16_t LISTPANELTOP = STATSTABLETOP - 14;

// The statistics screens' table: ten rows of nine columns at the columns'
// places (the first wide), with its arrows, on a panel from the top given
// (which reaches up behind the card's column headers on the screens that
// show them over the field); a substitution list's table also draws each
// row's fatigue bar picture in its fatigue column.
PrimDesc statstableprim(int16_t (*columnx)(int32_t column), int16_t paneltop, int32_t fatiguecolumn = -1)
{
    constexpr int16_t TOP = STATSTABLETOP, STEP = STATSROWSTEP;
    PrimStream stream;
    for (uint8_t c = 0; c < FE_STATSCOLUMNS; c++)
        for (uint8_t r = 0; r < FE_STATSROWS; r++)
            stream.slottext(false, 1, columnx(c), static_cast<int16_t>(TOP + STEP * r),
                            static_cast<uint8_t>(FE_STATSTABLEFIRST + c * FE_STATSROWS + r));
    for (uint8_t r = 0; fatiguecolumn >= 0 && r < FE_STATSROWS; r++)
        stream.picture(columnx(fatiguecolumn), static_cast<int16_t>(TOP + STEP * r - FE_FATIGUEBARRISE),
                       pictureindex(FE_FATIGUEROWSLOT + r));
    int16_t right = static_cast<int16_t>(STATSTABLERIGHT - 4);
    int16_t bottom = static_cast<int16_t>(TOP + STEP * FE_STATSROWS);
    stream.subprim(CONTROL_ARROWPRIM, 0, static_cast<int16_t>(right + 4), static_cast<int16_t>(TOP - 2))
        .subprim(CONTROL_ARROWPRIM, 1, static_cast<int16_t>(right + 4), static_cast<int16_t>(bottom - 10))
        .subprim(CONTROL_ARROWPRIM, 2, FE_statscolumnx(1), static_cast<int16_t>(bottom + 4))
        .subprim(CONTROL_ARROWPRIM, 3, static_cast<int16_t>(right - 10), static_cast<int16_t>(bottom + 4));
    stream.rect(5, {{16, 24, 48}}, STATSTABLELEFT, paneltop, STATSTABLERIGHT, static_cast<int16_t>(bottom + 2));
    return bare_prim(stream);
}

// Their card: the heading (over the screen on a plate of the tables' colour,
// or over the table's headers on its panel), the card's lines down the right,
// the column headers over the table's columns and a note under it.  The plate
// reaches FE_STATSHEADERRISE lower than the heading needs, so that the
// in-game STATS screen's second card, drawn that much higher, holds the
// heading on its plate too.
constexpr int16_t STATSHEADINGHALFWIDTH = 70;
PrimDesc statscardprim(int16_t (*columnx)(int32_t column), int16_t headingx = 320, int16_t headingy = 92,
                       bool plate = true)
{
    PrimStream stream;
    stream.slottext(false, 1, headingx, headingy, FE_STATSCARDHEADING, PRIMTEXT_CENTRE);
    if (plate)
        stream.rect(5, {{16, 24, 48}}, static_cast<int16_t>(headingx - STATSHEADINGHALFWIDTH),
                    static_cast<int16_t>(headingy - STATSTEXTHEIGHT - STATSMARGIN - 2),
                    static_cast<int16_t>(headingx + STATSHEADINGHALFWIDTH),
                    static_cast<int16_t>(headingy + STATSMARGIN + FE_STATSHEADERRISE));
    for (int32_t i = 0; i < FE_STATSCARDLINES; i++)
        stream.slottext(false, 1, 400, static_cast<int16_t>(112 + 14 * i), static_cast<uint8_t>(FE_STATSCARDLINE + i));
    for (int32_t c = 0; c < FE_STATSCOLUMNS; c++)
        stream.slottext(false, 1, columnx(c), STATSHEADERY, static_cast<uint8_t>(FE_STATSCARDHEADER + c));
    stream.slottext(false, 1, 320, 470, FE_STATSCARDNOTE, PRIMTEXT_CENTRE);
    return bare_prim(stream);
}

// The matchup screen: each team's logo over its helmet, and its eight
// record texts in a column beside them.
PrimDesc matchupprim()
{
    PrimStream stream;
    for (uint8_t side = 0; side < 2; side++) {
        int16_t x = static_cast<int16_t>(side ? 400 : 40);
        stream.picture(x, 60, static_cast<uint8_t>(1 + 2 * side)).picture(x, 200, static_cast<uint8_t>(2 + 2 * side));
        for (uint8_t row = 0; row < 8; row++)
            stream.slottext(false, 1, static_cast<int16_t>(x + 200), static_cast<int16_t>(80 + 24 * row),
                            static_cast<uint8_t>(1 + 8 * side + row), PRIMTEXT_RIGHT);
    }
    return bare_prim(stream);
}

// A season screen's list: columns x rows from slot 1 with its arrows, and
// the texts of the given slots in a row above it.
// A season screen's list: its rows, the extra texts above it and the
// helmet at the top right; the team picture of object slot picture beside
// the list when given.
PrimDesc seasonlistprim(uint8_t rows, uint8_t columns, int16_t columnstep, uint8_t firstextra, uint8_t extras,
                        int32_t picture = -1)
{
    ControlLayout layout;
    layout.firstslot = 1;
    layout.rows = rows;
    layout.columns = columns;
    layout.left = 30;
    layout.top = 170;
    layout.rowstep = 20;
    layout.columnstep = columnstep;
    layout.width = columnstep;
    layout.listarrows = true;
    std::vector<uint8_t> list = demo_controlprim(layout).stream;
    PrimStream stream;
    for (uint8_t n = 0; n < extras; n++)
        stream.slottext(false, 1, static_cast<int16_t>(30 + 80 * n), 140, static_cast<uint8_t>(firstextra + n));
    stream.raw(std::vector<uint8_t>(list.begin() + 4, list.end() - 1));
    stream.picture(560, 80, pictureindex(0));
    if (picture >= 0) stream.picture(440, 170, pictureindex(static_cast<uint32_t>(picture)));
    return bare_prim(stream);
}

} // namespace

// GAMEsettings' menu: its first nine rows are choices whose labels are
// blank, the prim writes their captions where the labels stand.
PrimDesc gamesettingsprim()
{
    static const char* const CAPTIONS[] = {"SKILL LEVEL",   "PASSING",    "INJURIES",      "COMMENTARY",   "FATIGUE",
                                           "PLAYER LABELS", "HIGHLIGHTS", "FOLLOW PLAYER", "PRESET PLAYER"};
    constexpr int16_t LEFT = 140, TOP = 100;
    const std::vector<uint8_t> menu = menuprim(FE_GAMESETTINGSROWS, 2, LEFT, TOP, false).stream;
    PrimStream stream;
    int16_t y = TOP;
    for (const char* caption : CAPTIONS) {
        stream.text(1, LEFT, y, caption);
        y = static_cast<int16_t>(y + MENUROWSTEP);
    }
    // The menu's commands without their header and end.
    stream.raw(std::vector<uint8_t>(menu.begin() + 4, menu.end() - 1));
    return bare_prim(stream);
}

// The menus keep left of the screen's middle, where the mouse pointer
// starts: a row under it would take the cursor.
void demo_frontendprims(std::map<uint32_t, PrimDesc>& prims)
{
    prims[FE_PRIM_MAINMENU / 4] = solidmenuprim(FE_MAINROWS, 2, 120);
    prims[FE_PRIM_SYSTEMOPTIONS / 4] = solidmenuprim(FE_SYSTEMROWS, 1, 180);
    prims[FE_PRIM_SOUNDOPTIONS / 4] = soundoptionsprim();
    prims[FE_PRIM_DETAIL / 4] = solidmenuprim(FE_DETAILROWS, 2, 140);
    prims[FE_PRIM_GAMEOPTIONS / 4] = menuprim(FE_GAMEOPTIONROWS, 2, 140, 130, false);
    prims[FE_PRIM_CONFIGMENU / 4] = configmenuprim();
    PrimStream letter;
    letter.slottext(false, 3, 200, 200, 1, PRIMTEXT_CENTRE).rect(5, {{30, 30, 80}}, 150, 170, 250, 250);
    letter.picture(LETTERPADX, LETTERPADY, pictureindex(FE_CONFIGPADSLOT));
    for (uint32_t b = 0; b < FE_CONFIGGLYPHS; b++)
        letter.picture(static_cast<int16_t>(LETTERPADX + GLYPHSTEP * b), LETTERGLYPHY,
                       pictureindex(FE_CONFIGPADSLOT + 1 + b));
    prims[FE_PRIM_CONFIGLETTER / 4] = bare_prim(letter);
    // The file screens: the command menu with the free space and data size
    // beside it, below the title, and the list under it.
    // The menu's commands without their header and end, after the two texts.
    std::vector<uint8_t> menu = menuprim(5, 2, 100, 130, false).stream;
    PrimStream files;
    files.slottext(false, 1, 480, 130, static_cast<uint8_t>(FE_FILESFREESLOT))
        .slottext(false, 1, 480, 152, static_cast<uint8_t>(FE_FILESSIZESLOT))
        .raw(std::vector<uint8_t>(menu.begin() + 4, menu.end() - 1));
    prims[FE_PRIM_FILESMENU / 4] = bare_prim(files);
    prims[FE_PRIM_FILESLIST / 4] = fileslistprim();
    prims[FE_PRIM_RECORDSLIST / 4] = recordslistprim();
    prims[FE_PRIM_EDITPROFILE / 4] = profilemenuprim(2, 0);
    prims[FE_PRIM_PROFILEOPTIONS / 4] = profilemenuprim(1, 3);
    prims[FE_PRIM_PLAYBOOKPROFILE / 4] = profilemenuprim(1, 4);
    prims[FE_PRIM_PROFILELIST / 4] = profilelistprim();
    prims[FE_PRIM_STATSTABLE / 4] = statstableprim(FE_statscolumnx, STATSPANELTOP);
    prims[FE_PRIM_SUBSTABLE / 4] = statstableprim(FE_substablecolumnx, LISTPANELTOP, FE_SUBSFATIGUECOLUMN);
    prims[FE_PRIM_FORMATIONTABLE / 4] = statstableprim(FE_formationcolumnx, LISTPANELTOP, FE_FORMATIONFATIGUECOLUMN);
    prims[FE_PRIM_STATSCARD / 4] = statscardprim(FE_statscolumnx);
    // GAME STATS has no menu or card lines over its table: its heading stands
    // on the table's panel, over the teams' names.
    prims[FE_PRIM_GAMESTATSTABLE / 4] = statstableprim(FE_gamestatscolumnx, GAMESTATSPANELTOP);
    prims[FE_PRIM_GAMESTATSCARD / 4] =
        statscardprim(FE_gamestatscolumnx, (STATSTABLELEFT + STATSTABLERIGHT) / 2, GAMESTATSHEADINGY, false);
    prims[FE_PRIM_STATSMENU / 4] = menuprim(FE_STATSMENUROWS, 2, 40, 120, false);
    prims[FE_PRIM_QUITBOX / 4] = quitboxprim();
    prims[LOAD_MATCHUPPRIM / 4] = matchupprim();
    PrimStream shade;
    shade.rect(5, {{0, 0, 0}}, 0, 0, 640, 480);
    prims[FE_PRIM_QUITBACKDROP / 4] = bare_prim(shade);
    PrimStream cursor;
    cursor.rect(7, {{255, 220, 64}, {200, 120, 0}}, -14, -10, -4, 0);
    prims[FE_PRIM_QUITCURSOR / 4] = bare_prim(cursor);
    demo_treeprim(prims);
    demo_tourprims(prims);
    demo_audibleprims(prims);
    demo_slotprims(prims);
    prims[FE_PRIM_TOURMENU / 4] = menuprim(FE_TOURMENUROWS, 2, 140, 160, false);
    prims[FE_PRIM_WEEKMENU / 4] = menuprim(FE_WEEKROWS, 2, 140, 140, false);
    prims[FE_PRIM_CUSTOMSEASON / 4] = menuprim(FE_CUSTOMROWS, 2, 140, 160, false);
    prims[FE_PRIM_FRONTOFFICE / 4] = menuprim(FE_FRONTOFFICEROWS, 2, 140, 140, false);
    prims[FE_PRIM_FRONTOFFICEBAR / 4] = demo_cursorbarprim(1, -1);
    PrimStream arrows;
    arrows.subprim(CONTROL_ARROWPRIM, FE_FOARROWPREVIOUS, 190, 88).subprim(CONTROL_ARROWPRIM, FE_FOARROWNEXT, 440, 88);
    arrows.picture(40, 100, static_cast<uint8_t>(FE_FOPORTRAITENTRY));
    arrows.picture(140, 100, static_cast<uint8_t>(FE_FOICONENTRY));
    prims[FE_PRIM_FOARROWS / 4] = bare_prim(arrows);
    PrimStream playerpictures;
    playerpictures.picture(40, 100, static_cast<uint8_t>(FE_FOPORTRAITENTRY));
    playerpictures.picture(140, 100, static_cast<uint8_t>(FE_FOICONENTRY));
    for (uint32_t k = 0; k < FE_STATSTITLES; k++)
        playerpictures.picture(FE_statstitlex[k], FE_STATSTITLEY, pictureindex(FE_STATSTITLESLOT + k));
    prims[FE_PRIM_STATSPICTURES / 4] = bare_prim(playerpictures);
    PrimStream scouthelmets;
    for (int32_t side = 0; side < 2; side++)
        scouthelmets.picture(FE_statscolumnx(1 + side), 184, static_cast<uint8_t>(FE_SCOUTHELMETS[side]));
    prims[FE_PRIM_SCOUTHELMETS / 4] = bare_prim(scouthelmets);
    prims[FE_PRIM_GAMELIST / 4] = seasonlistprim(FE_GAMELISTROWS, FE_GAMELISTCOLUMNS, 58, FE_GAMELISTTITLESLOT, 2);
    // The game list's markers left of the first row: a selected game's, and
    // the cursor row's in its place.
    PrimStream picked, pickedcursor;
    picked.rect(0, {{40, 200, 60}}, 18, 172, 26, 180);
    pickedcursor.rect(0, {{240, 220, 40}}, 16, 170, 28, 182);
    prims[FE_PRIM_GAMELISTMARK / 4] = bare_prim(picked);
    prims[FE_PRIM_GAMELISTCURSORMARK / 4] = bare_prim(pickedcursor);
    prims[FE_PRIM_TEAMSCHEDULE / 4] =
        seasonlistprim(FE_TEAMSCHEDULEROWS, FE_TEAMSCHEDULECOLUMNS, 58, FE_TEAMSCHEDULEHEADSLOT, 7);
    prims[FE_PRIM_TEAMSELECT / 4] = seasonlistprim(FE_TEAMSELECTROWS, 2, 40, 0, 0, FE_TEAMSELECTPICTURESLOT);
    prims[FE_PRIM_SELECT / 4] = selectprim(false);
    prims[FE_PRIM_SELECTONE / 4] = selectprim(true);
    for (uint8_t n = 0; n < FE_SELECTTOKENS; n++) {
        prims[(FE_PRIM_SELECTKEYS + 8u * n) / 4] = tokenprim(false, n);
        prims[(FE_PRIM_SELECTPAD + 8u * n) / 4] = tokenprim(true, n);
    }
    // The in-game menus: the boxes left of the paused field, the scene's frame
    // and edge prims drawing nothing of their own.
    prims[FE_PRIM_PAUSEBOX / 4] = menuprim(FE_PAUSEROWS, 1, 140, 110, false);
    prims[FE_PRIM_SLOTOPTIONS / 4] = menuprim(FE_PAUSEROWS, 1, FE_SLOTOPTIONSX, 110, false);
    prims[FE_PRIM_HALFTIMEBOX / 4] = menuprim(FE_HALFTIMEROWS, 1, 140, 130, false);
    prims[FE_PRIM_GAMESETTINGS / 4] = gamesettingsprim();
    prims[FE_PRIM_SUBSMENU / 4] = menuprim(FE_GAMESETTINGSROWS, 2, 140, 100, false);
    prims[FE_PRIM_CAMERASETTINGS / 4] = menuprim(FE_CAMERAROWS, 1, 140, 130, false);
    for (uint16_t empty : {FE_PRIM_PAUSEFRAME, FE_PRIM_PAUSEEDGE, FE_PRIM_PAUSEWIDE})
        prims[empty / 4] = bare_prim(PrimStream());
    // The QUIT button: nothing until the pointer is on one of its hot spots
    // (sub-prims 21-23), whose highlight (24-26) then shows.
    PrimStream quit;
    for (uint8_t spot = 0; spot < 3; spot++) {
        const auto x = static_cast<int16_t>(DEMO_QUITLEFT + DEMO_QUITSPOTWIDTH * spot);
        quit.subprim(DEMO_ALTQUITSPOT, static_cast<uint8_t>(21 + spot), x, DEMO_QUITTOP)
            .subprim(DEMO_ALTQUITLIGHT, static_cast<uint8_t>(24 + spot), x, DEMO_QUITTOP);
    }
    prims[FE_PRIM_QUIT / 4] = bare_prim(quit);
    // GAMEoptions' popups, and the game's settings' and substitutions', open
    // over their own menu's rows: the flat frame, its entries on the rows,
    // which do not show through it.
    prims[FE_PRIM_POPUPFRAME / 4] = demo_solidpopupframe();
    for (uint16_t bar :
         {FE_PRIM_CONFIGBAR,         FE_PRIM_FILESBAR,           FE_PRIM_MAINMENUBAR,     FE_PRIM_SYSTEMOPTIONSBAR,
          FE_PRIM_SOUNDOPTIONSBAR,   FE_PRIM_DETAILBAR,          FE_PRIM_GAMEOPTIONSBAR,  FE_PRIM_EDITPROFILEBAR,
          FE_PRIM_PROFILEOPTIONSBAR, FE_PRIM_PLAYBOOKPROFILEBAR, FE_PRIM_PROFILELISTBAR,  FE_PRIM_WEEKMENUBAR,
          FE_PRIM_GAMELISTBAR,       FE_PRIM_TEAMSCHEDULEBAR,    FE_PRIM_TEAMSELECTBAR,   FE_PRIM_CUSTOMSEASONBAR,
          FE_PRIM_PAUSEBOXBAR,       FE_PRIM_HALFTIMEBOXBAR,     FE_PRIM_GAMESETTINGSBAR, FE_PRIM_CAMERASETTINGSBAR,
          FE_PRIM_SLOTOPTIONSBAR,    FE_PRIM_SUBSMENUBAR})
        prims[bar / 4] = demo_cursorbarprim(1, -1);
    // SOUNDoptions' bar reaches over a row's name and value and stops before
    // the grooves and SOUND TYPE's choice.
    prims[FE_PRIM_SOUNDOPTIONSBAR / 4] = demo_cursorbarprim(1, -1, -4, SOUNDVALUEX + 4 - MENULEFT);
    // The records' and statistics tables' bars are placed MENU_ROWOFFSET above
    // the top of the cursor row's text: they reach down over it and across
    // the table.
    constexpr int16_t ROWBARTOP = MENU_ROWOFFSET - 5;
    prims[FE_PRIM_RECORDSBAR / 4] = demo_cursorbarprim(1, ROWBARTOP, RECORDSLEFT - 4, 620);
    prims[FE_PRIM_STATSTABLEBAR / 4] = demo_cursorbarprim(1, ROWBARTOP, STATSTABLELEFT, STATSTABLERIGHT);
    // The statistics menus' choices stand in their second column: the bar
    // reaches over both.
    prims[FE_PRIM_STATSMENUBAR / 4] = demo_cursorbarprim(1, -1, -4, MENUCOLUMNSTEP + CONTROL_ROWWIDTH);
}

std::vector<uint8_t> demo_helmets()
{
    std::vector<ArchiveMember> members(HELMETENTRIES, stored_member({}));
    std::vector<ArchiveMember> helmets(HELMETCOUNT, stored_member({}));
    for (uint32_t team : {3u, 19u})
        helmets[team] = stored_member(smallpicture(48, 40, std::to_string(team), rgb(160, 30 + 8 * team, 40)));
    members[0] = stored_member(make_archive(helmets).bytes);
    members[HELMETSOURCE] = stored_member(smallpicture(48, 40, "H", rgb(90, 90, 90)));
    for (uint32_t team = 0; team < DEMO_TEAMS; team++)
        members[LOGOFIRST + team] =
            stored_member(smallpicture(64, 48, "T" + std::to_string(team), rgb(20 + 7 * team, 60, 140)));
    for (uint32_t team = 0; team < TEAMPICTURES; team++)
        members[TEAMPICTUREFIRST + team] =
            stored_member(smallpicture(96, 64, "TEAM " + std::to_string(team), rgb(140, 40 + 6 * team, 30)));
    return make_archive(members).bytes;
}

std::vector<uint8_t> demo_savedgame()
{
    RosterArchive league = demo_league();
    SavedGameDesc game;
    for (uint32_t side = 0; side < 2; ++side) {
        SavedSide& saved = game.sides[side];
        saved.team = DEMO_SAVEDTEAMS[side];
        const RosterTeam& team = league.teams[saved.team];
        saved.roster = team;
        for (uint16_t key : team.keys)
            saved.players.push_back(league.players[key]);
        saved.offencebook = DEMO_OFFENCEBOOKS + team.offencebook;
        saved.defencebook = DEMO_DEFENCEBOOKS + team.defencebook;
    }
    game.line = 20 << 20;
    return write_savedgame(game);
}

void demo_holdingfrontend(std::vector<ArchiveMember>& holding)
{
    // A header, then the "SVGM" the store starts from: no game in progress,
    // the two teams at the opening kick-off.
    std::vector<uint8_t> entry(DEMO_SAVEDGAMEHEADER, 0);
    std::vector<uint8_t> image = demo_savedgame();
    entry.insert(entry.end(), image.begin(), image.end());
    holding[DEMO_HOLDINGSAVEDGAME] = stored_member(std::move(entry));
    // The recorded play the machine test shows.
    holding[87] = packed_member(demo_replay());
}

std::vector<uint8_t> demo_soundpicture()
{
    // A loudspeaker on the panel's dark ground: the box and its cone, and
    // three waves.
    constexpr int32_t W = DEMO_SOUNDPICTUREWIDTH, H = DEMO_SOUNDPICTUREHEIGHT;
    Canvas canvas(W, H);
    canvas.gradient(0, 0, W, H, rgb(36, 48, 90), rgb(28, 38, 72));
    const uint16_t speaker = rgb(200, 210, 230);
    canvas.fill(8, H / 2 - 8, 10, 16, speaker);
    for (int32_t x = 18; x < 30; x++) {
        const int32_t half = 8 + (x - 18);
        canvas.line(x, H / 2 - half, x, H / 2 + half - 1, speaker);
    }
    for (int32_t wave = 0; wave < 3; wave++) {
        const int32_t x = 36 + 8 * wave, half = 6 + 6 * wave;
        canvas.line(x, H / 2 - half, x + 3, H / 2 - half / 2, speaker);
        canvas.line(x + 3, H / 2 - half / 2, x + 3, H / 2 + half / 2 - 1, speaker);
        canvas.line(x + 3, H / 2 + half / 2 - 1, x, H / 2 + half - 1, speaker);
    }
    return picture_entry(canvas.palettised());
}

} // namespace devdata
