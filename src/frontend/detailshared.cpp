// What both programs' DETAILsetting screens share: their message boxes and
// the three screen sizes.
#include "frontend/detail.h"

#include "frontend/menu.h"
#include "frontend/usersettings.h"

namespace {

constexpr uint16_t WIDTHS[3] = {640, 800, 1024};
constexpr uint16_t HEIGHTS[3] = {480, 600, 768};

} // namespace

// The box is cleared first, so fields not set here keep their cleared values; a caller with fewer
// lines or buttons passes nullptr for the rest.
int32_t FE_detailbox(const char* a, const char* b, const char* c, const char* first, const char* second, uint16_t flags)
{
    MessageBoxSpec desc;
    MENU_clearmessagebox(&desc);
    desc.lines[0] = a;
    desc.lines[1] = b;
    desc.lines[2] = c;
    desc.buttons[0] = first;
    desc.buttons[1] = second;
    desc.flags = flags;
    return MENU_messagebox(&desc);
}

void FE_setscreensize(int32_t index)
{
    // Both tables have three entries, so the index is brought into range before either is read.
    if (index < 0 || index > 2) index = 0;
    USET_setu16(USET_SCREENWIDTH, WIDTHS[index]);
    USET_setu16(USET_SCREENHEIGHT, HEIGHTS[index]);
}
