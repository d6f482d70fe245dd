// pigskinsw's prm drawing: a hostile prim set as entry 59 of "holding.dat"
// (with a copy as the alternate set, entry 62) loaded as the front end loads
// it, then every prim of both sets made into a prm object, laid out, its
// shapes collected and drawn with this program's fillers into an 8-bit
// screen of 640 x 480, as its frame does (texts go without a font here: the
// font has a target of its own).
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/prm.h"
#include "primset_input.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/view.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t W = 640, H = 480;

struct Screen {
    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view;
    std::vector<uint8_t> pixels;
};

Screen& screen()
{
    static Screen* made = [] {
        fuzzenv::start();
        auto* s = new Screen;
        PAL_init();
        DISP_settings.width = W;
        DISP_settings.height = H;
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        s->pixels.assign(W * H, 0);
        RAST_target = {s->pixels.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        OBJ_settypetable(&OBJ_gametypetable); // the front end's would start a display
        s->layer = OBJ_createlayer(0, 0, nullptr);
        s->table = RENDER_createotable(32, 1);
        s->view.table = s->table;
        VIEW_current = &s->view;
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
    record.depth = 10;
    DisplayObject* object = OBJ_create(s.layer, PRM_TYPE, &record);
    if (!object) return;
    RENDER_resetcallbacks();
    SW_cleartable(SW_table(s.table));
    OBJ_draw(object, s.table);
    SW_drawtable(SW_table(s.table));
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
