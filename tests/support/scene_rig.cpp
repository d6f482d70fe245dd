// The game's scene on the demo data set, built in the game start's order and
// torn down with the game end's calls.
#include "support/scene_rig.h"

#include "devdata/demoset.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/rawfile.h"
#include "scene/anim.h"
#include "scene/figure.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/uniform.h"
#include "scene/view.h"
#include "support/heap_fixture.h"
#include "support/scene_cast.h"
#include "support/support.h"

namespace support {

namespace {

// Sets up a complete 3D scene that tests can draw frame by frame and take down again. The
// constructor prepares the drive, heap, archive system and screen, which last as long as the rig,
// while build() and teardown() make and remove the scene itself, so one rig can show several
// scenes in turn. Much of the state lies in the game's globals, such as GAME_conditions,
// SCENE_layer and CAM_main, which the set-up calls share. That makes the order of the calls
// matter, and a second build() needs a teardown() before it.
constexpr int32_t YARD = 1 << 20;
const char* const ARCHIVES[] = {"holding.dat", "model01.dat", "igt.dat", "pix01.dat", "sprites.dat"};

// The main view's ordering-table layers, as the game start sets them.
void mainlayers(OrderingTable* table)
{
    RENDER_setlayer(table, 13, 224, 1);
    for (uint32_t layer : {12u, 11u, 10u, 9u})
        RENDER_setlayer(table, layer, 128, 1);
    RENDER_setlayer(table, 8, 129, 5);
    RENDER_setlayer(table, 7, 137, 5);
    RENDER_setlayer(table, 6, 257, 4);
    RENDER_setlayer(table, 5, 128, 4);
    RENDER_setlayer(table, 4, 1, 4);
}

} // namespace

SceneRig::SceneRig(uint16_t width, uint16_t height, uint32_t heapbytes)
{
    HOST_fsreset();
    dir = make_temp_dir("scenerig");
    HostDriveInfo drive;
    drive.letter = 'T';
    drive.root = dir.string();
    drive.label = "TESTVOL";
    drive.sector_size = 512;
    HOST_fsadddrive(drive);
    HOST_fssetcurrentdir("T:\\");
    // build() opens the archives by bare name, so they are written to the folder that is the root
    // of the current drive.
    for (const char* name : ARCHIVES)
        write_file(dir / name, devdata::demo_archive(name));
    heap_start(heapbytes, 8192);
    PAL_init();
    FILE_init(0, 0);
    HOST_setcommandline("pigskin3d.exe");
    DISC_init(30, 1, 12, 12);
    ARC_init(32);
    screen.start(width, height);
}

SceneRig::~SceneRig()
{
    // The scene goes first, while the screen, archives and heap under it are still up.
    if (built) teardown();
    // teardown() has no call of its own to free this texture, so it is freed here if still set,
    // before the screen stops.
    if (SCENE_secondtexture) TEX_free(SCENE_secondtexture);
    SCENE_secondtexture = nullptr;
    screen.stop();
    ARC_init(32);
    DISC_shutdown();
    FILE_shutdown();
    rawshutdown();
    HOST_setcommandline(nullptr);
    PAL_shutdown();
    heap_stop(true);
    HOST_fsreset();
    // With an error code the removal reports a failure instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

bool SceneRig::build(const SceneConditions& c)
{
    // Only the first build opens the screen; teardown() leaves it open for the next.
    if (!opened && !screen.open()) return false;
    opened = true;
    // Seeded before the first draw, so that equal conditions give the same wind each time.
    RAND_setseed(c.seed);
    setsceneconditions(c);

    OBJ_settypetable(&OBJ_gametypetable);
    layer = OBJ_createlayer(0, 0, nullptr);
    const ViewportInit init = {screen.width, screen.height, 16, 11, 0, 0, uint16_t(screen.width), 0};
    VIEW_init(&init);
    view = VIEW_create(4, 11);
    if (!view || !layer) return false;
    VIEW_setposition(view, 0, 0);
    VIEW_setsize(view, screen.width, screen.height);
    VIEW_setbackground(&VIEW_root, 128, 128, 255);
    mainlayers(view->table);
    VIEW_setdisplaylayer(view, layer);
    GAME_mainview = view;
    // Needs the new view, which it stores in CAM_main; the callback set next is handed that same
    // record.
    kickoffcamera();
    VIEW_setcallback(view, CAM_frame, &CAM_main);

    ANIM_chainpools(8, 12);
    FIG_initpalettes(36);
    holding = ARC_open("holding.dat", 1080);
    GAME_conditions.holdingarchive = holding;
    COLL_createpool(COLL_RECORDS);
    models = ARC_open("model01.dat", 3528);
    GAME_conditions.modelarchive = models;
    if (holding == ARC_NONE || models == ARC_NONE) return false;
    SCENE_layer = layer;
    SCENE_buildstadium(models);
    SCENE_buildgoalposts(models);
    SCENE_setsky();
    // The mask keeps three bits, so the direction is one of eight multiples of 512, from 0 to
    // 3584: a draw of 1300 becomes 1024. Direction is drawn before strength, and swapping the two
    // would change the scene a seed gives.
    GAME_conditions.winddirection = uint16_t(RAND_range(4095) & 0xE00);
    // Weather 2 adds 332 to the draw: 100 stays 100 in fair weather and becomes 432 in wind.
    GAME_conditions.windstrength = uint16_t(RAND_range(332) + (c.weather == 2 ? 332 : 0));
    SCENE_setweather();
    PIC_openarchive(0, "igt.dat", 50100);
    SCENE_buildendzones();
    SCENE_setlighting();
    const SkeletonRecord players = {5, 54, 256};
    const SkeletonRecord officialsrecord = {15, 0, 256};
    // Skeleton 1 has to be defined before scene_makeofficials() gives it to the officials.
    ANIM_defineskeleton(0, &players);
    ANIM_defineskeleton(1, &officialsrecord);
    SCENE_createball(models);
    BALL_createshadow(layer, view);
    // Players and officials are both created on this layer, so the build stops without it.
    if (!SCENE_figurelayer) return false;
    ACT_createall(22, SCENE_figurelayer);
    // The markers after the players, as the game makes them: their palettes,
    // the first figure palettes, come after the ball's shadow was made.
    USER_createmarkers(layer);
    scene_placeplayers();
    scene_makeofficials(officials);
    if (ONF_play.ball) ONF_play.ball->z = 2 * YARD;
    SCENE_buildsidelines();
    // The sidelines are built whatever the option says; 0 only hides them.
    if (c.sidelines == 0) SCENE_hidesidelines();
    MEM_flushdeferred();
    VIEW_frameticks = 1; // the first frame's, before the frame render counts any
    built = true;
    return true;
}

void SceneRig::kickoffcamera()
{
    // Cleared first, so that nothing of an earlier scene's camera stays in the record.
    CAM_main = {};
    CAM_main.viewport = view;
    CAM_main.mode = -1;          // no mode: the focal length stays the view's
    CAM_main.flags = CAMF_FIXED; // held where it is put
    CAM_main.x = 0;
    // 45 yards behind the kicking side, which scene_placeplayers() puts at -35.
    CAM_main.y = -80 * YARD;
    CAM_main.z = 22 * YARD;
    CAM_main.orientation[0] = 1024 + 200;
}

void SceneRig::frame()
{
    if (steady) HOST_clockadvance(17 * 16);
    // The ball follows its holder after the figures have moved on, and the render comes last to
    // show both in the same pose. The ticks given to the animation are those counted before this
    // frame's render; for the first frame build() sets them to 1.
    OBJ_runcallbacks(layer);
    if (SCENE_figurelayer) ANIM_update(SCENE_figurelayer, VIEW_frameticks);
    BALL_followholder();
    VIEW_renderframe();
}

void SceneRig::teardown()
{
    SCENE_stopfocuscam();
    USER_freemarkers();
    ACT_freeall();
    ANIM_closebank();
    FIG_freepalettes();
    OBJ_destroylayer(layer);
    // The pointers are cleared as their objects go, so that a later build() starts from null and
    // no caller keeps a stale one.
    layer = nullptr;
    COLL_destroypool();
    VIEW_destroy(view);
    view = nullptr;
    GAME_mainview = nullptr;
    CAM_detach(&CAM_main);
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    ANIM_freechainpools();
    FIG_shutdown();
    UNI_freeuniforms();
    ARC_close(holding);
    ARC_close(models);
    holding = models = ARC_NONE;
    OBJ_shutdown();
    VIEW_shutdown();
    MEM_flushdeferred();
    SCENE_forget();
    for (DisplayObject*& official : officials)
        official = nullptr;
    // Keeps the destructor from tearing the same scene down twice.
    built = false;
}

} // namespace support
