// Every prim of the front end's prim set (entry 59 of "holding.dat") that the
// front-end screens draw, with the string-slot conventions of their menus.
// The demo data set draws its prims from this table too, so the screens and
// the data cannot drift apart; a prim whose number the screens choose (not
// given by the game's data) is marked "chosen".
#pragma once

#include <cstdint>

// The busy overlay.
constexpr uint16_t FE_PRIM_OVERLAYBACKDROP = 888;
constexpr uint16_t FE_PRIM_OVERLAYFRAME = 896;

// GAMEoptions: text prim, cursor bar, the choice popups' frame.
constexpr uint16_t FE_PRIM_GAMEOPTIONS = 1048;
constexpr uint16_t FE_PRIM_GAMEOPTIONSBAR = 1040;
constexpr uint16_t FE_PRIM_POPUPFRAME = 2144;
// Chosen: the popup frame of the other menus' popups (the toolkit's own).
constexpr uint16_t FE_PRIM_MENUPOPUP = 1632;

// Chosen: the main menu, SYSTEMoptions, SOUNDoptions and DETAILsetting, each a
// text prim and its cursor bar.
constexpr uint16_t FE_PRIM_MAINMENU = 1200;
constexpr uint16_t FE_PRIM_MAINMENUBAR = 1204;
constexpr uint16_t FE_PRIM_SYSTEMOPTIONS = 1208;
constexpr uint16_t FE_PRIM_SYSTEMOPTIONSBAR = 1212;
constexpr uint16_t FE_PRIM_SOUNDOPTIONS = 1216;
constexpr uint16_t FE_PRIM_SOUNDOPTIONSBAR = 1220;
constexpr uint16_t FE_PRIM_DETAIL = 1224;
constexpr uint16_t FE_PRIM_DETAILBAR = 1228;

// The menus' string slots (chosen): the labels of row r in slot
// FE_FIRSTSLOT + r, the choices after the labels, in FE_secondslot(rows) + r.
constexpr uint8_t FE_FIRSTSLOT = 21;
constexpr uint8_t FE_secondslot(uint8_t rows)
{
    return static_cast<uint8_t>(FE_FIRSTSLOT + rows);
}
constexpr uint32_t FE_MENUSLOTS = 48; // string slots of a menu prim's table
// A volume row's scroll bar: track sub-prim row + 81, thumb row + 101.
constexpr int16_t FE_BARTRACK = 81;
constexpr int16_t FE_BARTHUMB = 101;

// The menus' rows: how each screen's prim is laid out.
constexpr uint8_t FE_MAINROWS = 13;
constexpr uint8_t FE_SYSTEMROWS = 3;
constexpr uint8_t FE_SOUNDROWS = 5;
constexpr uint8_t FE_GAMEOPTIONROWS = 11;
constexpr uint8_t FE_DETAILROWS = 9;

// CONTROLLERselect: the base prim (one-player mode, other modes) and the
// tokens of controller n: keyboards and mice at FE_PRIM_SELECTKEYS + 8 n,
// sticks and pads at FE_PRIM_SELECTPAD + 8 n; each token has two string
// slots (its label, the chosen profile).
constexpr uint16_t FE_PRIM_SELECT = 272;
constexpr uint16_t FE_PRIM_SELECTONE = 280;
constexpr uint16_t FE_PRIM_SELECTKEYS = 288;
constexpr uint16_t FE_PRIM_SELECTPAD = 352;
// Chosen: the five fixed pictures of the selection in "pix01.dat" (the team
// pictures it shows beside them are the front end's), the configuration
// screens' controller pictures by gamepad model and the eight button glyphs.
constexpr uint32_t FE_SELECTPICTURES = 10;
constexpr int32_t FE_selectpictures[FE_SELECTPICTURES] = {74, 77, 80, 84, 87, 160, 161, 162, 163, 164};
constexpr int32_t FE_PIC_PADGRAVIS = 165;
constexpr int32_t FE_PIC_PADSIDEWINDER = 166;
constexpr int32_t FE_PIC_GLYPHFIRST = 167; // glyph of button b: + b - 1
// Chosen: their object slots (SCREEN_addobject's n; the screen's picture
// table, which the prims' picture commands read, holds slot n at index
// n + 1): the selection's ten pictures from FE_SELECTPICTURESLOT in the order
// above, the configuration screens' pad picture at FE_CONFIGPADSLOT and the
// glyph on row or action b (from 0) at FE_CONFIGPADSLOT + 1 + b.
constexpr uint32_t FE_SELECTPICTURESLOT = 20;
constexpr uint32_t FE_CONFIGPADSLOT = 50;
constexpr uint32_t FE_CONFIGGLYPHS = 8;

// Chosen: PLAYOFFtree's prim, its five bracket pictures in "pix01.dat" and
// their object slots, and the object slots of the helmets of its 22 team
// places (game g's upper place 2 g, its lower 2 g + 1; games 0-3 the
// wild-card round, 4-7 the divisional round, 8-9 the conference
// championships, 10 the championship).  The prim draws the pictures at
// FE_treecolumnx from its own origin, each place's helmet from its slot and
// the place's score from string slot place + 1.
constexpr uint16_t FE_PRIM_PLAYOFFTREE = 1264;
constexpr uint32_t FE_TREEPICTURES = 5;
constexpr int32_t FE_treepictures[FE_TREEPICTURES] = {112, 113, 114, 115, 116};
constexpr int16_t FE_treecolumnx[FE_TREEPICTURES] = {0, 442, 821, 1013, 1392};
constexpr int16_t FE_TREEWIDTH = 1700; // the last picture's right edge
constexpr int16_t FE_TREEWINDOW = 508; // the width of the window onto it
constexpr int16_t FE_TREEHEIGHT = 300;
constexpr uint32_t FE_TREEPICTURESLOT = 40;
constexpr uint32_t FE_TREEGAMES = 11;
constexpr uint32_t FE_TREEPLACES = 2 * FE_TREEGAMES;
constexpr uint32_t FE_TREEHELMETSLOT = 50;

// The quit box: its box (four lines in slots 1-4, "QUIT" and "CANCEL" in 5
// and 6 with their mouse sub-prims 21 and 22), backdrop and cursor.
constexpr uint16_t FE_PRIM_QUITBOX = 32;
constexpr uint16_t FE_PRIM_QUITBACKDROP = 40;
constexpr uint16_t FE_PRIM_QUITCURSOR = 48;

// Chosen: the file screens' command menu (five rows of two columns, the free
// space and data size in slots 40 and 41), the cursor bar of the menu and of
// the list, and the list's text prim (three columns of eight rows, arrows on
// sub-prims 0-3).  The layout numbers 648-664 are the on-field popup's in
// this one prim set, so the file screens take numbers of their own.
constexpr uint16_t FE_PRIM_FILESMENU = 1248;
constexpr uint16_t FE_PRIM_FILESBAR = 1252;
constexpr uint16_t FE_PRIM_FILESLISTBAR = 1252;
constexpr uint16_t FE_PRIM_FILESLIST = 1256;

// Chosen: ALL - TIMErecords' list (four columns of eight rows from slot 1,
// arrows on sub-prims 0-3) and its cursor bar.
constexpr uint16_t FE_PRIM_RECORDSLIST = 1268;
constexpr uint16_t FE_PRIM_RECORDSBAR = 1272;
constexpr uint8_t FE_RECORDSROWS = 8;
constexpr uint8_t FE_RECORDSCOLUMNS = 4;

// Chosen: the configuration screens' menu (up to 15 rows of two columns, the
// keyboard screen's; a screen of fewer rows keeps the second column's slots
// at FE_secondslot(FE_CONFIGROWS)) and its cursor bar, and the configuration
// letter's prim (the letter in slot 1).
constexpr uint16_t FE_PRIM_CONFIGMENU = 1232;
constexpr uint16_t FE_PRIM_CONFIGBAR = 1236;
constexpr uint16_t FE_PRIM_CONFIGLETTER = 1240;
constexpr uint8_t FE_CONFIGROWS = 15;
constexpr uint32_t FE_CONFIGSLOTS = FE_FIRSTSLOT - 1 + 2 * FE_CONFIGROWS; // string slots of its table

// Chosen: the PLAYBOOK PROFILE screens.  EDITprofile's menu (five rows of two
// columns: the name, team, playbook, custom playbook and CONTINUE),
// PROFILEoptions' menu (five rows of one column, the profile's name, team and
// playbook team in slots FE_PROFILEINFOSLOT..+2) and PLAYBOOKprofile's menu
// (five rows of one column, the list's title, the device's name, its free
// space and a profile file's size in slots FE_PROFILEINFOSLOT..+3), each with
// its cursor bar; PLAYBOOKprofile's list (one column of FE_PROFILEROWS rows
// from slot 1, arrows on sub-prims 0-3) and its cursor bar.
constexpr uint16_t FE_PRIM_EDITPROFILE = 1400;
constexpr uint16_t FE_PRIM_EDITPROFILEBAR = 1404;
constexpr uint16_t FE_PRIM_PROFILEOPTIONS = 1408;
constexpr uint16_t FE_PRIM_PROFILEOPTIONSBAR = 1412;
constexpr uint16_t FE_PRIM_PLAYBOOKPROFILE = 1416;
constexpr uint16_t FE_PRIM_PLAYBOOKPROFILEBAR = 1420;
constexpr uint16_t FE_PRIM_PROFILELIST = 1424;
constexpr uint16_t FE_PRIM_PROFILELISTBAR = 1428;
constexpr uint8_t FE_PROFILEINFOSLOT = 40;
constexpr uint8_t FE_PROFILEROWS = 8;

// Chosen: the statistics screens' shared prims.  The table (ten rows of nine
// columns from slot 1, a wide first column for names, column c's cells from
// FE_STATSTABLEFIRST + 10 c, arrows on sub-prims 0-3) with its cursor bar;
// the card (nineteen text lines: slot 1 the heading, 2-9 the card's lines
// down the right, 10-18 the column headers above the table's nine columns,
// 19 a note under the table);
// the menu of up to four rows of two columns (labels from FE_FIRSTSLOT) with
// its cursor bar.
constexpr uint16_t FE_PRIM_STATSTABLE = 1276;
constexpr uint16_t FE_PRIM_STATSTABLEBAR = 1280;
constexpr uint16_t FE_PRIM_STATSCARD = 1284;
constexpr uint16_t FE_PRIM_STATSMENU = 1288;
constexpr uint16_t FE_PRIM_STATSMENUBAR = 1292;
constexpr uint8_t FE_STATSROWS = 10;
constexpr uint8_t FE_STATSCOLUMNS = 9;
constexpr uint8_t FE_STATSTABLEFIRST = 1;
constexpr uint32_t FE_STATSTABLESLOTS = FE_STATSTABLEFIRST + FE_STATSROWS * FE_STATSCOLUMNS;
constexpr uint8_t FE_STATSMENUROWS = 4;
constexpr uint32_t FE_STATSCARDSLOTS = 19;
constexpr int32_t FE_STATSCARDHEADING = 1;
constexpr int32_t FE_STATSCARDLINE = 2; // 2-9
constexpr int32_t FE_STATSCARDLINES = 8;
constexpr int32_t FE_STATSCARDHEADER = 10; // 10-18
constexpr int32_t FE_STATSCARDNOTE = 19;
// The x of the table's columns and of their headers.
constexpr int16_t FE_statscolumnx(int32_t column)
{
    return static_cast<int16_t>(column == 0 ? 20 : 190 + 54 * (column - 1));
}
// Chosen: the in-game STATS screen writes its columns' labels in two lines,
// the second in the card's headers and the first this far above them (in a
// second card of the same prim, raised by as much); the table's panel
// reaches up behind both.
constexpr int16_t FE_STATSHEADERRISE = 10;
// Chosen: the substitution lists' tables, the statistics table with its
// first columns narrow.  The depth list's: a jersey number, then the wide
// name column, then the statistics table's narrow columns one place on; the
// formation screen's: the slot's position and the jersey number, then the
// wide name column and the narrow ones.
constexpr uint16_t FE_PRIM_SUBSTABLE = 4256;
constexpr uint16_t FE_PRIM_FORMATIONTABLE = 4260;
constexpr int16_t FE_substablecolumnx(int32_t column)
{
    return static_cast<int16_t>(column == 0 ? 20 : column == 1 ? 56 : FE_statscolumnx(column - 1));
}
constexpr int16_t FE_formationcolumnx(int32_t column)
{
    return static_cast<int16_t>(column < 2 ? 20 + 40 * column : column == 2 ? 96 : FE_statscolumnx(column - 1));
}
// Chosen: the substitution lists' fatigue bars in "pix01.dat", bar b (from
// FE_PIC_FATIGUEBAR) for a fatigue of 5b to 5b + 4.  While a list is up in a
// game the ten pictures sit in the screen's object slots from
// FE_FATIGUEBARSLOT, and the table's prim draws the picture of slot
// FE_FATIGUEROWSLOT + r in window row r of its fatigue column (the depth
// list's column 2, the formation screen's 3: the first column that scrolls),
// FE_FATIGUEBARRISE above the row's text line.
constexpr int32_t FE_PIC_FATIGUEBAR = 120;
constexpr uint32_t FE_FATIGUEBARS = 10;
constexpr uint32_t FE_FATIGUEBARSLOT = 60;
constexpr uint32_t FE_FATIGUEROWSLOT = FE_FATIGUEBARSLOT + FE_FATIGUEBARS;
constexpr int32_t FE_SUBSFATIGUECOLUMN = 2;
constexpr int32_t FE_FORMATIONFATIGUECOLUMN = 3;
constexpr int16_t FE_FATIGUEBARWIDTH = 40;
constexpr int16_t FE_FATIGUEBARHEIGHT = 8;
constexpr int16_t FE_FATIGUEBARRISE = 11;

// Chosen: GAME STATS' own table and card, three columns: the row's label,
// then the two sides' values in columns wide enough for a team's name, which
// the card's headers 2 and 3 stand over (its other slots as in the
// statistics card).
constexpr uint16_t FE_PRIM_GAMESTATSTABLE = 4264;
constexpr uint16_t FE_PRIM_GAMESTATSCARD = 4268;
constexpr int16_t FE_gamestatscolumnx(int32_t column)
{
    return static_cast<int16_t>(column == 0 ? 20 : 250 + 180 * (column - 1));
}

// Chosen: the season's screens, each a text prim and its cursor bar.  The
// week menu (eight rows, two columns); the game list (ten columns of eight
// rows from slot 1, its title text in slot FE_GAMELISTTITLESLOT and column
// heading in FE_GAMELISTHEADSLOT); the team schedule (ten columns of eight
// rows from slot 1, the team's name and six header numbers from
// FE_TEAMSCHEDULEHEADSLOT, its helmet in object slot 0); TEAMselect's list (a
// mark column and the names, ten rows from slot 1, the highlighted team's
// helmet in object slot 0); CUSTOMseason's menu (six rows, two columns).
constexpr uint16_t FE_PRIM_WEEKMENU = 1500;
constexpr uint16_t FE_PRIM_WEEKMENUBAR = 1504;
constexpr uint16_t FE_PRIM_GAMELIST = 1508;
constexpr uint16_t FE_PRIM_GAMELISTBAR = 1512;
// The game list's markers, drawn at the first row and moved down a row step
// for each row: a selected game's, and the one that replaces it on the
// cursor's row.
constexpr uint16_t FE_PRIM_GAMELISTMARK = 1516;
constexpr uint16_t FE_PRIM_GAMELISTCURSORMARK = 1520;
constexpr int16_t FE_GAMELISTROWSTEP = 20;
constexpr uint16_t FE_PRIM_TEAMSCHEDULE = 1524;
constexpr uint16_t FE_PRIM_TEAMSCHEDULEBAR = 1528;
constexpr uint16_t FE_PRIM_TEAMSELECT = 1532;
constexpr uint16_t FE_PRIM_TEAMSELECTBAR = 1536;
constexpr uint16_t FE_PRIM_CUSTOMSEASON = 1544;
constexpr uint16_t FE_PRIM_CUSTOMSEASONBAR = 1548;
constexpr uint8_t FE_WEEKROWS = 8;
constexpr uint8_t FE_GAMELISTROWS = 8;
constexpr uint8_t FE_GAMELISTCOLUMNS = 10;
constexpr uint8_t FE_GAMELISTTITLESLOT = 90;
constexpr uint8_t FE_GAMELISTHEADSLOT = 91;
constexpr uint8_t FE_TEAMSCHEDULEROWS = 8;
constexpr uint8_t FE_TEAMSCHEDULECOLUMNS = 10;
constexpr uint8_t FE_TEAMSCHEDULEHEADSLOT = 90; // name, then six numbers
constexpr uint8_t FE_TEAMSELECTROWS = 10;
constexpr uint8_t FE_CUSTOMROWS = 6;

// Chosen: the front office's menu (seven rows, two columns) and its cursor
// bar; its list screens draw with the statistics table and card above.
constexpr uint16_t FE_PRIM_FRONTOFFICE = 1800;
constexpr uint16_t FE_PRIM_FRONTOFFICEBAR = 1804;
constexpr uint8_t FE_FRONTOFFICEROWS = 7;
// Chosen: the front office list screens' team-change arrows beside the
// card's heading, on sub-prims 6 (the previous team) and 7 (the next), the
// screens' click items.
constexpr uint16_t FE_PRIM_FOARROWS = 3500;
constexpr int32_t FE_FOARROWPREVIOUS = 6;
constexpr int32_t FE_FOARROWNEXT = 7;
// The same prim shows, left of the card, the shown team's icon and the
// cursor player's portrait: the screen's picture entries FE_FOICONENTRY and
// FE_FOPORTRAITENTRY (the first portrait slot's).
constexpr uint32_t FE_FOPORTRAITENTRY = 34;
constexpr uint32_t FE_FOICONENTRY = 36;
// Chosen: PLAYERstats shows the same two pictures beside its card (the
// cursor player's portrait and his team's icon).
constexpr uint16_t FE_PRIM_STATSPICTURES = 4152;
// Chosen: PLAYERstats' three title pictures in "pix01.dat" (the title band's
// left end, its words, its right end), held in the screen's object slots
// FE_STATSTITLESLOT + k and drawn by the same prim along the top.
constexpr uint32_t FE_STATSTITLES = 3;
constexpr int32_t FE_PIC_STATSTITLE = 117;
constexpr uint32_t FE_STATSTITLESLOT = 40;
constexpr int16_t FE_statstitlex[FE_STATSTITLES] = {40, 56, 296};
constexpr int16_t FE_STATSTITLEY = 20;
// Chosen: SCOUTINGreport's two helmets, over the away and the home column,
// in the screen's picture entries FE_SCOUTHELMETS (away, home).
constexpr uint16_t FE_PRIM_SCOUTHELMETS = 4252;
constexpr uint32_t FE_SCOUTHELMETS[2] = {FE_FOPORTRAITENTRY, FE_FOICONENTRY};
// The in-game menus (ours, not given by the prim set's own table): the pause,
// post-game and halftime boxes and the game settings with their cursor bars.
constexpr uint16_t FE_PRIM_PAUSEBOX = 1752;
constexpr uint16_t FE_PRIM_PAUSEBOXBAR = 1756;
constexpr uint16_t FE_PRIM_HALFTIMEBOX = 1760;
constexpr uint16_t FE_PRIM_HALFTIMEBOXBAR = 1764;
constexpr uint16_t FE_PRIM_GAMESETTINGS = 1768;
constexpr uint16_t FE_PRIM_GAMESETTINGSBAR = 1772;
constexpr uint16_t FE_PRIM_CAMERASETTINGS = 1776;
constexpr uint16_t FE_PRIM_CAMERASETTINGSBAR = 1780;
// The substitution screens' menus (the SUBSTITUTIONS items, the formation
// list): the game settings' rows without their captions.
constexpr uint16_t FE_PRIM_SUBSMENU = 1784;
constexpr uint16_t FE_PRIM_SUBSMENUBAR = 1788;
constexpr uint8_t FE_PAUSEROWS = 11;
constexpr uint8_t FE_HALFTIMEROWS = 8;
constexpr uint8_t FE_GAMESETTINGSROWS = 13;
constexpr uint8_t FE_CAMERAROWS = 9;
// The paused scene's frame, its wide-screen part and the QUIT button.
constexpr uint16_t FE_PRIM_PAUSEFRAME = 2032;
constexpr uint16_t FE_PRIM_PAUSEEDGE = 3136;
constexpr uint16_t FE_PRIM_PAUSEWIDE = 3144;
// The paused scene's backdrop in "pix01.dat": the frame's four bands and the
// badge over the top band's right end, then the four margins of a wider screen (left, right,
// top, bottom).  Chosen: their sizes, which the scene's placement follows.
constexpr int32_t FE_PIC_PAUSETOP = 150;
constexpr int32_t FE_PIC_PAUSELEFT = 151;
constexpr int32_t FE_PIC_PAUSERIGHT = 152;
constexpr int32_t FE_PIC_PAUSEWIDELEFT = 153;
constexpr int32_t FE_PIC_PAUSEWIDERIGHT = 154;
constexpr int32_t FE_PIC_PAUSEWIDETOP = 155;
constexpr int32_t FE_PIC_PAUSEWIDEBOTTOM = 156;
constexpr int32_t FE_PIC_PAUSEBOTTOM = 157;
constexpr int32_t FE_PIC_PAUSEBADGE = 158;
constexpr int16_t FE_PAUSEBANDHEIGHT = 20; // the top and bottom bands, 640 wide
constexpr int16_t FE_PAUSESIDEWIDTH = 12;  // the side bands, between the others
constexpr int16_t FE_PAUSEBADGEWIDTH = 160;
constexpr int16_t FE_PAUSEMARGINWIDTH = (1024 - 640) / 2; // the side margins, 480 high
constexpr int16_t FE_PAUSEMARGINHEIGHT = (768 - 480) / 2; // the top and bottom ones, 1024 wide
constexpr uint16_t FE_PRIM_QUIT = 2320;
// Chosen: the tournament's screens.  TOURNAMENTmenu's three rows of two
// columns; the entries' list of TOURNEYnames and TOURNEYteams (three columns
// from slot 1: the number, the name, the team) in its 8-row and 16-row
// forms with one cursor bar; TOURNEYtree's two forms, four text slots per
// bracket slot s from slot 1 + 4s (entry a's name, entry b's name, their
// scores) and the two helmets of slot s in object slots FE_TOURHELMETSLOT +
// 2s and + 2s + 1; the selected game's frame (left and right part) and its
// markers.
constexpr uint16_t FE_PRIM_TOURMENU = 1852;
constexpr uint16_t FE_PRIM_TOURMENUBAR = 1856;
constexpr uint16_t FE_PRIM_TOURLIST8 = 1860;
constexpr uint16_t FE_PRIM_TOURLIST16 = 1864;
constexpr uint16_t FE_PRIM_TOURLISTBAR = 1868;
constexpr uint16_t FE_PRIM_TOURTREE8 = 1872;
constexpr uint16_t FE_PRIM_TOURTREE16 = 1876;
constexpr uint16_t FE_PRIM_TOURFRAMELEFT = 1880;
constexpr uint16_t FE_PRIM_TOURFRAMERIGHT = 1884;
constexpr uint16_t FE_PRIM_TOURMARKER = 1888;
constexpr uint8_t FE_TOURMENUROWS = 3;
constexpr uint8_t FE_TOURLISTCOLUMNS = 3;
constexpr uint32_t FE_TOURHELMETSLOT = 40;
constexpr uint32_t FE_TOURSLOTTEXTS = 4;
// The bracket's view: 494 pixels wide from (screen width - 394) / 2; the
// 16-entry form 90 down and 380 high, the 8-entry form the screen's height.
constexpr int16_t FE_TOURVIEWWIDTH = 494;
constexpr int16_t FE_tourviewleft(int32_t screenwidth)
{
    return static_cast<int16_t>((screenwidth - 394) / 2);
}
constexpr int16_t FE_TOURVIEWTOP16 = 90;
constexpr int16_t FE_TOURVIEWHEIGHT16 = 380;
// A bracket slot's place on the 640 x 480 screen, inside the view (whose
// left edge is 123 there): its column's x and its y.
constexpr int16_t FE_TOURPLACELEFT = FE_tourviewleft(640);
constexpr int16_t FE_TOURCOLUMN8[7] = {0, 0, 4, 4, 1, 3, 2};
constexpr int16_t FE_TOURROW8[7] = {60, 260, 60, 260, 160, 160, 320};
constexpr int16_t FE_TOURCOLUMN16[15] = {0, 0, 0, 0, 6, 6, 6, 6, 1, 1, 5, 5, 2, 4, 3};
constexpr int16_t FE_TOURROW16[15] = {0, 90, 180, 270, 0, 90, 180, 270, 45, 225, 45, 225, 135, 135, 290};
constexpr int16_t FE_tourplacex(int32_t count, uint32_t slot)
{
    return static_cast<int16_t>(FE_TOURPLACELEFT + (count == 16 ? (slot < 15 ? 70 * FE_TOURCOLUMN16[slot] : 0)
                                                                : (slot < 7 ? 100 * FE_TOURCOLUMN8[slot] : 0)));
}
constexpr int16_t FE_tourplacey(int32_t count, uint32_t slot)
{
    return count == 16 ? static_cast<int16_t>(FE_TOURVIEWTOP16 + (slot < 15 ? FE_TOURROW16[slot] : 0))
                       : (slot < 7 ? FE_TOURROW8[slot] : 0);
}
// Chosen: the audible set-up ("SETaudibles").  The name panel (slot 1 the
// name line; item 1 acts as ENTER, item 2 as the back step); the button row
// (slots 1-3 the play names, 4-6 the legends; items 1-3 the three diagrams)
// and the available row (slots 1-3 its labels; items 1-3 its diagrams), both
// drawn at their screen places; the list box; the cursor box in white and in
// yellow (placed by offset); a player marker; the flip area (item 1).
constexpr uint16_t FE_PRIM_AUDNAME = 2000;
constexpr uint16_t FE_PRIM_AUDBUTTONS = 2004;
constexpr uint16_t FE_PRIM_AUDAVAILABLE = 2008;
constexpr uint16_t FE_PRIM_AUDLISTBOX = 2012;
constexpr uint16_t FE_PRIM_AUDCURSOR = 2016;
constexpr uint16_t FE_PRIM_AUDCURSORHELD = 2020;
constexpr uint16_t FE_PRIM_AUDMARKER = 2024;
constexpr uint16_t FE_PRIM_AUDFLIP = 2028;
constexpr int16_t FE_AUDROWX = 182;
constexpr int16_t FE_AUDROWSTEP = 138;
constexpr int16_t FE_AUDBUTTONY = 177;
constexpr int16_t FE_AUDAVAILABLEY = 329;
constexpr int16_t FE_AUDBOXWIDTH = 128;
constexpr int16_t FE_AUDBOXHEIGHT = 78;
constexpr int16_t FE_AUDNAMEY = 140;
// Chosen: the play editor's slot screen, its six places' pictures (picture
// entry 8 of the in-game picture archive, the play diagram's) in two rows
// of three.  Across they are scaled by FE_SLOTPICTUREXSCALE (16.16): 0.95 in
// pigskin3d, 1.0 in pigskinsw (frontend/hw, frontend/sw slotscale.cpp).
constexpr int32_t FE_PIC_SLOTPLACE = 8;
constexpr int16_t FE_SLOTPLACEX = 182;
constexpr int16_t FE_SLOTPLACESTEP = 138;
constexpr int16_t FE_SLOTPLACEY = 230;
constexpr int16_t FE_SLOTROWSTEP = 100;
extern const int32_t FE_SLOTPICTUREXSCALE;
// Chosen: the slot grid's prim (items 1-6 over the six places; the up and
// down arrows as sub-prims FE_SLOTARROWUP and FE_SLOTARROWDOWN; the scroll
// bar's track and thumb as FE_SLOTBARTRACK and FE_SLOTBARTHUMB, right of
// the places) and its marquee box in white, red and purple, placed by
// offset on the cursor's place.
constexpr uint16_t FE_PRIM_SLOTGRID = 3752;
constexpr uint16_t FE_PRIM_SLOTMARQUEE[3] = {3756, 3760, 3764};
constexpr int16_t FE_SLOTARROWUP = 0, FE_SLOTARROWDOWN = 1;
constexpr int16_t FE_SLOTBARTRACK = 30, FE_SLOTBARTHUMB = 31;
constexpr int16_t FE_SLOTBARX = 596;
constexpr int16_t FE_SLOTBARLENGTH = 150;
constexpr int16_t FE_SLOTPLACEWIDTH = 128, FE_SLOTPLACEHEIGHT = 80;
// Chosen: the slot screen's option list and its cursor bar, left of the
// places (the pause box would cover their first column).
constexpr uint16_t FE_PRIM_SLOTOPTIONS = 4100;
constexpr uint16_t FE_PRIM_SLOTOPTIONSBAR = 4104;
constexpr int16_t FE_SLOTOPTIONSX = 16;
// The audible set-up's pictures in "pix01.dat": backgrounds (the front end's
// animations) and titles.
constexpr int32_t FE_PIC_AUDOFFENCE = 64;
constexpr int32_t FE_PIC_AUDFLIPPED = 65;
constexpr int32_t FE_PIC_AUDDEFENCE = 66;
constexpr int32_t FE_PIC_AUDDEFENCETITLE = 69;
constexpr int32_t FE_PIC_AUDOFFENCETITLE = 70;
// Chosen: the custom playbook editor ("PLAYBOOKeditor").  The three panels
// (formations, sets, plays: per panel p slots 1 + 4p heading, 2 + 4p label,
// 3 + 4p count line, 4 + 4p status; items 1-3 the panels, 10 + p their
// up arrows and 20 + p their down arrows); the two play rows (slots 1-3 the
// stock captions, 4-6 the custom captions; items 1-3 the stock pictures,
// 4-6 the custom places) with the legends in slots 7-9; its cursor box in
// white and in red.  The preview's player marks are the audibles' marker.
constexpr uint16_t FE_PRIM_PBEDPANELS = 2036;
constexpr uint16_t FE_PRIM_PBEDROWS = 2040;
constexpr uint16_t FE_PRIM_PBEDCURSOR = 2044;
constexpr uint16_t FE_PRIM_PBEDCURSORRED = 2048;
// The editor's panels: panel p's hot spots are the items of its sub-prim
// (reference p): keys 2 and 10 select, 3 and 11 back up; its list's arrows
// are the sub-prims FE_PBEDUPARROWS + p and FE_PBEDDOWNARROWS + p.
constexpr uint8_t FE_PBEDUPARROWS = 10;
constexpr uint8_t FE_PBEDDOWNARROWS = 20;
constexpr int16_t FE_PBEDROWX = 182;
constexpr int16_t FE_PBEDROWSTEP = 138;
constexpr int16_t FE_PBEDSTOCKY = 220;
constexpr int16_t FE_PBEDCUSTOMY = 340;
