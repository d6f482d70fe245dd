// The demo set's pictures, drawn by code: the splash screens, the front-end
// backdrop with its strip and animations, team pictures, the loading screen's
// pictures, portraits, the paused scene's backdrop and the screen pictures'
// titles.
#include "devdata/archive_writer.h"
#include "devdata/canvas.h"
#include "devdata/demoset.h"
#include "devdata/flc_writer.h"
#include "devdata/loaddata_writer.h"
#include "devdata/portrait_writer.h"
#include "frontend/feprims.h"

#include <map>
#include <string>

namespace devdata {

namespace {

constexpr uint32_t PIX01_ENTRIES = 2124 / ARCHIVE_ENTRYBYTES;
constexpr uint16_t WHITE = rgb(255, 255, 255);
constexpr uint16_t BLACK = rgb(0, 0, 0);
constexpr uint16_t GOLD = rgb(255, 200, 40);
constexpr uint16_t GRASS = rgb(40, 130, 50);
constexpr uint16_t DARKGRASS = rgb(30, 100, 40);

// A field seen from above in the rectangle: stripes of grass and yard lines.
void demo_field(Canvas& canvas, int32_t x, int32_t y, int32_t w, int32_t h)
{
    for (int32_t stripe = 0; stripe < 10; stripe++)
        canvas.fill(x + stripe * w / 10, y, w / 10 + 1, h, stripe % 2 ? GRASS : DARKGRASS);
    for (int32_t yard = 1; yard < 10; yard++)
        canvas.fill(x + yard * w / 10, y, 2, h, WHITE);
    canvas.frame(x, y, w, h, WHITE);
}

// The eight tiles of a 640 x 480 screen as picture entries, in 2 rows of 4.
void demo_tiles(std::vector<ArchiveMember>& members, uint32_t first, const Canvas& screen)
{
    for (int32_t k = 0; k < 8; k++)
        members[first + uint32_t(k)] = stored_member(picture_entry(screen.cut(160 * (k % 4), 240 * (k / 4), 160, 240)));
}

// An animation of frames frames: a ball crossing a strip of field.
std::vector<uint8_t> demo_animation(uint32_t variant)
{
    constexpr uint16_t W = 160, H = 120;
    constexpr uint32_t FRAMES = 12;
    // Palette: 0 black, 1-2 grass, 3 white, 4 ball, 5 the variant's colour.
    std::vector<uint8_t> palette(768, 0);
    const uint8_t colours[6][3] = {{0, 0, 0},     {40, 130, 50},
                                   {30, 100, 40}, {255, 255, 255},
                                   {150, 80, 30}, {uint8_t(80 * variant), uint8_t(255 - 60 * variant), 200}};
    for (uint32_t i = 0; i < 6; i++)
        for (uint32_t c = 0; c < 3; c++)
            palette[3 * i + c] = colours[i][c];
    std::vector<FlcFrame> frames;
    for (uint32_t k = 0; k < FRAMES; k++) {
        Canvas canvas(W, H, 1);
        for (int32_t stripe = 0; stripe < 8; stripe += 2)
            canvas.fill(stripe * W / 8, 0, W / 8, H, 2);
        canvas.frame(0, 0, W, H, 5);
        int32_t ballx = 10 + int32_t(k) * (W - 30) / int32_t(FRAMES - 1);
        int32_t bally = H / 2 - 30 + int32_t((k * 7) % 5) * 4;
        canvas.fill(ballx, bally + 2, 12, 4, 4);
        canvas.fill(ballx + 2, bally, 8, 8, 4);
        canvas.fill(ballx + 3, bally + 3, 6, 1, 3);
        canvas.centred(W / 2, H - 20, "KORVAK", 2, 3);
        FlcPixels pixels(canvas.pixels.begin(), canvas.pixels.end());
        FlcFrame frame;
        if (k == 0) frame.chunks.push_back(flc_colours(FLC_COLOUR256, {{0, 0, palette}}));
        frame.chunks.push_back(flc_byterun(pixels, W, H));
        frames.push_back(frame);
    }
    return make_flc(W, H, frames);
}

// A small picture: a panel with a word.
Canvas demo_panelcanvas(int32_t w, int32_t h, const std::string& word, uint16_t top, uint16_t bottom, int32_t scale)
{
    Canvas canvas(w, h);
    canvas.gradient(0, 0, w, h, top, bottom);
    canvas.frame(0, 0, w, h, WHITE);
    canvas.centred(w / 2, (h - 7 * scale) / 2, word, scale, WHITE, BLACK);
    return canvas;
}

PictureData demo_panel(int32_t w, int32_t h, const std::string& word, uint16_t top, uint16_t bottom, int32_t scale)
{
    return demo_panelcanvas(w, h, word, top, bottom, scale).palettised();
}

// The paused scene's backdrop: navy bands round the 640 x 480 frame, each
// with a gold line along the side that faces the field, the badge over the
// top band, and the four margins a wider screen shows round the frame (the
// top one with the game's name where an 800 x 600 screen still shows it).
// At 16 bits, which both programs show in the same colours, and packed: the
// bands are long runs of few colours.
void demo_pausepictures(std::vector<ArchiveMember>& pix01)
{
    constexpr uint16_t NAVY = rgb(10, 20, 60), LIGHTNAVY = rgb(30, 50, 110);
    enum Edge { TOP, BOTTOM, LEFT, RIGHT };
    auto band = [&](int32_t w, int32_t h, Edge gold) {
        Canvas canvas(w, h);
        canvas.gradient(0, 0, w, h, LIGHTNAVY, NAVY);
        if (gold == TOP) canvas.fill(0, 0, w, 2, GOLD);
        if (gold == BOTTOM) canvas.fill(0, h - 2, w, 2, GOLD);
        if (gold == LEFT) canvas.fill(0, 0, 2, h, GOLD);
        if (gold == RIGHT) canvas.fill(w - 2, 0, 2, h, GOLD);
        return canvas;
    };
    auto store = [&](int32_t entry, const Canvas& canvas) {
        pix01[uint32_t(entry)] = packed_member(picture_entry(canvas.picture()));
    };
    const int32_t bandh = FE_PAUSEBANDHEIGHT, side = FE_PAUSESIDEWIDTH, sideh = 480 - 2 * FE_PAUSEBANDHEIGHT;
    store(FE_PIC_PAUSETOP, band(640, bandh, BOTTOM));
    store(FE_PIC_PAUSEBOTTOM, band(640, bandh, TOP));
    store(FE_PIC_PAUSELEFT, band(side, sideh, RIGHT));
    store(FE_PIC_PAUSERIGHT, band(side, sideh, LEFT));
    Canvas badge(FE_PAUSEBADGEWIDTH, bandh);
    badge.gradient(0, 0, FE_PAUSEBADGEWIDTH, bandh, rgb(170, 30, 30), rgb(90, 0, 0));
    badge.frame(0, 0, FE_PAUSEBADGEWIDTH, bandh, GOLD);
    badge.centred(FE_PAUSEBADGEWIDTH / 2, (bandh - 14) / 2, "PAUSED", 2, GOLD, BLACK);
    store(FE_PIC_PAUSEBADGE, badge);
    const int32_t marginw = FE_PAUSEMARGINWIDTH, marginh = FE_PAUSEMARGINHEIGHT;
    store(FE_PIC_PAUSEWIDELEFT, band(marginw, 480, RIGHT));
    store(FE_PIC_PAUSEWIDERIGHT, band(marginw, 480, LEFT));
    Canvas top = band(1024, marginh, BOTTOM);
    top.centred(512, marginh - 40, "KORVAK FOOTBALL", 4, GOLD, BLACK);
    store(FE_PIC_PAUSEWIDETOP, top);
    store(FE_PIC_PAUSEWIDEBOTTOM, band(1024, marginh, TOP));
}

// A gamepad seen from above: its outline, the direction pad on the left and
// buttons 1-8 on the right in two rows, numbered; the model's name on top.
PictureData demo_pad(const std::string& model, uint16_t body)
{
    constexpr int32_t W = 160, H = 96;
    Canvas canvas(W, H);
    canvas.centred(W / 2, 2, model, 1, WHITE, BLACK);
    for (int32_t x : {10, W - 46}) { // the two grips, under the body
        canvas.fill(x, 60, 36, 30, body);
        canvas.frame(x, 60, 36, 30, WHITE);
    }
    canvas.fill(6, 14, W - 12, H - 28, body);
    canvas.frame(6, 14, W - 12, H - 28, WHITE);
    canvas.fill(22, 32, 30, 10, BLACK); // the direction cross
    canvas.fill(32, 22, 10, 30, BLACK);
    for (int32_t b = 0; b < 8; b++) {
        int32_t x = 74 + 20 * (b % 4);
        int32_t y = b < 4 ? 22 : 44;
        canvas.fill(x, y, 16, 16, GOLD);
        canvas.frame(x, y, 16, 16, WHITE);
        canvas.centred(x + 8, y + 5, std::to_string(b + 1), 1, BLACK);
    }
    return canvas.palettised();
}

} // namespace

Canvas demo_splash(int32_t screen)
{
    Canvas canvas(640, 480);
    if (screen == 0) {
        canvas.gradient(0, 0, 640, 480, rgb(10, 20, 90), rgb(0, 0, 0));
        demo_field(canvas, 40, 300, 560, 140);
        canvas.centred(320, 120, "KORVAK FOOTBALL", 6, GOLD, BLACK);
        canvas.centred(320, 190, "DEMO DATA", 3, WHITE, BLACK);
    } else {
        canvas.gradient(0, 0, 640, 480, rgb(90, 10, 10), rgb(20, 0, 40));
        for (int32_t k = 0; k < 16; k++)
            canvas.line(0, 30 * k, 639, 479 - 30 * k, rgb(120, 40, 40));
        canvas.fill(100, 150, 440, 170, rgb(20, 20, 20));
        canvas.frame(100, 150, 440, 170, GOLD);
        canvas.centred(320, 190, "KORVAK", 8, WHITE, BLACK);
        canvas.centred(320, 270, "FOOTBALL", 4, GOLD, BLACK);
    }
    return canvas;
}

Canvas demo_backdrop()
{
    Canvas canvas(640, 480);
    canvas.gradient(0, 0, 640, 240, rgb(0, 30, 80), rgb(60, 110, 180));
    demo_field(canvas, 0, 240, 640, 240);
    return canvas;
}

namespace {

// The substitution lists' ten fatigue bars: the energy a player has left, a
// full green bar for the freshest and a short red one for the most tired, in
// a dark frame.
void demo_fatiguebars(std::vector<ArchiveMember>& pix01)
{
    const int32_t w = FE_FATIGUEBARWIDTH, h = FE_FATIGUEBARHEIGHT, bars = int32_t(FE_FATIGUEBARS);
    for (int32_t b = 0; b < bars; b++) {
        Canvas canvas(w, h, rgb(20, 20, 20));
        canvas.frame(0, 0, w, h, rgb(140, 140, 140));
        const int32_t filled = (w - 2) * (bars - b) / bars;
        canvas.fill(1, 1, filled, h - 2, blend(rgb(40, 200, 60), rgb(220, 40, 30), b, bars - 1));
        pix01[uint32_t(FE_PIC_FATIGUEBAR + b)] = stored_member(picture_entry(canvas.picture()));
    }
}

} // namespace

std::vector<uint8_t> demo_pix01()
{
    std::vector<ArchiveMember> members(PIX01_ENTRIES, stored_member({}));
    // Splash screens: 142-149 first, 134-141 second.
    demo_tiles(members, 142, demo_splash(0));
    demo_tiles(members, 134, demo_splash(1));
    // The default backdrop (4-11) and its strip (3).
    demo_tiles(members, 4, demo_backdrop());
    Canvas strip(640, 48);
    strip.gradient(0, 0, 640, 48, rgb(20, 20, 20), rgb(60, 60, 60));
    strip.fill(0, 0, 640, 2, GOLD);
    strip.fill(0, 46, 640, 2, GOLD);
    strip.centred(320, 10, "KORVAK FOOTBALL", 4, WHITE, BLACK);
    members[3] = stored_member(picture_entry(strip.palettised()));
    // The main animation and its three alternatives.
    for (uint32_t k = 0; k < 4; k++)
        members[64 + k] = stored_member(demo_animation(k));
    // Pictures the front end keeps in memory, and the team-select pictures.
    for (uint32_t entry : {19u, 61u, 63u})
        members[entry] = stored_member(picture_entry(demo_panel(64, 32, std::to_string(entry), GRASS, DARKGRASS, 2)));
    const char* const teams[5] = {"TEAM", "HOME", "AWAY", "USER", "CPU"};
    const uint32_t teamentries[5] = {74, 77, 80, 84, 87};
    for (uint32_t k = 0; k < 5; k++)
        members[teamentries[k]] =
            stored_member(picture_entry(demo_panel(128, 48, teams[k], rgb(30, 60, 140), rgb(10, 20, 60), 3)));
    // The grass's second texture.
    members[DEMO_SECONDTEXTURE] = stored_member(demo_secondtexture());
    members[132] = stored_member(demo_soundpicture());
    // The selection's five fixed pictures, the two gamepad models' pictures
    // and the eight button glyphs of the configuration screens.
    for (uint32_t k = 0; k < 5; k++)
        members[160 + k] = stored_member(
            picture_entry(demo_panel(64, 32, "P" + std::to_string(k + 1), rgb(90, 60, 20), rgb(30, 20, 10), 2)));
    members[FE_PIC_PADGRAVIS] = stored_member(picture_entry(demo_pad("GRAVIS", rgb(70, 70, 80))));
    members[FE_PIC_PADSIDEWINDER] = stored_member(picture_entry(demo_pad("SIDEWINDER", rgb(50, 50, 90))));
    for (uint32_t b = 0; b < 8; b++)
        members[167 + b] = stored_member(
            picture_entry(demo_panel(20, 20, std::to_string(b + 1), rgb(200, 160, 20), rgb(120, 80, 0), 1)));
    // The audible set-up's titles: 69 defence, 70 offence.
    members[FE_PIC_AUDDEFENCETITLE] =
        stored_member(picture_entry(demo_panel(160, 32, "DEFENSE", rgb(140, 30, 30), rgb(60, 10, 10), 2)));
    members[FE_PIC_AUDOFFENCETITLE] =
        stored_member(picture_entry(demo_panel(160, 32, "OFFENSE", rgb(30, 60, 140), rgb(10, 20, 60), 2)));
    // PLAYERstats' title band: its two gold ends and its words between.
    const uint16_t band = rgb(30, 60, 140), banddark = rgb(10, 20, 60);
    members[FE_PIC_STATSTITLE] = stored_member(picture_entry(demo_panel(16, 40, "", GOLD, rgb(120, 90, 0), 1)));
    members[FE_PIC_STATSTITLE + 1] =
        stored_member(picture_entry(demo_panel(240, 40, "PLAYER STATS", band, banddark, 2)));
    members[FE_PIC_STATSTITLE + 2] = members[FE_PIC_STATSTITLE];
    demo_treepictures(members);
    demo_pausepictures(members);
    demo_overlaypictures(members);
    demo_fatiguebars(members);
    return make_archive(members).bytes;
}

std::vector<uint8_t> demo_loaddata()
{
    std::map<uint32_t, std::vector<uint8_t>> entries;
    Canvas front(640, 480);
    front.gradient(0, 0, 640, 480, rgb(0, 40, 20), rgb(0, 0, 0));
    demo_field(front, 60, 60, 520, 260);
    front.centred(320, 160, "KORVAK FOOTBALL", 4, GOLD, BLACK);
    Canvas matchup(640, 480);
    // One colour of the game colour cube, which pigskinsw's tiles keep.
    matchup.fill(0, 0, 640, 480, rgb(85, 0, 85));
    matchup.centred(320, 200, "VS", 10, WHITE, BLACK);
    for (int32_t k = 0; k < 8; k++) {
        entries[8 + uint32_t(k)] = picture_entry(front.cut(160 * (k % 4), 240 * (k / 4), 160, 240));
        entries[16 + uint32_t(k)] = picture_entry(matchup.cut(160 * (k % 4), 240 * (k / 4), 160, 240));
        // pigskinsw's matchup tiles (the same screen in game colours) and its
        // 8-bit front-end background.
        entries[30 + uint32_t(k)] =
            picture_entry(loaddata_gameindexed(matchup.cut(160 * (k % 4), 240 * (k / 4), 160, 240)));
        entries[38 + uint32_t(k)] =
            picture_entry(loaddata_gameindexed(front.cut(160 * (k % 4), 240 * (k / 4), 160, 240)));
    }
    entries[LOADDATA_FONT] = loaddata_font();
    // The bar and blink pictures at 16 bits, which both programs' loading
    // screens read alike (pigskinsw takes 8-bit pixels as game colours).
    auto panel = [](int32_t w, int32_t h, const std::string& word, uint16_t top, uint16_t bottom, int32_t scale) {
        return picture_entry(demo_panelcanvas(w, h, word, top, bottom, scale).picture());
    };
    entries[24] = panel(52, 12, "WAIT", rgb(200, 0, 0), rgb(120, 0, 0), 1);
    entries[25] = panel(52, 12, "WAIT", rgb(0, 160, 0), rgb(0, 90, 0), 1);
    entries[26] = panel(96, 24, "WAIT", rgb(200, 0, 0), rgb(120, 0, 0), 2);
    entries[27] = panel(96, 24, "WAIT", rgb(0, 160, 0), rgb(0, 90, 0), 2);
    entries[28] = panel(246, 11, "LOADING", BLACK, BLACK, 1);
    entries[29] = panel(192, 24, "LOADING", BLACK, BLACK, 2);
    return make_loaddata(entries);
}

std::vector<uint8_t> demo_portraits()
{
    std::vector<std::pair<uint32_t, ArchiveMember>> faces;
    for (uint32_t k = 0; k < DEMO_PORTRAITS; k++) {
        Canvas canvas(64, 80);
        canvas.gradient(0, 0, 64, 80, rgb(40 + 4 * k, 60, 120), rgb(10, 10, 30));
        uint16_t skin = rgb(120 + (k * 37) % 120, 80 + (k * 23) % 90, 50 + (k * 11) % 60);
        canvas.fill(20, 14, 24, 30, skin);                             // head
        canvas.fill(10, 48, 44, 32, rgb((k * 53) % 256, 40, 160 - k)); // shoulders in a jersey
        canvas.fill(26, 24, 4, 4, BLACK);
        canvas.fill(34, 24, 4, 4, BLACK);
        canvas.fill(27, 36, 10, 2, BLACK);
        canvas.centred(32, 60, std::to_string(k), 2, WHITE);
        faces.push_back({k, stored_member(picture_entry(canvas.palettised()))});
    }
    // Entries without a face stay empty.
    std::vector<std::pair<uint32_t, uint32_t>> empty;
    for (uint32_t e = DEMO_PORTRAITS; e < PORTRAIT_ENTRIES; e++)
        empty.push_back({e, 0});
    return portrait_archive(empty, {}, faces);
}

std::vector<uint8_t> demo_stpix()
{
    static const char* const titles[STPIX_ENTRIES] = {
        "MAIN MENU",   "EXHIBITION", "SEASON",     "FRANCHISE", "TOURNAMENT",  "PRACTICE",  "OPTIONS",  "SETTINGS",
        "ROSTERS",     "TRADES",     "SIGNINGS",   "CREATE",    "PLAYBOOKS",   "PLAY EDIT", "AUDIBLES", "CONTROLS",
        "LOAD",        "SAVE",       "STATS",      "STANDINGS", "SCHEDULE",    "PLAYOFFS",  "RECORDS",  "DRAFT",
        "TEAM SELECT", "SIDES",      "GAME SETUP", "STADIUM",   "WEATHER",     "SOUND",     "DISPLAY",  "CREDITS",
        "USER",        "PROFILES",   "HELP",       "REPLAY",    "FREE AGENTS", "INJURIES",  "COACHES",  "DEMO"};
    std::vector<ArchiveMember> inner;
    for (uint32_t k = 0; k < STPIX_ENTRIES; k++)
        inner.push_back(
            stored_member(picture_entry(demo_panel(320, 40, titles[k], rgb(20, 40, 120), rgb(0, 10, 40), 3))));
    // Ours, behind the screen pictures: the replay viewer's HUD for a pad
    // (40-43) and for a keyboard (44-47), the highlight's corner (48) and the
    // viewer's camera-mode and target-mode icons (49, 50).
    static const char* const replay[DEMO_REPLAYPICTURES] = {"REW",  "PLAY",   "FF",     "SLOW", "1 REW", "2 PLAY",
                                                            "3 FF", "4 SLOW", "REPLAY", "CAM",  "AIM"};
    for (uint32_t k = 0; k < DEMO_REPLAYPICTURES; k++) {
        const bool corner = k == DEMO_REPLAYCORNER, icon = k > DEMO_REPLAYCORNER;
        const uint16_t top = icon ? rgb(30, 120, 40) : rgb(160, 30, 30), bottom = icon ? rgb(0, 50, 10) : rgb(60, 0, 0);
        inner.push_back(
            stored_member(picture_entry(demo_panel(corner ? 96 : 64, corner ? 32 : 24, replay[k], top, bottom, 1))));
    }
    return stpix_archive(inner);
}

} // namespace devdata
