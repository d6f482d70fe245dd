// The one program window: its message queue, the window thread's pump, post
// (asynchronous) and send (blocks until the window procedure ran it on the
// window thread), and injected activation and close (tests now, a real window
// later).  Message numbers are the kernel's, so the window procedure reads as
// the original.  Messages carry no pointers from outside the process.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct HostWindow; // opaque

using HostWndProc = intptr_t (*)(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

struct HostMsg {
    HostWindow* window; // null for a thread message such as the quit message
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

enum : uint32_t {
    HOST_WM_CREATE = 0x0001,
    HOST_WM_DESTROY = 0x0002,
    HOST_WM_ACTIVATE = 0x0006,
    HOST_WM_SETFOCUS = 0x0007,
    HOST_WM_CLOSE = 0x0010,
    HOST_WM_QUIT = 0x0012,
    HOST_WM_ACTIVATEAPP = 0x001C,
    HOST_WM_SETCURSOR = 0x0020,
    HOST_WM_KEYDOWN = 0x0100,
    HOST_WM_KEYUP = 0x0101,
    HOST_WM_SYSKEYDOWN = 0x0104,
    HOST_WM_SYSKEYUP = 0x0105,
    HOST_WM_INITDIALOG = 0x0110,
    HOST_WM_COMMAND = 0x0111,
    HOST_WM_TIMER = 0x0113,
    HOST_WM_MOUSEFIRST = 0x0200,
    HOST_WM_MOUSELAST = 0x0208,
    HOST_WM_QUERYNEWPALETTE = 0x030F,
    HOST_WM_PALETTECHANGED = 0x0311,
    HOST_WM_USER = 0x0400,
};

// Creates the window owned by the calling thread (which becomes the window
// thread) and sends it WM_CREATE.  width and height are the screen's size.
// Null while another window lives (there is one program window) or without a
// window procedure.  A window whose thread has ended counts as destroyed.
HostWindow* HOST_windowcreate(const char* class_name, const char* title, int width, int height, HostWndProc proc);
// Sends WM_DESTROY and forgets the window: its queued messages are dropped,
// waiting senders get 0, and later posts and sends to it fail.  The handle
// itself stays valid, so a late caller fails cleanly instead of crashing.
void HOST_windowdestroy(HostWindow* window);
HostWindow* HOST_mainwindow();
void HOST_windowshow(HostWindow* window, bool visible);
// The size of the screen the window covers: 1024 x 768.
void HOST_screensize(int* width, int* height);

// Queues a message for the window thread; false when there is no window.
bool HOST_windowpost(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Runs the window procedure on the window thread and returns its result; the
// sender blocks until then.  On the window thread itself it calls directly.
// 0 when there is no window, and when the window or its thread goes before the
// message was served (so a sender never waits for a thread that is gone).
intptr_t HOST_windowsend(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Default processing of a message the window procedure does not handle:
// WM_CLOSE destroys the window; every message gives 0.
intptr_t HOST_defwindowproc(HostWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The window thread's pump: takes the oldest message (serving pending sends
// first); false when the queue is empty.  After the window's queue come the
// calling thread's thread messages (window null).  On any other thread only
// that thread's messages are taken.
bool HOST_peekmessage(HostMsg* out);
// The window thread's wait when its queue is empty: until a message is posted
// or sent to it, a thread message is posted to it, the desktop window has an
// event or a frame to show, or ms milliseconds have passed (the next peek
// takes what came).  Elsewhere a sleep.
void HOST_waitmessage(uint32_t ms);
// Wakes the window thread's wait when thread_id is the window thread (a
// thread message was posted to it).
void HOST_wakewindowthread(uint32_t thread_id);
// Calls the window procedure; 0 for thread messages and destroyed windows.
intptr_t HOST_dispatchmessage(const HostMsg* msg);
// Queues WM_QUIT with the exit code for the calling thread (the window thread
// when called from the window procedure), as a message with a null window.
void HOST_postquitmessage(int exit_code);

// Injected events, delivered through the queue as the system would:
// activation queues WM_ACTIVATEAPP (wParam 1 or 0) and WM_ACTIVATE (low word
// of wParam 1 active, 0 inactive); close queues WM_CLOSE.  Nothing without a
// window.
void HOST_injectactivate(bool active);
void HOST_injectclose();

// Shows or hides the mouse cursor (a count, as the system keeps it).
int HOST_showcursor(bool show);

// ---- message boxes ----------------------------------------------------------

enum : uint32_t {
    HOST_MB_OK = 0x0,
    HOST_MB_OKCANCEL = 0x1,
    HOST_MB_ABORTRETRYIGNORE = 0x2,
    HOST_MB_YESNOCANCEL = 0x3,
    HOST_MB_YESNO = 0x4,
    HOST_MB_RETRYCANCEL = 0x5,
    HOST_MB_ICONERROR = 0x10,
    HOST_MB_TOPMOST = 0x40000,
    HOST_MB_SETFOREGROUND = 0x10000,
};

enum : int {
    HOST_IDOK = 1,
    HOST_IDCANCEL = 2,
    HOST_IDABORT = 3,
    HOST_IDRETRY = 4,
    HOST_IDIGNORE = 5,
    HOST_IDYES = 6,
    HOST_IDNO = 7,
};

// Prints caption and text to standard error and answers by the policy: the
// next scripted answer (tests), else PIGSKIN_MSGBOX when it fits the buttons,
// else CANCEL, NO or OK, so that a run never hangs.
int HOST_messagebox(const char* text, const char* caption, uint32_t flags);
// Queues answers for the next boxes (tests); an empty call clears the queue.
// A scripted answer is given as it is, even when the box lacks that button.
void HOST_msgboxscript(std::initializer_list<int> answers);
// "caption: text" of every box and dialog shown since the last call (tests).
std::vector<std::string> HOST_msgboxtaken();
// The answer of every box that has its button (a HOST_ID* value; 0 restores
// the default policy).  Set from PIGSKIN_MSGBOX by HOST_settingsload.
void HOST_msgboxsetanswer(int answer);
// Boxes and dialogs shown since the program started: a real window gives the
// mouse back when this changes (sdl_mouse.cpp).
uint32_t HOST_msgboxshown();

// ---- dialogs ---------------------------------------------------------------------

struct HostDialog; // opaque

using HostDlgProc = intptr_t (*)(HostDialog* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Runs a modal dialog headlessly: the procedure gets WM_INITDIALOG (lParam =
// param), then the press of the button with the identifier button (WM_COMMAND,
// wParam = button), then WM_CLOSE while it has not ended the dialog.  Caption
// and item texts go to standard error as for a message box.  Returns the value
// given to HOST_enddialog, or -1 when the procedure never ended the dialog.
intptr_t HOST_dialogbox(const char* caption, HostWindow* owner, HostDlgProc proc, intptr_t param, int button);
void HOST_enddialog(HostDialog* dialog, intptr_t result);
void HOST_setdlgitemtext(HostDialog* dialog, int item, const char* text);
