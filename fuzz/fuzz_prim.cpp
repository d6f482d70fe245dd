// Prim sets: a hostile set as entry 59 of "holding.dat" (with a copy as the
// alternate set, entry 62) loaded as the front end loads it, then every prim
// of both sets made into a prm object, its items read and its commands drawn
// into an ordering table, as the prm layer's tests set it up.
#include "devdata/archive_writer.h"
#include "devdata/font_writer.h"
#include "fuzzenv.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/prm_fixture.h" // the prm tests' block font
#include "primset_input.h"
#include "scene/view.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Screen {
    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view;
    std::vector<uint8_t> fontbytes;
};

Screen& screen()
{
    static Screen* made = [] {
        fuzzenv::start();
        auto* s = new Screen;
        PAL_init();
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        OBJ_settypetable(&OBJ_fetypetable);
        s->layer = OBJ_createlayer(0, 0, nullptr);
        RENDER_initpackets();
        s->table = RENDER_createotable(1024, 4);
        s->view.table = s->table;
        VIEW_current = &s->view;
        s->fontbytes = devdata::make_font(prmtest::blockfont());
        int32_t font = FONT_loadbytes(-1, s->fontbytes.data(), static_cast<uint32_t>(s->fontbytes.size()));
        prmSetTextFonts(font, font, font, font);
        return s;
    }();
    return *made;
}

void drawprim(Screen& s, uint16_t prim)
{
    PRM_itemcount(prim);
    PRM_primbytes(prim);
    PrmCreate record;
    record.prim = prim;
    record.depth = 100;
    DisplayObject* object = OBJ_create(s.layer, PRM_TYPE, &record);
    if (!object) return;
    RENDER_resetbuckets(s.table);
    RENDER_clearcallbacks(s.table);
    RENDER_resetpackets();
    RENDER_resetcallbacks();
    PRM_drawcallback(object);
    OBJ_destroy(s.layer, object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    Screen& s = screen();
    fuzz_primset(data, size, [&s](uint16_t prim) { drawprim(s, prim); });
    return 0;
}
