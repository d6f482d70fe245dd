// pigskinsw's field decal images: a hostile image (a 10-byte header of
// width, height and bits, the texels, then the palette) at every mark kind's
// entry of "holding.dat", loaded for a grass field's regions as the marks
// start (their palettes let go after the upload) and freed as they stop.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "platform/archive.h"
#include "raster/setup.h"
#include "scene/fieldmark.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    std::vector<devdata::ArchiveMember> holding(FIELD_images[FIELD_MARKKINDS - 1].entry + 1,
                                                devdata::stored_member({}));
    for (const FieldMarkImage& image : FIELD_images)
        holding[image.entry] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    const std::vector<uint8_t> bytes = devdata::make_archive(holding).bytes;
    fuzzenv::put("holding.dat", bytes.data(), bytes.size());

    RAST_targetdepth = 8;
    SW_initpages(0);
    FIELD_archive = ARC_open("holding.dat", static_cast<uint32_t>(holding.size()) * devdata::ARCHIVE_ENTRYBYTES);
    FIELD_setfxtable(FIELD_grassrain, 5);
    FIELD_marksstart();
    FIELD_marksstop();
    if (FIELD_archive != ARC_NONE) ARC_close(FIELD_archive);
    FIELD_archive = ARC_NONE;
    SW_freepages();
    return 0;
}
