// The pointer modes: every tick the mouse moves the pointer, and the current
// context's mode turns the pointer and the buttons into the mouse slot's
// controller mask; the steering stick.
#include "graphics/picture.h"
#include "input/device.h"
#include "input/mouseint.h"
#include "onfield/records/usercontrol.h"
#include "platform/divide.h"
#include "platform/report.h"

#include <algorithm>
#include <string>

constinit MouseModeHooks MOUSE_modehooks = {};

namespace {

using ModeRoutine = ControllerButtons (*)(PointerContext* context);
using PushRoutine = void (*)(PointerContext* context);

constexpr uint32_t MOUSE_BUTTON1BIT = 0x01; // in byte 4 of the readout's button section
constexpr uint32_t MOUSE_BUTTON2BIT = 0x02;
constexpr uint32_t MOUSE_BUTTONBYTE = CTRL_BUTTONBITS + 4;

bool pressed1(const PointerContext* c)
{
    return (c->events & MOUSE_B1PRESSED) == MOUSE_B1PRESSED;
}
bool pressed2(const PointerContext* c)
{
    return (c->events & MOUSE_B2PRESSED) == MOUSE_B2PRESSED;
}

int16_t clampaxis(int32_t value, int16_t low, int16_t high, uint8_t lowedge, uint8_t highedge, uint8_t* events)
{
    if (value < low) {
        *events |= lowedge;
        return low;
    }
    if (value > high) {
        *events |= highedge;
        return high;
    }
    return static_cast<int16_t>(value);
}

// The movement step and the clamp with its edge bits.
void move(PointerContext* c)
{
    int32_t x = c->x + (c->movex * c->speedx >> 8);
    int32_t y = c->y + (c->movey * c->speedy >> 8);
    if (x != c->x || y != c->y) c->moved |= 1;
    c->x = clampaxis(x, c->clipleft, c->clipright, MOUSE_EDGELEFT, MOUSE_EDGERIGHT, &c->events);
    c->y = clampaxis(y, c->cliptop, c->clipbottom, MOUSE_EDGETOP, MOUSE_EDGEBOTTOM, &c->events);
}

void recentre(PointerContext* c)
{
    c->x = c->refx;
    c->y = c->refy;
}

// The edges pushed against this tick, each putting its axis back.
ControllerButtons edgedirections(PointerContext* c)
{
    ControllerButtons mask = 0;
    if (c->events & MOUSE_EDGELEFT) mask |= CTRL_LEFT, c->x = c->refx;
    if (c->events & MOUSE_EDGERIGHT) mask |= CTRL_RIGHT, c->x = c->refx;
    if (c->events & MOUSE_EDGETOP) mask |= CTRL_UP, c->y = c->refy;
    if (c->events & MOUSE_EDGEBOTTOM) mask |= CTRL_DOWN, c->y = c->refy;
    return mask;
}

// Directions of the pointer's offset from its reference, with the stick bit.
ControllerButtons steer(const PointerContext* c)
{
    ControllerButtons mask = CTRL_MOUSESTICK;
    if (c->x > c->refx + MOUSE_DEADZONE) mask |= CTRL_RIGHT;
    if (c->x < c->refx - MOUSE_DEADZONE) mask |= CTRL_LEFT;
    if (c->y > c->refy + MOUSE_DEADZONE) mask |= CTRL_DOWN;
    if (c->y < c->refy - MOUSE_DEADZONE) mask |= CTRL_UP;
    return mask;
}

// Steering while button 2 is held, from where it went down.
ControllerButtons steerwithbutton2(PointerContext* c)
{
    if (c->events & MOUSE_B2CHANGED) recentre(c);
    return (c->events & MOUSE_B2DOWN) ? steer(c) : 0;
}

// The clip edges the pointer was last reported against, and in which context.
uint8_t reportededges = 0;
const PointerContext* reportedcontext = nullptr;

// One report line when the pointer comes against the clip's edges (not again
// while it stays there): where it was stopped and the directions its mode gave.
void reportedges(const PointerContext* c, ControllerButtons mask)
{
    uint8_t edges = c->events & (MOUSE_EDGELEFT | MOUSE_EDGERIGHT | MOUSE_EDGETOP | MOUSE_EDGEBOTTOM);
    if (edges == reportededges && c == reportedcontext) return;
    reportededges = edges;
    reportedcontext = c;
    if (!edges) return;
    std::string against, gives;
    const std::pair<uint8_t, const char*> sides[] = {
        {MOUSE_EDGELEFT, " left"}, {MOUSE_EDGERIGHT, " right"}, {MOUSE_EDGETOP, " top"}, {MOUSE_EDGEBOTTOM, " bottom"}};
    for (const auto& [bit, name] : sides)
        if (edges & bit) against += name;
    const std::pair<ControllerButtons, const char*> directions[] = {
        {CTRL_LEFT, " LEFT"}, {CTRL_RIGHT, " RIGHT"}, {CTRL_UP, " UP"}, {CTRL_DOWN, " DOWN"}};
    for (const auto& [bit, name] : directions)
        if (mask & bit) gives += name;
    // Where the pointer was stopped, before an edge mode put it back.
    int32_t x = (edges & MOUSE_EDGELEFT) ? c->clipleft : (edges & MOUSE_EDGERIGHT) ? c->clipright : c->x;
    int32_t y = (edges & MOUSE_EDGETOP) ? c->cliptop : (edges & MOUSE_EDGEBOTTOM) ? c->clipbottom : c->y;
    APP_report("MOUSE mode %d at %d,%d against%s gives%s\n", c->mode, x, y, against.c_str(),
               gives.empty() ? " nothing" : gives.c_str());
}

void fieldpopup()
{
    const MouseModeHooks& game = MOUSE_modehooks;
    if (game.editing && game.editing()) {
        if (game.editormenu) game.editormenu();
    } else if (game.controllerpopup) {
        game.controllerpopup(MOUSE_state.slot);
    }
}

ControllerButtons mode0(PointerContext* c)
{
    return pressed1(c) ? CTRL_PAUSE : 0;
}

ControllerButtons mode1(PointerContext* c)
{
    move(c);
    return (c->events & MOUSE_B2DOWN) ? CTRL_BUTTON4 : 0;
}

// The edge modes: pushed edges steer, and a press of each button gives a bit.
ControllerButtons edgemode(PointerContext* c, ControllerButtons onbutton1, ControllerButtons onbutton2)
{
    move(c);
    ControllerButtons mask = edgedirections(c);
    if (pressed1(c)) mask |= onbutton1;
    if (pressed2(c)) mask |= onbutton2;
    return mask;
}

ControllerButtons mode2(PointerContext* c)
{
    return edgemode(c, CTRL_PAUSE, CTRL_BUTTON2);
}

ControllerButtons mode3(PointerContext* c)
{
    return edgemode(c, CTRL_BUTTON2, CTRL_PAUSE);
}

ControllerButtons mode4(PointerContext* c)
{
    move(c);
    return (c->events & MOUSE_B2DOWN) ? CTRL_PAUSE : 0;
}

ControllerButtons mode5(PointerContext* c)
{
    move(c);
    ControllerButtons mask = steerwithbutton2(c);
    if (pressed1(c)) mask |= CTRL_BUTTON2;
    return mask;
}

ControllerButtons mode6(PointerContext* c)
{
    move(c);
    ControllerButtons mask = 0;
    if (MOUSE_modehooks.balldead && MOUSE_modehooks.balldead()) {
        mask = edgedirections(c);
        if (pressed2(c)) fieldpopup();
    } else if (MOUSE_modehooks.handsoff && MOUSE_modehooks.handsoff()) {
        if (c->events & MOUSE_B2DOWN) mask = CTRL_PAUSE;
    } else {
        mask = steerwithbutton2(c);
    }
    if (c->events & MOUSE_B1DOWN) mask |= CTRL_BUTTON2;
    return mask;
}

ControllerButtons mode7(PointerContext*)
{
    return 0;
}

ControllerButtons mode8(PointerContext* c)
{
    move(c);
    ControllerButtons mask = 0;
    if (pressed1(c)) {
        recentre(c);
        mask |= CTRL_BUTTON2;
    }
    mask |= steer(c);
    if (pressed2(c)) fieldpopup();
    return mask;
}

ControllerButtons mode10(PointerContext* c)
{
    return edgemode(c, CTRL_BUTTON2, CTRL_BUTTON3);
}

// The in-game helpers' steering: left and right are the stiff-arm actions of
// the mouse's button layout; any click ends it.
ControllerButtons mode11(PointerContext* c)
{
    move(c);
    if (pressed1(c) || pressed2(c)) {
        MOUSE_clearhotspots();
        MOUSE_popcontext(MOUSE_MODESTICK);
        return 0;
    }
    ControllerButtons mask = steer(c);
    static constexpr ButtonLayout NOLAYOUT = {};
    const ButtonLayout* layout =
        MOUSE_modehooks.buttonlayout ? MOUSE_modehooks.buttonlayout(MOUSE_state.slot) : &NOLAYOUT;
    if (mask & CTRL_LEFT) mask = (mask & ~CTRL_LEFT) | layout->actions[4];
    if (mask & CTRL_RIGHT) mask = (mask & ~CTRL_RIGHT) | layout->actions[5];
    return mask;
}

ControllerButtons mode12(PointerContext* c)
{
    move(c);
    if (pressed2(c) && MOUSE_modehooks.editormenu) MOUSE_modehooks.editormenu();
    return 0;
}

ControllerButtons mode13(PointerContext* c)
{
    move(c);
    ControllerButtons mask = 0;
    if (c->events & MOUSE_B2DOWN) {
        mask = steer(c) | CTRL_BUTTON6;
    } else {
        ControllerButtons edges = edgedirections(c);
        if (edges & CTRL_LEFT) mask |= CTRL_BUTTON1;
        if (edges & CTRL_RIGHT) mask |= CTRL_BUTTON2;
        if (edges & CTRL_UP) mask |= CTRL_BUTTON3;
        if (edges & CTRL_DOWN) mask |= CTRL_BUTTON4;
    }
    if (pressed1(c)) mask |= CTRL_PAUSE;
    return mask;
}

const ModeRoutine MODETICK[MOUSE_MODES] = {mode0, mode1, mode2, mode3,  mode4,  mode5,  mode6,
                                           mode7, mode8, mode3, mode10, mode11, mode12, mode13};

void hidecursor(PointerContext* c)
{
    c->flags &= static_cast<uint16_t>(~MOUSE_SHOWN);
}

void showcursor(PointerContext* c)
{
    c->flags |= MOUSE_SHOWN;
}

void nothing(PointerContext*) {}

void steeringbox(PointerContext* c)
{
    c->x = c->y = c->refx = c->refy = 0;
    c->clipleft = c->cliptop = -MOUSE_STEERBOX;
    c->clipright = c->clipbottom = MOUSE_STEERBOX;
    hidecursor(c);
}

void editorpush(PointerContext* c)
{
    mode12(c);
}

const PushRoutine MODEPUSH[MOUSE_MODES] = {hidecursor,  showcursor,  steeringbox, steeringbox, showcursor,
                                           steeringbox, steeringbox, nothing,     steeringbox, steeringbox,
                                           steeringbox, steeringbox, editorpush,  steeringbox};

// An unknown mode behaves as mode 7: nothing.
uint8_t modeindex(const PointerContext* c)
{
    return c->mode < MOUSE_MODES ? c->mode : MOUSE_MODEIDLE;
}

// One axis of the stick: the offset beyond the dead zone, scaled to 255 at
// the clip edge.
int32_t stickaxis(int32_t at, int32_t reference, int32_t low, int32_t high)
{
    int32_t value = 0;
    if (at > reference + MOUSE_DEADZONE) {
        int32_t from = reference + MOUSE_DEADZONE;
        value = DIV_sdiv((at - from) * 255, high - from);
    } else if (at < reference - MOUSE_DEADZONE) {
        int32_t from = reference - MOUSE_DEADZONE;
        value = DIV_sdiv((at - from) * 255, from - low);
    }
    return std::clamp(value, -255, 255);
}

} // namespace

ControllerButtons MOUSE_modetick(PointerContext* context)
{
    return MODETICK[modeindex(context)](context);
}

void MOUSE_modepush(PointerContext* context)
{
    MODEPUSH[modeindex(context)](context);
}

void MOUSE_setcontrollerslot(int32_t slot)
{
    MOUSE_state.slot = slot;
}

int32_t MOUSE_getcontrollerslot()
{
    return MOUSE_state.slot;
}

void MOUSE_update()
{
    MouseState& s = MOUSE_state;
    PointerContext* c = s.top;
    if (!c) return;
    uint8_t before = c->events & (MOUSE_B1DOWN | MOUSE_B2DOWN);
    c->events = 0;
    c->moved = 0;

    DeviceReadout readout;
    readout.kind = CTRL_KINDNONE;
    if ((c->flags & MOUSE_READ) && s.device >= 0) CTRL_devicestate(static_cast<uint32_t>(s.device), &readout);
    if (readout.kind != CTRL_KINDNONE) {
        if (s.slot >= 0) CTRL_setbuttons(static_cast<uint32_t>(s.slot), 0);
        c->movex = CTRL_dataword(readout.data, CTRL_MOUSEX);
        c->movey = CTRL_dataword(readout.data, CTRL_MOUSEY);
        uint8_t buttons = readout.data[MOUSE_BUTTONBYTE];
        if (buttons & MOUSE_BUTTON1BIT) c->events |= MOUSE_B1DOWN;
        if (buttons & MOUSE_BUTTON2BIT) c->events |= MOUSE_B2DOWN;
        c->events |= static_cast<uint8_t>(((c->events ^ before) & 3) << 2);
        ControllerButtons mask = MOUSE_modetick(c);
        if (s.slot >= 0) CTRL_setbuttons(static_cast<uint32_t>(s.slot), mask);
        // A mode may end its own context (a click ends the steering): only a
        // context still up has edges to report.
        if (s.top == c) reportedges(c, mask);
        // Mode 11 pops its own context on a click.
        if (s.top == c && (c->flags & MOUSE_WAKE) && (pressed1(c) || pressed2(c) || (c->moved & 1))) {
            c->flags &= static_cast<uint16_t>(~(MOUSE_SHOWN | MOUSE_READ | MOUSE_WAKE));
            c->flags |= MOUSE_SHOWN | MOUSE_READ;
        }
    }

    c = s.top;
    if (!s.loaded || !c) return;
    if (c->flags & MOUSE_SHOWN) {
        MOUSE_showcursor(c);
    } else if (c->cursor) {
        PIC_hide(c->cursor);
    }
}

void MOUSE_stickpos(int32_t* x, int32_t* y)
{
    *x = 0;
    *y = 0;
    const PointerContext* c = MOUSE_state.top;
    int32_t slot = MOUSE_state.slot;
    if (!c || slot < 0 || !(CTRL_getbuttons(slot) & CTRL_MOUSESTICK)) return;
    *x = stickaxis(c->x, c->refx, c->clipleft, c->clipright);
    *y = stickaxis(c->y, c->refy, c->cliptop, c->clipbottom);
}
