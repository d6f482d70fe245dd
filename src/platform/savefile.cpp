// Save files: loading an image from the save folder (checked whole before it
// replaces the slot's image), writing one through a temporary file that
// replaces the old file, deleting one, and the packed file form.
#include "host/hostfs.h"
#include "host/hostfs_replace.h"
#include "host/log.h"
#include "platform/bytes.h"
#include "platform/saveint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

SaveWriteRoutine SAVE_writeroutine = HOST_filewrite;

namespace {

constexpr uint32_t SAVE_PIECE = 0x10000; // bytes moved by one system call

std::string SAVE_text(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

// "name.extension" of a listed file, as its copies or as its own texts.
std::string SAVE_entrylabel(const char* name, const char* extension)
{
    return SAVE_text(name, SAVE_NAMECHARS) + "." + SAVE_text(extension, SAVE_NAMECHARS);
}

// Reads up to the buffer's size; the bytes read, or -1 when the file cannot
// be opened or read.
int64_t SAVE_readbytes(const std::string& path, std::vector<uint8_t>* bytes)
{
    HostFile* file = HOST_fileopen(path.c_str(), HOST_GENERIC_READ, HOST_SHARE_READ | HOST_SHARE_WRITE,
                                   HOST_OPEN_EXISTING, HOST_FILE_ATTRIBUTE_NORMAL);
    if (file == nullptr) return -1;
    uint32_t total = 0;
    bool ok = true;
    while (total < bytes->size()) {
        uint32_t want = static_cast<uint32_t>(std::min<size_t>(bytes->size() - total, SAVE_PIECE));
        uint32_t got = 0;
        if (!HOST_fileread(file, bytes->data() + total, want, &got)) {
            ok = false;
            break;
        }
        total += got;
        if (got < want) break;
    }
    HOST_fileclose(file);
    return ok ? total : -1;
}

bool SAVE_writebytes(const std::string& path, const uint8_t* bytes, uint32_t count)
{
    HostFile* file = HOST_fileopen(path.c_str(), HOST_GENERIC_READ | HOST_GENERIC_WRITE,
                                   HOST_SHARE_READ | HOST_SHARE_WRITE, HOST_CREATE_ALWAYS, HOST_FILE_ATTRIBUTE_NORMAL);
    if (file == nullptr) return false;
    bool ok = true;
    for (uint32_t done = 0; ok && done < count;) {
        uint32_t piece = std::min(count - done, SAVE_PIECE);
        uint32_t put = 0;
        ok = SAVE_writeroutine(file, bytes + done, piece, &put) && put == piece;
        done += piece;
    }
    return HOST_fileclose(file) && ok;
}

// The packed file form of a loaded file, turned back into an image of the
// layout; false when the form does not follow the layout.
bool SAVE_unpackform(const SaveFileDescriptor* layout, const std::vector<uint8_t>& form, uint32_t got,
                     std::vector<uint8_t>* image)
{
    uint32_t formsize = SAVE_packedsize(layout);
    if (got < SAVE_IMAGEHEADER || BYTES_le32(form.data() + SAVE_LENGTHAT) != formsize || formsize > got) return false;
    std::memcpy(image->data(), form.data(), SAVE_IMAGEHEADER);
    BYTES_putle32(image->data() + SAVE_LENGTHAT, static_cast<uint32_t>(image->size()));
    uint32_t from = SAVE_IMAGEHEADER;
    uint32_t to = SAVE_IMAGEHEADER;
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        uint32_t packed = desc.packedsize != 0 ? desc.packedsize : desc.size;
        const uint8_t* chunk = form.data() + from;
        if (std::strncmp(reinterpret_cast<const char*>(chunk), desc.tag, 4) != 0 ||
            BYTES_le32(chunk + SAVE_CHUNKLENGTHAT) != packed + SAVE_CHUNKHEADER)
            return false;
        uint8_t* data = image->data() + to + SAVE_CHUNKHEADER;
        if (desc.unpack != nullptr)
            desc.unpack(data, chunk + SAVE_CHUNKHEADER);
        else
            std::memcpy(data, chunk + SAVE_CHUNKHEADER, std::min(packed, desc.size));
        SAVE_makechunk(image->data() + to, desc.tag, desc.size + SAVE_CHUNKHEADER);
        from += packed + SAVE_CHUNKHEADER;
        to += desc.size + SAVE_CHUNKHEADER;
    }
    return true;
}

// The packed file form of an image: the image's header with the form's
// length, then each chunk of the layout in its packed size.
std::vector<uint8_t> SAVE_packform(const SaveFileDescriptor* layout, const uint8_t* image)
{
    std::vector<uint8_t> form(SAVE_packedsize(layout), 0);
    std::memcpy(form.data(), image, SAVE_IMAGEHEADER);
    BYTES_putle32(form.data() + SAVE_LENGTHAT, static_cast<uint32_t>(form.size()));
    uint32_t at = SAVE_IMAGEHEADER;
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        uint32_t packed = desc.packedsize != 0 ? desc.packedsize : desc.size;
        uint8_t* chunk = form.data() + at;
        uint32_t found = SAVE_findchunk(image, desc.tag);
        if (found != 0) {
            const uint8_t* data = image + found + SAVE_CHUNKHEADER;
            if (desc.pack != nullptr)
                desc.pack(data, chunk + SAVE_CHUNKHEADER);
            else
                std::memcpy(chunk + SAVE_CHUNKHEADER, data, std::min(packed, desc.size));
        }
        SAVE_makechunk(chunk, desc.tag, packed + SAVE_CHUNKHEADER);
        at += packed + SAVE_CHUNKHEADER;
    }
    return form;
}

// A save that did not happen is told, whoever asked for it (the settings at
// the program's end ask nobody): the file and the system's reason.
void SAVE_reportfailure(const std::string& path)
{
    std::string reason = HOST_fsfailure();
    std::string host;
    if (!HOST_fsresolve(path.c_str(), &host)) host = path;
    HOST_notice(("Save file \"" + host + "\" not written: " + reason + "\n").c_str());
}

} // namespace

bool SAVE_validname(const char* name)
{
    if (name == nullptr || name[0] == '\0') return false;
    bool onlydots = true;
    for (const char* p = name; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') return false;
        if (c != '.' && c != ' ') onlydots = false;
    }
    if (onlydots || std::strstr(name, "..") != nullptr) return false;
    // The temporary name, also as the kernel would read it without its
    // trailing dots and spaces.
    std::string bare = name;
    while (!bare.empty() && (bare.back() == '.' || bare.back() == ' '))
        bare.pop_back();
    return !BYTES_iequal(bare, SAVE_TEMPNAME);
}

bool SAVE_folderpath(const char* name, std::string* path)
{
    if (!SAVE_validname(name)) return false;
    *path = std::string(save_folder()) + name;
    return true;
}

int32_t SAVE_readfile(const SaveFileEntry* entry, int16_t slot, const SaveFileDescriptor* layout, uint32_t flags)
{
    SaveSlot* s = SAVE_slot(slot);
    if (s == nullptr || entry == nullptr) return SAVE_FAILED;
    if (layout == nullptr) layout = s->layout;
    std::string path;
    if (!SAVE_folderpath(SAVE_entrylabel(entry->name, entry->extension).c_str(), &path)) return SAVE_FAILED;

    bool packed = (layout->flags & SAVE_PACKED) != 0;
    if (packed && SAVE_imagesize(layout) != s->size) return SAVE_FAILED;
    std::vector<uint8_t> file(packed ? SAVE_packedsize(layout) : s->size, 0);
    int64_t got = SAVE_readbytes(path, &file);
    if (got < 0) return SAVE_FAILED;

    // The file's own lengths are checked before anything walks it.
    std::vector<uint8_t> image;
    if (packed) {
        image.assign(s->size, 0);
        if (!SAVE_unpackform(layout, file, static_cast<uint32_t>(got), &image)) return SAVE_FAILED;
    } else {
        if (got < SAVE_IMAGEHEADER || BYTES_le32(file.data() + SAVE_LENGTHAT) != s->size || got < s->size)
            return SAVE_FAILED;
        // Chunk readers copy the layout's sizes: a file whose chunks are not
        // the layout's, at its lengths, is damaged.
        if (!SAVE_validchunks(file.data(), s->size) || !SAVE_layoutchunks(file.data(), layout)) return SAVE_FAILED;
        image.swap(file);
    }
    if (layout->afterload != nullptr && layout->afterload(packed ? file.data() : image.data()) != 0) return SAVE_FAILED;

    if (!(flags & SAVE_NOCHECKS)) {
        if (!(flags & SAVE_ANYMAGIC) && std::memcmp(image.data() + SAVE_MAGICAT, SAVE_store.header, 4) != 0)
            return SAVE_FAILED;
        uint32_t sum = SAVE_checksum(image.data() + SAVE_IMAGEHEADER, s->size - SAVE_IMAGEHEADER);
        if (flags & SAVE_STORESUM)
            BYTES_putle32(image.data() + SAVE_SUMAT, sum);
        else if (sum != BYTES_le32(image.data() + SAVE_SUMAT))
            return SAVE_FAILED;
    }
    std::memcpy(s->image, image.data(), s->size);
    return SAVE_DONE;
}

void SAVE_initrequest(SaveWriteRequest* request, const char* name, int16_t slot)
{
    *request = SaveWriteRequest{};
    request->slot = static_cast<uint16_t>(slot);
    request->bytes = SAVE_slotsize(slot);
    request->storedata = SAVE_store.header + 5;
    if (name != nullptr) std::memcpy(request->name, name, strnlen(name, SAVE_REQUESTCHARS - 1));
    std::memcpy(request->publisher, SAVE_PUBLISHERCODE, sizeof request->publisher);
    std::memcpy(request->gamecode, SAVE_GAMECODE, sizeof request->gamecode);
}

int32_t SAVE_writefile(const SaveWriteRequest* request, const SaveFileDescriptor* layout, uint32_t)
{
    if (request == nullptr) return SAVE_FAILED;
    int16_t slot = static_cast<int16_t>(request->slot);
    SaveSlot* s = SAVE_slot(slot);
    std::string path;
    if (s == nullptr || !SAVE_folderpath(SAVE_text(request->name, SAVE_REQUESTCHARS).c_str(), &path))
        return SAVE_FAILED;
    if (layout == nullptr) layout = s->layout;
    BYTES_putle32(s->image + SAVE_SUMAT, SAVE_checksum(s->image + SAVE_IMAGEHEADER, s->size - SAVE_IMAGEHEADER));

    std::vector<uint8_t> form;
    const uint8_t* bytes = s->image;
    uint32_t count = s->size;
    if (layout->flags & SAVE_PACKED) {
        if (layout->beforesave != nullptr) layout->beforesave(s->image);
        form = SAVE_packform(layout, s->image);
        bytes = form.data();
        count = static_cast<uint32_t>(form.size());
    }

    // A missing save folder is made; the new file takes the old one's place
    // only once it is written whole.
    std::string folder = save_folder();
    HOST_fscreatedir(folder.c_str());
    std::string temporary = folder + SAVE_TEMPNAME;
    if (!SAVE_writebytes(temporary, bytes, count) || !HOST_filereplace(temporary.c_str(), path.c_str())) {
        SAVE_reportfailure(path);
        HOST_filedelete(temporary.c_str());
        return SAVE_FAILED;
    }
    s->changed = 0;
    return SAVE_DONE;
}

int32_t SAVE_deletefile(const SaveFileEntry* entry)
{
    std::string path;
    if (entry == nullptr || !SAVE_folderpath(SAVE_entrylabel(entry->namecopy, entry->extensioncopy).c_str(), &path))
        return SAVE_FAILED;
    return HOST_filedelete(path.c_str()) ? SAVE_DONE : SAVE_FAILED;
}
