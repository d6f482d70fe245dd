// pigskinsw's sprite figures: a hostile set as entry 0 of "sprites.dat"
// loaded as the figures load it, and figures of the set, upright and flat,
// made for each sequence, run and drawn in every direction and at two
// depths through this program's texture pages, depth list and fillers into
// an 8-bit screen.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/sprite.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/figure.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/figure.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Keeps one scene for the whole process and runs each input through it. An input becomes a fresh
// archive, its set is loaded, and a figure for each of up to 16 sequences is stepped, drawn into
// the scene's ordering table and from there into the pixels, then destroyed. The layer, table and
// pages stay for the next input, while the archive, set and figures are released before returning.
constexpr uint32_t W = 320, H = 240;

struct Scene {
    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view{nullptr, 160, W, H, 0, 0, W, H};
    std::vector<uint8_t> screen;
};

// Built on the first call by the static's initialiser and never deleted, because RAST_target,
// VIEW_current and the sprite view keep pointing into it between inputs.
Scene& scene()
{
    static Scene* made = [] {
        fuzzenv::start();
        auto* s = new Scene;
        PAL_init();
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        OBJ_settypetable(&OBJ_gametypetable);
        s->layer = OBJ_createlayer(0, 0, nullptr);
        SW_initdepthlist();
        s->screen.assign(W * H, 0);
        RAST_target = {s->screen.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        DISP_settings.width = W;
        DISP_settings.height = H;
        // Fills the shadow row with a mapping that changes every colour index, such as 0x05 to
        // 0x85, so a shadowed pixel differs from the one beneath it.
        for (uint32_t c = 0; c < 256; c++)
            PAL_shadeindex[SWFIG_SHADOWLEVEL][c] = static_cast<uint8_t>(c ^ 0x80);
        s->table = RENDER_createotable(32, 1);
        s->view.table = s->table;
        s->view.scalex = s->view.scaley = 1.0f;
        s->view.worldz = 600;
        VIEW_current = &s->view;
        SPR_setview(&s->view);
        FIG_lights.count = 1;
        FIG_lights.cosine[0] = 65536;
        return s;
    }();
    return *made;
}

// Draws one frame. The table is emptied first so that nothing from the previous figure remains,
// OBJ_draw collects the shapes, and the depth list is sorted into the same table before the table
// is drawn to the pixels.
void draw(Scene& s, DisplayObject* figure)
{
    RENDER_resetcallbacks();
    SW_cleartable(SW_table(s.table));
    OBJ_draw(figure, s.table);
    SW_sortdepthlist(SW_table(s.table));
    SW_drawtable(SW_table(s.table));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    Scene& s = scene();
    std::vector<devdata::ArchiveMember> members(2);
    members[0] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("sprites.dat", archive.data(), archive.size());
    ArchiveHandle handle = ARC_open("sprites.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    SPR_setarchive(handle);
    if (const SpriteSet* set = SPR_loadset(0)) {
        SPR_registers[0] = set;
        // The cap bounds the time a large sequence count can take: at most 16 figures, each drawn
        // at 2 depths and 8 headings, make 256 draws.
        for (uint32_t n = 0; n < set->sequencecount && n < 16; n++) {
            FigureCreate record = {};
            record.set = set;
            record.selector = uint16_t(n);
            DisplayObject* figure = OBJ_create(s.layer, n & 1 ? SPR_FLAT : SPR_UPRIGHT, &record);
            if (!figure) continue;
            for (int32_t depth : {300, 1200}) {
                MTX_beginframe();
                const FixVec away = {0, 0, depth};
                MTX_translate(&away);
                for (uint16_t heading = 0; heading < 4096; heading += 512) {
                    SPR_runscript(figure, 7);
                    // Set after the script has run, so the loop's heading is the one drawn even if
                    // the script changed it.
                    static_cast<FigureInstance*>(figure->instance)->script.heading = heading;
                    draw(s, figure);
                }
            }
            // Asks for one number past the figure's own selector; in a set of 3 sequences the last
            // figure, selector 2, asks for 3.
            SPR_setanimation(figure, (n + 1) & 0xFF);
            SPR_runscript(figure, 100);
            OBJ_destroy(s.layer, figure);
        }
        SPR_registers[0] = nullptr;
    }
    // By now the figures are destroyed and the register is cleared. The archive is detached before
    // it is closed, so the sprite code is not left with a closed handle.
    SPR_shutdown();
    SPR_setarchive(ARC_NONE);
    ARC_close(handle);
    return 0;
}
