// Controllers and joysticks: each one plugged in becomes a gamepad or joystick
// device of the input machine, with its product name, axes, buttons and hat;
// unplugged, its device reads as unplugged until it comes back.
#include "host/inputmachine.h"
#include "host/sdl/sdl_internal.h"
#include "host/video.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Links an open SDL device to its device in the input machine. pads_add opens it and files it in
// g_pads, SDLWIN_padevent finds it there and passes its axes, buttons and hat on, and pads_remove
// unplugs and closes it. Whether controller is set decides which kind of SDL event counts and
// which close call is right.
struct Pad {
    int device = -1; // in the input machine
    // For a game controller this is borrowed from the controller handle and must not be closed on
    // its own.
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr; // set for a game controller
    uint8_t dpad = 0;                         // held directions: up 1, right 2, down 4, left 8
};

// Keyed by SDL's instance id, which stays the same while a device is connected; the device index
// can shift when others come and go.
std::map<SDL_JoystickID, Pad> g_pads;

// A game controller's axes and buttons in the order the game sees them.
constexpr HostInputAxis kControllerAxes[SDL_CONTROLLER_AXIS_MAX] = {
    HOST_AXIS_X, HOST_AXIS_Y, HOST_AXIS_Z, HOST_AXIS_RZ, HOST_AXIS_SLIDER0, HOST_AXIS_SLIDER1,
};
// The place in this list is the button number the game sees: A is 0, GUIDE is 10. The D-pad's
// buttons are left out because pads_dpad turns them into the hat.
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
};
constexpr uint32_t kControllerButtonCount = sizeof kControllerButtons / sizeof kControllerButtons[0];

// Multiplies before dividing, since the integer division alone would make 0 of anything short of
// full deflection. SDL's range reaches -32768 but only +32767, and the clamp keeps that extra step
// within -HOST_AXIS_FULL.
int32_t pads_deflection(int value)
{
    return std::clamp(value * HOST_AXIS_FULL / SDL_JOYSTICK_AXIS_MAX, -HOST_AXIS_FULL, HOST_AXIS_FULL);
}

// Hundredths of a degree clockwise from up.
uint32_t pads_pov(uint8_t hat)
{
    // The diagonals are sums of SDL's direction bits: up 1 and right 2 make SDL_HAT_RIGHTUP, 4500.
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    // Besides 0, this takes opposite directions held together: up and down make 5, which reads as
    // centred.
    default:
        return HOST_POV_CENTRED;
    }
}

// The id of a device: its kind of hardware, and a count for twins.
std::string pads_id(SDL_Joystick* joystick)
{
    // 32 hex digits and the terminating zero.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    std::string base = std::string("sdl-") + guid;
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    // The first device of a kind gets the bare id, the next one "-2", then "-3".
    for (int twin = 1;; ++twin) {
        std::string id = twin == 1 ? base : base + "-" + std::to_string(twin);
        // Only attached devices block an id, so one whose device is no longer attached can be
        // given out again.
        bool taken = std::any_of(devices.begin(), devices.end(),
                                 [&id](const HostInputDeviceSpec& d) { return d.id == id && d.attached; });
        if (!taken) return id;
    }
}

// Asked only for devices SDL does not open as game controllers. Unknown types, the virtual test
// sticks among them, count as traditional joysticks.
uint8_t pads_subtype(SDL_Joystick* joystick)
{
    switch (SDL_JoystickGetType(joystick)) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
        return HOST_DIDEVTYPEJOYSTICK_GAMEPAD;
    case SDL_JOYSTICK_TYPE_WHEEL:
        return HOST_DIDEVTYPEJOYSTICK_WHEEL;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE:
        return HOST_DIDEVTYPEJOYSTICK_FLIGHTSTICK;
    default:
        return HOST_DIDEVTYPEJOYSTICK_TRADITIONAL;
    }
}

// The index is SDL's device index from the added event, not an instance id. When opening fails
// nothing is filed, and later events of that device find no pad.
void pads_add(int index)
{
    Pad pad;
    HostInputDeviceSpec wanted;
    if (SDL_IsGameController(index)) {
        pad.controller = SDL_GameControllerOpen(index);
        if (!pad.controller) return;
        pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
        HOST_inputspec("gamepad", "", &wanted);
        // One bit for each axis in kControllerAxes replaces whatever the spec had.
        wanted.axes = 0;
        for (HostInputAxis axis : kControllerAxes)
            wanted.axes |= 1u << axis;
        wanted.buttons = kControllerButtonCount;
        wanted.povs = 1;
        if (const char* name = SDL_GameControllerName(pad.controller)) wanted.product = name;
    } else {
        pad.joystick = SDL_JoystickOpen(index);
        if (!pad.joystick) return;
        HOST_inputspec("joystick", "", &wanted);
        wanted.subtype = pads_subtype(pad.joystick);
        int axes = std::clamp(SDL_JoystickNumAxes(pad.joystick), 0, static_cast<int>(HOST_AXES));
        // The lowest bits, one for each axis: 2 axes give 3. SDL's axis number is used directly as
        // the HostInputAxis when motion arrives.
        wanted.axes = (1u << axes) - 1;
        wanted.buttons = static_cast<uint32_t>(std::clamp(SDL_JoystickNumButtons(pad.joystick), 0, 32));
        wanted.povs = SDL_JoystickNumHats(pad.joystick) > 0 ? 1 : 0;
        if (const char* name = SDL_JoystickName(pad.joystick)) wanted.product = name;
    }
    if (wanted.product.size() > 259) wanted.product.resize(259);
    // Must come before HOST_inputattach, or the search would meet this very device and take it for
    // a twin.
    wanted.id = pads_id(pad.joystick);
    wanted.forcefeedback = SDL_JoystickHasRumble(pad.joystick) == SDL_TRUE;
    pad.device = HOST_inputattach(wanted);
    g_pads[SDL_JoystickInstanceID(pad.joystick)] = pad;
}

// An id that was never filed, because opening failed, is ignored.
void pads_remove(SDL_JoystickID id)
{
    auto found = g_pads.find(id);
    if (found == g_pads.end()) return;
    HOST_inputplug(found->second.device, false);
    // Closing a controller also lets go of the joystick beneath it, so just one of the two is
    // closed.
    if (found->second.controller)
        SDL_GameControllerClose(found->second.controller);
    else
        SDL_JoystickClose(found->second.joystick);
    g_pads.erase(found);
}

// SDL reports the D-pad as separate buttons, so the held ones are gathered in pad.dpad. With up
// held (1), pressing right gives 3 and 4500; letting go of up leaves 2 and 9000.
void pads_dpad(Pad& pad, uint8_t button, bool down)
{
    // Anything but up, right and down counts as left, so the caller must pass D-pad buttons only.
    uint8_t bit = button == SDL_CONTROLLER_BUTTON_DPAD_UP      ? SDL_HAT_UP
                  : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? SDL_HAT_RIGHT
                  : button == SDL_CONTROLLER_BUTTON_DPAD_DOWN  ? SDL_HAT_DOWN
                                                               : SDL_HAT_LEFT;
    pad.dpad = static_cast<uint8_t>(down ? pad.dpad | bit : pad.dpad & ~bit);
    HOST_inputpov(pad.device, pads_pov(pad.dpad));
}

// The pad an event of that kind belongs to: a controller's events come as
// controller events, a joystick's as joystick events.
Pad* pads_of(SDL_JoystickID id, bool controllerevent)
{
    auto found = g_pads.find(id);
    // SDL sends joystick events for an open controller too; dropping the kind that does not match
    // keeps each input from being reported twice.
    if (found == g_pads.end() || (found->second.controller != nullptr) != controllerevent) return nullptr;
    return &found->second;
}

} // namespace

// True means the event is a device's, even when no pad wanted it; false leaves it to the caller.
bool SDLWIN_padevent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
        // Here "which" is a device index; in the removed event below it is an instance id.
        pads_add(event.jdevice.which);
        return true;
    case SDL_JOYDEVICEREMOVED:
        pads_remove(event.jdevice.which);
        return true;
    case SDL_JOYAXISMOTION:
        // Axes past HOST_AXES are dropped, as pads_add did not announce them.
        if (Pad* pad = pads_of(event.jaxis.which, false); pad && event.jaxis.axis < HOST_AXES)
            HOST_inputaxis(pad->device, static_cast<HostInputAxis>(event.jaxis.axis),
                           pads_deflection(event.jaxis.value));
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (Pad* pad = pads_of(event.jbutton.which, false))
            HOST_inputbutton(pad->device, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        return true;
    case SDL_JOYHATMOTION:
        // The device has at most one hat, so only SDL's first is passed on.
        if (Pad* pad = pads_of(event.jhat.which, false); pad && event.jhat.hat == 0)
            HOST_inputpov(pad->device, pads_pov(event.jhat.value));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // The bound is checked before the number indexes kControllerAxes.
        if (Pad* pad = pads_of(event.caxis.which, true); pad && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
            HOST_inputaxis(pad->device, kControllerAxes[event.caxis.axis], pads_deflection(event.caxis.value));
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = pads_of(event.cbutton.which, true);
        if (!pad) return true;
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        uint8_t button = event.cbutton.button;
        // SDL numbers the four D-pad buttons in a row, from UP to RIGHT, so a range test finds
        // them.
        if (button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            pads_dpad(*pad, button, down);
            return true;
        }
        // A button missing from the list changes nothing.
        for (uint32_t i = 0; i < kControllerButtonCount; ++i)
            if (kControllerButtons[i] == button) HOST_inputbutton(pad->device, i, down);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true; // seen as joystick devices already
    default:
        return false;
    }
}

void SDLWIN_padsclose()
{
    // pads_remove erases the entry, so the loop starts from the beginning again instead of keeping
    // an iterator. HOST_videoclose runs this before SDL's subsystems are let go.
    while (!g_pads.empty())
        pads_remove(g_pads.begin()->first);
}

// ---- tests: virtual joysticks -------------------------------------------------------

int HOST_videoattachstick(int axes, int buttons, int hats)
{
    // Attaching only makes SDL announce the stick; it becomes a device once its added event
    // reaches SDLWIN_padevent.
    if (!HOST_videorunning()) return -1;
    return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
}

bool HOST_videodetachstick(int index)
{
    return HOST_videorunning() && SDL_JoystickDetachVirtual(index) == 0;
}

bool HOST_videosetstick(int index, char what, int which, int value)
{
    if (!HOST_videorunning()) return false;
    // Finds the stick only after pads_add has opened it, so events must be pumped between
    // attaching and the first call here.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    if (!joystick) return false;
    switch (what) {
    case 'a':
        return SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(value)) == 0;
    case 'b':
        return SDL_JoystickSetVirtualButton(joystick, which, static_cast<Uint8>(value)) == 0;
    case 'h':
        return SDL_JoystickSetVirtualHat(joystick, which, static_cast<Uint8>(value)) == 0;
    default:
        return false;
    }
}
