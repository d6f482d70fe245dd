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
