// Host file system: the drive table, full paths, the current directory and
// the translation of kernel names into host paths.
#include "host/hostfs_internal.h"

#include "host/settings.h"
#include "host/thread.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace hostfs {
namespace {

// Everything here is read and written under state_lock(). `current` starts with a drive letter and
// colon and has no trailing backslash unless it is a root such as "C:\"; HOST_fsremovedir's
// comparison relies on that.
struct State {
    bool ready = false;
    std::map<char, HostDriveInfo> drives;
    std::string current; // full path of the current directory
};

State& state()
{
    static State s;
    return s;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Drive C is rooted at "/", so a host path maps straight across: "/home/x" becomes "C:\home\x",
// and an empty path becomes "C:\".
std::string host_to_kernel(const std::string& host)
{
    std::string out = "C:";
    for (char c : host)
        out += (c == '/') ? '\\' : c;
    if (out.size() == 2) out += '\\';
    return out;
}

// Falls back to the root when the folder cannot be read or its path does not fit the buffer.
std::string working_folder()
{
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
    return buffer.data();
}

bool full_path_locked(State& s, const char* name, std::string* out);

// Builds the table from the settings; the state lock is held.
void reset_locked(State& s)
{
    const HostSettings& settings = HOST_settings();
    // Drives added with HOST_fsadddrive are dropped too; only C and D exist after a reset.
    s.drives.clear();

    HostDriveInfo c;
    c.letter = 'C';
    c.type = HOST_DRIVE_FIXED;
    c.root = "/";
    c.serial = 0x1C0DE001;
    s.drives['C'] = c;

    HostDriveInfo d;
    d.letter = 'D';
    d.type = HOST_DRIVE_CDROM;
    // May be empty. The drive is then still listed, but resolve() reports it as not ready.
    d.root = settings.disc;
    d.label = settings.disc_label;
    // Without a configured label the disc folder's own name is used: "/media/disc/" is trimmed to
    // "/media/disc" and gives "disc".
    if (d.label.empty() && !d.root.empty()) {
        std::string trimmed = d.root;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        d.label = trimmed.substr(trimmed.find_last_of('/') + 1);
    }
    d.serial = 0x1C0DE002;
    d.read_only = true;
    s.drives['D'] = d;

    std::string home = settings.home.empty() ? working_folder() : settings.home;
    // Must be set before full_path_locked runs, because a relative home becomes a drive-relative
    // name such as "C:games" and is completed from the current directory. It also remains the
    // answer if that call fails.
    s.current = "C:\\";
    std::string full;
    if (full_path_locked(s, host_to_kernel(home).c_str(), &full)) {
        while (full.size() > 3 && full.back() == '\\')
            full.pop_back();
        s.current = full;
    }
    s.ready = true;
}

// Builds the table on first use. Functions that change the state go through it as well; otherwise
// the first later lookup would rebuild the table and lose their change.
State& ready_state()
{
    State& s = state();
    if (!s.ready) reset_locked(s);
    return s;
}

// A full path taken apart: "C:" or "\\server\share", and the components.
struct Split {
    std::string root;
    std::vector<std::string> parts;
    bool trailing = false;
};

bool is_sep(char c)
{
    return c == '\\' || c == '/';
}

// Works on the text alone, without looking at the disk. "a\.\b\..\c. " adds "a" and "c": "." is
// skipped, ".." removes "b", and the trailing dot and space are cut. A ".." with nothing left to
// remove is ignored, so a path cannot climb above its root.
void push_components(Split& split, std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && !is_sep(text[j]))
            j++;
        std::string part(text.substr(i, j - i));
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!split.parts.empty()) split.parts.pop_back();
            continue;
        }
        // The kernel drops trailing dots and spaces; a name of only dots
        // stays where it is.
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.pop_back();
        if (!part.empty()) split.parts.push_back(part);
    }
}

// Splits a full path that is known to be well formed.
Split split_full(const std::string& full)
{
    Split split;
    if (full.size() >= 2 && is_sep(full[0]) && is_sep(full[1])) {
        size_t server_end = full.find('\\', 2);
        size_t share_end = server_end == std::string::npos ? std::string::npos : full.find('\\', server_end + 1);
        // Without a second separator share_end is npos and the whole text becomes the root,
        // leaving no components.
        split.root = full.substr(0, share_end);
        if (share_end != std::string::npos) push_components(split, std::string_view(full).substr(share_end));
    } else {
        split.root = full.substr(0, 2);
        push_components(split, std::string_view(full).substr(2));
    }
    return split;
}

// Reads a server root "\\server\share" off the front of a name; returns the
// characters it used.
size_t take_server_root(std::string_view name, std::string* root)
{
    // Skips the two leading separators, then copies at most two fields, writing backslashes
    // whichever separator was used. It stops in front of the separator after the share, so
    // "//srv/share/x" gives the root "\\srv\share" and leaves "/x".
    size_t i = 2;
    std::string out = "\\\\";
    for (int field = 0; field < 2 && i < name.size(); field++) {
        size_t j = i;
        while (j < name.size() && !is_sep(name[j]))
            j++;
        if (field == 1) out += '\\';
        out += name.substr(i, j - i);
        i = j;
        if (field == 0 && i < name.size()) i++;
    }
    *root = out;
    return i;
}

// Handles four forms: server names, names with a drive, names starting at the root, and relative
// names. With "C:\games" current, "save" gives "C:\games\save", "\save" gives "C:\save", "C:save"
// gives "C:\games\save" and "D:save" gives "D:\save". The caller holds the state lock, and *out is
// written only on success.
bool full_path_locked(State& s, const char* name, std::string* out)
{
    if (name == nullptr || name[0] == 0) return fail(HOST_ERROR_INVALID_NAME);
    std::string_view text(name);
    Split split;
    std::string_view rest;
    if (text.size() >= 2 && is_sep(text[0]) && is_sep(text[1])) {
        size_t used = take_server_root(text, &split.root);
        rest = text.substr(used);
    } else if (text.size() >= 2 && is_letter(text[0]) && text[1] == ':') {
        char letter = upper(text[0]);
        split.root = std::string(1, letter) + ":";
        rest = text.substr(2);
        if (rest.empty() || !is_sep(rest[0])) {
            // Drive-relative: the current directory when it lies on that
            // drive, else the drive's root.
            if (upper(s.current[0]) == letter && s.current[1] == ':') split = split_full(s.current);
        }
    } else {
        split = split_full(s.current);
        // A leading separator keeps the current drive but starts again from its root.
        if (is_sep(text[0])) split.parts.clear();
        rest = text;
    }
    push_components(split, rest);
    split.trailing = !rest.empty() && is_sep(rest.back());

    std::string full = split.root;
    for (const std::string& part : split.parts)
        full += "\\" + part;
    // A bare root needs its backslash, since "C:" alone would mean the current directory on C.
    if (split.parts.empty() || split.trailing) full += "\\";
    if (full.size() >= HOST_MAX_PATH) return fail(HOST_ERROR_FILENAME_EXCED_RANGE);
    *out = full;
    return true;
}

// The host spelling of one component in dir, or "" when there is none.
std::string find_component(const std::string& dir, const std::string& part)
{
    struct stat st;
    std::string exact = host_join(dir, part);
    // An exact spelling wins and avoids the folder scan. lstat makes a link count as existing even
    // when its target does not.
    if (::lstat(exact.c_str(), &st) == 0) return part;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return "";
    std::string best;
    while (struct dirent* e = ::readdir(d)) {
        std::string_view n(e->d_name);
        // readdir has no fixed order, so among names differing only in case the smallest by bytes
        // is chosen. For "readme", "README" is preferred to "Readme".
        if (iequal(n, part) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
    return best;
}

} // namespace

// Not recursive: resolve() and the public drive functions take it themselves, so none of them may
// be called while it is held.
std::mutex& state_lock()
{
    static std::mutex m;
    return m;
}

// Always returns false, so a bool function can set the error and leave in one statement.
bool fail(uint32_t code)
{
    HOST_setlasterror(code);
    return false;
}

namespace {

// The system's own reason for the thread's last failure that came from it,
// and the kernel error it was given as.
thread_local int lasterrno = 0;
thread_local uint32_t lasterrnocode = HOST_ERROR_SUCCESS;

// Several host reasons fold into one kernel error, for example EACCES and EROFS both into
// ACCESS_DENIED. Anything not listed becomes GEN_FAILURE.
uint32_t code_of_errno(int err)
{
    switch (err) {
    case ENOENT:
        return HOST_ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return HOST_ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return HOST_ERROR_ACCESS_DENIED;
    case EEXIST:
        return HOST_ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return HOST_ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return HOST_ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
        return HOST_ERROR_NOT_ENOUGH_MEMORY;
    case ENOTEMPTY:
        return HOST_ERROR_DIR_NOT_EMPTY;
    case EBADF:
        return HOST_ERROR_INVALID_HANDLE;
    case EINVAL:
        return HOST_ERROR_INVALID_PARAMETER;
    default:
        return HOST_ERROR_GEN_FAILURE;
    }
}

} // namespace

// Records both the host reason and the code it became, for HOST_fsfailure to match later. It does
// not set the thread's error; callers pass the result to fail().
uint32_t error_from_errno(int err)
{
    lasterrno = err;
    lasterrnocode = code_of_errno(err);
    return lasterrnocode;
}

// Avoids a doubled slash when the folder is "/" or was configured with one at its end.
std::string host_join(const std::string& dir, const std::string& name)
{
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Only ASCII letters fold. Bytes compare as unsigned, so those above 127 sort after ASCII, and a
// name that is a prefix of another comes first.
int icompare(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        char x = upper(a[i]);
        char y = upper(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Separators are not checked, because names from resolve() are already split at them. An empty
// component passes.
bool valid_component(std::string_view component, bool wildcards)
{
    for (char c : component) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == ':') return false;
        if (!wildcards && (c == '*' || c == '?')) return false;
    }
    return true;
}

bool resolve(const char* name, bool wildcard_last, Resolved* out)
{
    {
        std::lock_guard<std::mutex> guard(state_lock());
        State& s = ready_state();
        if (!full_path_locked(s, name, &out->full)) return false;
        // Server names are well-formed full paths, so full_path_locked accepts them, but no drive
        // stands behind them.
        if (out->full[0] == '\\') return fail(HOST_ERROR_BAD_NETPATH);
        auto it = s.drives.find(out->full[0]);
        if (it == s.drives.end()) return fail(HOST_ERROR_PATH_NOT_FOUND);
        // A copy, so the folder scans below run without the lock and are unaffected by changes to
        // the drive table.
        out->drive = it->second;
    }
    if (out->drive.root.empty()) return fail(HOST_ERROR_NOT_READY);

    Split split = split_full(out->full);
    out->trailing = split.trailing;
    out->components = split.parts.size();
    out->missing = NONE;
    std::string host = out->drive.root;
    for (size_t i = 0; i < split.parts.size(); i++) {
        bool last = i + 1 == split.parts.size();
        // Checked for every component, even after a missing one, so a bad name is reported as
        // invalid rather than not found. Wildcards are allowed in the last component only.
        if (!valid_component(split.parts[i], wildcard_last && last)) return fail(HOST_ERROR_INVALID_NAME);
        std::string spelled;
        // Each component is looked up in the folder built so far, taking on the host's spelling as
        // it goes. Lookup stops at the first missing one, since nothing can exist below it.
        if (out->missing == NONE && !(wildcard_last && last)) spelled = find_component(host, split.parts[i]);
        if (spelled.empty()) {
            if (out->missing == NONE && !(wildcard_last && last)) out->missing = i;
            // Missing parts keep the caller's spelling, so the result can be used to create them.
            // For "C:\a\b\c" where only "/a" exists, missing is 1 and the host path is "/a/b/c".
            spelled = split.parts[i];
        }
        host = host_join(host, spelled);
    }
    out->host = host;
    return true;
}

} // namespace hostfs

// Prefers the host's own message while the thread's error equals the code that the recorded errno
// gave. That keeps details the kernel codes merge, such as a read-only file system reported as
// ACCESS_DENIED. Other codes get the fixed texts below.
std::string HOST_fsfailure()
{
    const uint32_t code = HOST_lasterror();
    if (hostfs::lasterrno != 0 && code == hostfs::lasterrnocode)
        return std::generic_category().message(hostfs::lasterrno);
    switch (code) {
    case HOST_ERROR_FILE_NOT_FOUND:
        return "No such file";
    case HOST_ERROR_PATH_NOT_FOUND:
        return "No such folder";
    case HOST_ERROR_ACCESS_DENIED:
        return "Access denied";
    case HOST_ERROR_WRITE_PROTECT:
        return "The drive is write-protected";
    case HOST_ERROR_DISK_FULL:
        return "The drive is full";
    case HOST_ERROR_INVALID_NAME:
        return "Invalid name";
    default:
        return "Error " + std::to_string(code);
    }
}

using namespace hostfs;

// Replaces a drive that already has the letter. A letter outside A to Z returns false without
// setting an error.
bool HOST_fsadddrive(const HostDriveInfo& drive)
{
    char letter = upper(drive.letter);
    if (letter < 'A' || letter > 'Z') return false;
    std::lock_guard<std::mutex> guard(state_lock());
    State& s = ready_state();
    HostDriveInfo copy = drive;
    copy.letter = letter;
    // Forced whatever the caller passed, so write attempts on a CD-ROM drive are refused by the
    // functions that check read_only.
    if (copy.type == HOST_DRIVE_CDROM) copy.read_only = true;
    s.drives[letter] = copy;
    return true;
}

bool HOST_fsremovedrive(char letter)
{
    std::lock_guard<std::mutex> guard(state_lock());
    return ready_state().drives.erase(upper(letter)) > 0;
}

bool HOST_fsdrive(char letter, HostDriveInfo* out)
{
    std::lock_guard<std::mutex> guard(state_lock());
    State& s = ready_state();
    auto it = s.drives.find(upper(letter));
    if (it == s.drives.end()) return false;
    if (out != nullptr) *out = it->second;
    return true;
}

// Also false for a drive that exists but has no medium, since it has no root to give.
bool HOST_fsdriverootpath(char letter, std::string* host_root)
{
    HostDriveInfo drive;
    if (!HOST_fsdrive(letter, &drive) || drive.root.empty()) return false;
    if (host_root != nullptr) *host_root = drive.root;
    return true;
}

void HOST_fsreset()
{
    std::lock_guard<std::mutex> guard(state_lock());
    // Calls state() rather than ready_state(), which would build the table twice on first use.
    reset_locked(state());
}

// Bit 0 is A, so the default drives C and D give 4 + 8 = 12. A drive with no medium is counted
// too.
uint32_t HOST_fsdrivemask()
{
    std::lock_guard<std::mutex> guard(state_lock());
    uint32_t mask = 0;
    for (const auto& [letter, drive] : ready_state().drives)
        mask |= 1u << (letter - 'A');
    return mask;
}

namespace {

// The drive of a root path such as "C:\" (null: the current drive).
bool root_drive(const char* root, HostDriveInfo* out)
{
    char letter;
    {
        // Released before HOST_fsdrive below, which takes the same lock again and would otherwise
        // deadlock.
        std::lock_guard<std::mutex> guard(state_lock());
        letter = ready_state().current[0];
    }
    if (root != nullptr) {
        // Only the letter and colon are examined; whatever follows them is ignored.
        if (!is_letter(root[0]) || root[1] != ':') return fail(HOST_ERROR_INVALID_DRIVE);
        letter = root[0];
    }
    if (!HOST_fsdrive(letter, out)) return fail(HOST_ERROR_INVALID_DRIVE);
    return true;
}

} // namespace

// Works without a medium, unlike the volume and free-space queries, because the type belongs to
// the drive.
uint32_t HOST_fsdrivetype(const char* root)
{
    HostDriveInfo drive;
    if (!root_drive(root, &drive)) return HOST_DRIVE_NO_ROOT_DIR;
    return drive.type;
}

bool HOST_fsvolumeinfo(const char* root, std::string* label, uint32_t* serial, uint32_t* fs_flags)
{
    HostDriveInfo drive;
    if (!root_drive(root, &drive)) return false;
    if (drive.root.empty()) return fail(HOST_ERROR_NOT_READY);
    if (label != nullptr) *label = drive.label;
    if (serial != nullptr) *serial = drive.serial;
    if (fs_flags != nullptr) *fs_flags = drive.fs_flags;
    return true;
}

bool HOST_fsdiskfree(const char* root, uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector,
                     uint32_t* free_clusters, uint32_t* total_clusters)
{
    HostDriveInfo drive;
    if (!root_drive(root, &drive)) return false;
    if (drive.root.empty()) return fail(HOST_ERROR_NOT_READY);
    // A configured sector size wins; otherwise 2048 for CD-ROM drives and 512 for the rest. One
    // cluster is always one sector here, so the cluster counts below are sector counts.
    uint32_t sector = drive.sector_size != 0 ? drive.sector_size : (drive.type == HOST_DRIVE_CDROM ? 2048 : 512);
    uint64_t free_bytes = drive.free_bytes;
    uint64_t total_bytes = drive.total_bytes;
    // The host is asked only if at least one figure is left to it; the other keeps its configured
    // value.
    if (free_bytes == HOST_FREE_FROM_HOST || total_bytes == HOST_FREE_FROM_HOST) {
        // The fixed drive's space is that of the program folder, where the
        // game writes; a disc has none free.
        std::string where = drive.root;
        if (drive.letter == 'C') {
            const HostSettings& settings = HOST_settings();
            where = settings.home.empty() ? working_folder() : settings.home;
        }
        struct statvfs vfs;
        if (::statvfs(where.c_str(), &vfs) != 0) return fail(error_from_errno(errno));
        if (free_bytes == HOST_FREE_FROM_HOST)
            free_bytes = drive.read_only ? 0 : static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
        if (total_bytes == HOST_FREE_FROM_HOST) total_bytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    }
    auto clusters = [sector](uint64_t bytes) {
        // Clamped to 32 bits instead of wrapping: 4 TiB in 512-byte sectors is 8589934592 and is
        // reported as 4294967295.
        return static_cast<uint32_t>(std::min<uint64_t>(bytes / sector, 0xFFFFFFFFu));
    };
    if (sectors_per_cluster != nullptr) *sectors_per_cluster = 1;
    if (bytes_per_sector != nullptr) *bytes_per_sector = sector;
    if (free_clusters != nullptr) *free_clusters = clusters(free_bytes);
    if (total_clusters != nullptr) *total_clusters = clusters(total_bytes);
    return true;
}

// Purely textual: neither the file nor the drive has to exist, and server names are accepted.
bool HOST_fsfullpath(const char* name, std::string* out)
{
    std::lock_guard<std::mutex> guard(state_lock());
    return full_path_locked(ready_state(), name, out);
}

// Succeeds even when parts of the path do not exist; the host path then ends in the caller's
// spelling. Success is therefore no proof that the file is there.
bool HOST_fsresolve(const char* name, std::string* host_path)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    if (host_path != nullptr) *host_path = r.host;
    return true;
}

std::string HOST_fsgetcurrentdir()
{
    std::lock_guard<std::mutex> guard(state_lock());
    return ready_state().current;
}

// The folder must exist at the time of the call. The lock is taken only for the final assignment,
// since resolve() needs it before that.
bool HOST_fssetcurrentdir(const char* name)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    struct stat st;
    if (r.missing != NONE || ::stat(r.host.c_str(), &st) != 0)
        return fail(r.missing + 1 < r.components ? HOST_ERROR_PATH_NOT_FOUND : HOST_ERROR_FILE_NOT_FOUND);
    if (!S_ISDIR(st.st_mode)) return fail(HOST_ERROR_INVALID_NAME);
    std::string full = r.full;
    // Keeps the stored form without a trailing backslash; "C:\" has 3 characters and must keep its
    // own.
    if (full.size() > 3 && full.back() == '\\') full.pop_back();
    std::lock_guard<std::mutex> guard(state_lock());
    ready_state().current = full;
    return true;
}

// Creates one level only. Every parent must exist already, and an existing file of that name
// counts as ALREADY_EXISTS just like a folder.
bool HOST_fscreatedir(const char* name)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    if (r.drive.read_only) return fail(HOST_ERROR_ACCESS_DENIED);
    if (r.components == 0) return fail(HOST_ERROR_ACCESS_DENIED);
    if (r.missing == NONE) return fail(HOST_ERROR_ALREADY_EXISTS);
    if (r.missing + 1 < r.components) return fail(HOST_ERROR_PATH_NOT_FOUND);
    if (::mkdir(r.host.c_str(), 0777) != 0) return fail(error_from_errno(errno));
    return true;
}

// Refuses a drive's root, the current directory and any folder above it; the host's rmdir then
// refuses one that is not empty.
bool HOST_fsremovedir(const char* name)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    if (r.drive.read_only || r.components == 0) return fail(HOST_ERROR_ACCESS_DENIED);
    if (r.missing != NONE)
        return fail(r.missing + 1 < r.components ? HOST_ERROR_PATH_NOT_FOUND : HOST_ERROR_FILE_NOT_FOUND);
    {
        std::lock_guard<std::mutex> guard(state_lock());
        const std::string& current = ready_state().current;
        std::string full = r.full.back() == '\\' ? r.full.substr(0, r.full.size() - 1) : r.full;
        // Compares whole components, ignoring case. With "C:\games\save" current, "C:\Games" is
        // refused because a backslash follows the match; with "C:\games" current, "C:\game" is not
        // held back, since the next character is 's'.
        if (iequal(current.substr(0, full.size()), full) &&
            (current.size() == full.size() || current[full.size()] == '\\'))
            return fail(HOST_ERROR_SHARING_VIOLATION); // the kernel keeps the current directory open
    }
    // ENOTDIR means the name is a file here, so it gets INVALID_NAME instead of the usual
    // PATH_NOT_FOUND.
    if (::rmdir(r.host.c_str()) != 0) return fail(errno == ENOTDIR ? HOST_ERROR_INVALID_NAME : error_from_errno(errno));
    return true;
}
