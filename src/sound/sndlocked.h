// The shape of a public sound call: the engine check, then the work under the
// engine lock.
#pragma once

#include <cstdint>

#include "sound/engine.h"

template <typename F>
int32_t SND_locked(F f)
{
    if (!SND_isstarted()) return SND_NOTSTARTED;
    SND_lock();
    int32_t result = f();
    SND_unlock();
    return result;
}
