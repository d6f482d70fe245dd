// A screen drawn headless through the game's Direct3D back end for the golden
// image tests: the virtual clock, a primary display that offers the screen's
// mode, an empty frame sink and the program running; then the texture pages,
// the render core on Direct3D and the mode; and the last presented frame.
#pragma once

#include <cstdint>
#include <vector>

namespace support {

// The last presented frame as 0x00RRGGBB rows; empty when there is none.
std::vector<uint32_t> lastpresentedframe();

class D3DScreen {
public:
    // The host and the game's state around the test (no device yet).
    void start(uint16_t width, uint16_t height);
    // Texture pages, the render core on Direct3D and the mode; false on a failure.
    bool open();
    // The display-object layer, the views, the render core and the textures
    // shut down, the machine reset and the saved state restored.
    void stop();
    // The last presented frame as 0x00RRGGBB rows; empty when there is none.
    std::vector<uint32_t> lastframe() const;

    uint16_t width = 0, height = 0;

private:
    bool wasvirtual = false;
    int32_t savedstate = 0;
    uint8_t savedkind = 0;
    uint32_t savedwidth = 0, savedheight = 0;
};

} // namespace support
