// pigskinsw's scene as its game start builds it, step for step in the order
// of the other program's scene rig (support/scene_rig), on SoftSceneRig's
// folder, heap and 8-bit target: the stadium, goalposts, sky, weather, end
// zones, lights, ball and its shadow, 22 players at the kick-off places,
// the markers, 4 officials and the sidelines (none in this program), with
// the other rig's kick-off camera, places and dress, so that the two
// programs' frames of the same conditions can be laid side by side.  A frame
// runs the objects' callbacks and the figures' animation before the rig's
// drawing.
#pragma once

#include "devdata/demoset.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/picture.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "scene/anim.h"
#include "scene/edge.h"
#include "scene/figure.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/uniform.h"
#include "softbuild/scene_rig.h"
#include "support/scene_cast.h"
#include "support/scene_rig.h"

namespace swtest {

class SoftSceneGame {
public:
    explicit SoftSceneGame(SoftSceneRig& scene) : rig(scene)
    {
        rig.put("sprites.dat", devdata::demo_archive("sprites.dat"));
    }
    ~SoftSceneGame() { teardown(); }
    SoftSceneGame(const SoftSceneGame&) = delete;
    SoftSceneGame& operator=(const SoftSceneGame&) = delete;

    // False when a step failed.
    bool build(const support::SceneConditions& c)
    {
        SoftSceneConditions archives;
        archives.seed = c.seed;
        archives.focal = rig.width; // the other rig's view
        if (!rig.begin(archives)) return false;
        built = true;
        support::setsceneconditions(c);
        // This program's field detail is the byte the other keeps its
        // stadium detail in: the conditions' field option goes there.
        FE_usersettings.bytes[USET_STADIUM] = c.field;
        GAME_mainview = rig.view;
        kickoffcamera();

        ANIM_chainpools(8, 12);
        FIG_initpalettes(36);
        GAME_conditions.holdingarchive = rig.holding;
        COLL_createpool(COLL_RECORDS);
        GAME_conditions.modelarchive = rig.models;
        SCENE_layer = rig.layer;
        SCENE_buildstadium(rig.models);
        SCENE_buildgoalposts(rig.models);
        SCENE_setsky();
        GAME_conditions.winddirection = uint16_t(RAND_range(4095) & 0xE00);
        GAME_conditions.windstrength = uint16_t(RAND_range(332) + (c.weather == 2 ? 332 : 0));
        SCENE_setweather();
        if (PIC_openarchive(0, "igt.dat", 50100) == ARC_NONE) return false;
        SCENE_buildendzones();
        SCENE_setlighting();
        const SkeletonRecord players = {5, 54, 256};
        const SkeletonRecord officialsrecord = {15, 0, 256};
        ANIM_defineskeleton(0, &players);
        ANIM_defineskeleton(1, &officialsrecord);
        SCENE_createball(rig.models);
        BALL_createshadow(rig.layer, rig.view);
        if (!SCENE_figurelayer) return false;
        ACT_createall(22, SCENE_figurelayer);
        EDGE_loadimage(rig.models, BUILD_variant.pointerentry);
        USER_createmarkers(rig.layer);
        support::scene_placeplayers();
        support::scene_makeofficials(officials);
        if (ONF_play.ball) ONF_play.ball->z = 2 * YARD;
        SCENE_buildsidelines();
        if (c.sidelines == 0) SCENE_hidesidelines();
        SCENE_applydetail();
        // The rig clears its target to the ground colour itself: the view's
        // own ground fill would lock the display's surface instead.
        rig.view->flags = uint8_t(rig.view->flags & ~VIEW_MARK);
        rig.clearcolour(rig.view->groundcolour);
        MEM_flushdeferred();
        VIEW_frameticks = 1;
        return true;
    }

    // The other rig's kick-off camera: behind one end zone, looking down the
    // field.
    void kickoffcamera()
    {
        CAM_main = {};
        CAM_main.viewport = rig.view;
        CAM_main.mode = -1;
        CAM_main.flags = CAMF_FIXED;
        CAM_main.y = -80 * YARD;
        CAM_main.z = 22 * YARD;
        CAM_main.orientation[0] = 1024 + 200;
    }

    // One game frame: the objects' callbacks, the figures' animation, the
    // ball in its holder's hand, the rig's drawing.
    void frame()
    {
        OBJ_runcallbacks(rig.layer);
        if (SCENE_figurelayer) ANIM_update(SCENE_figurelayer, VIEW_frameticks);
        BALL_followholder();
        VIEW_frameparity ^= 1;
        rig.frame();
    }

    // The game end's calls, as the other rig makes them.
    void teardown()
    {
        if (!built) return;
        built = false;
        SCENE_stopfocuscam();
        USER_freemarkers();
        ACT_freeall();
        ANIM_closebank();
        FIG_freepalettes();
        EDGE_freeimage();
        OBJ_destroylayer(rig.layer);
        rig.layer = nullptr;
        COLL_destroypool();
        GAME_mainview = nullptr;
        CAM_detach(&CAM_main);
        ANIM_freechainpools();
        FIG_shutdown();
        UNI_freeuniforms();
        MEM_flushdeferred();
        SCENE_forget();
        rig.teardown();
    }

    DisplayObject* officials[4] = {};

private:
    static constexpr int32_t YARD = 1 << 20;
    SoftSceneRig& rig;
    bool built = false;
};

} // namespace swtest
