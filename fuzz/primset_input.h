// The prim targets' input: the bytes as a prim set, entry 59 of "holding.dat"
// with a copy as the alternate set (entry 62), loaded as the front end loads
// it; then each prim of the first 48, as itself and as its alternate, handed
// to the target's own drawing.
#pragma once

#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/prm.h"
#include "platform/archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Draw>
void fuzz_primset(const uint8_t* data, size_t size, Draw draw)
{
    std::vector<devdata::ArchiveMember> members(63);
    members[59] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    members[62] = members[59];
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("holding.dat", archive.data(), archive.size());

    ArchiveHandle handle = ARC_open("holding.dat", 63 * devdata::ARCHIVE_ENTRYBYTES);
    if (prmLoadPrims(handle, 59) != nullptr)
        for (uint16_t prim = 0; prim < 4 * 48; prim += 4) {
            draw(prim);
            draw(static_cast<uint16_t>(prim | PRM_ALTERNATE));
        }
    prmFreePrims();
    ARC_close(handle);
}
