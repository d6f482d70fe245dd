// Host file system: open files with the kernel's access, sharing and
// creation rules, reads and writes, file pointers, deletion, attributes and
// memory-mapped views.
#include "host/hostfs_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace hostfs;

using FileKey = std::pair<dev_t, ino_t>;

// An open handle as callers hold it. The access and share masks are kept because the descriptor
// may permit more than was asked for, and because every later open of the same file is checked
// against them. HOST_fileopen allocates it and HOST_fileclose frees it.
struct HostFile {
    int fd;
    uint32_t access;
    uint32_t share;
    FileKey key;
};

// A mapping owns a duplicate descriptor and copies the file's key, so it stays usable after the
// HostFile it came from is closed. The size is fixed when the mapping is created, and every view
// spans exactly that many bytes.
struct HostMapping {
    int fd;
    size_t size;
    bool writable;
    FileKey key;
};

namespace {

// What is open of one file: the handles (for the sharing rules) and the
// mappings and views (a mapped file may not shrink or go away).
struct OpenEntry {
    std::vector<HostFile*> files;
    // Counts mapping objects and views together: one mapping with two views gives 3. The entry
    // must stay until this is zero and the handle list is empty.
    int mapped = 0;
    // The largest size mapped since the count last left zero. It does not drop when a larger
    // mapping closes before a smaller one, only when the count returns to zero.
    size_t mapped_size = 0;
};

// What HOST_mapunview needs once the mapping object may already be gone: the length for munmap and
// the key for the registry. Hence copies rather than a pointer to the HostMapping.
struct View {
    size_t size;
    FileKey key;
};

// Guards open_files() and views(). It is separate from the state lock, which resolve() takes and
// releases before this one is acquired. It is not recursive, so the helpers below expect the
// caller to hold it.
std::mutex& open_lock()
{
    static std::mutex m;
    return m;
}

std::map<FileKey, OpenEntry>& open_files()
{
    static std::map<FileKey, OpenEntry> files;
    return files;
}

std::map<void*, View>& views()
{
    static std::map<void*, View> v;
    return v;
}

// Device and inode identify the file itself, so two spellings, hard links or symbolic links to one
// file share one entry and its sharing rules.
FileKey key_of(const struct stat& st)
{
    return {st.st_dev, st.st_ino};
}

// Keeps the rule that an entry exists only while a handle, mapping or view uses it;
// HOST_filedelete treats the mere presence of an entry as "in use". The entry may be erased here,
// so iterators to it must not be used afterwards.
void forget_if_unused(const FileKey& key)
{
    auto it = open_files().find(key);
    if (it != open_files().end() && it->second.files.empty() && it->second.mapped == 0) open_files().erase(it);
}

// Sharing is checked both ways: what the new open wants must be shared by the existing handle, and
// what the existing handle holds must be shared by the new open. For example, a reader that shares
// only reading blocks a new writer through the second clause, whatever the writer itself shares.
bool conflicts(const HostFile* open, uint32_t access, uint32_t share)
{
    return ((access & HOST_GENERIC_READ) && !(open->share & HOST_SHARE_READ)) ||
           ((access & HOST_GENERIC_WRITE) && !(open->share & HOST_SHARE_WRITE)) ||
           ((open->access & HOST_GENERIC_READ) && !(share & HOST_SHARE_READ)) ||
           ((open->access & HOST_GENERIC_WRITE) && !(share & HOST_SHARE_WRITE));
}

// The error for a name whose component `missing` does not exist.
uint32_t missing_error(const Resolved& r)
{
    // Only a missing last component is a missing file. With 3 components, missing == 2 gives
    // FILE_NOT_FOUND, while missing == 1 gives PATH_NOT_FOUND.
    return r.missing + 1 < r.components ? HOST_ERROR_PATH_NOT_FOUND : HOST_ERROR_FILE_NOT_FOUND;
}

} // namespace

// Checks run from the name, through the disposition and drive, to the sharing rules, and only then
// is the host file touched, so a refused open neither creates nor truncates anything. On success
// the thread's error is also set, which lets callers tell a new file from an existing one.
HostFile* HOST_fileopen(const char* name, uint32_t access, uint32_t share, uint32_t disposition, uint32_t flags)
{
    (void)flags; // buffering and access-pattern hints change nothing here
    Resolved r;
    if (!resolve(name, false, &r)) return nullptr;
    if (r.components == 0 || r.trailing) {
        fail(r.components == 0 ? HOST_ERROR_ACCESS_DENIED : HOST_ERROR_INVALID_NAME);
        return nullptr;
    }
    if (disposition < HOST_CREATE_NEW || disposition > HOST_TRUNCATE_EXISTING) {
        fail(HOST_ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A creating disposition may supply the last component only; missing folders are never made
    // here.
    if (r.missing != NONE && r.missing + 1 < r.components) {
        fail(HOST_ERROR_PATH_NOT_FOUND);
        return nullptr;
    }

    // Held from the existence check until the handle is registered, so two threads cannot both
    // pass the sharing check before either one is listed.
    std::lock_guard<std::mutex> guard(open_lock());
    struct stat st;
    bool exists = ::stat(r.host.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        fail(HOST_ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // At most one of these two is true. CREATE_ALWAYS on an absent file creates; on a present one
    // it truncates. OPEN_ALWAYS on a present file does neither.
    bool creates = !exists && disposition != HOST_OPEN_EXISTING && disposition != HOST_TRUNCATE_EXISTING;
    bool truncates = exists && (disposition == HOST_CREATE_ALWAYS || disposition == HOST_TRUNCATE_EXISTING);
    // Creating or truncating changes the drive even when the handle asks only for reading, so both
    // count as writes here.
    if (r.drive.read_only && ((access & HOST_GENERIC_WRITE) || creates || truncates)) {
        fail(HOST_ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (exists && disposition == HOST_CREATE_NEW) {
        fail(HOST_ERROR_FILE_EXISTS);
        return nullptr;
    }
    if (!exists && (disposition == HOST_OPEN_EXISTING || disposition == HOST_TRUNCATE_EXISTING)) {
        fail(HOST_ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (disposition == HOST_TRUNCATE_EXISTING && !(access & HOST_GENERIC_WRITE)) {
        fail(HOST_ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An absent file can have no entry under this name, and st holds nothing useful for it, so the
    // key is computed only when the stat succeeded.
    if (exists) {
        auto it = open_files().find(key_of(st));
        if (it != open_files().end())
            for (const HostFile* open : it->second.files)
                if (conflicts(open, access, share)) {
                    fail(HOST_ERROR_SHARING_VIOLATION);
                    return nullptr;
                }
    }

    // The descriptor may allow more than the handle; the handle's access is
    // checked on every call.
    int mode = (access & HOST_GENERIC_WRITE) || creates || truncates ? O_RDWR : O_RDONLY;
    // O_NONBLOCK keeps open from hanging if the name has become a FIFO since the stat. It is
    // cleared again once the descriptor is known to be a regular file.
    mode |= O_CLOEXEC | O_NONBLOCK;
    if (disposition == HOST_CREATE_NEW)
        mode |= O_CREAT | O_EXCL;
    else if (disposition == HOST_CREATE_ALWAYS || disposition == HOST_OPEN_ALWAYS)
        mode |= O_CREAT;
    if (truncates) mode |= O_TRUNC;
    int fd = ::open(r.host.c_str(), mode, 0666);
    if (fd < 0) {
        fail(error_from_errno(errno));
        return nullptr;
    }
    // Fills st from the descriptor itself: a file just created had no stat result before, and the
    // key registered below must belong to what was really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(HOST_ERROR_ACCESS_DENIED);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    HostFile* file = new HostFile{fd, access, share, key_of(st)};
    open_files()[file->key].files.push_back(file);
    // Opening an existing file with a creating disposition succeeds and says so.
    fail(exists && (disposition == HOST_CREATE_ALWAYS || disposition == HOST_OPEN_ALWAYS) ? HOST_ERROR_ALREADY_EXISTS
                                                                                          : HOST_ERROR_SUCCESS);
    return file;
}

// Unregisters before freeing, under the lock, so that no concurrent open can inspect a deleted
// HostFile. Mappings made from the handle hold their own descriptor and are unaffected.
bool HOST_fileclose(HostFile* file)
{
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    std::lock_guard<std::mutex> guard(open_lock());
    auto it = open_files().find(file->key);
    if (it != open_files().end()) {
        std::erase(it->second.files, file);
        forget_if_unused(file->key);
    }
    ::close(file->fd);
    delete file;
    return true;
}

// Loops over short reads until count is met or the file ends. End of file is success: with 60
// bytes left and a count of 100, the result is true and *got is 60; at the very end it is true and
// 0.
bool HOST_fileread(HostFile* file, void* buffer, uint32_t count, uint32_t* got)
{
    if (got != nullptr) *got = 0;
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    if (!(file->access & HOST_GENERIC_READ)) return fail(HOST_ERROR_ACCESS_DENIED);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(error_from_errno(errno));
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
        // Updated after each piece, so a later error still tells the caller how much arrived.
        if (got != nullptr) *got = done;
    }
    return true;
}

// Retries short and interrupted writes until everything is out. On failure *put holds the bytes
// already written, and the file pointer has moved past them.
bool HOST_filewrite(HostFile* file, const void* buffer, uint32_t count, uint32_t* put)
{
    if (put != nullptr) *put = 0;
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    if (!(file->access & HOST_GENERIC_WRITE)) return fail(HOST_ERROR_ACCESS_DENIED);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that accepts nothing sets no errno, so it is given as a full disk; otherwise the
        // loop would not end.
        if (n <= 0) return fail(n == 0 ? HOST_ERROR_DISK_FULL : error_from_errno(errno));
        done += static_cast<uint32_t>(n);
        if (put != nullptr) *put = done;
    }
    return true;
}

// Turns every method into an absolute offset first, so that a negative target gets its own error
// and leaves the pointer where it was. In a 100-byte file, END with -10 moves to 90, while END
// with -120 gives -20 and fails.
bool HOST_fileseek(HostFile* file, int64_t distance, uint32_t method, int64_t* position)
{
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    int64_t base = 0;
    if (method == HOST_FILE_CURRENT) {
        base = ::lseek(file->fd, 0, SEEK_CUR);
    } else if (method == HOST_FILE_END) {
        struct stat st;
        base = ::fstat(file->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != HOST_FILE_BEGIN) {
        return fail(HOST_ERROR_INVALID_PARAMETER);
    }
    if (base < 0) return fail(error_from_errno(errno));
    int64_t target = base + distance;
    if (target < 0) return fail(HOST_ERROR_NEGATIVE_SEEK);
    if (::lseek(file->fd, target, SEEK_SET) < 0) return fail(error_from_errno(errno));
    if (position != nullptr) *position = target;
    return true;
}

bool HOST_filesize(HostFile* file, int64_t* size)
{
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    struct stat st;
    if (::fstat(file->fd, &st) != 0) return fail(error_from_errno(errno));
    if (size != nullptr) *size = st.st_size;
    return true;
}

// The file pointer becomes the file's length; growing the file this way fills the gap with zeros.
bool HOST_filesetend(HostFile* file)
{
    if (file == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    if (!(file->access & HOST_GENERIC_WRITE)) return fail(HOST_ERROR_ACCESS_DENIED);
    off_t end = ::lseek(file->fd, 0, SEEK_CUR);
    if (end < 0) return fail(error_from_errno(errno));
    std::lock_guard<std::mutex> guard(open_lock());
    auto it = open_files().find(file->key);
    // Touching a mapped page beyond the end of the file raises SIGBUS, so the file may not shrink
    // below what is mapped. With 8192 bytes mapped, an end of 4096 is refused and 8192 or more is
    // allowed.
    if (it != open_files().end() && it->second.mapped > 0 && static_cast<size_t>(end) < it->second.mapped_size)
        return fail(HOST_ERROR_USER_MAPPED_FILE);
    if (::ftruncate(file->fd, end) != 0) return fail(error_from_errno(errno));
    return true;
}

bool HOST_filedelete(const char* name)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    if (r.components == 0 || r.drive.read_only) return fail(HOST_ERROR_ACCESS_DENIED);
    if (r.missing != NONE) return fail(missing_error(r));
    std::lock_guard<std::mutex> guard(open_lock());
    struct stat st;
    if (::stat(r.host.c_str(), &st) != 0) return fail(error_from_errno(errno));
    // unlink depends on the folder's permissions, not the file's, so a read-only file has to be
    // refused explicitly.
    if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return fail(HOST_ERROR_ACCESS_DENIED);
    // Any entry blocks deletion, whatever its handles share. Open handles give a sharing
    // violation; a file kept only by mappings or views gives access denied.
    auto it = open_files().find(key_of(st));
    if (it != open_files().end())
        return fail(it->second.files.empty() ? HOST_ERROR_ACCESS_DENIED : HOST_ERROR_SHARING_VIOLATION);
    if (::unlink(r.host.c_str()) != 0) return fail(error_from_errno(errno));
    return true;
}

// NORMAL stands alone and is returned only when no other attribute applies. A file on a read-only
// drive reports READONLY whatever its host mode is.
uint32_t HOST_filegetattributes(const char* name)
{
    Resolved r;
    if (!resolve(name, false, &r)) return HOST_INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (r.missing != NONE) {
        fail(missing_error(r));
        return HOST_INVALID_FILE_ATTRIBUTES;
    }
    if (::stat(r.host.c_str(), &st) != 0) {
        fail(error_from_errno(errno));
        return HOST_INVALID_FILE_ATTRIBUTES;
    }
    uint32_t attributes = S_ISDIR(st.st_mode) ? HOST_FILE_ATTRIBUTE_DIRECTORY : 0;
    if (r.drive.read_only || !(st.st_mode & S_IWUSR)) attributes |= HOST_FILE_ATTRIBUTE_READONLY;
    return attributes != 0 ? attributes : HOST_FILE_ATTRIBUTE_NORMAL;
}

// Only READONLY has an effect, and folders succeed unchanged. Setting it removes every write bit,
// clearing it gives back the owner's alone: 0664 becomes 0444 and then 0644.
bool HOST_filesetattributes(const char* name, uint32_t attributes)
{
    Resolved r;
    if (!resolve(name, false, &r)) return false;
    if (r.drive.read_only) return fail(HOST_ERROR_ACCESS_DENIED);
    if (r.missing != NONE) return fail(missing_error(r));
    struct stat st;
    if (::stat(r.host.c_str(), &st) != 0) return fail(error_from_errno(errno));
    if (S_ISDIR(st.st_mode)) return true;
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & HOST_FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    if (::chmod(r.host.c_str(), mode) != 0) return fail(error_from_errno(errno));
    return true;
}

HostMapping* HOST_mapcreate(HostFile* file, bool writable)
{
    if (file == nullptr) {
        fail(HOST_ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Reading is required even for a writable mapping, since every view is mapped with PROT_READ.
    uint32_t needed = HOST_GENERIC_READ | (writable ? HOST_GENERIC_WRITE : 0);
    if ((file->access & needed) != needed) {
        fail(HOST_ERROR_ACCESS_DENIED);
        return nullptr;
    }
    struct stat st;
    if (::fstat(file->fd, &st) != 0) {
        fail(error_from_errno(errno));
        return nullptr;
    }
    // mmap rejects a length of zero, so an empty file is refused here with its own error.
    if (st.st_size == 0) {
        fail(HOST_ERROR_FILE_INVALID);
        return nullptr;
    }
    int fd = ::fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        fail(error_from_errno(errno));
        return nullptr;
    }
    HostMapping* mapping = new HostMapping{fd, static_cast<size_t>(st.st_size), writable, file->key};
    std::lock_guard<std::mutex> guard(open_lock());
    OpenEntry& entry = open_files()[mapping->key];
    entry.mapped++;
    entry.mapped_size = std::max(entry.mapped_size, mapping->size);
    return mapping;
}

// Views are MAP_SHARED, so writes reach the file and other views of it. Each view adds to the
// mapped count and may outlive the mapping it came from.
void* HOST_mapview(HostMapping* mapping, bool writable)
{
    if (mapping == nullptr) {
        fail(HOST_ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (writable && !mapping->writable) {
        fail(HOST_ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int protection = PROT_READ | (writable ? PROT_WRITE : 0);
    void* view = ::mmap(nullptr, mapping->size, protection, MAP_SHARED, mapping->fd, 0);
    if (view == MAP_FAILED) {
        fail(error_from_errno(errno));
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(open_lock());
    views()[view] = View{mapping->size, mapping->key};
    open_files()[mapping->key].mapped++;
    return view;
}

// Takes only the exact address HOST_mapview returned; an address inside a view is not found and
// fails.
bool HOST_mapunview(void* view)
{
    std::lock_guard<std::mutex> guard(open_lock());
    auto it = views().find(view);
    if (it == views().end()) return fail(HOST_ERROR_INVALID_PARAMETER);
    ::munmap(view, it->second.size);
    // Copied before the erase, which destroys the record that it points into.
    FileKey key = it->second.key;
    views().erase(it);
    auto entry = open_files().find(key);
    if (entry != open_files().end() && --entry->second.mapped == 0) entry->second.mapped_size = 0;
    forget_if_unused(key);
    return true;
}

// Drops the mapping's own count only. Views still open keep the registry entry, and with it the
// limits on shrinking and deleting the file.
bool HOST_mapclose(HostMapping* mapping)
{
    if (mapping == nullptr) return fail(HOST_ERROR_INVALID_HANDLE);
    std::lock_guard<std::mutex> guard(open_lock());
    ::close(mapping->fd);
    auto entry = open_files().find(mapping->key);
    if (entry != open_files().end() && --entry->second.mapped == 0) entry->second.mapped_size = 0;
    forget_if_unused(mapping->key);
    delete mapping;
    return true;
}
