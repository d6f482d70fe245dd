// Prim texts: inline and slot texts made into text pictures in the object's
// child layer, and the string-slot operations.
#include "graphics/picture.h"
#include "graphics/prmint.h"
#include "platform/report.h"

// Turns the text commands of a prim stream into text pictures that live on in the object's child
// layer. PRM_drawtext decodes a command and sets the text position; an inline text is made while
// the object is not yet built, whereas a slot text is made when its slot has no picture. Each
// slot's flags tell whether it has a picture, a colour of its own or a pending change, and the
// slot operations work by altering those flags, the pictures and the text table. Slot numbers
// start at 1.
int32_t PRM_fonts[4];
// PRM_drawtext must set textx and texty before PRM_place reads them.
PrmRegisters PRM_regs;

namespace {

// A bundle of pointers passed by value; writes through it reach the instance's own arrays. Flags
// and pictures are indexed by the slot number itself, but the table's texts by slot - 1.
struct PrmSlots {
    const PrmStringTable* table;
    uint8_t* flags;
    DisplayObject** pictures;
    uint32_t count; // slots the arrays hold
};

PrmSlots PRM_slots(PrmInstance* instance, bool global)
{
    // The global texts are shared by all objects, while each instance keeps its own flags and
    // pictures for them.
    if (global) return {PRM_globalstrings, instance->globalflags, instance->globalpictures, instance->globalslots};
    return {instance->strings, instance->ownflags, instance->ownpictures, instance->ownslots};
}

// The text of a slot, or null for an empty slot or one outside the table.
const char* PRM_slottext(const PrmSlots& slots, uint32_t slot)
{
    if (!slots.table || !slots.table->texts || slot < 1 || slot > slots.count || slot > slots.table->count)
        return nullptr;
    return slots.table->texts[slot - 1];
}

// Aligns a text picture at the text position: bottom at y; x by the alignment.
void PRM_place(DisplayObject* picture, uint8_t first)
{
    const PictureInstance* text = PIC_instance(picture);
    int32_t x = PRM_regs.textx, y = PRM_regs.texty - text->height;
    bool centre = first & PRM_TEXTCENTRE, right = first & PRM_TEXTRIGHT;
    if (centre && !right)
        x -= text->width / 2;
    else if (right && !centre)
        x -= text->width;
    PIC_setposition(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

DisplayObject* PRM_maketext(PrmInstance* instance, const char* text, uint8_t first, uint32_t colourset)
{
    PictureCreate create;
    create.flags = PIC_TEXT;
    create.text = text;
    create.font = static_cast<int16_t>(PRM_fonts[first & PRM_TEXTSTYLE]);
    create.depth = static_cast<int16_t>(instance->head.depth - 2);
    DisplayObject* picture = OBJ_create(instance->children, PIC_TYPE, &create);
    if (!picture) return nullptr;
    PRM_place(picture, first);
    PIC_setpalettebank(picture, colourset);
    PIC_show(picture);
    return picture;
}

// Makes the slot's picture once; later draws leave it alone unless the slot is marked as changed.
void PRM_slottextcommand(PrmInstance* instance, const PrmSlots& slots, uint32_t slot, uint8_t first, uint32_t colourset)
{
    const char* text = PRM_slottext(slots, slot);
    if (!text) return;
    uint8_t& flags = slots.flags[slot];
    // A colour set on the slot wins over the one in the command.
    if (flags & PRM_SLOTCOLOURED) colourset = flags & PRM_SLOTCOLOURSET;
    if (!(flags & PRM_SLOTPICTURE)) {
        DisplayObject* picture = PRM_maketext(instance, text, first, colourset);
        if (!picture) return;
        slots.pictures[slot] = picture;
        flags |= PRM_SLOTPICTURE;
    } else if ((flags & PRM_SLOTCHANGED) && slots.pictures[slot]) {
        // Cleared so that the picture is placed and coloured once per change. A picture brought
        // here by prmMoveSlots gets its new position this way.
        flags &= static_cast<uint8_t>(~PRM_SLOTCHANGED);
        PRM_place(slots.pictures[slot], first);
        PIC_setpalettebank(slots.pictures[slot], colourset);
    }
}

// Drops the slot's picture but not its text, so the next draw of the slot makes a new picture from
// whatever text the table then holds.
void PRM_release(PrmInstance* instance, bool global, int32_t slot)
{
    PrmSlots slots = PRM_slots(instance, global);
    if (slot < 1 || static_cast<uint32_t>(slot) > slots.count || !(slots.flags[slot] & PRM_SLOTPICTURE)) return;
    slots.flags[slot] &= static_cast<uint8_t>(~PRM_SLOTPICTURE);
    if (slots.pictures[slot]) PRM_discard(instance, slots.pictures[slot]);
    slots.pictures[slot] = nullptr;
}

void PRM_colourslot(PrmInstance* instance, bool global, int32_t slot, int32_t colourset)
{
    PrmSlots slots = PRM_slots(instance, global);
    if (slot < 1 || static_cast<uint32_t>(slot) > slots.count) return;
    uint8_t& flags = slots.flags[slot];
    // Keeps the high four bits, which would otherwise lose the slot's other state, and replaces
    // the colour. Without a picture yet, the colour waits in the flags for PRM_slottextcommand.
    flags = static_cast<uint8_t>((flags & 0xF0) | (colourset & PRM_SLOTCOLOURSET) | PRM_SLOTCOLOURED);
    if ((flags & PRM_SLOTPICTURE) && slots.pictures[slot])
        PIC_setpalettebank(slots.pictures[slot], static_cast<uint32_t>(colourset & PRM_SLOTCOLOURSET));
}

} // namespace

void PRM_drawtext(PrmInstance* instance, const uint8_t* command)
{
    uint8_t first = command[0];
    const uint8_t* p = command + 1;
    uint32_t colourset = 0;
    // The colour byte is optional and shifts all that follows, so p moves on only when it is
    // present.
    if (first & PRM_TEXTCOLOURSET) colourset = *p++;
    PRM_regs.textx = PRM_regs.originx + instance->screenx + BYTES_les16(p);
    PRM_regs.texty = PRM_regs.originy + instance->screeny + BYTES_les16(p + 2);
    p += 4;
    switch (first & PRM_TEXTSOURCE) {
    case PRM_TEXTINLINE:
        // Inline texts have no slot to remember their picture, so without this test every draw
        // would add another one.
        if (!(instance->head.flags & PRM_BUILT)) {
            char text[256];
            // The count is one byte, so at most 255 characters and the closing zero fill the
            // 256-byte buffer exactly.
            uint32_t length = p[0];
            for (uint32_t i = 0; i < length; i++)
                text[i] = static_cast<char>(p[1 + i]);
            text[length] = 0;
            PRM_maketext(instance, text, first, colourset);
        }
        break;
    case PRM_TEXTGLOBAL:
        // The command counts slots from 0: byte 0 means slot 1.
        PRM_slottextcommand(instance, PRM_slots(instance, true), p[0] + 1u, first, colourset);
        break;
    case PRM_TEXTOWN:
        PRM_slottextcommand(instance, PRM_slots(instance, false), p[0] + 1u, first, colourset);
        break;
    default:
        break;
    }
}

// PRM_maketext reads these as it makes a picture, so a change here does not reach pictures that
// already exist.
void prmSetTextFonts(int32_t style0, int32_t style1, int32_t style2, int32_t style3)
{
    PRM_fonts[0] = style0;
    PRM_fonts[1] = style1;
    PRM_fonts[2] = style2;
    PRM_fonts[3] = style3;
}

int32_t prmGetTextFont(int32_t style)
{
    return PRM_fonts[style & PRM_TEXTSTYLE];
}

void prmReleaseSlot(DisplayObject* object, int32_t slot)
{
    PRM_release(PRM_instance(object), false, slot);
}

void prmReleaseGlobalSlot(DisplayObject* object, int32_t slot)
{
    PRM_release(PRM_instance(object), true, slot);
}

// A global text can be shown by several objects, each with its own picture, so every object on the
// stack has to let go of its copy.
void prmReleaseGlobalSlotAll(int32_t slot)
{
    for (uint32_t i = 0; i < PRM_stackcount; i++)
        PRM_release(PRM_instance(PRM_stack[i]), true, slot);
}

void prmSetSlotColour(DisplayObject* object, int32_t slot, int32_t colourset)
{
    PRM_colourslot(PRM_instance(object), false, slot, colourset);
}

void prmSetGlobalSlotColour(DisplayObject* object, int32_t slot, int32_t colourset)
{
    PRM_colourslot(PRM_instance(object), true, slot, colourset);
}

// Moves texts, flags and pictures together, so a picture is carried over rather than made again.
// If either range leaves the usable slots, nothing is moved.
void prmMoveSlots(DisplayObject* object, int32_t from, int32_t to, int32_t count, int32_t global)
{
    PrmInstance* instance = PRM_instance(object);
    PrmSlots slots = PRM_slots(instance, global != 0);
    if (!slots.table || !slots.table->texts || count <= 0) return;
    // A slot must exist both in the instance's arrays and in the text table, so the smaller count
    // rules.
    uint32_t limit = slots.count < slots.table->count ? slots.count : slots.table->count;
    auto inside = [limit](int32_t slot) { return slot >= 1 && static_cast<uint32_t>(slot) <= limit; };
    if (!inside(from) || !inside(to) || !inside(from + count - 1) || !inside(to + count - 1)) return;
    // Copy in the direction that does not overwrite slots still to be moved.
    bool down = to > from;
    for (int32_t i = 0; i < count; i++) {
        // Moving slots 1 to 3 up by one runs 3 to 4, 2 to 3, then 1 to 2.
        int32_t k = down ? count - 1 - i : i;
        int32_t source = from + k, target = to + k;
        // The target's old picture must go first, since its pointer is overwritten below.
        PRM_release(instance, global != 0, target);
        slots.table->texts[target - 1] = slots.table->texts[source - 1];
        slots.flags[target] = static_cast<uint8_t>(slots.flags[source] | PRM_SLOTCHANGED);
        slots.pictures[target] = slots.pictures[source];
        // The source gives up the picture, so that two slots never own the same one.
        slots.flags[source] = 0;
        slots.pictures[source] = nullptr;
    }
}

void prmMoveSlot(DisplayObject* object, int32_t from, int32_t to, int32_t global)
{
    prmMoveSlots(object, from, to, 1, global);
}

// A null object selects the global table. The result points at the table's entry, so a caller can
// replace the text; a picture already made shows the old text until its slot is released.
const char** prmGetSlotText(DisplayObject* object, int32_t slot)
{
    const PrmStringTable* table = object ? PRM_instance(object)->strings : PRM_globalstrings;
    if (!table || !table->texts || slot < 1 || static_cast<uint32_t>(slot) > table->count) return nullptr;
    return &table->texts[slot - 1];
}

// Returns 0 on success and 1 when the slot has no picture, in which case xy is left unwritten. A
// slot gains its picture only once its text command has been drawn.
int32_t prmLStringGetPosition(DisplayObject* object, int32_t slot, int32_t* xy)
{
    const PrmInstance* instance = PRM_instance(object);
    if (slot < 1 || static_cast<uint32_t>(slot) > instance->ownslots || !instance->ownpictures[slot]) {
        APP_report("prmLStringGetPosition did not find string %ld\n", static_cast<long>(slot));
        return 1;
    }
    const PicturePosition* at = PIC_getposition(instance->ownpictures[slot]);
    xy[0] = at->x;
    xy[1] = at->y;
    return 0;
}

void PRM_movechildren(PrmInstance* instance, int32_t dx, int32_t dy)
{
    for (DisplayObject* child = instance->children->first; child; child = child->next) {
        PicturePosition at = *PIC_getposition(child);
        PIC_setposition(child, static_cast<int16_t>(at.x + dx), static_cast<int16_t>(at.y + dy));
    }
}
