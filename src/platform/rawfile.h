// Raw files: one table of open files addressed by negative handles, read and
// written in pieces under the lock of the file's drive, through the system or
// through a memory view; and the path, drive and current-directory queries.
#pragma once

#include <cstdint>

// The one's complement of the table index: record 0 is handle -1.
using FileHandle = int32_t;

// Open flags of rawopen.
enum : uint32_t {
    RAW_READ = 0x001,
    RAW_WRITE = 0x002,
    RAW_SHAREREAD = 0x004,
    RAW_SHAREWRITE = 0x008,
    RAW_CREATE = 0x010,   // with RAW_TRUNCATE create or replace; alone create a new file
    RAW_TRUNCATE = 0x020, // alone: open an existing file and empty it
    RAW_NOBUFFER = 0x100,
    RAW_SEQUENTIAL = 0x200,
    RAW_WRITETHROUGH = 0x400,
    RAW_MAP = 0x800, // serve reads and writes from a view of the whole file
};

constexpr uint32_t RAW_DEFAULT_HANDLES = 64;
constexpr uint32_t RAW_DEFAULT_PIECE = 0x4000;
constexpr uint32_t RAW_FALLBACK_SECTOR = 2048;
constexpr uint32_t RAW_PATH_BYTES = 261;      // path buffers of the queries below
constexpr uint32_t RAW_DIRECTORY_BYTES = 512; // the buffer of getdirectory

// ---- the handle table --------------------------------------------------------

// Creates the table with count records (0 = 64), shutting down an existing one.
int rawinit(uint32_t count);
int rawtableready();
// Takes a free record (creating a table of 64 when there is none); its index,
// or the record count when every record is in use.
uint32_t rawtakeslot();
// Closes every open record and frees the table and the drive locks.
void rawshutdown();

// ---- files -------------------------------------------------------------------

// 1 with *out set, or 0 with *out = 0.  A piece request of 0 gives 16384,
// else it is rounded up to whole sectors of the file's drive.
int rawopen(const char* name, uint32_t flags, uint32_t piece, FileHandle* out);
// A read-only handle whose bytes are the memory block (a window, never grown).
int rawopenmemory(const void* base, int32_t size, uint32_t drive, uint32_t piece, FileHandle* out);
// Bytes moved from the handle's position, which advances.  A read stops at the
// end of the file; a failed system call gives 0.
int32_t rawread(FileHandle handle, void* destination, int32_t count);
// A file with a view never grows; one without grows as it is written.
int32_t rawwrite(FileHandle handle, const void* source, int32_t count);
// The position becomes the request clamped to 0..size.
int rawseek(FileHandle handle, int32_t position);
int32_t rawtell(FileHandle handle);
int rawinfo(FileHandle handle, uint32_t* flags, uint32_t* piece, int32_t* size);
// Sets the end of a file without a view to the position (clamped at 0) and
// moves there; the system's result.  A file with a view is unchanged: 0.
int rawtruncate(FileHandle handle, int32_t position);
int rawclose(FileHandle handle);
// 1 when a read was running: it stops before its next piece.
int rawstopread(FileHandle handle);
// Drive number (1..26, 0 for names on no drive), 0 for a bad handle.
uint32_t rawdrive(FileHandle handle);
uint8_t* rawview(FileHandle handle);
int rawlock(FileHandle handle);
int rawunlock(FileHandle handle);
int rawdelete(const char* name);

// ---- paths, drives and the current directory -----------------------------------

// The root of a path ("C:\", "\\server\share\") into out (RAW_PATH_BYTES).
void FILE_pathroot(const char* path, char* out);
// Upper-case drive letter of a name's full path (null: the current
// directory), 0 for archive names holding '|' and names on no drive.
char driveletter(const char* name);
// 1..26 for A..Z, 0 when there is no letter.
uint32_t drivenumber(const char* name);
// The full path with the directory's spelling of its last component; 0 when
// the path or its volume cannot be had (the name is copied then).
int fullpathname(const char* name, char* buffer, uint32_t length);
// The letter of the drive a name lies on and its root (into root,
// RAW_PATH_BYTES), or 0.
char pathdrive(const char* name, char* root);
uint64_t diskfreebytes(const char* root);
// Bit n set when drive 'A' + n exists.
uint32_t alldrives();
// Nonzero on success, 0 (reported) on failure.
int setdirectory(const char* path);
// The length of the current directory written into buffer
// (RAW_DIRECTORY_BYTES), 0 (reported) on failure.
int getdirectory(char* buffer);
