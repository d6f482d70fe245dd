// The real window: the host's second back end beside the headless one.  When
// PIGSKIN_VIDEO asks for it, the program window is also a desktop window that
// shows the presented frames (scaled by whole factors, letter-boxed), turns
// the desktop's keyboard, mouse, controllers, focus and close button into the
// input machine's events and the window's messages, and plays the sound.
// Everything here runs on the window thread except HOST_videoframe and
// HOST_videowake.
#pragma once

#include <cstdint>

struct HostFrame;

// Whether this build has the window back end (SDL2 was found).
bool HOST_videobuilt();

// Opens the desktop window for the program window (on its window thread):
// sized for the smallest game mode scaled by the largest whole factor that
// fits the desktop (and sized again so for every new size of the frames),
// full screen when PIGSKIN_FULLSCREEN says so.  False (with
// a message on standard error) when it cannot be opened; the program then
// goes on headless.
bool HOST_videoopen(const char* title);
// Closes it; on the window thread.
void HOST_videoclose();
bool HOST_videorunning();
// The window thread's share: takes the desktop's events and shows the newest
// frame.  Called by the message pump.
void HOST_videopump();
// Hands a presented frame to the window (any thread; a copy, never a wait);
// a waiting window thread wakes for it.
void HOST_videoframe(const HostFrame& frame);
// The window thread's wait for work: the desktop's next event (taken as the
// pump takes it), a wake (HOST_videowake), or ms milliseconds.
void HOST_videowait(uint32_t ms);
// Wakes the window thread from HOST_videowait (any thread): a message was
// posted or sent to it.
void HOST_videowake();
// Frames the window has shown.
uint32_t HOST_videoshown();
bool HOST_videofullscreen();
void HOST_videosetfullscreen(bool fullscreen);
// Whether the window holds the desktop's mouse (SDL's relative mode asked
// for): while it has the focus and the program reads the mouse (an exclusive
// DirectInput mouse), until focus loss, Alt+Tab, a message box or its close;
// after Alt+Tab or a box a click in the window or the focus coming back takes
// it again.  Never without a window.
bool HOST_videomouseheld();
// The window's size in pixels; 0 x 0 when there is none.
void HOST_videosize(int* width, int* height);

// Where a frame of fw x fh goes in a window of ww x wh: scaled by the largest
// whole factor that fits (scaled down, keeping the aspect, when even one does
// not), centred, the rest black.
struct HostVideoArea {
    int x, y, w, h;
};
HostVideoArea HOST_videofit(int fw, int fh, int ww, int wh);

// The window's size for frames of fw x fh on a desktop whose usable area is
// dw x dh: the frame scaled by the largest whole factor that fits, or, when
// even the frame itself does not fit, the largest size of its shape that
// does.  The window opens so for the smallest game mode and takes it again
// whenever the game changes its mode, so that the frame fills it unless it
// cannot be shown whole.
struct HostSize {
    int w, h;
};
HostSize HOST_videowindowsize(int fw, int fh, int dw, int dh);

// ---- the desktop's keys (any build) ---------------------------------------------

// The SDL scancode of a DirectInput key code and back; 0 when there is none.
int HOST_videoscancode(uint32_t code);
uint32_t HOST_videokeycode(int scancode);

// ---- tests: events pushed through the desktop's queue ------------------------------

// Each pushes one event into SDL's queue; false without a window.
bool HOST_videopushkey(int scancode, bool down, bool alt);
bool HOST_videopushfocus(bool gained);
bool HOST_videopushclose();
// A press and release of the left mouse button in the window.
bool HOST_videopushclick();
// A virtual joystick (SDL_JoystickAttachVirtual): its SDL device index, or -1.
int HOST_videoattachstick(int axes, int buttons, int hats);
bool HOST_videodetachstick(int index);
// Sets a control of the virtual joystick: what 'a' an axis (-32768..32767),
// 'b' a button (0 or 1), 'h' a hat (SDL's hat bits: up 1, right 2, down 4, left 8).
bool HOST_videosetstick(int index, char what, int which, int value);
