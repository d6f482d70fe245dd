// Placeholder until the text-entry and panel controls are built:
// each acts as a plain control.
#include "frontend/controls.h"

const ControlTypeOps UI_textentryops = UI_plainops;
const ControlTypeOps UI_panelops = UI_plainops;
