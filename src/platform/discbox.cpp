// The RETRY/CANCEL box through which every disc or file error is put to the
// user, its texts, and the end of the program after a CANCEL.
#include "platform/disc_internal.h"

#include "frontend/controls.h"
#include "frontend/menu.h"
#include "graphics/prm.h"
#include "graphics/render.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/crash.h"
#include "platform/heap.h"
#include "platform/loading.h"

#include <cctype>
#include <cstring>

std::atomic<uint8_t> DISC_boxup{0};

namespace {

constexpr uint32_t DISC_BOXFLAGS = HOST_MB_RETRYCANCEL | HOST_MB_ICONERROR | HOST_MB_TOPMOST | HOST_MB_SETFOREGROUND;

struct ErrorText {
    int32_t code;
    const char* text;
};

constexpr ErrorText DISC_TEXTS[] = {
    {DISC_NOMEDIA, "Media Not Found In IO Device!"},  {DISC_NOMEMORY, "Insufficient Memory To Run Korvak Football!"},
    {DISC_OPENFAILED, "Unable To Open File!"},        {DISC_CLOSEFAILED, "Unable To Close File!"},
    {DISC_DELETEFAILED, "Unable To Delete File!"},    {DISC_READFAILED, "Unable To Read From Device!"},
    {DISC_WRITEFAILED, "Unable To Write To Device!"}, {DISC_SEEKFAILED, "Unable To Seek On Device!"},
};

// The system box runs on a thread of its own, so the window thread keeps
// serving its messages while the user decides.
uint32_t DISC_boxthread(void* text)
{
    CRASH_enterthread();
    int answer = HOST_messagebox(static_cast<const char*>(text), "Korvak Football Error", DISC_BOXFLAGS);
    if (HostWindow* window = APP_window) HOST_windowshow(window, true);
    return static_cast<uint32_t>(answer);
}

// The game's own modal box, with the text in capitals as its first line.
int32_t DISC_gamebox(const char* text)
{
    char* upper = DISC_heapcopy(text);
    MessageBoxSpec desc;
    MENU_clearmessagebox(&desc);
    if (upper)
        for (char* c = upper; *c; c++)
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    desc.lines[0] = upper ? upper : text;
    desc.buttons[0] = "RETRY";
    desc.buttons[1] = "CANCEL";
    int32_t chosen = MENU_messagebox(&desc);
    MEM_free(0, upper);
    if (chosen == 0) return DISC_RETRY;
    if (chosen == 1) return DISC_CANCEL;
    return DISC_NOCHOICE;
}

int32_t DISC_systembox(const char* text)
{
    LOAD_suspend();
    RENDER_suspend();
    HostThread* box = HOST_threadcreate(DISC_boxthread, const_cast<char*>(text), 0, false);
    if (!box) DISC_endprogram(text);
    HOST_threadwait(box, HOST_INFINITE);
    uint32_t answer = DISC_NOCHOICE;
    HOST_threadended(box, &answer);
    HOST_threadclose(box);
    RENDER_resume();
    LOAD_resume();
    return static_cast<int32_t>(answer);
}

} // namespace

uint8_t DISC_boxenabled()
{
    return DISC_boxswitch;
}

void DISC_setboxenabled(uint8_t enabled)
{
    DISC_boxswitch = enabled;
}

uint8_t DISC_boxshowing()
{
    return DISC_boxup;
}

void DISC_setboxshowing(uint8_t showing)
{
    DISC_boxup = showing;
}

const char* DISC_errortext(uint32_t drivetype, int32_t code)
{
    if (code == DISC_NOMEMORY) return DISC_TEXTS[1].text;
    if (drivetype == HOST_DRIVE_CDROM) return "Unable To Access The Korvak Football CD!";
    for (const ErrorText& entry : DISC_TEXTS)
        if (entry.code == code) return entry.text;
    return "An IO error has occured!";
}

int32_t DISC_errorbox(uint32_t drivetype, int32_t code)
{
    uint8_t kept = DISC_boxup.exchange(1);
    const char* text = DISC_errortext(drivetype, code);
    // A second error while the user is still asked about the first cannot be
    // asked about as well.
    if (kept) DISC_endprogram(text);
    int32_t answer = prmPrimsLoaded() && UI_hascontrols() ? DISC_gamebox(text) : DISC_systembox(text);
    DISC_boxup = kept;
    return answer;
}

void DISC_endprogram(const char* text)
{
    APP_fatal("%s", text);
    // APP_fatal comes back on a thread other than the game thread: the window
    // thread ends the program, and this thread must not go on meanwhile.
    CRASH_halt();
}
