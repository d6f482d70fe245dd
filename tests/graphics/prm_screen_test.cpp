// A whole prim screen drawn headless through the Direct3D back end and the
// host's display stand-in, compared with a golden image: rectangles, shaded
// and translucent quads, a picture, a sub-prim, and inline and slot texts.
#include "devdata/picture_writer.h"
#include "graphics/d3d.h"
#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "platform/app.h"
#include "prm_fixture.h"
#include "scene/frame.h"
#include "support/golden.h"
#include "support/screen_fixtures.h"

namespace {

using namespace prmtest;
using devdata::bare_prim;
using devdata::PRIMTEXT_CENTRE;
using devdata::PRIMTEXT_RIGHT;

constexpr ViewportInit SCREEN = {256, 192, 16, 7, 56, 72, 600, 3};

// The block font with colour set n in its own colour: white, yellow, cyan.
devdata::FontSpec colourfont()
{
    devdata::FontSpec desc = blockfont();
    const uint16_t sets[3] = {0x7FFF, 0x7FE0, 0x03FF};
    for (uint32_t k = 0; k < 256; ++k)
        desc.colours[k] = (k & 15) ? static_cast<uint16_t>(0x8000 | sets[(k >> 4) % 3]) : 0;
    return desc;
}

// A 32 x 32 picture of four coloured squares.
devdata::PictureData squares()
{
    devdata::PictureData picture;
    picture.width = picture.height = 32;
    picture.bits = 8;
    picture.palette.assign(256, 0);
    picture.palette[1] = 0x8000 | 0x7C00; // red
    picture.palette[2] = 0x8000 | 0x03E0; // green
    picture.palette[3] = 0x8000 | 0x001F; // blue
    picture.palette[4] = 0x8000 | 0x7FE0; // yellow
    for (uint32_t y = 0; y < 32; y++)
        for (uint32_t x = 0; x < 32; x++)
            picture.pixels.push_back(static_cast<uint8_t>(1 + (x >= 16) + 2 * (y >= 16)));
    return picture;
}

class PrmScreen : public PrmTest {
protected:
    void SetUp() override
    {
        PrmTest::SetUp();
        wasvirtual = HOST_clockisvirtual();
        HOST_clocksetvirtual(true, 1000);
        HOST_ddresetmachine();
        HostDisplayDevice primary = HOST_displaydevicedefault();
        primary.modes.push_back(HostDisplayMode{256, 192, 16});
        HOST_ddsetprimary(primary);
        HOST_framereset();
        savedstate = AppState;
        savedkind = DISP_kind;
        AppState = APP_RUNNING;
        DISP_settings.present = 1;
        DISP_settings.fixedmode = 0;
        VIEW_current = nullptr;
    }
    void TearDown() override
    {
        OBJ_shutdown();
        VIEW_shutdown();
        RENDER_shutdown();
        TEX_shutdown();
        D3D_close();
        HOST_ddresetmachine();
        HOST_framereset();
        AppState = savedstate;
        DISP_kind = savedkind;
        HOST_clocksetvirtual(wasvirtual, 0);
        PrmTest::TearDown();
    }

private:
    bool wasvirtual = false;
    int32_t savedstate = 0;
    uint8_t savedkind = 0;
};

TEST_F(PrmScreen, AComposedScreenMatchesItsGoldenImage)
{
    // The fixture's table and packet buffer give way to the frame render's.
    RENDER_destroyotable(table);
    table = nullptr;
    RENDER_freepackets();
    DISP_kind = DISP_KIND_DIRECT3D;
    ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
    ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
    DisplayModeRequest request = {1, 256, 192, 16};
    DISP_settings.width = 256;
    DISP_settings.height = 192;
    ASSERT_EQ(RENDER_setmode(&request), 1u);
    VIEW_init(&SCREEN);
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    OBJ_settypetable(&OBJ_fetypetable);
    Viewport* view = support::screen_viewport(256, 192, 0);
    ASSERT_NE(view, nullptr);

    FONT_free(font);
    fontbytes = devdata::make_font(colourfont());
    font = FONT_loadbytes(-1, fontbytes.data(), static_cast<uint32_t>(fontbytes.size()));
    ASSERT_GE(font, 0);
    prmSetTextFonts(font, font, font, font);

    // The newest packet of a bucket is drawn first: a prim lists what is in
    // front first and its background last.
    // The newest packet of a bucket is drawn first: a prim lists what is in
    // front first and its background last.  The layout's middle, 192..448 by
    // 144..336, fills a 256 x 192 screen.
    PrimStream main;
    main.text(0, 320, 170, "PRIM", PRIMTEXT_CENTRE, 1)
        .text(0, 432, 328, "RIGHT", PRIMTEXT_RIGHT, 2)
        .slottext(false, 0, 208, 328, 1)
        .slottext(true, 0, 352, 300, 1, 0, 2)
        .picture(352, 248, 0)
        .subprim(0, 1, 280, 232)
        .rect(5, {{255, 255, 255}}, 232, 204, 312, 248) // translucent over the ones below
        .quad(29, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}, {208, 232, 272, 240, 264, 280, 216, 272})
        .rect(1, {{255, 255, 255}, {0, 0, 0}}, 352, 184, 432, 224) // fading to clear
        .rect(7, {{0, 200, 0}, {200, 200, 0}}, 280, 184, 344, 224) // left to right, opaque
        .rect(6, {{200, 0, 0}, {0, 0, 200}}, 208, 184, 272, 224)   // top to bottom, opaque
        .rect(0, {{0, 0, 96}}, 192, 144, 448, 336);
    PrimStream box;
    box.rect(0, {{96, 32, 96}}, 2, 2, 54, 38).rect(0, {{255, 255, 255}}, 0, 0, 56, 40);
    load({{0, bare_prim(main)}}, {{devdata::altindex(0), bare_prim(box)}});

    devdata::PictureData picture = squares();
    std::vector<uint8_t> entry = devdata::picture_entry(picture);
    PictureCreate create;
    create.flags = PIC_FROMMEMORY;
    create.data = entry.data();
    create.datasize = static_cast<uint32_t>(entry.size());
    create.depth = 90;
    DisplayObject* squares = OBJ_createunlinked(PIC_TYPE, &create);
    ASSERT_NE(squares, nullptr);
    PIC_show(squares);
    DisplayObject* tablepictures[1] = {squares};
    PrmPictureTable pictures = {1, tablepictures};
    prmSetGlobalPictures(&pictures);
    const char* own[1] = {"OWN"};
    const char* global[1] = {"GLOBAL"};
    PrmStringTable owntable = {1, own};
    PrmStringTable globaltable = {1, global};
    prmSetGlobalStrings(&globaltable);

    PrmCreate record;
    record.prim = 0;
    record.depth = 100;
    record.strings = &owntable;
    ASSERT_NE(OBJ_create(view->layer, PRM_TYPE, &record), nullptr);

    VIEW_renderframe();
    VIEW_renderframe();
    EXPECT_TRUE(reports().empty());
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "prm_screen", 256, 192);
    OBJ_destroyunlinked(squares);
}

} // namespace
