// The program's command line, built from the program folder and the name of
// the running executable.
#include "host/cmdline.h"

#include "host/settings.h"

#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

std::mutex cmdlock;
bool overridden = false;
std::string settext;

std::string executable_name()
{
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return "pigskin3d";
    std::string path(buffer.data(), static_cast<size_t>(length));
    return path.substr(path.find_last_of('/') + 1);
}

std::string program_folder()
{
    const std::string& home = HOST_settings().home;
    if (!home.empty()) return home;
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    return buffer.data();
}

} // namespace

std::string HOST_commandline()
{
    {
        std::lock_guard<std::mutex> hold(cmdlock);
        if (overridden) return settext;
    }
    // Drive C: is the host's root folder, so a host path becomes a kernel
    // path by its drive letter and backslashes.
    std::string path = "C:";
    for (char c : program_folder())
        path += c == '/' ? '\\' : c;
    if (path.back() != '\\') path += '\\';
    return "\"" + path + executable_name() + "\"";
}

void HOST_setcommandline(const char* text)
{
    std::lock_guard<std::mutex> hold(cmdlock);
    overridden = text != nullptr;
    settext = text != nullptr ? text : "";
}
