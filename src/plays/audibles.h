// The audible set-up: the launchers and the "SETaudibles" screen on which a
// user chooses the plays his audible buttons 1-3 call, for offence or
// defence, from the play-calling tree of the side's playbook.
#pragma once

#include <cstdint>

struct DisplayObject;
struct ScreenDescriptor;

extern const ScreenDescriptor AUD_screen;

// Start the read of the user side's offensive (defensive) book, choose the
// side of ball and push "SETaudibles"; 28.
int32_t AUD_setoffense();
int32_t AUD_setdefense();

// The audible slots buttons 1-3 write.
constexpr int32_t AUD_FIRSTBUTTONSLOT = 3;
constexpr int32_t AUD_BUTTONS = 3;
constexpr int16_t AUD_FLIPPED = 0x2000;

// Focus values.
constexpr int32_t AUD_FOCUSFORMATIONS = 0;
constexpr int32_t AUD_FOCUSSETS = 1;
constexpr int32_t AUD_FOCUSPLAYS = 2;
constexpr int32_t AUD_FOCUSBUTTONS = 3;

// Redraw requests.
constexpr uint8_t AUD_REDRAWNAMES = 0x01;
constexpr uint8_t AUD_REDRAWBUTTONS = 0x02;
constexpr uint8_t AUD_REDRAWAVAILABLE = 0x04;
constexpr uint8_t AUD_REDRAWMARKERS = 0x08;

// The one screen's state.
struct AudibleState {
    int32_t side = 1; // side of ball: 1 offence, 0 defence
    int32_t team = 0; // the team record whose tables are written
    int32_t focus = 0, previousfocus = 0;
    int32_t formation = 0, set = 0;
    int32_t page = 0;   // first play of the shown page, a multiple of 3
    int32_t column = 0; // of the available row
    int32_t button = 0; // of the button row
    int32_t flip = 0;
    uint8_t redraw = 0;
    bool leaving = false;
};
extern AudibleState AUD_state;

// The offered formations (root items), the offered plays of the chosen set
// (offence) or formation (defence), and the group list that holds them.
int32_t AUD_formationcount();
int32_t AUD_setcount();
int32_t AUD_playcount();
uint32_t AUD_playlist();
// Available play c of the shown page: its play id (low 13 bits) and
// formation, false when the place is empty.
bool AUD_availableplay(int32_t c, int16_t* play, int16_t* formation);
// Writes slot 3 + button of the side of ball with available play c, flipped
// when the toggle is on; reported as "AUDIBLE <side> <slot> <play> <formation>".
void AUD_assign(int32_t c, int32_t button);
// The flip toggle; test: whether the book's first formation must allow it.
void AUD_toggleflip(bool test);
// The screen's event routine, as the screen manager calls it.
int32_t AUD_event(int32_t event);
// The legend of button b: the key's name on a keyboard, else "BTN n".
void AUD_legend(int32_t controller, int32_t b, char* out, uint32_t size);
// The name of the key a controller's map of that mode gives button b.
void AUD_keyname(int32_t controller, int32_t mode, int32_t b, char* out, uint32_t size);

// ---- the screen's objects (audible_view.cpp) -----------------------------------------------
void AUD_viewcreate();
void AUD_viewrefresh();
void AUD_viewslide(int32_t in);
void AUD_viewready();
void AUD_viewfree();
// The texts shown (for inspection): the name line, play name b of the
// button row, legend b.
const char* AUD_nametext();
const char* AUD_buttontext(int32_t b);
const char* AUD_legendtext(int32_t b);
// The painting the button row's diagram b shows (AUD_DIAGRAMBYTES of 4-bit
// pixels, two a byte, the left one high), null while it shows none.
const uint8_t* AUD_buttondiagram(int32_t b);

// A play's diagram (for this screen and the custom playbook editor) as a picture of the running screen's layer at
// (x, y), painted plainly or mirrored from the slot's book into entry, which
// must outlive the picture; null without a screen.
constexpr int32_t AUD_DIAGRAMWIDTH = 128, AUD_DIAGRAMHEIGHT = 80;
constexpr uint32_t AUD_DIAGRAMBYTES = AUD_DIAGRAMWIDTH * AUD_DIAGRAMHEIGHT / 2; // 5,120
constexpr uint32_t AUD_DIAGRAMENTRY = 10 + AUD_DIAGRAMBYTES + 32;
DisplayObject* AUD_diagrampicture(uint8_t* entry, int32_t slot, int32_t play, int32_t formation, bool mirrored,
                                  int16_t x, int16_t y);
