// The ball put down at the spot of the next snap: on the ground at the ball
// spot's x on the line of scrimmage, still, nobody holding it, set at the line.
#include "game/state.h"
#include "onfield/ball.h"
#include "onfield/figure.h"
#include "onfield/play.h"

void BALL_placeatspot()
{
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    ONF_play.carrier = nullptr;
    BALL_state.handholder = nullptr;
    ball->x = GAME_play.ballspotx;
    ball->y = GAME_play.line;
    ball->z = 0;
    BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
    ONF_play.ballstate = BALL_ATLINE;
}
