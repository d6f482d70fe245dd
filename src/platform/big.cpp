// BIG archive directories: telling the two forms apart and walking their
// entries with every read kept inside the archive's bytes.
#include "platform/big.h"

#include "platform/report.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Decodes two layouts of archive directory through one shared walk. bigform picks the layout from
// the leading magic, bigdirsize gives the walk its limit, and bigwalk hands checked entries to a
// callback. bigfind supplies that callback, and the other lookups are built on it. Nothing is
// cached, so a lookup starts again at the first entry. Apart from bigentryname's copy, results
// point into the caller's bytes and last only as long as those do.
constexpr uint32_t FORM1_MAGIC = 0xC0FB;
constexpr uint32_t FORM2_MAGIC = 0x42494746; // "BIGF"
constexpr uint32_t FORM1_DIRLENGTH = 2;
constexpr uint32_t FORM1_COUNT = 4;
constexpr uint32_t FORM1_ENTRIES = 6;
constexpr uint32_t FORM1_FIELD = 3; // bytes of an entry's offset and of its size
constexpr uint32_t FORM2_COUNT = 8;
constexpr uint32_t FORM2_DIRLENGTH = 12;
constexpr uint32_t FORM2_ENTRIES = 16;
constexpr uint32_t FORM2_FIELD = 4;

// One entry of a directory walk.
struct BigEntry {
    const char* name;
    uint32_t offset;
    uint32_t size;
};

// Walks the directory; visit returns true to stop.  Returns the entry it
// stopped at, or false when the walk reached the end.
template <typename Visit>
bool bigwalk(const uint8_t* base, uint32_t length, Visit visit, BigEntry* found)
{
    int form = bigform(base, length);
    if (form == 0) return false;
    uint32_t field = form == 1 ? FORM1_FIELD : FORM2_FIELD;
    // The header's length may exceed the bytes held, so the smaller of the two bounds where an
    // entry may start.
    uint64_t end = std::min<uint64_t>(bigdirsize(base, length), length);
    uint64_t at = form == 1 ? FORM1_ENTRIES : FORM2_ENTRIES;
    for (int32_t number = 0; at < end; number++) {
        // An entry is offset, size, then a NUL-ended name. In form 1 the first starts at 6 with
        // its name at 12; a three-letter name has its NUL at 15, so the next entry starts at 16.
        uint64_t name_at = at + 2 * field;
        // Both fields lie before name_at, so this one test covers reading them too.
        if (name_at >= length) return false;
        // Finding the NUL within length lets visitors treat the name as a C string.
        const void* nul = std::memchr(base + name_at, 0, length - name_at);
        if (nul == nullptr) return false;
        BigEntry entry{reinterpret_cast<const char*>(base + name_at), getbe(base + at, static_cast<int>(field)),
                       getbe(base + at + field, static_cast<int>(field))};
        // Summed in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass.
        if (static_cast<uint64_t>(entry.offset) + entry.size > length) return false;
        if (visit(entry, number)) {
            *found = entry;
            return true;
        }
        at = static_cast<const uint8_t*>(nul) - base + 1;
    }
    return false;
}

} // namespace

int bigform(const uint8_t* base, uint32_t length)
{
    if (base == nullptr) return 0;
    if (length >= 2 && getbe(base, 2) == FORM1_MAGIC) return 1;
    if (length >= 4 && getbe(base, 4) == FORM2_MAGIC) return 2;
    return 0;
}

uint32_t bigdirsize(const uint8_t* base, uint32_t length)
{
    switch (bigform(base, length)) {
    case 1:
        // The form 1 field leaves out the first 4 bytes, magic and field itself, so 4 is added to
        // measure from base.
        return length >= FORM1_DIRLENGTH + 2 ? getbe(base + FORM1_DIRLENGTH, 2) + 4 : 0;
    case 2:
        return length >= FORM2_DIRLENGTH + 4 ? getbe(base + FORM2_DIRLENGTH, 4) : 0;
    default:
        return 0;
    }
}

// The walk never consults this count; it stops by directory length, so the two can disagree.
uint32_t bigcount(const uint8_t* base, uint32_t length)
{
    switch (bigform(base, length)) {
    case 1:
        return length >= FORM1_COUNT + 2 ? getbe(base + FORM1_COUNT, 2) : 0;
    case 2:
        return length >= FORM2_COUNT + 4 ? getbe(base + FORM2_COUNT, 4) : 0;
    default:
        return 0;
    }
}

const char* bigfind(const uint8_t* base, uint32_t length, const char* name, int32_t number, uint32_t* offset,
                    uint32_t* size)
{
    // bigwalk writes the entry only on a match, so these initial values are what a miss returns.
    BigEntry entry{nullptr, 0, 0};
    bigwalk(
        base, length,
        [&](const BigEntry& e, int32_t n) { return name != nullptr ? BYTES_iequal(e.name, name) : n == number; },
        &entry);
    if (offset != nullptr) *offset = entry.offset;
    if (size != nullptr) *size = entry.size;
    return entry.name;
}

const char* locatebigentry(const uint8_t* base, uint32_t length, const char* name, int32_t number, uint32_t* offset,
                           uint32_t* size)
{
    const char* found = bigfind(base, length, name, number, offset, size);
    if (found == nullptr) {
        if (name != nullptr)
            APP_report("locatebigentry: ENTRY \"%s\" NOT FOUND\n", name);
        else
            APP_report("locatebigentry: ENTRY #%d NOT FOUND\n", number);
    }
    return found;
}

uint32_t bigentryoffset(const uint8_t* base, uint32_t length, const char* name)
{
    uint32_t offset = 0;
    if (name != nullptr) bigfind(base, length, name, 0, &offset, nullptr);
    return offset;
}

const uint8_t* bigentrybyname(const uint8_t* base, uint32_t length, const char* name)
{
    uint32_t offset = bigentryoffset(base, length, name);
    // Offset 0 stands for a miss here, whereas bigentrybynumber tests the returned name and so can
    // return base itself.
    return offset != 0 ? base + offset : nullptr;
}

const uint8_t* bigentrybynumber(const uint8_t* base, uint32_t length, int32_t number)
{
    uint32_t offset = 0;
    if (bigfind(base, length, nullptr, number, &offset, nullptr) == nullptr) return nullptr;
    return base + offset;
}

char* bigentryname(const uint8_t* base, uint32_t length, int32_t number, char* buffer, uint32_t capacity)
{
    if (buffer == nullptr || capacity == 0) return nullptr;
    buffer[0] = 0;
    const char* name = bigfind(base, length, nullptr, number, nullptr, nullptr);
    if (name == nullptr) return nullptr;
    // One byte is kept for the NUL: capacity 4 cuts "abcdef" to "abc".
    size_t n = std::min<size_t>(std::strlen(name), capacity - 1);
    std::memcpy(buffer, name, n);
    buffer[n] = 0;
    return buffer;
}

// out needs a slot for each name, one more than the commas in list. Names are used exactly as
// written, spaces included, and a miss does not stop the rest.
const uint8_t* locatebigs(const uint8_t* base, uint32_t length, const char* list, const uint8_t** out)
{
    const uint8_t* result = nullptr;
    if (list == nullptr || out == nullptr) return nullptr;
    for (int i = 0;; i++) {
        const char* comma = std::strchr(list, ',');
        std::string name = comma != nullptr ? std::string(list, comma) : std::string(list);
        result = bigentrybyname(base, length, name.c_str());
        out[i] = result;
        if (result == nullptr) APP_report("locatebigs - FILE NOT FOUND '%s'\n", name.c_str());
        if (comma == nullptr) return result;
        list = comma + 1;
    }
}
