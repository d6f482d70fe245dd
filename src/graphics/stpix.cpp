// Screen pictures: the menu screens' title pictures, kept in the one entry of
// "stpix.dat" and chosen through a fixed table of entry numbers.
#include "graphics/portrait.h"

// Turns picture numbers into archive entries and lends the open subarchive to the picture code for
// one call at a time. PIC_loadstpix and PIC_showstpix check the number, open the archive if
// needed, make it the current picture archive, do their work and put the previous one back. The
// two handles stay open between calls until PIC_closestpix, after which the next request opens
// them again.
const int32_t PIC_stpixentries[PIC_STPIXCOUNT] = {1,  0,  3,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                  15, 14, 16, 17, 18, 19, 20, 21, 22, 23, 26, 24, 27, 25,
                                                  28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

namespace {

constexpr const char* STPIX_ARCHIVE = "stpix.dat";

ArchiveHandle stpixfile = ARC_NONE;
ArchiveHandle stpixsub = ARC_NONE;

} // namespace

void PIC_openstpix()
{
    if (stpixsub != ARC_NONE) return;
    if (stpixfile == ARC_NONE) stpixfile = ARC_open(STPIX_ARCHIVE, PIC_STPIXDIRECTORY);
    if (stpixfile == ARC_NONE) return;
    stpixsub = ARC_opensub(stpixfile, 0);
    // Without its subarchive the file handle is given up too, so the next call starts again from
    // ARC_open.
    if (stpixsub == ARC_NONE) {
        ARC_close(stpixfile);
        stpixfile = ARC_NONE;
    }
}

void PIC_closestpix()
{
    if (stpixsub != ARC_NONE) ARC_close(stpixsub);
    if (stpixfile != ARC_NONE) ARC_close(stpixfile);
    stpixsub = ARC_NONE;
    stpixfile = ARC_NONE;
}

ArchiveHandle PIC_stpixarchive()
{
    return stpixsub;
}

DisplayObject* PIC_loadstpix(uint32_t n, PictureCreate* create)
{
    if (n >= PIC_STPIXCOUNT) return nullptr;
    PIC_openstpix();
    if (stpixsub == ARC_NONE) return nullptr;
    // The caller's record is changed for good: n = 24 leaves picture 26 in it, with PIC_KEEPENTRY
    // cleared.
    create->picture = PIC_stpixentries[n];
    create->flags &= static_cast<uint16_t>(~PIC_KEEPENTRY);
    ArchiveHandle previous = PIC_getarchive();
    PIC_setarchive(stpixsub);
    DisplayObject* picture = OBJ_createunlinked(PIC_TYPE, create);
    PIC_setarchive(previous);
    return picture;
}

void PIC_showstpix(uint32_t n, uint32_t slot, uint32_t flags)
{
    if (n >= PIC_STPIXCOUNT) return;
    PIC_openstpix();
    if (stpixsub == ARC_NONE) return;
    ArchiveHandle previous = PIC_getarchive();
    PIC_setarchive(stpixsub);
    if (PIC_screenhooks.addobject) PIC_screenhooks.addobject(PIC_stpixentries[n], slot, flags);
    PIC_setarchive(previous);
}
