// Sprite sets: a hostile set as entry 0 of "sprites.dat" loaded as the
// figures load it, every sequence started and run on a figure record, every
// frame record read and its packed data decoded, and figures of the set made
// and drawn in every direction over software texture pages.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "graphics/displaykind.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/sprite.h"
#include "scene/figure.h"
#include "scene/matrix.h"
#include "scene/view.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Drawing state shared by all inputs. The view's table stays null until scene() has created the
// ordering table and hooked it in.
struct Scene {
    DisplayLayer* layer = nullptr;
    OrderingTable* table = nullptr;
    Viewport view = {nullptr, 256, 256, 192, 0, 0, 256, 192};
};

Scene& scene()
{
    // Built on the first call and never freed, because VIEW_current keeps pointing at the view
    // inside it between inputs.
    static Scene* made = [] {
        fuzzenv::start();
        auto* s = new Scene;
        PAL_init();
        DISP_kind = DISP_KIND_SOFTWARE;
        TEX_init(TEX_RESIDENTBUDGET);
        OBJ_settypetable(&OBJ_gametypetable);
        s->layer = OBJ_createlayer(0, 0, nullptr);
        RENDER_initpackets();
        s->table = RENDER_createotable(2048, 14);
        s->view.table = s->table;
        s->view.scalex = s->view.scaley = 1.0f;
        VIEW_current = &s->view;
        SPR_setview(&s->view);
        FIG_initpalettes(1);
        // Only four colours are listed; the other twelve are zero.
        const uint16_t colours[16] = {0, 0x7FFF, 0x7C00, 0x03E0};
        FIG_addpalette(16, colours);
        return s;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    Scene& s = scene();
    // The second member stays default-made, and the directory size given to ARC_open below counts
    // both entries, so the two numbers must change together.
    std::vector<devdata::ArchiveMember> members(2);
    members[0] = devdata::stored_member(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("sprites.dat", archive.data(), archive.size());
    ArchiveHandle handle = ARC_open("sprites.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
    SPR_setarchive(handle);
    const SpriteSet* set = SPR_loadset(0);
    if (set) {
        SPR_registers[0] = set;
        std::vector<uint8_t> buffer(4096);
        // The frame count comes from the input, so the cap bounds the work a single set can ask
        // for.
        for (uint32_t n = 0; n < set->framecount && n < 256; n++) {
            SpriteFrame frame;
            if (SPR_frame(set, n, &frame) && frame.pixels && (frame.flags & SPRF_PACKED))
                FIG_unpacknibbles(buffer.data(), uint32_t(buffer.size()), frame.pixels, frame.pixelbytes);
        }
        MTX_beginframe();
        const FixVec eye = {0, 0, 1000 << 16};
        MTX_translate(&eye);
        for (uint32_t n = 0; n < set->sequencecount && n < 16; n++) {
            FigureCreate record = {};
            record.set = set;
            record.selector = uint16_t(n);
            record.cachewidth = record.cacheheight = 32;
            record.size = 256;
            // The low two bits of n pick the variant: 0 is upright with no cache, 1 upright with
            // two, 2 flat with none, 3 flat with two.
            record.cachecount = n & 1 ? 2 : 0;
            DisplayObject* figure = OBJ_create(s.layer, n & 2 ? SPR_FLAT : SPR_UPRIGHT, &record);
            if (!figure) continue;
            // Eight headings, 0 to 3584. Each is written after the script has run, so the draw
            // uses it whatever the script left there.
            for (uint16_t heading = 0; heading < 4096; heading += 512) {
                SPR_runscript(figure, 7);
                static_cast<FigureInstance*>(figure->instance)->script.heading = heading;
                // Buckets and packets start afresh for each draw, so the eight headings don't pile
                // up in one table.
                RENDER_resetbuckets(s.table);
                RENDER_resetpackets();
                if (figure->type == SPR_FLAT)
                    FIG_flatcallback(figure);
                else
                    FIG_drawcallback(figure);
            }
            // For the last sequence this asks for one past the end: with three sequences, n = 2
            // requests number 3.
            SPR_setanimation(figure, (n + 1) & 0xFF);
            SPR_runscript(figure, 100);
            OBJ_destroy(s.layer, figure);
        }
        // The register is global and would otherwise still point at this input's set when the next
        // one starts.
        SPR_registers[0] = nullptr;
    }
    SPR_shutdown();
    // The sprite code lets go of the handle before it is closed.
    SPR_setarchive(ARC_NONE);
    ARC_close(handle);
    return 0;
}
