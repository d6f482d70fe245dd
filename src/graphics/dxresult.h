// Small DirectX helpers: the release of an interface through a pointer to its
// pointer, and the symbolic names of DirectX result codes for diagnostics.
#pragma once

#include <cstdint>

// 0 when the argument is null, else 1; a non-null interface is released and
// its pointer cleared.  Any interface the host's HOST_dxrelease takes will do.
template <typename Interface>
uint32_t DISP_comrelease(Interface** object)
{
    if (!object) return 0;
    if (*object) {
        HOST_dxrelease(*object);
        *object = nullptr;
    }
    return 1;
}

// The name as the DirectX 5 headers spell it, or "unrecognized error code".
// DirectInput names first, then Direct3D, then DirectDraw.
const char* DX_resultname(uint32_t code);
// Direct3D names first, then DirectDraw.
const char* DX_d3dresultname(uint32_t code);
const char* DX_ddresultname(uint32_t code);
