// Scroll bars: a thumb sub-prim placed along a hidden track sub-prim by a
// bound 16-bit value, dragged and clicked with the pointer.
#include "frontend/scrollbar.h"
#include "frontend/screen.h"
#include "graphics/display.h"
#include "graphics/prm.h"
#include "input/mouse.h"
#include "platform/divide.h"
#include "platform/heap.h"

#include <initializer_list>

namespace {

// Maps a bound 16-bit value to a thumb position and pointer positions back to values, both through
// a fraction in 1/256 steps. Creation records the prim's layout and installs item handlers that
// carry the bar's address. A press on the thumb hands dragbar to the pointer context, a press on
// the track jumps or steps, and both move the thumb through placethumb. The bar keeps pointers to
// the prim's sub-prims and the caller's value, so these must stay valid while it is in use.
constexpr int32_t UI_BARSCALE = 256;

int16_t lowx(int32_t position)
{
    return static_cast<int16_t>(position & 0xFFFF);
}

int16_t highy(int32_t position)
{
    return static_cast<int16_t>(position >> 16);
}

int32_t pack(int32_t x, int32_t y)
{
    // Masking x keeps the sign bits of a negative x out of the y half: x = -1, y = 2 packs to
    // 0x0002FFFF.
    return static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF));
}

bool horizontal(const ScrollBar* bar)
{
    return (bar->flags & UI_BARHORIZONTAL) != 0;
}

// The first item record of a sub-prim's own prim, or null.
uint8_t* firstitem(const SubPrim* sub)
{
    if (!sub || PRM_itemcount(sub->prim) == 0) return nullptr;
    return const_cast<uint8_t*>(prmGetItems(sub->prim));
}

int16_t itemword(const uint8_t* item, uint32_t offset)
{
    return static_cast<int16_t>(item[offset] | item[offset + 1] << 8);
}

void setitemword(uint8_t* item, uint32_t offset, int32_t value)
{
    item[offset] = static_cast<uint8_t>(value);
    item[offset + 1] = static_cast<uint8_t>(value >> 8);
}

int32_t trackstart(const ScrollBar* bar)
{
    return horizontal(bar) ? lowx(bar->trackposition) : highy(bar->trackposition);
}

// The pointer on the bar's axis, in the 640 x 480 layout.
int32_t pointeralong(const ScrollBar* bar)
{
    const PointerContext* context = MOUSE_context();
    // The track start stands in when there is no pointer context, and valueat maps it to the
    // minimum. Otherwise the layout is taken as centred: on an 800-wide display, x = 400 becomes
    // 320.
    if (!context) return trackstart(bar);
    if (horizontal(bar)) return context->x - (DISP_width() - 640) / 2;
    return context->y - (DISP_height() - 480) / 2;
}

// The value a thumb at `along` stands for.
int32_t valueat(const ScrollBar* bar, int32_t along)
{
    // Inverse of the sum in UI_scrollbarupdate: with a track of 100 and a range of 0 to 10, a
    // thumb 50 along gives 50 * 256 / 100 = 128, then 128 * 10 / 256 = 5.
    int32_t fraction = DIV_sdiv((along - trackstart(bar)) * UI_BARSCALE, bar->tracklength);
    return DIV_sdiv(fraction * (bar->maximum - bar->minimum), UI_BARSCALE) + bar->minimum;
}

// Puts the thumb at `along` on the bar's axis, inside the track.
void placethumb(ScrollBar* bar, int32_t along)
{
    int32_t start = trackstart(bar);
    if (along < start) along = start;
    if (along > start + bar->tracklength) along = start + bar->tracklength;
    // A stretch bar shows its value by length: the item's height becomes the distance from the
    // track start. It stays visible even with UI_BARNORANGE.
    if (bar->flags & UI_BARSTRETCH) {
        if (uint8_t* item = firstitem(bar->thumb)) setitemword(item, PRM_ITEMHEIGHT, along - start);
    }
    if ((bar->flags & UI_BARNORANGE) && !(bar->flags & UI_BARSTRETCH))
        bar->thumb->flags &= static_cast<uint8_t>(~PRM_VISIBLE);
    else
        bar->thumb->flags |= PRM_VISIBLE;
    // The cross-axis coordinate comes from the stored thumbposition, so a drag can't push the
    // thumb sideways off its line.
    int32_t position = horizontal(bar) ? pack(along, highy(bar->thumbposition)) : pack(lowx(bar->thumbposition), along);
    prmSetSubPrimPosition(PRM_instance(bar->prim), bar->thumb->reference, position);
}

int32_t thumbnow(const ScrollBar* bar)
{
    int32_t position = prmGetSubPrimPosition(PRM_instance(bar->prim), bar->thumb->reference);
    return horizontal(bar) ? lowx(position) : highy(position);
}

bool pointerless(const ScrollBar* bar)
{
    return (bar->flags & UI_BARNOPOINTER) || bar->inactive;
}

int32_t setvalue(ScrollBar* bar, int32_t value)
{
    int32_t before = *bar->value;
    *bar->value = static_cast<int16_t>(value);
    return before != value;
}

void changed(ScrollBar* bar)
{
    if (bar->routine) bar->routine(bar, bar->user);
}

int32_t dragbar(int32_t, int32_t, DragItem* item)
{
    auto* bar = static_cast<ScrollBar*>(item->owner);
    PointerContext* context = MOUSE_context();
    // The drag is over once the button is up or the bar stops taking the pointer. The context is
    // cleared only if it still holds this bar's item, so another item's drag survives.
    if (pointerless(bar) || !context || !(context->events & MOUSE_B1DOWN)) {
        if (context && context->dragitem == item) {
            context->drag = nullptr;
            context->dragitem = nullptr;
        }
        if (bar->minimum == bar->maximum) placethumb(bar, trackstart(bar));
        return 1;
    }
    int32_t along = pointeralong(bar);
    placethumb(bar, along);
    // The value is read from the clamped thumb, not the raw pointer, so pulling past an end gives
    // that end's limit. The routine runs only on a change.
    if (setvalue(bar, valueat(bar, thumbnow(bar)))) changed(bar);
    return 0;
}

int32_t thumbenter(int32_t, int32_t, intptr_t value)
{
    auto* bar = reinterpret_cast<ScrollBar*>(value);
    MOUSE_setshape(bar->minimum == bar->maximum ? 2 : 1);
    return 1;
}

int32_t thumbleave(int32_t, int32_t, intptr_t)
{
    MOUSE_setshape(0);
    return 1;
}

int32_t thumbpress(int32_t, int32_t, intptr_t value)
{
    auto* bar = reinterpret_cast<ScrollBar*>(value);
    PointerContext* context = MOUSE_context();
    if (pointerless(bar) || !context || context->drag) return 1;
    // Registered before dragbar runs, because dragbar takes the registration back when the button
    // isn't down.
    context->drag = dragbar;
    context->dragitem = &bar->drag;
    SCREEN_pointerhelp = 0;
    return dragbar(0, 0, &bar->drag) == 0 ? 2 : 1;
}

int32_t trackpress(int32_t, int32_t, intptr_t value)
{
    auto* bar = reinterpret_cast<ScrollBar*>(value);
    if (pointerless(bar) || !bar->value) return 1;
    if (bar->minimum == bar->maximum) {
        placethumb(bar, trackstart(bar));
        return 2;
    }
    int32_t along = pointeralong(bar);
    int32_t thumb = thumbnow(bar);
    if (bar->flags & UI_BARJUMP) {
        placethumb(bar, along);
        int32_t next = valueat(bar, thumbnow(bar));
        // A click too close to change the value still nudges it by one: with range 0 to 10, track
        // 100, value 5 and the thumb at 50, a click at 53 maps to 5 again, so next becomes 6. The
        // direction needs the thumb position read before placethumb moved it.
        if (next == *bar->value) next += along > thumb ? 1 : -1;
        if (next < 0) next = 0;
        if (next > bar->maximum) next = bar->maximum;
        setvalue(bar, next);
        UI_scrollbarupdate(bar);
        changed(bar);
        return 2;
    }
    int32_t step = (bar->flags & UI_BARSTEP) ? bar->step : 1;
    setvalue(bar, *bar->value + (along > thumb ? step : -step));
    UI_scrollbarupdate(bar);
    changed(bar);
    return 2;
}

void install(ScrollBar* bar, SubPrim* sub, PrimItemRoutine enter, PrimItemRoutine leave, PrimItemRoutine press)
{
    PrimOverride record;
    prmClearOverride(&record);
    record.enter = enter;
    record.leave = leave;
    record.press = press;
    record.flags = PRM_ITEMENABLED;
    // The handlers cast this back to the bar, and UI_scrollbardestroy uses it to tell the bar's
    // own overrides from others.
    record.value = reinterpret_cast<intptr_t>(bar);
    for (uint32_t item = 0; item < sub->itemcount; item++)
        prmSetOverride(sub, static_cast<int32_t>(item), &record);
}

} // namespace

ScrollBar* UI_scrollbarcreate(const ScrollBarSetup* desc)
{
    if (!desc || !desc->prim) return nullptr;
    PrmInstance* instance = PRM_instance(desc->prim);
    SubPrim* track = prmFindSubPrim(instance, desc->track);
    SubPrim* thumb = prmFindSubPrim(instance, desc->thumb);
    uint8_t* trackitem = firstitem(track);
    uint8_t* thumbitem = firstitem(thumb);
    if (!trackitem || !thumbitem) return nullptr;
    auto* bar = static_cast<ScrollBar*>(MEM_allocorfail(0, sizeof(ScrollBar), "UI_scrollbarcreate"));
    *bar = {};
    bar->prim = desc->prim;
    bar->track = track;
    bar->thumb = thumb;
    bar->step = desc->step;
    bar->value = desc->value;
    bar->minimum = desc->minimum;
    bar->maximum = desc->maximum;
    bar->flags = desc->flags;
    bar->routine = desc->routine;
    bar->user = desc->user;
    bar->trackposition = prmGetSubPrimPosition(instance, track->reference);
    bar->thumbposition = prmGetSubPrimPosition(instance, thumb->reference);
    for (uint32_t i = 0; i < 4; i++)
        bar->thumbrect[i] = itemword(thumbitem, PRM_ITEMX + 2 * i);
    bar->thumbheight = bar->thumbrect[3];
    bar->tracklength = itemword(trackitem, horizontal(bar) ? PRM_ITEMWIDTH : PRM_ITEMHEIGHT);
    bar->drag.owner = bar;
    bar->drag.move = dragbar;
    track->flags &= static_cast<uint8_t>(~PRM_VISIBLE);
    if (!(bar->flags & UI_BARNOPOINTER)) {
        install(bar, thumb, thumbenter, thumbleave, thumbpress);
        install(bar, track, nullptr, nullptr, trackpress);
    }
    // Creation may already write to the caller's value, clamping it into the range, without
    // calling the routine.
    UI_scrollbarupdate(bar);
    return bar;
}

int32_t UI_scrollbarupdate(ScrollBar* bar)
{
    if (!bar) return 0;
    int32_t value = bar->value ? *bar->value : bar->minimum;
    if (value < bar->minimum) value = bar->minimum;
    if (value > bar->maximum) value = bar->maximum;
    if (bar->value) *bar->value = static_cast<int16_t>(value);
    int32_t range = bar->maximum - bar->minimum;
    // An empty range puts the thumb at the track start rather than dividing by zero. Value 5 of 0
    // to 10 gives 128, which places the thumb 50 along a track of 100.
    int32_t fraction = range == 0 ? 0 : DIV_sdiv((value - bar->minimum) * UI_BARSCALE, range);
    placethumb(bar, trackstart(bar) + DIV_sdiv(bar->tracklength * fraction, UI_BARSCALE));
    return 1;
}

void UI_scrollbardestroy(ScrollBar* bar)
{
    if (!bar) return;
    PointerContext* context = MOUSE_context();
    // The drag item lives inside the bar, so the context must let go of it before the memory is
    // freed.
    if (context && context->dragitem == &bar->drag) {
        context->drag = nullptr;
        context->dragitem = nullptr;
    }
    // Stretching overwrote the height in the prim's own item data; a later bar on this prim would
    // record the stretched height as the original.
    if (bar->flags & UI_BARSTRETCH) {
        if (uint8_t* item = firstitem(bar->thumb)) setitemword(item, PRM_ITEMHEIGHT, bar->thumbheight);
    }
    // The prim outlives the bar: its items must not call into a freed bar.
    for (SubPrim* sub : {bar->thumb, bar->track}) {
        for (uint32_t i = 0; sub->overrides && i < sub->itemcount; i++) {
            if (sub->overrides[i].value != reinterpret_cast<intptr_t>(bar)) continue;
            PrimOverride cleared;
            prmClearOverride(&cleared);
            prmSetOverride(sub, static_cast<int32_t>(i), &cleared);
        }
    }
    MEM_free(0, bar);
}

void UI_scrollbarsetrange(ScrollBar* bar, int16_t minimum, int16_t maximum)
{
    if (!bar) return;
    bar->minimum = minimum;
    // Limits of 3 and 1 collapse to 3 and 3. The flag below must be settled before the update,
    // because placethumb reads it to hide the thumb.
    bar->maximum = maximum > minimum ? maximum : minimum;
    if (maximum > minimum)
        bar->flags &= static_cast<uint16_t>(~UI_BARNORANGE);
    else
        bar->flags |= UI_BARNORANGE;
    UI_scrollbarupdate(bar);
}

void UI_scrollbaractivate(ScrollBar* bar, int32_t active)
{
    if (bar) bar->inactive = active ? 0 : 1;
}

void UI_scrollbarmove(ScrollBar* bar, int32_t dx, int32_t dy)
{
    if (!bar) return;
    bar->trackposition = pack(lowx(bar->trackposition) + dx, highy(bar->trackposition) + dy);
    bar->thumbposition = pack(lowx(bar->thumbposition) + dx, highy(bar->thumbposition) + dy);
    prmSetSubPrimPosition(PRM_instance(bar->prim), bar->track->reference, bar->trackposition);
    // Places the thumb from its value and the shifted trackposition, so it needs both stored
    // positions updated first.
    UI_scrollbarupdate(bar);
}
