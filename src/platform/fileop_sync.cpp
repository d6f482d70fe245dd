// FILE_ synchronous forms: queue, wait, complete; long transfers go in pieces
// of FILE_PIECE bytes, each piece issued by the completion of the one before;
// and the pass-throughs to the raw layer's queries.
#include "platform/fileop_internal.h"

#include <algorithm>

namespace {

// The state of one piecewise transfer, in the caller's frame.  The device
// thread advances it from the completion routine while the caller waits.
struct PieceContext {
    uint32_t priority;
    FileHandle handle;
    int32_t position;
    std::atomic<int32_t> remaining;
    std::atomic<int32_t> total;
    int32_t piece;
    uint8_t* buffer;
    FilePieceRequest request;
    std::atomic<uint32_t> current;
};

void FILE_piecedone(uint32_t id, int32_t status, void* user);

// Issues the next piece and hangs the completion on it; false when no
// request could be queued.
bool issue(PieceContext* context)
{
    context->piece = std::min(context->remaining.load(), FILE_PIECE);
    uint32_t id = context->request(context->handle, context->position, context->buffer, context->piece,
                                   context->priority, context);
    if (id == 0) return false;
    context->current = id;
    FILE_callbackop(id, FILE_piecedone);
    return true;
}

void FILE_piecedone(uint32_t id, int32_t status, void* user)
{
    PieceContext* context = static_cast<PieceContext*>(user);
    int32_t n = FILE_completeop(id);
    context->current = 0;
    if (status != FILE_DONE) {
        context->remaining = 0;
        return;
    }
    context->position += n;
    context->total += n;
    context->buffer += n;
    int32_t left = n < context->piece ? 0 : context->remaining - n;
    // Storing 0 in remaining is the last touch of the context: the caller
    // may return once it sees nothing remaining and no piece outstanding.
    if (left <= 0) {
        context->remaining = 0;
        return;
    }
    context->remaining = left;
    if (!issue(context)) context->remaining = 0;
}

uint32_t readrequest(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority, void* user)
{
    return FILE_read(handle, position, buffer, count, priority, user);
}

uint32_t writerequest(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority, void* user)
{
    return FILE_write(handle, position, buffer, count, priority, user);
}

// Waits for an operation and completes it; false when it was not queued.
bool finish(uint32_t id, int32_t* status, int32_t* result)
{
    if (id == 0) return false;
    *status = FILE_wait(id);
    *result = FILE_completeop(id);
    return true;
}

} // namespace

int32_t FILE_piecesync(FilePieceRequest request, FileHandle handle, int32_t position, void* buffer, int32_t count,
                       uint32_t priority)
{
    if (count <= 0 || request == nullptr) return 0;
    PieceContext context;
    context.priority = priority;
    context.handle = handle;
    context.position = position;
    context.remaining = count;
    context.total = 0;
    context.buffer = static_cast<uint8_t*>(buffer);
    context.request = request;
    context.current = 0;
    if (!issue(&context)) return 0;
    while (context.remaining != 0 || context.current != 0) {
        uint32_t id = context.current;
        if (id != 0)
            FILE_wait(id);
        else
            THRD_sleep(0); // the next piece is being issued
    }
    return context.total;
}

int32_t FILE_readsync(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority)
{
    return FILE_piecesync(readrequest, handle, position, buffer, count, priority);
}

int32_t FILE_writesync(FileHandle handle, int32_t position, const void* buffer, int32_t count, uint32_t priority)
{
    return FILE_piecesync(writerequest, handle, position, const_cast<void*>(buffer), count, priority);
}

int FILE_opensync(const char* name, uint32_t mode, uint32_t priority, FileHandle* out)
{
    int32_t status = 0, result = 0;
    if (out != nullptr) *out = 0;
    if (!finish(FILE_open(name, mode, priority, nullptr), &status, &result)) return 0;
    if (status != FILE_DONE) return 0;
    if (out != nullptr) *out = result;
    return 1;
}

int FILE_closesync(FileHandle handle, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_close(handle, priority, nullptr), &status, &result) ? result : 0;
}

int32_t FILE_sizesync(FileHandle handle, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_size(handle, priority, nullptr), &status, &result) ? result : 0;
}

int FILE_truncatesync(FileHandle handle, int32_t position, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_truncate(handle, position, priority, nullptr), &status, &result) ? result : 0;
}

int FILE_existssync(const char* name, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_exists(name, priority, nullptr), &status, &result) ? result : 0;
}

int FILE_deletesync(const char* name, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_delete(name, priority, nullptr), &status, &result) ? result : 0;
}

int FILE_registerbigsync(const char* name, uint32_t priority, int32_t* archive)
{
    int32_t status = 0, result = 0;
    if (archive != nullptr) *archive = 0;
    if (!finish(FILE_registerbig(name, priority, nullptr), &status, &result) || result == 0) return 0;
    if (archive != nullptr) *archive = result;
    return 1;
}

int FILE_unregisterbigsync(int32_t archive, uint32_t priority)
{
    int32_t status = 0, result = 0;
    return finish(FILE_unregisterbig(archive, priority, nullptr), &status, &result) ? result : 0;
}

int FILE_fullpathname(const char* name, char* buffer)
{
    return fullpathname(name, buffer, FILE_NAME_CHARS);
}

int FILE_setdirectory(const char* path)
{
    return setdirectory(path);
}

int FILE_getdirectory(char* buffer)
{
    return getdirectory(buffer);
}

uint32_t FILE_drivenumber(const char* name)
{
    return drivenumber(name);
}

uint32_t FILE_handledrive(FileHandle handle)
{
    return rawdrive(handle);
}

uint8_t* FILE_handleview(FileHandle handle)
{
    return rawview(handle);
}
