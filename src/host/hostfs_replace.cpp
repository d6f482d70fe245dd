// Replacing a file by another in one step: a rename over the old file after
// the new one has been flushed to the disk.
#include "host/hostfs_replace.h"

#include "host/hostfs_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hostfs;

namespace {

// Flushes an open-able path (a file or a folder); failures are not errors
// here, as not every file system syncs folders.
void flush(const std::string& host, int flags)
{
    int fd = ::open(host.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string folder_of(const std::string& host)
{
    size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

} // namespace

bool HOST_filereplace(const char* source, const char* target)
{
    Resolved from;
    Resolved to;
    if (source == nullptr || target == nullptr) return fail(HOST_ERROR_INVALID_PARAMETER);
    if (!resolve(source, false, &from) || !resolve(target, false, &to)) return false;
    if (from.components == 0 || to.components == 0) return fail(HOST_ERROR_ACCESS_DENIED);
    if (from.drive.read_only || to.drive.read_only) return fail(HOST_ERROR_ACCESS_DENIED);
    if (from.missing != NONE)
        return fail(from.missing + 1 == from.components ? HOST_ERROR_FILE_NOT_FOUND : HOST_ERROR_PATH_NOT_FOUND);
    if (to.missing != NONE && to.missing + 1 != to.components) return fail(HOST_ERROR_PATH_NOT_FOUND);
    if (from.drive.letter != to.drive.letter) return fail(HOST_ERROR_ACCESS_DENIED);

    struct stat st;
    if (::stat(from.host.c_str(), &st) != 0) return fail(error_from_errno(errno));
    if (!S_ISREG(st.st_mode)) return fail(HOST_ERROR_ACCESS_DENIED);
    if (to.missing == NONE) {
        if (::stat(to.host.c_str(), &st) != 0) return fail(error_from_errno(errno));
        if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return fail(HOST_ERROR_ACCESS_DENIED);
    }

    flush(from.host, O_RDONLY);
    if (::rename(from.host.c_str(), to.host.c_str()) != 0) return fail(error_from_errno(errno));
    flush(folder_of(to.host), O_RDONLY | O_DIRECTORY);
    return true;
}
