// pigskinsw's player-figure files and the demo set's figures: the other
// program's limb boxes given again as face groups per box and material slot,
// with texel coordinates of this program's kind textures, the glyph sheets
// drawn from the pixel font, and the uniform image sets.
#include "devdata/swfigure_writer.h"

#include "devdata/charmodel_writer.h"
#include "devdata/demoset.h"
#include "devdata/pixelfont.h"
#include "devdata/putle.h"

#include <algorithm>

namespace devdata {

namespace {

// Builds player-figure models, glyph sheets and uniform image sets as byte buffers and places them
// in archive member lists. For the models, convert regroups the triangles of a box-limbed mesh by
// box and material slot and computes their texel coordinates, appendmesh writes the result as a
// record followed by its arrays, and make_swfiguremodel puts the meshes behind an offset table.
// The uniform images are painted by small texel functions through plain. The two halves share the
// slot sizes: texel coordinates from slotsize fit only while the images are painted at the same
// sizes.
constexpr uint32_t MESHBYTES = 44;

// Overwrites four bytes that must already exist; it is used to fill in counts and offsets once
// they are known, while put_le16 and put_le32 append.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out[at + size_t(k)] = uint8_t(value >> (8 * k));
}

// Reserves a zeroed record, then appends the arrays and patches their counts and offsets into it.
// Offsets count from the start of out, so the mesh has to be appended straight to the final model
// buffer. The record is kept as an index, because growing the vector may move its bytes.
void appendmesh(std::vector<uint8_t>& out, const SwFigureMesh& mesh)
{
    const size_t record = out.size();
    out.resize(out.size() + MESHBYTES, 0);
    put32(out, record, uint32_t(mesh.positions.size()));
    put32(out, record + 4, uint32_t(out.size()));
    for (const auto& p : mesh.positions)
        for (int16_t c : p)
            put_le16(out, uint16_t(c));
    // No count is stored for the normals, only their offset; the position count is the one in the
    // record.
    put32(out, record + 8, uint32_t(out.size()));
    for (const auto& n : mesh.normals)
        for (int16_t c : n)
            put_le16(out, uint16_t(c));
    put32(out, record + 16, uint32_t(mesh.groups.size()));
    put32(out, record + 20, uint32_t(out.size()));
    // Groups vary in length, so a reader steps from one to the next by the triangle count in the
    // group's head.
    for (const SwFigureGroup& g : mesh.groups) {
        put_le16(out, g.slot);
        put_le16(out, g.flags);
        put_le16(out, uint16_t(g.triangles.size()));
        for (uint16_t k : g.key)
            put_le16(out, k);
        for (const SwFigureTriangle& t : g.triangles) {
            for (uint16_t v : t.v)
                put_le16(out, v);
            for (uint16_t uv : t.uv)
                put_le16(out, uv);
        }
    }
    // The joint-part records, then their part lists, each ended by an entry
    // of count 0.
    put32(out, record + 24, uint32_t(mesh.joints.size()));
    const size_t joints = out.size();
    put32(out, record + 28, uint32_t(joints));
    // The fixed 12-byte records are laid out first so that they stay in one row; the part lists of
    // varying length go behind them.
    out.resize(out.size() + 12 * mesh.joints.size(), 0);
    for (size_t j = 0; j < mesh.joints.size(); ++j) {
        const SwFigureJoint& joint = mesh.joints[j];
        const size_t at = joints + 12 * j;
        for (size_t k = 0; k < 3; ++k) {
            // The rest position fills bytes 4 to 9 of the record, low byte first; bytes 10 and 11
            // stay 0.
            out[at + 4 + 2 * k] = uint8_t(joint.rest[k]);
            out[at + 5 + 2 * k] = uint8_t(uint16_t(joint.rest[k]) >> 8);
        }
        // A joint without parts keeps offset 0 and gets no list, not even an end entry.
        if (joint.parts.empty()) continue;
        put32(out, at, uint32_t(out.size()));
        for (const SwFigurePart& p : joint.parts) {
            put_le16(out, p.count);
            put_le16(out, p.first);
            put_le16(out, p.weight);
        }
        // Six zero bytes are the end entry. A real part with count 0 would end the list early.
        out.resize(out.size() + 6, 0);
    }
}

// ---- the demo figures -----------------------------------------------------------

// The material slot of a joint's box, and of its faces at -z and +z. Player
// slots: 0 helmet, 1 sleeves, 2 number, 3 jersey, 4 socks, 5 pants, 6 skin
// and shoes; officials': 0 shirt, 1 number, 2 trousers, 3 cap and shoes,
// 4 socks, 5 skin.
struct LimbSlots {
    // The front slots apply to both z faces of a box, the others to its remaining four faces.
    uint8_t player, playerfront, official, officialfront;
};
// Indexed by joint. Only joint 8 has a front slot that differs, which puts the number slot on both
// its z faces.
constexpr LimbSlots SLOTS[SWFIGURE_JOINTS] = {
    {5, 5, 2, 2}, {5, 5, 2, 2}, {4, 4, 4, 4}, {6, 6, 3, 3}, {5, 5, 2, 2}, {4, 4, 4, 4},
    {6, 6, 3, 3}, {3, 3, 0, 0}, {3, 2, 0, 1}, {3, 3, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0},
    {6, 6, 5, 5}, {3, 3, 0, 0}, {1, 1, 0, 0}, {6, 6, 5, 5}, {6, 6, 5, 5}, {0, 0, 3, 3},
};

constexpr uint16_t KINDSIDE = 16; // the kind textures' size
constexpr uint16_t NUMBERSIDE = 64, OFFICIALNUMBERWIDTH = 32;

// Gives the texture size that a slot's texel coordinates are made for. The number slots must agree
// with the number images of demo_swteamset and demo_swofficialset.
void slotsize(bool official, uint8_t slot, uint32_t* width, uint32_t* height)
{
    *width = *height = KINDSIDE;
    if (!official && slot == 2) *width = *height = NUMBERSIDE;
    if (official && slot == 1) *width = OFFICIALNUMBERWIDTH, *height = NUMBERSIDE;
}

// A box corner's texel on the box face across the given axis: the other two
// axes give u and v, v running down from the top; the faces at +z read left
// to right from in front, those at -z from behind.
uint16_t cornertexel(uint32_t corner, uint32_t axis, uint32_t width, uint32_t height)
{
    // The corner's number holds its position: bit 0 is x, bit 1 is y and bit 2 is z, a set bit
    // being the + side.
    const bool x = corner & 1, y = corner & 2, z = corner & 4;
    bool u = false, v = false;
    if (axis == 2) u = (corner & 4) ? x : !x, v = !y;
    if (axis == 0) u = z, v = !y;
    if (axis == 1) u = x, v = !z;
    // u goes in the low byte and v in the high byte. Corner 5 (+x, -y, +z) across z on a 64 x 64
    // texture has u and v both at 63, giving 0x3F3F; corner 1, on the -z face, has u = 0 and gives
    // 0x3F00.
    return uint16_t((u ? width - 1 : 0) | (v ? height - 1 : 0) << 8);
}

// Positions and normals are copied unchanged and keep their order, so vertex numbers in parts,
// keys and triangles stay valid; only the grouping of the triangles and their texels are made
// anew.
SwFigureMesh convert(const CharMesh& source, bool official)
{
    SwFigureMesh mesh;
    mesh.positions = source.positions;
    mesh.normals = source.normals;
    // Records which joint moves each vertex. A vertex that no part covers stays with joint 0, and
    // where parts overlap the last joint wins.
    std::vector<uint32_t> jointof(source.positions.size(), 0);
    for (uint32_t j = 0; j < source.segments.size(); ++j) {
        SwFigureJoint joint;
        std::copy(source.segments[j].base, source.segments[j].base + 3, joint.rest.begin());
        for (const CharPart& p : source.segments[j].parts) {
            joint.parts.push_back({p.count, p.first, uint16_t(p.weight)});
            for (uint32_t v = p.first; v < uint32_t(p.first) + p.count && v < jointof.size(); ++v)
                jointof[v] = j;
        }
        mesh.joints.push_back(joint);
    }
    // The boxes' eight corners lie in a row: a triangle's box is its first
    // vertex / 8.
    const uint32_t boxes = uint32_t(source.positions.size() / 8);
    for (uint32_t b = 0; b < boxes; ++b) {
        // The first corner decides for the whole box, which supposes that a box's corners all
        // follow one joint. The remainder keeps the index inside the table.
        const LimbSlots& s = SLOTS[jointof[8 * b] % SWFIGURE_JOINTS];
        // Group 0 takes the faces across x and y, group 1 those across z.
        SwFigureGroup groups[2];
        for (uint32_t k = 0; k < 2; ++k) {
            groups[k].slot = official ? (k ? s.officialfront : s.official) : (k ? s.playerfront : s.player);
            // The key names three corners of the box: 0 and 7, which are diagonally opposite, and
            // 3.
            groups[k].key = {uint16_t(8 * b), uint16_t(8 * b + 7), uint16_t(8 * b + 3)};
        }
        for (const CharGroup& g : source.groups)
            for (const CharTriangle& t : g.triangles) {
                // All triangles are searched again for each box, so the output runs box by box
                // whatever the order of the source groups.
                if (t.v[0] / 8 != b) continue;
                // Keeps the corner bits that all three vertices share; on a box face exactly one
                // is left, the axis the face lies across. Corners 4, 5 and 7 differ in bits 0 and
                // 1, which leaves bit 2, so the axis is z. The three vertices must belong to the
                // same box.
                uint32_t corners[3], common = 7;
                for (uint32_t k = 0; k < 3; ++k) {
                    corners[k] = t.v[k] - 8 * b;
                    common &= ~(corners[k] ^ corners[0]);
                }
                const uint32_t axis = common & 1 ? 0 : common & 2 ? 1 : 2;
                SwFigureGroup& group = groups[axis == 2 ? 1 : 0];
                uint32_t width, height;
                slotsize(official, uint8_t(group.slot), &width, &height);
                SwFigureTriangle out;
                for (uint32_t k = 0; k < 3; ++k) {
                    out.v[k] = t.v[k];
                    out.uv[k] = cornertexel(corners[k], axis, width, height);
                }
                group.triangles.push_back(out);
            }
        // Empty groups are dropped, so a box adds at most two.
        for (SwFigureGroup& g : groups)
            if (!g.triangles.empty()) mesh.groups.push_back(g);
    }
    return mesh;
}

// ---- the glyphs ------------------------------------------------------------------

// The pixel font's glyph of a character, each font pixel scale x scale, at
// (left, top) of a width x height cell.
std::vector<std::string> fontrows(char c, int32_t scale, int32_t width, int32_t height, int32_t left, int32_t top)
{
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    const uint8_t* font = pixelfont_rows(c);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Division rounds towards zero, so a pixel just left of or above the glyph would also
            // land on column or row 0; the tests against left and top below keep it out. Bit 4 of
            // a font row is its leftmost pixel.
            const int32_t fx = (x - left) / scale, fy = (y - top) / scale;
            if (x >= left && y >= top && fx < PIXELFONT_WIDTH && fy < PIXELFONT_HEIGHT && (font[fy] >> (4 - fx) & 1))
                rows[size_t(y)][size_t(x)] = '#';
        }
    return rows;
}

// The 3 x 5 small font: a texel is set where any pixel of its block of the
// 5 x 7 glyph is (columns 0-1, 2, 3-4; rows 0, 1-2, 3, 4-5, 6).
std::vector<std::string> smallrows(char c)
{
    // Block k covers the font pixels from entry k up to, but not including, entry k + 1.
    static const int32_t COLUMNS[4] = {0, 2, 3, 5}, ROWS[6] = {0, 1, 3, 4, 6, 7};
    const uint8_t* font = pixelfont_rows(c);
    std::vector<std::string> rows(5, std::string(3, '.'));
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t fy = ROWS[r]; fy < ROWS[r + 1]; ++fy)
                for (int32_t fx = COLUMNS[k]; fx < COLUMNS[k + 1]; ++fx)
                    if (font[fy] >> (4 - fx) & 1) rows[size_t(r)][size_t(k)] = '#';
    return rows;
}

// Centres each digit in its cell, rounding down: a 5 x 7 glyph at scale 1 in a 6 x 9 cell starts
// at (0, 1), at scale 2 in a 12 x 16 cell at (1, 1).
std::vector<uint8_t> digitsheet(int32_t scale, int32_t width, int32_t height)
{
    std::vector<std::vector<std::string>> glyphs;
    for (char c = '0'; c <= '9'; ++c)
        glyphs.push_back(fontrows(c, scale, width, height, (width - PIXELFONT_WIDTH * scale) / 2,
                                  (height - PIXELFONT_HEIGHT * scale) / 2));
    return make_swglyphsheet(glyphs);
}

// ---- the uniform images ----------------------------------------------------------

std::vector<uint8_t> plain(uint16_t width, uint16_t height, uint8_t (*texel)(uint32_t x, uint32_t y, uint8_t colour),
                           uint8_t colour)
{
    // Calls the texel function for each position, so patterns depend only on x, y and the one
    // colour passed through.
    std::vector<uint8_t> texels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            texels[size_t(y) * width + x] = texel(x, y, colour);
    return make_swimage(width, height, texels);
}

// Eight hues that repeat, so team 8 looks like team 0. The team number must not be negative.
const uint8_t* teamhue(int32_t team)
{
    static const uint8_t HUES[8][3] = {{200, 30, 30},  {30, 60, 190}, {20, 140, 50}, {230, 140, 20},
                                       {120, 40, 150}, {0, 140, 150}, {150, 20, 60}, {90, 90, 90}};
    return HUES[team % 8];
}

uint8_t teamcolour(int32_t team)
{
    const uint8_t* h = teamhue(team);
    return demo_swcolour(h[0], h[1], h[2]);
}

uint8_t flat(uint32_t, uint32_t, uint8_t colour)
{
    return colour;
}

// The top two rows of every eight are white: rows 0, 1, 8 and 9 of a 16-texel image.
uint8_t striped(uint32_t, uint32_t y, uint8_t colour)
{
    return y % 8 < 2 ? demo_swcolour(255, 255, 255) : colour;
}

// Columns alternate every four texels, the given colour first and then black.
uint8_t vertical(uint32_t x, uint32_t, uint8_t colour)
{
    return (x / 4) % 2 ? demo_swcolour(0, 0, 0) : colour;
}

} // namespace

// Lays out a 16-byte head with the mesh count at byte 12, then one offset per mesh. With four
// meshes the table ends at byte 32, where the first mesh starts.
std::vector<uint8_t> make_swfiguremodel(const std::vector<SwFigureMesh>& meshes)
{
    std::vector<uint8_t> out(16 + 4 * meshes.size(), 0);
    put32(out, 12, uint32_t(meshes.size()));
    for (size_t i = 0; i < meshes.size(); ++i) {
        // A mesh ends in 16-bit data, so the next may need padding to start on a multiple of 4;
        // the offset is taken after the padding.
        while (out.size() % 4)
            out.push_back(0);
        put32(out, 16 + 4 * i, uint32_t(out.size()));
        appendmesh(out, meshes[i]);
    }
    return out;
}

std::vector<uint8_t> make_swimage(uint16_t width, uint16_t height, const std::vector<uint8_t>& texels)
{
    std::vector<uint8_t> out;
    put_le32(out, uint32_t(width) * height);
    put_le16(out, width);
    put_le16(out, height);
    put_le16(out, 8);
    const size_t count = size_t(width) * height;
    // Surplus texels are cut off and missing ones become 0, so the data always match the count in
    // the 10-byte head.
    out.insert(out.end(), texels.begin(), texels.begin() + std::min(count, texels.size()));
    out.resize(10 + count, 0);
    return out;
}

// Writes one byte a texel, 1 or 0, with no head: a reader must know the cell size, and all glyphs
// must share it to be found by index.
std::vector<uint8_t> make_swglyphsheet(const std::vector<std::vector<std::string>>& glyphs)
{
    std::vector<uint8_t> out;
    for (const auto& rows : glyphs)
        for (const std::string& row : rows)
            for (char c : row)
                out.push_back(c == '#' ? 1 : 0);
    return out;
}

std::vector<SwFigureMesh> demo_swfiguremeshes(bool official)
{
    const std::vector<CharMesh> source = demo_charmeshes(official);
    std::vector<SwFigureMesh> meshes;
    // Picks four of the source meshes; a pick beyond the end falls back to the last one, so the
    // source must hold at least one.
    for (size_t pick : {0u, 2u, 3u, 5u})
        meshes.push_back(convert(source[std::min(pick, source.size() - 1)], official));
    return meshes;
}

// Replaces fixed entries in place, so models must already have at least 208 members.
void demo_swfiguremembers(std::vector<ArchiveMember>& models)
{
    models[205] = stored_member(make_swfiguremodel(demo_swfiguremeshes(false)));
    models[207] = stored_member(make_swfiguremodel(demo_swfiguremeshes(true)));
    models[184] = stored_member(digitsheet(1, 6, 9));
    models[186] = stored_member(digitsheet(2, 12, 16));
    std::vector<std::vector<std::string>> small;
    // Covers the character codes from '.' to 'Z' without gaps, so a glyph is found by subtraction:
    // 'A' is 65 - 46 = 19, at byte 19 * 15 = 285.
    for (char c = '.'; c <= 'Z'; ++c)
        small.push_back(smallrows(c));
    models[185] = stored_member(make_swglyphsheet(small));
}

// Works back from the palette index to a colour, so the result is what the jersey images show and
// not the exact hue of the table. After taking off 32, an index of 18 has the digits 1, 0, 2 in
// base 4 and gives (85, 0, 170). It relies on the index lying in 32 to 95.
std::array<uint8_t, 3> demo_swjersey(int32_t team)
{
    const uint8_t index = teamcolour(team) - 32; // the cube's entries, red slowest
    return {uint8_t((index >> 4) * 85), uint8_t((index >> 2 & 3) * 85), uint8_t((index & 3) * 85)};
}

std::vector<uint8_t> demo_swteamset(int32_t team)
{
    const uint8_t own = teamcolour(team), white = demo_swcolour(235, 235, 235);
    const uint8_t grey = demo_swcolour(170, 170, 170), skin = demo_swcolour(200, 150, 110);
    // Every entry starts as a small grey image, so the odd ones below 24, which are not set below,
    // still hold a valid image.
    std::vector<ArchiveMember> images(27, stored_member(plain(4, 4, flat, grey)));
    // Jerseys by variant (0 and 4 the team's colour, 2 and 6 white), pants,
    // the number base and colour, helmets, sleeves, socks by variant, skin.
    images[0] = images[4] = stored_member(plain(KINDSIDE, KINDSIDE, striped, own));
    images[2] = images[6] = stored_member(plain(KINDSIDE, KINDSIDE, striped, white));
    images[8] = images[10] = stored_member(plain(KINDSIDE, KINDSIDE, flat, grey));
    // Both number images are 64 x 64, the size that slotsize gives for the players' number slot.
    images[12] = stored_member(plain(NUMBERSIDE, NUMBERSIDE, flat, own));
    images[14] = stored_member(plain(NUMBERSIDE, NUMBERSIDE, flat, white));
    images[16] = images[18] = stored_member(plain(KINDSIDE, KINDSIDE, vertical, own));
    images[20] = images[22] = stored_member(plain(KINDSIDE, KINDSIDE, flat, own));
    images[24] = stored_member(plain(KINDSIDE, KINDSIDE, striped, own));
    images[25] = stored_member(plain(KINDSIDE, KINDSIDE, striped, white));
    images[26] = stored_member(plain(KINDSIDE, KINDSIDE, flat, skin));
    return make_archive(images).bytes;
}

std::vector<uint8_t> demo_swofficialset()
{
    const uint8_t white = demo_swcolour(235, 235, 235), black = demo_swcolour(0, 0, 0);
    std::vector<ArchiveMember> images(8, stored_member({}));
    images[0] = stored_member(plain(KINDSIDE, KINDSIDE, flat, demo_swcolour(200, 150, 110)));
    images[1] = stored_member(plain(KINDSIDE, KINDSIDE, flat, black));
    // The officials' number images are 32 x 64, again as slotsize has them.
    images[2] = stored_member(plain(OFFICIALNUMBERWIDTH, NUMBERSIDE, flat, white));
    images[3] = stored_member(plain(OFFICIALNUMBERWIDTH, NUMBERSIDE, flat, black));
    images[4] = stored_member(plain(KINDSIDE, KINDSIDE, flat, black));
    images[5] = stored_member(plain(KINDSIDE, KINDSIDE, vertical, white));
    images[6] = stored_member(plain(KINDSIDE, KINDSIDE, flat, white));
    images[7] = stored_member(plain(KINDSIDE, KINDSIDE, flat, demo_swcolour(85, 85, 85)));
    return make_archive(images).bytes;
}

// Each set is a complete archive stored as one member of igt. The list must already reach past the
// last team's entry and the officials' entry, since members are assigned, not added.
void demo_swuniformmembers(std::vector<ArchiveMember>& igt, uint32_t teams)
{
    for (int32_t team = 0; team < int32_t(teams); ++team)
        igt[size_t(DEMO_SWTEAMSETS + team)] = stored_member(demo_swteamset(team));
    igt[DEMO_SWOFFICIALSET] = stored_member(demo_swofficialset());
}

} // namespace devdata
