// pigskinsw's change of display-object type table.
#pragma once

struct DisplayObjectTypeTable;

// The portrait archive the portrait loaders open: "portrait.dat" in the front
// end, "portr_sr.dat" in a game.
extern char SW_portraitname[13];

// The last step of OBJ_settypetable in this program: the front-end table
// brings back 640 x 480 x 16, 16-bit texture pages and the font; the game
// table only the in-game portrait archive.
void SW_switchtables(const DisplayObjectTypeTable* table);

// The views' start and end of the depth-sorted list (SW_initdepthlist,
// SW_freedepthlist).
void SW_viewdepthlist(bool start);
