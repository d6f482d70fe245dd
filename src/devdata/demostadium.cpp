// The stadium's demo models: the stands (open-air on grass, on turf, and a
// dome; each with a high-detail twin), the grass and its markings for every
// surface kind, goalposts, pylons, the sideline marker and two sideline
// props; and the grass's second texture.  Flat-shaded, low-polygon, drawn
// by code.
#include "devdata/demoset.h"
#include "devdata/model_writer.h"
#include "devdata/putle.h"

#include <cmath>

namespace devdata {

namespace {

using Colour = std::array<uint8_t, 3>;

// Builds a model of flat-coloured double-sided quads and boxes.
struct Builder {
    ModelShape model;
    float unit; // model units per yard

    uint32_t material(const Colour& c)
    {
        for (uint32_t i = 0; i < model.materials.size(); ++i) {
            const ModelMaterialShape& m = model.materials[i];
            if (m.red == c[0] && m.green == c[1] && m.blue == c[2]) return i;
        }
        ModelMaterialShape m;
        m.flags1 = 0x01;
        m.red = c[0];
        m.green = c[1];
        m.blue = c[2];
        model.materials.push_back(m);
        return uint32_t(model.materials.size() - 1);
    }
    // A quad of four corners in yards, in order round its edge.
    void quad(const Colour& c, const std::array<ModelVec, 4>& yards)
    {
        const uint32_t m = material(c);
        const uint32_t first = uint32_t(model.vertices.size());
        for (const ModelVec& v : yards)
            model.vertices.push_back({v[0] * unit, v[1] * unit, v[2] * unit});
        model.faces.push_back({m, {first, first + 1, first + 2}, {}});
        model.faces.push_back({m, {first, first + 2, first + 3}, {}});
    }
    // A flat rectangle on the ground (z in yards) from (x0, y0) to (x1, y1).
    void flat(const Colour& c, float x0, float y0, float x1, float y1, float z = 0.0f)
    {
        quad(c, {{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}});
    }
    // A box from (x0, y0, z0) to (x1, y1, z1): its four sides and top.
    void box(const Colour& c, float x0, float y0, float z0, float x1, float y1, float z1)
    {
        quad(c, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}});
        quad(c, {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}});
        quad(c, {{{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}}});
        quad(c, {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}});
        quad(c, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}});
    }
    void point(const ModelVec& yards, const ModelVec& second)
    {
        model.points.push_back({{yards[0] * unit, yards[1] * unit, yards[2] * unit},
                                {second[0] * unit, second[1] * unit, second[2] * unit}});
    }
};

// Model units a yard at a scale: 16 field units of 4.8 world units each.
constexpr float unitsayard(float scale)
{
    return 16.0f * 4.8f / scale;
}

// The stands round the field: rising banks of seats on both sides and at both
// ends, in bands of two colours (more bands at high detail); a dome adds walls
// and a roof.
ModelShape stands(bool turf, bool dome, bool high)
{
    Builder b{{}, unitsayard(8.0f)};
    const Colour seats[2] = {{turf ? uint8_t(60) : uint8_t(150), 40, turf ? uint8_t(150) : uint8_t(50)},
                             {120, 120, 130}};
    const int bands = high ? 6 : 2;
    for (int band = 0; band < bands; ++band) {
        const float t0 = float(band) / float(bands), t1 = float(band + 1) / float(bands);
        const Colour& c = seats[band % 2];
        for (float side : {1.0f, -1.0f}) {
            const float x0 = side * (36.0f + 22.0f * t0), x1 = side * (36.0f + 22.0f * t1);
            b.quad(c, {{{x0, -62.0f, 2.0f + 18.0f * t0},
                        {x1, -62.0f, 2.0f + 18.0f * t1},
                        {x1, 62.0f, 2.0f + 18.0f * t1},
                        {x0, 62.0f, 2.0f + 18.0f * t0}}});
            const float y0 = side * (70.0f + 18.0f * t0), y1 = side * (70.0f + 18.0f * t1);
            b.quad(c, {{{-34.0f, y0, 2.0f + 16.0f * t0},
                        {-34.0f, y1, 2.0f + 16.0f * t1},
                        {34.0f, y1, 2.0f + 16.0f * t1},
                        {34.0f, y0, 2.0f + 16.0f * t0}}});
        }
    }
    // The wall in front of the seats.
    const Colour wall = {40, 50, 60};
    for (float side : {1.0f, -1.0f}) {
        b.quad(wall, {{{side * 36.0f, -62.0f, 0.0f},
                       {side * 36.0f, 62.0f, 0.0f},
                       {side * 36.0f, 62.0f, 2.0f},
                       {side * 36.0f, -62.0f, 2.0f}}});
        b.quad(wall, {{{-34.0f, side * 70.0f, 0.0f},
                       {34.0f, side * 70.0f, 0.0f},
                       {34.0f, side * 70.0f, 2.0f},
                       {-34.0f, side * 70.0f, 2.0f}}});
    }
    if (dome) {
        const Colour roof = {200, 200, 190};
        b.flat(roof, -60.0f, -90.0f, 60.0f, 90.0f, 40.0f);
        for (float side : {1.0f, -1.0f}) {
            b.quad(roof, {{{side * 60.0f, -90.0f, 18.0f},
                           {side * 60.0f, 90.0f, 18.0f},
                           {side * 60.0f, 90.0f, 40.0f},
                           {side * 60.0f, -90.0f, 40.0f}}});
            b.quad(roof, {{{-60.0f, side * 90.0f, 18.0f},
                           {60.0f, side * 90.0f, 18.0f},
                           {60.0f, side * 90.0f, 40.0f},
                           {-60.0f, side * 90.0f, 40.0f}}});
        }
    }
    // Points: 0 a view from above one end at midfield, 2 and 3 the teams'
    // gathering spots, 6 and 7 the two benches (the second point along the
    // sideline's normal), 8 the sideline reference.
    b.point({0.0f, -75.0f, 30.0f}, {0.0f, 0.0f, 0.0f});
    b.point({0.0f, 75.0f, 30.0f}, {0.0f, 0.0f, 0.0f});
    b.point({-30.0f, -10.0f, 0.0f}, {-30.0f, -10.0f, 0.0f});
    b.point({30.0f, 10.0f, 0.0f}, {30.0f, 10.0f, 0.0f});
    b.point({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    b.point({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    b.point({31.0f, -6.0f, 0.0f}, {33.0f, -6.0f, 0.0f});
    b.point({-31.0f, -6.0f, 0.0f}, {-29.0f, -6.0f, 0.0f});
    b.point({33.0f, 0.0f, 0.0f}, {33.0f, 0.0f, 1.0f});
    return b.model;
}

// The grass of a surface kind: stripes five yards long across the field and
// its surroundings.
ModelShape grass(uint32_t kind)
{
    Builder b{{}, unitsayard(16.0f)};
    Colour light = {70, 140, 60}, dark = {55, 120, 48};
    if (kind == 210) light = {220, 225, 230}, dark = {200, 205, 215};
    if (kind == 212) light = {50, 105, 45}, dark = {40, 90, 38};
    if (kind == 214) light = {40, 150, 70}, dark = {40, 150, 70};
    if (kind == 216) light = {210, 220, 225}, dark = {195, 205, 215};
    for (int stripe = -15; stripe < 15; ++stripe) {
        const float y0 = float(stripe) * 5.0f, y1 = y0 + 5.0f;
        b.flat(stripe % 2 == 0 ? light : dark, -45.0f, y0, 45.0f, y1);
    }
    return b.model;
}

// A digit 0-9 of 3 x 5 cells, bit 14 the top left cell.
constexpr uint16_t DIGITS[10] = {0x7B6F, 0x2492, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

void digit(Builder& b, const Colour& c, int value, float x, float y, bool upright)
{
    const float cell = 0.4f;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            if (((DIGITS[value] >> (14 - (row * 3 + col))) & 1) == 0) continue;
            // Read from the sideline: rows run along x, columns along y.
            const float sx = upright ? x + float(2 - row) * cell : x - float(2 - row) * cell;
            const float sy = upright ? y + float(col - 1) * cell : y - float(col - 1) * cell;
            b.flat(c, sx, sy, sx + cell, sy + cell);
        }
}

// The markings: sidelines, end lines, goal lines, a line every five yards,
// hash marks every yard and the numbers every ten.
ModelShape markings(uint32_t kind)
{
    Builder b{{}, unitsayard(16.0f)};
    const Colour white = kind == 210 || kind == 216 ? Colour{60, 60, 200} : Colour{245, 245, 245};
    const float half = 26.67f, w = 0.12f;
    b.flat(white, -half - w, -60.0f, -half, 60.0f);
    b.flat(white, half, -60.0f, half + w, 60.0f);
    for (float end : {-60.0f, 60.0f})
        b.flat(white, -half, end - w, half, end + w);
    for (int yard = -50; yard <= 50; yard += 5)
        b.flat(white, -half, float(yard) - w, half, float(yard) + w);
    for (int yard = -49; yard <= 49; ++yard) {
        if (yard % 5 == 0) continue;
        for (float x : {-half + 0.3f, -3.1f, 3.1f, half - 0.3f})
            b.flat(white, x - 0.3f, float(yard) - w, x + 0.3f, float(yard) + w);
    }
    for (int yard = -40; yard <= 40; yard += 10) {
        const int line = 50 - (yard < 0 ? -yard : yard);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (half - 9.0f);
            digit(b, white, line / 10, x, float(yard) - 1.6f * side, side > 0);
            digit(b, white, line % 10, x, float(yard) + 1.6f * side, side > 0);
        }
    }
    return b.model;
}

// Goalposts: 3 a single post behind the end line holding the crossbar, 4 the
// H posts on two legs.
ModelShape goalpost(bool h)
{
    Builder b{{}, unitsayard(8.0f)};
    const Colour yellow = {250, 215, 40};
    const float t = 0.12f;
    if (h) {
        for (float x : {-3.1f, 3.1f})
            b.box(yellow, x - t, -t, 0.0f, x + t, t, 10.0f);
    } else {
        b.box(yellow, -t, 2.0f - t, 0.0f, t, 2.0f + t, 3.33f);
        b.box(yellow, -t, -t, 3.2f, t, 2.0f, 3.33f);
        for (float x : {-3.1f, 3.1f})
            b.box(yellow, x - t, -t, 3.33f, x + t, t, 10.0f);
    }
    b.box(yellow, -3.1f, -t, 3.2f, 3.1f, t, 3.45f);
    return b.model;
}

ModelShape pylon()
{
    Builder b{{}, unitsayard(8.0f)};
    b.box({255, 110, 20}, -0.07f, -0.07f, 0.0f, 0.07f, 0.07f, 0.5f);
    return b.model;
}

ModelShape marker()
{
    Builder b{{}, unitsayard(8.0f)};
    b.box({255, 120, 30}, -0.05f, -0.05f, 0.0f, 0.05f, 0.05f, 2.2f);
    b.box({250, 250, 250}, -0.4f, -0.05f, 1.7f, 0.4f, 0.05f, 2.4f);
    return b.model;
}

// The first-down line (a flat yellow band across the field from the side
// line it stands at) and the injury cart (a white cart with a red cross, at
// its scale of about 11.5).
ModelShape firstdownline()
{
    Builder b{{}, unitsayard(8.0f)};
    b.flat({250, 220, 40}, 0.0f, -0.15f, 50.6f, 0.15f, 0.02f);
    return b.model;
}

ModelShape injurycart()
{
    Builder b{{}, unitsayard(754974.0f / 65536.0f)};
    b.box({240, 240, 240}, -1.0f, -0.6f, 0.3f, 1.0f, 0.6f, 1.0f);
    b.box({200, 30, 30}, -0.3f, -0.1f, 1.0f, 0.3f, 0.1f, 1.05f);
    for (float x : {-0.7f, 0.7f})
        for (float y : {-0.6f, 0.5f})
            b.box({30, 30, 30}, x - 0.15f, y, 0.0f, x + 0.15f, y + 0.1f, 0.3f);
    return b.model;
}

// The field-side object's model (at the default scale): no faces to speak of
// (it is never drawn), only the focus camera's close-up points, each looking
// from its first point toward its second.  0 and 1 high over either side line
// at midfield (the pause, the halftime and the play-calling shots), 2 and 3
// the same lower, 4 and 5 low behind either kicking line.
ModelShape fieldside()
{
    Builder b{{}, unitsayard(1.0f)};
    b.flat({0, 0, 0}, -0.1f, -0.1f, 0.1f, 0.1f);
    b.point({-45.0f, -10.0f, 15.0f}, {0.0f, 0.0f, 0.0f});
    b.point({45.0f, 10.0f, 15.0f}, {0.0f, 0.0f, 0.0f});
    b.point({-36.0f, -5.0f, 6.0f}, {0.0f, 0.0f, 0.0f});
    b.point({36.0f, 5.0f, 6.0f}, {0.0f, 0.0f, 0.0f});
    b.point({-20.0f, -35.0f, 5.0f}, {0.0f, -10.0f, 0.0f});
    b.point({20.0f, 35.0f, 5.0f}, {0.0f, 10.0f, 0.0f});
    return b.model;
}

// Props of a side line at scale 64: 292 a team bench, 293 a drinks table.
ModelShape prop(bool bench)
{
    Builder b{{}, unitsayard(64.0f)};
    if (bench) {
        b.box({90, 90, 100}, -0.3f, -4.0f, 0.4f, 0.3f, 4.0f, 0.55f);
        b.box({70, 70, 80}, 0.25f, -4.0f, 0.55f, 0.3f, 4.0f, 1.0f);
    } else {
        b.box({230, 230, 230}, -0.4f, -0.8f, 0.7f, 0.4f, 0.8f, 0.8f);
        b.box({240, 120, 20}, -0.2f, -0.5f, 0.8f, 0.2f, -0.1f, 1.3f);
        b.box({40, 120, 230}, -0.2f, 0.1f, 0.8f, 0.2f, 0.5f, 1.3f);
    }
    return b.model;
}

} // namespace

void demo_stadiummembers(std::vector<ArchiveMember>& models)
{
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t entry = DEMO_STADIUMMODEL + 2 * k;
        models[entry] = stored_member(make_model(stands(k == 1, k == 2, false)));
        models[entry + 81] = stored_member(make_model(stands(k == 1, k == 2, true)));
    }
    for (uint32_t kind = DEMO_GRASS; kind <= DEMO_GRASS + 8; kind += 2) {
        models[kind] = stored_member(make_model(grass(kind)));
        models[kind + 1] = stored_member(make_model(markings(kind)));
    }
    models[3] = stored_member(make_model(goalpost(false)));
    models[4] = stored_member(make_model(goalpost(true)));
    models[5] = stored_member(make_model(pylon()));
    models[6] = stored_member(make_model(marker()));
    models[DEMO_FIELDSIDEMODEL] = stored_member(make_model(fieldside()));
    models[DEMO_LINEMODEL] = stored_member(make_model(firstdownline()));
    models[DEMO_CARTMODEL] = stored_member(make_model(injurycart()));
    models[DEMO_PROPS] = stored_member(make_model(prop(true)));
    models[DEMO_PROPS + 1] = stored_member(make_model(prop(false)));
}

std::vector<std::pair<uint32_t, ModelShape>> demo_stadiummodels()
{
    std::vector<std::pair<uint32_t, ModelShape>> models;
    for (uint32_t k = 0; k < 3; ++k)
        models.emplace_back(DEMO_STADIUMMODEL + 2 * k, stands(k == 1, k == 2, false));
    models.emplace_back(3, goalpost(false));
    models.emplace_back(4, goalpost(true));
    models.emplace_back(5, pylon());
    models.emplace_back(6, marker());
    models.emplace_back(DEMO_FIELDSIDEMODEL, fieldside());
    models.emplace_back(DEMO_LINEMODEL, firstdownline());
    models.emplace_back(DEMO_CARTMODEL, injurycart());
    models.emplace_back(DEMO_PROPS, prop(true));
    models.emplace_back(DEMO_PROPS + 1, prop(false));
    return models;
}

std::vector<uint8_t> demo_secondtexture()
{
    // 256 x 256, 8 bits: soft blades of grass as a brightness pattern.
    std::vector<uint8_t> out(4, 0);
    put_le16(out, 256);
    put_le16(out, 256);
    put_le16(out, 8);
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            const double v = std::sin(x * 0.7 + std::sin(y * 0.11) * 3.0) * 0.5 + std::sin((x + y * 3) * 0.05) * 0.5;
            out.push_back(uint8_t(160 + 60 * v));
        }
    return out;
}

} // namespace devdata
