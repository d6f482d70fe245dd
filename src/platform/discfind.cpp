// Looking files up over the path roots: root paths and drive types, the file
// search over the search lists, and finding a name on a root or in a list.
#include "platform/disc_internal.h"

#include "platform/bytes.h"
#include "platform/heap.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool DISC_listvalid(int32_t list)
{
    const DiscState& s = DISC_state;
    return s.lists && list >= 0 && static_cast<uint32_t>(list) < s.listcount && s.lists[list].inuse;
}

// The names a directory search gives for the folder itself and its parent.
bool DISC_isdots(const std::string& name)
{
    return name == "." || name == "..";
}

// Runs the directory search on one root: every match is counted, the first
// capacity of them stored.  The number stored goes to *stored.
int32_t DISC_searchroot(int32_t root, const char* pattern, char (*names)[DISC_NAMECHARS], int32_t capacity,
                        int32_t* stored)
{
    *stored = 0;
    char* path = DISC_rootpath(root, pattern);
    if (!path) return 0;
    int32_t found = 0;
    HostFindData data;
    if (HostFind* find = HOST_findfirst(path, &data)) {
        do {
            // In a do loop this jumps to the condition, so the search still moves on to the next
            // entry.
            if (DISC_isdots(data.name)) continue;
            if (names && *stored < capacity) {
                char* out = names[*stored];
                // A longer name is cut, leaving room for the closing zero.
                size_t length = std::min<size_t>(data.name.size(), DISC_NAMECHARS - 1);
                std::memcpy(out, data.name.data(), length);
                out[length] = 0;
                ++*stored;
            }
            // Counted even when there was no room to store it, so the count can exceed the number
            // stored.
            found++;
        } while (HOST_findnext(find, &data));
        HOST_findclose(find);
    }
    MEM_free(0, path);
    return found;
}

} // namespace

// Joins the root's path and the name, reducing each run of backslashes to one: "C:\GAME\" and
// "\DATA" give "C:\GAME\DATA". No separator is added, so one of the two parts must bring it. The
// caller frees the result with MEM_free; null means a bad root, no name or no memory.
char* DISC_rootpath(int32_t root, const char* name)
{
    if (!DISC_rootvalid(root) || !name) return nullptr;
    std::string joined = std::string(DISC_state.roots[root].path) + name;
    std::string path;
    for (char c : joined)
        if (c != '\\' || path.empty() || path.back() != '\\') path += c;
    return DISC_heapcopy(path.c_str());
}

// Only a root that begins with a drive letter and a colon has a type; others give 0. For
// "D:\DATA\" the host is asked about "D:\".
uint32_t DISC_roottype(int32_t root)
{
    if (!DISC_rootvalid(root)) return 0;
    const char* path = DISC_state.roots[root].path;
    bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
    if (!letter || path[1] != ':') return 0;
    char drive[4] = {path[0], ':', '\\', 0};
    return HOST_fsdrivetype(drive);
}

int32_t DISC_rootof(const char* path)
{
    const DiscState& s = DISC_state;
    if (!path || !s.roots) return DISC_NOROOT;
    for (uint32_t i = 0; i < s.rootcount; i++) {
        if (!s.roots[i].inuse) continue;
        const char* root = s.roots[i].path;
        // An empty root path would match any path, so it is passed over. The first match by number
        // wins, not the longest.
        if (root[0] && BYTES_ibegins(path, root)) return static_cast<int32_t>(i);
    }
    return DISC_NOROOT;
}

int32_t DISC_findonroot(int32_t root, const char* name)
{
    char* path = DISC_rootpath(root, name);
    if (!path) return 0;
    uint32_t attributes = HOST_filegetattributes(path);
    MEM_free(0, path);
    // A folder of that name does not count as a find.
    return attributes != HOST_INVALID_FILE_ATTRIBUTES && (attributes & HOST_FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Root 0 is a valid answer, so callers must test for a negative result and not for zero.
int32_t DISC_findinlist(int32_t list, const char* name)
{
    if (!DISC_listvalid(list)) return DISC_OPENFAILED;
    const DiscList& l = DISC_state.lists[list];
    for (uint32_t i = 0; i < l.slots && l.roots[i] != DISC_NOROOT; i++)
        if (DISC_findonroot(l.roots[i], name)) return l.roots[i];
    return DISC_OPENFAILED;
}

// Returns the number of matches, which may be more than were stored; with null names it only
// counts. A name present on two roots is counted twice.
int32_t FILE_findfiles(const char* pattern, char (*names)[DISC_NAMECHARS], int32_t capacity)
{
    const DiscState& s = DISC_state;
    if (!pattern || !s.lists) return 0;
    int32_t total = 0;
    for (uint32_t list = 0; list < s.listcount; list++) {
        const DiscList& l = s.lists[list];
        if (!l.inuse) continue;
        int32_t inlist = 0;
        for (uint32_t i = 0; i < l.slots && l.roots[i] != DISC_NOROOT; i++) {
            int32_t stored = 0;
            int32_t found = DISC_searchroot(l.roots[i], pattern, names, capacity, &stored);
            if (names) names += stored;
            // The next root stores behind this one. With a capacity of 10 and roots matching 7 and
            // then 5 files, the first stores 7 and leaves 3, the second stores 3, and the count is
            // still 12.
            capacity = std::max(capacity - stored, 0);
            inlist += found;
        }
        total += inlist;
        if (inlist == 0) break;
    }
    return total;
}
