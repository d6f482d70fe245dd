// Finding an archive file: the search through the program folder, its
// "rosters\" folder and the title disc's data folders, and the checked open
// that asks RETRY or CANCEL until the file opens.
#include "platform/archive_internal.h"

#include "host/hostfs.h"
#include "host/log.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Below the program folder, in this order.
const char* const ARC_PROGRAMFOLDERS[] = {"", "rosters\\"};

// Below the title disc's root, in this order.
const char* const ARC_DISCFOLDERS[] = {"korvak99\\sound\\",    "korvak99\\screens\\", "korvak99\\teams\\",
                                       "korvak99\\pictures\\", "korvak99\\misc\\",    "korvak99\\rosters\\",
                                       "korvak99\\cinema\\",   "korvak99\\video\\"};

// The first base + folder + name that exists, into path.
template <size_t N>
bool ARC_tryfolders(const char* base, const char* const (&folders)[N], const char* name, char* path)
{
    for (const char* folder : folders) {
        char candidate[ARC_PATHCHARS];
        int length = std::snprintf(candidate, sizeof candidate, "%s%s%s", base, folder, name);
        if (length < 0 || length >= static_cast<int>(sizeof candidate)) continue;
        if (FILE_existssync(candidate, ARC_PRIORITY)) {
            std::memcpy(path, candidate, static_cast<size_t>(length) + 1);
            return true;
        }
    }
    return false;
}

// Whether a title disc was found: its root is known.
bool ARC_discknown()
{
    char* root = DISC_discroot();
    bool known = root && root[0];
    MEM_free(0, root);
    return known;
}

// The box that follows names nothing, so the user is also told on standard
// error which archive is missing and every folder that was searched (as the
// host spells them).
void ARC_reportmissing(const char* name)
{
    std::string line = std::string("Data archive \"") + name + "\" not found; searched:";
    auto add = [&line](const std::string& folder, bool first) {
        std::string host;
        if (!HOST_fsresolve(folder.c_str(), &host))
            host = folder;
        else if (host.empty() || host.back() != '/')
            host += '/';
        line += (first ? " " : ", ") + host;
    };
    bool first = true;
    for (const char* folder : ARC_PROGRAMFOLDERS) {
        add(std::string(FILE_programfolder()) + folder, first);
        first = false;
    }
    char* root = DISC_discroot();
    if (root && root[0]) {
        for (const char* folder : ARC_DISCFOLDERS)
            add(std::string(root) + folder, false);
    } else {
        line += "; no title disc \"" + std::string(DISC_TITLELABEL) + "\" was found (PIGSKIN_DISC)";
    }
    MEM_free(0, root);
    line += "\n";
    HOST_notice(line.c_str());
}

} // namespace

int ARC_findpath(const char* name, char* path)
{
    if (!name || !path) return 0;
    if (ARC_tryfolders(FILE_programfolder(), ARC_PROGRAMFOLDERS, name, path)) return 1;

    char* root = DISC_discroot();
    if (root && root[0] == 0) {
        // Not found at start-up: ask for the disc now.
        MEM_free(0, root);
        DISC_findtitledisc(DISC_TITLELABEL);
        root = DISC_discroot();
    }
    bool found = root && root[0] && ARC_tryfolders(root, ARC_DISCFOLDERS, name, path);
    MEM_free(0, root);
    return found ? 1 : 0;
}

FileHandle ARC_openfile(const char* name, uint32_t mode)
{
    for (;;) {
        char path[ARC_PATHCHARS];
        FileHandle file = 0;
        // Without a disc the search asks for one before it returns.
        bool reported = false;
        if (name && !ARC_discknown() && !ARC_tryfolders(FILE_programfolder(), ARC_PROGRAMFOLDERS, name, path)) {
            ARC_reportmissing(name);
            reported = true;
        }
        bool found = name && ARC_findpath(name, path);
        if (name && !found && !reported) ARC_reportmissing(name);
        if (found && FILE_opensync(path, mode == ARC_READONLY ? FILE_MODE_READ : 0, ARC_PRIORITY, &file)) {
            // The file must give a byte as well: a disc may let a file be
            // opened that it cannot deliver.
            uint8_t byte = 0;
            if (FILE_readsync(file, 1, &byte, 1, ARC_PRIORITY) == 1) return file;
            int32_t size = FILE_sizesync(file, ARC_PRIORITY);
            FILE_closesync(file, ARC_PRIORITY);
            // Too short to hold that byte: the file is at fault, not the disc.
            if (size >= 0 && size < 2) {
                char fault[64];
                std::snprintf(fault, sizeof fault, "it holds %d bytes, too few for a directory", size);
                ARC_damaged(name, "the file", fault);
            }
        }
        if (DISC_errorbox(HOST_DRIVE_CDROM, DISC_OPENFAILED) != DISC_RETRY) DISC_endprogram("");
    }
}
