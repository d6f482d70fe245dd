// The demo set's pre-game and coin toss: the title box (288), the match-up
// box (600), the scoring recap (80) and the toss panel (544-568) of the
// in-game prim set, the intro's nine camera paths in "holding.dat" and the
// coin and wind pictures of "ctpix.dat".
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/flc_writer.h"
#include "devdata/picture_writer.h"
#include "devdata/putle.h"

namespace devdata {

namespace {

constexpr int32_t YARD = 1 << 20;
constexpr int32_t PATHSTEP = 4; // ticks between the path's moves

// A camera path: the placement, then a move every PATHSTEP ticks along one
// axis (0 x, 1 y, 2 z) by delta (1/4096 yard) until ticks, and the end step.
std::vector<uint8_t> campath(const int32_t placement[6], uint8_t axis, int16_t delta, int32_t ticks)
{
    std::vector<uint8_t> bytes;
    for (int32_t n = 0; n < 6; ++n)
        put_le32(bytes, static_cast<uint32_t>(placement[n]));
    auto step = [&bytes](int32_t frame, uint8_t action, int16_t value) {
        bytes.push_back(static_cast<uint8_t>(frame));
        bytes.push_back(action);
        put_le16(bytes, static_cast<uint16_t>(value));
    };
    int32_t page = 0;
    for (int32_t t = PATHSTEP; t < ticks; t += PATHSTEP) {
        if (t - page > 255) {
            step(255, 6, 1);
            page += 256;
        }
        step(t - page, axis, delta);
    }
    if (ticks - page > 255) {
        step(255, 6, 1);
        page += 256;
    }
    step(ticks - page, 7, 0);
    return bytes;
}

// A coin of frames frames turning over: a disc that narrows and widens.
std::vector<uint8_t> coinflip(bool heads, uint8_t red, uint8_t green, uint8_t blue)
{
    constexpr uint16_t W = 48, H = 48;
    constexpr uint32_t FRAMES = 24;
    std::vector<uint8_t> palette(768, 0);
    const uint8_t colours[4][3] = {{0, 0, 0}, {red, green, blue}, {250, 250, 250}, {40, 40, 40}};
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t c = 0; c < 3; ++c)
            palette[3 * i + c] = colours[i][c];
    std::vector<FlcFrame> frames;
    for (uint32_t k = 0; k < FRAMES; ++k) {
        Canvas canvas(W, H, 0);
        const int32_t phase = static_cast<int32_t>(k % 8);
        const int32_t half = 2 + 18 * (phase < 4 ? 4 - phase : phase - 4) / 4;
        const int32_t lift = static_cast<int32_t>(k < FRAMES / 2 ? k : FRAMES - k);
        canvas.fill(W / 2 - half, 4 + 20 - lift, 2 * half, 20, 1);
        canvas.fill(W / 2 - half / 2, 10 + 20 - lift, half, 8, heads ? 2 : 3);
        FlcPixels pixels(canvas.pixels.begin(), canvas.pixels.end());
        FlcFrame frame;
        if (k == 0) frame.chunks.push_back(flc_colours(FLC_COLOUR256, {{0, 0, palette}}));
        frame.chunks.push_back(flc_byterun(pixels, W, H));
        frames.push_back(frame);
    }
    return make_flc(W, H, frames);
}

// The wind arrow pointing one of eight ways, blinking over four frames.
std::vector<uint8_t> windarrow(int32_t eighth, bool light)
{
    constexpr uint16_t W = 32, H = 32;
    std::vector<uint8_t> palette(768, 0);
    palette[3] = 240, palette[4] = light ? 240 : 120, palette[5] = 60;
    palette[6] = 90, palette[7] = 90, palette[8] = 90;
    static constexpr int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    std::vector<FlcFrame> frames;
    for (uint32_t k = 0; k < 4; ++k) {
        Canvas canvas(W, H, 0);
        canvas.frame(0, 0, W, H, 2);
        for (int32_t r = 0; r < 12; ++r)
            canvas.fill(W / 2 + DX[eighth] * r - 1, H / 2 + DY[eighth] * r - 1, 3, 3, k % 2 == 0 || r < 8 ? 1 : 2);
        FlcPixels pixels(canvas.pixels.begin(), canvas.pixels.end());
        FlcFrame frame;
        if (k == 0) frame.chunks.push_back(flc_colours(FLC_COLOUR256, {{0, 0, palette}}));
        frame.chunks.push_back(flc_byterun(pixels, W, H));
        frames.push_back(frame);
    }
    return make_flc(W, H, frames);
}

PrimDesc optionset(uint8_t first, int16_t top)
{
    PrimStream set;
    set.rect(0, {{20, 40, 90}}, 40, top, 228, static_cast<int16_t>(top + 60));
    set.slottext(true, 1, 134, static_cast<int16_t>(top + 8), first, PRIMTEXT_CENTRE);
    set.slottext(true, 1, 134, static_cast<int16_t>(top + 34), static_cast<uint8_t>(first + 1), PRIMTEXT_CENTRE);
    return bare_prim(set);
}

} // namespace

void demo_pregameprims(std::map<uint32_t, PrimDesc>& prims)
{
    // 288: the title box: own strings 2-5 (the title, temperature, wind, conditions).
    PrimStream title;
    title.rect(0, {{20, 30, 80}}, 170, 150, 470, 300);
    for (uint8_t line = 2; line <= 5; ++line)
        title.slottext(false, line == 2 ? 2 : 1, 320, static_cast<int16_t>(118 + 32 * line), line, PRIMTEXT_CENTRE);
    prims[DEMO_TITLEPRIM / 4] = bare_prim(title);
    // 600: the match-up box: the two team names (own strings 4 and 5).
    PrimStream matchup;
    matchup.rect(0, {{70, 20, 20}}, 120, 180, 520, 300)
        .slottext(false, 2, 320, 196, 4, PRIMTEXT_CENTRE)
        .text(1, 320, 232, "VS", PRIMTEXT_CENTRE)
        .slottext(false, 2, 320, 262, 5, PRIMTEXT_CENTRE);
    prims[DEMO_TITLEMATCHUPPRIM / 4] = bare_prim(matchup);
    // 80: the recap: 15 lines of own strings, the sentence last.
    PrimStream recap;
    recap.rect(0, {{10, 50, 30}}, 360, 140, 620, 400);
    for (uint8_t line = 5; line <= 15; ++line)
        recap.slottext(false, 1, 372, static_cast<int16_t>(144 + 20 * (line - 5)), line);
    prims[DEMO_RECAPPRIM / 4] = bare_prim(recap);
    // 544-568: the toss panel's text (global string 1), the two option sets
    // (global strings 2-3 and 4-5) and the highlight marker.
    PrimStream panel;
    panel.rect(0, {{30, 30, 30}}, 20, 20, 620, 60).slottext(true, 2, 320, 30, 1, PRIMTEXT_CENTRE);
    prims[DEMO_TOSSPANELPRIM / 4] = bare_prim(panel);
    prims[DEMO_TOSSSETAPRIM / 4] = optionset(2, 300);
    prims[DEMO_TOSSSETBPRIM / 4] = optionset(4, 370);
    PrimStream marker;
    marker.rect(0, {{230, 200, 40}}, 44, 304, 56, 316);
    prims[DEMO_TOSSMARKERPRIM / 4] = bare_prim(marker);
}

void demo_holdingpaths(std::vector<ArchiveMember>& holding)
{
    // Three sets of three paths: along a sideline, over an end zone, down to the
    // kick-off; long enough for the match-up box, then the title box.
    for (int32_t set = 0; set < 3; ++set) {
        const int32_t side = set == 1 ? 1 : -1;
        const int32_t first[6] = {side * 45 * YARD, -40 * YARD, 10 * YARD, 3900, 0, side > 0 ? 3072 : 1024};
        const int32_t second[6] = {0, -75 * YARD, 20 * YARD, 3800, 0, 0};
        const int32_t third[6] = {side * 20 * YARD, -45 * YARD, 25 * YARD, 3700, 0, 0};
        const int32_t entry = DEMO_INTROPATHS + 3 * set;
        holding[static_cast<size_t>(entry)] = stored_member(campath(first, 1, 2048, 640));
        holding[static_cast<size_t>(entry + 1)] = stored_member(campath(second, 2, -1024, 440));
        holding[static_cast<size_t>(entry + 2)] = stored_member(campath(third, 2, -2048, 200));
    }
}

std::vector<uint8_t> demo_ctpix()
{
    std::vector<ArchiveMember> members(DEMO_CTPIXDIRECTORY / ARCHIVE_ENTRYBYTES, stored_member({}));
    // The coins by outcome, dome, snow and rain (see the toss's table).
    const int32_t coins[12] = {82, 78, 73, 68, 98, 94, 90, 86, 117, 112, 107, 102};
    for (int32_t n = 0; n < 12; ++n) {
        const uint8_t shade = static_cast<uint8_t>(n >= 8 ? 150 : n >= 4 ? 230 : 200);
        members[static_cast<size_t>(coins[n])] = stored_member(coinflip(n % 2 == 0, shade, shade, 60));
    }
    for (int32_t n = 0; n < 16; ++n)
        members[static_cast<size_t>(DEMO_WINDPICTURES + n)] = stored_member(windarrow(n % 8, n >= 8));
    Canvas calm(32, 32);
    calm.fill(0, 0, 32, 32, rgb(90, 90, 90));
    calm.centred(16, 10, "0", 1, rgb(240, 240, 60));
    members[static_cast<size_t>(DEMO_WINDPICTURES + 16)] = stored_member(picture_entry(calm.picture()));
    return make_archive(members).bytes;
}

} // namespace devdata
