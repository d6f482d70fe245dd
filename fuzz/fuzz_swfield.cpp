// pigskinsw's field surface: a hostile entry taken as a tile map, as tile
// images and as the yard-number image (its first two bytes cut it into the
// map and the images), the turf grid and the markings made of them, drawn
// once from above and destroyed.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/objtypes.h"
#include "platform/archive.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/fieldmap.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/field.h"
#include "softbuild/texstore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20) || size < 2) return 0;
    fuzzenv::start();
    const size_t cut = std::min<size_t>(size_t{data[0]} | size_t{data[1]} << 8, size - 2);
    std::vector<devdata::ArchiveMember> members(65, devdata::stored_member({}));
    members[1] = devdata::stored_member(std::vector<uint8_t>(data + 2, data + 2 + cut));
    members[2] = devdata::stored_member(std::vector<uint8_t>(data + 2 + cut, data + size));
    members[64] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("holding.dat", archive.data(), archive.size());

    RAST_targetdepth = 8;
    RAST_initspans();
    SW_initpages(0);
    OBJ_settypetable(&OBJ_gametypetable);
    DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
    const ArchiveHandle handle = ARC_open("holding.dat", 65 * devdata::ARCHIVE_ENTRYBYTES);
    std::vector<uint8_t> screen(64 * 48);
    RAST_target = {screen.data(), 64, 64, 48};
    Viewport view{nullptr, 32, 64, 48, 0, 0, 64, 48};
    VIEW_current = &view;
    MTX_beginframe();
    const FixVec away = {0, 0, 3000 << 16};
    MTX_translate(&away);
    SoftFieldMapCreate record{};
    record.cellwidth = 768;
    record.cellheight = 384;
    record.archive = handle;
    record.mapentry = 1;
    record.tileentry = 2;
    record.flags = FIELD_MIRRORX | FIELD_MIRRORY;
    DisplayObject* turf = OBJ_create(layer, FMAP_TYPE, &record);
    record.kind = FIELD_MARKINGS;
    DisplayObject* markings = OBJ_create(layer, FMAP_TYPE, &record);
    if (turf) {
        FIELD_setsubdivide(turf, 1);
        FIELD_drawturf(turf);
    }
    if (markings) FIELD_drawmarkings(markings);
    VIEW_current = nullptr;
    RAST_target = {};
    OBJ_shutdown();
    ARC_close(handle);
    SW_freepages();
    return 0;
}
