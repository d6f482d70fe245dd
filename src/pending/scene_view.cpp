// Placeholder until the viewports are built: a full 640x480 screen view with the root focal length is current.
#include "scene/view.h"

namespace {

Viewport VIEW_placeholder = {nullptr, 600, 640, 480, 0, 0, 640, 480};

} // namespace

Viewport* VIEW_current = &VIEW_placeholder;
