// The scene's table of hooks into the game floors, null until their owners set them.
#include "scene/hooks.h"

constinit SceneHooks SCENE_hooks = {};
