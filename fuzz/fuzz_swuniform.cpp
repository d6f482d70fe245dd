// pigskinsw's uniform images and glyph sheets: a hostile team image set (a
// sub-archive of "igt.dat") made into the kind textures, and hostile glyph
// sheets of the model archive stamped into number textures with a name and
// an official's number, then let go again.  The input is a 4-byte length n,
// n bytes of the image set, and the bytes all three glyph sheets hold.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1 << 20)) return 0;
    fuzzenv::start();
    const size_t length = BYTES_le32(data) < size - 4 ? BYTES_le32(data) : size - 4;
    const uint8_t* set = data + 4;
    const uint8_t* sheets = set + length;
    const size_t sheetbytes = size - 4 - length;

    std::vector<devdata::ArchiveMember> igt(SWUNI_IGTDIRECTORY / devdata::ARCHIVE_ENTRYBYTES,
                                            devdata::stored_member({}));
    igt[SWUNI_TEAMBASE] = devdata::stored_member(std::vector<uint8_t>(set, set + length));
    igt[SWUNI_OFFICIALSET] = igt[SWUNI_TEAMBASE];
    const std::vector<uint8_t> igtbytes = devdata::make_archive(igt).bytes;
    fuzzenv::put("igt.dat", igtbytes.data(), igtbytes.size());
    std::vector<devdata::ArchiveMember> models(SWUNI_LARGEDIGITS + 1, devdata::stored_member({}));
    for (int32_t entry : {SWUNI_LARGEDIGITS, SWUNI_SMALLDIGITS, SWUNI_SMALLFONT})
        models[size_t(entry)] = devdata::stored_member(std::vector<uint8_t>(sheets, sheets + sheetbytes));
    const std::vector<uint8_t> modelbytes = devdata::make_archive(models).bytes;
    fuzzenv::put("model01.dat", modelbytes.data(), modelbytes.size());

    RAST_targetdepth = 8;
    SW_initpages(0);
    const ArchiveHandle handle =
        ARC_open("model01.dat", static_cast<uint32_t>(models.size()) * devdata::ARCHIVE_ENTRYBYTES);
    const uint16_t teams[SWUNI_KINDS] = {0, 126, 0, 0};
    const uint16_t flags[SWUNI_KINDS] = {1, 0, 0, 1};
    UNI_loaduniforms(handle, teams, flags);
    UNI_reloadside(1, 0, 1);
    SoftUniformCharacter figure{};
    for (uint32_t number : {0u, 7u, 88u})
        UNI_numbertexture(&figure, int32_t(number % 2), number, "A-Z'S NAME OF 13");
    UNI_officialnumber(&figure, 2, 5);
    UNI_officialnumber(&figure, 3, 40);
    if (figure.numbertexture) TEX_free(figure.numbertexture);
    UNI_freeuniforms();
    ARC_close(handle);
    SW_freepages();
    return 0;
}
