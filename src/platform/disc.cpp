// The disc file system's start and stop, its folder texts, the title disc
// lookup, and the tables of path roots and search lists.
#include "platform/disc_internal.h"

#include "host/cmdline.h"
#include "platform/bytes.h"
#include "platform/crash.h"
#include "platform/fileop.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>
#include <string>

// Builds and tears down the tables the disc file system works from, all held in DISC_state, and
// finds the program folder and the drive that carries the title disc. DISC_init fills the folder
// texts first, then the disc root, then the tables and locks; if an allocation fails it unwinds
// through DISC_shutdown. A root is a heap-copied path known by a small index, and a search list is
// an ordered row of such indexes. The folder texts outlive DISC_shutdown, while the root and list
// functions refuse work once the tables are gone.
DiscState DISC_state;
// Swapped to 0 for the length of an attempt and then put back, so that a failure inside it returns
// its code and the outer loop alone asks the user.
std::atomic<uint8_t> DISC_boxswitch{1};

namespace {

// Valid indexes are therefore 0 to 254, which leaves 255 free to mark an empty slot.
constexpr uint32_t DISC_MAXROOTS = DISC_NOROOT; // root indexes are stored in a byte

// Copies at most DISC_FOLDERCHARS characters of a text.
void DISC_copyfolder(char* out, const char* text, size_t length)
{
    length = std::min<size_t>(length, DISC_FOLDERCHARS);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// The program folder from the command line: from its start (after one
// leading double quote) up to and including its last backslash.
void DISC_takeprogramfolder()
{
    DiscState& s = DISC_state;
    std::string line = HOST_commandline();
    size_t last = line.find_last_of('\\');
    if (last == std::string::npos) return;
    size_t first = !line.empty() && line[0] == '"' ? 1 : 0;
    if (last < first) return;
    DISC_copyfolder(s.programfolder, line.c_str() + first, last + 1 - first);
    std::memcpy(s.folderforfile, s.programfolder, sizeof s.folderforfile);
}

void DISC_splitprogramfolder()
{
    DiscState& s = DISC_state;
    const char* slash = std::strchr(s.programfolder, '\\');
    if (slash == nullptr) return;
    DISC_copyfolder(s.programdrive, s.programfolder, static_cast<size_t>(slash - s.programfolder));
    DISC_copyfolder(s.programpath, slash, std::strlen(slash));
}

// One pass over the drives from A: upward.
int32_t DISC_lookforlabel(const char* label)
{
    int32_t result = DISC_NOMEDIA;
    uint32_t mask = alldrives();
    for (int bit = 0; bit < 26; bit++) {
        // Bit 0 stands for A:, so bit 3 gives the root D:\.
        if ((mask & (1u << bit)) == 0) continue;
        char root[4] = {static_cast<char>('A' + bit), ':', '\\', 0};
        // Reset for each drive present, so DISC_NOLABEL survives only when the unreadable CD-ROM
        // drive is the last one in the mask.
        result = DISC_NOMEDIA;
        if (HOST_fsdrivetype(root) != HOST_DRIVE_CDROM) continue;
        std::string found;
        if (!HOST_fsvolumeinfo(root, &found, nullptr, nullptr)) {
            result = DISC_NOLABEL;
            continue;
        }
        if (BYTES_iequal(found, label)) {
            // Written only on a match; a failed search leaves the root found earlier in place.
            std::memcpy(DISC_state.discroot, root, sizeof root);
            return 0;
        }
    }
    return result;
}

// Runs during the hard shutdown, where the waits in DISC_shutdown might not end if a thread they
// wait for has crashed; the watchdog limits them.
void DISC_cleanup(CleanupRecord*)
{
    DISC_shutdown();
}

// Allocates a zeroed table. The size is worked out in 64 bits so that a large count cannot wrap
// before the limit is tested.
template <typename T>
T* DISC_table(uint32_t count)
{
    uint64_t bytes = uint64_t{count} * sizeof(T);
    if (bytes >= 0x7FFFFFFF) return nullptr;
    // One byte more, so that an empty table is a block all the same.
    auto* table = static_cast<T*>(MEM_alloc(0, static_cast<uint32_t>(bytes) + 1));
    if (table) std::memset(static_cast<void*>(table), 0, bytes);
    return table;
}

} // namespace

char* DISC_heapcopy(const char* text)
{
    size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(MEM_alloc(0, static_cast<uint32_t>(length + 1)));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// Also false before DISC_init and after DISC_shutdown, when the table pointer is null.
bool DISC_rootvalid(int32_t root)
{
    const DiscState& s = DISC_state;
    return s.roots && root >= 0 && static_cast<uint32_t>(root) < s.rootcount && s.roots[root].inuse;
}

int32_t DISC_init(uint32_t roots, uint32_t lists, uint32_t files, uint32_t ops)
{
    DiscState& s = DISC_state;
    DISC_boxswitch = 1;
    // Drops the table pointers without freeing them, so a second start needs a DISC_shutdown
    // before it.
    std::memset(static_cast<void*>(&s), 0, sizeof s);

    DISC_takeprogramfolder();
    if (s.programfolder[0]) FILE_setdirectory(s.programfolder);
    DISC_splitprogramfolder();

    // A missing disc is no error yet: it is asked for when a file needs it.
    uint8_t kept = DISC_boxswitch.exchange(0);
    DISC_findtitledisc(DISC_TITLELABEL);
    DISC_boxswitch = kept;

    int32_t result = 0;
    s.rootcount = std::min(roots, DISC_MAXROOTS);
    s.roots = DISC_table<DiscRoot>(s.rootcount);
    s.rootthreads = DISC_table<uint8_t>(s.rootcount);
    s.listcount = lists;
    s.lists = DISC_table<DiscList>(lists);
    s.opcount = ops;
    s.ops = DISC_table<DiscOp>(ops);
    s.filecount = files;
    s.files = DISC_table<DiscFile>(files);
    if (!s.roots || !s.rootthreads || !s.lists || !s.ops || !s.files) result = DISC_NOMEMORY;

    if (s.ops)
        for (uint32_t i = 0; i < ops; i++) {
            // Zeroed records would read as queued operations on file 0; these values make them
            // idle instead.
            s.ops[i].file = -1;
            s.ops[i].box = 1;
            s.ops[i].progress = DISC_DONE;
        }
    if (s.files)
        for (uint32_t i = 0; i < files; i++) {
            s.files[i].root = DISC_NOROOT;
            s.files[i].lock = CS_take();
            if (!s.files[i].lock) result = DISC_NOMEMORY;
        }
    s.oplock = CS_take();
    s.threadlock = CS_take();
    if (!s.oplock || !s.threadlock) result = DISC_NOMEMORY;

    if (result != 0) {
        DISC_shutdown();
        return result;
    }
    // Removing first keeps a single registration under this key.
    CLEAN_remove(CLEAN_FIO);
    CLEAN_add(CLEAN_FIO, DISC_cleanup);
    return 0;
}

int32_t DISC_shutdown()
{
    CLEAN_remove(CLEAN_FIO);
    DiscState& s = DISC_state;
    // Root threads use the tables until they end.
    if (s.ops && s.oplock) DISC_waitall(0);
    // Even with the queue empty a root thread may still be running, so this polls until the flags
    // are all clear. The lock is released before each sleep, so it is never held while waiting.
    for (bool running = true; running && s.rootthreads && s.oplock;) {
        CS_enter(s.oplock);
        running = false;
        for (uint32_t i = 0; i < s.rootcount; i++)
            running = running || s.rootthreads[i];
        CS_leave(s.oplock);
        if (running) THRD_sleep(0);
    }
    if (s.files) {
        // Files are closed while their locks and records still exist; the locks go next and the
        // table last.
        DISC_closeall();
        for (uint32_t i = 0; i < s.filecount; i++)
            if (s.files[i].lock) CS_give(s.files[i].lock);
    }
    if (s.oplock) CS_give(s.oplock);
    if (s.threadlock) CS_give(s.threadlock);
    // The paths, and below them the lists' slot arrays, are reachable only through the tables, so
    // they are freed first.
    if (s.roots)
        for (uint32_t i = 0; i < s.rootcount; i++)
            MEM_free(0, s.roots[i].path);
    if (s.lists)
        for (uint32_t i = 0; i < s.listcount; i++)
            MEM_free(0, s.lists[i].roots);
    MEM_free(0, s.roots);
    MEM_free(0, s.rootthreads);
    MEM_free(0, s.lists);
    MEM_free(0, s.ops);
    MEM_free(0, s.files);
    s.roots = nullptr;
    s.rootthreads = nullptr;
    s.lists = nullptr;
    s.ops = nullptr;
    s.files = nullptr;
    s.oplock = nullptr;
    s.threadlock = nullptr;
    s.rootcount = s.listcount = s.opcount = s.filecount = 0;
    return 0;
}

// ---- folders and the title disc ------------------------------------------------

const char* FILE_programfolder()
{
    // Points into DISC_state, so the caller must not free it, unlike the heap copies below.
    return DISC_state.folderforfile;
}

char* DISC_programpath()
{
    return DISC_heapcopy(DISC_state.programpath);
}

char* DISC_programdrive()
{
    return DISC_heapcopy(DISC_state.programdrive);
}

char* DISC_discroot()
{
    return DISC_heapcopy(DISC_state.discroot);
}

void DISC_setprogrampath(const char* text)
{
    // Changes only the path half; the program folder and the drive keep their values.
    if (text) DISC_copyfolder(DISC_state.programpath, text, std::strlen(text));
}

int32_t DISC_findtitledisc(const char* label)
{
    int32_t result;
    for (;;) {
        uint8_t kept = DISC_boxswitch.exchange(0);
        result = DISC_lookforlabel(label);
        DISC_boxswitch = kept;
        // With the switch off on entry, as in DISC_init, the first failure is returned without a
        // box.
        if (result == 0 || kept == 0) break;
        if (DISC_errorbox(HOST_DRIVE_CDROM, result) != DISC_RETRY) break;
    }
    // Reached with a failure and the switch on only after an answer other than RETRY, so the
    // program ends here.
    if (result != 0 && DISC_boxswitch) DISC_endprogram("");
    return result;
}

// ---- roots and search lists ------------------------------------------------------

int32_t DISC_addroot(const char* path)
{
    DiscState& s = DISC_state;
    if (!s.roots || !path) return DISC_NOMEMORY;
    for (uint32_t i = 0; i < s.rootcount; i++) {
        // The lowest free index is taken, and paths are not compared: adding the same path twice
        // gives two roots.
        if (s.roots[i].inuse) continue;
        s.roots[i].path = DISC_heapcopy(path);
        if (!s.roots[i].path) return DISC_NOMEMORY;
        s.roots[i].inuse = 1;
        return static_cast<int32_t>(i);
    }
    return DISC_NOMEMORY;
}

void DISC_removeroot(int32_t root)
{
    if (!DISC_rootvalid(root)) return;
    DiscRoot& r = DISC_state.roots[root];
    MEM_free(0, r.path);
    // Frees the index for the next DISC_addroot. List slots holding it are not touched, so empty
    // them with DISC_listremoveroot before the index is reused.
    r = DiscRoot{};
}

int32_t DISC_createlist(uint32_t slots)
{
    DiscState& s = DISC_state;
    if (!s.lists) return DISC_NOMEMORY;
    for (uint32_t i = 0; i < s.listcount; i++) {
        DiscList& list = s.lists[i];
        if (list.inuse) continue;
        list.roots = static_cast<uint8_t*>(MEM_alloc(0, slots + 1));
        if (!list.roots) return DISC_NOMEMORY;
        // Zeroed slots would all name root 0, so each byte is set to the empty mark.
        std::memset(list.roots, DISC_NOROOT, slots);
        list.slots = slots;
        list.inuse = 1;
        return static_cast<int32_t>(i);
    }
    return DISC_NOMEMORY;
}

void DISC_destroylist(int32_t list)
{
    DiscState& s = DISC_state;
    if (!s.lists || list < 0 || static_cast<uint32_t>(list) >= s.listcount) return;
    MEM_free(0, s.lists[list].roots);
    s.lists[list] = DiscList{};
}

void DISC_listaddroot(int32_t list, int32_t root)
{
    DiscState& s = DISC_state;
    if (!s.lists || list < 0 || static_cast<uint32_t>(list) >= s.listcount || !s.lists[list].inuse) return;
    if (!DISC_rootvalid(root)) return;
    DiscList& l = s.lists[list];
    // A full list is left unchanged and the caller is not told.
    for (uint32_t i = 0; i < l.slots; i++)
        if (l.roots[i] == DISC_NOROOT) {
            l.roots[i] = static_cast<uint8_t>(root);
            return;
        }
}

void DISC_listremoveroot(int32_t list, int32_t root)
{
    DiscState& s = DISC_state;
    if (!s.lists || list < 0 || static_cast<uint32_t>(list) >= s.listcount || !s.lists[list].inuse) return;
    DiscList& l = s.lists[list];
    for (uint32_t i = 0; i < l.slots; i++)
        if (root >= 0 && l.roots[i] == root) {
            // Later slots do not move up, so the next root added takes the gap: removing 5 from 2,
            // 5, 7 and adding 9 gives 2, 9, 7, with 9 tried before 7. Only the first slot holding
            // the root is emptied.
            l.roots[i] = DISC_NOROOT;
            return;
        }
}
