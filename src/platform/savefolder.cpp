// The save folder: where it is, its listing of files, its drive's free space,
// and the two save devices that it serves alike.
#include "host/cmdline.h"
#include "platform/heap.h"
#include "platform/saveint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both device numbers stand for the same save folder, so switching devices changes only the index
// kept in the store.
constexpr int16_t SAVE_DEVICES = 2;
constexpr uint32_t SAVE_MINKB = 8;
constexpr double SAVE_MINBYTES = 8;

void SAVE_copytext(char* out, const std::string& text)
{
    size_t n = std::min<size_t>(text.size(), SAVE_NAMECHARS - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void SAVE_fillentry(SaveFileEntry* entry, const HostFindData& found, uint32_t position)
{
    *entry = SaveFileEntry{};
    std::memcpy(entry->gamecode, SAVE_GAMECODE, sizeof entry->gamecode);
    std::memcpy(entry->publisher, SAVE_PUBLISHERCODE, sizeof entry->publisher);
    // The split is at the first dot: "a.b.c" gives name "a" and extension "b.c", which
    // SAVE_readfile and SAVE_deletefile join again with a dot.
    size_t dot = found.name.find('.');
    std::string name = found.name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : found.name.substr(dot + 1);
    SAVE_copytext(entry->name, name);
    SAVE_copytext(entry->extension, extension);
    SAVE_copytext(entry->namecopy, name);
    SAVE_copytext(entry->extensioncopy, extension);
    entry->position = position;
    entry->size = static_cast<uint32_t>(found.size);
    SAVE_copytext(entry->label, extension.empty() ? name : name + "." + extension);
}

bool SAVE_listable(const HostFindData& found)
{
    if (found.name == "." || found.name == "..") return false; // the folder's own entries
    if (found.attributes & HOST_FILE_ATTRIBUTE_DIRECTORY) return false;
    // A name the file routines would refuse is left out, so a leftover temporary file is not
    // listed either.
    return SAVE_validname(found.name.c_str());
}

uint8_t SAVE_stepto(int16_t step)
{
    SaveStore& store = SAVE_store;
    // Adding SAVE_DEVICES keeps the sum from going negative, since % would keep the sign: from
    // device 0, step -1 gives (0 - 1 + 2) % 2 = 1.
    store.device = static_cast<int16_t>((store.device + step + SAVE_DEVICES) % SAVE_DEVICES);
    return SAVE_devicestatus(store.device);
}

} // namespace

std::string SAVE_foldername()
{
    // The program file's path, in double quotes, cut after its last backslash.
    std::string program = HOST_commandline();
    size_t first = !program.empty() && program[0] == '"' ? 1 : 0;
    size_t last = program.find_last_of('\\');
    std::string folder = last != std::string::npos && last >= first ? program.substr(first, last + 1 - first) : "";
    return folder + "save\\";
}

const char* save_folder()
{
    std::string& folder = SAVE_store.folder;
    if (folder.empty()) folder = SAVE_foldername();
    return folder.c_str();
}

bool SAVE_freekb(uint32_t* kb)
{
    char root[4] = {};
    std::strncpy(root, save_folder(), 3);
    uint32_t sectors = 0, bytes = 0, clusters = 0;
    if (!HOST_fsdiskfree(root, &sectors, &bytes, &clusters, nullptr)) return false;
    // The product is taken in double because it can pass 32 bits: 2000000 clusters of 8 sectors of
    // 512 bytes are 8192000000 bytes. The KB count is then capped at the largest uint32_t.
    double free = static_cast<double>(clusters) * sectors * bytes;
    *kb = free < SAVE_MINBYTES ? 0 : static_cast<uint32_t>(std::min(free * (1.0 / 1024), 4294967295.0));
    return true;
}

int32_t SAVE_listfiles()
{
    SaveStore& store = SAVE_store;
    // The old list goes first, so each early return below leaves an empty list; entry pointers
    // from an earlier listing are no longer valid after this.
    SAVE_freelist();
    store.freekb = 0;
    SAVE_freekb(&store.freekb);

    std::string pattern = std::string(save_folder()) + "*.*";
    HostFindData found;
    HostFind* find = HOST_findfirst(pattern.c_str(), &found);
    if (find == nullptr) return 0;
    // Entries are collected here first because the list is one block whose size depends on the
    // final count.
    std::vector<HostFindData> files;
    do {
        if (SAVE_listable(found)) files.push_back(found);
    } while (HOST_findnext(find, &found));
    HOST_findclose(find);
    if (files.empty()) return 0;

    uint32_t bytes = static_cast<uint32_t>(files.size() * sizeof(SaveFileEntry));
    auto* list = static_cast<SaveFileEntry*>(MEM_alloc(0, bytes));
    if (list == nullptr) return 0;
    for (size_t i = 0; i < files.size(); i++)
        SAVE_fillentry(&list[i], files[i], static_cast<uint32_t>(i));
    store.list = list;
    store.count = static_cast<int32_t>(files.size());
    return store.count;
}

const SaveFileEntry* SAVE_fileentry(int32_t index)
{
    const SaveStore& store = SAVE_store;
    if (store.list == nullptr || index < 0 || index >= store.count) return nullptr;
    const SaveFileEntry* entry = &store.list[index];
    // A file of zero bytes still counts through its label; only an entry with neither size nor
    // label is treated as absent.
    return entry->size != 0 || entry->label[0] != '\0' ? entry : nullptr;
}

void SAVE_freelist()
{
    SaveStore& store = SAVE_store;
    MEM_free(0, store.list);
    store.list = nullptr;
    store.count = 0;
}

// The drive is queried anew on each call, whatever the device number: 7 KB free gives SAVE_FULL, 8
// KB gives SAVE_USABLE.
uint8_t SAVE_devicestatus(int16_t)
{
    uint32_t kb = 0;
    if (!SAVE_freekb(&kb)) return SAVE_NODEVICE;
    return kb < SAVE_MINKB ? SAVE_FULL : SAVE_USABLE;
}

// The stamp is the status itself, so adding or deleting files goes unnoticed unless it changes the
// status.
uint8_t SAVE_devicestamp(int16_t device)
{
    return SAVE_devicestatus(device);
}

uint8_t SAVE_nextdevice()
{
    return SAVE_stepto(1);
}

uint8_t SAVE_prevdevice()
{
    return SAVE_stepto(-1);
}

int16_t SAVE_currentdevice()
{
    return SAVE_store.device;
}

int32_t SAVE_refreshdevice()
{
    return 0;
}

uint32_t SAVE_freeblocks()
{
    uint32_t kb = 0;
    if (!SAVE_freekb(&kb)) return 0;
    // Eight KB make a block and a partial block is dropped: 100 KB give 12.
    return kb >> 3;
}

uint32_t SAVE_blocks(uint32_t bytes)
{
    // Rounds up without adding to bytes first, which could overflow: 8192 gives 1, 8193 gives 2, 0
    // gives 0.
    return bytes / SAVE_BLOCKBYTES + (bytes % SAVE_BLOCKBYTES != 0 ? 1 : 0);
}

uint32_t SAVE_imageblocks(int16_t slot)
{
    SaveSlot* s = SAVE_slot(slot);
    if (s == nullptr) return 0;
    // A packed layout is measured by the form written to disk, not by its image in memory.
    return SAVE_blocks((s->layout->flags & SAVE_PACKED) ? SAVE_packedsize(s->layout) : s->size);
}
