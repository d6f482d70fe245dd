// pigskinsw's built-in font: a hostile font entry built at both depths and
// texts drawn with it into a small surface, across its edges.
#include "fuzzenv.h"
#include "graphics/display.h"
#include "raster/setup.h"
#include "softbuild/text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    constexpr uint32_t W = 61, H = 37;
    std::vector<uint8_t> surface(W * H * 2);
    DISP_settings.width = W;
    DISP_settings.height = H;
    const std::vector<uint8_t> bytes(data, data + size);
    for (uint16_t depth : {8, 16, 24}) {
        RAST_targetdepth = depth;
        RAST_target = {surface.data(), static_cast<int32_t>(W * (depth == 16 ? 2 : 1)), W, H};
        SW_buildfont(bytes.data(), static_cast<uint32_t>(bytes.size()), depth);
        SW_drawtext(-5, -3, "!AZ`\n{a}");
        SW_drawtext(W - 4, H - 2, "WW\nWW");
        SW_freefont();
    }
    RAST_target = {};
    return 0;
}
