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
    std::vector<uint32_t> rgb = screen.lastframe();
    ASSERT_EQ(rgb.size(), 256u * 192u);
    EXPECT_TRUE(reports().empty());
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", "prm_screen", rgb, 256, 192);
}

} // namespace
