// FILE_ operations: every file access is an operation queued on the device
// (drive) it concerns and carried out by that device's thread in priority
// order; callers poll, wait or hang a completion routine on it and collect
// the result with FILE_completeop.  Synchronous forms wrap the same requests.
// Entries of registered BIG archives open like files.
#pragma once

#include "platform/llist.h"
#include "platform/lqueue.h"
#include "platform/rawfile.h"

#include <cstdint>

constexpr uint32_t FILE_DEVICES = 32;
constexpr uint32_t FILE_DEFAULT_OPS = 64;
constexpr int32_t FILE_PIECE = 8192; // the most one synchronous piece moves
constexpr uint32_t FILE_NAME_CHARS = 260;

// Operation types.
constexpr uint32_t FILE_OPEN = 0;
constexpr uint32_t FILE_CLOSE = 1;
constexpr uint32_t FILE_READ = 2;
constexpr uint32_t FILE_WRITE = 3;
constexpr uint32_t FILE_SIZE = 4;
constexpr uint32_t FILE_TRUNCATE = 5;
constexpr uint32_t FILE_EXISTS = 6;
constexpr uint32_t FILE_DELETE = 7;
constexpr uint32_t FILE_MARKER = 8;
constexpr uint32_t FILE_REGISTERBIG = 9;
constexpr uint32_t FILE_UNREGISTERBIG = 10;

// Open modes of FILE_open.
constexpr uint32_t FILE_MODE_READ = 0x01;     // read only; registered archives are searched
constexpr uint32_t FILE_MODE_CREATE = 0x02;   // without READ: create a new file
constexpr uint32_t FILE_MODE_TRUNCATE = 0x04; // without READ: replace (with CREATE) or empty the file
constexpr uint32_t FILE_MODE_MAP = 0x08;
constexpr uint32_t FILE_MODE_NOBUFFER = 0x10;
constexpr uint32_t FILE_MODE_SEQUENTIAL = 0x20;

// Operation flags.
constexpr uint8_t FILEOP_OWNNAME = 0x01;
constexpr uint8_t FILEOP_CANCELLED = 0x02;
constexpr uint8_t FILEOP_ROUTINE = 0x04;
constexpr uint8_t FILEOP_CALLED = 0x08;

// Statuses (signed).
constexpr int32_t FILE_PENDING = 0;
constexpr int32_t FILE_DONE = 1;
constexpr int32_t FILE_CANCELLEDSTATUS = -1;
constexpr int32_t FILE_FAILED = -2;
constexpr int32_t FILE_UNKNOWN = -3;

// Called as routine (id, status, user data) when the operation is done.
using FileCompletion = void (*)(uint32_t id, int32_t status, void* user);
using FileAtomicRoutine = int32_t (*)(uint32_t priority, void* user);

struct FileOp {
    QueueLink link;
    uint32_t id; // device | serial << 5; 0 while in the pool
    uint32_t type;
    uint8_t flags;
    int8_t status;
    uint8_t priority; // 0 most urgent .. 255 least
    uint32_t error;
    FileHandle handle;
    void* user;
    FileCompletion routine;
    int32_t value; // open mode, file position, or a result
    int32_t count; // bytes asked then moved; new position of a truncate
    void* pointer; // name, buffer or archive record
};

struct BigArchiveRecord {
    ListNode link;
    int32_t id; // -1 for the first registration, then -2, -3, ...
    uint32_t drive;
    FileHandle handle;
    uint8_t* view;
    char name[FILE_NAME_CHARS];
    int32_t size;    // bytes of the view
    uint8_t leaving; // an unregistration is on its way
};

// ---- start and stop ----------------------------------------------------------

int FILE_init(uint32_t handles, uint32_t ops);
void FILE_shutdown();
void FILE_startdevice(uint32_t device);

// ---- building and queueing ---------------------------------------------------

FileOp* FILE_allocateop(uint32_t type, uint32_t priority, void* user, uint32_t device);
uint32_t FILE_queueop(FileOp* op);
void FILE_copyname(FileOp* op, const char* name);
uint32_t FILE_opkey(const QueueLink* node, uintptr_t user);

// ---- requests: the operation id, 0 when none could be queued -------------------

uint32_t FILE_open(const char* name, uint32_t mode, uint32_t priority, void* user);
uint32_t FILE_exists(const char* name, uint32_t priority, void* user);
uint32_t FILE_delete(const char* name, uint32_t priority, void* user);
uint32_t FILE_close(FileHandle handle, uint32_t priority, void* user);
uint32_t FILE_size(FileHandle handle, uint32_t priority, void* user);
uint32_t FILE_truncate(FileHandle handle, int32_t position, uint32_t priority, void* user);
uint32_t FILE_read(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority, void* user);
uint32_t FILE_write(FileHandle handle, int32_t position, const void* buffer, int32_t count, uint32_t priority,
                    void* user);
uint32_t FILE_marker(uint32_t device, uint32_t priority, void* user);
uint32_t FILE_registerbig(const char* name, uint32_t priority, void* user);
uint32_t FILE_unregisterbig(int32_t archive, uint32_t priority, void* user);

// ---- observing and finishing ---------------------------------------------------

int32_t FILE_status(uint32_t id);
// The system error of a finished operation (0 while it is not done).
uint32_t FILE_error(uint32_t id);
void* FILE_userdata(uint32_t id);
uint32_t FILE_opdevice(uint32_t id);
int32_t FILE_wait(uint32_t id);
void FILE_callbackop(uint32_t id, FileCompletion routine);
int32_t FILE_completeop(uint32_t id);
uint32_t FILE_setoppriority(uint32_t id, uint32_t priority);
void FILE_cancel(uint32_t id);
int32_t FILE_atomic(FileAtomicRoutine routine, uint32_t device, uint32_t priority, void* user);

// ---- synchronous forms ---------------------------------------------------------

int FILE_opensync(const char* name, uint32_t mode, uint32_t priority, FileHandle* out);
int FILE_closesync(FileHandle handle, uint32_t priority);
int32_t FILE_sizesync(FileHandle handle, uint32_t priority);
int FILE_truncatesync(FileHandle handle, int32_t position, uint32_t priority);
int FILE_existssync(const char* name, uint32_t priority);
int FILE_deletesync(const char* name, uint32_t priority);
int FILE_registerbigsync(const char* name, uint32_t priority, int32_t* archive);
int FILE_unregisterbigsync(int32_t archive, uint32_t priority);

using FilePieceRequest = uint32_t (*)(FileHandle handle, int32_t position, void* buffer, int32_t count,
                                      uint32_t priority, void* user);
int32_t FILE_readsync(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority);
int32_t FILE_writesync(FileHandle handle, int32_t position, const void* buffer, int32_t count, uint32_t priority);
int32_t FILE_piecesync(FilePieceRequest request, FileHandle handle, int32_t position, void* buffer, int32_t count,
                       uint32_t priority);

// ---- archives and the raw layer's queries ----------------------------------------

// Opens a name on disk, or an entry of a registered archive ("archive|entry",
// or any entry name when search is set); the handle or 0.
FileHandle FILE_openpath(const char* name, uint32_t rawflags, int search);
// The raw flags of an open mode.
uint32_t FILE_modeflags(uint32_t mode);

int FILE_fullpathname(const char* name, char* buffer);
int FILE_setdirectory(const char* path);
int FILE_getdirectory(char* buffer);
uint32_t FILE_drivenumber(const char* name);
uint32_t FILE_handledrive(FileHandle handle);
uint8_t* FILE_handleview(FileHandle handle);

// Sets a started device's next serial (tests of the serial's wrap).
void FILE_setdeviceserial(uint32_t device, uint32_t serial);
