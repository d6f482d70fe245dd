// The prm tests' fixture: a drive with "holding.dat" holding the prim sets
// under test, the front-end type table, a test font in every text style, and
// an ordering table standing for the current viewport's, whose buckets the
// tests read back after a draw.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/font_writer.h"
#include "devdata/prim_writer.h"
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/font.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/cmdline.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/log.h"
#include "platform/app.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/rawfile.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "support/d3d_screen.h"
#include "support/heap_fixture.h"
#include "support/screen_fixtures.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace prmtest {

using devdata::PrimColour;
using devdata::PrimDesc;
using devdata::PrimStream;

// A font whose every capital is a 7 x 6 block, 8 pixels wide.
inline devdata::FontSpec blockfont()
{
    devdata::FontSpec desc;
    desc.lineheight = 6;
    desc.spacing = 1;
    desc.widths[0] = 4;
    for (char c = 'A'; c <= 'Z'; c++) {
        desc.widths[c - 32] = 8;
        desc.glyphs[c] = std::vector<std::string>(6, "#######.");
    }
    for (uint32_t k = 0; k < 256; ++k)
        desc.colours[k] = static_cast<uint16_t>(0x8000 | (k & 15) * 0x0842);
    return desc;
}

class PrmTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        // Room for the blocks of a whole statistics screen's texts: with
        // 1,024 the last pictures made find no block and show nothing.
        filetest::startheaparchives("pigskin3d.exe", true, 4 << 20, 4096);
        saveddisplay = DISP_settings;
        DISP_settings.width = 640;
        DISP_settings.height = 480;
        OBJ_settypetable(&OBJ_fetypetable);
        screen = OBJ_createlayer(0, 0, nullptr);
        table = support::viewtable_open(&view, 1024, 4);
        ASSERT_NE(table, nullptr);
        savedkerning = FONT_kerning;
        FONT_kerning = 0;
        fontbytes = devdata::make_font(blockfont());
        font = FONT_loadbytes(-1, fontbytes.data(), static_cast<uint32_t>(fontbytes.size()));
        ASSERT_GE(font, 0);
        prmSetTextFonts(font, font, font, font);
        prmSetGlobalPictures(nullptr);
        PENDING_record();
        HOST_logcapture(true);
    }

    void TearDown() override
    {
        HOST_logcapture(false);
        HOST_logtaken();
        PENDING_taken();
        OBJ_shutdown();
        prmSetGlobalStrings(nullptr);
        prmSetGlobalPictures(nullptr);
        prmFreePrims();
        FONT_free(font);
        support::viewtable_close(table);
        DISP_settings = saveddisplay;
        FONT_kerning = savedkerning;
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    // Writes "holding.dat" with the main set as entry 59 and the alternate
    // set as entry 62, opens it and loads the main set.
    void load(const std::map<uint32_t, PrimDesc>& main, const std::map<uint32_t, PrimDesc>& alternate = {})
    {
        loadbytes(devdata::make_primset(main), devdata::make_primset(alternate));
    }
    void loadbytes(const std::vector<uint8_t>& main, const std::vector<uint8_t>& alternate)
    {
        std::vector<devdata::ArchiveMember> members(63);
        members[59] = devdata::stored_member(main);
        members[62] = devdata::stored_member(alternate);
        put("holding.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("holding.dat", 63 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        ASSERT_NE(prmLoadPrims(archive, 59), nullptr);
    }

    DisplayObject* create(uint16_t prim, int16_t depth = 100, const PrmStringTable* strings = nullptr)
    {
        PrmCreate record;
        record.prim = prim;
        record.depth = depth;
        record.strings = strings;
        DisplayObject* object = OBJ_create(screen, PRM_TYPE, &record);
        if (!object) {
            ADD_FAILURE() << "no prm object";
            for (const std::string& said : HOST_logtaken())
                ADD_FAILURE() << said;
        }
        return object;
    }

    // Runs the object's draw callback into the table, emptied first.
    void draw(DisplayObject* object)
    {
        RENDER_resetbuckets(table);
        RENDER_clearcallbacks(table);
        RENDER_resetpackets();
        RENDER_resetcallbacks();
        PRM_drawcallback(object);
    }

    // The packets of a bucket in the order they were inserted.
    std::vector<RenderPacket*> packets(uint32_t bucket) { return support::bucketpackets(table, bucket); }

    // The text pictures of an object's child layer, oldest first.
    static std::vector<DisplayObject*> texts(DisplayObject* object)
    {
        std::vector<DisplayObject*> out;
        for (DisplayObject* p = PRM_instance(object)->children->first; p; p = p->next)
            out.insert(out.begin(), p);
        return out;
    }

    // The reports made since the last look.
    static std::vector<std::string> reports() { return HOST_logtaken(); }

    OrderingTable* table = nullptr;
    DisplayLayer* screen = nullptr;
    Viewport view;
    ArchiveHandle archive = ARC_NONE;
    std::vector<uint8_t> fontbytes;
    int32_t font = -1;
    DisplaySettings saveddisplay = {};
    int32_t savedkerning = 1; // the program's own kerning, put back at the end
};

// The same world drawn for real: a 256 x 192 display through the Direct3D back
// end into the host's frame sink, under the virtual clock, with the frame
// render's table and packets, the front-end type table and a screen viewport
// whose layer the test fills.
constexpr uint16_t DISPLAYWIDTH = 256;
constexpr uint16_t DISPLAYHEIGHT = 192;

class PrmDisplayTest : public PrmTest {
protected:
    void SetUp() override
    {
        PrmTest::SetUp();
        screen.start(displaywidth, displayheight);
        // The fixture's table and packet buffer give way to the frame render's.
        RENDER_destroyotable(table);
        table = nullptr;
        RENDER_freepackets();
        ASSERT_TRUE(screen.open());
        const ViewportInit init = {displaywidth, displayheight, 16, 7, 56, 72, 600, 3};
        VIEW_init(&init);
        VIEW_setbackground(&VIEW_root, 0, 0, 0);
        OBJ_settypetable(&OBJ_fetypetable);
        screenview = support::screen_viewport(displaywidth, displayheight, 0);
        ASSERT_NE(screenview, nullptr);
    }
    void TearDown() override
    {
        screen.stop();
        PrmTest::TearDown();
    }

    // The last presented frame as 0x00RRGGBB pixels, rows top down; empty
    // when none was presented.
    static std::vector<uint32_t> lastframe() { return support::lastpresentedframe(); }

    // The display's size: a test that shows whole 640 x 480 screens sets it
    // in its constructor.
    uint16_t displaywidth = DISPLAYWIDTH, displayheight = DISPLAYHEIGHT;
    Viewport* screenview = nullptr;
    support::D3DScreen screen;
};

} // namespace prmtest
