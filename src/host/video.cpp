// The window's placement of a frame, and the window back end's stand-ins for
// a build without SDL2 (everything answers that there is no window).
#include "host/video.h"

#include "host/sounddrv_internal.h"

#include <algorithm>

HostVideoArea HOST_videofit(int fw, int fh, int ww, int wh)
{
    if (fw <= 0 || fh <= 0 || ww <= 0 || wh <= 0) return HostVideoArea{0, 0, 0, 0};
    int factor = std::min(ww / fw, wh / fh);
    int w = fw * factor;
    int h = fh * factor;
    if (factor == 0) {
        // Smaller than the frame: scale down to the side that limits, in
        // 64-bit so that huge sizes cannot overflow.
        bool wide = static_cast<int64_t>(ww) * fh <= static_cast<int64_t>(wh) * fw;
        w = wide ? ww : static_cast<int>(static_cast<int64_t>(fw) * wh / fh);
        h = wide ? static_cast<int>(static_cast<int64_t>(fh) * ww / fw) : wh;
    }
    return HostVideoArea{(ww - w) / 2, (wh - h) / 2, w, h};
}

HostSize HOST_videowindowsize(int fw, int fh, int dw, int dh)
{
    if (fw <= 0 || fh <= 0) return HostSize{0, 0};
    // A desktop of no known size takes the frame as it is.
    if (dw <= 0 || dh <= 0) return HostSize{fw, fh};
    int factor = std::max(1, std::min(dw / fw, dh / fh));
    if (fw <= dw && fh <= dh) return HostSize{fw * factor, fh * factor};
    HostVideoArea fit = HOST_videofit(fw, fh, dw, dh);
    return HostSize{std::max(1, fit.w), std::max(1, fit.h)};
}

#if !PIGSKIN_HAVE_SDL

bool HOST_videobuilt()
{
    return false;
}

bool HOST_videoopen(const char*)
{
    return false;
}

void HOST_videoclose() {}

bool HOST_videorunning()
{
    return false;
}

void HOST_videopump() {}

void HOST_videoframe(const HostFrame&) {}

void HOST_videowait(uint32_t) {}

void HOST_videowake() {}

uint32_t HOST_videoshown()
{
    return 0;
}

bool HOST_videofullscreen()
{
    return false;
}

void HOST_videosetfullscreen(bool) {}

bool HOST_videomouseheld()
{
    return false;
}

void HOST_videosize(int* width, int* height)
{
    if (width) *width = 0;
    if (height) *height = 0;
}

int HOST_videoscancode(uint32_t)
{
    return 0;
}

uint32_t HOST_videokeycode(int)
{
    return 0;
}

bool HOST_videopushkey(int, bool, bool)
{
    return false;
}

bool HOST_videopushfocus(bool)
{
    return false;
}

bool HOST_videopushclose()
{
    return false;
}

bool HOST_videopushclick()
{
    return false;
}

int HOST_videoattachstick(int, int, int)
{
    return -1;
}

bool HOST_videodetachstick(int)
{
    return false;
}

bool HOST_videosetstick(int, char, int, int)
{
    return false;
}

bool SNDDRV_deviceopen(int32_t, int32_t, bool, std::string* error)
{
    *error = "this build has no sound device: install libsdl2-dev (scripts/deps) and build again";
    return false;
}

void SNDDRV_devicewrite(const uint8_t*, int32_t) {}

int32_t SNDDRV_devicespace()
{
    return 0;
}

void SNDDRV_deviceclose() {}

SndDeviceCounts SNDDRV_devicecounts()
{
    return SndDeviceCounts{};
}

#endif
