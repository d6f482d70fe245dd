// The Direct3D back end's device and mode lists: every display mode that a
// taken DirectDraw device offers, once, with the device it belongs to; the
// preferred device named in the registry is honoured.
#include "graphics/d3dint.h"
#include "host/registry.h"
#include "platform/bytes.h"
#include "platform/heap.h"

#include <cstring>

DisplayModeNode* D3D_modes = nullptr;

namespace {

// Set while the devices are enumerated again because the preferred one is
// not in the machine.
bool D3D_ignorepreferred = false;

// What D3D_enummode learns of the device that reports its modes.
struct ModeContext {
    const HostGuid* guid;
    HostDDCaps hardware;
    HostDDCaps emulation;
    DisplayModeNode** head;
};

// A device whose driver differs from the registry's preferred one is left out.
bool D3D_skipdevice(const char* driver)
{
    if (D3D_ignorepreferred) return false;
    HostRegKey key = 0;
    if (HOST_regopenkey(HOST_HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvak\\Pigskin", 0, HOST_KEY_READ, &key) !=
        HOST_ERROR_SUCCESS)
        return false;
    char value[256] = {};
    uint32_t size = sizeof value;
    bool skip = false;
    if (HOST_regqueryvalue(key, "3D_DEVICE", nullptr, reinterpret_cast<uint8_t*>(value), &size) == HOST_ERROR_SUCCESS) {
        value[sizeof value - 1] = 0;
        skip = value[0] && !BYTES_iequal(value, driver);
    }
    HOST_regclosekey(key);
    return skip;
}

void D3D_fillnode(DisplayModeNode* node, const ModeContext* context)
{
    node->hardware3d = context->hardware.caps & HOST_DDCAPS_3D ? 1 : 0;
    node->depth16 = HOST_DDBD_16 & (context->hardware.zbufferdepths | context->emulation.zbufferdepths);
    if (context->guid) {
        node->guidcopy = *context->guid;
        node->guid = &node->guidcopy;
    } else {
        node->guidcopy = HostGuid{};
        node->guid = nullptr;
    }
}

bool D3D_enummode(const HostDDSurfaceDesc* mode, void* data)
{
    auto* context = static_cast<ModeContext*>(data);
    for (DisplayModeNode* node = *context->head; node; node = node->next) {
        if (node->width != mode->width || node->height != mode->height || node->depth != mode->format.bits) continue;
        // A mode belongs to the last device with 3D hardware that offers it.
        if (context->hardware.caps & HOST_DDCAPS_3D) D3D_fillnode(node, context);
        return true;
    }
    auto* node = static_cast<DisplayModeNode*>(MEM_alloc(0, sizeof(DisplayModeNode)));
    if (!node) return true;
    node->width = mode->width;
    node->height = mode->height;
    node->depth = mode->format.bits;
    D3D_fillnode(node, context);
    node->next = *context->head;
    *context->head = node;
    return true;
}

bool D3D_enumdevice(const HostGuid* guid, const char*, const char* driver, void* head)
{
    if (std::strcmp(driver, "display") != 0) D3D_flags.secondary = 1;
    if (D3D_skipdevice(driver)) return true;
    HostDirectDraw* dd = nullptr;
    D3D_lastresult = HOST_ddcreate(guid, &dd, nullptr);
    if (HOST_failed(D3D_lastresult)) return true;
    // The object answers for its second interface with another reference.
    HostDirectDraw* dd2 = dd;
    HOST_dxaddref(dd2);
    ModeContext context = {guid, {}, {}, static_cast<DisplayModeNode**>(head)};
    D3D_lastresult = HOST_ddgetcaps(dd2, &context.hardware, &context.emulation);
    if (!HOST_failed(D3D_lastresult)) {
        HostDDSurfaceDesc filter;
        filter.flags = HOST_DDSD_CAPS | HOST_DDSD_ZBUFFERBITDEPTH;
        filter.zbufferdepth = HOST_DDBD_16;
        filter.caps = HOST_DDSCAPS_ZBUFFER;
        D3D_lastresult = HOST_ddenumdisplaymodes(dd2, HOST_DDEDM_STANDARDVGAMODES, &filter, &context, D3D_enummode);
    }
    DISP_comrelease(&dd2);
    DISP_comrelease(&dd);
    return true;
}

} // namespace

void D3D_freemodes()
{
    while (D3D_modes) {
        DisplayModeNode* next = D3D_modes->next;
        MEM_free(0, D3D_modes);
        D3D_modes = next;
    }
}

DisplayModeNode* D3D_modelist()
{
    return D3D_modes;
}

uint32_t D3D_open()
{
    if (D3D_flags.enumerated) {
        uint32_t released = D3D_flags.open ? D3D_release() : 1;
        D3D_freemodes();
        D3D_flags.enumerated = 0;
        if (!released) return 0;
    }
    D3D_lastresult = HOST_ddenumerate(D3D_enumdevice, &D3D_modes);
    if (!HOST_failed(D3D_lastresult) && !D3D_modes) {
        // A preferred device that is not there leaves every device out; the
        // game then runs on what the machine has.
        D3D_ignorepreferred = true;
        D3D_lastresult = HOST_ddenumerate(D3D_enumdevice, &D3D_modes);
        D3D_ignorepreferred = false;
    }
    if (HOST_failed(D3D_lastresult)) {
        if (D3D_flags.open) D3D_release();
        D3D_freemodes();
        D3D_flags.enumerated = 0;
        return 0;
    }
    D3D_flags.enumerated = 1;
    return 1;
}

uint32_t D3D_close()
{
    uint32_t result = D3D_flags.open ? D3D_release() : 1;
    D3D_freemodes();
    D3D_flags.enumerated = 0;
    return result;
}

uint32_t D3D_modeavailable(uint32_t width, uint32_t height, uint32_t depth)
{
    DeviceRequest request = {nullptr, D3D_FULLSCREEN | D3D_ZBUFFER, 2, width, height, depth};
    return D3D_modeinlist(&request);
}

uint32_t D3D_modeinlist(const DeviceRequest* request)
{
    for (const DisplayModeNode* node = D3D_modes; node; node = node->next)
        if (node->width == request->width && node->height == request->height && node->depth == request->depth)
            return node->depth16 ? 1 : 0;
    return 0;
}
