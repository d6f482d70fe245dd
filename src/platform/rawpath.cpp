// Raw files: path roots, drive letters and numbers, full paths, free space and
// the current directory.
#include "platform/rawfile.h"

#include "host/hostfs.h"
#include "platform/report.h"
#include "platform/thrd.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One less than RAW_PATH_BYTES, which leaves room for the terminating zero.
constexpr uint32_t PATH_CHARS = 260;
constexpr uint32_t PATHDRIVE_BYTES = 4096;

bool issep(char c)
{
    return c == '\\' || c == '/';
}

// Changes only a..z, so other bytes of a path pass through whatever the locale.
char toupper_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Copies text into a buffer of length bytes, cut to fit.
void copycut(char* buffer, uint32_t length, const std::string& text)
{
    if (buffer == nullptr || length == 0) return;
    size_t n = std::min<size_t>(text.size(), length - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// The full path as the system forms it, or false.
bool systemfullpath(const char* name, std::string* out)
{
    THRD_setlasterror(HOST_ERROR_SUCCESS);
    return HOST_fsfullpath(name, out);
}

} // namespace

// Cuts the path after its root and keeps the separator: "C:\games\a.dat" gives "C:\", and
// "\\server\share\dir" gives "\\server\share\". A path without any separator is returned whole,
// and a null path gives an empty string.
void FILE_pathroot(const char* path, char* out)
{
    if (out == nullptr) return;
    std::string text = path != nullptr ? path : "";
    if (text.size() > PATH_CHARS) text.resize(PATH_CHARS);
    size_t end = text.size();
    size_t pair = std::string::npos;
    // Writing the bound as i + 1 keeps an empty text from wrapping below zero.
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (issep(text[i]) && issep(text[i + 1])) {
            pair = i;
            break;
        }
    if (pair != std::string::npos) {
        // two separators, server, separator, share, separator
        size_t at = pair + 2;
        while (at < text.size() && !issep(text[at]))
            at++;
        // When the server or share has no separator after it, end still covers the whole text, so
        // "\\server\share" comes back unchanged.
        if (at < text.size()) {
            at++;
            while (at < text.size() && !issep(text[at]))
                at++;
            if (at < text.size()) end = at + 1;
        }
    } else {
        size_t sep = text.find_first_of("\\/");
        if (sep != std::string::npos) end = sep + 1;
    }
    text.resize(end);
    std::memcpy(out, text.c_str(), text.size() + 1);
}

char driveletter(const char* name)
{
    // Archive names are turned away before the system is asked to resolve them.
    if (name != nullptr && std::strchr(name, '|') != nullptr) return 0;
    std::string full;
    if (!systemfullpath(name != nullptr ? name : ".", &full) || full.size() >= RAW_PATH_BYTES) return 0;
    if (full.size() > 1 && full[1] == ':') return toupper_ascii(full[0]);
    return 0;
}

uint32_t drivenumber(const char* name)
{
    char letter = driveletter(name);
    // 'A' is 65, so A gives 1 and C gives 3.
    return letter != 0 ? static_cast<uint32_t>(letter - 64) : 0;
}

int fullpathname(const char* name, char* buffer, uint32_t length)
{
    if (name == nullptr || buffer == nullptr || length == 0) return 0;
    std::string full;
    if (!systemfullpath(name, &full) || full.size() >= length) {
        // Callers get the name as they passed it, cut to at most 260 characters even in a larger
        // buffer.
        copycut(buffer, std::min(length, PATH_CHARS + 1), name);
        return 0;
    }
    char root[RAW_PATH_BYTES];
    FILE_pathroot(full.c_str(), root);
    uint32_t fs_flags = 0;
    THRD_setlasterror(HOST_ERROR_SUCCESS);
    if (!HOST_fsvolumeinfo(root, nullptr, nullptr, &fs_flags)) {
        copycut(buffer, length, full);
        return 0;
    }
    // On a volume that does not keep case, the path is brought to one upper-case form.
    if (!(fs_flags & HOST_FS_CASE_IS_PRESERVED)) std::transform(full.begin(), full.end(), full.begin(), toupper_ascii);
    if (!(fs_flags & HOST_FS_UNICODE_STORED_ON_DISK)) {
        HostFindData found;
        HostFind* find = HOST_findfirst(full.c_str(), &found);
        if (find != nullptr) {
            HOST_findclose(find);
            // For "C:\DATA\file.dat" the cut is at 7: "C:\DATA\" stays and the directory's own
            // spelling replaces the rest. A path ending in a backslash has no last component and
            // is kept, as is one whose new spelling would not fit.
            size_t cut = full.find_last_of('\\');
            std::string spelled = full.substr(0, cut + 1) + found.name;
            if (cut != std::string::npos && cut + 1 < full.size() && spelled.size() < length) full = spelled;
        }
    }
    copycut(buffer, length, full);
    return 1;
}

char pathdrive(const char* name, char* root)
{
    uint32_t bytes = PATHDRIVE_BYTES;
    char* full = static_cast<char*>(PAGE_alloc(&bytes));
    if (full == nullptr) return 0;
    std::string path;
    // A missing or unresolvable name falls back to the current directory, so the answer is then
    // the current drive.
    if (name == nullptr || !systemfullpath(name, &path)) path = HOST_fsgetcurrentdir();
    copycut(full, bytes, path);
    char local[RAW_PATH_BYTES];
    char* out = root != nullptr ? root : local;
    FILE_pathroot(full, out);
    PAGE_free(full);

    // Each bit of the drive mask stands for the root "X:\" of its letter.
    if (std::strlen(out) != 3 || out[1] != ':' || !issep(out[2])) return 0;
    uint32_t mask = alldrives();
    for (uint32_t bit = 0; bit < 26; bit++)
        if ((mask & (1u << bit)) && toupper_ascii(out[0]) == static_cast<char>('A' + bit))
            return static_cast<char>('A' + bit);
    return 0;
}

uint64_t diskfreebytes(const char* root)
{
    uint32_t sectors = 0, bytes = 0, free_clusters = 0;
    THRD_setlasterror(HOST_ERROR_SUCCESS);
    if (!HOST_fsdiskfree(root, &sectors, &bytes, &free_clusters, nullptr)) return 0;
    // Widened before multiplying, since 2000000 clusters of 8 sectors of 512 bytes already make
    // 8192000000, more than 32 bits hold.
    return static_cast<uint64_t>(free_clusters) * sectors * bytes;
}

uint32_t alldrives()
{
    return HOST_fsdrivemask();
}

int setdirectory(const char* path)
{
    THRD_setlasterror(HOST_ERROR_SUCCESS);
    // A null path is not passed on; it is reported as a failure with an empty name.
    if (path != nullptr && HOST_fssetcurrentdir(path)) return 1;
    APP_report("setdirectory - FAILED ON '%s'\n", path != nullptr ? path : "");
    return 0;
}

int getdirectory(char* buffer)
{
    if (buffer == nullptr) return 0;
    std::string current = HOST_fsgetcurrentdir();
    // The system answers the length, or the size needed when it does not fit.
    uint32_t length = current.size() < RAW_DIRECTORY_BYTES - 1 ? static_cast<uint32_t>(current.size())
                                                               : static_cast<uint32_t>(current.size() + 1);
    // The longest directory accepted has 510 characters: 511 is turned into a needed size of 512
    // and refused. A length of 0 means there was no directory to report.
    if (length == 0 || length >= RAW_DIRECTORY_BYTES) {
        buffer[0] = 0;
        APP_report("getdirectory - FAILED TO FETCH, OR WAS TOO LONG (%d CHAR).\n", length);
        return 0;
    }
    copycut(buffer, RAW_DIRECTORY_BYTES, current);
    return static_cast<int>(length);
}
