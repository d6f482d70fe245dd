// The 2D display's frame: lock and unlock of the drawing surface, clear,
// flip, and the recovery of lost surfaces.
#include "graphics/win2d.h"
#include "platform/app.h"

namespace {

// With the back buffer in video memory drawing goes into the system-memory
// frame buffer, which the flip copies over; otherwise straight into the back
// buffer.
HostDDSurface* WIN_drawsurface()
{
    return WIN_mode.backvideo ? WIN_objects.framebuffer3 : WIN_objects.backbuffer;
}

bool WIN_lost(HostResult result)
{
    return result == HOST_DDERR_SURFACELOST;
}

// One pass over the surfaces: the number of failures (a missing surface
// counts two).
uint32_t WIN_restorepass()
{
    const WinObjects& o = WIN_objects;
    if (!o.primary3 || !o.backbuffer || !o.framebuffer3) return 2;
    for (HostDDSurface* surface : {o.primary3, o.backbuffer, o.framebuffer3}) {
        if (!WIN_lost(HOST_surfaceislost(surface))) continue;
        if (HOST_failed(HOST_surfacerestore(surface))) return 1;
    }
    return 0;
}

} // namespace

void winRestore()
{
    uint32_t passes = 0;
    for (;;) {
        uint32_t failures = WIN_restorepass();
        if (failures == 0) return;
        if (failures > 1 && winSetMode(WIN_mode.width, WIN_mode.height, WIN_mode.depth)) return;
        if (AppState == APP_INACTIVE) {
            // Another program has the screen: wait, without spinning, until
            // the program is active again.
            APP_waitactive();
            continue;
        }
        if (++passes >= WIN_RESTOREPASSES) {
            APP_fatal("winRestore()\n\nThe display surfaces cannot be restored.\n");
            return;
        }
    }
}

uint32_t winLock()
{
    HostDDSurface* surface = WIN_drawsurface();
    if (!surface) return 0;
    for (uint32_t tries = 0; tries < WIN_RESTOREPASSES; ++tries) {
        HostDDSurfaceDesc desc;
        HostResult result = HOST_surfacelock(surface, nullptr, &desc, HOST_DDLOCK_WAIT);
        if (result == HOST_DD_OK) {
            WIN_lock.pixels = static_cast<uint8_t*>(desc.surface);
            WIN_lock.pitch = desc.pitch;
            return 1;
        }
        if (!WIN_lost(result)) return 0;
        winRestore();
        surface = WIN_drawsurface();
    }
    return 0;
}

uint32_t winUnlock()
{
    HostDDSurface* surface = WIN_drawsurface();
    if (!surface) return 0;
    HostResult result = HOST_surfaceunlock(surface, nullptr);
    if (result == HOST_DD_OK || result == HOST_DDERR_NOTLOCKED) return 1;
    if (WIN_lost(result)) {
        winRestore();
        APP_fatal("winUnlock()\n\nError, locked surface lost?\n");
    }
    return 0;
}

uint32_t winClear(uint32_t colour)
{
    HostDDSurface* surface = WIN_drawsurface();
    if (!surface) return 0;
    HostRect rect{0, 0, static_cast<int32_t>(WIN_mode.width), static_cast<int32_t>(WIN_mode.height)};
    HostDDBltFX fx;
    fx.fillcolor = colour;
    HostResult result = HOST_surfaceblt(surface, &rect, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx);
    if (result == HOST_DD_OK) return 1;
    if (WIN_lost(result)) winRestore();
    return 0;
}

HostResult winFlip()
{
    const WinObjects& o = WIN_objects;
    if (!o.primary3) return HOST_DDERR_INVALIDOBJECT;
    if (WIN_mode.backvideo) {
        HostRect rect{0, 0, static_cast<int32_t>(WIN_mode.width), static_cast<int32_t>(WIN_mode.height)};
        if (WIN_lost(HOST_surfacebltfast(o.backbuffer, 0, 0, o.framebuffer3, &rect, 0))) winRestore();
    }
    HostResult result = HOST_surfaceflip(WIN_objects.primary3, nullptr, HOST_DDFLIP_WAIT);
    if (WIN_lost(result)) winRestore();
    return result;
}
