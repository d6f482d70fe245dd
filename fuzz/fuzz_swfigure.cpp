// pigskinsw's player figure models: a hostile entry 205 read through the
// bounded view into its levels of detail, each level's face groups drawn
// once on vertices at the screen's corner, and the models let go again.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "platform/archive.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    std::vector<devdata::ArchiveMember> members(SWUNI_PLAYERMODEL + 1);
    members[SWUNI_PLAYERMODEL] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("model01.dat", archive.data(), archive.size());

    RAST_targetdepth = 8;
    SW_initpages(0);
    ArchiveHandle handle = ARC_open("model01.dat", static_cast<uint32_t>(members.size()) * devdata::ARCHIVE_ENTRYBYTES);
    UNI_soft.models = handle;
    UNI_loadmodel(handle, SWUNI_PLAYERMODEL, 0);
    std::vector<uint8_t> screen(64 * 48);
    RAST_target = {screen.data(), 64, 64, 48};
    RAST_clipright = 64;
    RAST_clipbottom = 48;
    SoftUniformCharacter figure{};
    figure.kind = 0;
    std::vector<int32_t> vertices(size_t{UNI_soft.largest} * 3, 0);
    for (int8_t slot = 0; slot < int8_t(SWUNI_LODS); slot++) {
        if (!UNI_soft.lods[0][slot].vertexcount) continue;
        figure.lodslot = slot;
        UNI_drawgroups(&figure, vertices.data(), nullptr);
    }
    RAST_target = {};
    UNI_freemodels();
    UNI_soft.models = ARC_NONE;
    ARC_close(handle);
    SW_freepages();
    return 0;
}
