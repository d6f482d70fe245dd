// The desktop window: opening and closing it, the frames handed over by the
// frame sink, their conversion to 32-bit colour and their display, scaled by
// whole factors and letter-boxed, windowed or full screen; the window takes
// the size of each new game mode.
#include "host/framesink.h"
#include "host/log.h"
#include "host/sdl/sdl_internal.h"
#include "host/settings.h"
#include "host/video.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// The smallest game mode: the window starts as this scaled by the largest
// whole factor that fits the desktop, before the first frame comes.
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;
// How often the window thread looks at the desktop's events.
constexpr auto kEventPeriod = std::chrono::milliseconds(2);

struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texw = 0;
    int texh = 0;
    int fitw = 0; // the frame size the window was last sized for
    int fith = 0;
    bool redraw = false;
    std::vector<uint32_t> rgb; // the shown frame in 0xAARRGGBB
    // The colours of 16-bit pixels for the masks they were made for.
    std::vector<uint32_t> lut;
    uint32_t lutmasks[3] = {0, 0, 0};
    std::chrono::steady_clock::time_point lastevents{};
};

Video g_video; // the window thread's own
std::atomic<bool> g_running{false};
std::atomic<uint32_t> g_shown{0};
// The event type that wakes the window thread's wait (0 until registered);
// the events themselves carry nothing and are dropped.
std::atomic<uint32_t> g_wakeevent{0};

// Frames from other threads wait here for the window thread.
std::mutex g_framelock;
HostFrame g_pending;
bool g_fresh = false;
HostFrame g_handed; // the last frame handed over

void video_lut(const HostFrame& frame)
{
    Video& v = g_video;
    if (!v.lut.empty() && v.lutmasks[0] == frame.redmask && v.lutmasks[1] == frame.greenmask &&
        v.lutmasks[2] == frame.bluemask)
        return;
    HostFrame one;
    one.width = 1;
    one.height = 1;
    one.bits = 16;
    one.redmask = frame.redmask;
    one.greenmask = frame.greenmask;
    one.bluemask = frame.bluemask;
    one.pixels.resize(2);
    v.lut.resize(65536);
    for (uint32_t pixel = 0; pixel < 65536; ++pixel) {
        one.pixels[0] = static_cast<uint8_t>(pixel);
        one.pixels[1] = static_cast<uint8_t>(pixel >> 8);
        v.lut[pixel] = 0xFF000000u | HOST_framergb(one, 0, 0);
    }
    v.lutmasks[0] = frame.redmask;
    v.lutmasks[1] = frame.greenmask;
    v.lutmasks[2] = frame.bluemask;
}

// The window's size for frames of w x h on the desktop it is on.
HostSize video_windowsize(int w, int h)
{
    SDL_Rect bounds{0, 0, 0, 0};
    int display = g_video.window ? SDL_GetWindowDisplayIndex(g_video.window) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &bounds) != 0) bounds = SDL_Rect{0, 0, 0, 0};
    return HOST_videowindowsize(w, h, bounds.w, bounds.h);
}

// A frame of a new size (the game changed its mode): the window takes its
// size, scaled as far as the desktop allows, so that text stays sharp; full
// screen only letter-boxes it.
void video_fitwindow(int w, int h)
{
    Video& v = g_video;
    if (SDL_GetWindowFlags(v.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    HostSize size = video_windowsize(w, h);
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(v.window, &ww, &wh);
    if (ww != size.w || wh != size.h) {
        SDL_SetWindowSize(v.window, size.w, size.h);
        int display = SDL_GetWindowDisplayIndex(v.window);
        SDL_SetWindowPosition(v.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display));
    }
    SDL_GetWindowSize(v.window, &ww, &wh);
    char line[96];
    std::snprintf(line, sizeof line, "window: frames of %d x %d in a window of %d x %d\n", w, h, ww, wh);
    HOST_log(line);
}

// The frame in 32-bit colour, into the streaming texture of its size.
void video_upload(const HostFrame& frame)
{
    Video& v = g_video;
    int w = static_cast<int>(frame.width);
    int h = static_cast<int>(frame.height);
    if (w <= 0 || h <= 0 || (frame.bits != 8 && frame.bits != 16)) return;
    size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (frame.pixels.size() < count * (frame.bits / 8)) return;
    v.rgb.resize(count);
    if (frame.bits == 8) {
        uint32_t colours[256];
        for (int i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | (frame.palette[static_cast<size_t>(i)] & 0xFFFFFF);
        for (size_t i = 0; i < count; ++i)
            v.rgb[i] = colours[frame.pixels[i]];
    } else {
        video_lut(frame);
        for (size_t i = 0; i < count; ++i)
            v.rgb[i] = v.lut[frame.pixels[2 * i] | frame.pixels[2 * i + 1] << 8];
    }
    if (v.fitw != w || v.fith != h) {
        v.fitw = w;
        v.fith = h;
        video_fitwindow(w, h);
    }
    if (!v.texture || v.texw != w || v.texh != h) {
        if (v.texture) SDL_DestroyTexture(v.texture);
        v.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!v.texture) return;
        SDL_SetTextureScaleMode(v.texture, SDL_ScaleModeNearest);
        v.texw = w;
        v.texh = h;
    }
    SDL_UpdateTexture(v.texture, nullptr, v.rgb.data(), w * 4);
}

// Whether two frames show the same picture: a menu that waits for a key
// presents the same one 60 times a second.
bool video_sameframe(const HostFrame& a, const HostFrame& b)
{
    return a.width == b.width && a.height == b.height && a.bits == b.bits && a.redmask == b.redmask &&
           a.greenmask == b.greenmask && a.bluemask == b.bluemask && (a.bits != 8 || a.palette == b.palette) &&
           a.pixels == b.pixels;
}

void video_draw()
{
    Video& v = g_video;
    int ww = 0;
    int wh = 0;
    SDL_GetRendererOutputSize(v.renderer, &ww, &wh);
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    if (v.texture) {
        HostVideoArea fit = HOST_videofit(v.texw, v.texh, ww, wh);
        SDL_Rect to{fit.x, fit.y, fit.w, fit.h};
        SDL_RenderCopy(v.renderer, v.texture, nullptr, &to);
    }
    SDL_RenderPresent(v.renderer);
    v.redraw = false;
}

} // namespace

bool HOST_videobuilt()
{
    return true;
}

bool HOST_videoopen(const char* title)
{
    if (g_running) return true;
    // The program handles its own signals; the close button alone asks to quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "PIGSKIN_VIDEO: no window (%s); the program runs without one\n", SDL_GetError());
        return false;
    }
    Video& v = g_video;
    HostSize size = video_windowsize(kBaseWidth, kBaseHeight);
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (HOST_settings().fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    v.window =
        SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
    // No vsync: presenting is the window thread's, and it must keep serving
    // messages.
    if (v.window) v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_ACCELERATED);
    if (v.window && !v.renderer) v.renderer = SDL_CreateRenderer(v.window, -1, SDL_RENDERER_SOFTWARE);
    if (!v.window || !v.renderer) {
        std::fprintf(stderr, "PIGSKIN_VIDEO: no window (%s); the program runs without one\n", SDL_GetError());
        if (v.window) SDL_DestroyWindow(v.window);
        v = Video{};
        SDLWIN_quit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // The game draws its own pointer.
    SDL_ShowCursor(SDL_DISABLE);
    v.redraw = true;
    SDLWIN_mousereset();
    SDLWIN_eventsreset();
    if (g_wakeevent == 0) {
        uint32_t type = SDL_RegisterEvents(1);
        if (type != static_cast<uint32_t>(-1)) g_wakeevent = type;
    }
    g_shown = 0;
    g_running = true;
    return true;
}

void HOST_videoclose()
{
    if (!g_running) return;
    g_running = false;
    Video& v = g_video;
    SDLWIN_mouseclose();
    SDLWIN_padsclose();
    if (v.texture) SDL_DestroyTexture(v.texture);
    SDL_DestroyRenderer(v.renderer);
    SDL_DestroyWindow(v.window);
    v = Video{};
    SDLWIN_quit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    std::lock_guard lock(g_framelock);
    g_pending = HostFrame{};
    g_handed = HostFrame{};
    g_fresh = false;
}

bool HOST_videorunning()
{
    return g_running;
}

void HOST_videopump()
{
    if (!g_running) return;
    Video& v = g_video;
    auto now = std::chrono::steady_clock::now();
    if (now - v.lastevents >= kEventPeriod) {
        v.lastevents = now;
        SDL_Event event;
        while (g_running && SDL_PollEvent(&event))
            if (event.type != g_wakeevent) SDLWIN_event(event);
        if (!g_running) return;
        SDLWIN_mouseupdate();
    }
    HostFrame frame;
    bool fresh = false;
    {
        std::lock_guard lock(g_framelock);
        if (g_fresh) {
            std::swap(frame, g_pending);
            g_fresh = false;
            fresh = true;
        }
    }
    if (fresh) {
        video_upload(frame);
        g_shown++;
        v.redraw = true;
    }
    if (v.redraw) video_draw();
}

void HOST_videoframe(const HostFrame& frame)
{
    if (!g_running) return;
    {
        std::lock_guard lock(g_framelock);
        if (!g_fresh && video_sameframe(frame, g_handed)) {
            // The window shows it already: counted, and the window thread
            // sleeps on.
            g_shown++;
            return;
        }
        g_pending = frame;
        g_handed = frame;
        g_fresh = true;
    }
    HOST_videowake();
}

void HOST_videowait(uint32_t ms)
{
    if (!g_running) return;
    {
        // A frame handed over since the last pump is shown at once.
        std::lock_guard lock(g_framelock);
        if (g_fresh) return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) != 1) return;
    if (event.type != g_wakeevent) SDLWIN_event(event);
    // The events behind it at the next pump, whenever it comes.
    g_video.lastevents = {};
}

void HOST_videowake()
{
    uint32_t type = g_wakeevent;
    if (!g_running || type == 0) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

uint32_t HOST_videoshown()
{
    return g_shown;
}

void SDLWIN_quit(uint32_t subsystems)
{
    SDL_QuitSubSystem(subsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SDLWIN_redraw()
{
    g_video.redraw = true;
}

bool HOST_videofullscreen()
{
    return g_running && (SDL_GetWindowFlags(g_video.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void HOST_videosetfullscreen(bool fullscreen)
{
    if (!g_running) return;
    SDL_SetWindowFullscreen(g_video.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    g_video.redraw = true;
}

void SDLWIN_togglefullscreen()
{
    HOST_videosetfullscreen(!HOST_videofullscreen());
}

void HOST_videosize(int* width, int* height)
{
    int w = 0;
    int h = 0;
    if (g_running) SDL_GetWindowSize(g_video.window, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}
