// Diagnostic output: standard error when logging is on (notices always), a capture list for tests.
#include "host/log.h"

#include "host/fault.h"

#include <cstdio>
#include <mutex>

namespace {

// Sends texts to standard error and, while capturing, to a list that tests take over. One mutex
// guards the two switches, the list and the place name. It is not recursive, so the end-of-run
// reports copy the place under it and let go before they print.
std::mutex g_loglock;
bool g_logging = false;
bool g_capturing = false;
std::vector<std::string> g_taken;
std::string g_place;

} // namespace

HostGameNoteHook HOST_gamenotehook = nullptr;

void HOST_log(const char* text)
{
    if (!text) return;
    std::lock_guard<std::mutex> hold(g_loglock);
    if (g_capturing) g_taken.emplace_back(text);
    if (g_logging) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

void HOST_notice(const char* text)
{
    if (!text) return;
    std::lock_guard<std::mutex> hold(g_loglock);
    if (g_capturing) g_taken.emplace_back(text);
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void HOST_setlogging(bool on)
{
    std::lock_guard<std::mutex> hold(g_loglock);
    g_logging = on;
}

void HOST_logcapture(bool on)
{
    std::lock_guard<std::mutex> hold(g_loglock);
    g_capturing = on;
    // Stopping capture drops the list as well, so the texts have to be taken before it is turned
    // off.
    g_taken.clear();
}

// Hands over the texts kept since capture started or since the last call.
std::vector<std::string> HOST_logtaken()
{
    std::lock_guard<std::mutex> hold(g_loglock);
    std::vector<std::string> taken;
    taken.swap(g_taken);
    return taken;
}

void HOST_setplace(const char* place)
{
    std::lock_guard<std::mutex> hold(g_loglock);
    g_place = place ? place : "";
}

void HOST_noterunend(uint32_t frames)
{
    HostGameNote game;
    // Runs with the mutex free, so a hook may log. Without a hook the note keeps its defaults and
    // reads as no game.
    if (HOST_gamenotehook) HOST_gamenotehook(&game);
    std::string place;
    {
        std::lock_guard<std::mutex> hold(g_loglock);
        place = g_place;
    }
    std::string line = "PIGSKIN_FRAMES: ended after " + std::to_string(frames) + " frames ";
    // With a menu up the place is named instead of the field, yet the score text still follows.
    if (game.ingame && !game.menu)
        line += "on the field";
    else
        line += place.empty() ? "before the first screen" : "at " + place;
    if (game.ingame) line += std::string(", in a game, ") + game.text;
    HOST_notice((line + "\n").c_str());
}

void HOST_endstalledrun(uint32_t over)
{
    std::string place;
    {
        std::lock_guard<std::mutex> hold(g_loglock);
        place = g_place.empty() ? "no screen yet" : "SCREEN " + g_place;
    }
    // Written directly, so this line never enters the capture list.
    std::fprintf(stderr, "PIGSKIN_FRAMES: the run went on %u frames past its last without ending (on %s): stopped\n",
                 over, place.c_str());
    std::fflush(stderr);
    HOST_exitprocess(3);
}
