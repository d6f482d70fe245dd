// The background-music player: finds "pcbgm.asf", streams it through one
// stream slot and queues it again each time it has played to its end.
#include <cstdio>

#include "graphics/display.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "sound/music.h"
#include "sound/streams.h"

// One stream slot plays the music file, and a single queued item is replaced when it has finished.
// MUS_start finds the file, allocates the stream's memory, opens the slot and queues the first
// item. The display's music hook, set during static initialization, then calls MUS_restart to
// queue it again. A handle of -1 means no stream, and starting, restarting and stopping all check
// it first.
int32_t MUS_streamhandle = -1;

namespace {

constexpr uint32_t kExistsPriority = 120;

char g_path[MUS_PATHCHARS];
void* g_memory = nullptr;
int32_t g_item = -1;
int32_t g_volume = 127;

bool accept(char* buffer, const char* folder, const char* name)
{
    int n = std::snprintf(buffer, MUS_PATHCHARS, "%s%s", folder, name);
    // snprintf returns the length it needed, so a result of 260 or more means the path was cut and
    // is refused.
    return n > 0 && n < MUS_PATHCHARS && FILE_existssync(buffer, kExistsPriority);
}

void queue()
{
    g_item = SSTR_queue(MUS_streamhandle, MUS_PREBUFFERMS, g_path, 0, SSTR_FILE);
}

// Game start resets the archives, and with them the music's handle.
void archivesreset()
{
    MUS_streamhandle = -1;
}
const bool g_hooked = (ARC_inithook = archivesreset, true);

} // namespace

int32_t MUS_findfile(char* buffer)
{
    if (accept(buffer, FILE_programfolder(), "pcbgm.asf")) return 1;
    char* root = DISC_discroot();
    bool found = root && accept(buffer, root, "korvak99\\sound\\pcbgm.asf");
    // The root string belongs to the caller and is freed whether or not the file was found.
    if (root) MEM_free(0, root);
    if (found) return 1;
    buffer[0] = '\0';
    return 0;
}

void MUS_start()
{
    if (!SND_state.devicePresent || MUS_streamhandle >= 0) return;
    if (!MUS_findfile(g_path)) {
        MUS_streamhandle = -1;
        return;
    }
    // One block holds both the stream's bookkeeping and its data. It stays allocated until
    // MUS_stop, or is freed at once when no slot opens.
    uint32_t bytes = SSTR_memsize(MUS_ITEMS, MUS_ENTRIES) + MUS_BUFFERBYTES;
    g_memory = MEM_alloc(0, bytes);
    if (!g_memory) return;
    int32_t slot = SSTR_open(nullptr, MUS_ITEMS, MUS_ENTRIES, g_memory, static_cast<int32_t>(bytes));
    if (slot < 0) {
        MEM_free(0, g_memory);
        g_memory = nullptr;
        return;
    }
    MUS_streamhandle = slot;
    SSTR_volume(slot, g_volume);
    SSTR_priority(slot, 30, 10);
    queue();
}

void MUS_restart()
{
    if (MUS_streamhandle < 0) return;
    StreamStatus status;
    // A negative item is queued afresh, so a failed queue is tried again on the next call.
    if (g_item < 0 || (SSTR_status(g_item, &status) == 0 && status.state == 3)) queue();
}

void MUS_stop()
{
    if (MUS_streamhandle < 0) return;
    // The stream is closed before its memory is freed, because it works inside that block.
    SSTR_close(MUS_streamhandle);
    if (g_memory) MEM_free(0, g_memory);
    g_memory = nullptr;
    g_item = -1;
    MUS_streamhandle = -1;
}

void MUS_setvolume(int32_t volume)
{
    // The volume is kept even with no stream open, and MUS_start applies it later.
    g_volume = volume < 0 ? 0 : volume > 127 ? 127 : volume;
    if (MUS_streamhandle >= 0) SSTR_volume(MUS_streamhandle, g_volume);
}

int32_t MUS_getvolume()
{
    return g_volume;
}

int32_t MUS_itemhandle()
{
    return g_item;
}

namespace {

// The display restarts a finished track every frame.
[[maybe_unused]] const bool displayhookset = [] {
    DISP_hooks.music = MUS_restart;
    return true;
}();

} // namespace
