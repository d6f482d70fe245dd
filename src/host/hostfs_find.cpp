// Host file system: directory searches with the kernel's wildcard rules.
#include "host/hostfs_internal.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

using namespace hostfs;

// A search is a snapshot: HOST_findfirst collects every match up front and `next` walks them, so
// later changes to the folder do not show. HOST_findclose frees it.
struct HostFind {
    std::vector<HostFindData> matches;
    size_t next = 0;
};

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// On a mismatch the last '*' takes one more character and matching resumes after it. For "*ab"
// against "aab", 'b' fails on the second 'a', so the star takes the first 'a' and "ab" then
// matches. Earlier stars need no retry.
bool glob(std::string_view pattern, std::string_view name)
{
    // Iterative match with one backtrack point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            p++;
            n++;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up; leftover stars match nothing, but any other leftover character is a
    // failure.
    while (p < pattern.size() && pattern[p] == '*')
        p++;
    return p == pattern.size();
}

// Uses stat, so a link is described by its target. A failed stat does not drop the entry, and a
// folder's size is not filled in.
HostFindData entry_data(const std::string& dir, const std::string& name)
{
    HostFindData data;
    data.name = name;
    struct stat st;
    if (::stat(host_join(dir, name).c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            data.attributes = HOST_FILE_ATTRIBUTE_DIRECTORY;
        else
            data.size = static_cast<uint64_t>(st.st_size);
        if (!(st.st_mode & S_IWUSR)) data.attributes |= HOST_FILE_ATTRIBUTE_READONLY;
    }
    if (data.attributes == 0) data.attributes = HOST_FILE_ATTRIBUTE_NORMAL;
    return data;
}

} // namespace

// A final ".*" also matches names without an extension: "*.*" finds "readme" because the second
// try uses just "*", and "save.*" finds "save".
bool HOST_fsmatch(const char* pattern, const char* name)
{
    std::string_view p(pattern), n(name);
    if (glob(p, n)) return true;
    return p.size() >= 2 && p.substr(p.size() - 2) == ".*" && glob(p.substr(0, p.size() - 2), n);
}

HostFind* HOST_findfirst(const char* pattern, HostFindData* out)
{
    Resolved r;
    if (!resolve(pattern, true, &r)) return nullptr;
    if (r.components == 0 || r.trailing) {
        fail(HOST_ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    size_t cut = r.host.find_last_of('/');
    std::string dir = cut == 0 ? "/" : r.host.substr(0, cut);
    std::string wanted = r.host.substr(cut + 1);
    // The pattern itself is not looked up, so a missing component here is one of the folders.
    if (r.missing != NONE) {
        fail(HOST_ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        fail(HOST_ERROR_PATH_NOT_FOUND);
        return nullptr;
    }
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // Names the kernel could not spell are not shown.
        if (name == "." || name == ".." || !valid_component(name, false) || name.find('\\') != std::string::npos)
            continue;
        names.push_back(name);
    }
    ::closedir(d);
    // Ignores case first, then compares bytes, so names differing only in case still have a fixed
    // order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = icompare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // Only folders below the root have dot entries: "C:\*" has one component and gets none,
    // "C:\save\*" has two. Adding them after the sort keeps them in front.
    if (r.components > 1) {
        names.insert(names.begin(), "..");
        names.insert(names.begin(), ".");
    }

    HostFind* find = new HostFind;
    for (const std::string& name : names)
        if (HOST_fsmatch(wanted.c_str(), name.c_str())) find->matches.push_back(entry_data(dir, name));
    if (find->matches.empty()) {
        delete find;
        fail(HOST_ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!HOST_findnext(find, out)) {
        delete find;
        return nullptr;
    }
    return find;
}

// A null out still advances the search. Past the last match each call fails with NO_MORE_FILES.
bool HOST_findnext(HostFind* find, HostFindData* out)
{
    if (find == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    if (find->next >= find->matches.size()) return fail(HOST_ERROR_NO_MORE_FILES);
    if (out != nullptr) *out = find->matches[find->next];
    find->next++;
    return true;
}

void HOST_findclose(HostFind* find)
{
    delete find;
}
