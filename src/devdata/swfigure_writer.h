// Writes pigskinsw's player-figure files: the figure model entry (a 44-byte
// record per mesh with its positions, normals, face groups and joint-part
// records with their weighted part lists), the raw glyph sheets, the images
// with their 10-byte header, and the uniform image sets of "igt.dat" (one
// sub-archive per team and one for the officials); and the demo set's
// box-limbed player and official built from the other program's limb boxes.
#pragma once

#include "devdata/archive_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

constexpr uint32_t SWFIGURE_JOINTS = 18;

struct SwFigureTriangle {
    std::array<uint16_t, 3> v = {};
    std::array<uint16_t, 3> uv = {}; // u | v << 8, from the material texture's corner
};

struct SwFigureGroup {
    uint16_t slot = 0;  // material slot 0-6
    uint16_t flags = 0; // bit 1 double-sided, bit 2 texel 0 transparent
    std::array<uint16_t, 3> key = {};
    std::vector<SwFigureTriangle> triangles;
};

struct SwFigurePart {
    uint16_t count = 0, first = 0, weight = 256;
};

struct SwFigureJoint {
    std::vector<SwFigurePart> parts;
    std::array<int16_t, 3> rest = {};
};

struct SwFigureMesh {
    std::vector<std::array<int16_t, 3>> positions, normals;
    std::vector<SwFigureGroup> groups;
    std::vector<SwFigureJoint> joints; // one per skeleton joint
};

// The model entry: mesh count at 12, mesh offsets from 16 (mesh 0 the most
// detailed).
std::vector<uint8_t> make_swfiguremodel(const std::vector<SwFigureMesh>& meshes);
// An image: a 10-byte header (width x height at 0, width at 4, height at 6),
// then the 8-bit texels row after row.
std::vector<uint8_t> make_swimage(uint16_t width, uint16_t height, const std::vector<uint8_t>& texels);
// A glyph sheet: each glyph's width x height bytes in turn, a texel 1 where
// its row text has '#'.
std::vector<uint8_t> make_swglyphsheet(const std::vector<std::vector<std::string>>& glyphs);

// ---- the demo set ---------------------------------------------------------------

// The four meshes (finest first) of the player (official false) or the
// official, a face group per limb box and material slot.
std::vector<SwFigureMesh> demo_swfiguremeshes(bool official);
// "model01.dat" of pigskinsw: the models 205 and 207 and the glyph sheets 184
// (digits 6 x 9), 185 (3 x 5 from ".") and 186 (digits 12 x 16).
void demo_swfiguremembers(std::vector<ArchiveMember>& models);
// "igt.dat": the image sets of teams 0..teams-1 (27 images each) at 4048 +
// team and the officials' set (8 images) at 4174.
constexpr int32_t DEMO_SWTEAMSETS = 4048;
constexpr int32_t DEMO_SWOFFICIALSET = 4174;
void demo_swuniformmembers(std::vector<ArchiveMember>& igt, uint32_t teams);
std::vector<uint8_t> demo_swteamset(int32_t team);
// The colour of a team's jerseys in pigskinsw's game colours, as red, green
// and blue (the cube's levels of demo_swcolour).
std::array<uint8_t, 3> demo_swjersey(int32_t team);
std::vector<uint8_t> demo_swofficialset();

} // namespace devdata
