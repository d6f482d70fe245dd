// Tests of the prm stack (destroying swaps the top object into the freed
// place), items, overrides and the key-100 rule, and
// refusing prim sets whose offsets, blocks, item tables or streams do not fit.
#include "devdata/demoset.h"
#include "devdata/holding_writer.h"
#include "devdata/picture_writer.h"
#include "platform/bytes.h"
#include "prm_fixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace prmtest;
using devdata::bare_prim;
using devdata::block_prim;

using PrmStack = PrmTest;

// Stack places are counted from zero in the order of creation, so a, b and c start at 0, 1 and 2.
// Each object also keeps its own place in stackindex, and the two records have to agree after
// every removal; that is why both are checked below.
TEST_F(PrmStack, DestroyingMovesTheTopObjectIntoTheFreedPlace)
{
    load({{0, bare_prim(PrimStream())}});
    DisplayObject* a = create(0);
    DisplayObject* b = create(0);
    DisplayObject* c = create(0);
    ASSERT_EQ(prmGetStackCount(), 3);
    EXPECT_EQ(PRM_instance(c)->stackindex, 2u);

    OBJ_destroy(screen, a);
    // Removing place 0 of three moves the top object, place 2, down into it, so c is now at 0
    // while b stays at 1. The order of creation is therefore not kept, and code that holds a stack
    // index across a destroy may find another object there.
    EXPECT_EQ(prmGetStackCount(), 2);
    EXPECT_EQ(prmGetStackObject(0), PRM_instance(c));
    EXPECT_EQ(PRM_instance(c)->stackindex, 0u);
    EXPECT_EQ(prmGetStackObject(1), PRM_instance(b));
    // Place 2 is now at the count, and asking for it gives null, not the pointer that used to be
    // there.
    EXPECT_EQ(prmGetStackObject(2), nullptr);

    // The top object itself: nothing moves into its place.  (What the
    // pointer's hot spots make of the moves is a test of the pointer.)
    OBJ_destroy(screen, b);
    EXPECT_EQ(prmGetStackCount(), 1);
    EXPECT_EQ(prmGetStackObject(0), PRM_instance(c));
}

// The pointer keys its hot spots by stack index: every move is handed to its
// hook, and with the hook unset the moves happen all the same.
TEST_F(PrmStack, EachMoveAsksThePointerToRekeyAndNoHookMovesAlike)
{
    // The hook is a plain function pointer, so its lambda can capture nothing and has to reach
    // this list as a static. A static outlives the test body, hence the clear before use.
    static std::vector<std::pair<int32_t, int32_t>> rekeyed;
    rekeyed.clear();
    // The hook is global to the program. The checks from here to the restore are EXPECTs, which
    // carry on after a failure, so a failed one does not leave this test's lambda installed.
    const auto saved = PRM_hotspothook;
    PRM_hotspothook = [](int32_t index, int32_t newindex) -> int32_t {
        rekeyed.emplace_back(index, newindex);
        return 0;
    };
    load({{0, bare_prim(PrimStream())}});
    DisplayObject* a = create(0);
    DisplayObject* b = create(0);
    DisplayObject* c = create(0);
    OBJ_destroy(screen, a);
    OBJ_destroy(screen, b);
    // A new index of -1 says that the object at that place is gone. Destroying a gives {0, -1}
    // first and then {2, 0} for c moving down; the order matters, since place 0 must be given up
    // before c's spots are keyed to it. Destroying b, by then the top at 1, gives its removal
    // alone.
    EXPECT_EQ(rekeyed, (std::vector<std::pair<int32_t, int32_t>>{{0, -1}, {2, 0}, {1, -1}}));

    PRM_hotspothook = nullptr;
    DisplayObject* d = create(0);
    // The stack holds c at 0 and d at 1, so this destroy needs the same kind of move as before,
    // now with a null hook. The list staying at three entries shows that nothing was called.
    OBJ_destroy(screen, c);
    EXPECT_EQ(prmGetStackCount(), 1);
    EXPECT_EQ(prmGetStackObject(0), PRM_instance(d));
    EXPECT_EQ(PRM_instance(d)->stackindex, 0u);
    EXPECT_EQ(rekeyed.size(), 3u);
    PRM_hotspothook = saved;
}

TEST_F(PrmStack, AFullStackIsReportedAndNeverOverrun)
{
    // The stack limit must be reached before the supply of prm objects ends, or the failure would
    // come from the object layer. 40 objects against 32 places leave room for the extra one. The
    // layer is made anew after the type table is set.
    OBJ_settypetable(&OBJ_gametypetable); // 40 prm objects
    screen = OBJ_createlayer(0, 0, nullptr);
    load({{0, bare_prim(PrimStream())}});
    std::vector<DisplayObject*> made;
    for (uint32_t i = 0; i < PRM_STACKSIZE; i++)
        made.push_back(create(0));
    EXPECT_TRUE(reports().empty());
    // This is the 33rd object. A full stack does not make creation fail: the object exists and can
    // be drawn, but it has no place on the stack and the lack is reported.
    DisplayObject* extra = create(0);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"PRM_create - PRM STACK FULL\n"}));
    EXPECT_EQ(prmGetStackCount(), 32);
    draw(extra); // still drawn
    // Destroying an object that has no place must not take one away from another. If the removal
    // trusted a left-over index, the count would drop or the last object would be moved.
    OBJ_destroy(screen, extra);
    EXPECT_EQ(prmGetStackCount(), 32);
    EXPECT_EQ(prmGetStackObject(31), PRM_instance(made[31]));
}

TEST_F(PrmStack, SavingTheStackEmptiesItUntilRestored)
{
    const char* texts[1] = {"AB"};
    PrmStringTable strings = {1, texts};
    PrmPictureTable pictures = {};
    load({{0, bare_prim(PrimStream().rect(0, {{1, 1, 1}}, 0, 0, 1, 1))}});
    prmSetGlobalStrings(&strings);
    prmSetGlobalPictures(&pictures);
    DisplayObject* a = create(0);
    // Saving takes the objects off the stack and remembers the global string and picture tables
    // with them. The object itself stays alive, as drawing it after the restore shows.
    PrmSavedStack* saved = prmSaveStack();
    EXPECT_EQ(prmGetStackCount(), 0);
    prmSetGlobalStrings(nullptr);
    // The setter returns the table it replaces. Getting the address of pictures here shows that
    // saving left the global picture table in place. Both tables are now null, so whatever is
    // found after the restore must have come from the saved stack.
    EXPECT_EQ(prmSetGlobalPictures(nullptr), &pictures);
    prmRestoreStack(saved);
    EXPECT_EQ(prmGetStackCount(), 1);
    EXPECT_EQ(prmGetStackObject(0), PRM_instance(a));
    // A null object asks for the global table, and slots are counted from 1, so slot 1 is the
    // first entry of texts. The call gives the address of the table's entry, not the string.
    EXPECT_EQ(prmGetSlotText(nullptr, 1), &texts[0]);
    EXPECT_EQ(prmSetGlobalPictures(nullptr), &pictures);
    draw(a);
    EXPECT_EQ(packets(102).size(), 1u);
}

using PrmItems = PrmTest;

TEST_F(PrmItems, KeysFrom100AreOnlyPlacedWhenTheirOverrideIsEnabled)
{
    // The screen size has to be known before the object is placed: a 640 by 480 layout in 800 by
    // 600 is shifted by (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60.
    DISP_settings.width = 800;
    DISP_settings.height = 600;
    load({{0, block_prim(PrimStream().subprim(0, 5, 30, 40), {5, 100, 101})}},
         {{devdata::altindex(0), block_prim(PrimStream(), {100})}});
    ASSERT_EQ(PRM_itemcount(0), 3);
    EXPECT_EQ(PRM_itemkey(prmGetItems(0) + PRM_ITEMBYTES), 100);
    DisplayObject* object = create(0);
    PrmInstance* instance = PRM_instance(object);
    object->x = 7;
    object->y = 9;
    // A position is packed with y in the high half and x in the low half: y is 9 + 60 = 69 and x
    // is 7 + 80 = 87. Key 5 lies below 100, so it is placed without an override.
    const int32_t at = (69 << 16) | 87; // with the screen offset (80, 60)
    EXPECT_EQ(prmGetItemPosition(instance, -1, 5), at);
    EXPECT_EQ(prmGetItemPosition(instance, -1, 100), 0);
    EXPECT_EQ(prmGetItemPosition(instance, -1, 102), 0) << "no such item";

    PrimOverride record;
    prmClearOverride(&record);
    record.flags = PRM_OVERRIDEENABLED;
    record.value = 77;
    // The record is copied into the override of the item with that key, here the second of 5, 100
    // and 101. The record's own item pointer must not be copied with it, or the override would
    // lose its link to the item table.
    PrimOverride* item = prmSetOverrideByKey(&instance->head, 100, &record);
    ASSERT_EQ(item, &instance->head.overrides[1]);
    EXPECT_EQ(PRM_itemkey(item->item), 100) << "the item pointer is kept";
    EXPECT_EQ(item->value, 77);
    EXPECT_EQ(prmGetItemPosition(instance, -1, 100), at);
    // Enabling is per item: 101 stays unplaced although its neighbour 100 is now enabled. A key
    // that the table lacks gives null and changes nothing.
    EXPECT_EQ(prmGetItemPosition(instance, -1, 101), 0);
    EXPECT_EQ(prmSetOverrideByKey(&instance->head, 55, &record), nullptr);

    // A sub-prim's items: its offsets are added.
    SubPrim* sub = prmFindSubPrim(instance, 5);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->itemcount, 1);
    // The object and each sub-prim have separate overrides, so enabling key 100 on the object does
    // not enable the sub-prim's item with the same key.
    EXPECT_EQ(prmGetItemPosition(instance, 5, 100), 0);
    prmSetOverride(sub, 0, &record);
    // The sub-prim's offset (30, 40) is added to the object's place: y is 69 + 40 = 109 and x is
    // 87 + 30 = 117.
    EXPECT_EQ(prmGetItemPosition(instance, 5, 100), ((69 + 40) << 16) | (87 + 30));
    prmSetOverride(sub, 1, &record); // out of range: ignored
}

// The pointer walks the item groups of the stack from its top, each object's
// sub-prims from the last, then the object.
TEST_F(PrmItems, GroupsAreWalkedFromTheTopOfTheStack)
{
    load({{0, bare_prim(PrimStream().subprim(0, 5, 0, 0).subprim(0, 6, 0, 0))}, {1, bare_prim(PrimStream())}},
         {{devdata::altindex(0), bare_prim(PrimStream())}});
    DisplayObject* two = create(0);
    // A prim reference is a byte offset into the table of 32-bit offsets, so prim 1 is reference
    // 4. Created second, this object is the top of the stack and is walked first.
    DisplayObject* one = create(4);
    std::vector<std::pair<PrmInstance*, int32_t>> walked;
    prmForEachStackGroup(
        [](PrmInstance* instance, int32_t group, void* user) {
            static_cast<std::vector<std::pair<PrmInstance*, int32_t>>*>(user)->push_back({instance, group});
        },
        &walked);
    PrmInstance* a = PRM_instance(two);
    PrmInstance* b = PRM_instance(one);
    // The walk passes sub-prim indexes, 1 and 0, and not the references 6 and 5 given in the
    // stream; -1 stands for the object's own items.
    EXPECT_EQ(walked, (std::vector<std::pair<PrmInstance*, int32_t>>{{b, -1}, {a, 1}, {a, 0}, {a, -1}}));
}

TEST_F(PrmItems, TheDragImageCopiesTheGroupsFirstPicture)
{
    // The sub-prim's stream opens with a rectangle, so the search has to step over commands that
    // are not pictures. The object's own stream names picture 1, which the one-entry table below
    // lacks.
    load({{0, bare_prim(PrimStream().subprim(0, 5, 30, 40).picture(2, 3, 1))}},
         {{devdata::altindex(0), bare_prim(PrimStream().rect(0, {{1, 2, 3}}, 0, 0, 4, 4).picture(10, 20, 0))}});
    std::vector<uint8_t> entry = devdata::picture_entry(devdata::sample_picture(8, 8, 8));
    PictureCreate record;
    record.flags = PIC_FROMMEMORY;
    record.data = entry.data();
    record.datasize = static_cast<uint32_t>(entry.size());
    DisplayObject* picture = OBJ_createunlinked(PIC_TYPE, &record);
    ASSERT_NE(picture, nullptr);
    DisplayObject* tablepictures[1] = {picture};
    PrmPictureTable pictures = {1, tablepictures};
    prmSetGlobalPictures(&pictures);
    DisplayObject* object = create(0);
    object->x = 100;
    PrmInstance* instance = PRM_instance(object);

    DisplayObject* image = prmMakeGroupImage(instance, 5, screen);
    ASSERT_NE(image, nullptr);
    // Three offsets add up: the object at 100, the sub-prim at 30 and the picture command at 10
    // give x = 140; y is 0 + 40 + 20 = 60.
    EXPECT_EQ(PIC_getposition(image)->x, 100 + 30 + 10);
    EXPECT_EQ(PIC_getposition(image)->y, 40 + 20);
    EXPECT_EQ(PIC_instance(image)->width, 8);
    // The group's position is the sub-prim's origin and leaves out the picture command's (10, 20).
    // The gap between the two is how far the image lies inside its group.
    EXPECT_EQ(prmGetGroupPosition(instance, 5), (40 << 16) | 130);
    EXPECT_EQ(prmMakeGroupImage(instance, -1, screen), nullptr) << "picture 1 is not in the table";
    EXPECT_EQ(prmMakeGroupImage(instance, 9, screen), nullptr) << "no such group";
    // The image belongs to the screen layer, while the source picture is in no layer. They are two
    // objects and need different destroy calls.
    OBJ_destroy(screen, image);
    OBJ_destroyunlinked(picture);
}

TEST_F(PrmItems, APrimWithoutABlockHasAnEmptyItemTable)
{
    load({{0, bare_prim(PrimStream())}});
    EXPECT_EQ(PRM_itemcount(0), 0);
    // Reference 400 would be entry 100 of a table that has one prim. The count has to be zero here
    // too, so that callers can loop over items without checking the prim first.
    EXPECT_EQ(PRM_itemcount(400), 0);
    DisplayObject* object = create(0);
    EXPECT_EQ(PRM_instance(object)->head.overrides, nullptr);
    EXPECT_EQ(prmGetItemPosition(PRM_instance(object), -1, 3), 0 << 16);
}

using PrmRefusal = PrmTest;

// Writes the value low byte first, the order in which the sets store their words. The four bytes
// must already exist, since the indexing does not grow or check the vector.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(PrmRefusal, PrimsThatDoNotFitTheirSetAreRefusedWithAReport)
{
    // Each case is a whole set with one thing wrong in it, the reference to ask for, and a part of
    // the report that must follow.
    struct Case {
        const char* name;
        std::vector<uint8_t> set;
        uint16_t prim;
        const char* report;
    };
    PrimStream good;
    good.rect(0, {{1, 1, 1}}, 0, 0, 1, 1);
    std::vector<Case> cases;
    auto add = [&cases](const char* name, std::vector<uint8_t> set, uint16_t prim, const char* report) {
        cases.push_back({name, std::move(set), prim, report});
    };
    std::vector<uint8_t> one = devdata::make_primset({{0, bare_prim(good)}});
    add("a reference past the offset table", one, 4 * 9, "OUTSIDE ITS SET");
    std::vector<uint8_t> far = one;
    put32(far, 0, 5000);
    add("an offset past the set", far, 0, "OUTSIDE ITS SET");
    // The faulty prims are the last data of their sets, so a reader that missed the fault would
    // run on past the set's end.
    add("a stream without its end byte", devdata::make_primset({{1, {good.bytes(false), false, {}}}}), 4,
        "BAD COMMAND STREAM");
    std::vector<uint8_t> cut = good.bytes();
    cut.resize(cut.size() - 4);
    add("a rectangle cut short", devdata::make_primset({{1, {cut, false, {}}}}), 4, "BAD COMMAND STREAM");
    PrimStream longtext;
    // The text command gives a length of 200 but one character follows, so the length has to be
    // checked against the bytes that are left.
    longtext.raw({0x80, 0, 0, 0, 0, 200, 'A'});
    add("an inline text longer than the set", devdata::make_primset({{1, {longtext.bytes(false), false, {}}}}), 4,
        "BAD COMMAND STREAM");
    std::vector<uint8_t> block = devdata::make_primset({{1, block_prim(good, {1, 2})}});
    // Found from the end of the set, where the block lies: 12 bytes of header, 26 of item table
    // for two items, then the stream. Changing the block's layout or its number of items means
    // changing this sum.
    size_t start = block.size() - (12 + 6 + 20 + good.bytes().size());
    std::vector<uint8_t> items = block;
    items[start + 12 + 4] = 0xFF; // 255 items
    add("an item table past the set", items, 4, "ITEM TABLE TOO LONG");
    std::vector<uint8_t> stream = block;
    put32(stream, start + 4, 100000);
    add("a stream offset past the set", stream, 4, "BAD BLOCK");
    // The copy stops 8 bytes into the 12-byte header. The word with the stream offset is still
    // there, so checking that word alone would not catch it.
    std::vector<uint8_t> header(block.begin(), block.begin() + static_cast<ptrdiff_t>(start + 8));
    add("a block header cut short", header, 4, "BAD BLOCK");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadbytes(c.set, devdata::make_primset({}));
        // Reading the reports also empties them. This call drops whatever loading said, so that
        // the count of one below belongs to prmGetPrim alone; the later call does the same after
        // PRM_itemcount.
        reports();
        EXPECT_EQ(prmGetPrim(c.prim), nullptr);
        std::vector<std::string> said = reports();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(c.report), std::string::npos) << said[0];
        EXPECT_EQ(PRM_itemcount(c.prim), 0);
        reports();
        // An object of a refused prim exists and draws nothing.
        DisplayObject* object = create(c.prim);
        draw(object);
        EXPECT_TRUE(texts(object).empty());
        // A stray packet could land at any depth, so looking at the object's own bucket would not
        // be enough.
        for (uint32_t bucket = 0; bucket < 1024; bucket++)
            EXPECT_TRUE(packets(bucket).empty());
        // The object goes first, then the prims it was made from, then the archive they were read
        // from. The next case opens its own.
        OBJ_destroy(screen, object);
        prmFreePrims();
        ARC_close(archive);
    }
}

TEST_F(PrmRefusal, CommandLengthsCountEveryPart)
{
    struct Case {
        std::vector<uint8_t> command;
        uint32_t length;
    };
    // A shape is its first byte, three bytes a colour, then 8 bytes for two corners or 16 for
    // four. Bit 0x40 leaves out the first colour and 0x20 the second, so 0x6A, a four-colour
    // shape, still carries two: 1 + 6 + 8 = 15. Text commands have the top bit set; 0x90 carries
    // one byte more than 0x80 before the text's length.
    const std::vector<Case> cases = {
        {{0}, 1 + 3 + 8},
        {{0x40}, 1 + 8},
        {{1}, 1 + 6 + 8},
        {{0x21}, 1 + 3 + 8},
        {{0x61}, 1 + 8},
        {{10}, 1 + 12 + 8},
        {{0x6A}, 1 + 6 + 8},
        {{29}, 1 + 12 + 16},
        {{16}, 1 + 3 + 16},
        {{12}, 7},
        {{15}, 6},
        {{30}, 10},
        {{13}, 1},
        {{31}, 1},
        {{0x80, 0, 0, 0, 0, 3}, 1 + 4 + 1 + 3},
        {{0x90, 0, 0, 0, 0, 0, 2}, 1 + 1 + 4 + 1 + 2},
        {{0x84}, 1 + 4 + 1},
        {{0x98}, 1 + 1 + 4 + 1},
        {{0x8C}, 1 + 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.command;
        bytes.resize(64, 0);
        EXPECT_EQ(PRM_commandbytes(bytes.data(), 64), c.length) << "first byte " << int(c.command[0]);
        // One byte too few gives zero instead of the length, so a caller may step by any result
        // that is not zero without leaving the stream.
        EXPECT_EQ(PRM_commandbytes(bytes.data(), c.length - 1), 0u) << "cut short, first byte " << int(c.command[0]);
    }
    const uint8_t end = 255;
    // The end byte has no length of its own. A walker has to look for it before asking, or a
    // proper end would look like a bad command.
    EXPECT_EQ(PRM_commandbytes(&end, 1), 0u);
}

} // namespace

using PrmStrings = PrmTest;

TEST_F(PrmStrings, DrawingRecoloursThePictureFromItsColourList)
{
    std::vector<uint8_t> entry = devdata::picture_entry(devdata::sample_picture(8, 8, 8));
    PictureCreate create;
    create.flags = PIC_FROMMEMORY;
    create.data = entry.data();
    create.datasize = static_cast<uint32_t>(entry.size());
    DisplayObject* picture = OBJ_create(screen, PIC_TYPE, &create);
    ASSERT_NE(picture, nullptr);
    PaletteHandle palette = PIC_instance(picture)->palette;
    ASSERT_GE(palette, 0);

    uint16_t colours[16] = {};
    // The list holds five bits a channel with red lowest, while the palette entries compared below
    // have red in bits 16 to 23. A full channel of 31 becomes 31 << 3 = 0xF8.
    colours[0] = 0x001F; // red in the low bits
    colours[1] = 0x03E0;
    colours[2] = 0x7C00;
    PrmStringCreate record = {picture, {0, 0}, colours};
    DisplayObject* recolour = OBJ_create(screen, PRM_STRINGTYPE, &record);
    ASSERT_NE(recolour, nullptr);
    // The palette changes when the recolouring object is drawn, not when it is created, so the
    // entries can be read only after this call.
    OBJ_draw(recolour, table);
    const auto* entries = static_cast<const uint32_t*>(PAL_get(palette)->entries);
    EXPECT_EQ(entries[0] & 0x00FFFFFF, 0x00F80000u); // five bits widened by the palette
    EXPECT_EQ(entries[1] & 0x00FFFFFF, 0x0000F800u);
    EXPECT_EQ(entries[2] & 0x00FFFFFF, 0x000000F8u);
    EXPECT_EQ(entries[3] & 0x00FFFFFF, 0u);
}

namespace {

using PrmDemoSets = prmtest::PrmTest;

// Every prim of the demo "holding.dat"'s front-end set (59) and in-game set
// (60) has a whole stream, and every sub-prim it names is in the alternate
// set (62): a colour a command says it keeps but still carries shifts every
// command after it.
TEST_F(PrmDemoSets, EveryPrimHasAWholeStreamAndItsSubPrims)
{
    put("holding.dat", devdata::demo_holding());
    archive = ARC_open("holding.dat", devdata::kHoldingEntries * devdata::ARCHIVE_ENTRYBYTES);
    ASSERT_NE(archive, ARC_NONE);
    for (int32_t entry : {59, devdata::DEMO_GAMEPRIMS}) {
        ASSERT_NE(prmLoadPrims(archive, entry), nullptr);
        const uint8_t* set = ARC_getentry(archive, entry);
        ASSERT_NE(set, nullptr);
        // The offset table ends where the first stream (the empty one) begins.
        uint32_t words = ARC_entrysize(archive, entry) / 4;
        // The loop shortens its own bound: each offset read can lower words to the start of the
        // earliest stream. With offsets 12, 20 and 40, the first one gives 12 / 4 = 3, and the
        // loop ends after three entries, before stream bytes could be taken for offsets.
        for (uint32_t i = 0; i < words; ++i)
            words = std::min(words, BYTES_le32(set + 4 * i) / 4);
        for (uint32_t i = 0; i < words; ++i) {
            if (BYTES_le32(set + 4 * i) == 4 * words) continue; // no prim
            const auto prim = static_cast<uint16_t>(4 * i);
            const uint32_t bytes = PRM_primbytes(prim);
            ASSERT_GT(bytes, 0u) << "set " << entry << " prim " << prim;
            const uint8_t* stream = prmGetPrim(prim);
            // The bound is tested before the byte is read, and length is set by the body before
            // the step uses it.
            for (uint32_t at = PRM_STREAMSKIP, length; at < bytes && stream[at] != PRM_END; at += length) {
                length = PRM_commandbytes(stream + at, bytes - at);
                // A length of zero would keep the walk at the same byte for ever, so this must be
                // an ASSERT, which leaves the test.
                ASSERT_GT(length, 0u) << "set " << entry << " prim " << prim;
                // Text commands use the low bits for other things, so the text bit has to be ruled
                // out before the shape code means anything. The byte after the code is the
                // sub-prim's number, and its reference goes up by 8, two offset words, for each
                // number.
                if ((stream[at] & PRM_CMDTEXT) == 0 && (stream[at] & PRM_SHAPEMASK) == PRM_CMDSUBPRIM)
                    EXPECT_GT(PRM_primbytes(static_cast<uint16_t>(PRM_ALTERNATE + 8 * stream[at + 1])), 0u)
                        << "set " << entry << " prim " << prim << " names sub-prim " << int{stream[at + 1]};
            }
        }
    }
}

} // namespace
