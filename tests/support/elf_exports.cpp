// Lists the defined dynamic symbols of an ELF64 object from its section
// headers: the dynamic symbol table and the string table it links to.
#include "support/elf_exports.h"

#include <algorithm>
#include <fstream>

namespace support {

namespace {

// Offsets of the ELF64 file header, section header and symbol.
constexpr size_t EH_SHOFF = 0x28;
constexpr size_t EH_SHENTSIZE = 0x3A;
constexpr size_t EH_SHNUM = 0x3C;
constexpr size_t SH_TYPE = 4;
constexpr size_t SH_OFFSET = 24;
constexpr size_t SH_SIZE = 32;
constexpr size_t SH_LINK = 40;
constexpr size_t SH_BYTES = 64;
constexpr size_t ST_NAME = 0;
constexpr size_t ST_INFO = 4;
constexpr size_t ST_SHNDX = 6;
constexpr size_t ST_BYTES = 24;
// The section type of the dynamic symbol table, which the dynamic linker uses; the ordinary symbol
// table has another type and is passed over.
constexpr uint32_t SHT_DYNSYM = 11;
constexpr uint32_t STB_GLOBAL = 1;
constexpr uint32_t STB_WEAK = 2;

// Puts a little-endian number together from its highest byte down: the bytes 34 12 (hex) give
// 0x1234. Bytes past the end of the file count as 0, so a short file gives a wrong number but no
// read outside the buffer.
uint64_t read_le(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

std::vector<uint8_t> read_whole(const std::filesystem::path& path)
{
    // Opened at its end, so that the position is the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::vector<uint8_t>{};
}

} // namespace

std::filesystem::path loaded_object(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // The path is the last field of a map line and starts at its first slash; lines without
        // one, such as anonymous memory, are skipped. An object has several lines, and the first
        // match is enough.
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::filesystem::path path = line.substr(slash);
        if (path.filename() == name) return path;
    }
    return {};
}

bool elf_exports(const std::filesystem::path& path, std::vector<std::string>* names)
{
    std::vector<uint8_t> file = read_whole(path);
    // The 64 bytes of the file header, the ELF mark, then class 2 (64-bit) and data order 1
    // (little-endian).
    if (file.size() < 64 || file[0] != 0x7F || file[1] != 'E' || file[2] != 'L' || file[3] != 'F' || file[4] != 2 ||
        file[5] != 1)
        return false;
    uint64_t section_table = read_le(file, EH_SHOFF, 8);
    uint64_t entry_size = read_le(file, EH_SHENTSIZE, 2);
    uint64_t count = read_le(file, EH_SHNUM, 2);
    if (entry_size != SH_BYTES || section_table + count * SH_BYTES > file.size()) return false;
    // Cleared only once the header has passed, so a file refused above leaves the caller's list as
    // it was.
    names->clear();
    for (uint64_t i = 0; i < count; ++i) {
        size_t section = section_table + i * SH_BYTES;
        if (read_le(file, section + SH_TYPE, 4) != SHT_DYNSYM) continue;
        uint64_t symbols = read_le(file, section + SH_OFFSET, 8);
        uint64_t size = read_le(file, section + SH_SIZE, 8);
        uint64_t link = read_le(file, section + SH_LINK, 4);
        // The link field is the index of the section that holds the symbols' names.
        if (link >= count || symbols + size > file.size()) return false;
        size_t strings_header = section_table + link * SH_BYTES;
        uint64_t strings = read_le(file, strings_header + SH_OFFSET, 8);
        uint64_t strings_size = read_le(file, strings_header + SH_SIZE, 8);
        if (strings + strings_size > file.size()) return false;
        // A symbol is read only if all its 24 bytes lie in the section; an incomplete one at the
        // end is left out.
        for (uint64_t at = symbols; at + ST_BYTES <= symbols + size; at += ST_BYTES) {
            // The binding is the upper four bits: 0x12 gives 1, a global symbol, and the lower 2
            // is its type.
            uint64_t binding = read_le(file, at + ST_INFO, 1) >> 4;
            uint64_t name = read_le(file, at + ST_NAME, 4);
            // Section index 0 marks a symbol the object imports rather than defines.
            if (read_le(file, at + ST_SHNDX, 2) == 0 || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                name >= strings_size)
                continue;
            auto first = file.begin() + static_cast<std::ptrdiff_t>(strings + name);
            // The name ends at its zero byte, or at the end of the string table if none comes.
            auto last = std::find(first, file.begin() + static_cast<std::ptrdiff_t>(strings + strings_size), 0);
            names->emplace_back(first, last);
        }
    }
    // Sorted, so the result does not depend on the table's order. An object without a dynamic
    // symbol table gives true and an empty list.
    std::sort(names->begin(), names->end());
    return true;
}

} // namespace support
