// The play-calling screen's own records and routines: the two sides with
// their cursors and request words, the timers, the slide of its eight
// objects, the texts, and the outward calls it makes (a table the tests
// replace with recorders).
#pragma once

#include "input/ctrl.h"
#include "plays/playbook.h"
#include "plays/playcalling.h"

struct DisplayObject;
struct PrmPictureTable;

#include <cstdint>

// Sides: 0 the defence (the kicking team at a kick), 1 the offence.
constexpr int32_t PCALL_DEFENCE = 0;
constexpr int32_t PCALL_OFFENCE = 1;

// Side states.
constexpr uint8_t PCALL_IDLE = 0;
constexpr uint8_t PCALL_HUMAN = 1;
constexpr uint8_t PCALL_COMPUTER = 2;
constexpr uint8_t PCALL_DONE = 3;

// Request bits (low byte) and mode bits (high byte) of a side's word.
constexpr uint16_t PCALL_REQTITLES = 0x01;
constexpr uint16_t PCALL_REQLABELS = 0x02;
constexpr uint16_t PCALL_REQNAMES = 0x04;
constexpr uint16_t PCALL_REQDIAGRAMS = 0x10;
constexpr uint16_t PCALL_REQPICKED = 0x20;
constexpr uint16_t PCALL_REQFAMILY = 0x40;
constexpr uint16_t PCALL_REQSET = 0x80;
constexpr uint16_t PCALL_MODETOPAGE = 0x0100;
constexpr uint16_t PCALL_MODEFLIP = 0x0200;
constexpr uint16_t PCALL_MODELOCKED = 0x0400;
constexpr uint16_t PCALL_MODEFAMILY = 0x0800;
constexpr uint16_t PCALL_MODESET = 0x1000;
constexpr uint16_t PCALL_MODEWINDOWSUP = 0x2000; // the defence's word only: the whole screen

// The buttons the screen reads.
constexpr ControllerButtons PCALL_B1 = 0x80000000u;
constexpr ControllerButtons PCALL_B2 = 0x40000000u; // select
constexpr ControllerButtons PCALL_B3 = 0x20000000u;
constexpr ControllerButtons PCALL_B4 = 0x10000000u; // back
constexpr ControllerButtons PCALL_B6 = 0x08000000u; // flip
constexpr ControllerButtons PCALL_B5 = 0x04000000u; // with 1-3: the previous page's row
constexpr ControllerButtons PCALL_B7 = 0x01000000u; // with 1-3: the next page's row
constexpr ControllerButtons PCALL_UP = 0x00100000u;
constexpr ControllerButtons PCALL_RIGHT = 0x00200000u;
constexpr ControllerButtons PCALL_DOWN = 0x00400000u;
constexpr ControllerButtons PCALL_LEFT = 0x00800000u;
constexpr ControllerButtons PCALL_PRESSMASK = 0xF8F10000u;
constexpr ControllerButtons PCALL_FIELDPRESSMASK = 0x90000u;

constexpr int16_t PCALL_NOPLAY = -1;
constexpr int32_t PCALL_VISIBLE = 10; // three rows of three, one spare

struct PlayCallSide {
    uint8_t state;
    uint8_t initialstate;
    uint8_t markersshown;
    uint16_t requests;
    int16_t group;    // the family group
    int16_t setgroup; // second word of the family item under the family cursor
    int16_t playgroup;
    int16_t familycursor;
    int16_t setcursor;
    int16_t pagestart; // a multiple of 3
};
extern PlayCallSide PCALL_sides[2];

// The eight objects that slide: the two header pieces move in x, the others in y.
enum PcallObject : int32_t {
    PCALL_HEADERA,
    PCALL_HEADERB,
    PCALL_DEFFAMILY,
    PCALL_DEFPLAY,
    PCALL_OFFFAMILY,
    PCALL_OFFPLAY,
    PCALL_OFFREADY,
    PCALL_DEFREADY,
    PCALL_OBJECTS
};
struct PcallPlace {
    int16_t x, y;   // where the object stands now
    int16_t home;   // its place on the axis it slides along
    int16_t target; // where the slide takes it
    uint8_t shown;
};

struct PlayCallScreen {
    int16_t thinktimer; // the computer offence's think time left
    char digit[2];      // the defence countdown: "5".."0", or "-"
    int16_t countdownticks;
    int16_t inputtimers[2]; // the computer cursors' timers, kept across games
    int8_t mouseside;       // 0, 1, or -1 none
    uint8_t readysound;     // played this opening
    uint8_t built;          // create ran
    uint8_t mousepushed;    // pointer context 4 pushed by the slide-in
    ControllerButtons mousemask;
    GroupItem visible[2][PCALL_VISIBLE];
    PcallPlace places[PCALL_OBJECTS];
    uint8_t cursorbox[2];    // shown
    uint8_t highlights[2];   // shown (all three boxes of a side alike)
    int16_t familybar[2][2]; // range, position
    int16_t pagebar[2][2];
    uint8_t bars; // the four scroll bars exist
};
extern PlayCallScreen PCALL_screen;

// The screen's calls outside itself, so that a test can record them.
struct PcallCalls {
    ControllerButtons (*buttons)(int32_t slot);
    void (*findcontrollers)();
    int32_t (*playersnotset)();
    void (*readysound)();
    void (*stopplayclock)();
    void (*startplayclock)();
    int32_t (*readyforsnap)();
    int32_t (*calltimeout)(int32_t team);
    void (*pauserun)(int32_t controller);
};
extern PcallCalls PCALL_calls;
extern const PcallCalls PCALL_gamecalls; // the game's own

// The side's controller byte (0x40 | slot for a human, else 0) and its book slot.
int32_t PCALL_controller(int32_t side);
// In practice one controller calls for both sides: the one that called the
// play, the defence's in a defence or kick-off drill, else the offence's.
int32_t PCALL_practicecontroller();
inline int32_t PCALL_book(int32_t side)
{
    return side == PCALL_OFFENCE ? 0 : 1;
}
bool PCALL_kick();
bool PCALL_practice();
bool PCALL_arcade();
int32_t PCALL_team(int32_t side); // the side's team (0 home, 1 away)
uint32_t PCALL_count(int32_t side, int32_t group);
GroupItem PCALL_item(int32_t side, int32_t group, int32_t index);

// The state machine (pcall.cpp).
void PCALL_open();
void PCALL_initsides();
void PCALL_openfinish();
void PCALL_close();
void PCALL_finish();
// The field's four text fonts, which the screen's set-up and finish give
// the prm texts (a menu over the field may have left others).
void PCALL_fieldfonts();
void PCALL_pause();
void PCALL_playsound(bool ready);

// Selection (pcall_input.cpp).
void PCALL_input();
void PCALL_windowmodes();
void PCALL_defencedeadline();
void PCALL_countdown();
ControllerButtons PCALL_cpubuttons(int32_t side);
int16_t PCALL_findfamily(int32_t side);
int16_t PCALL_findset(int32_t side);
void PCALL_fillpage(int32_t side);
void PCALL_readysound();

// Windows, markers and the slide (pcall_windows.cpp).  The objects hang in a
// group under the parent; each frame they take their places and shown state.
struct DisplayLayer;
void PCALL_setparent(DisplayLayer* parent);
// The sub-prims of a family or play window that carry its scroll bar.
constexpr int16_t PCALL_BARTRACK = 30, PCALL_BARTHUMB = 31;
// The four bars follow their sides' ranges and positions.
void PCALL_refreshbars();
// The prm layout of an object: build 0 pigskin3d, 1 pigskinsw; set 0 the
// ordinary game, 1 and 2 the play editor's layouts A and B; 0 out of range.
uint16_t PCALL_layout(int32_t build, int32_t set, int32_t object);
// The layouts of this opening: 0 the ordinary game, 1 and 2 the play
// editor's layouts A and B.
int32_t PCALL_layoutset();
// While the windows are up: an object, a side's cursor box (which 0) or its
// highlight box of a column (which 1-3), and a scroll bar (0, 1 the family
// bars of the defence and the offence, 2, 3 their page bars); else null.
DisplayObject* PCALL_object(int32_t object);
DisplayObject* PCALL_marker(int32_t side, int32_t which);
struct ScrollBar;
ScrollBar* PCALL_bar(int32_t bar);
void PCALL_syncobjects();
int32_t PCALL_step(int32_t current, int32_t target);
// How far an object starts from its place (out false) or leaves it (out
// true) on a width x height display, signed along the axis it slides on.
int32_t PCALL_offscreen(int32_t object, int32_t width, int32_t height, bool out);
void PCALL_buildwindows();
void PCALL_placeoffscreen();
void PCALL_slidein();
void PCALL_slideout();
void PCALL_restorewindows();
void PCALL_flip();
void PCALL_redrawrequests();
void PCALL_teardownwindows();
void PCALL_showplaywindow(int32_t side);
void PCALL_showfamilywindow(int32_t side);
void PCALL_hideside(int32_t side);
void PCALL_showready(int32_t side);
void PCALL_scrolldrag(int32_t bar);
int32_t PCALL_arrowclick(int32_t code);
int32_t PCALL_boxclick(int32_t code);
// Which table entries the timeout markers of a side fill (1 each) for the
// timeouts left; the entries of the defence are 38-40, the offence's 41-43.
void PCALL_timeoutentries(int32_t side, int32_t left, uint8_t out[3]);
// The label's glyph code of a character (A-Z 0-25, 0-9 26-35, '-' 36, others
// 37), -1 for the characters that only advance (space, apostrophe).
int32_t PCALL_labelcode(char c);
// The formation slot whose label stands at slot's place in a mirrored formation.
int32_t PCALL_mirrorslot(const uint8_t codes[11], const uint8_t variants[11], int32_t slot);

// Texts (pcall_text.cpp).
void PCALL_header();
void PCALL_listtext();
void PCALL_buttonlabels();
// The texts as the window picture table holds them, by slot (nullptr unused).
const char* PCALL_text(int32_t slot);
struct PrmStringTable;
const PrmStringTable* PCALL_strings();
// Whether a text changed since the last call.
bool PCALL_textschanged();

// Pictures (pcall_art.cpp).  The screen picture table, installed as the
// global picture table while the windows are up: the entries its layouts
// draw.
constexpr uint32_t PCALL_PICTURES = 130;
constexpr int32_t PCALL_PICTEAMS = 34;    // defence, offence
constexpr int32_t PCALL_PICTIMEOUTS = 38; // three a side, the defence's first
constexpr int32_t PCALL_PICARROW = 44;    // 45 when the line is at or behind the middle
constexpr int32_t PCALL_PICFLIP = 46;
constexpr int32_t PCALL_PICDEFDIAGRAMS = 60;
constexpr int32_t PCALL_PICOFFMARKS = 63;
constexpr int32_t PCALL_PICOFFDIAGRAMS = 84;
constexpr int32_t PCALL_PICDEFMARKS = 88;
constexpr int32_t PCALL_PICOFFLABELS = 101;
constexpr int32_t PCALL_PICDEFLABELS = 112;
extern DisplayObject* PCALL_pictures[PCALL_PICTURES];
extern PrmPictureTable PCALL_picturetable;
// The entries of the in-game picture archive the screen's pictures are made
// from, and of the archive given to PCALL_create: the label glyphs (drawn as
// code + PCALL_LABELGLYPHS) and the diagrams' two 16-colour backgrounds.
constexpr int32_t PCALL_ARTDIAGRAM = 8;
constexpr int32_t PCALL_ARTUNFLIPPED = 64;
constexpr int32_t PCALL_ARTFLIPPED = 65;
constexpr int32_t PCALL_ARTARROW = 67;
constexpr int32_t PCALL_ARTDEFMARK = 69;
constexpr int32_t PCALL_ARTOFFMARK = 70;
constexpr int32_t PCALL_ARTLABELFONT = 69;
constexpr int32_t PCALL_ARTBACKGROUNDS = 73;
constexpr uint32_t PCALL_OFFBACKGROUND = 32;
constexpr uint32_t PCALL_DEFBACKGROUND = 64;
constexpr int32_t PCALL_LABELGLYPHS = 9;
// The overlay picture the timeout markers show.
constexpr int32_t PCALL_TIMEOUTPICTURE = 12;
constexpr int32_t PCALL_DIAGRAMWIDTH = 128, PCALL_DIAGRAMHEIGHT = 80;
constexpr uint32_t PCALL_DIAGRAMBYTES = 5120; // 128 x 80 at 4 bits
constexpr int32_t PCALL_LABELSIZE = 32;
constexpr uint32_t PCALL_LABELBYTES = 512; // 32 x 32 at 4 bits
// Game start: the buffers, the pictures and the overlay entries; teardown.
void PCALL_loadart(uint16_t holding);
void PCALL_clearart();
// Every opening: the arrow, the timeout markers, the team pictures.
void PCALL_teamart();
void PCALL_installpictures();
void PCALL_restorepictures();
void PCALL_drawdiagrams(int32_t side);
void PCALL_positionlabels(int32_t side);
void PCALL_fieldmarks();
// The flip indicator as the flip word says.
void PCALL_showflip();
// The entry's picture, null outside the table; the last label painted.
DisplayObject* PCALL_picture(int32_t entry);
const uint8_t* PCALL_labelimage();
