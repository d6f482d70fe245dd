// The demo data set: a small stand-in for the game's data, drawn by code in
// the game's own formats, so that the program runs with no original files.
// It is the program folder's archives, its "rosters" folder and a folder that
// stands for the title disc ("KORVAK99", with the data folders the archive
// search looks in).  Every entry the program reads is valid; the others are
// empty.  The same bytes come out on every run.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/prim_writer.h"
#include "devdata/sprite_writer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devdata {

// The disc folder's name, which is also its volume label.
constexpr char DEMO_DISC[] = "KORVAK99";
// The background music, below the set's folder.
constexpr char DEMO_MUSICFILE[] = "KORVAK99/korvak99/sound/pcbgm.asf";

struct DemoArchive {
    const char* name;        // as the program asks for it
    const char* folder;      // below the set's folder, '/'-separated ("" the program folder)
    uint32_t directorybytes; // the directory length the program opens it with
};

// Every archive of the set, with where it lies.
const std::vector<DemoArchive>& demo_archives();
// An archive's bytes by name; empty for a name not in the set.
std::vector<uint8_t> demo_archive(const std::string& name);

// How the program reads an entry.
enum class DemoKind {
    picture,       // a picture entry (2D objects)
    animation,     // an FLC file shown by an animated picture
    font,          // a font of the font archive
    primset,       // a prim set
    ffproject,     // a force-feedback effect project
    loadimage,     // a loading-screen image
    loadfont,      // pigskinsw's built-in font: 64 glyphs in two rows of 32, 8 bits
    loadindexed,   // pigskinsw's 8-bit loading-screen image in game-colour indices (and their palette)
    roster,        // a whole roster archive (entries 0-2)
    titles,        // a sub-archive of screen pictures
    spriteset,     // a sprite set of the sprite archive
    model,         // a model file
    puffs,         // the breath particles' image
    tileset,       // a field surface's tile map, tile images or palette (three in a row)
    fieldpicture,  // a field mark sheet, sky, rain, snow or pointer picture (8 bits with its palette)
    soundbank,     // a sample bank
    soundtrack,    // a music track (the crowd bed)
    secondtexture, // an 8-bit 256 x 256 image after a 10-byte header
    charmodel,     // a player figure's character model
    uniformimage,  // a texture source of the uniforms (8 bits, palette inside)
    colours,       // 16-bit palette entries of the uniforms
    glyphset,      // a glyph set of byte glyphs (jersey digits and letters, labels)
    palettes,      // 16-colour palettes of 15-bit colours, 32 bytes each
    coachblock,    // the computer play caller's coach block: 14 offsets, then the scripts
    // The playbooks' entries of "ig.dat".
    playbook,      // a playbook: header, strings, formations, plays, sets, groups, defaults
    diagramglyphs, // the play diagrams' glyph entry: 7 lists of bit glyphs
    campath,       // a scripted camera path: a placement, then 4-byte steps to an end step
    // The play editor's assignment library of "holding.dat".
    assignmentlibrary,
    // pigskinsw's own layouts (demo_swreadentries).
    swmodel,   // a "1FMP" model file
    swtileset, // a field surface's tile images, then its tile map on the next entry (8-bit texels)
    swpicture, // a yard-number, sky, rain or snow picture: 4 bytes, width, height, 8-bit texels
    swpointer, // an edge-pointer arrow: 4 bytes, width, height, depth word 8, texels
};

struct DemoEntry {
    const char* archive;
    int32_t entry;
    DemoKind kind;
};

// The entries the program reads today, each with its kind.
std::vector<DemoEntry> demo_readentries();
// The entries pigskinsw reads in its own layouts, besides those of
// demo_readentries() (its "model01.dat" is the one of its program folder).
std::vector<DemoEntry> demo_swreadentries();

// Writes the set into folder (made when missing); false with a reason when a
// file cannot be written.
bool demo_write(const std::filesystem::path& folder, std::string* error);

// ---- the parts of the set (demoset*.cpp) ----------------------------------------

// The on-field labels and markers in "holding.dat": label font A (nine
// other symbols first) and font B, the labels' palette and the markers' ten
// palettes.
constexpr int32_t DEMO_LABELFONT = 69;
constexpr int32_t DEMO_LABELFONTDATA = 70;
constexpr int32_t DEMO_LABELPALETTE = 73;
constexpr int32_t DEMO_MARKERPALETTES = 83;
constexpr int32_t DEMO_SWCURSORS = 89; // pigskinsw's cursor palettes, the same ten
std::vector<uint8_t> demo_labelfont(bool fonta);
std::vector<uint8_t> demo_labelpalette();
// The play diagrams' 16 colours (1-5-5-5, red high) with the players' marks
// in that colour: 0 clear, then the diagram painter's colours.
std::vector<uint16_t> demo_diagramcolours(uint16_t players);
std::vector<uint8_t> demo_markerpalettes();
void demo_holdinglabels(std::vector<ArchiveMember>& holding);

// The sound archive: entries 0-15 sample banks, 16 the crowd track, whose
// parts loop patches DEMO_TRACKPATCH.. of the bank in entries 0 and 1 and
// whose markers DEMO_CHEERMARKER and the next play the cheer patch.  The
// score's markers, the home side's cheer DEMO_SCOREMARKER and the visitors'
// DEMO_GROANMARKER, push the bed to the top of its tables (the cheer also
// plays the cheer patch), from where it falls back over DEMO_SCOREFALL ticks.
constexpr int32_t DEMO_SOUNDENTRIES = 17;
constexpr int32_t DEMO_TRACKPARTS = 8;
constexpr int32_t DEMO_TRACKPATCH = 20;
constexpr int32_t DEMO_CHEERPATCH = 28;
constexpr int32_t DEMO_CHEERMARKER = 11;
constexpr int32_t DEMO_SCOREMARKER = 3;
constexpr int32_t DEMO_GROANMARKER = 13;
constexpr int32_t DEMO_SCOREFALL = 300; // engine ticks, 100 a second
std::vector<uint8_t> demo_snddata();
// The frequency in Hz that a patch of a bank entry sounds at.
double demo_soundfrequency(int32_t entry, int32_t patch);

// The two splash screens (0 shown first: entries 142-149; 1: 134-141) and the
// front end's default backdrop (entries 4-11), 640 x 480 each.
Canvas demo_splash(int32_t screen);
Canvas demo_backdrop();
// Splash screens, front-end backdrop and animations, team pictures.
std::vector<uint8_t> demo_pix01();
// The loading screen's pictures.
std::vector<uint8_t> demo_loaddata();
// Player portraits; the first DEMO_PORTRAITS entries hold faces.
constexpr uint32_t DEMO_PORTRAITS = 48;
std::vector<uint8_t> demo_portraits();
// The screen pictures: one sub-archive of 40 title pictures.
std::vector<uint8_t> demo_stpix();
// Behind "stpix.dat"'s 40 screen pictures: the replay's eleven pictures (the
// overlay table's 49-59: the HUD's, the corner, the viewer's two mode icons),
// and the viewer's HUD panels in the in-game set.
constexpr uint32_t DEMO_REPLAYPICTURES = 11;
constexpr uint32_t DEMO_REPLAYCORNER = 8;
constexpr uint32_t DEMO_REPLAYPADPRIM = 528;
constexpr uint32_t DEMO_REPLAYKEYSPRIM = 536;
void demo_replayprims(std::map<uint32_t, PrimDesc>& prims);
// Four mouse pointers.
std::vector<uint8_t> demo_mouse();
// Four fonts of the pixel font at different sizes.
std::vector<uint8_t> demo_fonts();
// The force-feedback project (entry 85) and the front end's prim set (entry 59).
std::vector<uint8_t> demo_holding();
// The menus' prims of the front end's set (help box, title, message boxes,
// their backdrops and cursor, the on-field command popup), and the box button
// of the alternate set.
void demo_menuprims(std::map<uint32_t, PrimDesc>& prims);
PrimDesc demo_buttonprim();
// The on-field command popup: its frame of eight entries (640) and a highlight bar
// (648).
void demo_fieldpopupprims(std::map<uint32_t, PrimDesc>& prims);

// The layout the menu and list controls read, in one prim: columns of rows of
// own string slots from firstslot (column c from firstslot + c x rows), and
// optionally the list's arrows (sub-prims 0-7), its scroll-bar tracks and
// thumbs (8-15), a menu's row hot spots (firstslot + row), the rows' left and
// right arrows (row + 41, row + 61) and row sliders (track row + 81, thumb
// row + 101).  The sub-prims are alternate prims 2 (a row's area) and 3 (an
// arrow or a thumb), which demo_controlaltprims adds.
struct ControlLayout {
    uint8_t firstslot = 21;
    uint8_t rows = 1;
    uint8_t columns = 1;
    int16_t left = 200, top = 150;
    int16_t rowstep = 18, columnstep = 60;
    int16_t width = 160; // of the last column, for the panel behind
    bool rowspots = false;
    int16_t spotrise = 0; // the row hot spots sit this far above their rows' text position
    bool rowarrows = false;
    bool sliders = false;
    bool listarrows = false;
    bool listbars = false;
    bool rowsitem = false; // an item of the prim itself over the first column's rows
};
constexpr uint32_t CONTROL_ROWPRIM = 2;
constexpr uint32_t CONTROL_ARROWPRIM = 3;
constexpr int16_t CONTROL_ROWWIDTH = 160;
constexpr int16_t CONTROL_ARROWSIZE = 10;
PrimDesc demo_controlprim(const ControlLayout& layout);
void demo_controlaltprims(std::map<uint32_t, PrimDesc>& prims);
// A cursor bar 16 high from top below its origin, in look 1, 2 or 3; a row
// wide unless the bar spans left to right.
PrimDesc demo_cursorbarprim(uint32_t look, int16_t top = -2, int16_t left = -4, int16_t right = CONTROL_ROWWIDTH);
// The popups' prims of the front end's set: a popup frame with five entry
// bands from sub-prim 21 (texts in own slots 1-5, the top edge on sub-prim 0,
// the bottom edge on 1, marks on 9 and 13), a popup highlight, the
// text-entry panel (box 1616, entry line 1624, texts 1896: lines 1-3, the
// entry text in slot 4 over sub-prims 21 and 22, buttons 5-7) and a slider
// (track sub-prim 8, thumb 9); and the alternate prims they use.
constexpr uint16_t DEMO_POPUPFRAME = 1632;
constexpr uint16_t DEMO_POPUPHIGHLIGHT = 1640;
constexpr uint16_t DEMO_SLIDER = 1648;
constexpr uint8_t DEMO_POPUPENTRIES = 5;
constexpr int16_t DEMO_POPUPROW = 16;
// The popups' width: their bands, edges and highlights; the longest entry,
// "WOULD YOU LIKE TO QUIT?" of the pause box's QUIT GAME, fits with a margin
// on either side.
constexpr int16_t DEMO_POPUPWIDTH = 136;
// A box button's label stands this far below the button's top (a text hangs
// above its position: its bottom is there), in the middle of the button.
constexpr int16_t DEMO_BUTTONLABEL = 16;
// An entry's text hangs above its position (its bottom is there): the entry's
// band, its hot spot and the highlight on it rise this far above the position
// to stand round the text, and the edges keep to the bands.
constexpr int16_t DEMO_POPUPRISE = 11;
constexpr int16_t DEMO_ENTRYX = 220;
constexpr int16_t DEMO_ENTRYY = 250;
constexpr int16_t DEMO_SLIDERX = 300;
constexpr int16_t DEMO_SLIDERY = 236;
constexpr int16_t DEMO_TRACKLENGTH = 100;
constexpr uint8_t DEMO_ALTPOPUPROW = 4;
constexpr uint8_t DEMO_ALTPOPUPEDGE = 5;
constexpr uint8_t DEMO_ALTPOPUPMARK = 6;
constexpr uint8_t DEMO_ALTENTRYAREA = 7;
constexpr uint8_t DEMO_ALTTRACK = 8;
constexpr uint8_t DEMO_ALTPOPUPBOTTOM = 9;
constexpr uint8_t DEMO_ALTVTRACK = 10;    // a vertical track, FE_SLOTBARLENGTH long
constexpr uint8_t DEMO_ALTPBEDSPOTS = 11; // a playbook editor panel's hot spots
// The popup frame of the menus whose popups open over their own rows (the
// game's settings and substitutions, the front end's game options): flat
// bands and edges, which hide the rows under them, each entry's band at its
// text's top left corner, on alternate prims of their own.  A text of the
// menus' font stands DEMO_TEXTHEIGHT high.
constexpr int16_t DEMO_TEXTHEIGHT = 8;
constexpr uint8_t DEMO_ALTSOLIDPOPUPROW = 60;
constexpr uint8_t DEMO_ALTSOLIDPOPUPEDGE = 61;
constexpr uint8_t DEMO_ALTSOLIDPOPUPBOTTOM = 62;
constexpr uint8_t DEMO_ALTSOLIDPOPUPMARK = 63;
// The popups' frame with that many entries, and the flat frame, whose entry
// bands lie on its texts and reach across the cursor bar.
PrimDesc demo_popupframe(uint8_t entries);
PrimDesc demo_solidpopupframe();
// The QUIT button (prim 2320): three hot spots side by side in the screen's
// bottom right corner (ESC, the pause check, SPACEBAR; alternate prim 48,
// drawing nothing) and over each a highlight (alternate prim 49), shown only
// while the pointer is on its spot.  Our numbers.
constexpr uint8_t DEMO_ALTQUITSPOT = 48;
constexpr uint8_t DEMO_ALTQUITLIGHT = 49;
constexpr int16_t DEMO_QUITLEFT = 478;
constexpr int16_t DEMO_QUITTOP = 430;
constexpr int16_t DEMO_QUITSPOTWIDTH = 54;
constexpr int16_t DEMO_QUITHEIGHT = 50;
void demo_popupprims(std::map<uint32_t, PrimDesc>& prims);
// The playbook editor's panel hot spots (alternate prim DEMO_ALTPBEDSPOTS).
PrimDesc demo_pbedspotprim();
void demo_popupaltprims(std::map<uint32_t, PrimDesc>& prims);
// The roster archive: DEMO_ROSTERTEAMS team records.  Teams 0-29 are the
// league, five to a division; 30-107 other teams, 94 and 95 the all-star
// squads; 108-125 the fantasy nickname teams, without players.  Only the
// first DEMO_TEAMS have art (uniforms, helmets, logos, end zones, name
// pictures), and only those are put on the field.
constexpr uint32_t DEMO_ROSTERTEAMS = 126;
constexpr uint32_t DEMO_TEAMS = 31;
constexpr uint32_t DEMO_FANTASYTEAMS = 108;
constexpr uint32_t DEMO_ALLSTARS[2] = {94, 95};
// League teams whose salaries total a payroll near the salary cap (1,550).
struct DemoPayroll {
    uint32_t team;
    uint32_t payroll;
};
constexpr DemoPayroll DEMO_NEARCAP[] = {{28, 1540}, {29, 1550}};
constexpr uint32_t DEMO_ROSTERDATE = 19990801;
struct RosterArchive;
RosterArchive demo_league();
std::vector<uint8_t> demo_roster();
// The same league a year earlier ("rost9808.dat" in the rosters folder): the
// newer file moved the players of DEMO_MOVES to the other team and replaced
// the veterans of DEMO_CHANGES (identity DEMO_VETERANIDENTITY + team) by
// players of its own.
constexpr char DEMO_OLDROSTER[] = "rost9808.dat";
constexpr uint32_t DEMO_OLDROSTERDATE = 19980801;
constexpr uint16_t DEMO_VETERANIDENTITY = 30000;
struct DemoMove {
    uint32_t from, to, slot; // teams and the roster slot both hold
};
constexpr DemoMove DEMO_MOVES[] = {{0, 1, 10}, {2, 5, 20}, {7, 3, 33}};
struct DemoChange {
    uint32_t team, slot;
};
constexpr DemoChange DEMO_CHANGES[] = {{4, 30}, {6, 12}, {9, 40}};
std::vector<uint8_t> demo_oldroster();
// The date of a roster archive of the set by name, 0 for another name.
uint32_t demo_rosterdate(const std::string& name);
// The sprite archive: 65 entries, sprite sets at 1 (markers and cursors,
// animations 256-271), 2 (the officials' sideline rows, 512-519, and the chain crew's walk 520) and 3 (the
// sideline figures, 768-774), and the animation banks of the players and
// officials at 0, 4, 5, 8, 9 and 15-22 and the idle groups at 53-62 and 64
// (demo_animbanks).
constexpr uint32_t DEMO_SPRITEENTRIES = 65;
constexpr int32_t DEMO_MARKERSET = 1;
constexpr int32_t DEMO_OFFICIALSET = 2;
constexpr int32_t DEMO_SIDELINESET = 3;
SpriteSetData demo_markerset();
SpriteSetData demo_officialset();
SpriteSetData demo_sidelineset();
// "ig.dat" DEMO_SIDELINEPALETTE (our number): 16 colours of 15 bits for the
// officials' sideline figures and the penalty flag, by the sprite sets'
// colour indices (orange vests, a yellow flag, a dark ball shadow).
constexpr int32_t DEMO_SIDELINEPALETTE = 48;
std::vector<uint8_t> demo_sidelinepalette();
std::vector<ArchiveMember> demo_spritemembers();
std::vector<uint8_t> demo_sprites();
// The field's art: in "igt.dat" the end zones of team t (tile images, tile
// map and palette at DEMO_ENDZONE + 3t) and the midfield emblem; in "holding.dat"
// the mark sheets, the six skies, rain and snow; the pointer arrows (entry
// DEMO_POINTER of "model01.dat").
constexpr int32_t DEMO_ENDZONE = 1309;
constexpr int32_t DEMO_MIDFIELD = 2107;
constexpr int32_t DEMO_MARKIMAGES = 27;
constexpr int32_t DEMO_SKIES = 35;
constexpr int32_t DEMO_RAIN = 41;
constexpr int32_t DEMO_SNOW = 55;
constexpr int32_t DEMO_POINTER = 12;
void demo_fieldmembers(std::vector<ArchiveMember>& igt);
// Team t's end-zone picture, 256 x 64 indices: 1 the ground in the team's
// colour (red, green, blue), 2 the letters of "TEAM t+1" (white), 3 the
// border stripes (near black).  Both programs' end zones cut it into tiles.
constexpr int32_t DEMO_ENDZONEWIDTH = 256, DEMO_ENDZONEHEIGHT = 64;
std::vector<uint8_t> demo_endzonepicture(uint32_t team);
std::array<uint32_t, 3> demo_endzonecolour(uint32_t team);
void demo_holdingfield(std::vector<ArchiveMember>& holding);

// pigskinsw's field art (8-bit game-palette texels): in "holding.dat" the
// grass tile images and maps at 0-1 (turf), 3-4 (grass), 6-7 (grass in
// rain), 9-10 (grass in snow) and 12-13 (turf in snow), the
// yard-number digits at 64, skies at 42-46, rain at 48 and snow at 49; in
// "igt.dat" each team's end-zone tile images and map at 3274 + 3 x team and
// 3661 + 3 x team.
constexpr int32_t DEMO_SWGRASS = 0;
constexpr int32_t DEMO_SWSKIES = 42;
constexpr int32_t DEMO_SWRAIN = 48;
constexpr int32_t DEMO_SWSNOW = 49;
constexpr int32_t DEMO_SWDIGITS = 64;
constexpr int32_t DEMO_SWENDZONES = 3274;
constexpr int32_t DEMO_SWENDZONESNOW = 3661;
void demo_holdingswfield(std::vector<ArchiveMember>& holding);
void demo_swfieldmembers(std::vector<ArchiveMember>& igt);
// The game colour table's entry nearest to a colour among its 4 x 4 x 4
// cube (levels 0, 85, 170 and 255).
uint8_t demo_swcolour(uint32_t red, uint32_t green, uint32_t blue);
// pigskinsw's program folder, below the set's folder: the program folder's
// archives and its rosters again, but for "model01.dat", which holds the
// models as "1FMP" files of the same geometry (demoswmodels.cpp): the ball at
// 0 and 1 (DEMO_SWBALLFINE times finer than the other program's, so that it
// keeps its shape in whole units), goalposts, pylon and marker at 3-6, the
// props at DEMO_PROPS and DEMO_PROPS + 1, and the stands of the demo
// stadium rows at the ids this program maps them to (283, 285, and 94 kept).
constexpr char DEMO_SWFOLDER[] = "sw";
constexpr int32_t DEMO_SWBALLFINE = 16;
constexpr uint32_t DEMO_SWSTANDS[3] = {283, 285, 94};
std::vector<uint8_t> demo_swmodels();
// A model of the other program's form as this program's "1FMP" file, its
// vertices fine times finer and its points pointscale times further out:
// this program reads a point at a quarter of its model units whatever the
// model's scale, the other program at the model's scale, so a model drawn at
// scale s (16.16 over 65,536) needs its points written s times out.
struct ModelShape;
std::vector<uint8_t> demo_swmodel(const ModelShape& model, float fine, float pointscale = 1.0f);
// The scale pigskinsw's scene draws the demo stadium models at (8 times its
// default model scale), over 65,536.
constexpr float DEMO_SWSTADIUMSCALE = 8.0f * 0xD555 / 65536.0f;
std::vector<uint8_t> demo_pointerimage();
// pigskinsw's edge-pointer set in its "model01.dat": five 32 x 32 arrows
// (up, up-right, right, down-right, down) at DEMO_SWPOINTER + 0..4, each a
// 10-byte header then 8-bit texels, 0 the background and 15 the arrow, for
// the cursors' 16-colour palettes.
constexpr int32_t DEMO_SWPOINTER = 13;
constexpr uint32_t DEMO_SWPOINTERIMAGES = 5;
std::vector<uint8_t> demo_swpointerimage(uint32_t direction);
// The front end's part: the menu screens' prims, "helmets.dat" (entry 0 the
// 126-helmet sub-archive, 9 the helmet source, 10 + t team t's logo),
// "ig.dat", the default saved game (88) and recorded play (87) of
// "holding.dat", and the sound options' picture (132 of "pix01.dat").
void demo_frontendprims(std::map<uint32_t, PrimDesc>& prims);
// The audible set-up's and the custom playbook editor's prims.
void demo_audibleprims(std::map<uint32_t, PrimDesc>& prims);
// The play editor's slot grid and its marquee boxes.
void demo_slotprims(std::map<uint32_t, PrimDesc>& prims);
std::vector<uint8_t> demo_helmets();
void demo_holdingfrontend(std::vector<ArchiveMember>& holding);
// The default saved game of "holding.dat" entry 88 (behind a 24-byte header):
constexpr uint32_t DEMO_HOLDINGSAVEDGAME = 88, DEMO_SAVEDGAMEHEADER = 24;
// present 0, the home and away teams DEMO_SAVEDTEAMS with their books, period
// 1 of 60 seconds, the kick-off from +20 yards, no controllers, clear weather.
constexpr uint8_t DEMO_SAVEDTEAMS[2] = {19, 3};
static_assert(DEMO_SAVEDTEAMS[0] < DEMO_TEAMS && DEMO_SAVEDTEAMS[1] < DEMO_TEAMS, "teams with art only");
std::vector<uint8_t> demo_savedgame();
// The recorded play of "holding.dat" entry 87 (the "IRSV" content): the saved
// game above in progress, then 96 frames of a run by offence slot 5 from the
// line at +20 yards.
struct ReplayDesc;
ReplayDesc demo_replaydesc();
std::vector<uint8_t> demo_replay();
// The sound options' picture: a loudspeaker on a dark ground, drawn by
// SOUNDoptions' prim as its panel's right end (as high as the panel).
constexpr int16_t DEMO_SOUNDPICTUREWIDTH = 72;
constexpr int16_t DEMO_SOUNDPICTUREHEIGHT = 116;
std::vector<uint8_t> demo_soundpicture();
// The playoff tree's five bracket pictures (entries FE_treepictures of
// "pix01.dat") and its prim.
void demo_treepictures(std::vector<ArchiveMember>& pix01);
void demo_treeprim(std::map<uint32_t, PrimDesc>& prims);
// The tournament screens' lists, brackets, frame and marker.
void demo_tourprims(std::map<uint32_t, PrimDesc>& prims);
// The model archive: entry 0 the ball; the player figures' models, sources,
// palette tails and glyph sets (charmodel_writer.h); the stadium's models
// (demostadium.cpp): stands at DEMO_STADIUMMODEL (grass), + 2 (turf) and + 4 (a dome), each with a
// high-detail twin 81 entries on (points 6, 7 and 8: the benches and the
// sideline reference), goalposts 3 (standard) and 4 (H), pylon 5, the
// sideline marker 6, grass at DEMO_GRASS + 2k with its markings on the next
// entry, props DEMO_PROPS (a bench) and DEMO_PROPS + 1 (a drinks table), the
// first-down line DEMO_LINEMODEL and the injury cart DEMO_CARTMODEL (our
// numbers), and the field-side object's close-up points DEMO_FIELDSIDEMODEL.
constexpr uint32_t DEMO_STADIUMMODEL = 90;
constexpr uint32_t DEMO_FIELDSIDEMODEL = 45, DEMO_LINEMODEL = 46, DEMO_CARTMODEL = 47;
constexpr uint32_t DEMO_GRASS = 208;
constexpr uint32_t DEMO_PROPS = 292;
void demo_stadiummembers(std::vector<ArchiveMember>& models);
// The stands (low detail), goalposts, pylon, marker and props above, by the
// entry the model archive holds them at.
struct ModelShape;
std::vector<std::pair<uint32_t, ModelShape>> demo_stadiummodels();
std::vector<uint8_t> demo_models();
// "pix01.dat" entry 176: the 256 x 256 8-bit second texture of the grass.
constexpr int32_t DEMO_SECONDTEXTURE = 176;
std::vector<uint8_t> demo_secondtexture();
// The in-game texture archive: entry 290 the breath puffs; the teams' uniforms.
std::vector<uint8_t> demo_igt();
// The in-game picture archive "ig.dat" (142 entries): the kick meter's 16
// blinking wind arrows (DEMO_WINDARROWS + index; 0-7 strong, 8-15 light, an
// eighth of a turn apart), the meter, the no-wind picture and the picture
// loaded ahead of punts; and the coach block of the playbooks (DEMO_COACHBLOCK).
constexpr uint32_t DEMO_IGENTRIES = 1704 / ARCHIVE_ENTRYBYTES;
constexpr uint32_t DEMO_WINDARROWS = 11;
constexpr uint32_t DEMO_KICKMETER = 43;
constexpr uint32_t DEMO_NOWIND = 44;
constexpr uint32_t DEMO_PUNTPICTURE = 141;
constexpr uint32_t DEMO_COACHBLOCK = 139;
std::vector<uint8_t> demo_ig();
// The playbooks of "ig.dat": offensive book b (0-30) at DEMO_OFFENCEBOOKS + b,
// defensive books 0-2 at DEMO_DEFENCEBOOKS; the ARCADE books (offence 0-30,
// defence 0-1) at DEMO_ARCADEOFFENCE and DEMO_ARCADEDEFENCE; the diagram
// glyph entry at DEMO_DIAGRAMGLYPHS.  Three offensive books and the fronts
// repeat by book number % 3.
constexpr uint32_t DEMO_OFFENCEBOOKS = 72;
constexpr uint32_t DEMO_DEFENCEBOOKS = 103;
constexpr uint32_t DEMO_ARCADEOFFENCE = 106;
constexpr uint32_t DEMO_ARCADEDEFENCE = 137;
constexpr uint32_t DEMO_DIAGRAMGLYPHS = 140;
struct PlaybookDesc;
PlaybookDesc demo_playbookdesc(bool defence, int32_t number, bool arcade);
std::vector<uint8_t> demo_playbook(bool defence, int32_t number, bool arcade);
std::vector<uint8_t> demo_glyphentry();
// The in-game prim set (entry DEMO_GAMEPRIMS of "holding.dat"): the kick
// meter's prims 304, 312 (the bars) and 320, the final score (72), the
// attract demo's label (632) and the on-field command popup (640, 648).
constexpr int32_t DEMO_GAMEPRIMS = 60;
constexpr uint32_t KICK_METERREFERENCE = 312;
void demo_kickprims(std::map<uint32_t, PrimDesc>& prims);
constexpr uint32_t DEMO_FINALPRIM = 72;
constexpr uint32_t DEMO_LABELPRIM = 632;
// Chosen: the drive summary's help box (its wrapped lines as slots 1-10).
constexpr uint32_t DEMO_DRIVEHELPPRIM = 5500;
// The drive summary's backdrop in "pix01.dat": the selection's fifth fixed
// picture serves (the summary draws it right of its arrows, over its panel).
constexpr uint32_t DEMO_DRIVEBACKDROP = 164;
void demo_gameprims(std::map<uint32_t, PrimDesc>& prims);
// The overlays of a game in the same set, and their panels' picture in "pix01.dat".
constexpr uint32_t DEMO_PBPPRIM = 136;
constexpr uint32_t DEMO_INDICATORPRIM = 152;
constexpr uint32_t DEMO_LEADERPRIM = 176;
constexpr uint32_t DEMO_BANNERPRIM = 192;
constexpr uint32_t DEMO_SCOREBOARDPRIM = 272;
constexpr uint32_t DEMO_DOWNDISTANCEPRIM = 280;
constexpr uint32_t DEMO_HANGTIMEPRIM = 448;
// The penalty decision panel: its header and its two choices with the marker.
constexpr uint32_t DEMO_PENALTYHEADERPRIM = 200;
constexpr uint32_t DEMO_PENALTYCHOICEPRIM = 208;
// Prim 208's selection marker: an 8-pixel square (alternate prim 50, ours),
// sub-prim 1 at x 164, moved to the selection's y (373 or 393).
constexpr uint8_t DEMO_ALTPENALTYMARK = 50;
constexpr uint8_t DEMO_PENALTYMARKER = 1;
constexpr int16_t DEMO_PENALTYMARKERX = 164;
constexpr uint8_t DEMO_PENALTYMARKRED = 240, DEMO_PENALTYMARKGREEN = 220, DEMO_PENALTYMARKBLUE = 40;
// Prim 200's box (160, 300)-(480, 356).
constexpr uint8_t DEMO_PENALTYHEADERRED = 160, DEMO_PENALTYHEADERGREEN = 130, DEMO_PENALTYHEADERBLUE = 20;
// The scoreboard (prim 272): its box (left, top)-(right, bottom) at the
// screen's top left, above the info boxes (y 70), its colour and that of its
// frame, divider and labels; the first of the two picture-table entries the
// game copies the teams' emblems into (the home side's, then the visitors');
// and the fonts' colour sets of its figures and of its labels.
constexpr int16_t DEMO_SCOREBOARDLEFT = 8, DEMO_SCOREBOARDTOP = 8, DEMO_SCOREBOARDRIGHT = 360,
                  DEMO_SCOREBOARDBOTTOM = 64;
constexpr uint8_t DEMO_SCOREBOARDRED = 16, DEMO_SCOREBOARDGREEN = 24, DEMO_SCOREBOARDBLUE = 56;
constexpr uint8_t DEMO_SCOREBOARDLABELRED = 150, DEMO_SCOREBOARDLABELGREEN = 160, DEMO_SCOREBOARDLABELBLUE = 190;
constexpr uint8_t DEMO_SCOREBOARDEMBLEMS = 35;
// The two emblems' places in the box, from its left edge (4 pixels down).
constexpr int16_t DEMO_SCOREBOARDEMBLEMX[2] = {4, 190};
constexpr int32_t DEMO_FIGURECOLOURS = 1, DEMO_LABELCOLOURS = 0;
constexpr int32_t DEMO_PANELPICTURE = 159;
void demo_overlayprims(std::map<uint32_t, PrimDesc>& prims);
// The play-calling screen's layouts in the same set (and 472-496 for practice).
constexpr uint32_t DEMO_PCALLHEADERB = 352;
constexpr uint32_t DEMO_PCALLDEFPLAY = 360;
constexpr uint32_t DEMO_PCALLOFFPLAY = 368;
constexpr uint32_t DEMO_PCALLHEADERA = 392;
constexpr uint32_t DEMO_PCALLOFFFAMILY = 400;
constexpr uint32_t DEMO_PCALLDEFFAMILY = 408;
constexpr uint32_t DEMO_PCALLOFFREADY = 432;
constexpr uint32_t DEMO_PCALLDEFREADY = 440;
// The play-calling screen's pictures in "ig.dat": the diagram picture, the
// flip indicator (unflipped, flipped), the line-of-scrimmage arrow and the
// two sides' position marks.
constexpr int32_t DEMO_PCALLDIAGRAM = 8;
constexpr int32_t DEMO_PCALLUNFLIPPED = 64;
constexpr int32_t DEMO_PCALLFLIPPED = 65;
constexpr int32_t DEMO_PCALLARROW = 67;
constexpr int32_t DEMO_PCALLDEFMARK = 69;
constexpr int32_t DEMO_PCALLOFFMARK = 70;
void demo_playcallprims(std::map<uint32_t, PrimDesc>& prims);
// The info box's prims in the same set.
constexpr uint32_t DEMO_OTHERGAMEPRIM = 88;
constexpr uint32_t DEMO_STATCARDPRIM = 160;
constexpr uint32_t DEMO_STATCARD2PRIM = 168;
constexpr uint32_t DEMO_TEAMLINEPRIM = 184;
constexpr uint32_t DEMO_MATCHUPPRIM = 456;
void demo_infoboxprims(std::map<uint32_t, PrimDesc>& prims);
void demo_overlaypictures(std::vector<ArchiveMember>& pix01);
// The pre-game and the coin toss (demopregame.cpp): the title box, the
// match-up box, the recap and the toss panel's four prims in the in-game set;
// the intro's camera paths ("holding.dat" DEMO_INTROPATHS, three sets of
// three: a placement, then 4-byte steps to an end step); "ctpix.dat" with
// the coin flips (FLC of 24 frames) and the wind pictures from
// DEMO_WINDPICTURES (16 animated arrows, then the still calm one).
constexpr uint32_t DEMO_TITLEPRIM = 288;
constexpr uint32_t DEMO_TITLEMATCHUPPRIM = 600;
constexpr uint32_t DEMO_RECAPPRIM = 80;
constexpr uint32_t DEMO_TOSSPANELPRIM = 544;
constexpr uint32_t DEMO_TOSSSETAPRIM = 552;
constexpr uint32_t DEMO_TOSSSETBPRIM = 560;
constexpr uint32_t DEMO_TOSSMARKERPRIM = 568;
constexpr int32_t DEMO_INTROPATHS = 74;
constexpr uint32_t DEMO_CTPIXDIRECTORY = 1668;
constexpr int32_t DEMO_WINDPICTURES = 122;
void demo_pregameprims(std::map<uint32_t, PrimDesc>& prims);
void demo_holdingpaths(std::vector<ArchiveMember>& holding);
std::vector<uint8_t> demo_ctpix();
std::vector<uint8_t> demo_gameprimset();
// The picture the game start pins in "ig.dat", and each team's name and
// helmet pictures in "igt.dat" (DEMO_TEAMNAMES + team, DEMO_TEAMHELMETS + team).
constexpr int32_t DEMO_PINNEDPICTURE = 57;
constexpr int32_t DEMO_TEAMNAMES = 129;
constexpr int32_t DEMO_TEAMHELMETS = 258;
void demo_gamepictures(std::vector<ArchiveMember>& ig);
void demo_playcallpictures(std::vector<ArchiveMember>& ig);
void demo_teampictures(std::vector<ArchiveMember>& igt);

// The play editor's prims of the in-game set: its panel, the marquee and the
// practice play's title.
constexpr uint32_t DEMO_EDITORMARQUEEPRIM = 576;
constexpr uint32_t DEMO_EDITORPANELPRIM = 584;
constexpr uint32_t DEMO_EDITORTITLEPRIM = 608;
void demo_editorprims(std::map<uint32_t, PrimDesc>& prims);
// The play editor's assignment library ("holding.dat" DEMO_LIBRARY).
constexpr int32_t DEMO_LIBRARY = 86;
struct LibraryDesc;
LibraryDesc demo_librarydesc();
std::vector<uint8_t> demo_library();

} // namespace devdata
