// What a shared object exports: its loaded file, and the symbols its dynamic
// symbol table defines (tests that a library shows only its interface).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The path of a loaded object whose file name is name (from the process's
// memory map); empty when none is loaded.
std::filesystem::path loaded_object(const std::string& name);

// The global and weak symbols an ELF64 little-endian object defines in its
// dynamic symbol table, sorted; false when the file is not such an object.
bool elf_exports(const std::filesystem::path& path, std::vector<std::string>* names);

} // namespace support
