// Save images: a hostile file in the save folder loaded into a slot of the
// layout it has the size of (any layout for other sizes), with and without
// the magic and sum checks, then every chunk of the layout read, changed in
// place and written back as the game's screens do.
#include "fuzzenv.h"
#include "platform/save.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const SaveFileDescriptor* const LAYOUTS[] = {&SAVE_settingslayout,   &SAVE_seasonlayout,    &SAVE_profilelayout,
                                             &SAVE_customteamlayout, &SAVE_savedgamelayout, &SAVE_replaylayout};

void usechunks(const SaveFileDescriptor* layout, int16_t slot)
{
    for (uint32_t i = 0; i < layout->chunkcount; i++) {
        const SaveChunkSpec& desc = layout->chunks[i];
        std::vector<uint8_t> data(desc.size, 0x5A);
        SAVE_readchunk(desc.tag, data.data(), slot, desc.size);
        if (uint8_t* inside = SAVE_chunkdata(desc.tag, slot)) {
            std::memset(inside, 0x11, desc.size);
            SAVE_sealchunk(desc.tag, slot);
        }
        SAVE_writechunk(desc.tag, data.data(), slot);
        SAVE_clearchunk(desc.tag, slot);
    }
    SAVE_addchunk("XTRA", 16, slot);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::start();
    fuzzenv::put("save/FUZZ.SAV", data, size);
    const SaveFileDescriptor* layout = LAYOUTS[size % 6];
    for (const SaveFileDescriptor* candidate : LAYOUTS)
        if (SAVE_imagesize(candidate) == size) layout = candidate;

    const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
    SAVE_openstore(header);
    int16_t slot = SAVE_createimage(layout);
    SaveFileEntry entry = {};
    std::memcpy(entry.name, "FUZZ", 5);
    std::memcpy(entry.extension, "SAV", 4);
    for (uint32_t flags : {0u, SAVE_NOCHECKS}) {
        if (SAVE_readfile(&entry, slot, layout, flags) != SAVE_DONE) continue;
        usechunks(layout, slot);
        break;
    }
    SAVE_freeall();
    return 0;
}
