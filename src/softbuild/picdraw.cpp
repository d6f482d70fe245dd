// pigskinsw's picture draw: each piece of a shown picture handed to the
// sprite blits at the picture's bucket, and the animation timer of animated
// pictures.
#include "graphics/flic.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/texpage.h"
#include "platform/framestate.h"
#include "raster/setup.h"
#include "softbuild/blit.h"
#include "softbuild/otable.h"

namespace {

// Adapts the typed draw to the untyped signature of the callback records.
void PIC_drawroutine(void* object)
{
    PIC_drawcallback(static_cast<DisplayObject*>(object));
}

} // namespace

void PIC_draw(DisplayObject* object, OrderingTable* table)
{
    const PictureInstance* instance = object ? PIC_instance(object) : nullptr;
    if (!instance) return;
    // A negative depth turns into a huge unsigned number, so -1 fails the bucket check and the
    // picture is not drawn. Whether the picture is shown is tested later, in the callback.
    RENDER_adddrawcallback(table, PIC_drawroutine, object, static_cast<uint32_t>(int32_t{instance->depth}));
}

void PIC_drawcallback(DisplayObject* object)
{
    const PictureInstance* instance = object ? PIC_instance(object) : nullptr;
    if (!instance || !instance->shown) return;
    bool wide = RAST_targetdepth != 8;
    // Turning upside down needs the scaled blit too, since only that path sets the mirror flag.
    bool scaled = (instance->options & (PIC_OPTSCALED | PIC_OPTUPSIDEDOWN)) != 0;
    for (const ImagePiece* piece = instance->pieces; piece; piece = piece->next) {
        const Texture* texture = piece->texture;
        if (!texture) continue;
        SpriteBlit blit = {};
        blit.page = texture->page;
        blit.x = static_cast<int16_t>(object->x + instance->x + piece->x);
        blit.y = static_cast<int16_t>(object->y + instance->y + piece->y);
        blit.u = static_cast<uint8_t>(texture->x);
        blit.v = static_cast<uint8_t>(texture->y);
        blit.width = static_cast<int16_t>(piece->width);
        blit.height = static_cast<int16_t>(piece->height);
        if (scaled) {
            if (instance->options & PIC_OPTUPSIDEDOWN) blit.flags |= SW_BLITMIRRORY;
            bool ownscale = instance->options & PIC_OPTSCALED;
            // Here 256 stands for the unscaled size, and the instance's scale carries eight more
            // fraction bits: 65536 gives 256, and 98304 gives 384, one and a half times the size.
            blit.scalex = static_cast<int16_t>(ownscale ? instance->xscale >> 8 : 256);
            blit.scaley = static_cast<int16_t>(ownscale ? instance->yscale >> 8 : 256);
            if (wide)
                SW_scaledblitkey16(&blit);
            else
                SW_scaledblitkey8(&blit);
        } else if (wide) {
            SW_blitkey16(&blit);
        } else {
            SW_blitkey8(&blit);
        }
    }
    // The timer is run after the pieces are drawn, so a new frame shows at the next draw. A hidden
    // picture has returned above and is not advanced from here.
    if (instance->flags & PIC_ANIMATED) PIC_animate(object);
}
