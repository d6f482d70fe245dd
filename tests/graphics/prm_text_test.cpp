// Tests of prim texts: inline texts and their alignment, texts moving with
// their object, string slots of the object's own and the global table, slot
// colours, releasing slots and refreshing an object; the font of each text
// style.
#include "prm_fixture.h"

namespace {

using namespace prmtest;
using devdata::bare_prim;
using devdata::PRIMTEXT_CENTRE;
using devdata::PRIMTEXT_LEFT;
using devdata::PRIMTEXT_RIGHT;

using PrmTexts = PrmTest;

PicturePosition where(DisplayObject* picture)
{
    // Returns a copy, so a position kept from before a move does not change along with the
    // picture.
    return *PIC_getposition(picture);
}

TEST_F(PrmTexts, InlineTextsAreAlignedWithTheirBottomAtY)
{
    // The alignment sums below rest on this: five characters of 8 make 40.
    ASSERT_EQ(FONT_textwidth(font, "ABCDE"), 40);
    PrimStream stream;
    stream.text(0, 100, 50, "ABCDE", PRIMTEXT_LEFT)
        .text(1, 100, 80, "ABCDE", PRIMTEXT_CENTRE, 3)
        .text(2, 100, 110, "ABCDE", PRIMTEXT_RIGHT)
        .text(3, 100, 140, "ABCDE", PRIMTEXT_CENTRE | PRIMTEXT_RIGHT);
    load({{0, bare_prim(stream)}});
    DisplayObject* object = create(0, 100);
    draw(object);
    std::vector<DisplayObject*> made = texts(object);
    ASSERT_EQ(made.size(), 4u);
    // Centring takes half the width off, 100 - 20 = 80, and right alignment all of it, 100 - 40 =
    // 60. With both bits set the text is placed as if aligned left.
    const int16_t xs[4] = {100, 80, 60, 100};
    const int16_t bottoms[4] = {50, 80, 110, 140};
    for (size_t i = 0; i < made.size(); i++) {
        SCOPED_TRACE("text " + std::to_string(i));
        const PictureInstance* text = PIC_instance(made[i]);
        EXPECT_EQ(text->width, 40);
        EXPECT_EQ(where(made[i]).x, xs[i]);
        // The command's y is the bottom edge, so the picture's top is that much less its height.
        EXPECT_EQ(where(made[i]).y, bottoms[i] - text->height);
        EXPECT_EQ(text->depth, 100) << "two in front of the object's packets";
        EXPECT_EQ(std::string(text->text), "ABCDE");
        EXPECT_EQ(text->shown, 1);
    }
    EXPECT_EQ(PIC_instance(made[1])->colourset, 3);
    EXPECT_EQ(PIC_instance(made[0])->colourset, 0);

    // Built: the next draw makes no new pictures.
    draw(object);
    // A second draw must reuse the pictures; building them again each time would pile up texts in
    // the layer.
    EXPECT_EQ(texts(object).size(), 4u);
}

TEST_F(PrmTexts, EachStyleTellsTheFontItIsDrawnIn)
{
    prmSetTextFonts(7, 8, 9, 10);
    for (int32_t style = 0; style < 4; ++style)
        EXPECT_EQ(prmGetTextFont(style), 7 + style);
    // Only the low two bits choose the style: 5 & 3 = 1, the second font. A caller can thus pass
    // the command's byte without masking it first.
    EXPECT_EQ(prmGetTextFont(5), 8) << "the style bits of a text command's first byte";
    // The numbers 7 to 10 were just markers and no text was drawn with them; this puts the
    // fixture's font back for every style.
    prmSetTextFonts(font, font, font, font);
}

TEST_F(PrmTexts, MovingTheObjectMovesItsTexts)
{
    PrimStream stream;
    stream.rect(0, {{1, 2, 3}}, 0, 0, 10, 10).text(0, 100, 50, "AB");
    load({{0, bare_prim(stream)}});
    DisplayObject* object = create(0);
    draw(object);
    ASSERT_EQ(texts(object).size(), 1u);
    DisplayObject* text = texts(object)[0];
    PicturePosition before = where(text);
    // Texts are separate pictures, not packets built anew at each draw. They stay where they are
    // until the draw sees that the object has moved and shifts them by the difference.
    object->x += 10;
    object->y += 5;
    draw(object);
    ASSERT_EQ(texts(object).size(), 1u);
    EXPECT_EQ(where(text).x, before.x + 10);
    EXPECT_EQ(where(text).y, before.y + 5);
    EXPECT_EQ(reinterpret_cast<PacketQuad*>(packets(102)[0])->points[0].x, 10 << 16);
    // Drawn again in place: no further move.
    draw(object);
    // The object is still at 10, so adding its place again would give before.x + 20. The shift has
    // to be measured from the last draw and applied once.
    EXPECT_EQ(where(text).x, before.x + 10);
}

TEST_F(PrmTexts, AScreenOffsetMovesTheTextsAlreadyMade)
{
    // A window slides by its screen offset: its inline and slot texts go
    // with its shapes, and a refresh places them where they already are.
    const char* own[1] = {"CD"};
    PrmStringTable owntable = {1, own};
    PrimStream stream;
    // One text of each kind, since inline and slot pictures are kept apart and both have to follow
    // the offset.
    stream.rect(0, {{1, 2, 3}}, 0, 0, 10, 10).text(0, 100, 50, "AB").slottext(false, 0, 200, 80, 1);
    load({{0, bare_prim(stream)}});
    DisplayObject* object = create(0, 100, &owntable);
    draw(object);
    const std::vector<DisplayObject*> made = texts(object);
    ASSERT_EQ(made.size(), 2u);
    std::vector<PicturePosition> before;
    for (DisplayObject* text : made)
        before.push_back(where(text));
    int16_t x = 0, y = 0;
    prmGetScreenOffset(object, &x, &y);
    const struct {
        int16_t dx, dy;
    } STEPS[] = {{0, 240}, {-620, 0}, {0, -30}};
    // The screen offset is set as a whole and not added to, so the steps are summed here. The
    // texts end at -620 and 240 - 30 = 210 from where they began.
    int32_t total[2] = {0, 0};
    for (const auto& step : STEPS) {
        SCOPED_TRACE(std::to_string(step.dx) + "," + std::to_string(step.dy));
        total[0] += step.dx;
        total[1] += step.dy;
        prmSetScreenOffset(object, static_cast<int16_t>(x + total[0]), static_cast<int16_t>(y + total[1]));
        draw(object);
        ASSERT_EQ(texts(object).size(), 2u);
        EXPECT_EQ(reinterpret_cast<PacketQuad*>(packets(102)[0])->points[0].x, (x + total[0]) << 16);
        for (size_t i = 0; i < made.size(); i++) {
            // Compared with the first position and not the last one, so that an error left by one
            // step would still show after the next.
            EXPECT_EQ(where(made[i]).x, before[i].x + total[0]) << i;
            EXPECT_EQ(where(made[i]).y, before[i].y + total[1]) << i;
        }
    }
    prmRefresh(object);
    draw(object);
    EXPECT_EQ(where(made[1]).x, before[1].x + total[0]);
    EXPECT_EQ(where(made[1]).y, before[1].y + total[1]);
}

TEST_F(PrmTexts, SlotTextsComeFromTheOwnAndTheGlobalTable)
{
    const char* own[2] = {"AB", nullptr};
    const char* global[1] = {"CC"};
    PrmStringTable owntable = {2, own};
    PrmStringTable globaltable = {1, global};
    prmSetGlobalStrings(&globaltable);
    PrimStream stream;
    // Slots count from 1. Slot 2 has a null string and slot 9 lies past the table, so of the three
    // commands for the own table one makes a picture; the global slot makes the other.
    stream.slottext(false, 0, 10, 20, 1)
        .slottext(false, 0, 10, 40, 2)
        .slottext(true, 0, 30, 60, 1, PRIMTEXT_CENTRE, 4)
        .slottext(false, 0, 10, 80, 9); // beyond the table
    load({{0, bare_prim(stream)}});
    prmSetGlobalStrings(&globaltable); // loading a set clears the global tables
    DisplayObject* object = create(0, 100, &owntable);
    PrmInstance* instance = PRM_instance(object);
    ASSERT_EQ(instance->ownslots, 2u);
    ASSERT_EQ(instance->globalslots, 1u);
    draw(object);
    ASSERT_EQ(texts(object).size(), 2u);
    ASSERT_NE(instance->ownpictures[1], nullptr);
    EXPECT_EQ(instance->ownflags[1], PRM_SLOTPICTURE);
    EXPECT_EQ(instance->ownpictures[2], nullptr);
    EXPECT_EQ(std::string(PIC_instance(instance->globalpictures[1])->text), "CC");
    EXPECT_EQ(PIC_instance(instance->globalpictures[1])->colourset, 4);
    // "CC" is 16 wide, so centring it at 30 puts its left edge at 30 - 8 = 22.
    EXPECT_EQ(where(instance->globalpictures[1]).x, 30 - 8);

    int32_t xy[2] = {};
    // Zero means found. A slot that has no picture gives 1 and a report, even though slot 2 is
    // within the table.
    EXPECT_EQ(prmLStringGetPosition(object, 1, xy), 0);
    EXPECT_EQ(xy[0], 10);
    EXPECT_EQ(xy[1], 20 - PIC_instance(instance->ownpictures[1])->height);
    EXPECT_EQ(prmLStringGetPosition(object, 2, xy), 1);
    std::vector<std::string> said = reports();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "prmLStringGetPosition did not find string 2\n");

    // A slot's own colour set wins over the command's and recolours at once.
    prmSetSlotColour(object, 1, 5);
    // The colour set's number is kept in the same flags as the state bits, so the slot remembers
    // it without its picture.
    EXPECT_EQ(instance->ownflags[1], PRM_SLOTPICTURE | PRM_SLOTCOLOURED | 5);
    EXPECT_EQ(PIC_instance(instance->ownpictures[1])->colourset, 5);

    // A released slot's picture goes to the root layer; the next draw makes a new one.
    DisplayObject* old = instance->ownpictures[1];
    prmReleaseSlot(object, 1);
    EXPECT_EQ(instance->ownpictures[1], nullptr);
    EXPECT_EQ(OBJ_rootlayer->first, old);
    // A picture holds the text it was made with, so changing the table alone would show nothing.
    // The slot has to be released for the new string to be read at the next draw.
    own[0] = "ABC";
    draw(object);
    ASSERT_NE(instance->ownpictures[1], nullptr);
    EXPECT_EQ(std::string(PIC_instance(instance->ownpictures[1])->text), "ABC");
    // Releasing drops the picture but not the slot's own colour, so the new picture gets set 5 and
    // not the command's.
    EXPECT_EQ(PIC_instance(instance->ownpictures[1])->colourset, 5);

    // A changed slot is placed again and recoloured at the next draw.
    PIC_setposition(instance->ownpictures[1], 0, 0);
    instance->ownflags[1] |= PRM_SLOTCHANGED;
    draw(object);
    // The changed bit is what makes the draw place an existing picture again from its command; the
    // draw then clears it, so this happens once.
    EXPECT_EQ(where(instance->ownpictures[1]).x, 10);
    EXPECT_EQ(instance->ownflags[1] & PRM_SLOTCHANGED, 0);

    // A refresh gives every text to the root layer and rebuilds them.
    prmRefresh(object);
    EXPECT_EQ(texts(object).size(), 0u);
    // Unlike a release, a refresh clears the slot's flags too, so its own colour is forgotten
    // along with its picture.
    EXPECT_EQ(instance->ownflags[1], 0);
    EXPECT_EQ(instance->head.flags & PRM_BUILT, 0);
    draw(object);
    EXPECT_EQ(texts(object).size(), 2u);
    EXPECT_EQ(prmGetSlotText(object, 1), &own[0]);
    EXPECT_EQ(prmGetSlotText(nullptr, 1), &global[0]);
    EXPECT_EQ(prmGetSlotText(object, 3), nullptr);
}

TEST_F(PrmTexts, MovingSlotsCarriesTextsAndPictures)
{
    const char* own[3] = {"AB", "CD", "EF"};
    PrmStringTable owntable = {3, own};
    PrimStream stream;
    stream.slottext(false, 0, 10, 20, 1).slottext(false, 0, 10, 40, 2).slottext(false, 0, 10, 60, 3);
    load({{0, bare_prim(stream)}});
    DisplayObject* object = create(0, 100, &owntable);
    PrmInstance* instance = PRM_instance(object);
    draw(object);
    DisplayObject* first = instance->ownpictures[1];
    // Moves two slots from 1 to 2, so the ranges 1-2 and 2-3 overlap. Slot 2 must be moved before
    // slot 1 is written over it, or "AB" would end up in both. The "EF" in slot 3 is overwritten.
    prmMoveSlots(object, 1, 2, 2, 0);
    EXPECT_EQ(std::string(own[1]), "AB");
    EXPECT_EQ(std::string(own[2]), "CD");
    EXPECT_EQ(instance->ownpictures[2], first);
    EXPECT_EQ(instance->ownpictures[1], nullptr);
    EXPECT_NE(instance->ownflags[2] & PRM_SLOTCHANGED, 0);
    draw(object);
    // The picture itself was kept, but slot 2's command has its bottom at 40 instead of 20, so the
    // next draw has to move it.
    EXPECT_EQ(where(first).y, 40 - PIC_instance(first)->height) << "placed at its new slot's command";
    // Five slots from 3 on would reach slot 7 of a table of three. The whole move is refused, not
    // cut down to what fits.
    prmMoveSlots(object, 2, 3, 5, 0); // would run past the table: nothing moves
    EXPECT_EQ(instance->ownpictures[2], first);
}

TEST_F(PrmTexts, NewGlobalStringsRebuildEveryStackedObject)
{
    const char* first[1] = {"AB"};
    const char* second[2] = {"CD", "EF"};
    PrmStringTable one = {1, first};
    PrmStringTable two = {2, second};
    load({{0, bare_prim(PrimStream().slottext(true, 0, 10, 20, 1).slottext(true, 0, 10, 40, 2))}});
    prmSetGlobalStrings(&one);
    DisplayObject* a = create(0);
    DisplayObject* b = create(0);
    draw(a);
    draw(b);
    // The stream also names slot 2, but the first table has one entry, so that command makes
    // nothing until a longer table is set.
    ASSERT_EQ(texts(a).size(), 1u);
    prmSetGlobalStrings(&two);
    for (DisplayObject* object : {a, b}) {
        // Setting the table resizes the global slots of every object on the stack and drops their
        // texts at once; the new ones are made when each object is next drawn.
        EXPECT_EQ(PRM_instance(object)->globalslots, 2u);
        EXPECT_TRUE(texts(object).empty());
        draw(object);
        ASSERT_EQ(texts(object).size(), 2u);
        EXPECT_EQ(std::string(PIC_instance(texts(object)[0])->text), "CD");
    }
    // One call releases the slot in all the stacked objects, and slot 1 of each keeps its picture.
    prmReleaseGlobalSlotAll(2);
    for (DisplayObject* object : {a, b}) {
        EXPECT_EQ(PRM_instance(object)->globalpictures[2], nullptr);
        EXPECT_EQ(texts(object).size(), 1u);
    }
}

// The single-slot and global-slot forms, and the object's tables and flags.
TEST_F(PrmTexts, GlobalSlotsObjectTablesAndFlags)
{
    const char* own[2] = {"AB", "CD"};
    const char* global[1] = {"GG"};
    PrmStringTable owntable = {2, own};
    PrmStringTable globaltable = {1, global};
    load(
        {{0,
          bare_prim(
              PrimStream().slottext(false, 0, 10, 20, 1).slottext(false, 0, 10, 40, 2).slottext(true, 0, 30, 60, 1))}});
    // The table is set after loading, because loading a set clears the global tables.
    prmSetGlobalStrings(&globaltable);
    DisplayObject* object = create(0, 100, &owntable);
    PrmInstance* instance = PRM_instance(object);
    draw(object);
    ASSERT_EQ(texts(object).size(), 3u);

    DisplayObject* first = instance->ownpictures[1];
    // The single-slot form also carries the string and the picture together, so "CD" in slot 2 is
    // overwritten.
    prmMoveSlot(object, 1, 2, 0);
    EXPECT_EQ(std::string(own[1]), "AB");
    EXPECT_EQ(instance->ownpictures[2], first);
    EXPECT_EQ(instance->ownpictures[1], nullptr);

    prmSetGlobalSlotColour(object, 1, 6);
    EXPECT_EQ(instance->globalflags[1], PRM_SLOTPICTURE | PRM_SLOTCOLOURED | 6);
    EXPECT_EQ(PIC_instance(instance->globalpictures[1])->colourset, 6);
    prmReleaseGlobalSlot(object, 1);
    EXPECT_EQ(instance->globalpictures[1], nullptr);

    const char* other[1] = {"XY"};
    PrmStringTable othertable = {1, other};
    prmSetObjectStrings(object, &othertable);
    EXPECT_EQ(instance->strings, &othertable);
    // The slot count follows the new table, from 2 down to 1, and the old texts go at once, so no
    // picture is left for a slot that is no longer there.
    EXPECT_EQ(instance->ownslots, 1u);
    EXPECT_TRUE(texts(object).empty()) << "refreshed";
    draw(object);
    EXPECT_EQ(std::string(PIC_instance(instance->ownpictures[1])->text), "XY");

    PrmPictureTable pictures = {0, nullptr};
    EXPECT_EQ(prmSetObjectPictures(object, &pictures), instance);
    EXPECT_EQ(instance->pictures, &pictures);
    uint8_t flags = instance->head.flags;
    prmSetFlags(object, 0x40);
    // The bits are added to those already set. Replacing them would lose states such as visible or
    // built.
    EXPECT_EQ(instance->head.flags, flags | 0x40);
    EXPECT_EQ(prmHook(object, 3), object);
}

} // namespace
