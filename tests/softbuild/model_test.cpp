// pigskinsw's models: the "1FMP" file checked and refused, relocated once,
// its textured faces fixed up; the depth cut and the near model, culling and
// the fans of clipped outlines, the split of large textured quads, the face
// sort, the points, and the copies of a template with their records.
#include "devdata/demoset.h"
#include "devdata/softmodel_writer.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "scene/anim.h"
#include "scene/model.h"
#include "softbuild/fill.h"
#include "softbuild/model.h"
#include "softbuild/sceneparts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace swtest;

// The red part of the flat faces, used again in the culling test to look up the palette index that
// their pixels must have.
constexpr uint8_t RED = 0xFF;

// Kind 0 takes three corners. The fourth slot is set to 0, which is a vertex of the shapes built
// here, so a range check that looks at it finds nothing wrong.
devdata::SoftModelFaceShape flat(uint16_t a, uint16_t b, uint16_t c)
{
    devdata::SoftModelFaceShape f;
    f.kind = 0;
    f.colour = {RED, 0, 0};
    f.vertices = {a, b, c, 0};
    return f;
}

// A triangle drawn (clockwise on the screen) at depth z: (0, 0), (0, 20),
// (20, 0) in model units, then the same turned the other way.
devdata::SoftModelShape triangles(int16_t z)
{
    devdata::SoftModelShape shape;
    shape.vertices = {{0, 0, z}, {0, 20, z}, {20, 0, z}};
    // The first flag is enabled and the second is sorted. The clockwise mesh starts enabled and
    // the turned one disabled, so the culling test can swap the two flags to leave the turned face
    // alone.
    shape.meshes.push_back({true, false, {flat(0, 1, 2)}});
    shape.meshes.push_back({false, false, {flat(0, 2, 1)}});
    // One pair of points, chosen so that a quarter of it has whole, negative and half values: 4,
    // -8, 400 gives 1, -2, 100, and -2, 0, 2 gives -0.5, 0, 0.5.
    shape.points = {{{4, -8, 400}, {-2, 0, 2}}};
    return shape;
}

// A square facing the viewer, 80 units wide at depth 300, whose uv corners span the whole 16 x 16
// texture. It names texture 1 and not 0, so a load that ignored the index would give it the place
// of the 8 x 8 one.
devdata::SoftModelShape textured()
{
    devdata::SoftModelShape shape;
    shape.vertices = {{-40, -40, 300}, {-40, 40, 300}, {40, 40, 300}, {40, -40, 300}};
    devdata::SoftModelFaceShape quad;
    quad.kind = 5;
    quad.vertices = {0, 1, 2, 3};
    quad.texture = 1;
    quad.transparent = true;
    quad.uv = {{{0, 0}, {0, 15}, {15, 15}, {15, 0}}};
    shape.meshes.push_back({true, true, {quad}});
    shape.textures = {{8, 8, std::vector<uint8_t>(64, 3)}, {16, 16, std::vector<uint8_t>(256, 7)}};
    return shape;
}

// Member numbers in the test archive. Entry 0 stays an empty member, for copies that must not need
// a file. The entries from BADMAGIC to the end have to stay together, because SetUp builds that
// whole run with broken.
enum Entry : uint16_t {
    TRIANGLES = 1,
    NEARBY,
    TEXTURED,
    RELOCATED,
    BADMAGIC,
    BADVERSION,
    MANYVERTICES,
    MANYSORTED,
    BADINDEX,
    BADKIND,
    BADTEXTURE,
    SHORTTEXELS,
    ENTRIES
};

// Builds a file with one fault. Faults the writer can express are made in the shape before it is
// written; the others are patched into the finished bytes, where the offsets of the sections are
// already known.
std::vector<uint8_t> broken(Entry e)
{
    devdata::SoftModelShape shape = triangles(300);
    std::vector<uint8_t> bytes;
    switch (e) {
    case MANYVERTICES:
        // One above the limit of 512. The added vertices are zero and no face uses them, so the
        // count is the one thing wrong.
        shape.vertices.resize(513);
        break;
    case MANYSORTED:
        shape.meshes[0].sorted = true;
        shape.meshes[0].faces.assign(512, flat(0, 1, 2));
        break;
    case BADINDEX:
        // The shape has vertices 0 to 2, so 3 is the first index out of range.
        shape.meshes[0].faces[0].vertices[2] = 3;
        break;
    case BADTEXTURE:
        shape = textured();
        // The shape has textures 0 and 1, so 2 is the first index out of range.
        shape.meshes[0].faces[0].texture = 2;
        break;
    default:
        break;
    }
    bytes = devdata::soft_model_bytes(shape);
    if (e == BADMAGIC) bytes[3] = 'Q';
    if (e == BADVERSION) bytes[7] = 3;
    // The section offsets start at byte 8, four bytes each, so byte 12 holds the second one, where
    // the faces begin. Byte 3 of the first face is its kind, and 8 is refused.
    if (e == BADKIND) bytes[BYTES_le32(bytes.data() + 12) + 3] = 8;
    // The texel images end the file, so dropping its last byte leaves the 16 x 16 image one byte
    // short while the sections before it stay whole.
    if (e == SHORTTEXELS) bytes = devdata::soft_model_bytes(textured()), bytes.pop_back();
    return bytes;
}

class SoftModelTest : public SceneParts {
protected:
    // Fills the list of members before the base SetUp runs, because create takes its entries from
    // the archive that the fixture holds by then. The loop covers the broken files, and the four
    // good ones are written by hand above it.
    void SetUp() override
    {
        members.assign(ENTRIES, devdata::stored_member({}));
        members[TRIANGLES] = devdata::stored_member(devdata::soft_model_bytes(triangles(300)));
        members[NEARBY] = devdata::stored_member(devdata::soft_model_bytes(triangles(150)));
        members[TEXTURED] = devdata::stored_member(devdata::soft_model_bytes(textured()));
        devdata::SoftModelShape relocated = textured();
        relocated.flags = SWMODEL_RELOCATED;
        members[RELOCATED] = devdata::stored_member(devdata::soft_model_bytes(relocated));
        for (uint16_t e = BADMAGIC; e < ENTRIES; ++e)
            members[e] = devdata::stored_member(broken(static_cast<Entry>(e)));
        SceneParts::SetUp();
    }
    // Makes a model from an archive entry, or a copy when a template is given. The check also
    // holds for refused files: the object is still made, with a null file.
    DisplayObject* create(uint16_t entry, DisplayObject* templ = nullptr)
    {
        const ModelCreate record = {0, 0, templ, entry, archive};
        DisplayObject* object = OBJ_create(layer, MODEL_TYPE, &record);
        EXPECT_NE(object, nullptr);
        return object;
    }
    // The model drawn at its own size, moved along z (16.16), with the
    // identity view.
    void drawat(DisplayObject* object, int32_t dz = 0)
    {
        // The position is overwritten, not added to, so dz is absolute on repeated calls. Scale
        // and position are set before the frame begins and the model is drawn.
        MODEL_setscale(object, ONE, ONE, ONE);
        MODEL_soft(object)->position[2] = dz;
        MTX_beginframe();
        MODEL_sorteddraw(object);
    }
};

TEST_F(SoftModelTest, FilesItCannotDrawAreRefusedWithOneReport)
{
    const struct {
        Entry entry;
        const char* problem;
    } cases[] = {
        {BADMAGIC, "NOT A MODEL FILE"},
        {BADVERSION, "NOT A MODEL FILE"},
        {MANYVERTICES, "TOO MANY VERTICES"},
        {MANYSORTED, "TOO MANY SORTED FACES"},
        {BADINDEX, "BAD FACES"},
        {BADKIND, "BAD FACES"},
        {BADTEXTURE, "BAD FACES"},
        {SHORTTEXELS, "BAD TEXTURES"},
    };
    // Taking the log also empties it, so comparing the whole list shows that this load made
    // exactly one report. BADMAGIC is entry 5 and must give "MODEL_load - NOT A MODEL FILE (ENTRY
    // 5)".
    for (const auto& c : cases) {
        DisplayObject* model = create(c.entry);
        EXPECT_EQ(MODEL_soft(model)->file, nullptr) << c.problem;
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"MODEL_load - " + std::string(c.problem) + " (ENTRY " +
                                                            std::to_string(c.entry) + ")\n"});
        // A model that was never placed is skipped anyway. Marking it dirty first means that the
        // empty result comes from the missing file.
        MODEL_setdirty(model);
        EXPECT_TRUE(hung(model).empty());
        OBJ_destroy(layer, model);
    }
    // The largest the work arrays hold: 512 vertices, 511 sorted faces.
    devdata::SoftModelShape most = triangles(300);
    // Both counts are one below those that broken uses for its refusals, 513 and 512, which pins
    // the limits from either side. A null result means that no problem was found.
    most.vertices.resize(512);
    most.meshes[0].sorted = true;
    most.meshes[0].faces.assign(511, flat(0, 1, 2));
    const auto bytes = devdata::soft_model_bytes(most);
    EXPECT_EQ(MODEL_checkfile(bytes.data(), static_cast<uint32_t>(bytes.size())), nullptr);
}

TEST_F(SoftModelTest, TexturedFacesTakeTheirTexturesPlaceUnlessTheFileIsRelocatedAlready)
{
    DisplayObject* model = create(TEXTURED);
    const SoftModelFile* f = MODEL_soft(model)->file;
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->texturecount, 2u);
    const Texture* t = f->textures[1];
    const uint8_t* face = f->bytes + f->offsets[SWMODEL_FACES];
    // Loading rewrites the face in place: the halfword at 18 becomes the page with bit 15 set, and
    // the texture's corner is added to the uv bytes. Bytes 12 and 13 started as 0, 0 and so equal
    // that corner; byte 22 started as 15. The casts keep the eight bits that a face can hold.
    EXPECT_EQ(BYTES_le16(face + 18), t->page | 0x8000);
    EXPECT_EQ(face[12], t->x);
    EXPECT_EQ(face[13], static_cast<uint8_t>(t->y));
    EXPECT_EQ(face[22], static_cast<uint8_t>(t->x + 15));
    // The texel images are dropped.
    EXPECT_EQ(f->size, f->offsets[SWMODEL_TEXELS]);

    DisplayObject* asis = create(RELOCATED);
    const SoftModelFile* g = MODEL_soft(asis)->file;
    ASSERT_NE(g, nullptr);
    // The same shape that SetUp stored, written again. Equality over the full size shows that a
    // relocated file keeps its texels too, and that none of its uv or page values was moved a
    // second time.
    const auto original = devdata::soft_model_bytes([] {
        devdata::SoftModelShape s = textured();
        s.flags = SWMODEL_RELOCATED;
        return s;
    }());
    EXPECT_EQ(std::vector<uint8_t>(g->bytes, g->bytes + g->size), original);
    EXPECT_EQ(g->textures, nullptr);
    OBJ_destroy(layer, asis);
    OBJ_destroy(layer, model);
    EXPECT_TRUE(HOST_logtaken().empty());

    // With the pages full the face names no page and draws nothing.
    std::vector<Texture*> filling;
    // Takes 256 x 256 areas until one is refused. That last call leaves the first of the three
    // reports expected below; the two textures of the model then leave the others, in file order.
    while (Texture* t = TEX_create(256, 256, 0, &page_format8))
        filling.push_back(t);
    DisplayObject* homeless = create(TEXTURED);
    const SoftModelFile* h = MODEL_soft(homeless)->file;
    // Lack of room does not refuse the file. The model loads, and its face carries 0xFFFF in place
    // of a page, which the draw skips.
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(BYTES_le16(h->bytes + h->offsets[SWMODEL_FACES] + 18), 0xFFFF);
    clear();
    drawat(homeless);
    EXPECT_EQ(drawn(), 0);
    OBJ_destroy(layer, homeless);
    for (Texture* t : filling)
        TEX_free(t);
    EXPECT_EQ(HOST_logtaken(),
              (std::vector<std::string>{"TEX_create - NO ROOM FOR 256 X 256\n", "TEX_create - NO ROOM FOR 8 X 8\n",
                                        "TEX_create - NO ROOM FOR 16 X 16\n"}));
}

TEST_F(SoftModelTest, FacesBelowTheDepthCutAndTurnedAwayAreNotDrawn)
{
    // The first two cases stand on either side of the cut: 300 + (256 - 300) + 0.5 is depth 256.5
    // and is drawn, while 255.5 is not. The half unit keeps rounding from deciding the result. The
    // last two show the same model at 150 with and without the near flag.
    const struct {
        uint16_t entry;
        uint8_t flags;
        int32_t dz; // from z 300 or 150, to the middle of a whole unit
        bool drawn;
    } cases[] = {
        {TRIANGLES, 0, (256 - 300) * ONE + ONE / 2, true},
        {TRIANGLES, 0, (255 - 300) * ONE + ONE / 2, false},
        {NEARBY, 0, 0, false},
        {NEARBY, SWMODEL_NEAR, 0, true},
    };
    for (const auto& c : cases) {
        DisplayObject* model = create(c.entry);
        MODEL_soft(model)->flags |= c.flags;
        clear();
        drawat(model, c.dz);
        EXPECT_EQ(drawn() > 0, c.drawn) << c.entry << " " << c.dz;
        // Only the clockwise face: the other mesh is the same turned away.
        if (c.drawn) {
            // The count of red pixels equals the count of all drawn pixels, so nothing of another
            // colour reached the screen.
            EXPECT_EQ(std::count(screen.begin(), screen.end(), SW_colourindexof(RED, 0, 0)), drawn());
        }
        // The near plane and the cut are back for the next model.
        EXPECT_EQ(MODEL_depthcut, SWMODEL_DEPTHCUT);
        OBJ_destroy(layer, model);
    }
    // The turned-away mesh alone draws nothing.
    devdata::SoftModelShape away = triangles(300);
    std::swap(away.meshes[0].enabled, away.meshes[1].enabled);
    const auto bytes = devdata::soft_model_bytes(away);
    // A file record put together by hand over the written bytes, so that MODEL_drawmeshes can be
    // called without an archive or an object. Its counts must agree with the shape, and the byte
    // vector must outlive it because the record only points into it.
    SoftModelFile file{
        const_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), {}, 3, 2, 0, 1, nullptr, 1};
    // Reads the little-endian offsets that start at byte 8. They have to be filled in before the
    // draw, which finds the meshes, faces and vertices through them.
    for (uint32_t i = 0; i < SWMODEL_OFFSETS; ++i)
        file.offsets[i] = BYTES_le32(bytes.data() + 8 + 4 * i);
    SoftModelInstance instance{};
    clear();
    MTX_beginframe();
    MODEL_drawmeshes(&instance, &file);
    EXPECT_EQ(drawn(), 0);
}

TEST_F(SoftModelTest, ClippedOutlinesAreDrawnAsFansOfTwoAndThreeTriangles)
{
    // A triangle and a quad with one corner behind the near plane (225).
    const struct {
        int n;
        int clipped; // corners after the cut
    } cases[] = {{3, 4}, {4, 5}};
    for (const auto& c : cases) {
        // Corner 0 lies at depth 100, in front of the 225 plane, and the others at 400. The cut
        // replaces that corner with the two points where its edges cross the plane, so 3 corners
        // become 2 + 2 = 4 and 4 become 3 + 2 = 5.
        const FixVec view[4] = {{-60 * ONE, -40 * ONE, 100 * ONE},
                                {-60 * ONE, 40 * ONE, 400 * ONE},
                                {60 * ONE, 40 * ONE, 400 * ONE},
                                {60 * ONE, -40 * ONE, 400 * ONE}};
        ProjectedVertex p[4];
        for (int k = 0; k < 4; ++k)
            PROJ_project(&view[k], &p[k]);
        ClippedVertex out[5];
        // The outline is clipped here just to learn where its corners fall on the screen;
        // MODEL_drawoutline gets the unclipped corners and has to do the cut itself.
        ASSERT_EQ(PROJ_clippoly(p, c.n, out), c.clipped);
        clear();
        MODEL_drawoutline(p, c.n, SWMODEL_FLAT, 9);
        // The centre of the fan's last triangle is filled.
        const int last[2][3] = {{2, 3, 0}, {3, 4, 0}};
        const int* t = last[c.n - 3];
        const int32_t x = ((out[t[0]].x + out[t[1]].x + out[t[2]].x) / 3) >> 16;
        const int32_t y = ((out[t[0]].y + out[t[1]].y + out[t[2]].y) / 3) >> 16;
        EXPECT_EQ(pixel(x, y), 9) << c.n;
    }
}

// A quad whose screen box is width x height, its view points elsewhere, so
// that a split (which projects the view points) moves its pieces.
std::array<ProjectedVertex, 4> boxquad(int32_t width, int32_t height)
{
    // Corners run from top left down, then right, then up. The view points follow the same order,
    // but at 10 units from the axis and depth 1000 they project to a box unrelated to sx and sy.
    const int32_t xs[4] = {0, 0, width, width}, ys[4] = {0, height, height, 0};
    std::array<ProjectedVertex, 4> q{};
    for (int k = 0; k < 4; ++k) {
        q[k].sx = xs[k] * ONE;
        q[k].sy = ys[k] * ONE;
        q[k].x = (k < 2 ? -10 : 10) * ONE;
        q[k].y = (k == 1 || k == 2 ? 10 : -10) * ONE;
        q[k].z = q[k].depth = 1000 * ONE;
        q[k].clip = PROJ_INFRONT;
        q[k].u = static_cast<int16_t>(k < 2 ? 0 : 15);
        q[k].v = static_cast<int16_t>(k == 1 || k == 2 ? 15 : 0);
    }
    return q;
}

// An unsplit quad gives the same screen as MODEL_drawoutline with the same corners, and a split
// one does not, because its pieces are projected from the view points. Comparing the two screens
// therefore tells whether a split took place.
TEST_F(SoftModelTest, TexturedQuadsOfSixtyFourThousandPixelsAreSplitDownToTheFourthLevel)
{
    DisplayObject* model = create(TEXTURED);
    const Texture* t = MODEL_soft(model)->file->textures[1];
    // The quad routines are called directly here, so the rasteriser's mode and flags are set by
    // hand.
    RAST_mode = RAST_MODECOPY;
    RAST_flags = RAST_CLIPX | RAST_INSET;
    // 547 x 117 is 63999 pixels and stays whole; 320 x 200 is exactly 64000 and is split. The same
    // quad stays whole at depth 4 but is still split at depth 3, so four levels of splitting are
    // possible.
    const struct {
        int32_t width, height;
        uint32_t depth;
        bool whole;
    } cases[] = {{547, 117, 0, true}, {320, 200, 0, false}, {320, 200, 4, true}, {320, 200, 3, false}};
    for (const auto& c : cases) {
        auto q = boxquad(c.width, c.height);
        // Moves the corners' uv from 0 to 15 into the texture's place on its page, as loading does
        // for the faces of a file.
        for (auto& v : q) {
            v.u = static_cast<int16_t>(v.u + t->x);
            v.v = static_cast<int16_t>(v.v + t->y);
        }
        clear();
        MODEL_drawoutline(q.data(), 4, t->page, 0);
        const std::vector<uint8_t> whole = screen;
        clear();
        MODEL_subdividequad(q.data(), t->page, c.depth);
        EXPECT_EQ(screen == whole, c.whole) << c.width << " x " << c.height << " at " << c.depth;
    }
    OBJ_destroy(layer, model);
}

TEST_F(SoftModelTest, TheFaceSortMovesARecordOnlyPastStrictlySmallerKeys)
{
    // Larger keys come first. In the first case the two 5s keep their order, faces 1 and 2. In the
    // last, the 9s come out as 4 before 2: a long stride carries face 4 over face 2 without
    // comparing them, so equal keys need not keep their order.
    const struct {
        std::vector<int32_t> keys;
        std::vector<uint32_t> order; // faces, first drawn first
    } cases[] = {
        {{1, 5, 5, 3}, {1, 2, 3, 0}},
        {{7, 7, 7}, {0, 1, 2}},
        {{1, 2, 3, 4, 5, 6}, {5, 4, 3, 2, 1, 0}},
        {{4, -1, 9, 0, 9}, {4, 2, 0, 3, 1}},
    };
    for (const auto& c : cases) {
        std::vector<ModelFaceKey> list;
        for (uint32_t i = 0; i < c.keys.size(); ++i)
            list.push_back({i, c.keys[i]});
        MODEL_shellsort(list.data(), static_cast<uint32_t>(list.size()));
        std::vector<uint32_t> order;
        for (const ModelFaceKey& r : list)
            order.push_back(r.face);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(SoftModelTest, PointsAreAQuarterOfTheirModelUnitsAndZeroPastTheTable)
{
    DisplayObject* model = create(TRIANGLES);
    DisplayObject* refused = create(BADMAGIC);
    // Drops the report of the refused file, which this test expects but does not check.
    HOST_logtaken();
    // Index 0 is the one pair in the file, index 1 is the first past the table, and the refused
    // model has no table to read. The last two must both give zeros.
    const struct {
        DisplayObject* object;
        uint32_t index;
        std::array<int32_t, 6> points;
    } cases[] = {
        {model, 0, {1 * ONE, -2 * ONE, 100 * ONE, -ONE / 2, 0, ONE / 2}},
        {model, 1, {}},
        {refused, 0, {}},
    };
    for (const auto& c : cases) {
        std::array<int32_t, 6> got;
        // A value that is in none of the expected results, so zeros can only come from the call
        // writing them and not from untouched output.
        got.fill(77);
        MODEL_getpoints(c.object, got.data(), got.data() + 3, c.index);
        EXPECT_EQ(got, c.points) << c.index;
    }
    OBJ_destroy(layer, refused);
    OBJ_destroy(layer, model);
}

TEST_F(SoftModelTest, CopiesShareTheFileAndGetARecordOnceTheirTemplateIsPlaced)
{
    DisplayObject* templ = create(TRIANGLES);
    // The copy names entry 0, an empty member, so its file can come only from the template. It is
    // made before the template is placed and so gets no record.
    DisplayObject* unplaced = create(0, templ);
    EXPECT_EQ(MODEL_soft(unplaced)->record, nullptr);
    EXPECT_NE(MODEL_soft(unplaced)->flags & SWMODEL_COPY, 0);
    // Never placed, in the depth-sorted list: skipped.
    EXPECT_TRUE(hung(unplaced).empty());
    // Placing the template gives it a record, and a copy made from then on gets one of its own.
    // Sharing one would let either object change the pending state of the other.
    MODEL_setdirty(templ);
    DisplayObject* placed = create(0, templ);
    ASSERT_NE(MODEL_soft(placed)->record, nullptr);
    EXPECT_NE(MODEL_soft(placed)->record, MODEL_soft(templ)->record);
    hung(placed);
    EXPECT_EQ(MODEL_soft(placed)->record->pending, 1);
    // A bucket of its own: hung there, its record left alone.
    MODEL_soft(placed)->record->pending = 0;
    MODEL_setbucket(placed, 12);
    EXPECT_EQ(hung(placed), std::vector<uint32_t>{12});
    EXPECT_EQ(MODEL_soft(placed)->record->pending, 0);
    // The template goes first; the copies keep drawing from the shared file.
    const SoftModelFile* file = MODEL_soft(templ)->file;
    // The file must survive its first owner. An equal pointer alone would not show that, so the
    // copy is also drawn after the template has gone.
    OBJ_destroy(layer, templ);
    EXPECT_EQ(MODEL_soft(placed)->file, file);
    clear();
    drawat(placed);
    EXPECT_GT(drawn(), 0);
    OBJ_destroy(layer, unplaced);
    OBJ_destroy(layer, placed);
    EXPECT_TRUE(HOST_logtaken().empty());
}

// A carried model takes the angles and position as given and a carried
// angle half a turn from the figure's heading; detaching clears the flag
// and leaves the rest.
TEST_F(SoftModelTest, ACarriedModelTakesItsFiguresHeadingTurnedHalfATurn)
{
    DisplayObject* ball = create(TRIANGLES);
    CharacterHead head{};
    // A figure reduced to its type and its head, with the heading set in the loop below.
    DisplayObject figure{};
    figure.type = ANIM_CHARACTERTYPE;
    figure.instance = &head;
    const int16_t angles[3] = {-5, 1024, 4000};
    const int32_t at[3] = {ONE, -2 * ONE, 300 * ONE};
    // The carried angle is 2048 less the heading, wrapped to a turn of 4096: 2048 - 1024 is 1024,
    // and 2048 - 3000 is -952, which becomes 3144.
    const struct {
        uint16_t heading;
        int16_t carried;
    } cases[] = {{0, 2048}, {1024, 1024}, {2048, 0}, {3000, 3144}, {4095, 2049}};
    for (const auto& c : cases) {
        head.anim.heading = c.heading;
        UNI_attachmodel(&figure, ball, angles, at);
        const SoftModelInstance* m = MODEL_soft(ball);
        EXPECT_EQ(m->carriedangle, c.carried) << c.heading;
        EXPECT_EQ(m->flags & SWMODEL_CARRIED, SWMODEL_CARRIED);
        // The angles are stored unchanged: -5 is not wrapped into the range of a turn, unlike the
        // carried angle.
        EXPECT_EQ(std::vector<int16_t>(m->angles, m->angles + 3), std::vector<int16_t>(angles, angles + 3));
        EXPECT_EQ(std::vector<int32_t>(m->position, m->position + 3), std::vector<int32_t>(at, at + 3));
    }
    UNI_detachmodel(ball);
    EXPECT_EQ(MODEL_soft(ball)->flags & SWMODEL_CARRIED, 0);
    // 2049 is left from the last case, heading 4095, and shows that detaching does not reset the
    // angle.
    EXPECT_EQ(MODEL_soft(ball)->carriedangle, 2049);
    OBJ_destroy(layer, ball);
}

// The demo set's models of this program load without a report, and the
// ball and the stands draw something from in front.
TEST_F(SoftModelTest, TheDemoSetsModelsAreTaken)
{
    put("demomod.dat", devdata::demo_swmodels());
    const ArchiveHandle demo = ARC_open("demomod.dat", 3528);
    ASSERT_NE(demo, ARC_NONE);
    uint32_t models = 0;
    for (const devdata::DemoEntry& read : devdata::demo_swreadentries()) {
        if (read.kind != devdata::DemoKind::swmodel) continue;
        const ModelCreate record = {0, 0, nullptr, uint16_t(read.entry), demo};
        DisplayObject* object = OBJ_create(layer, MODEL_TYPE, &record);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(MODEL_soft(object)->file, nullptr) << read.entry;
        if (read.entry <= 1 || read.entry == int32_t(devdata::DEMO_SWSTANDS[0])) {
            clear();
            MODEL_setscale(object, 8 * ONE, 8 * ONE, 8 * ONE);
            // The stands are put twenty times as far away as the ball; both are drawn at eight
            // times their size and must cover more than 20 pixels.
            MODEL_soft(object)->position[2] = (read.entry <= 1 ? 1000 : 20000) * ONE;
            MTX_beginframe();
            MODEL_sorteddraw(object);
            EXPECT_GT(drawn(), 20) << read.entry;
        }
        OBJ_destroy(layer, object);
        ++models;
    }
    // The count guards the loop itself: if the list held no models, the checks inside would pass
    // without having run.
    EXPECT_EQ(models, 14u); // with the first-down line, the injury cart and the field-side points
    EXPECT_TRUE(HOST_logtaken().empty());
    ARC_close(demo);
}

} // namespace
