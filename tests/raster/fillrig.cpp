// The fillers' test set-up.
#include "fillrig.h"

#include "graphics/image.h"
#include "platform/bytes.h"
#include "scene/view.h"

namespace rastertest {

namespace {

// Points the fillers' global inputs at test data and later puts them back. The page pointer, the
// substitute viewport and the saved clip values are single file-level variables, so a new setting
// replaces the last one for all callers.
const uint16_t* widepage = nullptr;

const uint16_t* widesource(uint16_t)
{
    return widepage;
}

Viewport clipview{};
Viewport* savedview = nullptr;
uint16_t savedright = 0, savedbottom = 0;

} // namespace

void channels555()
{
    IMG_setdisplaychannels(0x7C00, 0x03E0, 0x001F);
}

void channels565()
{
    IMG_setdisplaychannels(0xF800, 0x07E0, 0x001F);
}

// There is one save slot, so scopes must follow one another and not nest: an inner one would
// overwrite the values the outer one has to restore. With left 0 and top 5 the viewport is still
// installed, as either being nonzero is enough.
ClipScope::ClipScope(int32_t left, int32_t top, uint16_t right, uint16_t bottom)
{
    savedview = VIEW_current;
    savedright = RAST_clipright;
    savedbottom = RAST_clipbottom;
    clipview.x = static_cast<uint16_t>(left);
    clipview.y = static_cast<uint16_t>(top);
    VIEW_current = left || top ? &clipview : nullptr;
    RAST_clipright = right;
    RAST_clipbottom = bottom;
}

ClipScope::~ClipScope()
{
    VIEW_current = savedview;
    RAST_clipright = savedright;
    RAST_clipbottom = savedbottom;
}

void setwidepage(const uint16_t* page)
{
    widepage = page;
    RAST_widepagesource = &widesource;
}

void resetwidepage()
{
    RAST_widepagesource = &RAST_widetexturepage;
}

std::vector<uint8_t> packet(uint8_t type, uint8_t flags, uint8_t flags2)
{
    std::vector<uint8_t> p(128, 0);
    p[0] = flags;
    p[1] = flags2;
    p[5] = type;
    return p;
}

void put32(std::vector<uint8_t>& packet, uint32_t offset, uint32_t value)
{
    BYTES_putle32(packet.data() + offset, value);
}

void put16(std::vector<uint8_t>& packet, uint32_t offset, uint32_t value)
{
    BYTES_putle16(packet.data() + offset, value);
}

} // namespace rastertest
