// The splash screens: eight pictures of the picture archive in two rows of
// four, shown for four frames; each program's frame draws them (pigskinsw's
// front-end table brings its display to 640 x 480 x 16 first).
#include "platform/app/gamemain.h"

#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "platform/heap.h"
#include "platform/task.h"
#include "scene/frame.h"

namespace {

constexpr ViewportInit SPLASH_VIEWS = {640, 480, 16, 7, 56, 72, 600, 3};
constexpr uint16_t SPLASH_PRIORITY = 4;
constexpr uint16_t SPLASH_BUCKETS = 5; // log2: 32 buckets
constexpr uint32_t SPLASH_PICTURES = 8;
constexpr uint32_t SPLASH_COLUMNS = 4;
constexpr int16_t SPLASH_DEPTH = 3; // ordering bucket of the pictures
constexpr uint32_t PIX_DIRECTORY = 2124;

} // namespace

void GAME_splash(int32_t first, int32_t, int32_t flag)
{
    TASK_removeall();
    VIEW_init(&SPLASH_VIEWS);
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    Viewport* view = VIEW_create(SPLASH_PRIORITY, SPLASH_BUCKETS);
    VIEW_setposition(view, 0, 0);
    VIEW_setsize(view, SPLASH_VIEWS.width, SPLASH_VIEWS.height);

    OBJ_settypetable(&OBJ_fetypetable);
    DisplayLayer* layer = OBJ_createlayer(0, PIC_TYPE, nullptr);
    VIEW_setdisplaylayer(view, layer);
    GAME_splashpreload(PIC_openarchive(0, "pix01.dat", PIX_DIRECTORY));
    MEM_flushdeferred();

    // The record game main writes: the entry, then the bucket (3), x and y;
    // the flags are 0, so the entries are read as plain pictures.
    DisplayObject* pictures[SPLASH_PICTURES];
    for (uint32_t k = 0; k < SPLASH_PICTURES; k++) {
        PictureCreate create = {};
        create.picture = first + static_cast<int32_t>(k);
        create.depth = SPLASH_DEPTH;
        create.x = static_cast<int16_t>(k % SPLASH_COLUMNS * (DISP_width() / SPLASH_COLUMNS));
        create.y = static_cast<int16_t>(k / SPLASH_COLUMNS * (DISP_height() / 2));
        pictures[k] = OBJ_create(layer, PIC_TYPE, &create);
        PIC_show(pictures[k]);
    }

    if (flag == 1) DISP_hook(0);
    VIEW_renderframe();
    VIEW_renderframe();
    DISP_hook(0);
    VIEW_renderframe();
    VIEW_renderframe();
    VIEW_syncdraw();

    for (DisplayObject* picture : pictures)
        OBJ_destroy(layer, picture);
    PIC_closearchive();
    OBJ_shutdown();
    VIEW_destroy(view);
    VIEW_shutdown();
    MEM_flushdeferred();
}
