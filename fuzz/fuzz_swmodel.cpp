// pigskinsw's model files: a hostile "1FMP" entry checked, loaded as a
// model object loads it (its textures uploaded, its faces fixed up), drawn
// once in front of the camera and let go again.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "platform/archive.h"
#include "raster/setup.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/model.h"
#include "softbuild/texstore.h"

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

    RAST_targetdepth = 8;
    SW_initpages(0);
    ArchiveHandle handle = ARC_open("model01.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    MODEL_checkfile(data, static_cast<uint32_t>(size));
    if (SoftModelFile* file = MODEL_load(handle, 0)) {
        std::vector<uint8_t> screen(64 * 48);
        RAST_target = {screen.data(), 64, 64, 48};
        Viewport view{nullptr, 32, 64, 48, 0, 0, 64, 48};
        VIEW_current = &view;
        MTX_beginframe();
        const FixVec away = {0, 0, 400 << 16};
        MTX_translate(&away);
        SoftModelInstance instance{};
        instance.flags = SWMODEL_NEAR;
        MODEL_drawmeshes(&instance, file);
        VIEW_current = nullptr;
        RAST_target = {};
        MODEL_unload(file);
    }
    ARC_close(handle);
    SW_freepages();
    return 0;
}
