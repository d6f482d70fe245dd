// The fatal-error path and the "ErrorBox" dialog: the two ways the program
// shows an error and ends.
#include "platform/app.h"

#include "host/thread.h"
#include "platform/appint.h"
#include "platform/crash.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

constexpr uint32_t FATAL_BOX = HOST_MB_TOPMOST | HOST_MB_SETFOREGROUND | HOST_MB_ICONERROR;

// The "ErrorBox" dialog's controls.
constexpr int ERRORBOX_EXIT = 100;
constexpr int ERRORBOX_TEXT = 101;

char fataltext[APP_FATAL_BYTES];
std::mutex fatallock; // two threads may fail at once

// The error box keeps its own copy: the sender's text need not outlive it.
std::string errortext;

// An end without a message (the user's CANCEL on the disc box, which said
// what was wrong) shows no box: an empty one would tell the user nothing.
void fatalbox(const char* text)
{
    if (text[0] != 0) HOST_messagebox(text, "Fatal Error", FATAL_BOX);
}

// Shows the box on a thread of its own while the game thread waits, so the
// window thread keeps serving its messages meanwhile.
uint32_t APP_fatalthread(void* text)
{
    CRASH_enterthread();
    APP_hold(APP_holds.displaysuspend);
    fatalbox(static_cast<const char*>(text));
    APP_hold(APP_holds.displayresume);
    HOST_windowshow(APP_window, true);
    return 1;
}

intptr_t APP_errorboxproc(HostDialog* dialog, uint32_t message, uintptr_t wparam, intptr_t)
{
    switch (message) {
    case HOST_WM_INITDIALOG:
        HOST_setdlgitemtext(dialog, ERRORBOX_TEXT, errortext.c_str());
        return 1;
    case HOST_WM_COMMAND:
        if ((wparam & 0xFFFF) != ERRORBOX_EXIT) return 0;
        HOST_enddialog(dialog, HOST_IDOK);
        return 1;
    case HOST_WM_CLOSE:
    case HOST_WM_DESTROY:
        HOST_enddialog(dialog, HOST_IDOK);
        return 1;
    default:
        return 0;
    }
}

} // namespace

void APP_fatal(const char* format, ...)
{
    if (format) {
        std::lock_guard lock(fatallock);
        va_list args;
        va_start(args, format);
        std::vsnprintf(fataltext, sizeof fataltext, format, args);
        va_end(args);
    }
    APP_exitcode = 1;
    HostWindow* window = APP_window;
    auto text = reinterpret_cast<uintptr_t>(fataltext);

    if (APP_gamethreadid() == 0 || HOST_currentthreadid() != APP_gamethreadid()) {
        fatalbox(fataltext);
        if (!window) {
            // No window to end through (before it exists, or in a program
            // that has none): end at once.
            std::fflush(nullptr);
            std::_Exit(1);
        }
        // The game thread goes on meanwhile: let it leave its loop and shut
        // down, as a quit would, while the window thread ends the program.
        AppState = APP_QUIT;
        HOST_windowsend(window, HOST_WM_DESTROY, text, 0);
        return;
    }

    // The loading screen's thread draws through the device: it is held at its
    // gate before the device goes, and stays held, since the program ends.
    APP_hold(APP_holds.loadsuspend);
    APP_hold(APP_holds.displaysuspend);
    if (HostThread* box = HOST_threadcreate(APP_fatalthread, fataltext, 0, false)) {
        HOST_threadwait(box, HOST_INFINITE);
        HOST_threadclose(box);
    }
    APP_hold(APP_holds.displayresume);
    AppState = APP_QUIT;
    APP_gameleaving = true;
    HOST_windowsend(window, HOST_WM_DESTROY, text, 0);
    HOST_threadexit(0);
}

void APP_errorbox(HostWindow* window, const char* text)
{
    if (!text) return;
    HOST_windowshow(window, false);
    HOST_showcursor(true);
    errortext = text;
    HOST_dialogbox("FYI Korvak PC", window, APP_errorboxproc, 0, ERRORBOX_EXIT);
    HOST_windowdestroy(window);
}
