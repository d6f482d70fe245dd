// The front-end mode and the hooks game main calls in the front end.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct Viewport;
struct DisplayObject;
struct DeviceSession;

// The front-end mode routine: the first mode game main installs.
intptr_t FE_mode(int32_t slots);
// Empty hooks of game main's start-up and shutdown.
void FE_stubhook();
int32_t FE_stubpassint(int32_t value);
// Loads the team-select pictures from the picture archive once.
void FE_preloadteampics(ArchiveHandle archive);
// The busy overlay of the file screens (one at a time) and one front-end
// frame: controller poll, frame render and task list.
void FE_openoverlay();
void FE_closeoverlay();
bool FE_overlayopen();
void FE_frame();
// The same frame without the poll (render, then the tasks), and with the
// repeat poll first.
void FE_refresh();
void FE_pollrefresh();
// The help box's four pictures (0..3), which take the place of four shared
// screen pictures while the help overlay is up; null when there is none.
DisplayObject* FE_helpboxpicture(uint32_t n);
// The menu behaviour flags (bit 1: the cursor wraps; bit 2: left and right on
// a plain item give no event).
void UI_setmenuflags(uint32_t flags);

struct FrontEndViews {
    Viewport* main;
    Viewport* second;
    ArchiveHandle helmets;
};

// The front end's two viewports, null outside the front end.
extern FrontEndViews FE_viewports;
