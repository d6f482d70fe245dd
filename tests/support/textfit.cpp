#include "support/textfit.h"

#include "graphics/font.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/prmint.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace support {

namespace {

constexpr uint8_t FITSHAPEEND = 12;  // the rectangle shapes: codes 0-11
constexpr uint32_t FITRECTBYTES = 8; // left, top, right, bottom after the colours
constexpr int32_t FITTEXTRISE = 2;   // a prm object's text pictures stand this much nearer than its shapes

bool fitempty(const FitRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

bool fitmeets(const FitRect& a, const FitRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool fitinside(const FitRect& inner, const FitRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

std::string fitshow(const FitRect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string fitshow(const FitText& t)
{
    return "\"" + t.text + "\" " + fitshow(t.ink) + " [" + t.where + "]";
}

// The ink of a text picture of the font whose top left is at (left, top):
// the picture as the font renders it, its empty rows and columns left out.
FitRect fitinkat(int32_t font, const char* shown, int32_t left, int32_t top)
{
    const int32_t measured = FONT_textwidth(font, shown), height = FONT_textheight(font, shown);
    if (measured <= 0 || height <= 0) return {};
    const int32_t width = static_cast<int32_t>(PIC_textwidth(static_cast<uint32_t>(measured)));
    uint8_t* pixels = FONT_render(font, 0, 0, shown, FONT_ALLOCATE, nullptr);
    if (pixels == nullptr) return {};
    FitRect ink{width, height, 0, 0};
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const uint8_t pair = pixels[(row * width + column) / 2];
            if (((column % 2 == 0 ? pair >> 4 : pair) & 0x0F) == 0) continue;
            ink.left = std::min(ink.left, column);
            ink.right = std::max(ink.right, column + 1);
            ink.top = std::min(ink.top, row);
            ink.bottom = std::max(ink.bottom, row + 1);
        }
    MEM_free(0, pixels);
    if (fitempty(ink)) return {};
    return {left + ink.left, top + ink.top, left + ink.right, top + ink.bottom};
}

// Two spaces of the font: less between two texts on one line reads as one text.
int32_t fitgap(int32_t font)
{
    return 2 * FONT_advance(font, ' ');
}

// The widest of the values in the font, or null when there are none.
const std::string* fitwidest(int32_t font, const std::vector<std::string>* values)
{
    if (values == nullptr) return nullptr;
    const std::string* best = nullptr;
    int32_t most = -1;
    for (const std::string& value : *values) {
        const FitRect ink = textfit_ink(font, value, 0, 0, 0);
        const int32_t width = fitempty(ink) ? 0 : ink.right - ink.left;
        if (width > most) most = width, best = &value;
    }
    return best;
}

struct FitWalk {
    FitScreen& screen;
    std::string object; // the object's name
    int32_t x, y;       // the object's place: its texts and its own rectangles
    const int32_t* fonts;
    const FitSlots* slots;       // null: the texts are the object's text pictures
    const PrmInstance* instance; // the object's sub-prims; null: the prim's own
    int32_t depth;
    int32_t order; // of the next box
    int32_t view;  // the priority of the viewport that draws the object
};

// Orders of the boxes of one prim or object, the earlier on top.
constexpr int32_t FITOBJECTORDERS = 1 << 16;

std::string fitprimname(uint16_t prim)
{
    if (prim & PRM_ALTERNATE) return "alternate prim " + std::to_string((prim & ~PRM_ALTERNATE) / 8);
    return "prim " + std::to_string(prim);
}

void fittextcommand(FitWalk& walk, const std::string& where, const uint8_t* command)
{
    const uint8_t first = command[0];
    const uint8_t* p = command + 1 + ((first & PRM_TEXTCOLOURSET) != 0 ? 1 : 0);
    const int32_t tx = walk.x + BYTES_les16(p), ty = walk.y + BYTES_les16(p + 2);
    p += 4;
    const int32_t font = walk.fonts[first & PRM_TEXTSTYLE];
    std::string text, name = where;
    switch (first & PRM_TEXTSOURCE) {
    case PRM_TEXTINLINE:
        text.assign(reinterpret_cast<const char*>(p + 1), p[0]);
        break;
    case PRM_TEXTGLOBAL:
    case PRM_TEXTOWN: {
        const bool global = (first & PRM_TEXTSOURCE) == PRM_TEXTGLOBAL;
        const int32_t slot = p[0] + 1;
        const auto& table = global ? walk.slots->global : walk.slots->own;
        const auto found = table.find(slot);
        const std::string* value = fitwidest(font, found == table.end() ? nullptr : &found->second);
        if (value == nullptr) return;
        text = *value;
        name += std::string(global ? " global slot " : " slot ") + std::to_string(slot);
        break;
    }
    default:
        return;
    }
    const FitRect ink = textfit_ink(font, text, tx, ty, first & (PRM_TEXTCENTRE | PRM_TEXTRIGHT));
    if (!fitempty(ink))
        walk.screen.texts.push_back({name, text, ink, walk.depth - FITTEXTRISE, fitgap(font), walk.view});
}

// One stream: its rectangles at (px, py); with slot values, its texts at
// the object's place and its sub-prims (one level deep, as the prm layer
// draws them) at their offsets from (px, py).  False when the prm layer
// would stop short of the stream's end.
bool fitrun(FitWalk& walk, uint16_t prim, const uint8_t* stream, uint32_t bytes, int32_t px, int32_t py, bool nested)
{
    if (stream == nullptr || bytes == 0) return false;
    const std::string where = nested ? walk.object + " " + fitprimname(prim) : walk.object;
    bool whole = true;
    uint32_t subprims = 0;
    for (uint32_t at = PRM_STREAMSKIP, length; at < bytes; at += length) {
        const uint8_t* command = stream + at;
        length = PRM_commandbytes(command, bytes - at);
        if (length == 0) {
            whole = command[0] == PRM_END;
            break;
        }
        if ((command[0] & PRM_CMDTEXT) != 0) {
            if (walk.slots != nullptr) fittextcommand(walk, where, command);
            continue;
        }
        const uint8_t code = command[0] & PRM_SHAPEMASK;
        if (code == PRM_CMDSUBPRIM) {
            if (nested) continue;
            if (walk.instance != nullptr) {
                // The object's sub-prims in turn, where they stand now.
                if (subprims >= walk.instance->subprimcount) continue;
                const SubPrim& sub = walk.instance->subprims[subprims++];
                if ((sub.flags & PRM_VISIBLE) != 0)
                    fitrun(walk, sub.prim, sub.stream, sub.streambytes, walk.x + sub.x, walk.y + sub.y, true);
                continue;
            }
            const auto sub = static_cast<uint16_t>(PRM_ALTERNATE + 8 * command[1]);
            whole = fitrun(walk, sub, prmGetPrim(sub), PRM_primbytes(sub), px + BYTES_les16(command + 3),
                           py + BYTES_les16(command + 5), true) &&
                    whole;
        } else if (code < FITSHAPEEND && PRM_shapecolours(code) > 0 && length >= 1 + FITRECTBYTES) {
            const uint8_t* r = command + length - FITRECTBYTES;
            const FitRect rect{px + BYTES_les16(r), py + BYTES_les16(r + 2), px + BYTES_les16(r + 4),
                               py + BYTES_les16(r + 6)};
            if (!fitempty(rect)) walk.screen.boxes.push_back({where, rect, walk.depth, walk.order--, walk.view});
        }
    }
    return whole;
}

} // namespace

FitRect textfit_ink(int32_t font, const std::string& text, int32_t x, int32_t y, uint8_t align)
{
    const char* shown = text.empty() ? " " : text.c_str();
    const int32_t measured = FONT_textwidth(font, shown), height = FONT_textheight(font, shown);
    if (measured <= 0 || height <= 0) return {};
    // The text picture: its width rounded as the picture rounds it, its
    // bottom at y, placed by its alignment.
    const int32_t width = static_cast<int32_t>(PIC_textwidth(static_cast<uint32_t>(measured)));
    int32_t left = x;
    const bool centre = (align & PRM_TEXTCENTRE) != 0, right = (align & PRM_TEXTRIGHT) != 0;
    if (centre && !right)
        left -= width / 2;
    else if (right && !centre)
        left -= width;
    return fitinkat(font, shown, left, y - height);
}

bool textfit_addprim(FitScreen& screen, uint16_t prim, int32_t x, int32_t y, const int32_t fonts[4],
                     const FitSlots& slots)
{
    FitWalk walk{screen, fitprimname(prim), x, y, fonts, &slots, nullptr, 0, ++screen.objects * FITOBJECTORDERS, 0};
    return fitrun(walk, prim, prmGetPrim(prim), PRM_primbytes(prim), x, y, false);
}

namespace {

// The priority of the active viewport whose display layer holds the object
// (a popup's and a message box's have viewports of their own); 0 for none.
int32_t fitviewof(const DisplayObject* object)
{
    for (const Viewport* view = &VIEW_root; view != nullptr; view = view->next) {
        if ((view->flags & VIEW_ACTIVE) == 0 || view->layer == nullptr) continue;
        for (const DisplayObject* o = view->layer->first; o != nullptr; o = o->next)
            if (o == object) return view->priority;
    }
    return 0;
}

} // namespace

void textfit_addstack(FitScreen& screen)
{
    for (int32_t i = 0; i < prmGetStackCount(); ++i) {
        PrmInstance* instance = prmGetStackObject(i);
        if (instance == nullptr || instance->object == nullptr) continue;
        const DisplayObject* object = instance->object;
        if ((object->flags & OBJ_VISIBLE) == 0 || (instance->head.flags & PRM_VISIBLE) == 0) continue;
        const int32_t x = object->x + instance->screenx, y = object->y + instance->screeny;
        const std::string name = "stack " + std::to_string(i) + " " + fitprimname(instance->head.prim);
        const int32_t view = fitviewof(object);
        FitWalk walk{
            screen, name, x, y, nullptr, nullptr, instance, instance->head.depth, ++screen.objects * FITOBJECTORDERS,
            view};
        fitrun(walk, instance->head.prim, instance->head.stream, instance->head.streambytes, x, y, false);
        for (DisplayObject* child = instance->children != nullptr ? instance->children->first : nullptr;
             child != nullptr; child = child->next) {
            const PictureInstance* picture = PIC_instance(child);
            if ((child->flags & OBJ_VISIBLE) == 0 || picture == nullptr || picture->text == nullptr) continue;
            const PicturePosition* at = PIC_getposition(child);
            const char* shown = picture->text[0] != 0 ? picture->text : " ";
            const FitRect ink = fitinkat(picture->font, shown, at->x, at->y);
            if (!fitempty(ink))
                screen.texts.push_back({name, picture->text, ink, picture->depth, fitgap(picture->font), view});
        }
    }
}

void textfit_addbox(FitScreen& screen, const std::string& where, FitRect rect)
{
    screen.boxes.push_back({where, rect, std::numeric_limits<int32_t>::max(), ++screen.objects * FITOBJECTORDERS});
}

std::vector<std::string> textfit_faults(const FitScreen& screen)
{
    auto overtext = [](const FitBox& box, const FitText& text) {
        return box.view > text.view || (box.view == text.view && box.depth < text.depth);
    };
    // A text wholly under a box drawn over it is hidden.
    std::vector<const FitText*> shown;
    for (const FitText& text : screen.texts) {
        bool hidden = false;
        for (const FitBox& box : screen.boxes)
            hidden = hidden || (overtext(box, text) && fitinside(text.ink, box.rect));
        if (!hidden) shown.push_back(&text);
    }
    std::vector<std::string> faults;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const FitText &a = *shown[i], &b = *shown[j];
            const int32_t gap = std::max(a.gap, b.gap);
            const FitRect wide{a.ink.left - gap, a.ink.top, a.ink.right + gap, a.ink.bottom};
            if (fitmeets(a.ink, b.ink))
                faults.push_back(fitshow(a) + " over " + fitshow(b));
            else if (fitmeets(wide, b.ink))
                faults.push_back(fitshow(a) + " runs into " + fitshow(b));
        }
    auto over = [](const FitBox& a, const FitBox& b) {
        if (a.view != b.view) return a.view > b.view;
        return a.depth < b.depth || (a.depth == b.depth && a.order > b.order);
    };
    for (const FitText* text : shown) {
        // The topmost box beneath the text that holds it whole.
        const FitBox* own = nullptr;
        for (const FitBox& box : screen.boxes)
            if (!overtext(box, *text) && fitinside(text->ink, box.rect) && (own == nullptr || over(box, *own)))
                own = &box;
        bool onbox = false;
        for (const FitBox& box : screen.boxes) {
            if (overtext(box, *text) || !fitmeets(text->ink, box.rect)) continue;
            onbox = true;
            if (fitinside(text->ink, box.rect) || (own != nullptr && over(*own, box))) continue;
            const char* how = fitinside(box.rect, text->ink) ? " over the box " : " past the box ";
            faults.push_back(fitshow(*text) + how + fitshow(box.rect) + " [" + box.where + "]");
        }
        if (!onbox) faults.push_back(fitshow(*text) + " on no box");
    }
    return faults;
}

} // namespace support
