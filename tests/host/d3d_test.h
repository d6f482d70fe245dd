// Helpers of the display stand-in's tests: a full-screen display with a flip
// chain, a Z-buffer and a 3D device over it; vertices; reading pixels back;
// and golden images kept as ASCII PPM files under tests/host/golden/, which
// PIGSKIN_UPDATE_GOLDEN=1 rewrites on purpose.
#pragma once

#include "host/d3d.h"
#include "host/ddmachine.h"
#include "host/ddsurface.h"
#include "host/framesink.h"
#include "support/d3d_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace d3dtest {

// The machine as at start, plus small modes that keep the tests quick.
void resetmachine();

struct Display : support::D3DDisplay {
    // The shared full-screen display (support/d3d_display.h) with the device
    // in a scene, culling off and the buffers cleared.  Failures are test
    // failures.
    void open(uint32_t w, uint32_t h, bool zbuffer = true);
    void close();
    ~Display() { close(); }

    void state(uint32_t which, uint32_t value);
    void colorfill(uint32_t pixel);
    void depthfill(uint32_t depth = 0xFFFF);
    HostResult draw(uint32_t primitive, const std::vector<HostTLVertex>& vertices);
    // A 16-bit pixel of the back buffer, read through a lock.
    uint16_t pixel(uint32_t x, uint32_t y);
    uint16_t depth(uint32_t x, uint32_t y);
    // The back buffer's pixels, row after row.
    std::vector<uint16_t> pixels();
    HostResult flip();
};

HostTLVertex vertex(float x, float y, uint32_t color, float z = 0.5f, float u = 0.0f, float v = 0.0f, float rhw = 1.0f);
// Two triangles covering x0..x1 x y0..y1 (a triangle list of six vertices).
std::vector<HostTLVertex> quad(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f, float u0 = 0.0f,
                               float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);

// The 5-6-5 channels widened to 8 bits, as 0x00RRGGBB.
uint32_t rgb565(uint16_t pixel);
uint16_t to565(uint32_t rgb);

// A texture surface in video memory of the given format filled from texels
// (16-bit values, or palette indices for 8-bit formats); its handle is
// bound on the display's device.
struct Texture {
    HostDDSurface* surface = nullptr;
    HostDDPalette* palette = nullptr;
    uint32_t handle = 0;
    void make(Display& display, uint32_t w, uint32_t h, const HostDDPixelFormat& format,
              const std::vector<uint16_t>& texels);
    void close();
    ~Texture() { close(); }
};

// A texture surface's description: width x height in format, with caps.
HostDDSurfaceDesc texturedesc(uint32_t width, uint32_t height, const HostDDPixelFormat& format, uint32_t caps);
HostDDPixelFormat format565();
HostDDPixelFormat format1555();
HostDDPixelFormat format4444();
HostDDPixelFormat formatp8();

// Compares a region of a frame (as 0x00RRGGBB) with the golden image name;
// with PIGSKIN_UPDATE_GOLDEN=1 writes the golden instead.
void expectgolden(const std::string& name, const std::vector<uint32_t>& rgb, uint32_t width, uint32_t height);

} // namespace d3dtest
