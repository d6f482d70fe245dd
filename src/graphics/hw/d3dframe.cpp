// The Direct3D back end's frame: clears, the triangles, the present with its
// recovery from lost surfaces, snapshots, and the display-ops table.
#include "graphics/d3dint.h"
#include "graphics/d3dtex.h"
#include "graphics/display.h"
#include "graphics/snapshot.h"
#include "host/clock.h"
#include "platform/app.h"

#include <atomic>
#include <cstring>

// Carries a frame from clear to screen on DirectDraw surfaces: fills, vertex adjustment and
// drawing, then the present. D3D_present ends the current scene, shows the back buffer and opens
// the next scene, so drawing between presents falls inside a scene. The texture page, the texture
// scales and the pixel offset are read from D3D_flags, where the render-state code puts them.
// Failures of host calls are left in D3D_lastresult, which the next call overwrites.
bool DISP_refusestart = false;

namespace {

// Written by the window thread, taken by the next present.
char D3D_snapshotname[SNAP_NAMECHARS] = {};
// Raised after the name is written and cleared by the exchange in D3D_present, so two requests
// before one present give a single snapshot under the later name.
std::atomic<bool> D3D_snapshotpending{false};

uint32_t D3D_openops()
{
    // A test switch: a machine without a usable 3D device.
    if (DISP_refusestart) return 0;
    return D3D_open();
}

uint32_t D3D_releasetextures()
{
    return TEX_shutdown();
}

// Entries match the members of DisplayOps by position, so their order must follow that type.
const DisplayOps D3D_ops = {
    D3D_openops, D3D_close,    D3D_starttextures, D3D_releasetextures, D3D_modeavailable, D3D_setmode,
    D3D_release, D3D_setstate, D3D_clear,         D3D_present,         D3D_snapshot,      D3D_drawtriangles,
};

// One flip of the chain, or the copy of the back buffer onto the screen.
HostResult D3D_show()
{
    if (D3D_flags.flipping) return HOST_surfaceflip(D3D_objects.primary, nullptr, HOST_DDFLIP_WAIT);
    return HOST_surfaceblt(D3D_objects.primary, nullptr, D3D_objects.backbuffer, nullptr, HOST_DDBLT_WAIT, nullptr);
}

// Restores one surface when it is lost; false when a restore failed.
bool D3D_restoresurface(HostDDSurface* surface)
{
    // A null surface counts as restored, so D3D_restore can pass a depth buffer that was never
    // created.
    if (!surface || HOST_surfaceislost(surface) != HOST_DDERR_SURFACELOST) return true;
    D3D_lastresult = HOST_surfacerestore(surface);
    return !HOST_failed(D3D_lastresult);
}

} // namespace

const DisplayOps* D3D_displayops()
{
    return &D3D_ops;
}

uint32_t D3D_starttextures()
{
    return TEX_init(TEX_RESIDENTBUDGET);
}

// The pixel must already be in the back buffer's own format; D3D_clear converts it first.
uint32_t D3D_colourfill(uint32_t pixel)
{
    HostDDBltFX fx;
    fx.fillcolor = pixel;
    D3D_lastresult =
        HOST_surfaceblt(D3D_objects.backbuffer, nullptr, nullptr, nullptr, HOST_DDBLT_WAIT | HOST_DDBLT_COLORFILL, &fx);
    return HOST_failed(D3D_lastresult) ? 0 : 1;
}

uint32_t D3D_depthfill()
{
    HostDDBltFX fx;
    // All ones is the farthest depth, so anything drawn next passes a less-than compare.
    fx.filldepth = 0xFFFFFFFFu;
    D3D_lastresult = HOST_surfaceblt(D3D_objects.zbuffer, nullptr, nullptr, nullptr,
                                     HOST_DDBLT_WAIT | HOST_DDBLT_DEPTHFILL | HOST_DDBLT_ASYNC, &fx);
    return HOST_failed(D3D_lastresult) ? 0 : 1;
}

// Gives 0 only while the device is closed; a failed fill shows in D3D_lastresult and not in the
// result.
uint32_t D3D_clear(uint32_t colour, uint32_t flags)
{
    if (!D3D_flags.open) return 0;
    if ((flags & RENDER_CLEAR_DEPTH) && D3D_flags.zbuffer) D3D_depthfill();
    if (flags & RENDER_CLEAR_COLOUR) {
        PixelFormat argb = {};
        IMG_parseformat(&argb, "a8 r8 g8 b8");
        uint32_t pixel = 0;
        // The colour is converted as a row of one pixel: on a 5-6-5 back buffer, opaque red
        // 0xFFFF0000 becomes 0xF800.
        IMG_convertrow(&colour, &argb, &pixel, &D3D_backformat, 1);
        D3D_colourfill(pixel);
    }
    return 1;
}

// Works in place on the caller's array, so the same vertices passed twice are scaled and shifted
// twice. The count is in triangles; with an offset of 0.5, x = 10 becomes 9.5.
void D3D_adjustvertices(ScreenVertex* vertices, uint32_t count)
{
    for (uint32_t i = 0; i < 3 * count; i++) {
        ScreenVertex& v = vertices[i];
        v.specular = 0;
        v.u *= D3D_flags.uscale;
        v.v *= D3D_flags.vscale;
        v.x -= D3D_flags.offset;
        v.y -= D3D_flags.offset;
    }
}

uint32_t D3D_drawtriangles(ScreenVertex* vertices, uint32_t count)
{
    if (!D3D_flags.open) return 0;
    D3D_adjustvertices(vertices, count);
    if (D3D_flags.page != RENDER_NOTEXTURE) TEX_bindpage(D3D_flags.page);
    // ScreenVertex and the host's TL vertex hold the same 32 bytes; they are
    // copied in whole triangles rather than aliased.
    constexpr uint32_t CHUNK = 255;
    HostTLVertex tl[CHUNK];
    uint32_t total = 3 * count;
    // 255 is a multiple of 3, so no triangle is split between two calls: 100 triangles are 300
    // vertices, sent as 255 and then 45.
    for (uint32_t first = 0; first < total; first += CHUNK) {
        uint32_t n = total - first < CHUNK ? total - first : CHUNK;
        std::memcpy(tl, vertices + first, n * sizeof(HostTLVertex));
        D3D_lastresult =
            HOST_d3ddrawprimitive(D3D_objects.device, HOST_D3DPT_TRIANGLELIST, HOST_D3DVT_TLVERTEX, tl, n, 0);
    }
    return 1;
}

uint32_t D3D_restore()
{
    bool ok = D3D_restoresurface(D3D_objects.primary);
    // In a flipping chain the back buffer is restored along with the primary. The call stands left
    // of && so that an earlier failure does not stop the remaining surfaces from being tried.
    if (!D3D_flags.flipping) ok = D3D_restoresurface(D3D_objects.backbuffer) && ok;
    ok = D3D_restoresurface(D3D_objects.zbuffer) && ok;
    return ok ? 1 : 0;
}

uint32_t D3D_present()
{
    if (!D3D_flags.open) return 0;
    if (D3D_flags.inscene) {
        D3D_lastresult = HOST_d3dendscene(D3D_objects.device);
        D3D_flags.inscene = 0;
    }
    // The snapshot comes after the scene has ended and before the flip, while the back buffer
    // still holds the finished frame.
    if (D3D_snapshotpending.exchange(false)) {
        char name[SNAP_NAMECHARS];
        std::memcpy(name, D3D_snapshotname, sizeof name);
        name[sizeof name - 1] = 0;
        D3D_snapshot(name);
    }
    // Busy surfaces and failing calls are tried a bounded number of times; a
    // surface that stays lost while the program is active cannot be shown.
    uint32_t lostcount = 0;
    for (uint32_t tries = 0; tries < D3D_PRESENTTRIES; tries++) {
        D3D_lastresult = D3D_show();
        if (D3D_lastresult == HOST_DD_OK) break;
        if (D3D_lastresult == HOST_DDERR_SURFACEBUSY || D3D_lastresult == HOST_DDERR_WASSTILLDRAWING) {
            HOST_sleep(0);
            continue;
        }
        // Other errors go straight to the next try, each using up one of D3D_PRESENTTRIES.
        if (D3D_lastresult != HOST_DDERR_SURFACELOST) continue;
        D3D_restore();
        // An inactive program gives up on this frame without counting the loss towards the fatal
        // limit.
        if (AppState.load() == APP_INACTIVE) break;
        if (++lostcount >= D3D_RESTORETRIES) {
            APP_fatal("D3D_present - the display surfaces are lost and cannot be restored.\n");
            break;
        }
    }
    // The next scene opens even when the frame could not be shown, as the coming draw calls need
    // one.
    D3D_lastresult = HOST_d3dbeginscene(D3D_objects.device);
    D3D_flags.inscene = 1;
    return 1;
}

// On true the surface stays locked and the image points straight into it, so the caller must call
// D3D_unlockback and not use the pixels afterwards. On false no lock is left behind.
bool D3D_lockback(ImageDesc* image, HostDDSurfaceDesc* desc)
{
    if (!D3D_objects.backbuffer) return false;
    D3D_lastresult = HOST_surfacelock(D3D_objects.backbuffer, nullptr, desc, HOST_DDLOCK_WAIT | HOST_DDLOCK_READONLY);
    if (HOST_failed(D3D_lastresult)) return false;
    if (!(desc->format.flags & HOST_DDPF_RGB) || !D3D_backformat.bits) {
        D3D_unlockback(desc);
        return false;
    }
    image->width = desc->width;
    image->height = desc->height;
    image->pitch = desc->pitch;
    image->format = &D3D_backformat;
    image->pixels = desc->surface;
    return true;
}

void D3D_unlockback(const HostDDSurfaceDesc* desc)
{
    D3D_lastresult = HOST_surfaceunlock(D3D_objects.backbuffer, desc->surface);
}

uint32_t D3D_snapshot(const char* name)
{
    ImageDesc image;
    HostDDSurfaceDesc desc;
    if (!name || !D3D_lockback(&image, &desc)) return 0;
    uint32_t result = SNAP_writetga(&image, name);
    D3D_unlockback(&desc);
    return result;
}

void D3D_requestsnapshot(const char* name)
{
    if (!name) return;
    std::strncpy(D3D_snapshotname, name, sizeof D3D_snapshotname - 1);
    D3D_snapshotname[sizeof D3D_snapshotname - 1] = 0;
    D3D_snapshotpending = true;
}

// Gives 0 both when the interface is absent and when the query fails.
uint32_t D3D_texmemory()
{
    if (!D3D_objects.directdraw2) return 0;
    uint32_t total = 0;
    D3D_lastresult = HOST_ddgetavailablevidmem(D3D_objects.directdraw2, HOST_DDSCAPS_TEXTURE, &total, nullptr);
    return HOST_failed(D3D_lastresult) ? 0 : total;
}
