// The host file system: the kernel's file, directory, volume and drive calls
// over the host's folders.  Names are the kernel's ("C:\dir\file", '/' or '\',
// drive letters, "." and ".."); every component is looked up ignoring case,
// as the data and the code spell names differently.  Drives come from a
// table: C: is the host's root folder, D: a CD-ROM drive holding the disc
// folder (PIGSKIN_DISC), and tests add drives of their own.  Failures set the
// kernel's error codes (HOST_lasterror) so callers read them as they would.
#pragma once

#include "host/errors.h"

#include <cstdint>
#include <string>

// The longest full path, terminator included.
constexpr uint32_t HOST_MAX_PATH = 260;

// ---- drives -------------------------------------------------------------------

constexpr uint32_t HOST_DRIVE_UNKNOWN = 0;
constexpr uint32_t HOST_DRIVE_NO_ROOT_DIR = 1;
constexpr uint32_t HOST_DRIVE_REMOVABLE = 2;
constexpr uint32_t HOST_DRIVE_FIXED = 3;
constexpr uint32_t HOST_DRIVE_REMOTE = 4;
constexpr uint32_t HOST_DRIVE_CDROM = 5;
constexpr uint32_t HOST_DRIVE_RAMDISK = 6;

// Volume flags as the volume query gives them.
constexpr uint32_t HOST_FS_CASE_SENSITIVE = 0x1;
constexpr uint32_t HOST_FS_CASE_IS_PRESERVED = 0x2;
constexpr uint32_t HOST_FS_UNICODE_STORED_ON_DISK = 0x4;

constexpr uint64_t HOST_FREE_FROM_HOST = ~0ull; // free space: ask the host's file system

struct HostDriveInfo {
    char letter = 0;                  // 'A'..'Z'
    uint32_t type = HOST_DRIVE_FIXED; // HOST_DRIVE_*
    std::string root;                 // host folder; empty: no medium in the drive
    std::string label;                // volume label
    uint32_t serial = 0;              // volume serial number
    uint32_t fs_flags = HOST_FS_CASE_IS_PRESERVED;
    uint32_t sector_size = 0; // bytes per sector; 0: 2048 on a CD-ROM drive, else 512
    uint64_t free_bytes = HOST_FREE_FROM_HOST;
    uint64_t total_bytes = HOST_FREE_FROM_HOST;
    bool read_only = false; // a CD-ROM drive is always read-only
};

// Adds a drive, replacing one with the same letter (a lower-case letter counts
// as upper case); false for a letter outside A..Z.
bool HOST_fsadddrive(const HostDriveInfo& drive);
bool HOST_fsremovedrive(char letter);
// The drive with that letter; false when there is none.
bool HOST_fsdrive(char letter, HostDriveInfo* out);
// The host folder of a drive's root; false when the drive does not exist or
// has no medium.  The crash log asks this for drive S:.
bool HOST_fsdriverootpath(char letter, std::string* host_root);
// Rebuilds the drive table from the settings and makes the program folder
// (PIGSKIN_HOME, or the host's working folder when none is set) the current
// directory.  The first call of any function here does this by itself.
void HOST_fsreset();

// Bit n set when drive 'A' + n exists (GetLogicalDrives).
uint32_t HOST_fsdrivemask();
// Type of the drive of a root such as "C:\" (null: the current drive);
// HOST_DRIVE_NO_ROOT_DIR when there is no such drive.
uint32_t HOST_fsdrivetype(const char* root);
// Volume label, serial and flags of the drive of a root; false (and the error)
// when there is no such drive or it has no medium.
bool HOST_fsvolumeinfo(const char* root, std::string* label, uint32_t* serial, uint32_t* fs_flags);
// Free and total space of the drive of a root in the kernel's terms: sectors
// per cluster (always 1), bytes per sector, free and total clusters (at most
// 0xFFFFFFFF each).  Any out pointer may be null.
bool HOST_fsdiskfree(const char* root, uint32_t* sectors_per_cluster, uint32_t* bytes_per_sector,
                     uint32_t* free_clusters, uint32_t* total_clusters);

// ---- paths and the current directory ----------------------------------------

// The full path of a name (GetFullPathName): separators become '\', "." and
// ".." are resolved, a relative name is taken from the current directory, a
// rooted one from the current drive, a drive-relative one ("C:dir") from that
// drive's current directory (the drive's root unless it is the current
// drive); a trailing separator is kept.  False (with the error) for an empty
// or invalid name or a result of HOST_MAX_PATH characters or more.
bool HOST_fsfullpath(const char* name, std::string* out);
// The host path of a name: its full path through the drive table, each
// existing component spelled as the host spells it (an exact match first,
// else the first match ignoring case in sorted order); components that do
// not exist keep the given spelling.  False (with the error) for names on no
// drive (a server path: HOST_ERROR_BAD_NETPATH), on a missing drive or one
// with no medium.
bool HOST_fsresolve(const char* name, std::string* host_path);

// The current directory as a full path ("C:\dir", "C:\" at a root).
std::string HOST_fsgetcurrentdir();
// False (with the error) when the name is not an existing directory.
bool HOST_fssetcurrentdir(const char* name);

// Why the calling thread's last failed call failed, in words: the system's
// own reason ("Operation not permitted") when the failure came from it, else
// the meaning of the kernel error code.
std::string HOST_fsfailure();

bool HOST_fscreatedir(const char* name);
bool HOST_fsremovedir(const char* name);

// ---- files --------------------------------------------------------------------

constexpr uint32_t HOST_GENERIC_READ = 0x80000000u;
constexpr uint32_t HOST_GENERIC_WRITE = 0x40000000u;
constexpr uint32_t HOST_SHARE_READ = 0x1;
constexpr uint32_t HOST_SHARE_WRITE = 0x2;
constexpr uint32_t HOST_CREATE_NEW = 1;
constexpr uint32_t HOST_CREATE_ALWAYS = 2;
constexpr uint32_t HOST_OPEN_EXISTING = 3;
constexpr uint32_t HOST_OPEN_ALWAYS = 4;
constexpr uint32_t HOST_TRUNCATE_EXISTING = 5;
constexpr uint32_t HOST_FILE_ATTRIBUTE_READONLY = 0x1;
constexpr uint32_t HOST_FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t HOST_FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr uint32_t HOST_FILE_FLAG_WRITE_THROUGH = 0x80000000u;
constexpr uint32_t HOST_FILE_FLAG_NO_BUFFERING = 0x20000000u;
constexpr uint32_t HOST_FILE_FLAG_RANDOM_ACCESS = 0x10000000u;
constexpr uint32_t HOST_FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
constexpr uint32_t HOST_INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr uint32_t HOST_FILE_BEGIN = 0;
constexpr uint32_t HOST_FILE_CURRENT = 1;
constexpr uint32_t HOST_FILE_END = 2;

struct HostFile; // opaque; each handle has its own file pointer

// CreateFile: access (HOST_GENERIC_*), sharing (HOST_SHARE_*; an open that
// conflicts with a handle open on the same file fails with a sharing
// violation), disposition (HOST_CREATE_NEW .. HOST_TRUNCATE_EXISTING) and
// attributes with flags (hints only).  Only ordinary files open.  Null on
// failure with the error.
HostFile* HOST_fileopen(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags);
bool HOST_fileclose(HostFile* file);
// ReadFile: *got < count only at the end of the file.
bool HOST_fileread(HostFile* file, void* buffer, uint32_t count, uint32_t* got);
// WriteFile: the file grows as needed.
bool HOST_filewrite(HostFile* file, const void* buffer, uint32_t count, uint32_t* put);
// SetFilePointer; a position below 0 fails with HOST_ERROR_NEGATIVE_SEEK.
bool HOST_fileseek(HostFile* file, int64_t distance, uint32_t method, int64_t* position);
bool HOST_filesize(HostFile* file, int64_t* size);
// SetEndOfFile: the file ends at the file pointer.  A mapped file may not
// shrink (HOST_ERROR_USER_MAPPED_FILE).
bool HOST_filesetend(HostFile* file);

// DeleteFile: fails on a file that is open (sharing violation) or read-only.
bool HOST_filedelete(const char* name);
uint32_t HOST_filegetattributes(const char* name);
// Only the read-only attribute is kept; the others are accepted and ignored.
bool HOST_filesetattributes(const char* name, uint32_t attributes);

// ---- memory-mapped files --------------------------------------------------------

struct HostMapping; // opaque

// A mapping of the whole file (CreateFileMapping); an empty file cannot be
// mapped (HOST_ERROR_FILE_INVALID).  writable needs a file open for reading
// and writing.
HostMapping* HOST_mapcreate(HostFile* file, bool writable);
// A view of the whole mapping (MapViewOfFile), null on failure.  Writes through
// a writable view reach the file.
void* HOST_mapview(HostMapping* mapping, bool writable);
bool HOST_mapunview(void* view);
bool HOST_mapclose(HostMapping* mapping);

// ---- directory search ----------------------------------------------------------

struct HostFindData {
    std::string name; // as the host spells it
    uint32_t attributes = 0;
    uint64_t size = 0;
};

struct HostFind; // opaque

// FindFirstFile over "dir\pattern": the pattern matches names ignoring case,
// '*' any run of characters, '?' one character, a trailing ".*" also names
// without an extension.  A folder other than a drive's root first gives "."
// and ".."; the rest come in name order, ignoring case.  Null (with
// HOST_ERROR_FILE_NOT_FOUND or HOST_ERROR_PATH_NOT_FOUND) when nothing matches.
HostFind* HOST_findfirst(const char* pattern, HostFindData* out);
// False with HOST_ERROR_NO_MORE_FILES after the last match.
bool HOST_findnext(HostFind* find, HostFindData* out);
void HOST_findclose(HostFind* find);

// Whether the pattern matches the name by the rules above (tests, callers
// that filter names themselves).
bool HOST_fsmatch(const char* pattern, const char* name);
