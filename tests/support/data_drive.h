// A temporary folder mounted as drive T: (the current folder) with the file
// layer, the disc roots and the archives started, for set-ups that read
// archives written into it; the playbooks' fixture "ig.dat" goes there too
// (support/books.h).  Heap 0 must exist first and outlive it.
#pragma once

#include <filesystem>

namespace support {

class DataDrive {
public:
    DataDrive();
    ~DataDrive();
    DataDrive(const DataDrive&) = delete;
    DataDrive& operator=(const DataDrive&) = delete;

    const std::filesystem::path& folder() const { return dir; }

private:
    std::filesystem::path dir;
};

} // namespace support
