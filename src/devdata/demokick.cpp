// The demo set's in-game pictures of "ig.dat" that the kick meter reads (the
// 16 blinking wind arrows, the meter, the no-wind picture and the picture
// loaded ahead of punts), the coach block, and the kick meter's prims of the
// in-game prim set.
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/coach_writer.h"
#include "devdata/demoset.h"
#include "devdata/flc_writer.h"
#include "devdata/picture_writer.h"

#include <cmath>

namespace devdata {

namespace {

constexpr uint16_t WHITE = rgb(255, 255, 255);
constexpr uint16_t BLACK = rgb(0, 0, 0);

// A wind arrow of direction index k (0..7, an eighth of a turn each, 0 up),
// strong (red) or light (yellow), blinking: frame 0 shows it, frame 1 not.
std::vector<uint8_t> demo_windarrow(uint32_t index)
{
    constexpr uint16_t SIZE = 32;
    std::vector<uint8_t> palette(768, 0);
    const bool light = index >= 8;
    const uint8_t colours[3][3] = {{0, 0, 0}, {255, uint8_t(light ? 220 : 40), 40}, {255, 255, 255}};
    for (uint32_t i = 0; i < 3; i++)
        for (uint32_t c = 0; c < 3; c++)
            palette[3 * i + c] = colours[i][c];
    const double angle = double(index & 7) * M_PI / 4;
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    FlcPixels shown(SIZE * SIZE, 0);
    for (int32_t t = -12; t <= 12; ++t) {
        const int32_t x = 16 + int32_t(std::lround(dx * t));
        const int32_t y = 16 + int32_t(std::lround(dy * t));
        for (int32_t w = -1; w <= 1; ++w)
            for (int32_t h = -1; h <= 1; ++h)
                if (x + w >= 0 && x + w < SIZE && y + h >= 0 && y + h < SIZE) shown[size_t((y + h) * SIZE + x + w)] = 1;
    }
    // The head: two short strokes back from the tip.
    for (double side : {-1.0, 1.0}) {
        const double back = angle + M_PI + side * M_PI / 5;
        for (int32_t t = 0; t <= 7; ++t) {
            const int32_t x = 16 + int32_t(std::lround(dx * 12 + std::sin(back) * t));
            const int32_t y = 16 + int32_t(std::lround(dy * 12 - std::cos(back) * t));
            if (x >= 0 && x < SIZE && y >= 0 && y < SIZE) shown[size_t(y * SIZE + x)] = 2;
        }
    }
    const FlcPixels blank(SIZE * SIZE, 0);
    FlcFrame first;
    first.chunks.push_back(flc_colours(FLC_COLOUR256, {{0, 0, palette}}));
    first.chunks.push_back(flc_byterun(shown, SIZE, SIZE));
    FlcFrame second;
    second.chunks.push_back(flc_byterun(blank, SIZE, SIZE));
    return make_flc(SIZE, SIZE, {first, second});
}

PictureData demo_kickpanel(int32_t w, int32_t h, const std::string& word, uint16_t colour)
{
    Canvas canvas(w, h);
    canvas.gradient(0, 0, w, h, colour, BLACK);
    canvas.frame(0, 0, w, h, WHITE);
    canvas.centred(w / 2, (h - 7) / 2, word, 1, WHITE, BLACK);
    return canvas.palettised();
}

} // namespace

std::vector<uint8_t> demo_ig()
{
    std::vector<ArchiveMember> members(DEMO_IGENTRIES, stored_member({}));
    for (uint32_t k = 0; k < 16; ++k)
        members[DEMO_WINDARROWS + k] = stored_member(demo_windarrow(k));
    members[DEMO_KICKMETER] = stored_member(picture_entry(demo_kickpanel(96, 64, "KICK", rgb(30, 60, 140))));
    members[DEMO_NOWIND] = stored_member(picture_entry(demo_kickpanel(32, 32, "CALM", rgb(40, 120, 60))));
    members[DEMO_PUNTPICTURE] = stored_member(picture_entry(demo_kickpanel(64, 32, "PUNT", rgb(120, 60, 30))));
    members[DEMO_COACHBLOCK] = stored_member(demo_coachblock());
    // The playbooks.
    for (int32_t b = 0; b < 31; ++b) {
        members[DEMO_OFFENCEBOOKS + b] = stored_member(demo_playbook(false, b, false));
        members[DEMO_ARCADEOFFENCE + b] = stored_member(demo_playbook(false, b, true));
    }
    for (int32_t b = 0; b < 3; ++b)
        members[DEMO_DEFENCEBOOKS + b] = stored_member(demo_playbook(true, b, false));
    for (int32_t b = 0; b < 2; ++b)
        members[DEMO_ARCADEDEFENCE + b] = stored_member(demo_playbook(true, b, true));
    members[DEMO_DIAGRAMGLYPHS] = stored_member(demo_glyphentry());
    members[DEMO_SIDELINEPALETTE] = stored_member(demo_sidelinepalette());
    demo_gamepictures(members);
    demo_playcallpictures(members);
    return make_archive(members).bytes;
}

void demo_kickprims(std::map<uint32_t, PrimDesc>& prims)
{
    // 304: the wind panel with the speed text (string slot 1); 312: the aim
    // bar (left base 240, right end 400), the power bar (bottom base 460,
    // top end 380) and a third bar, over the meter picture; 320: the frame.
    PrimStream wind;
    wind.picture(560, 380, 1).slottext(true, 0, 576, 420, 1, PRIMTEXT_CENTRE);
    PrimStream meter;
    meter.picture(272, 396, 0)
        .rect(0, {{240, 40, 40}}, 240, 440, 400, 448)
        .rect(0, {{40, 200, 40}}, 404, 380, 412, 460)
        .rect(0, {{200, 200, 200}}, 240, 452, 400, 454);
    PrimStream frame;
    frame.rect(6, {{200, 200, 200}}, 236, 376, 416, 464, 0x20);
    prims[304 / 4] = bare_prim(wind);
    prims[KICK_METERREFERENCE / 4] = bare_prim(meter);
    prims[320 / 4] = bare_prim(frame);
}

std::vector<uint8_t> demo_gameprimset()
{
    std::map<uint32_t, PrimDesc> prims;
    demo_kickprims(prims);
    demo_gameprims(prims);
    demo_overlayprims(prims);
    demo_playcallprims(prims);
    demo_infoboxprims(prims);
    demo_replayprims(prims);
    demo_fieldpopupprims(prims);
    demo_pregameprims(prims);
    demo_editorprims(prims);
    return make_primset(prims);
}

} // namespace devdata
