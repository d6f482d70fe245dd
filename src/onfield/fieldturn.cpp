// The field turn: on a change of possession during a play the whole scene is
// turned end for end (x and y negated), the views are flipped so that the
// picture stays the same, and each registered camera swings around its
// subject or is reflected.
#include "game/state.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/figure.h"
#include "onfield/play.h"
#include "onfield/playlog.h"
#include "scene/view.h"

namespace {

void negate(DisplayObject* object)
{
    if (object == nullptr) return;
    object->x = -object->x;
    object->y = -object->y;
    BODY_vx(object) = -BODY_vx(object);
    BODY_vy(object) = -BODY_vy(object);
}

} // namespace

void ACT_mirrorfield()
{
    PLOG_staging = {};
    PLOG_staging.code = PLOG_FIELDTURNED;
    PLOG_add();
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        negate(actor->figure);
        // A half turn of the scene turns every heading by half a turn.
        ACT_setfacing(actor, (ACT_getfacing(actor) + 2048) & 4095);
    }
    negate(ONF_play.ball);
    if (ONF_play.landing.x != BALL_NOSPOT) {
        ONF_play.landing.x = -ONF_play.landing.x;
        ONF_play.landing.y = -ONF_play.landing.y;
    }
    GAME_play.line = -GAME_play.line;
    GAME_play.firstdown = -GAME_play.firstdown;
    GAME_play.ballspotx = -GAME_play.ballspotx;
    COLL_sortall();
    ASGN_settleall(ACT_listhead);
    CAM_main.followed = CAM_main.savedfollowed = ONF_play.ball;
    for (CameraRecord* camera : CAM_slots) {
        if (camera == nullptr) continue;
        if (Viewport* view = camera->viewport) {
            if (VIEW_isflipped(view) != 0)
                VIEW_clearflipped(view);
            else
                VIEW_setflipped(view);
        }
        const int32_t mode = camera->mode;
        if (mode >= 0 && mode < static_cast<int32_t>(CAM_MODES) && CAM_modes.fieldturn[mode])
            CAM_modes.fieldturn[mode](camera);
    }
}
