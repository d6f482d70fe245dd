// The demo set's recorded play ("holding.dat" entry 87): the demo's saved
// game with a short run up the middle recorded over it; and the replay
// viewer's two HUD panels of the in-game prim set.
#include "devdata/demoset.h"
#include "devdata/replay_writer.h"

namespace devdata {

ReplayDesc demo_replaydesc()
{
    ReplayDesc desc;
    desc.starttick = 600;
    desc.line = 20 << 20;
    desc.firstdown = 30 << 20;
    for (uint16_t i = 0; i < 22; ++i)
        desc.players[i] = i % 11;
    constexpr int32_t FRAMES = 96, YARD = 16;
    for (int32_t f = 0; f < FRAMES; ++f) {
        ReplayFrameDesc frame;
        for (int32_t a = 0; a < 22; ++a) {
            ReplayActorPlace& p = frame.actors[a];
            const int32_t side = a < 11 ? -1 : 1;
            p.x = (a % 11 - 5) * 2 * YARD;
            // The line holds; the backs and the carrier run on after the snap.
            p.y = 20 * YARD + side * 2 * YARD + (a % 11 < 5 ? 0 : f / 2);
            p.heading = a < 11 ? 0 : 2048;
        }
        for (int32_t o = 0; o < 4; ++o)
            frame.actors[22 + o] = {(o - 2) * 10 * YARD, 10 * YARD + o * 5 * YARD, 0, 1024};
        // The ball is snapped to the carrier (offence slot 5) at frame 8.
        const ReplayActorPlace& carrier = frame.actors[5];
        frame.ballx = f < 8 ? 0 : carrier.x;
        frame.bally = f < 8 ? 20 * YARD : carrier.y;
        frame.ballz = YARD;
        frame.carrier = f < 8 ? 3 : static_cast<uint8_t>(0 | 5 << 2);
        desc.frames.push_back(frame);
    }
    return desc;
}

void demo_replayprims(std::map<uint32_t, PrimDesc>& prims)
{
    // A strip at the top with the four pictures of the pad's HUD (table
    // pictures 49-52) or of the keyboard's (53-56), and under them the hints
    // of the viewer's other buttons and keys.
    static const char* const HINTS[2][2] = {
        {"BUTTON 5 HIDE  6 TARGET  7 CLOSER  8 FARTHER", "STICK MOVES THE CAMERA  START LEAVES"},
        {"5 TARGET  6 CLOSER  7 FARTHER  8 HIDE", "ARROWS MOVE THE CAMERA  ESC LEAVES"}};
    for (uint32_t keys = 0; keys < 2; ++keys) {
        PrimStream hud;
        for (uint32_t line = 0; line < 2; ++line)
            hud.text(1, 320, static_cast<int16_t>(46 + 10 * line), HINTS[keys][line], PRIMTEXT_CENTRE);
        hud.rect(0, {{10, 10, 30}}, 168, 4, 464, 58);
        for (uint8_t k = 0; k < 4; ++k)
            hud.picture(static_cast<int16_t>(176 + 72 * k), 8, static_cast<uint8_t>(49 + 4 * keys + k));
        prims[(keys != 0 ? DEMO_REPLAYKEYSPRIM : DEMO_REPLAYPADPRIM) / 4] = bare_prim(hud);
    }
}

std::vector<uint8_t> demo_replay()
{
    std::vector<uint8_t> image = demo_savedgame();
    image[0] = 1; // a game in progress
    return write_replayfile(image, demo_replaydesc());
}

} // namespace devdata
