// Character models, uniform images, palettes and jersey glyphs, and the demo
// set's figures: boxes on the limbs of the demo skeleton.
#include "devdata/charmodel_writer.h"

#include "devdata/glyph_writer.h"
#include "devdata/pixelfont.h"
#include "devdata/putle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace devdata {

namespace {

// Builds the demo set's character art from small tables and pixel functions and writes it as
// little-endian data. LIMBS gives one box per joint; demo_charmeshes picks, splits or stretches
// boxes, buildmesh turns each list into a mesh through addbox, and make_charmodel writes the
// meshes with appendmesh. The images hold palette indices that fit the ranges set by
// demo_teamcolours and tailcolours, so a range and the pixel functions using it must change
// together. demo_charmembers and demo_uniformmembers store the results at fixed entry numbers.
constexpr uint32_t MESHBYTES = 44;

// Overwrites bytes that must already exist, as put32 does; the append functions are the ones that
// grow the buffer.
void put16(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out[at + k] = uint8_t(value >> (8 * k));
}

void append16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void append32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(uint8_t(value >> (8 * k)));
}

// Reserves a zeroed record, then fills in each count and offset as its block is appended. Offsets
// count from the start of out, so out must hold the model from its first byte. The record's words
// at 12, 32 and 36 stay 0.
void appendmesh(std::vector<uint8_t>& out, const CharMesh& mesh)
{
    const uint32_t record = uint32_t(out.size());
    out.resize(out.size() + MESHBYTES, 0);
    put32(out, record + 0, uint32_t(mesh.positions.size()));
    put32(out, record + 4, uint32_t(out.size()));
    for (const auto& p : mesh.positions)
        for (int16_t c : p)
            append16(out, uint16_t(c));
    put32(out, record + 8, uint32_t(out.size()));
    for (const auto& n : mesh.normals)
        for (int16_t c : n)
            append16(out, uint16_t(c));
    put32(out, record + 16, uint32_t(mesh.groups.size()));
    put32(out, record + 20, uint32_t(out.size()));
    for (const CharGroup& g : mesh.groups) {
        // Slot in the low half, triangle count in the high half: slot 3 with 2 triangles is
        // 0x00020003.
        append32(out, g.slot | uint32_t(g.triangles.size()) << 16);
        for (const CharTriangle& t : g.triangles) {
            for (uint16_t v : t.v)
                append16(out, v);
            // Pads the three vertex indices to 8 bytes, which makes a triangle 20 bytes with its
            // texel offsets.
            append16(out, 0);
            for (const auto& uv : t.uv) {
                append16(out, uint16_t(uv[0]));
                append16(out, uint16_t(uv[1]));
            }
        }
    }
    // Segments, then their part lists.
    put32(out, record + 24, uint32_t(mesh.segments.size()));
    const uint32_t segments = uint32_t(out.size());
    put32(out, record + 28, segments);
    // All segment records are reserved before any part list is appended, so they stay contiguous
    // and their positions can be computed from s.
    out.resize(out.size() + 12 * mesh.segments.size(), 0);
    for (size_t s = 0; s < mesh.segments.size(); ++s) {
        const CharSegment& segment = mesh.segments[s];
        const uint32_t at = segments + uint32_t(12 * s);
        for (int k = 0; k < 3; ++k)
            put16(out, at + 4 + 2 * k, uint16_t(segment.base[k]));
        // A joint without vertices keeps list offset 0.
        if (segment.parts.empty()) continue;
        put32(out, at, uint32_t(out.size()));
        for (const CharPart& p : segment.parts) {
            append16(out, p.count);
            append16(out, p.first);
            append16(out, uint16_t(p.weight));
        }
        // A zero count ends the list. One part takes 6 + 2 = 8 bytes; two take 14 and are padded
        // to 16.
        append16(out, 0);
        while (out.size() % 4)
            out.push_back(0);
    }
    put32(out, record + 40, uint32_t(out.size()));
    // The triangle count sits in the high half, as in the groups, and the low half stays 0.
    append32(out, uint32_t(mesh.shadow.size()) << 16);
    for (const auto& t : mesh.shadow) {
        for (uint16_t v : t)
            append16(out, v);
        append16(out, 0);
    }
}

// ---- the demo bodies ------------------------------------------------------------

struct Box {
    // Names both the frame the corners are measured in and the segment that receives the vertices.
    uint32_t joint;
    float min[3], max[3]; // in body units
    uint8_t slot;
    uint8_t frontslot; // the slot of the faces at -z and +z
};

struct Limb {
    uint32_t joint;
    float min[3], max[3];
    uint8_t player, official; // slots
    uint8_t playerfront, officialfront;
    bool split; // split in two along y in the finest mesh
};

// The 18 limbs in the joints' own frames (x right, y up, z forward).
const Limb LIMBS[CHARMODEL_JOINTS] = {
    {0, {-3, -1, -1.5f}, {3, 1.5f, 1.5f}, 2, 2, 2, 2, false},
    {1, {-1.2f, -8, -1.2f}, {1.2f, 0, 1.2f}, 2, 2, 2, 2, true},
    {2, {-1, -8, -1}, {1, 0, 1}, 5, 4, 5, 4, true},
    {3, {-1, -1, -1}, {1, 0, 3}, 6, 3, 6, 3, false},
    {4, {-1.2f, -8, -1.2f}, {1.2f, 0, 1.2f}, 2, 2, 2, 2, true},
    {5, {-1, -8, -1}, {1, 0, 1}, 5, 4, 5, 4, true},
    {6, {-1, -1, -1}, {1, 0, 3}, 6, 3, 6, 3, false},
    {7, {-3, 0, -1.6f}, {3, 4, 1.6f}, 0, 5, 0, 5, true},
    {8, {-3.5f, 0, -1.8f}, {3.5f, 3, 1.8f}, 0, 5, 3, 0, false},
    {9, {-1.5f, -1, -1.3f}, {0.5f, 1, 1.3f}, 0, 5, 0, 5, false},
    {10, {-0.8f, -5, -0.8f}, {0.8f, 0, 0.8f}, 4, 5, 4, 5, true},
    {11, {-0.7f, -4, -0.7f}, {0.7f, 0, 0.7f}, 4, 5, 4, 5, true},
    {12, {-0.6f, -1.5f, -0.6f}, {0.6f, 0, 0.6f}, 6, 1, 6, 1, false},
    {13, {-0.5f, -1, -1.3f}, {1.5f, 1, 1.3f}, 0, 5, 0, 5, false},
    {14, {-0.8f, -4, -0.8f}, {0.8f, 0, 0.8f}, 4, 5, 4, 5, true},
    {15, {-0.6f, -1.5f, -0.6f}, {0.6f, 0, 0.6f}, 6, 1, 6, 1, false},
    {16, {-0.7f, 0, -0.7f}, {0.7f, 2, 0.7f}, 6, 1, 6, 1, false},
    {17, {-1.5f, -0.5f, -1.6f}, {1.5f, 3, 1.8f}, 1, 3, 1, 3, false},
};

// The slot of the jersey-number texture.
bool numberslot(bool official, uint8_t slot)
{
    return official ? slot == 0 : slot == 3;
}

// The texture size of a slot, for the texel offsets of a face.
void slotsize(bool official, uint8_t slot, int16_t* w, int16_t* h)
{
    *w = 32;
    *h = 32;
    // These sizes must agree with the images made below: 128 x 64 for the entries from 693 on, and
    // 64 x 128 for entry 198.
    if (!official && slot == 3) *w = 128, *h = 64;
    if (official && slot == 0) *w = 64, *h = 128;
}

// Adds 8 shared corners and 12 triangles for one box. The triangles go to the group of their
// face's slot and again to the shadow list. mesh.segments must already have a record for the
// joint, and groups one for each slot used.
void addbox(CharMesh& mesh, const Box& box, bool official, CharGroup* groups)
{
    const uint16_t first = uint16_t(mesh.positions.size());
    for (uint32_t k = 0; k < 8; ++k) {
        std::array<int16_t, 3> p, n;
        for (int a = 0; a < 3; ++a) {
            // Bit a of k picks the high or low side on axis a: corner 5 (binary 101) has high x,
            // low y and high z.
            const bool high = (k >> a) & 1;
            // Scaled to the same body units as the demo skeleton: -1.2 becomes -614. The longest
            // box reaches -16, or -8192, which fits 16 bits.
            p[a] = int16_t(std::lround((high ? box.max[a] : box.min[a]) * DEMO_BODYUNIT));
            // The normal points along the corner's diagonal. Dividing by the square root of 3
            // keeps its length near CHARMODEL_NORMALONE.
            n[a] = int16_t((high ? 1 : -1) * std::lround(CHARMODEL_NORMALONE / std::sqrt(3.0)));
        }
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
    }
    // Faces as corner index quads, wound the same way seen from outside.
    static const uint8_t FACES[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) {
        // Faces 0 and 1 are the -z and +z sides, as their corners have bit 2 clear and set.
        const uint8_t slot = (f == 0 || f == 1) ? box.frontslot : box.slot;
        int16_t w, h;
        slotsize(official, slot, &w, &h);
        const int16_t right = int16_t(w - 1), bottom = int16_t(h - 1);
        int16_t uv[4][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
        // The number texture reads upright and left to right from in front of
        // the chest (+z: x runs left to right, y up) and from behind the back
        // (-z: x runs right to left); its rows run top down.
        if (numberslot(official, slot) && f == 1) {
            // In the order of corners 4, 5, 7, 6: corner 4 is low x, low y and so gets the
            // texture's bottom left.
            const int16_t front[4][2] = {{0, bottom}, {right, bottom}, {right, 0}, {0, 0}};
            std::copy(&front[0][0], &front[0][0] + 8, &uv[0][0]);
        } else if (numberslot(official, slot) && f == 0) {
            // In the order of corners 0, 2, 3, 1: x is mirrored, so corner 0, at low x and low y,
            // gets the bottom right.
            const int16_t back[4][2] = {{right, bottom}, {right, 0}, {0, 0}, {0, bottom}};
            std::copy(&back[0][0], &back[0][0] + 8, &uv[0][0]);
        }
        const uint8_t* q = FACES[f];
        for (int t = 0; t < 2; ++t) {
            // Cuts the quad into corners 0, 1, 2 and 0, 2, 3, which keeps the winding. Face 1
            // gives 4, 5, 7 and 4, 7, 6.
            const int c[3] = {0, 1 + t, 2 + t};
            CharTriangle tri;
            for (int k = 0; k < 3; ++k) {
                tri.v[k] = uint16_t(first + q[c[k]]);
                tri.uv[k][0] = uv[c[k]][0];
                tri.uv[k][1] = uv[c[k]][1];
            }
            groups[slot].triangles.push_back(tri);
            mesh.shadow.push_back({tri.v[0], tri.v[1], tri.v[2]});
        }
    }
    // One part covers the box's 8 vertices from first on. A joint with a split limb receives two
    // parts.
    mesh.segments[box.joint].parts.push_back({8, first, 256});
}

CharMesh buildmesh(const std::vector<Box>& boxes, bool official)
{
    CharMesh mesh;
    mesh.segments.resize(CHARMODEL_JOINTS);
    // LIMBS uses slots 0 to 6; a higher slot would need a larger array here.
    CharGroup groups[7];
    for (uint8_t s = 0; s < 7; ++s)
        groups[s].slot = s;
    // Each joint's vertices lie together, as its part lists need.
    for (uint32_t joint = 0; joint < CHARMODEL_JOINTS; ++joint)
        for (const Box& box : boxes)
            if (box.joint == joint) addbox(mesh, box, official, groups);
    // Empty groups are left out, so a group's position in the mesh need not equal its slot.
    for (CharGroup& g : groups)
        if (!g.triangles.empty()) mesh.groups.push_back(g);
    return mesh;
}

Box limbbox(const Limb& limb, bool official)
{
    Box box = {
        limb.joint, {}, {}, official ? limb.official : limb.player, official ? limb.officialfront : limb.playerfront};
    std::copy(limb.min, limb.min + 3, box.min);
    std::copy(limb.max, limb.max + 3, box.max);
    return box;
}

// ---- the demo art ---------------------------------------------------------------

struct Rgb {
    uint8_t r, g, b;
};

// A t of 0 gives a and 1 gives b. Fractions are cut off, not rounded.
Rgb mix(Rgb a, Rgb b, float t)
{
    return {uint8_t(a.r + (b.r - a.r) * t), uint8_t(a.g + (b.g - a.g) * t), uint8_t(a.b + (b.b - a.b) * t)};
}

Rgb teamprimary(int32_t code)
{
    // Code 65 has its own near-black; the other codes share eight hues, so code 10 gets hue 2. A
    // negative code would index before the table.
    if (code == 65) return {20, 20, 20};
    static const Rgb HUES[8] = {{200, 30, 30},  {30, 60, 190}, {20, 140, 50}, {230, 140, 20},
                                {120, 40, 150}, {0, 140, 150}, {150, 20, 60}, {90, 90, 90}};
    return HUES[code % 8];
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::vector<uint8_t> filled(uint32_t w, uint32_t h, uint8_t (*pixel)(uint32_t x, uint32_t y))
{
    std::vector<uint8_t> out(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out[size_t(y) * w + x] = pixel(x, y);
    return out;
}

// Makes 32 colours, which with the 224 of demo_teamcolours come to 256. Counted after those 224,
// pixel value 226 is entry 2 here (dark) and 240 is entry 16 (skin).
std::vector<uint16_t> tailcolours(bool official, bool dirty)
{
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < 32; ++i) {
        Rgb c = i < 8 ? Rgb{25, 25, 25} : i < 16 ? Rgb{180, 180, 180} : Rgb{210, 160, 120};
        if (official && i >= 8 && i < 16) c = {240, 240, 240};
        // Applied last, so that it also tints the officials' replaced colours.
        if (dirty) c = mix(c, {100, 75, 40}, 0.4f);
        out.push_back(charmodel_colour(c.r, c.g, c.b));
    }
    return out;
}

// Glyph rows from the pixel font, each font pixel a scale x scale block of 1
// with an outline of 2 around it, in a cell of the given size.
GlyphDesc fontglyph(char c, int32_t scale, int32_t width, int32_t height, bool outline)
{
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    const uint8_t* font = pixelfont_rows(c);
    // Centres the scaled character in the cell; an odd remainder goes to the right and bottom.
    const int32_t left = (width - PIXELFONT_WIDTH * scale) / 2, top = (height - PIXELFONT_HEIGHT * scale) / 2;
    auto lit = [&](int32_t x, int32_t y) {
        const int32_t fx = (x - left) / scale, fy = (y - top) / scale;
        // The tests against left and top are needed because division rounds toward zero: with left
        // 2 and scale 4, x = 1 would give column 0. They also come before the font is read.
        if (x < left || y < top || fx >= PIXELFONT_WIDTH || fy >= PIXELFONT_HEIGHT) return false;
        return ((font[fy] >> (4 - fx)) & 1) != 0;
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (lit(x, y)) {
                rows[size_t(y)][size_t(x)] = '1';
                continue;
            }
            if (!outline) continue;
            // An unlit pixel with a lit one among its eight neighbours becomes outline. The cell's
            // edge cuts off whatever would lie outside.
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (lit(x + dx, y + dy)) rows[size_t(y)][size_t(x)] = '2';
        }
    return {0, 0, rows};
}

std::vector<uint8_t> digitset(int32_t scale, int32_t width, int32_t height, bool outline)
{
    std::vector<GlyphDesc> glyphs;
    // Digits go in ascending order, so a glyph's index is its digit.
    for (char c = '0'; c <= '9'; ++c)
        glyphs.push_back(fontglyph(c, scale, width, height, outline));
    return make_glyph_set(glyphs, GlyphKind::bytes);
}

} // namespace

// Writes a 16-byte header with the mesh count at byte 12, then one offset per mesh, then the
// meshes. Six meshes put the first at 16 + 24 = 40.
std::vector<uint8_t> make_charmodel(const std::vector<CharMesh>& meshes)
{
    std::vector<uint8_t> out(16 + 4 * meshes.size(), 0);
    put32(out, 12, uint32_t(meshes.size()));
    for (size_t i = 0; i < meshes.size(); ++i) {
        // Aligns before the offset is taken, so that it points at the record and not at padding.
        while (out.size() % 4)
            out.push_back(0);
        put32(out, uint32_t(16 + 4 * i), uint32_t(out.size()));
        appendmesh(out, meshes[i]);
    }
    return out;
}

// A 10-byte header precedes the pixels, with the palette, if any, behind them. A 32 x 32 image
// takes 1034 bytes, or 1546 with 256 colours.
std::vector<uint8_t> make_uniformimage(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                                       const std::vector<uint16_t>& palette)
{
    const size_t count = size_t(width) * height;
    std::vector<uint8_t> out(10 + count, 0);
    put32(out, 0, width * height);
    put16(out, 4, width);
    put16(out, 6, height);
    put16(out, 8, 8);
    // Missing pixels stay 0 and extra ones are ignored, so the palette's position depends only on
    // the size.
    std::copy_n(pixels.begin(), std::min(pixels.size(), count), out.begin() + 10);
    for (uint16_t c : palette)
        append16(out, c);
    return out;
}

// The low three bits of each channel are lost: 235 becomes 29, so (235, 235, 235) gives 0xF7BD.
// Black is 0x8000, not 0.
uint16_t charmodel_colour(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint16_t(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

std::vector<uint8_t> make_colours(const std::vector<uint16_t>& colours)
{
    std::vector<uint8_t> out;
    for (uint16_t c : colours)
        append16(out, c);
    return out;
}

// Returns six meshes from finest to coarsest, with 26, 18, 11, 7, 5 and 3 boxes. Each box costs 8
// vertices and 12 triangles.
std::vector<CharMesh> demo_charmeshes(bool official)
{
    std::vector<Box> all;
    for (const Limb& limb : LIMBS)
        all.push_back(limbbox(limb, official));
    // The finest mesh splits the long limbs in two.
    std::vector<Box> finest;
    for (const Limb& limb : LIMBS) {
        Box box = limbbox(limb, official);
        if (!limb.split) {
            finest.push_back(box);
            continue;
        }
        // A thigh from -8 to 0 becomes -8 to -4 and -4 to 0. Both halves stay on the same joint.
        const float middle = (box.min[1] + box.max[1]) / 2;
        Box low = box, high = box;
        low.max[1] = middle;
        high.min[1] = middle;
        finest.push_back(low);
        finest.push_back(high);
    }
    // Picks from the unsplit boxes and keeps their order; the order of the joints listed does not
    // matter.
    auto only = [&all](std::initializer_list<uint32_t> joints) {
        std::vector<Box> out;
        for (const Box& box : all)
            if (std::find(joints.begin(), joints.end(), box.joint) != joints.end()) out.push_back(box);
        return out;
    };
    std::vector<Box> medium = only({0, 1, 2, 4, 5, 7, 8, 10, 11, 14, 17});
    // Coarser: whole legs on the thighs, the torso on the spine, whole arms.
    auto stretch = [](std::vector<Box> boxes, uint32_t joint, int axis, float low, float high) {
        for (Box& b : boxes)
            if (b.joint == joint) b.min[axis] = low, b.max[axis] = high;
        return boxes;
    };
    // Joint 8 is missing from here on. It is the one limb with a number slot, so these meshes
    // carry no jersey number.
    std::vector<Box> coarse = only({0, 1, 4, 7, 10, 14, 17});
    // The lengths add up the boxes left out: 8 + 8 for a leg, 4 + 3 for the torso and 5 + 4 for an
    // arm.
    for (uint32_t j : {1u, 4u})
        coarse = stretch(coarse, j, 1, -16, 0);
    coarse = stretch(coarse, 7, 1, 0, 7);
    for (uint32_t j : {10u, 14u})
        coarse = stretch(coarse, j, 1, -9, 0);
    std::vector<Box> coarser = only({0, 1, 4, 7, 17});
    for (uint32_t j : {1u, 4u})
        coarser = stretch(coarser, j, 1, -16, 0);
    coarser = stretch(coarser, 7, 1, 0, 7);
    std::vector<Box> coarsest = only({0, 7, 17});
    // With no leg boxes left, the box of joint 0 reaches down to stand for both legs.
    coarsest = stretch(coarsest, 0, 1, -16, 1.5f);
    coarsest = stretch(coarsest, 7, 1, 0, 7);
    std::vector<CharMesh> meshes;
    for (const auto& boxes : {finest, all, medium, coarse, coarser, coarsest})
        meshes.push_back(buildmesh(boxes, official));
    return meshes;
}

// Variant 0 has the team colour on the jersey with a white number; any other variant swaps the two
// and puts the team colour on the trousers too.
std::vector<uint16_t> demo_teamcolours(int32_t code, int32_t variant, bool dirty)
{
    const Rgb primary = teamprimary(code);
    const Rgb white = {235, 235, 235};
    const Rgb jersey = variant == 0 ? primary : white;
    const Rgb number = variant == 0 ? white : primary;
    const Rgb outline = variant == 0 ? mix(primary, {0, 0, 0}, 0.6f) : Rgb{20, 20, 20};
    const Rgb pants = variant == 0 ? Rgb{220, 220, 210} : primary;
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < 224; ++i) {
        // Entry 0 matches no range and stays black unless dirtied.
        Rgb c = {0, 0, 0};
        if (i >= 1 && i <= 8)
            c = mix(number, {0, 0, 0}, float(i - 1) / 24);
        else if (i >= 9 && i <= 16)
            c = mix(outline, {0, 0, 0}, float(i - 9) / 24);
        else if (i >= 17 && i < 40)
            c = mix(jersey, {0, 0, 0}, float(i - 17) / 60);
        else if (i >= 40 && i < 64)
            c = mix(code == 65 ? white : outline, white, 0.3f);
        else if (i >= 64 && i < 80)
            c = mix(jersey, {0, 0, 0}, float(i - 64) / 40);
        else if (i >= 80 && i < 128)
            c = mix(pants, {0, 0, 0}, float(i - 80) / 120);
        else if (i >= 128 && i < 192)
            c = {200, 150, 110};
        else
            c = primary;
        // Comes after the range is chosen, so all 224 entries take the same share of brown.
        if (dirty) c = mix(c, {100, 75, 40}, 0.45f);
        out.push_back(charmodel_colour(c.r, c.g, c.b));
    }
    return out;
}

std::vector<uint8_t> demo_bigdigits()
{
    return digitset(4, 24, 30, true);
}

std::vector<uint8_t> demo_smalldigits()
{
    return digitset(1, 6, 9, false);
}

std::vector<uint8_t> demo_letters()
{
    // Glyph c - 46 for a character c: the full stop at 0 (names such as
    // "ST.JOHN" keep it), digits at 2-11, A-Z at 19-44.
    std::vector<GlyphDesc> glyphs(45);
    // Indices 1 and 12 to 18 keep default glyphs, so that the index remains the character code
    // less 46.
    glyphs[0] = fontglyph('.', 1, 6, 10, true);
    for (char c = '0'; c <= '9'; ++c)
        glyphs[size_t(c - 46)] = fontglyph(c, 1, 6, 10, true);
    for (char c = 'A'; c <= 'Z'; ++c)
        glyphs[size_t(c - 46)] = fontglyph(c, 1, 6, 10, true);
    return make_glyph_set(glyphs, GlyphKind::bytes);
}

// Replaces entries by index without checking, so models must hold at least 207 members. Entry 205
// is left as it was.
void demo_charmembers(std::vector<ArchiveMember>& models)
{
    models[182] = stored_member(demo_letters());
    models[183] = stored_member(demo_bigdigits());
    models[184] = stored_member(demo_smalldigits());
    models[187] = stored_member(make_colours(tailcolours(false, true)));
    models[188] = stored_member(make_colours(tailcolours(false, false)));
    models[189] = stored_member(make_colours(tailcolours(true, true)));
    models[190] = stored_member(make_colours(tailcolours(true, false)));
    // Player sources 0 (jersey), 4 (sleeves), 6 (hands and shoes); the rest
    // of 191-197 come from the team's entries but are kept plain here.
    const std::vector<uint16_t> none;
    // Every fourth band of four rows takes index 41: rows 12 to 15 do, rows 0 to 11 run through 17
    // to 22.
    auto jersey = [](uint32_t x, uint32_t y) { return uint8_t((y / 4) % 4 == 3 ? 41 : 17 + (x + y) % 6); };
    // Rows 0 to 19 use jersey shades; below them 140 lies in the skin range, for a bare arm.
    auto sleeves = [](uint32_t, uint32_t y) { return uint8_t(y < 20 ? 18 + y % 3 : 140); };
    auto ends = [](uint32_t, uint32_t y) { return uint8_t(y < 16 ? 226 : 240); };
    auto plain = [](uint32_t x, uint32_t) { return uint8_t(20 + x % 4); };
    models[191] = stored_member(make_uniformimage(32, 32, filled(32, 32, jersey), none));
    for (int32_t e : {192, 193, 194, 196})
        models[size_t(e)] = stored_member(make_uniformimage(32, 32, filled(32, 32, plain), none));
    models[195] = stored_member(make_uniformimage(32, 32, filled(32, 32, sleeves), none));
    models[197] = stored_member(make_uniformimage(32, 32, filled(32, 32, ends), none));
    // Officials: 0 the number base (64 x 128, striped), 1 hands, 2 trousers,
    // 3 cap and shoes, 4 socks, 5 the striped shirt.
    auto stripes = [](uint32_t x, uint32_t) { return uint8_t((x / 8) % 2 ? 64 : 44); };
    auto shirt = [](uint32_t x, uint32_t) { return uint8_t((x / 8) % 2 ? 17 : 44); };
    auto hands = [](uint32_t, uint32_t) { return uint8_t(140); };
    auto trousers = [](uint32_t, uint32_t y) { return uint8_t(17 + y % 3); };
    // The reverse of the players' ends: skin in the top half, dark below.
    auto cap = [](uint32_t, uint32_t y) { return uint8_t(y < 16 ? 240 : 226); };
    models[198] = stored_member(make_uniformimage(64, 128, filled(64, 128, stripes), none));
    models[199] = stored_member(make_uniformimage(32, 32, filled(32, 32, hands), none));
    models[200] = stored_member(make_uniformimage(32, 32, filled(32, 32, trousers), none));
    models[201] = stored_member(make_uniformimage(32, 32, filled(32, 32, cap), none));
    models[202] = stored_member(make_uniformimage(32, 32, filled(32, 32, trousers), none));
    models[203] = stored_member(make_uniformimage(32, 32, filled(32, 32, shirt), none));
    models[204] = stored_member(make_charmodel(demo_charmeshes(false)));
    models[206] = stored_member(make_charmodel(demo_charmeshes(true)));
}

// Fills the entries for codes 0 to teams - 1 and for 65, which needs igt to hold at least 1265
// members. The blocks leave room for 88 codes, so a larger teams would run into the next block.
void demo_uniformmembers(std::vector<ArchiveMember>& igt, uint32_t teams)
{
    std::vector<int32_t> codes;
    for (int32_t c = 0; c < int32_t(teams); ++c)
        codes.push_back(c);
    // If teams already covers 65, its entries are simply written twice with the same content.
    codes.push_back(65);
    auto socks = [](uint32_t, uint32_t y) { return uint8_t(y % 8 < 2 ? 41 : 192 + y % 4); };
    auto pants = [](uint32_t x, uint32_t y) { return uint8_t(x % 16 < 2 ? 20 : 80 + y % 4); };
    auto base = [](uint32_t x, uint32_t) { return uint8_t(64 + (x / 16) % 4); };
    auto helmet = [](uint32_t x, uint32_t) { return uint8_t(x >= 14 && x < 18 ? 2 : 1); };
    for (int32_t code : codes) {
        const Rgb primary = teamprimary(code);
        // Only the helmet image carries its own palette. Its pixels use 1 for the shell and 2 for
        // the stripe in columns 14 to 17.
        std::vector<uint16_t> own(256, charmodel_colour(0, 0, 0));
        own[1] = charmodel_colour(primary.r, primary.g, primary.b);
        own[2] = charmodel_colour(240, 240, 240);
        igt[size_t(516 + code)] = stored_member(make_uniformimage(32, 32, filled(32, 32, socks), {}));
        igt[size_t(604 + code)] = stored_member(make_uniformimage(32, 32, filled(32, 32, helmet), own));
        igt[size_t(693 + code)] = stored_member(make_uniformimage(128, 64, filled(128, 64, base), {}));
        for (int32_t v = 0; v < 2; ++v) {
            // Two entries per code: code 3, variant 1 is 781 + 7 = 788. Both trouser images are
            // alike, and the variants differ through the colours stored below.
            igt[size_t(781 + 2 * code + v)] = stored_member(make_uniformimage(32, 32, filled(32, 32, pants), {}));
            igt[size_t(957 + 2 * code + v)] = stored_member(make_colours(demo_teamcolours(code, v, false)));
            igt[size_t(1133 + 2 * code + v)] = stored_member(make_colours(demo_teamcolours(code, v, true)));
        }
    }
    // The franchise's custom uniform entry: read at load, used by nothing here.
    igt[692] = stored_member(make_uniformimage(1, 1, {0}, {}));
}

} // namespace devdata
