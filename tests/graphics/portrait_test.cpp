// Tests of the portrait slots (background reads into fixed buffers, shown by
// a task per slot) and of the screen pictures of "stpix.dat".
#include "devdata/picture_writer.h"
#include "devdata/portrait_writer.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "game/modes.h"
#include "graphics/displaykind.h"
#include "graphics/palette.h"
#include "graphics/portrait.h"
#include "graphics/texpage.h"
#include "host/cmdline.h"
#include "host/window.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/mode.h"
#include "platform/rawfile.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "support/heap_fixture.h"
#include "support/portrait_fixtures.h"

#include <gtest/gtest.h>

namespace {

using support::spy_created;
using support::spy_find;

// Runs the portrait code against spy pictures: the type table records what each picture was
// created with in spy_created. The slots need the heap, archives, tasks and a screen manager at
// once, so the fixture starts them all.
class PortraitTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(2 << 20, 256);
        filetest::startarchives("pigskin3d.exe");
        HOST_msgboxtaken();
        TASK_init(16);
        VIEW_frameticks = 1;
        support::spy_reset();
        // Needed before any picture is created, since objects are made through the type table set
        // here.
        OBJ_settypetable(support::spy_typetable());
        startscreens();
        clearscreenslots();
        savedmode = GAME_moderecord.mode;
        // The game mode decides a portrait's flags, so each test starts from the front end's and
        // the old mode is put back at the end.
        GAME_moderecord.mode = FE_mode;
    }
    void TearDown() override
    {
        // The portraits hold tasks, table entries, a buffer and perhaps an open archive, so they
        // close before any of the systems behind those are shut down.
        PIC_closeportraits();
        PIC_closestpix();
        // A test may have destroyed the screen manager itself, and clearing goes through its
        // object table.
        if (SCREEN_manager) clearscreenslots();
        SCREEN_destroy();
        GAME_moderecord.mode = savedmode;
        OBJ_shutdown();
        TASK_shutdown();
        filetest::stoparchives();
        support::heap_stop(true);
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        DriveT::TearDown();
    }

    // A screen manager of the front end's size, whose object slots the
    // portraits use.
    static void startscreens()
    {
        // Static, because the manager is given its address and may outlive this call.
        static const ScreenDescriptor first = {};
        SCREEN_create(nullptr, nullptr, &first, 80, 16, 4);
    }

    // Drops the pointers only; the objects themselves are not destroyed here.
    static void clearscreenslots()
    {
        PrmPictureTable* table = SCREEN_objects();
        for (uint32_t n = 0; n < table->count; n++)
            table->pictures[n] = nullptr;
    }

    // One frame of the task list, after the reads started so far have ended.
    static void frame()
    {
        // Waiting first makes the tests repeatable: each slot's task finds its read finished in
        // the same frame, whatever the disc's speed.
        ARC_waitreads(0);
        TASK_tick();
        TASK_run();
    }

    // The table is asked for on each call, because it can change with the screen manager. The
    // slots lie side by side: portrait 1 is at index 35, so portrait 0 is at 34.
    static DisplayObject* shown(uint32_t slot) { return PIC_portraittable()->pictures[PIC_PORTRAITOBJECTSLOT + slot]; }

    // Looked up by name each time, so it turns to ARC_NONE as soon as the archive is closed.
    ArchiveHandle archive() const { return ARC_findbyname("portrait.dat"); }
    // Whether the archive has the entry in memory or on its way there.
    bool touched(int32_t entry) const { return ARC_entrystate(archive(), entry) != 0; }

    ModeRoutine savedmode = nullptr;
};

TEST_F(PortraitTest, RequestsDuringAReadReadOnlyTheLastOne)
{
    put("portrait.dat", devdata::portrait_archive({}));
    PIC_openportraits(1);
    ASSERT_NE(archive(), ARC_NONE);
    // One task runs for each opened slot.
    EXPECT_EQ(TASK_count(), 1u);

    PIC_loadportraitslot(5, 0);
    EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITREADING);
    EXPECT_TRUE(touched(5));
    PIC_loadportraitslot(6, 0);
    PIC_loadportraitslot(7, 0);
    // The read under way is not cut off: loaded stays 5 while wanted moves on to the last request,
    // so 6 is skipped and never read.
    EXPECT_EQ(PIC_portraits.slots[0].loaded, 5);
    EXPECT_EQ(PIC_portraits.slots[0].wanted, 7);

    frame(); // 5 arrived, but 7 is wanted: read it
    EXPECT_TRUE(spy_created.empty());
    EXPECT_EQ(PIC_portraits.slots[0].loaded, 7);
    EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITREADING);
    EXPECT_FALSE(touched(5)); // handed back: the buffer holds 7 now
    EXPECT_FALSE(touched(6));

    frame();
    ASSERT_EQ(spy_created.size(), 1u);
    EXPECT_EQ(spy_created[0].firstbyte, 7);
    // The picture is made straight from the slot's buffer, which is why the buffer can serve only
    // one entry at a time.
    EXPECT_EQ(spy_created[0].data, PIC_portraits.slots[0].buffer);
    EXPECT_EQ(spy_created[0].datasize, 16u);
    EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITSHOWN);
    EXPECT_EQ(shown(0), spy_created[0].object);
    EXPECT_EQ(PIC_instance(shown(0))->shown, 1);
    EXPECT_FALSE(touched(6));

    // The portrait already shown is not read again.
    PIC_loadportraitslot(7, 0);
    EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITSHOWN);
    frame();
    EXPECT_EQ(spy_created.size(), 1u);
}

TEST_F(PortraitTest, ANewPortraitReplacesTheShownOneAtTheFrameEnd)
{
    put("portrait.dat", devdata::portrait_archive({}));
    PIC_openportraits(2);
    PIC_loadportraitslot(3, 0);
    PIC_loadportraitslot(4, 1);
    frame();
    ASSERT_EQ(spy_created.size(), 2u);
    DisplayObject* first = shown(0);
    EXPECT_EQ(spy_find(first)->firstbyte, 3);
    EXPECT_EQ(spy_find(shown(1))->firstbyte, 4);
    EXPECT_EQ(SCREEN_objects()->pictures[35], shown(1)); // the front end's table

    PIC_loadportraitslot(9, 0);
    frame(); // the old portrait stays until the new one is there
    // Two pictures from the first frame and one replacement.
    ASSERT_EQ(spy_created.size(), 3u);
    EXPECT_EQ(spy_find(shown(0))->firstbyte, 9);
    // The replaced picture is not destroyed on the spot but found in the root layer.
    EXPECT_TRUE(support::layer_holds(OBJ_rootlayer, first));
}

TEST_F(PortraitTest, PictureFlagsFollowTheMode)
{
    put("portrait.dat", devdata::portrait_archive({}));
    // All modes give 0x2000; GAME_frame and GAME_finalmode add 0x0080, with or without a screen
    // manager.
    struct Case {
        ModeRoutine mode;
        uint16_t flags;
        bool screentable; // a screen manager runs
    } cases[] = {
        {FE_mode, 0x2000, true},
        {GAME_frame, 0x2080, true},
        {GAME_finalmode, 0x2080, false},
        {nullptr, 0x2000, false},
    };
    // A new entry for each case, so its first byte proves that the picture was made in this round.
    int32_t entry = 20;
    for (const Case& c : cases) {
        GAME_moderecord.mode = c.mode;
        if (!c.screentable) SCREEN_destroy();
        if (c.screentable && !SCREEN_manager) startscreens();
        // Without a screen manager the portraits use a table of their own, and shown() below must
        // still find them there.
        EXPECT_EQ(PIC_portraittable() == SCREEN_objects(), c.screentable);
        PIC_openportraits(1);
        PIC_loadportraitslot(entry, 0);
        frame();
        ASSERT_FALSE(spy_created.empty());
        // The spy list grows over all the cases, so only its last record belongs to this one.
        const support::SpyPicture& made = spy_created.back();
        EXPECT_EQ(made.flags, c.flags);
        EXPECT_EQ(made.depth, 4);
        EXPECT_EQ(made.x, 0);
        EXPECT_EQ(made.y, 0);
        EXPECT_EQ(made.firstbyte, entry);
        EXPECT_EQ(shown(0), made.object);
        PIC_closeportraits();
        // Closing empties the table entry at once, while the picture itself goes to the root
        // layer.
        EXPECT_EQ(shown(0), nullptr);
        EXPECT_TRUE(support::layer_holds(OBJ_rootlayer, made.object));
        entry++;
    }
}

// An entry larger than the slot's buffer would be read past its end: it is
// refused, and the slot shows no portrait rather than someone else's.
TEST_F(PortraitTest, EntriesLargerThanTheBufferAreRefused)
{
    // The limit lies between the first two: 0x7000 (28,672) bytes still fit and one more does not.
    // Entry 33 is empty and counts as unusable too.
    put("portrait.dat", devdata::portrait_archive({{30, 0x7000}, {31, 0x7001}, {32, 0x9000}, {33, 0}}, {32}));
    PIC_openportraits(1);
    PIC_loadportraitslot(30, 0);
    frame();
    ASSERT_EQ(spy_created.size(), 1u);
    EXPECT_EQ(spy_created[0].datasize, 0x7000u);
    DisplayObject* fits = shown(0);

    for (int32_t entry : {31, 32, 33}) {
        PIC_loadportraitslot(entry, 0);
        // The size is checked before any read starts, so the refusal is visible at once: the slot
        // is idle, the archive untouched and the old portrait gone, all before the next frame.
        EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITIDLE) << entry;
        EXPECT_FALSE(touched(entry)) << entry;
        EXPECT_EQ(shown(0), nullptr) << entry;
        frame();
        EXPECT_EQ(spy_created.size(), 1u) << entry;
    }
    EXPECT_TRUE(support::layer_holds(OBJ_rootlayer, fits));

    // Asked again, the refused entry stays refused; a good one shows.
    PIC_loadportraitslot(33, 0);
    // A refusal does not block the slot; the next good request reads as usual.
    PIC_loadportraitslot(12, 0);
    frame();
    ASSERT_EQ(spy_created.size(), 2u);
    EXPECT_EQ(spy_find(shown(0))->firstbyte, 12);
}

TEST_F(PortraitTest, ARefusedEntryWantedDuringAReadIsRefusedToo)
{
    put("portrait.dat", devdata::portrait_archive({{31, 0x7001}}));
    PIC_openportraits(1);
    PIC_loadportraitslot(2, 0);
    // The slot is busy with entry 2, so this request is only noted. The size check comes when the
    // task turns to it in the next frame.
    PIC_loadportraitslot(31, 0);
    frame();
    EXPECT_EQ(PIC_portraits.slots[0].status, PIC_PORTRAITIDLE);
    EXPECT_FALSE(touched(31));
    frame();
    // Entry 2 arrived in full but is not shown, because it was no longer the one wanted.
    EXPECT_TRUE(spy_created.empty());
    EXPECT_EQ(shown(0), nullptr);
}

TEST_F(PortraitTest, ClosingFreesEverythingEvenDuringARead)
{
    put("portrait.dat", devdata::portrait_archive({}));
    PIC_openportraits(2);
    PIC_loadportraitslot(1, 0);
    frame();
    DisplayObject* first = shown(0);
    ASSERT_NE(first, nullptr);
    PIC_loadportraitslot(2, 0); // still reading when the slots close
    PIC_loadportraitslot(3, 1);
    // Both slots have a read under way here, and slot 0 also has a picture on show.
    PIC_closeportraits();
    EXPECT_EQ(archive(), ARC_NONE); // opened by the slots, closed with them
    EXPECT_EQ(TASK_count(), 0u);
    EXPECT_EQ(PIC_portraits.count, 0u);
    EXPECT_EQ(PIC_portraits.active, 0);
    EXPECT_EQ(shown(0), nullptr);
    EXPECT_TRUE(support::layer_holds(OBJ_rootlayer, first));
    PIC_loadportraitslot(4, 0); // closed: nothing happens
    frame();
    // Only portrait 1 was ever made; neither the two interrupted reads nor the late request
    // produced a picture.
    EXPECT_EQ(spy_created.size(), 1u);
}

TEST_F(PortraitTest, AnArchiveOpenedElsewhereStaysOpenWithoutTheBuffers)
{
    put("portrait.dat", devdata::portrait_archive({}));
    // Opened before the slots, which then find it and use the same handle. With openedhere at 0,
    // closing the slots must leave it open.
    ArchiveHandle own = ARC_open("portrait.dat", PIC_PORTRAITDIRECTORY);
    ASSERT_NE(own, ARC_NONE);
    PIC_openportraits(1);
    EXPECT_EQ(PIC_portraits.archive, own);
    EXPECT_EQ(PIC_portraits.openedhere, 0);
    PIC_loadportraitslot(8, 0);
    frame();
    // Left unfinished on purpose, so that closing meets one entry already loaded and one still
    // being read.
    PIC_loadportraitslot(9, 0);
    PIC_closeportraits();
    EXPECT_EQ(archive(), own);
    // The entries no longer point into the freed buffer.
    EXPECT_FALSE(touched(8));
    EXPECT_FALSE(touched(9));
    // The archive has to read the entry again into memory of its own, and the first byte shows
    // that it got the right one.
    const uint8_t* bytes = ARC_getentry(own, 9);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 9);
    // The test opened it, so the test closes it.
    ARC_close(own);
}

TEST_F(PortraitTest, ReopeningClosesFirstAndSlotsBeyondTheCountAreIgnored)
{
    put("portrait.dat", devdata::portrait_archive({}));
    PIC_openportraits(5); // at most two
    EXPECT_EQ(PIC_portraits.count, 2u);
    EXPECT_EQ(TASK_count(), 2u);
    // The two old tasks end before the new one starts: the count is 1, not 3.
    PIC_openportraits(1);
    EXPECT_EQ(TASK_count(), 1u);
    // With one slot open only slot 0 is valid, so this request is dropped.
    PIC_loadportraitslot(6, 1);
    frame();
    EXPECT_TRUE(spy_created.empty());
}

// The portraits as the game makes them: real pictures from the buffer, in
// software texture pages.
class PortraitPictures : public PortraitTest {
protected:
    // The base class installs the spy type table, so the real one must be set after it. Palettes
    // and texture pages come first, as real pictures need them.
    void SetUp() override
    {
        PortraitTest::SetUp();
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_SOFTWARE;
        PAL_init();
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        OBJ_settypetable(&OBJ_fetypetable);
    }
    // Pictures go before the texture pages and palettes they use. The base class then runs several
    // of the same closing calls again, so these must bear being called twice.
    void TearDown() override
    {
        PIC_closeportraits();
        // The screen manager's layer goes with the manager, before every layer goes.
        if (SCREEN_manager) clearscreenslots();
        SCREEN_destroy();
        OBJ_shutdown();
        TEX_shutdown();
        PAL_shutdown();
        DISP_kind = savedkind;
        PortraitTest::TearDown();
    }
    uint8_t savedkind = 0;
};

TEST_F(PortraitPictures, PortraitsArePicturesOfTheBuffer)
{
    devdata::PictureData face = devdata::sample_picture(40, 30, 8);
    // The same face in three forms: stored as it is, packed by the archive, and stored with the
    // picture entry itself packed. All three must give the same picture.
    put("portrait.dat", devdata::portrait_archive({}, {},
                                                  {{3, devdata::stored_member(devdata::picture_entry(face))},
                                                   {4, devdata::packed_member(devdata::picture_entry(face))},
                                                   {5, devdata::stored_member(devdata::packed_picture_entry(face))}}));
    PIC_openportraits(2);
    for (int32_t entry : {3, 4, 5}) {
        PIC_loadportraitslot(entry, 0);
        // Both slots ask for one entry in the same frame, and each must still end up with its own
        // picture.
        PIC_loadportraitslot(entry, 1);
        frame();
        for (uint32_t slot = 0; slot < 2; slot++) {
            DisplayObject* picture = shown(slot);
            ASSERT_NE(picture, nullptr) << entry;
            const PictureInstance* instance = PIC_instance(picture);
            EXPECT_EQ(instance->width, 40) << entry;
            EXPECT_EQ(instance->height, 30) << entry;
            EXPECT_NE(instance->pieces, nullptr) << entry;
            EXPECT_EQ(instance->shown, 1) << entry;
            EXPECT_EQ(instance->depth, 4) << entry;
            EXPECT_EQ(instance->flags, PIC_PORTRAITFLAGS) << entry;
        }
    }
}

TEST(StpixTable, MapsScreenPicturesToEntries)
{
    // Most numbers map to themselves. The exceptions are the swapped pairs 0 and 1, 2 and 3, 14
    // and 15, and the run 24 to 27, which gives 26, 24, 27, 25.
    const int32_t expected[PIC_STPIXCOUNT] = {1,  0,  3,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                              15, 14, 16, 17, 18, 19, 20, 21, 22, 23, 26, 24, 27, 25,
                                              28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    for (uint32_t n = 0; n < PIC_STPIXCOUNT; n++)
        EXPECT_EQ(PIC_stpixentries[n], expected[n]) << n;
}

TEST_F(PortraitTest, ScreenPicturesComeFromTheSubArchive)
{
    put("stpix.dat", devdata::stpix_archive());
    // Any selection other than the sub-archive's will do; the checks below look for this 7 to see
    // that loading restores it.
    PIC_setarchive(7);
    struct Case {
        uint32_t n;
        int32_t entry;
    } cases[] = {{0, 1}, {1, 0}, {24, 26}, {25, 24}, {14, 15}, {39, 39}};
    for (const Case& c : cases) {
        PictureCreate create;
        // PIC_KEEPENTRY is set only to show that loading takes it out again, while PIC_CHECKPACKED
        // stays.
        create.flags = PIC_KEEPENTRY | PIC_CHECKPACKED;
        create.depth = 6;
        DisplayObject* picture = PIC_loadstpix(c.n, &create);
        ASSERT_NE(picture, nullptr) << c.n;
        // The caller's record is written to: after the call it holds the mapped entry, 26 for
        // screen picture 24, so it must be filled in afresh for another load.
        EXPECT_EQ(create.picture, c.entry);
        EXPECT_EQ(create.flags, PIC_CHECKPACKED);
        EXPECT_EQ(spy_find(picture)->picture, c.entry);
        EXPECT_EQ(spy_find(picture)->depth, 6);
        EXPECT_EQ(PIC_getarchive(), 7); // the selection is given back
        const uint8_t* bytes = ARC_getentry(PIC_stpixarchive(), c.entry);
        ASSERT_NE(bytes, nullptr);
        // The test archive marks each entry with 100 plus its number, so picture 24 is read back
        // as 126.
        EXPECT_EQ(bytes[0], 100 + c.entry);
        // The picture comes back without being put on a layer's care, so the caller destroys it.
        OBJ_destroyunlinked(picture);
    }
    PictureCreate create;
    // The first number past the table is refused instead of being looked up.
    EXPECT_EQ(PIC_loadstpix(PIC_STPIXCOUNT, &create), nullptr);

    PIC_showstpix(24, 3, 0x05);
    // Position 3 lands at index 4 of the object table, one further on.
    DisplayObject* slotted = SCREEN_objects()->pictures[4];
    ASSERT_NE(slotted, nullptr);
    EXPECT_EQ(spy_find(slotted)->picture, 26);
    EXPECT_EQ(spy_find(slotted)->depth, 5);
    EXPECT_EQ(PIC_instance(slotted)->shown, 1);
    EXPECT_EQ(PIC_getarchive(), 7);
    OBJ_destroyunlinked(slotted);
    // The table still holds the pointer after the object is destroyed, so it is cleared by hand.
    SCREEN_objects()->pictures[4] = nullptr;

    PIC_closestpix();
    EXPECT_EQ(PIC_stpixarchive(), ARC_NONE);
    EXPECT_EQ(ARC_findbyname("stpix.dat"), ARC_NONE);
    // The selection is shared by the whole program and would otherwise stay at 7 for the tests
    // that follow.
    PIC_setarchive(0);
}

} // namespace
