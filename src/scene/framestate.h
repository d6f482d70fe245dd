// The frame state both programs' frame renders share.
#pragma once

// A new, empty root layer for the next frame's transient objects; the
// deferred frees flip before (flipfirst) or after it is made.
void VIEW_renewroot(bool flipfirst);
