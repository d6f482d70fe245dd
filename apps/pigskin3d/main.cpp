// The program pigskin3d: loads the host settings and hands over to WinMain.
#include "host/settings.h"
#include "platform/app.h"
#include "platform/app/winmain.h"
#include "platform/archive.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string error;
    if (!HOST_settingsload(argv[0], &error)) {
        std::fprintf(stderr, "pigskin3d: bad settings\n%s", error.c_str());
        return 2;
    }
    // Data that its reader refuses ends the program with a message naming it
    // (a test of a reader alone reads it as missing instead).
    ARC_endonrefusal(true);
    // The program reads nothing from its command line but its own path.
    std::string commandline;
    for (int i = 1; i < argc; i++)
        commandline += (i > 1 ? " " : "") + std::string(argv[i]);
    return WinMain(nullptr, nullptr, commandline.c_str(), APP_SW_SHOWDEFAULT);
}
