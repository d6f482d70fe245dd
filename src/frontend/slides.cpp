// The screen manager's slide list: display objects moved into place a fifth
// of the way per game tick, which screens wait for on entering and leaving.
#include "frontend/screen.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/report.h"

namespace {

// 1 while the manager leaves a screen; handed to the before-step hook.
uint8_t leaving = 0;

// Picks the coordinate an entry moves: kinds below SCREEN_SLIDEY use x, the rest up to 3 use y.
// Null means there is nothing to move, either for want of an object or because the kind is above
// 3.
int32_t* SCREEN_slideaxis(SlideEntry* entry)
{
    if (!entry->object || entry->kind > 3) return nullptr;
    return entry->kind < SCREEN_SLIDEY ? &entry->object->x : &entry->object->y;
}

// An entry without a predecessor is the head, so the list's first pointer moves on instead. The
// entry goes back to the pool here, so a caller walking the list must have read its next pointer
// beforehand.
void SCREEN_unlinkslide(SlideList* list, SlideEntry* entry)
{
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        list->first = entry->next;
    if (entry->next) entry->next->previous = entry->previous;
    MEM_poolgive(list->pool, entry);
}

} // namespace

void SCREEN_createslides(SlideList* list)
{
    *list = {};
    list->pool = MEM_poolcreate(0, SCREEN_SLIDES, sizeof(SlideEntry));
}

void SCREEN_destroyslides(SlideList* list)
{
    // Clearing the list afterwards drops the pool pointer and the hooks, so a second call finds no
    // pool to destroy.
    if (list->pool) MEM_pooldestroy(list->pool);
    *list = {};
}

SlideEntry* SCREEN_addslide(const SlideSpec* request)
{
    if (!SCREEN_manager || !request) return nullptr;
    SlideList* list = &SCREEN_manager->slides;
    // A list without a pool ends in the same report and null result as a full one.
    auto* entry = static_cast<SlideEntry*>(list->pool ? MEM_pooltake(list->pool) : nullptr);
    if (!entry) {
        APP_report("SCREEN_addslide - LIST FULL\n");
        return nullptr;
    }
    *entry = {};
    entry->object = request->object;
    entry->target = request->target;
    entry->word = -1;
    entry->kind = request->kind;
    entry->extra = request->extra;
    // Walks to the tail so that entries are stepped in the order they were added. The previous
    // pointer follows the walk and stays null for the first entry.
    SlideEntry** at = &list->first;
    while (*at) {
        entry->previous = *at;
        at = &(*at)->next;
    }
    *at = entry;
    return entry;
}

void SCREEN_startslides()
{
    ScreenManager* manager = SCREEN_manager;
    if (!manager || !manager->slides.first) return;
    manager->slides.busy = 1;
    // The direction is taken once at the start, so the before-step hook gets the same value for
    // the whole run of slides even if the manager's state changes.
    leaving = manager->state == SCREEN_LEAVING ? 1 : 0;
}

uint8_t SCREEN_stepslides()
{
    if (!SCREEN_manager) return 0;
    SlideList* list = &SCREEN_manager->slides;
    for (SlideEntry* entry = list->first; entry;) {
        // Read before the step, because an entry that arrives is unlinked and given back to the
        // pool.
        SlideEntry* next = entry->next;
        if (list->beforestep) list->beforestep(leaving, entry);
        int32_t arrived = SCREEN_slidecoord(entry);
        if (list->afterstep) list->afterstep(entry, arrived);
        if (arrived) SCREEN_unlinkslide(list, entry);
        entry = next;
    }
    // The list stays busy until its last entry has arrived, so one slow object holds up the end
    // for the others.
    if (!list->first) list->busy = 0;
    return list->busy;
}

// Moves one coordinate by a fifth of the remaining distance per tick, within the step limit, and
// returns 1 on arrival. Limit permitting, 23 away moves 4, then 19 away moves 3. Below 5 the
// division gives 0, so a single unit is used; otherwise the object would stop short for good.
int32_t SCREEN_slidecoord(SlideEntry* entry)
{
    int32_t* coordinate = SCREEN_slideaxis(entry);
    // An entry with nothing to move counts as arrived, so it leaves the list instead of keeping it
    // busy forever.
    if (!coordinate) return 1;
    for (uint32_t tick = 0; tick < VIEW_frameticks && *coordinate != entry->target; tick++) {
        int32_t step = (entry->target - *coordinate) / 5;
        if (step > SCREEN_SLIDESTEPLIMIT) step = SCREEN_SLIDESTEPLIMIT;
        if (step < -SCREEN_SLIDESTEPLIMIT) step = -SCREEN_SLIDESTEPLIMIT;
        if (step == 0) step = entry->target > *coordinate ? 1 : -1;
        *coordinate += step;
    }
    return *coordinate == entry->target ? 1 : 0;
}
