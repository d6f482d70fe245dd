// The fixture of the model, vertex-list, line, shadow and particle tests:
// heap 0 and the archives on drive T:, the render device over the recording
// back end with software texture pages, the in-game type table with one
// layer, and a 640 x 480 view (focal length 600) whose camera is stack A's
// identity, current with its ordering table.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/model_writer.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "graphics/recording_ops.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/log.h"
#include "platform/filetest.h"
#include "scene/matrix.h"
#include "scene/model.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "support/screen_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenetest {

class ModelFixture : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 16 << 20, 4096);
        support::recording_reset();
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_SOFTWARE;
        ASSERT_EQ(RENDER_initwith(support::recording_ops()), 1u);
        DisplayModeRequest request = {1, 640, 480, 16};
        ASSERT_EQ(RENDER_setmode(&request), 1u);
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        table = support::viewtable_open(&view, 2048, 14);
        ASSERT_NE(table, nullptr);
        PROJ_setnearplane(225, 100.0f);
        PROJ_clipright = 640;
        PROJ_clipbottom = 480;
        MTX_resetlibrary();
        MTX_beginframe();
        HOST_logcapture(true);
    }

    void TearDown() override
    {
        HOST_logcapture(false);
        HOST_logtaken();
        MODEL_twotexturemodel = nullptr;
        MODEL_secondtexture = nullptr;
        RENDER_textureunits = 1;
        OBJ_shutdown();
        TEX_shutdown();
        RENDER_shutdown();
        support::viewtable_close(table);
        DISP_kind = savedkind;
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    // "model01.dat" holding the files as its first entries, opened.
    ArchiveHandle openmodels(const std::vector<std::vector<uint8_t>>& files)
    {
        std::vector<devdata::ArchiveMember> members;
        for (const auto& file : files)
            members.push_back(devdata::stored_member(file));
        put("model01.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("model01.dat", uint32_t(files.size()) * devdata::ARCHIVE_ENTRYBYTES);
        EXPECT_NE(archive, ARC_NONE);
        return archive;
    }

    DisplayObject* createmodel(uint32_t entry, uint8_t flags = 0, DisplayObject* templ = nullptr)
    {
        ModelCreate record = {0, flags, templ, entry, archive};
        DisplayObject* object = OBJ_create(layer, MODEL_TYPE, &record);
        EXPECT_NE(object, nullptr);
        return object;
    }

    // The triangles one run of the model's draw callback gives the back end.
    std::vector<ScreenVertex> drawmodel(DisplayObject* object)
    {
        RENDER_flushall();
        support::recording.draws.clear();
        support::recording.states.clear();
        MODEL_drawcallback(object);
        RENDER_flushall();
        return support::recording.vertices();
    }

    // Empties the table, the packet buffer and the callbacks for a new draw.
    void freshtable()
    {
        RENDER_resetbuckets(table);
        RENDER_clearcallbacks(table);
        RENDER_resetpackets();
        RENDER_resetcallbacks();
    }

    // The packets of a bucket in the order they were inserted.
    std::vector<RenderPacket*> packets(uint32_t bucket) { return support::bucketpackets(table, bucket); }

    static std::vector<std::string> reports() { return HOST_logtaken(); }

    Viewport view = {nullptr, 600, 640, 480, 0, 0, 640, 480};
    OrderingTable* table = nullptr;
    DisplayLayer* layer = nullptr;
    ArchiveHandle archive = ARC_NONE;
    uint8_t savedkind = 0;
};

// A flat-coloured material, and one with the texture of index 0.
inline devdata::ModelMaterialShape flat(uint8_t red, uint8_t green, uint8_t blue)
{
    devdata::ModelMaterialShape material;
    material.red = red;
    material.green = green;
    material.blue = blue;
    return material;
}

inline devdata::ModelMaterialShape textured()
{
    devdata::ModelMaterialShape material;
    material.flags0 = 0x01;
    return material;
}

// An 8-bit 16 x 16 texture of a grey ramp with its palette (palette 0).
inline void addtexture(devdata::ModelShape& model)
{
    devdata::ModelPaletteShape palette;
    for (uint32_t i = 0; i < 256; ++i)
        palette.entries.push_back(i | i << 8 | i << 16 | 0xFF000000u);
    model.palettes.push_back(palette);
    devdata::ModelTextureShape texture;
    texture.width = texture.height = 16;
    for (uint32_t p = 0; p < 256; ++p)
        texture.pixels.push_back(static_cast<uint8_t>(p));
    model.textures.push_back(texture);
}

// One triangle of the given material over three vertices.
inline devdata::ModelShape triangle(const devdata::ModelVec& a, const devdata::ModelVec& b, const devdata::ModelVec& c,
                                    const devdata::ModelMaterialShape& material,
                                    std::array<float, 6> uv = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f})
{
    devdata::ModelShape model;
    if (material.flags0 & 1) addtexture(model);
    model.materials.push_back(material);
    model.vertices = {a, b, c};
    model.faces.push_back({0, {0, 1, 2}, uv});
    return model;
}

} // namespace scenetest
