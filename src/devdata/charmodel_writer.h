// Character models of the player figures and their uniform art: the model
// entry (meshes of positions, normals, triangle groups per texture slot,
// segments with part lists for the 18 joints, shadow lists), 8-bit texture
// sources with a palette inside the entry, 16-bit palette entries, and the
// demo set's box-limbed figures, uniforms and jersey glyphs.
#pragma once

#include "devdata/animbank_writer.h"
#include "devdata/archive_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t CHARMODEL_JOINTS = 18;
// Normals are written as unit vectors times this.
constexpr int32_t CHARMODEL_NORMALONE = 4096;

struct CharPart {
    uint16_t count = 0; // vertices
    uint16_t first = 0;
    int16_t weight = 256; // share of the joint's own angles, in 1/256
};

struct CharSegment {
    std::vector<CharPart> parts;
    int16_t base[3] = {};
};

struct CharTriangle {
    uint16_t v[3] = {};
    int16_t uv[3][2] = {}; // texel offsets from the slot texture's corner
};

struct CharGroup {
    uint8_t slot = 0; // 255 = flat
    std::vector<CharTriangle> triangles;
};

struct CharMesh {
    std::vector<std::array<int16_t, 3>> positions;
    std::vector<std::array<int16_t, 3>> normals;
    std::vector<CharGroup> groups;
    std::vector<CharSegment> segments;           // one per joint
    std::vector<std::array<uint16_t, 3>> shadow; // the shadow list's triangles
};

// A character model entry: flag byte at 8, mesh count at 12, mesh offsets
// from 16; each mesh a 44-byte record followed by its arrays.
std::vector<uint8_t> make_charmodel(const std::vector<CharMesh>& meshes);
// A texture source: palette offset (from byte 10), width, height, the 8-bit
// pixels from byte 10, then the palette's 16-bit A1R5G5B5 entries.
std::vector<uint8_t> make_uniformimage(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                                       const std::vector<uint16_t>& palette);
// Palette entries as 16-bit A1R5G5B5 words from 8-bit red, green, blue.
uint16_t charmodel_colour(uint8_t red, uint8_t green, uint8_t blue);
std::vector<uint8_t> make_colours(const std::vector<uint16_t>& colours);

// ---- the demo set ---------------------------------------------------------------

// Six meshes of boxes on the limbs of the demo skeleton (DEMO_BODYUNIT units) (finest first, about 300 triangles down
// to about 30), for the player (official false) or the official.
std::vector<CharMesh> demo_charmeshes(bool official);
// The model archive's members of the player figures: 182-184 glyph sets,
// 187-190 palette tails, 191-203 texture sources, 204 and 206 the models.
void demo_charmembers(std::vector<ArchiveMember>& models);
// The uniform archive's members for team codes 0..teams-1 and 65: 516, 604,
// 693 + code, 781 + 2 x code + variant, 957 and 1133 + 2 x code + variant, 692.
void demo_uniformmembers(std::vector<ArchiveMember>& igt, uint32_t teams);
// The 224-colour palette of a team code's scheme (variant 0 home, 1 away),
// clean or dirty.
std::vector<uint16_t> demo_teamcolours(int32_t code, int32_t variant, bool dirty);
// The jersey glyph sets: big digits (24 x 30), small digits (6 x 9) and the
// letters (6 x 10, '.' at glyph 0, A-Z at glyphs 19-44), byte glyphs of values 1 and 2.
std::vector<uint8_t> demo_bigdigits();
std::vector<uint8_t> demo_smalldigits();
std::vector<uint8_t> demo_letters();

} // namespace devdata
