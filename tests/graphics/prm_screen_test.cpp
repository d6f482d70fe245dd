// A whole prim screen drawn headless through the Direct3D back end and the
// host's display stand-in, compared with a golden image: rectangles, shaded
// and translucent quads, a picture, a sub-prim, and inline and slot texts.
#include "prm_screen.h"
#include "support/golden.h"

namespace {

using prmscreen::PrmScreen;

TEST_F(PrmScreen, AComposedScreenMatchesItsGoldenImage)
{
    startdisplay(DISP_KIND_DIRECT3D, RENDER_opstable(RENDER_BACKEND_D3D), 256, 192);
    compose(256, 192);
    VIEW_renderframe();
    VIEW_renderframe();
    HostFrame frame;
    ASSERT_TRUE(HOST_framelast(&frame));
    ASSERT_EQ(frame.width, 256u);
    ASSERT_EQ(frame.height, 192u);
    std::vector<uint32_t> rgb;
    for (uint32_t y = 0; y < frame.height; y++)
        for (uint32_t x = 0; x < frame.width; x++)
            rgb.push_back(HOST_framergb(frame, x, y));
    EXPECT_TRUE(reports().empty());
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "prm_screen", rgb, frame.width,
                          frame.height);
}

} // namespace
