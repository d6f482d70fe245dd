// pigskinsw's player figures: the levels of detail by kind, distance,
// depth and detail setting, the model entries read through their bounded
// view (a damaged model gives no slots), the figure cache's entries taken,
// aged, reused and given back, and the partner links.
#include "devdata/archive_writer.h"
#include "graphics/object.h"
#include "host/log.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "raster/setup.h"
#include "scene/uniform.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Kinds 0 and 1 use the player ranges, 2 and 3 the officials'. The limits are strict: a figure
// exactly on one gets the finer slot, and a depth of exactly 12.0 gets -1.
TEST(SoftUniformLod, SlotsFollowKindDistanceDepthAndDetail)
{
    // 100.0 in 16.16, far past the 12.0 limit, so the rows that use it depend on distance and
    // detail alone.
    constexpr int32_t deep = 100 << 16;
    const struct {
        const char* name;
        void (*setting)();
        int32_t kind, depth;
        // A squared distance at 64 units to the yard: 60 yards is 3840 units, squared 14745600, so
        // 14745601 is the first value beyond. The 10 yard limit is 640 squared, 409600.
        int64_t distance2;
        // -1 means that no slot applies. Detail 0 gives slot 2 in both of its near rows, and with
        // the near slot off slot 3 replaces the -1.
        int32_t slot;
    } cases[] = {
        {"players beyond 60 yards", [] { UNI_setdetail(1); }, 0, deep, 14745601, 0},
        {"players at 60 yards", [] { UNI_setdetail(1); }, 1, deep, 14745600, 1},
        {"players beyond 20 yards", [] { UNI_setdetail(1); }, 0, deep, 1638401, 2},
        {"players beyond 3 yards", [] { UNI_setdetail(1); }, 0, deep, 36865, 3},
        {"players within 3 yards", [] { UNI_setdetail(1); }, 0, deep, 36864, -1},
        {"officials beyond 30 yards", [] { UNI_setdetail(2); }, 2, deep, 3686401, 0},
        {"officials beyond 10 yards", [] { UNI_setdetail(2); }, 3, deep, 409601, 2},
        {"officials at 10 yards", [] { UNI_setdetail(2); }, 3, deep, 409600, 3},
        {"depth 12.0", [] { UNI_setdetail(1); }, 0, 12 << 16, 14745601, -1},
        {"just beyond depth 12.0", [] { UNI_setdetail(1); }, 0, (12 << 16) + 1, 14745601, 0},
        {"detail 0 near", [] { UNI_setdetail(0); }, 0, deep, 36865, 2},
        {"detail 0 within 3 yards", [] { UNI_setdetail(0); }, 0, deep, 100, 2},
        {"near slot off", [] { UNI_setdetail(1), UNI_lodsoff(); }, 0, deep, 100, 3},
        {"near slot on again", [] { UNI_setdetail(1), UNI_lodsoff(), UNI_lodson(); }, 0, deep, 100, -1},
        {"a kind beyond 3", [] { UNI_setdetail(1); }, 4, deep, 14745601, -1},
    };
    for (const auto& c : cases) {
        // The detail and near-slot settings are global, so each row makes its own before the
        // selection. The row that switches the near slot off leaves it off until the next row
        // switches it on, so keep those two together.
        c.setting();
        EXPECT_EQ(UNI_selectlod(c.kind, c.depth, c.distance2), c.slot) << c.name;
    }
    // Leaves detail 1 for later tests, whichever row comes last.
    UNI_setdetail(1);
}

// A figure model: meshes of the given vertex counts, each with one face
// group of one triangle (slot 2, key vertices 0, 1, 2) and one joint whose
// part list moves every vertex.
struct ModelBuilder {
    std::vector<uint8_t> bytes;

    // Writes into bytes that grow() has already added; it does not extend the buffer. Positions
    // are kept as offsets, because a later grow() may move the storage.
    void u16(uint32_t at, uint32_t v) { putle(bytes.data() + at, v, 2); }
    void u32(uint32_t at, uint32_t v) { putle(bytes.data() + at, v, 4); }
    // Appends n zero bytes and returns the offset where they start. The constructor relies on the
    // zeros for the fields it leaves unwritten, such as the triangle's first vertex index.
    uint32_t grow(uint32_t n)
    {
        const auto at = static_cast<uint32_t>(bytes.size());
        bytes.resize(bytes.size() + n, 0);
        return at;
    }

    // Writes a 16-byte header with the mesh count at 12, then a table of mesh offsets. For {5, 3}
    // the table ends at 24, so mesh 0 starts there. Each mesh's record is followed by its
    // positions, normals, face group, joint part and part list, in that order.
    explicit ModelBuilder(const std::vector<uint32_t>& vertices)
    {
        grow(16 + 4 * static_cast<uint32_t>(vertices.size()));
        u32(12, static_cast<uint32_t>(vertices.size()));
        for (size_t m = 0; m < vertices.size(); m++) {
            const uint32_t v = vertices[m];
            const uint32_t mesh = grow(SWUNI_MESHBYTES);
            u32(16 + 4 * static_cast<uint32_t>(m), mesh);
            u32(mesh, v);
            // Three 16-bit components a vertex make 6 bytes. The two blocks lie back to back, so
            // the face group starts 2 * v * 6 bytes after the mesh record, which the slot test
            // checks.
            const uint32_t positions = grow(v * 6), normals = grow(v * 6);
            for (uint32_t i = 0; i < v * 3; i++) {
                // Component i holds i - 4, so the first four are negative and show whether the
                // reader keeps the sign.
                u16(positions + 2 * i, static_cast<uint16_t>(int16_t(i) - 4));
                u16(normals + 2 * i, 100 + i);
            }
            u32(mesh + 4, positions);
            u32(mesh + 8, normals);
            const uint32_t group = grow(SWUNI_GROUPHEADER + 12);
            u16(group, 2);
            u16(group + 4, 1);
            u16(group + 8, 1);
            u16(group + 10, 2);
            // Only indices 1 and 2 are written; index 0 is already zero from grow().
            u16(group + SWUNI_GROUPHEADER + 2, 1);
            u16(group + SWUNI_GROUPHEADER + 4, 2);
            u32(mesh + 16, 1);
            u32(mesh + 20, group);
            const uint32_t parts = grow(SWUNI_JOINTPARTBYTES), list = grow(12);
            u32(parts, list);
            u16(list, v);
            u16(list + 4, 256);
            u32(mesh + 24, 1);
            u32(mesh + 28, parts);
        }
    }
    // Reads the offset back from the table, so after a damage that changes the table entry it
    // returns the changed value.
    uint32_t mesh(uint32_t m) const { return BYTES_le32(bytes.data() + 16 + 4 * m); }
};

class SoftUniformModelTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20);
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        UNI_freemodels();
        // The global handle is cleared before the archive closes, so that it does not name a
        // closed archive.
        UNI_soft.models = ARC_NONE;
        if (archive != ARC_NONE) ARC_close(archive);
        HOST_logcapture(false);
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // Builds an archive in which every member but the player model is empty, opens it and makes it
    // the global model archive. The caller must close an earlier one first, as the handle is
    // overwritten.
    void open(const std::vector<uint8_t>& model)
    {
        std::vector<devdata::ArchiveMember> members(208, devdata::stored_member({}));
        members[SWUNI_PLAYERMODEL] = devdata::stored_member(model);
        put("model01.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("model01.dat", 208 * 12);
        ASSERT_NE(archive, ARC_NONE);
        UNI_soft.models = archive;
    }
    ArchiveHandle archive = ARC_NONE;
};

TEST_F(SoftUniformModelTest, SlotsTakeTheMeshesFinestLastAndConvertTheirPoints)
{
    ModelBuilder model({5, 3});
    open(model.bytes);
    UNI_loadmodel(archive, SWUNI_PLAYERMODEL, 0);
    UNI_loadmodel(archive, SWUNI_PLAYERMODEL, 1);
    // The file has its finest mesh first, the slots have theirs last. With two meshes, slot 3
    // takes mesh 0 and the coarser mesh 1 fills the other three.
    const uint32_t meshes[SWUNI_LODS] = {model.mesh(1), model.mesh(1), model.mesh(1), model.mesh(0)};
    for (uint32_t kind = 0; kind < 2; kind++) {
        for (uint32_t slot = 0; slot < SWUNI_LODS; slot++) {
            const FigureLod& lod = UNI_soft.lods[kind][slot];
            EXPECT_EQ(lod.mesh, meshes[slot]) << kind << " " << slot;
            EXPECT_EQ(lod.vertexcount, slot == 3 ? 5u : 3u);
            ASSERT_EQ(lod.groupcount, 1u);
            EXPECT_EQ(lod.groups[0].group, lod.mesh + SWUNI_MESHBYTES + 2 * lod.vertexcount * 6);
            EXPECT_EQ(lod.positions[0], -4 * 65536);
            // Component 7 is 7 - 4 = 3, converted to 16.16. The normal below is 100 + 2 = 102,
            // stored doubled as 204.
            EXPECT_EQ(lod.positions[7], 3 * 65536);
            EXPECT_EQ(lod.normals[2], 2 * 102);
        }
    }
    // Each kind has its own arrays.
    EXPECT_NE(UNI_soft.lods[0][3].positions, UNI_soft.lods[1][3].positions);
    EXPECT_EQ(UNI_soft.largest, 5u);
    EXPECT_TRUE(HOST_logtaken().empty());
}

// Each row spoils one field of a sound model. Vertex index 5 is the first past the five vertices,
// and a mesh 8 bytes before the end starts inside the file but does not fit.
TEST_F(SoftUniformModelTest, ADamagedModelGivesNoSlots)
{
    const struct {
        const char* name;
        std::function<void(ModelBuilder&)> damage;
    } cases[] = {
        {"no meshes", [](ModelBuilder& m) { m.u32(12, 0); }},
        {"a mesh past the end", [](ModelBuilder& m) { m.u32(16, uint32_t(m.bytes.size()) - 8); }},
        {"positions past the end", [](ModelBuilder& m) { m.u32(m.mesh(0) + 4, uint32_t(m.bytes.size()) - 6); }},
        {"a triangle's vertex", [](ModelBuilder& m) { m.u16(BYTES_le32(m.bytes.data() + m.mesh(0) + 20) + 16, 5); }},
        {"a group's slot", [](ModelBuilder& m) { m.u16(BYTES_le32(m.bytes.data() + m.mesh(0) + 20), 7); }},
        {"a group's triangles", [](ModelBuilder& m) { m.u16(BYTES_le32(m.bytes.data() + m.mesh(0) + 20) + 4, 9000); }},
        {"a part list's vertices",
         [](ModelBuilder& m) { m.u16(BYTES_le32(m.bytes.data() + BYTES_le32(m.bytes.data() + m.mesh(0) + 28)), 6); }},
        {"a part list without end",
         [](ModelBuilder& m) {
             m.u32(BYTES_le32(m.bytes.data() + m.mesh(0) + 28), uint32_t(m.bytes.size()) - 6);
             m.u16(uint32_t(m.bytes.size()) - 6, 1);
         }},
        {"too many joints", [](ModelBuilder& m) { m.u32(m.mesh(0) + 24, 19); }},
    };
    for (const auto& c : cases) {
        // With a single mesh there is no sound one for any slot to fall back on.
        ModelBuilder model({5});
        c.damage(model);
        open(model.bytes);
        UNI_loadmodel(archive, SWUNI_PLAYERMODEL, 0);
        for (const FigureLod& lod : UNI_soft.lods[0]) {
            EXPECT_EQ(lod.vertexcount, 0u) << c.name;
            EXPECT_EQ(lod.positions, nullptr) << c.name;
        }
        // Exactly one message per load: the mesh is refused once, not once per slot.
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"UNI_loadmodel - BAD MODEL 205\n"}) << c.name;
        UNI_freemodels();
        ARC_close(archive);
        // Marks the archive as closed, so that TearDown does not close it a second time.
        archive = ARC_NONE;
    }
}

class SoftUniformCacheTest : public ::testing::Test {
protected:
    // The pages must exist before the cache is created, since its entries hold textures. The last
    // call starts the first frame; TearDown undoes the steps in reverse.
    void SetUp() override
    {
        support::heap_start(8 << 20);
        PAL_init();
        RAST_targetdepth = 8;
        SW_initpages(0);
        UNI_cachecreate();
        UNI_cacheframe();
    }
    void TearDown() override
    {
        UNI_cachefree();
        SW_freepages();
        PAL_shutdown();
        support::heap_stop(true);
    }
    // Stands for drawing one figure: asks for its entry, then counts the figure in the frame even
    // when it got none.
    SoftFigureCacheEntry* draw(SoftUniformCharacter& figure)
    {
        SoftFigureCacheEntry* entry = UNI_cacheslot(&figure);
        UNI_soft.drawn++;
        return entry;
    }
    // Two more than there are entries: one to find the cache full and later take over an entry,
    // one to take the entry given back.
    SoftUniformCharacter figures[SWUNI_CACHEENTRIES + 2] = {};
};

TEST_F(SoftUniformCacheTest, EntriesAreKeptTakenFromTheOldestUnusedAndNoneBeyondTheLast)
{
    for (const SoftFigureCacheEntry& entry : UNI_soft.cache) {
        ASSERT_NE(entry.texture, nullptr);
        EXPECT_EQ(entry.texture->width, 128);
    }
    for (uint32_t i = 0; i < SWUNI_CACHEENTRIES; i++)
        EXPECT_EQ(draw(figures[i]), &UNI_soft.cache[i]);
    // The frame's 27th figure has no entry: it is drawn with its polygons.
    EXPECT_EQ(draw(figures[SWUNI_CACHEENTRIES]), nullptr);

    UNI_cacheframe();
    EXPECT_EQ(UNI_soft.cache[5].age, 1u);
    // Stops one short, so the last entry is the only one not used in this frame.
    for (uint32_t i = 0; i + 1 < SWUNI_CACHEENTRIES; i++)
        EXPECT_EQ(draw(figures[i]), &UNI_soft.cache[i]);
    // All owned: the newcomer takes the entry no figure used this frame.
    EXPECT_EQ(draw(figures[SWUNI_CACHEENTRIES]), &UNI_soft.cache[SWUNI_CACHEENTRIES - 1]);
    // The former owner loses its link, or two figures would claim one entry.
    EXPECT_EQ(figures[SWUNI_CACHEENTRIES - 1].cache, nullptr);

    // A figure that goes gives its entry back, and the next one without an
    // entry takes it first.
    UNI_cacheframe();
    UNI_cachedetach(&figures[3]);
    EXPECT_EQ(UNI_soft.cache[3].owner, nullptr);
    // Entry 3 is chosen for having no owner, although entries 0 to 2 come before it and are also
    // unused this frame.
    EXPECT_EQ(draw(figures[SWUNI_CACHEENTRIES + 1]), &UNI_soft.cache[3]);
}

TEST_F(SoftUniformCacheTest, AnImageIsReusedOnlyYoungCloseAloneAndUnfocused)
{
    DisplayObject partner{};
    const struct {
        const char* name;
        uint32_t age;
        int32_t closer; // how much nearer the figure came since the image (16.16)
        uint8_t flags;
        bool paired, focus, reused;
    } cases[] = {
        {"the next frame", 1, 0, 0, false, false, true},
        {"two frames on", 2, 0, 0, false, false, false},
        {"39.99 closer", 1, (40 << 16) - 1, 0, false, false, true},
        {"40.0 closer", 1, 40 << 16, 0, false, false, false},
        {"moving away", 1, -(400 << 16), 0, false, false, true},
        {"too big for the image", 1, 0, SWUNI_CACHETOOBIG, false, false, false},
        {"a silhouette", 1, 0, SWUNI_CACHENOIMAGE, false, false, false},
        {"with a partner", 1, 0, 0, true, false, false},
        {"the focus figure", 1, 0, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SoftUniformCharacter& figure = figures[0];
        // Every row draws the same figure without starting a new frame, so the count of drawn
        // figures keeps rising. The rows must stay fewer than the cache's entries.
        SoftFigureCacheEntry* entry = draw(figure);
        ASSERT_NE(entry, nullptr);
        entry->depth = 500 << 16;
        entry->age = c.age;
        entry->flags = c.flags;
        // A smaller depth is nearer: 40.0 closer puts the figure at 460.0 against the image's
        // 500.0, which is just too much. Moving away gives 900.0 and has no such limit here.
        figure.depth = entry->depth - c.closer;
        figure.partner = c.paired ? &partner : nullptr;
        EXPECT_EQ(UNI_cachereusable(&figure, c.focus), c.reused) << c.name;
        // The figure outlives the row, so the link is cleared before the next draw.
        figure.partner = nullptr;
    }
}

// The partner is kept in the figure behind each object's instance, so both instances are set
// before linking. Linking and unlinking change both sides in one call.
TEST(SoftUniformPairs, LinkedFiguresNameEachOtherUntilUnlinked)
{
    SoftUniformCharacter a{}, b{};
    DisplayObject oa{}, ob{};
    oa.instance = &a;
    ob.instance = &b;
    SW_linkfigures(&oa, &ob);
    EXPECT_EQ(SW_getpartner(&oa), &ob);
    EXPECT_EQ(SW_getpartner(&ob), &oa);
    SW_unlinkfigures(&oa, &ob);
    EXPECT_EQ(SW_getpartner(&oa), nullptr);
    EXPECT_EQ(SW_getpartner(&ob), nullptr);
    SW_setpartner(&oa, &ob);
    EXPECT_EQ(SW_getpartner(&oa), &ob);
    EXPECT_EQ(SW_getpartner(nullptr), nullptr);
}

TEST(SoftUniformShared, TheSharedLookDressesAndTheJointsWalkAtAQuarterOfTheScaleTimesTheStretch)
{
    // The shared look's size is the height in inches: scale 8 x height - 106
    // as a raw 16.16 value, of which the joint routines take a quarter.
    const struct {
        uint8_t kind, variant, size, number;
        // The quarter drops its fraction: 72 inches gives 8 * 72 - 106 = 470, and 470 / 4 = 117.5
        // becomes 117.
        int32_t scale, jointscale;
    } cases[] = {
        {0, 0, 72, 23, 470, 117},
        {1, 1, 76, 8, 502, 125},
        {2, 1, 70, 0, 454, 113},
    };
    for (const auto& c : cases) {
        SoftUniformCharacter figure{};
        DisplayObject object{};
        object.instance = &figure;
        // The variant comes before the kind here, the reverse of the table's order.
        const UniformLook look = {"SMITH", c.variant, c.kind, c.size, c.number, 200};
        UNI_dressplayer(&object, &look);
        EXPECT_EQ(figure.kind, c.kind);
        EXPECT_EQ(figure.variant, c.variant);
        EXPECT_EQ(figure.number, c.number);
        EXPECT_EQ(figure.scale, c.scale) << int(c.size);
        // No dirt is kept: the figure's colours stay the kind textures'.
        UNI_setdirtbyte(&object, 255);
        EXPECT_EQ(UNI_getdirt(&object), 0.0f);
        const JointScale j = UNI_jointscale(&object);
        EXPECT_EQ(j.scale, c.jointscale) << int(c.size);
        EXPECT_EQ(j.stretch[0], 0x10000);
        figure.stretchy = 0x20000;
        // The stretch is returned beside the scale, not multiplied into it. Dressing leaves it at
        // 1.0 (0x10000), and a vertical stretch of 2.0 shows up in element 1.
        EXPECT_EQ(UNI_jointscale(&object).stretch[1], 0x20000);
    }
}

} // namespace
