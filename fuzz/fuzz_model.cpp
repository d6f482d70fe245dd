// Model files: a hostile file as entry 0 of "model01.dat", checked, loaded
// and relocated as the first model object on it does, its attachment points
// read, and the entry let go again.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "platform/archive.h"
#include "scene/model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    std::vector<devdata::ArchiveMember> members(2);
    members[0] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("model01.dat", archive.data(), archive.size());

    ArchiveHandle handle = ARC_open("model01.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    MODEL_check(data, static_cast<uint32_t>(size));
    if (ModelEntry* file = MODEL_openentry(handle, 0)) {
        // Both objects on the entry share the relocated file.
        ModelEntry* again = MODEL_openentry(handle, 0);
        MODEL_closeentry(again);
        MODEL_closeentry(file);
    }
    ARC_close(handle);
    return 0;
}
