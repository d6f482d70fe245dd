// Surfaces of the DirectDraw stand-in: creation (a primary surface alone or
// as a flip chain with back buffers, off-screen plain surfaces, Z-buffers,
// textures and mip-map chains), attachment, lock and unlock with pitch and
// pixel format, colour and depth fills, copies, flips to the frame sink, and
// the loss and restoration of surfaces.
#pragma once

#include "host/ddraw.h"

#include <cstdint>

// Creates what desc describes (HOST_DDSD_CAPS is required):
// - HOST_DDSCAPS_PRIMARYSURFACE: the screen in the current display mode; with
//   HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX and a back-buffer count (1..3, the
//   exclusive level needed) a flip chain whose back buffers are attached;
// - HOST_DDSCAPS_ZBUFFER: a Z-buffer of desc's size and Z-buffer depth (16);
// - any other: width x height in desc's pixel format (the display's when
//   none is given); HOST_DDSCAPS_MIPMAP | HOST_DDSCAPS_COMPLEX with a mip-map
//   count makes a chain of halving levels, each attached to the one before.
// Memory: HOST_DDSCAPS_SYSTEMMEMORY or HOST_DDSCAPS_VIDEOMEMORY as asked, else
// video memory while it lasts; the surface's caps then tell which it got.
// Textures in video memory need a texture format of the device.
HostResult HOST_ddcreatesurface(HostDirectDraw* dd, const HostDDSurfaceDesc* desc, HostDDSurface** out, void* outer);

// The surface attached to this one whose caps include all of caps (the back
// buffer of a flip chain, a Z-buffer, the next mip-map level), with a new
// reference; HOST_DDERR_NOTFOUND when there is none.
HostResult HOST_surfacegetattached(HostDDSurface* surface, uint32_t caps, HostDDSurface** out);
// Attaches a Z-buffer to a surface; the surface holds a reference to it.
HostResult HOST_surfaceaddattached(HostDDSurface* surface, HostDDSurface* attached);

HostResult HOST_surfacegetdesc(HostDDSurface* surface, HostDDSurfaceDesc* out);
HostResult HOST_surfacegetcaps(HostDDSurface* surface, uint32_t* caps);
HostResult HOST_surfacegetpixelformat(HostDDSurface* surface, HostDDPixelFormat* out);
// Points a system-memory surface at the caller's memory (HOST_DDSD_LPSURFACE
// with HOST_DDSD_PITCH, and optionally a new width, height and pixel format);
// a null memory pointer gives the surface memory of its own again.  The
// caller keeps its memory alive while the surface uses it.
HostResult HOST_surfacesetdesc(HostDDSurface* surface, const HostDDSurfaceDesc* desc, uint32_t flags);

constexpr uint32_t HOST_DDLOCK_WAIT = 0x1;
constexpr uint32_t HOST_DDLOCK_READONLY = 0x10;
constexpr uint32_t HOST_DDLOCK_WRITEONLY = 0x20;
constexpr uint32_t HOST_DDLOCK_NOSYSLOCK = 0x800;

// Locks the whole surface (rect null) or a rectangle: out gets the size, the
// pitch, the pixel format and the address of the rectangle's first pixel.  A
// locked surface cannot be locked again, blitted, flipped or drawn on.
HostResult HOST_surfacelock(HostDDSurface* surface, const HostRect* rect, HostDDSurfaceDesc* out, uint32_t flags);
// HOST_DDERR_NOTLOCKED when the surface is not locked; HOST_DDERR_SURFACELOST
// (the lock ends all the same) when the surface was lost while locked.
HostResult HOST_surfaceunlock(HostDDSurface* surface, void* pixels);

constexpr uint32_t HOST_DDBLT_ASYNC = 0x200;
constexpr uint32_t HOST_DDBLT_COLORFILL = 0x400;
constexpr uint32_t HOST_DDBLT_KEYSRC = 0x8000;
constexpr uint32_t HOST_DDBLT_WAIT = 0x1000000;
constexpr uint32_t HOST_DDBLT_DEPTHFILL = 0x2000000;

struct HostDDBltFX {
    uint32_t fillcolor = 0; // a pixel value of the destination's format
    uint32_t filldepth = 0; // a Z-buffer value; 16-bit Z-buffers take its low 16 bits
};

// HOST_DDBLT_COLORFILL or HOST_DDBLT_DEPTHFILL fill dstrect (the whole surface
// when null) from fx; otherwise srcrect of src is copied onto dstrect, scaled
// to its size by the nearest pixel, skipping source pixels of the source's
// colour key with HOST_DDBLT_KEYSRC.  Rectangles must lie in their surfaces
// and both surfaces must have the same pixel format.  A copy onto a primary
// surface shows a frame (the frame sink).
HostResult HOST_surfaceblt(HostDDSurface* dst, const HostRect* dstrect, HostDDSurface* src, const HostRect* srcrect,
                           uint32_t flags, const HostDDBltFX* fx);

constexpr uint32_t HOST_DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr uint32_t HOST_DDBLTFAST_WAIT = 0x10;

// Copies srcrect (all of src when null) of src to (x, y) of dst, unscaled.
HostResult HOST_surfacebltfast(HostDDSurface* dst, int32_t x, int32_t y, HostDDSurface* src, const HostRect* srcrect,
                               uint32_t flags);

constexpr uint32_t HOST_DDFLIP_WAIT = 0x1;

// Flips a flip chain (called on its primary surface): the back buffer's
// pixels come to the front, the front buffer's go to the back, and the new
// front is presented to the frame sink.
HostResult HOST_surfaceflip(HostDDSurface* surface, HostDDSurface* override, uint32_t flags);

constexpr uint32_t HOST_DDGFS_CANFLIP = 0x1;
constexpr uint32_t HOST_DDGFS_ISFLIPDONE = 0x2;

// Flips finish at once: HOST_DD_OK for both questions.
HostResult HOST_surfacegetflipstatus(HostDDSurface* surface, uint32_t flags);

// HOST_DD_OK, or HOST_DDERR_SURFACELOST while the surface is lost.
HostResult HOST_surfaceislost(HostDDSurface* surface);
// Gives a lost surface its memory back (zero-filled: the pixels are gone);
// restoring a primary surface restores its back buffers.  Fails while the
// display is in another mode than the surface was made for, and for good
// once its DirectDraw object has gone.
HostResult HOST_surfacerestore(HostDDSurface* surface);

constexpr uint32_t HOST_DDCKEY_SRCBLT = 0x8;

// The source colour key (low..high, inclusive) of blits and textures; a null
// key removes it.
HostResult HOST_surfacesetcolorkey(HostDDSurface* surface, uint32_t flags, const HostDDColorKey* key);

// Attaches a palette (null detaches); the surface holds a reference to it.
// An 8-bit primary surface shows its pixels through it, a palettised texture
// draws through it.
HostResult HOST_surfacesetpalette(HostDDSurface* surface, HostDDPalette* palette);
// The attached palette with a new reference, or HOST_DDERR_NOPALETTEATTACHED.
HostResult HOST_surfacegetpalette(HostDDSurface* surface, HostDDPalette** out);
HostResult HOST_surfacesetclipper(HostDDSurface* surface, HostDDClipper* clipper);

// Keeps a system-memory surface from paging: counted; unlocking more often
// than locking gives HOST_DDERR_NOTPAGELOCKED.
// The surface's IDirectDrawSurface3 interface: the same surface with one more
// reference.
HostResult HOST_surfacequeryinterface(HostDDSurface* surface, HostDDSurface** out);

HostResult HOST_surfacepagelock(HostDDSurface* surface, uint32_t flags);
HostResult HOST_surfacepageunlock(HostDDSurface* surface, uint32_t flags);
