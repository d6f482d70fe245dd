// pigskinsw's loading-screen pictures: a hostile "loaddata.dat" entry made
// into a texture of the 8-bit and of the 16-bit pages.
#include "fuzzenv.h"
#include "graphics/palette.h"
#include "platform/app/sw/swload.h"
#include "raster/setup.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    const std::vector<uint8_t> bytes(data, data + size);
    for (uint32_t mode : {0u, 1u}) {
        // The pages' formats are set up at 8 bits, which ask no display for
        // its pixel format; the picture is then made as each depth takes it.
        RAST_targetdepth = 8;
        SW_initpages(mode);
        RAST_targetdepth = mode == 1 ? 16 : 8;
        Texture* texture = LOAD_maketexture(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (texture) TEX_free(texture);
        SW_freepages();
    }
    return 0;
}
