// The kick launches: the punt, the field goal or extra point and the
// kickoff, each from the kick meter's words when a human kicks with it, else
// from the kicker's ratings and random draws.
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/kick.h"
#include "onfield/launch.h"
#include "onfield/play.h"
#include "platform/rand.h"
#include "scene/view.h"

namespace {

constexpr int32_t YARD = 0x100000;
constexpr int32_t SIXTEENTH = 0x10000;

int32_t rnd(int32_t n)
{
    return static_cast<int32_t>(RAND_range(static_cast<uint32_t>(n)));
}

bool meterinuse()
{
    return (GAME_play.flags & PLAY_KICKMETERINUSE) != 0;
}

bool towardminusy()
{
    return (GAME_play.flags & PLAY_FREEKICK) != 0;
}

// The kicker's kick-meter words: W2 accuracy, W3 power or approach.
int32_t w2(const ActorRecord* kicker)
{
    return kicker->scratch[2];
}
int32_t w3(const ActorRecord* kicker)
{
    return kicker->scratch[3];
}

// The computer punter's short kick: a quarter shorter, a fifth of it sideways.
void shortkick(const ActorRecord* punter, int32_t* s, int32_t* f)
{
    if (rnd(300) > punter->kickaccuracy) {
        *s -= *s / 4;
        *f += *s / 5;
    }
}

// Aimed at the corner: the sideways part of the aim, the rest along it.
void corner(int32_t aim, int32_t* x0, int32_t* s, int32_t* f)
{
    FieldVector v;
    PHYS_anglevector(aim, &v, *s);
    *x0 = v.x;
    *s = v.y;
    *f /= 2;
}

// The landing prediction of the launched ball.
void predict(DisplayObject* b)
{
    PHYS_predictlanding(b, &ONF_play.landing);
    ONF_play.landingset = true;
}

} // namespace

void LAUNCH_punt(ActorRecord* punter)
{
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || punter == nullptr) return;
    const int32_t kp = punter->kickpower, ka = punter->kickaccuracy;
    int32_t s = 0, x = 0; // sixteenths of a yard
    if (meterinuse()) {
        s = ((kp >> 4) + 36) * ((w3(punter) & 0x7FFF) + 48) * 1120 / 5760;
        int32_t m = (24 - ka / 16) * 16;
        x = rnd(m) - m / 2 + 2 * w2(punter);
        KICK_close();
    } else {
        s = rnd(kp) + kp + 576;
        int32_t f = rnd(382 - ka);
        int32_t g = rnd(100);
        int32_t x0 = 0;
        if (!towardminusy()) {
            int32_t cx = rnd(100) < 50 ? -25 * YARD : 25 * YARD;
            int32_t aim = PHYS_vectorangle({cx - punter->figure->x, 45 * YARD - punter->figure->y});
            if (GAME_play.line > 0) {
                if (g > 96)
                    shortkick(punter, &s, &f);
                else
                    corner(aim, &x0, &s, &f);
            } else if (GAME_play.line > -20 * YARD && g > 44) {
                if (g > 51)
                    shortkick(punter, &s, &f);
                else
                    corner(aim, &x0, &s, &f);
            }
        }
        x = rnd(100) < 50 ? x0 - f : x0 + f;
    }
    const int32_t n = (((s - 800 < 0 ? 800 - s : s - 800) >> 5) + 45 - kp / 24) / 2 + (s & 7);
    b->z = 3 * YARD / 2;
    b->y += towardminusy() ? -YARD : YARD;
    // The sideways value counts the ball's x once: the aim adds the ball's place.
    BALL_aim({x * SIXTEENTH, (towardminusy() ? -s : s) * SIXTEENTH}, n);
    predict(b);
    BALL_setspiral(204, x >> 15);
}

void LAUNCH_fieldgoal(ActorRecord* kicker)
{
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || kicker == nullptr) return;
    const int32_t kp = kicker->kickpower, ka = kicker->kickaccuracy;
    int32_t x = 0, y = 0; // 12.20 yards
    if (meterinuse()) {
        // The power without its locked bit (bit 31, set when the button fixed
        // it), as the punt and the kickoff read it.
        y = ((13 * (w3(kicker) & 0x7FFF) * kp / 4096 + 22) * YARD) - rnd(48) * SIXTEENTH;
        int32_t d = ((255 - ka) / 2) * (y >> 20) / 48;
        x = (rnd(d) - d / 2 + w2(kicker)) * SIXTEENTH;
        KICK_close();
    } else {
        y = (2 * kp + 320 + rnd(176)) * SIXTEENTH;
        int32_t e = (((255 - ka) >> 3) + 16) * (y >> 19) / 24;
        if (rnd(315) > ka) e *= 3;
        int32_t f = (rnd(e) - e / 2) * SIXTEENTH;
        int32_t g = 65 * YARD - b->y;
        int32_t r = g != 0 ? static_cast<int32_t>((int64_t{y - g} << 16) / g) : 0;
        x = f - FX_mul(b->x, r, 16) - b->x;
        bool flipped = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
        int32_t direction = PHYS_winddirection + (flipped ? 2047 : 0);
        // The drift over the kick: the distance to the goal counted in sixteenths.
        int64_t drift = int64_t{PHYS_windspeed} * 256 * ((53 * YARD - GAME_play.line) >> 16) / 8;
        if (drift > 0x7FFFFFFF) drift = 0x7FFFFFFF;
        FieldVector wind;
        PHYS_anglevector(direction, &wind, static_cast<int32_t>(drift));
        x -= wind.x;
    }
    b->z = YARD / 4;
    BALL_aim({x, y}, (y >> 22) + 8);
    predict(b);
    BALL_settumble();
}

void LAUNCH_kickoff(ActorRecord* kicker, int32_t kind)
{
    DisplayObject* b = ONF_play.ball;
    if (b == nullptr || kicker == nullptr) return;
    const int32_t kp = kicker->kickpower;
    int32_t x = 0, y = 0; // sixteenths of a yard
    if (meterinuse()) {
        int32_t d = (w3(kicker) & 0x7FFF) * -20;
        d = d < -380 ? d + 160 : -224;
        if (d < -320) {
            y = d - rnd(128) - 48 - kp;
        } else {
            b->z = 2 * SIXTEENTH;
            y = d - rnd(128);
        }
        x = 3 * w2(kicker) / 2;
        KICK_close(0);
    } else if (kind == 0) {
        y = rnd(160) - kp - 928;
        x = rnd(133) - 66;
    } else {
        y = rnd(64) - 192;
        x = rnd(100) + 120;
        if (kind == 255) x = -x;
    }
    BALL_aim({x * SIXTEENTH, y * SIXTEENTH}, 25);
    predict(b);
    BALL_settumble();
}
