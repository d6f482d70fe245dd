// Walking the item groups of prm objects for the pointer's hot spots, and the
// drag image made from a group's picture.
#include "graphics/picture.h"
#include "graphics/prmint.h"

// Visits the groups of one prm object or of the whole stack, and makes a drag image from a group's
// picture. Both walks run from the highest index down, and within an object the head comes last as
// index -1. The image search steps through the group's command stream and uses its first picture
// command.
void prmForEachGroup(PrmInstance* instance, PrmGroupRoutine routine, void* user)
{
    if (!instance) return;
    for (int32_t i = static_cast<int32_t>(instance->subprimcount) - 1; i >= 0; i--)
        routine(instance, i, user);
    routine(instance, -1, user);
}

void prmForEachStackGroup(PrmGroupRoutine routine, void* user)
{
    // A routine may take objects off the stack: the count is read each time.
    for (int32_t i = prmGetStackCount() - 1; i >= 0; i--)
        if (i < prmGetStackCount()) prmForEachGroup(prmGetStackObject(i), routine, user);
}

DisplayObject* prmMakeGroupImage(PrmInstance* instance, int32_t reference, DisplayLayer* layer)
{
    const SubPrim* prim = prmFindSubPrim(instance, reference);
    const PrmPictureTable* table = PRM_globalpictures;
    if (!prim || !prim->stream || !table || !table->pictures) return nullptr;
    for (uint32_t at = PRM_STREAMSKIP, length; at < prim->streambytes; at += length) {
        const uint8_t* command = prim->stream + at;
        length = PRM_commandbytes(command, prim->streambytes - at);
        if (!length) break;
        // Text is tested first, because a text command's low bits could otherwise pass for the
        // picture code.
        if ((command[0] & PRM_CMDTEXT) || (command[0] & PRM_SHAPEMASK) != PRM_CMDPICTURE) continue;
        uint32_t index = command[5];
        // A bad index or empty entry ends the search; later picture commands are not tried.
        if (index >= table->count || !table->pictures[index]) return nullptr;
        int32_t position = prmGetGroupPosition(instance, reference);
        PictureCreate create;
        create.flags = PIC_COPY;
        create.source = table->pictures[index];
        // The low half is cast to 16 bits to regain its sign: 0xFFFF is x = -1.
        create.x = static_cast<int16_t>(static_cast<int16_t>(position & 0xFFFF) + BYTES_les16(command + 1));
        create.y = static_cast<int16_t>((position >> 16) + BYTES_les16(command + 3));
        DisplayObject* image = OBJ_create(layer, PIC_TYPE, &create);
        if (image) PIC_show(image);
        return image;
    }
    return nullptr;
}
