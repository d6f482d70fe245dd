// The demo animation banks for set-ups that create characters without a
// program folder of their own: a temporary folder mounted as drive T: with
// "sprites.dat" and "holding.dat", the file layer and the archives started, the bank cache set
// up as at game start (players home on bank 5, officials on bank 15) and the
// look-at pools made.  Heap 0 must exist first and outlive it.
#pragma once

#include "support/data_drive.h"

#include <filesystem>

namespace support {

class AnimBanks {
public:
    AnimBanks();
    ~AnimBanks();
    AnimBanks(const AnimBanks&) = delete;
    AnimBanks& operator=(const AnimBanks&) = delete;

    const std::filesystem::path& folder() const { return drive.folder(); }

private:
    DataDrive drive;
};

} // namespace support
