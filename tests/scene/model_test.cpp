// Models: loading and sharing a model file, the sort by material, face
// normals, refused files, near-plane clipping with its texture coordinates,
// opacity, facing and winding, flipped views, angles and the two-texture pass.
#include "graphics/objtypes.h"
#include "modelfixture.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "scene/modelint.h"

#include <cmath>

namespace {

using namespace scenetest;
using devdata::ModelShape;
using devdata::ModelVec;

// A front-facing triangle 100 units ahead: its normal points at the camera.
const ModelVec A = {0, 0, 100}, B = {0, 10, 100}, C = {10, 0, 100};

ModelInstance* instance(DisplayObject* object)
{
    return MODEL_instance(object);
}

// The user count carries this test. Both objects point at one ModelEntry with two users.
// Destroying the first leaves the file usable, and destroying the second removes the entry and
// lets the archive drop the file from memory.
TEST_F(ModelFixture, ASecondObjectSharesTheRelocatedFileAndTheLastOneReleasesIt)
{
    openmodels({devdata::make_model(triangle(A, B, C, flat(200, 10, 10)))});
    DisplayObject* first = createmodel(0);
    const ModelEntry* file = MODEL_findentry(archive, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->base[8] & 1, 0) << "the relocation clears the flag bit";
    DisplayObject* second = createmodel(0);
    EXPECT_EQ(instance(second)->file, file);
    EXPECT_EQ(file->users, 2u);

    // The first creator goes first on purpose: the file was loaded for it, so this shows that the
    // memory belongs to the count of users and not to the object that caused the load.
    OBJ_destroy(layer, first);
    EXPECT_EQ(drawmodel(second).size(), 3u) << "the other model still draws";
    EXPECT_NE(ARC_entrystate(archive, 0) & ARC_INMEMORY, 0u);
    OBJ_destroy(layer, second);
    EXPECT_EQ(MODEL_findentry(archive, 0), nullptr);
    EXPECT_EQ(ARC_entrystate(archive, 0) & ARC_INMEMORY, 0u);
    // Taking the log here proves that the whole life of the shared file, including both destroys,
    // ran without a single report.
    EXPECT_TRUE(reports().empty());
}

TEST_F(ModelFixture, FacesAreSortedStablyByMaterialOffset)
{
    // The faces are given in mixed material order with repeats, so a sort that is not stable would
    // show up as a wrong order within one material.
    ModelShape model;
    for (int m = 0; m < 3; ++m)
        model.materials.push_back(flat(uint8_t(m), 0, 0));
    const uint32_t materials[] = {2, 0, 1, 0, 2, 1, 0};
    for (uint32_t i = 0; i < 7; ++i) {
        // Each face gets three vertices of its own, so its first vertex index, 3 * i, still tells
        // which source face it was after the sort has moved it.
        model.vertices.push_back({float(i), 0, 0});
        model.vertices.push_back({float(i), 1, 0});
        model.vertices.push_back({float(i), 0, 1});
        model.faces.push_back({materials[i], {3 * i, 3 * i + 1, 3 * i + 2}, {}});
    }
    openmodels({devdata::make_model(model)});
    createmodel(0);
    const ModelEntry* file = MODEL_findentry(archive, 0);
    ASSERT_NE(file, nullptr);
    // Material 0 keeps faces 1, 3, 6 in that order, material 1 faces 2, 5, material 2 faces 0, 4.
    const uint32_t order[] = {1, 3, 6, 2, 5, 0, 4};
    for (uint32_t i = 0; i < 7; ++i) {
        const uint8_t* face = file->base + file->faces + i * MODEL_FACEBYTES;
        // Loading replaces the material index in a face's first word with a byte offset into the
        // material area. For i = 3 the source face is order[3] = 2 with material 1, so the word
        // must be MODEL_MATERIALBYTES and the first vertex index 6.
        EXPECT_EQ(BYTES_le32(face), materials[order[i]] * MODEL_MATERIALBYTES) << i;
        EXPECT_EQ(BYTES_le32(face + 4), 3 * order[i]) << i;
    }
}

TEST_F(ModelFixture, NormalsAreNormalisedAndFaceNormalsMadeFromTheWinding)
{
    ModelShape model;
    model.materials.push_back(flat(1, 2, 3));
    // Only the first three corners form the simple case. Vertices 3 and 4 have unequal lengths, so
    // a face normal left unscaled would show, and vertex 5 is there to be used twice by a face
    // without area.
    model.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 3}, {5, 5, 5}};
    model.normals = {{3, 4, 0}, {0, 0, 2}, {0, -7, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}};
    // The normal follows (second - first) x (third - first). Face 0 gives (1,0,0) x (0,1,0) =
    // (0,0,1), face 2 swaps two corners and gives (0,0,-1), and face 1 gives (6,0,0) before it is
    // scaled to (1,0,0).
    model.faces = {{0, {0, 1, 2}, {}}, {0, {0, 3, 4}, {}}, {0, {0, 2, 1}, {}}, {0, {0, 5, 5}, {}}};
    openmodels({devdata::make_model(model)});
    createmodel(0);
    const ModelEntry* file = MODEL_findentry(archive, 0);
    ASSERT_NE(file, nullptr);
    const float s = 1.0f / std::sqrt(3.0f);
    // A normal of length zero has to stay zero; dividing by its length would put not-a-numbers
    // into the model. (3,4,0) has length 5 and becomes (0.6, 0.8, 0).
    const FloatVec normals[] = {{0.6f, 0.8f, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}, {s, s, s}, {0, 0, 1}};
    for (uint32_t i = 0; i < 6; ++i)
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_NEAR(MODEL_float(file->base + file->normals + i * 12 + k * 4), (&normals[i].x)[k], 1e-6) << i;
    // The last face names vertex 5 twice, so its cross product is zero and its normal must be zero
    // as well.
    const FloatVec faces[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {0, 0, 0}};
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(MODEL_float(file->base + file->facenormals + i * 12 + k * 4), (&faces[i].x)[k], 1e-6) << i;
            // Face normals are held twice, as bytes in the file's own area and as the
            // facenormaldata array, and both must agree. Indexing from x relies on the three
            // floats of FloatVec lying next to each other.
            EXPECT_NEAR((&file->facenormaldata[i].x)[k], (&faces[i].x)[k], 1e-6) << i;
        }
}

// One way to spoil a good model file. The damage function gets the finished bytes and the offsets
// of their areas; the entries use lambdas without captures, which is what lets them be plain
// function pointers.
struct Hostile {
    const char* name;
    void (*damage)(std::vector<uint8_t>& bytes, const devdata::ModelLayout& at);
};

// Overwrites one little-endian word in place. The offset must leave four bytes inside the vector,
// because the write goes straight to its data and does not grow it.
void setle32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value)
{
    BYTES_putle32(bytes.data() + at, value);
}

// Each entry spoils one thing in an otherwise valid file, so a refusal can be traced to that
// check. Small numbers such as 40 or 52 address the header directly, the rest start from the
// layout. The index cases use the first value out of range: the model has three vertices, one
// texture and one palette, so vertex 3, texture 1 and palette 1 do not exist.
const Hostile HOSTILE[] = {
    {"truncated header", [](std::vector<uint8_t>& b, const devdata::ModelLayout&) { b.resize(60); }},
    {"faces past the entry", [](std::vector<uint8_t>& b, const devdata::ModelLayout&) { setle32(b, 52, 0xFFFFFFF0u); }},
    {"face count past the entry",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout&) { setle32(b, 48, 0x10000000u); }},
    {"vertices past the entry",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout&) { setle32(b, 40, uint32_t(b.size()) - 8); }},
    {"vertex index out of range",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.faces + 8, 3); }},
    {"material outside the area",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.faces, uint32_t(b.size())); }},
    {"material overlapping the end",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) {
         // This start lies inside the file, but a material reaches at least to byte 47, as its
         // opacity sits at 44. A check of the start alone would let it through; the end of the
         // record has to be checked too.
         setle32(b, 32, uint32_t(b.size()) - 20);
         (void)at;
     }},
    {"texture index out of range",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.materials + 36, 1); }},
    {"palette index out of range",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.textures + 24, 1); }},
    {"pixels past the entry",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) {
         // Sixteen bytes remain after this offset, while the 16 x 16 texture of 8-bit pixels needs
         // 256.
         setle32(b, at.textures + 40, uint32_t(b.size()) - 16);
     }},
    {"palette entries past the entry",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.palettes + 4, 0x40000000u); }},
    {"texture of no size",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.textures + 4, 0); }},
    {"texture of an unknown kind",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.textures + 16, 9); }},
    // Floats that would reach the draw as infinities or not-a-numbers.
    {"a vertex that is not a number",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.vertices + 16, 0xFFFF7FC2u); }},
    {"a vertex far outside any model",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.vertices + 8, 0x7149F2CAu); }},
    {"an infinite normal",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.normals, 0xFF800000u); }},
    {"a texture coordinate that is not a number",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) { setle32(b, at.faces + 20, 0x7FC00000u); }},
    {"an opacity that is not a number",
     [](std::vector<uint8_t>& b, const devdata::ModelLayout& at) {
         // textured() leaves the opacity flag clear, so it is set here to make the bad float an
         // opacity that is in use.
         b[at.materials] |= MAT_OPACITY;
         setle32(b, at.materials + 44, 0x7FC00000u);
     }},
};

// A refused file must fail softly: the object is still created, but with no file, one report,
// nothing kept in memory and nothing queued for drawing.
TEST_F(ModelFixture, HostileModelFilesAreRefusedAndDrawNothing)
{
    std::vector<std::vector<uint8_t>> files;
    for (const Hostile& hostile : HOSTILE) {
        devdata::ModelLayout at;
        // A fresh textured model is built for every case, so damage never adds up, and the layout
        // comes back through the last argument for the damage function to use.
        std::vector<uint8_t> bytes = devdata::make_model(triangle(A, B, C, textured()), &at);
        hostile.damage(bytes, at);
        files.push_back(bytes);
    }
    openmodels(files);
    for (uint32_t i = 0; i < std::size(HOSTILE); ++i) {
        SCOPED_TRACE(HOSTILE[i].name);
        // MODEL_check is asked directly as well as through the create, so the refusal is known to
        // come from the checks. A non-null answer means the file is refused.
        EXPECT_NE(MODEL_check(files[i].data(), uint32_t(files[i].size())), nullptr);
        DisplayObject* object = createmodel(i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(instance(object)->file, nullptr);
        // reports() takes the lines out of the log, so each round counts its own report and not
        // those of earlier files.
        EXPECT_EQ(reports().size(), 1u);
        EXPECT_EQ(ARC_entrystate(archive, int32_t(i)) & ARC_INMEMORY, 0u);
        // The table is emptied first, so that a callback found in the layer afterwards could only
        // come from this draw.
        freshtable();
        MODEL_draw(object, table);
        EXPECT_EQ(table->layer[MODEL_DEFAULTLAYER].callbacks, nullptr);
        OBJ_destroy(layer, object);
    }
}

// Screen x, y and u, v of a corner, as the double-precision reference has them.
struct Expected {
    double x, y, u, v;
};

// The reference projection of the fixture's view: focal length 600 and centre (320, 240). The
// point (20, 0, 40) lands at x = 320 + 20 * 600 / 40 = 620, y = 240.
Expected project(double x, double y, double z, double u, double v)
{
    return {320 + x * 600 / z, 240 + y * 600 / z, u, v};
}

// The point at camera z = 10 on the edge from q (behind) to r (in front).
Expected cut(const ModelVec& q, const ModelVec& r, double uq, double vq, double ur, double vr)
{
    // The share of the edge that lies before z = 10. From z = 5 to z = 40 it is 5 / 35 = 1/7, so u
    // running from 0.25 to 1 is about 0.357 at the cut. As q is behind the plane and r in front,
    // the divisor cannot be zero.
    const double s = (10.0 - q[2]) / (double(r[2]) - q[2]);
    return project(q[0] + (r[0] - q[0]) * s, q[1] + (r[1] - q[1]) * s, 10.0, uq + (ur - uq) * s, vq + (vr - vq) * s);
}

// Cutting one corner off a triangle leaves a quadrilateral, hence two triangles; cutting off two
// leaves one, and three leave none.
struct NearCase {
    const char* name;
    ModelVec a, b, c;
    size_t triangles;
};

const NearCase NEAR[] = {
    {"all in front", {0, 0, 40}, {0, 20, 40}, {20, 0, 40}, 1},
    {"one behind", {0, 0, 5}, {0, 20, 40}, {20, 0, 40}, 2},
    {"two behind", {0, 0, 5}, {0, 20, 4}, {20, 0, 40}, 1},
    {"three behind", {0, 0, 5}, {0, 20, 4}, {20, 0, 9}, 0},
};

TEST_F(ModelFixture, NearPlaneClippingGivesTheTrianglesAndTexelsOfTheReference)
{
    std::vector<std::vector<uint8_t>> files;
    const std::array<float, 6> uv = {0.25f, 0.5f, 0.75f, 0.125f, 1.0f, 1.0f};
    for (const NearCase& c : NEAR)
        files.push_back(devdata::make_model(triangle(c.a, c.b, c.c, textured(), uv)));
    openmodels(files);
    for (uint32_t i = 0; i < std::size(NEAR); ++i) {
        const NearCase& c = NEAR[i];
        SCOPED_TRACE(c.name);
        DisplayObject* object = createmodel(i);
        // Culling is switched off so that the count of triangles depends on the near plane alone.
        MODEL_clearflags(object, MODEL_CULL);
        const Texture* texture = instance(object)->textures[0];
        ASSERT_NE(texture, nullptr);
        std::vector<ScreenVertex> drawn = drawmodel(object);
        ASSERT_EQ(drawn.size(), 3 * c.triangles);
        std::vector<Expected> expected;
        const double w = texture->width, h = texture->height;
        // The expected corners are listed in the order they are drawn, since the loop below
        // compares them one by one. With all three corners behind, the list stays empty and the
        // size check above is the whole test.
        if (i == 0) {
            expected = {project(0, 0, 40, 0.25, 0.5), project(0, 20, 40, 0.75, 0.125), project(20, 0, 40, 1, 1)};
        } else if (i == 1) {
            const Expected b = project(0, 20, 40, 0.75, 0.125), cc = project(20, 0, 40, 1, 1);
            const Expected ab = cut(c.a, c.b, 0.25, 0.5, 0.75, 0.125), ac = cut(c.a, c.c, 0.25, 0.5, 1, 1);
            // The quadrilateral ab, b, c, ac is split along the line from c to ab. Both halves
            // keep the winding of the original face, which later culling by winding depends on.
            expected = {b, cc, ab, ab, cc, ac};
        } else if (i == 2) {
            expected = {cut(c.a, c.c, 0.25, 0.5, 1, 1), cut(c.b, c.c, 0.75, 0.125, 1, 1), project(20, 0, 40, 1, 1)};
        }
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(drawn[k].x, expected[k].x, 1e-3) << k;
            EXPECT_NEAR(drawn[k].y, expected[k].y, 1e-3) << k;
            // Drawn coordinates are in texels of the texture page, so the model's 0 to 1 range is
            // scaled by the texture's size and moved to its place on the page. With a width of 16,
            // u = 0.25 becomes 4 + texture->x.
            EXPECT_NEAR(drawn[k].u, w * expected[k].u + texture->x, 1e-3) << k;
            EXPECT_NEAR(drawn[k].v, h * expected[k].v + texture->y, 1e-3) << k;
            EXPECT_EQ(drawn[k].colour, 0xFFFFFFFFu);
        }
    }
}

TEST_F(ModelFixture, AnOpacityByteOfZeroEmitsNothing)
{
    devdata::ModelMaterialShape faint = flat(10, 20, 30);
    faint.flags0 = 0x40;
    // Opacity turns into a byte by truncation: 0.003 * 255 is 0.765, which gives 0, so the
    // triangle is skipped although its opacity is above zero.
    faint.opacity = 0.003f;
    devdata::ModelMaterialShape half = flat(10, 20, 30);
    half.flags0 = 0x40;
    half.opacity = 0.5f;
    openmodels({devdata::make_model(triangle(A, B, C, flat(10, 20, 30))), devdata::make_model(triangle(A, B, C, faint)),
                devdata::make_model(triangle(A, B, C, half))});
    DisplayObject* plain = createmodel(0);
    std::vector<ScreenVertex> drawn = drawmodel(plain);
    ASSERT_EQ(drawn.size(), 3u);
    // Alpha is the top byte, followed by red, green and blue: opaque 255, then 10, 20 and 30 as
    // 0A, 14 and 1E.
    EXPECT_EQ(drawn[0].colour, 0xFF0A141Eu);
    EXPECT_EQ(MODEL_setalpha(plain, 0), 0u);
    EXPECT_TRUE(drawmodel(plain).empty());
    EXPECT_TRUE(drawmodel(createmodel(1)).empty());
    drawn = drawmodel(createmodel(2));
    ASSERT_EQ(drawn.size(), 3u);
    // 0.5 * 255 is 127.5 and the fraction is dropped, so 127 and not 128.
    EXPECT_EQ(drawn[0].colour >> 24, 127u);
}

// Facing and winding: a triangle seen from the front or the back, single or
// double-sided, with culling on or off, and with one vertex behind the near
// plane at each place of the face (so an odd or even count of exchanges
// brings it to the front).
struct FacingCase {
    const char* name;
    bool back;
    bool doublesided;
    bool cull;
    int behind; // corner behind the near plane, -1 none
    size_t triangles;
};

// A single-sided back face is already dropped by its facing, while a double-sided one passes that
// test and is dropped by its winding on the screen. The rows with a corner behind check that
// reordering the corners for clipping does not turn a front into a back or the reverse.
const FacingCase FACING[] = {
    {"front", false, false, true, -1, 1},
    {"back, dropped by facing", true, false, true, -1, 0},
    {"back, double-sided, dropped by winding", true, true, true, -1, 0},
    {"front, double-sided", false, true, true, -1, 1},
    {"back, culling off", true, false, false, -1, 1},
    {"front, corner 0 behind (no exchange)", false, true, true, 0, 2},
    {"front, corner 1 behind (one exchange)", false, true, true, 1, 2},
    {"front, corner 2 behind (one exchange)", false, true, true, 2, 2},
    {"back, corner 1 behind, double-sided", true, true, true, 1, 0},
    {"back, corner 2 behind, culling off", true, false, false, 2, 2},
};

TEST_F(ModelFixture, FacingAndWindingDecideWhatIsDrawn)
{
    std::vector<std::vector<uint8_t>> files;
    for (const FacingCase& c : FACING) {
        ModelVec corners[3] = {{0, 0, 40}, {0, 20, 40}, {20, 0, 40}};
        // Exchanging two corners reverses the winding and with it the normal made from it, so the
        // same three points are seen from the back.
        if (c.back) std::swap(corners[1], corners[2]);
        // Depth 4 is nearer than the clipping plane at 10. This comes after the swap, so behind
        // counts corners in the order of the finished face.
        if (c.behind >= 0) corners[c.behind][2] = 4;
        devdata::ModelMaterialShape material = flat(50, 60, 70);
        material.flags1 = c.doublesided ? 1 : 0;
        files.push_back(devdata::make_model(triangle(corners[0], corners[1], corners[2], material)));
    }
    openmodels(files);
    for (uint32_t i = 0; i < std::size(FACING); ++i) {
        SCOPED_TRACE(FACING[i].name);
        DisplayObject* object = createmodel(i);
        // A created model culls by default, so only the rows without culling have to change the
        // flag.
        if (!FACING[i].cull) MODEL_clearflags(object, MODEL_CULL);
        EXPECT_EQ(drawmodel(object).size(), 3 * FACING[i].triangles);
    }
}

TEST_F(ModelFixture, AModelPlacedByItsObjectIsMirroredInAFlippedView)
{
    openmodels({devdata::make_model(triangle({0, 0, 0}, {0, 10, 0}, {10, 0, 0}, flat(1, 1, 1)))});
    DisplayObject* object = createmodel(0);
    // The position is written to the object directly, so the model is marked dirty to have the
    // next draw take it up.
    MODEL_setdirty(object);
    object->x = 10 << 16;
    object->y = -5 << 16;
    object->z = 50 << 16;
    std::vector<ScreenVertex> straight = drawmodel(object);
    // One world unit, 1 << 16 in the object, is 4.8 model units: 10 becomes 48, -5 becomes -24 and
    // 50 becomes 240.
    EXPECT_FLOAT_EQ(instance(object)->posx, 48.0f);
    EXPECT_FLOAT_EQ(instance(object)->posy, -24.0f);
    EXPECT_FLOAT_EQ(instance(object)->posz, 240.0f);
    VIEW_setflipped(&view);
    std::vector<ScreenVertex> flipped = drawmodel(object);
    VIEW_clearflipped(&view);
    // The second draw works the position out anew with x and y negated and the depth kept, and
    // does so without another MODEL_setdirty.
    EXPECT_FLOAT_EQ(instance(object)->posx, -48.0f);
    EXPECT_FLOAT_EQ(instance(object)->posy, 24.0f);
    EXPECT_FLOAT_EQ(instance(object)->posz, 240.0f);
    ASSERT_EQ(straight.size(), 3u);
    ASSERT_EQ(flipped.size(), 3u);
    // The first corner lies at the model's origin.
    EXPECT_NEAR(straight[0].x - 320, -(flipped[0].x - 320), 1e-3);
    // Mirrored about the screen centre: the straight corner is at y = 240 - 24 * 600 / 240 = 180
    // and the flipped one at 300.
    EXPECT_NEAR(straight[0].y - 240, -(flipped[0].y - 240), 1e-3);
}

TEST_F(ModelFixture, AnglesComeBackUnchangedOrOneStepNearerZero)
{
    openmodels({devdata::make_model(triangle(A, B, C, flat(1, 1, 1)))});
    DisplayObject* object = createmodel(0);
    int16_t x, y, z;
    // 4096 steps make a full turn. The way through the stored form and back can lose one step, as
    // here, where 5 comes back as 4, so callers must not expect to read exactly what they set.
    MODEL_setangles(object, 5, 0, 4095);
    MODEL_getangles(object, &x, &y, &z);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 0);
    for (int16_t a = 0; a < 4096; ++a) {
        MODEL_setangles(object, a, a, a);
        MODEL_getangles(object, &x, &y, &z);
        EXPECT_TRUE(x == a || x == a - 1) << a;
    }
    // These scales are 2, 0.5 and 1 in 16.16 fixed point. Being powers of two they survive a
    // conversion to float exactly, so unlike the angles they are compared without tolerance.
    MODEL_setscale(object, 0x20000, 0x8000, 0x10000);
    int32_t sx, sy, sz;
    MODEL_getscale(object, &sx, &sy, &sz);
    EXPECT_EQ(sx, 0x20000);
    EXPECT_EQ(sy, 0x8000);
    EXPECT_EQ(sz, 0x10000);
}

TEST_F(ModelFixture, TheNamedModelGetsTheSecondTextureStageOnlyWithTwoUnits)
{
    openmodels({devdata::make_model(triangle(A, B, C, textured()))});
    // Both models are created with the same flag, so what sets them apart is the
    // MODEL_twotexturemodel pointer set below.
    DisplayObject* grass = createmodel(0, MODEL_CREATETWOTEXTURE);
    DisplayObject* other = createmodel(0, MODEL_CREATETWOTEXTURE);
    const PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
    // A page of its own makes second->page unmistakable in the recorded states: no texture of the
    // model can share it.
    Texture* second = TEX_create(32, 32, TEX_OWNPAGE, &format);
    ASSERT_NE(second, nullptr);
    MODEL_twotexturemodel = grass;
    MODEL_secondtexture = second;
    // Looks for the second stage's texture being set to that page. drawmodel clears the recorded
    // states before it draws, so the answer concerns the latest draw alone.
    auto secondstage = [&] {
        bool found = false;
        for (const support::RecordedState& s : support::recording.states)
            found = found || (s.state == RS_TEXTURE + 1 && s.value == second->page);
        return found;
    };
    // Kept to check that each draw puts the stage count back; a leftover second stage would affect
    // whatever is drawn next.
    const uint32_t stages = RENDER_current.values[RS_STAGES];
    for (uint32_t units : {1u, 2u}) {
        SCOPED_TRACE(units);
        RENDER_textureunits = units;
        EXPECT_EQ(drawmodel(grass).size(), 3u);
        EXPECT_EQ(secondstage(), units == 2);
        EXPECT_EQ(RENDER_current.values[RS_STAGES], stages) << "the pass ends with the model";
        drawmodel(other);
        EXPECT_FALSE(secondstage()) << "only the named model";
    }
    TEX_free(second);
}

TEST_F(ModelFixture, ATemplateCopySharesEverythingAndItsDestroyFreesNothing)
{
    openmodels({devdata::make_model(triangle(A, B, C, textured()))});
    DisplayObject* original = createmodel(0);
    // Set before the copy is made, so the copy has a value other than the default to take over: 51
    // of 255 is an opacity of 0.2.
    MODEL_setalpha(original, 51);
    DisplayObject* copy = createmodel(0, 0, original);
    EXPECT_EQ(instance(copy)->file, instance(original)->file);
    EXPECT_EQ(instance(copy)->textures, instance(original)->textures);
    EXPECT_EQ(instance(copy)->flags & MODEL_TEMPLATECOPY, MODEL_TEMPLATECOPY);
    EXPECT_FLOAT_EQ(instance(copy)->opacity, instance(original)->opacity);
    // The copy borrows the file without being counted as a user. That is why its destroy must not
    // release anything: the count of 1 belongs to the original.
    EXPECT_EQ(MODEL_findentry(archive, 0)->users, 1u);
    OBJ_destroy(layer, copy);
    EXPECT_EQ(drawmodel(original).size(), 3u);
}

TEST_F(ModelFixture, PointsComeOutInWorldUnitsAndPalettesCycle)
{
    ModelShape model = triangle(A, B, C, textured());
    model.points.push_back({{4.8f, -9.6f, 0.0f}, {0.0f, 2.4f, 48.0f}});
    openmodels({devdata::make_model(model)});
    DisplayObject* object = createmodel(0);
    MODEL_setscale(object, 0x20000, 0x10000, 0x10000);
    int32_t position[3], vector[3];
    MODEL_getpoint(object, position, vector, 0);
    // Points are scaled and then divided by 4.8 into 16.16 world units: 4.8 * 2 / 4.8 = 2, or
    // 0x20000. The tolerance of 1 allows for rounding, as 4.8 has no exact float.
    EXPECT_NEAR(position[0], 0x20000, 1);
    EXPECT_NEAR(position[1], -0x20000, 1);
    EXPECT_EQ(position[2], 0);
    EXPECT_NEAR(vector[1], 0x8000, 1);
    EXPECT_NEAR(vector[2], 0xA0000, 1);
    // A point past the end of the file reads as zeros.
    MODEL_getpoint(object, position, vector, 200);
    EXPECT_EQ(position[0], 0);
    EXPECT_EQ(vector[2], 0);

    PaletteDesc* palette = PAL_get(instance(object)->palettes[0]);
    ASSERT_NE(palette, nullptr);
    const auto* entries = static_cast<const uint32_t*>(palette->entries);
    const uint32_t before[4] = {entries[2], entries[3], entries[4], entries[5]};
    // The range includes both ends, and each entry takes the value of the next while the last
    // takes the first: 2 gets 3, 3 gets 4, 4 gets 5, and 5 gets the old 2.
    MODEL_cyclepalette(object, 2, 5);
    EXPECT_EQ(entries[2], before[1]);
    EXPECT_EQ(entries[4], before[3]);
    EXPECT_EQ(entries[5], before[0]);
    // Entry 5 now holds the old entry 2, so a second turn that starts there must carry that value
    // to 255, the last of the 256 entries.
    MODEL_cyclepalette(object, 5, 255);
    EXPECT_EQ(entries[255], before[0]);
}

// The injury cart's step turns its palette's first two 16-colour runs by one
// place each and leaves the rest.
TEST_F(ModelFixture, TheCartsStepTurnsBothSixteenColourRuns)
{
    openmodels({devdata::make_model(triangle(A, B, C, textured()))});
    DisplayObject* cart = createmodel(0);
    ASSERT_NE(BUILD_variant.cartpalette, nullptr);
    const PaletteDesc* palette = PAL_get(instance(cart)->palettes[0]);
    ASSERT_NE(palette, nullptr);
    const auto* entries = static_cast<const uint32_t*>(palette->entries);
    // A copy is needed because the step changes the entries in place. The 33rd entry lies just
    // past the two runs and shows that the turn stops there.
    const std::vector<uint32_t> before(entries, entries + 33);
    // The turn could not be seen if neighbouring colours were equal.
    ASSERT_NE(before[0], before[1]);
    BUILD_variant.cartpalette(cart);
    for (uint32_t i = 0; i < 33; i++) {
        // Each run wraps within itself: place 15 takes colour 0 and place 31 takes colour 16, not
        // colour 32. Place 32 keeps its own, and the others take the next one.
        const uint32_t from = i == 15 ? 0 : i == 31 ? 16 : i == 32 ? 32 : i + 1;
        EXPECT_EQ(entries[i], before[from]) << i;
    }
    EXPECT_EQ(BUILD_variant.cartscale, 0xB851E);
    EXPECT_EQ(BUILD_variant.cartremovecue, 2);
}

TEST_F(ModelFixture, AnAttachedModelTurnsWithTheCharacter)
{
    openmodels({devdata::make_model(triangle({0, 0, 0}, {0, 10, 0}, {10, 0, 0}, flat(1, 1, 1)))});
    DisplayObject* ball = createmodel(0);
    // A character whose animation state faces heading 0.
    uint64_t state[32] = {};
    DisplayObject character = {};
    character.type = 7;
    // The zeroed block stands in for the character's instance and must outlive the attach call,
    // which reads the heading through this pointer.
    character.instance = state;
    const float at[3] = {1.0f, 2.0f, 300.0f};
    const int16_t angles[3] = {0, 0, 1024};
    UNI_attachmodel(ball, &character, at, angles);
    EXPECT_EQ(instance(ball)->flags & MODEL_ATTACHED, MODEL_ATTACHED);
    EXPECT_FLOAT_EQ(instance(ball)->posz, 300.0f);
    // Heading 0 turns the model by (6144 & 0xFFF) / 4096 of a turn.
    EXPECT_NEAR(instance(ball)->attachangle, 3.14159265f, 1e-5);
    // 1024 of 4096 steps is a quarter turn, pi / 2. The model's own angle is kept apart from
    // attachangle, which comes from the character.
    EXPECT_NEAR(instance(ball)->anglez, 1.5707963f, 1e-5);
    EXPECT_EQ(drawmodel(ball).size(), 3u);
    UNI_detachmodel(ball);
    EXPECT_EQ(instance(ball)->flags & MODEL_ATTACHED, 0);
}

} // namespace
