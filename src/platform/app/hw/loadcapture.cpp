// The capture of the screen now shown into the loading screen's tiles, as a
// game ends.
#include "graphics/d3d.h"
#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "platform/app/loadint.h"

namespace {

constexpr uint32_t COLUMNS = 4;

// Tile k from column 160 x (k mod 4), row 240 x (k div 4) of the image; a
// tile that does not lie wholly inside the image is left empty.
void LOAD_filltiles(const ImageDesc& image)
{
    const PixelFormat* format = image.format;
    uint32_t pixelbytes = IMG_storagebits(format->bits) / 8;
    for (uint32_t k = 0; k < LOAD_TILES; k++) {
        uint32_t x = LOAD_TILEWIDTH * (k % COLUMNS);
        uint32_t y = LOAD_TILEHEIGHT * (k / COLUMNS);
        if (x + LOAD_TILEWIDTH > image.width || y + LOAD_TILEHEIGHT > image.height) continue;
        Texture* tile = TEX_create(LOAD_TILEWIDTH, LOAD_TILEHEIGHT, 0, format);
        if (!tile) continue;
        const uint8_t* pixels = static_cast<const uint8_t*>(image.pixels) + int64_t{image.pitch} * y + x * pixelbytes;
        TEX_upload(tile, pixels, image.pitch, format);
        LOAD_screen.tiles[k] = tile;
    }
}

} // namespace

int32_t LOAD_capture(int32_t value)
{
    if (!LOAD_ingamelayout()) return value;
    // Only the Direct3D display can be read back here; the other kinds keep
    // what the slots hold.
    if (DISP_kind != DISP_KIND_DIRECT3D) return value;
    ImageDesc image;
    HostDDSurfaceDesc desc;
    if (!D3D_lockback(&image, &desc)) return value;
    // Tiles of an earlier capture are never drawn: they go before new ones come.
    LOAD_freetiles();
    PixelFormat format = *image.format;
    image.format = &format;
    if (IMG_storagebits(format.bits) % 8 == 0 && format.bits) LOAD_filltiles(image);
    D3D_unlockback(&desc);
    return value;
}
