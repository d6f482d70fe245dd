// The viewport list: set-up and shutdown with the root viewport, creating,
// cloning and destroying viewports, and their places in the list by priority.
#include "graphics/framepool.h"
#include "graphics/ordertable.h"
#include "platform/build.h"
#include "platform/report.h"
#include "scene/frame.h"
#include "scene/viewint.h"

#include <algorithm>

Viewport VIEW_root = {};
Viewport* VIEW_current = nullptr;
Pool* VIEW_pool = nullptr;
uint16_t VIEW_maxviewports = 0;
uint16_t VIEW_rootfocal = 0;

namespace {

constexpr uint32_t ROOT_BUCKETS = 2;
constexpr uint32_t ROOT_LAYERS = 1;
constexpr uint32_t VIEW_MAXLOG2 = 11; // 2048 buckets at most
constexpr uint32_t VIEW_LAYERS = 14;

// Releases what viewports still in the list own, and the list itself.
void VIEW_releaselist()
{
    for (Viewport* view = VIEW_root.next; view; view = view->next)
        if (!(view->flags & VIEW_SHAREDTABLE)) RENDER_destroyotable(view->table);
    VIEW_root.next = nullptr;
}

} // namespace

void VIEW_init(const ViewportInit* init)
{
    if (!init) return;
    // A second set-up starts a new list: what the old one held is let go.
    if (VIEW_pool || VIEW_root.table) VIEW_shutdown();
    VIEW_maxviewports = init->maxviewports;
    VIEW_rootfocal = init->focal;
    VIEW_frameparity = 0;
    VIEW_pool = MEM_poolcreate(0, init->maxviewports, sizeof(Viewport));

    Viewport& root = VIEW_root;
    root = {};
    root.width = init->width;
    root.height = init->height;
    root.depth = init->depth;
    root.focal = init->focal;
    root.depthlevel = VIEW_depthlevel(init->focal);
    root.right = init->width;
    root.bottom = init->height;
    root.halfwidth = init->width * 0.5f;
    root.halfheight = init->height * 0.5f;
    root.centrex = static_cast<float>(init->width / 2);
    root.centrey = static_cast<float>(init->height / 2);
    root.flags = VIEW_ACTIVE | VIEW_MARK | VIEW_ALWAYS;
    root.table = RENDER_createotable(ROOT_BUCKETS, ROOT_LAYERS);
    RENDER_initpackets();
    if (BUILD_variant.depthlist) BUILD_variant.depthlist(true);
}

void VIEW_shutdown()
{
    if (BUILD_variant.depthlist) BUILD_variant.depthlist(false);
    VIEW_root.flags &= static_cast<uint8_t>(~VIEW_MARK);
    VIEW_releaselist();
    MEM_pooldestroy(VIEW_pool);
    VIEW_pool = nullptr;
    RENDER_destroyotable(VIEW_root.table);
    VIEW_root.table = nullptr;
    RENDER_freepackets();
}

Viewport* VIEW_create(uint16_t priority, uint16_t log2buckets)
{
    auto* view = static_cast<Viewport*>(MEM_pooltake(VIEW_pool));
    if (!view) {
        APP_report("VIEW_create - NO FREE VIEWPORT\n");
        return nullptr;
    }
    *view = {};
    view->flags = VIEW_ACTIVE | VIEW_ALWAYS;
    view->priority = priority;
    view->focal = VIEW_rootfocal;
    view->depthlevel = VIEW_depthlevel(view->focal);
    view->table = RENDER_createotable(1u << std::min<uint32_t>(log2buckets, VIEW_MAXLOG2), VIEW_LAYERS);
    if (!view->table) {
        MEM_poolgive(VIEW_pool, view);
        APP_report("VIEW_create - ALLOC FAILED\n");
        return nullptr;
    }
    // Layers 0-3: depth writes everywhere, packets ordered under 2 and 3, no
    // flushing under 3; the rest keep the defaults.
    RENDER_setlayer(view->table, 3, OT_ORDERED | OT_NOFLUSH, 1);
    RENDER_setlayer(view->table, 2, OT_ORDERED, 1);
    RENDER_setlayer(view->table, 1, 0, 1);
    RENDER_setlayer(view->table, 0, 0, 1);
    VIEW_relink(view);
    return view;
}

void VIEW_destroy(Viewport* view)
{
    if (!view || view == &VIEW_root) return;
    if (!(view->flags & VIEW_SHAREDTABLE)) RENDER_destroyotable(view->table);
    view->table = nullptr;
    view->flags &= static_cast<uint8_t>(~VIEW_MARK);
    // Only a viewport of the list goes back to the pool, and only once.
    for (Viewport* at = &VIEW_root; at; at = at->next) {
        if (at->next == view) {
            at->next = view->next;
            MEM_poolgive(VIEW_pool, view);
            return;
        }
    }
}

Viewport* VIEW_clone(Viewport* view, uint16_t priority)
{
    if (!view) return nullptr;
    auto* clone = static_cast<Viewport*>(MEM_pooltake(VIEW_pool));
    if (!clone) {
        APP_report("VIEW_clone - NO FREE VIEWPORT\n");
        return nullptr;
    }
    *clone = *view;
    clone->priority = priority;
    clone->flags |= VIEW_CLONE | VIEW_SHAREDTABLE;
    VIEW_relink(clone);
    return clone;
}

void VIEW_relink(Viewport* view)
{
    if (!view || view == &VIEW_root) return;
    // After the last viewport whose priority is not greater: the root stays
    // first and equal priorities keep their order of arrival.
    Viewport* after = &VIEW_root;
    for (Viewport* at = VIEW_root.next; at && at->priority <= view->priority; at = at->next)
        after = at;
    view->next = after->next;
    after->next = view;
}

void VIEW_unlink(Viewport* view)
{
    for (Viewport* at = &VIEW_root; at; at = at->next) {
        if (at->next == view) {
            at->next = view->next;
            view->next = nullptr;
            return;
        }
    }
}
