// Every entry of the demo data set that the program reads, found through the
// archive search (program folder, rosters folder, title disc) and loaded by
// the project's own readers: pictures, animations, fonts, prim sets, the
// force-feedback project, loading-screen images, the roster file, the
// screen pictures' sub-archive, the sprite sets, the ball model and the breath
// puff image.  Also the line a user sees when an archive is missing.
#include "devdata/demoset.h"
#include "filetest.h"
#include "graphics/flic.h"
#include "graphics/font.h"
#include "graphics/glyph.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "graphics/sprite.h"
#include "host/iforce.h"
#include "host/log.h"
#include "host/window.h"
#include "league/rosterint.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "scene/model.h"
#include "scene/uniform.h"
#include "sound/banks.h"
#include "sound/track.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Fixture that gives each test the whole demo set on a drive of its own. SetUp builds in layers:
// the drive, the heap, the written files, the title disc, then the archives started as if the
// program had been run from T:\game; TearDown takes the archives, heap and drive down in the
// opposite order. The derived fixtures change only whether the disc is added and how death tests
// run.
class DemoSetRead : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        HeapConfig config = {nullptr, 16 << 20, 1024, 8};
        MEM_init(&config);
        std::string error;
        // A failed assertion here ends SetUp and skips the test body, but gtest still calls
        // TearDown.
        ASSERT_TRUE(support::write_demo_set(dir / "game", &error)) << error;
        HostDriveInfo cd;
        cd.letter = 'F';
        cd.type = HOST_DRIVE_CDROM;
        // The disc is a plain folder inside the game folder. Its folder name doubles as the volume
        // label, because the title disc is recognised by its label.
        cd.root = (dir / "game" / devdata::DEMO_DISC).string();
        cd.label = devdata::DEMO_DISC;
        // The drive has to exist before the archives start, so that the disc is already there when
        // they do.
        if (withdisc) {
            ASSERT_TRUE(HOST_fsadddrive(cd));
        }
        filetest::startarchives("\"T:\\game\\pigskin3d.exe\"");
        // Empties the record of message boxes, so that a check at the end of a test sees only the
        // boxes which that test caused.
        HOST_msgboxtaken();
    }
    void TearDown() override
    {
        // The archives stop while the heap still exists; destroying the heap first would pull the
        // memory from under them.
        filetest::stoparchives();
        MEM_destroy();
        HOST_msgboxtaken();
        DriveT::TearDown();
    }
    // Read once, in SetUp. A derived fixture must therefore set it in its constructor; a change in
    // the test body comes too late.
    bool withdisc = true;
};

// True only if the loader accepts the bytes and both dimensions are above zero. The && order
// matters: the image fields are looked at only after a successful load.
bool readpicture(const uint8_t* data, uint32_t size)
{
    PictureImage image;
    return PIC_loadimage(data, size, 0, &image) && image.entry.width > 0 && image.entry.height > 0;
}

// Works in two passes: the first opens and closes each listed archive, the second walks the read
// list and sends each entry to the reader for its kind. The trace line puts the archive name and
// entry number into any failure message, since the checks themselves rarely say which entry they
// were on.
TEST_F(DemoSetRead, EveryEntryTheProgramReadsLoads)
{
    // Every archive opens; they are then read one at a time, as the program
    // never holds all of them open (the sub-archives need slots of their own).
    std::map<std::string, uint32_t> directories;
    for (const devdata::DemoArchive& archive : devdata::demo_archives()) {
        ArchiveHandle handle = ARC_open(archive.name, archive.directorybytes);
        ASSERT_NE(handle, ARC_NONE) << archive.name;
        ARC_close(handle);
        directories[archive.name] = archive.directorybytes;
    }
    std::string current;
    ArchiveHandle archive = ARC_NONE;

    for (const devdata::DemoEntry& read : devdata::demo_readentries()) {
        SCOPED_TRACE(std::string(read.archive) + " entry " + std::to_string(read.entry));
        // The handle and the name in current change together. Entries grouped by archive open it
        // once; a list that jumped between archives would still work, but would reopen one at each
        // change.
        if (read.archive != current) {
            if (archive != ARC_NONE) ARC_close(archive);
            current = read.archive;
            // The read list carries only the archive name, so the directory size comes from the
            // first pass. A name missing from that pass would give 0, as the map's [] adds an
            // absent key with a zero value.
            archive = ARC_open(read.archive, directories[read.archive]);
            ASSERT_NE(archive, ARC_NONE);
        }
        // Rosters go through their own reader, which takes the file name and not the open handle.
        // No entry has been fetched at this point, so the continue rightly passes over the release
        // at the end of the loop.
        if (read.kind == devdata::DemoKind::roster) {
            RosterFile file = {};
            ASSERT_EQ(ROSTER_readfile(read.archive, 1, &file), 1);
            EXPECT_EQ(file.teamcount, devdata::DEMO_ROSTERTEAMS);
            EXPECT_EQ(file.header.date, devdata::demo_rosterdate(read.archive));
            // Team records lie ROSTER_TEAMBYTES apart and the text starts at byte 1 of each, so
            // team 2 is read at 2 * ROSTER_TEAMBYTES + 1. More than 4 means at least five
            // characters.
            for (uint32_t t = 0; t < file.teamcount; t++)
                EXPECT_GT(std::strlen(reinterpret_cast<const char*>(file.teams + t * ROSTER_TEAMBYTES + 1)), 4u);
            ROSTER_releasefile(&file);
            continue;
        }
        if (read.kind == devdata::DemoKind::primset) {
            // The front end loads entry 59 as the main set, and with it 62 as the alternate one.
            if (read.entry != 59) continue;
            // This one call must bring in both sets: entry 62 is skipped above, and the
            // PRM_ALTERNATE checks below are what cover it.
            ASSERT_NE(prmLoadPrims(archive, read.entry), nullptr);
            EXPECT_GT(PRM_primbytes(888), 0u);
            EXPECT_GT(PRM_primbytes(896), 0u);
            EXPECT_GT(PRM_primbytes(PRM_ALTERNATE), 0u);
            // The menus' help box, title, boxes, backdrops and cursor, and the
            // box button with its mouse item.
            for (uint16_t prim : {8, 128, 880})
                EXPECT_GT(PRM_primbytes(prim), 0u) << prim;
            // Prim numbers go up in eights, so 752 to 872 inclusive is 16 prims.
            for (uint16_t prim = 752; prim <= 872; prim += 8)
                EXPECT_GT(PRM_primbytes(prim), 0u) << prim;
            // The same step of eight applies in the alternate set, so this is its number 1; the
            // loop below reaches its prims with 8 * number.
            EXPECT_EQ(PRM_itemcount(PRM_ALTERNATE + 8), 1u);
            // The menu and list controls' row areas and arrows, with their items.
            for (uint32_t number : {devdata::CONTROL_ROWPRIM, devdata::CONTROL_ARROWPRIM})
                EXPECT_EQ(PRM_itemcount(static_cast<uint16_t>(PRM_ALTERNATE + 8 * number)), 1u) << number;
            prmFreePrims();
            continue;
        }
        uint8_t* data = ARC_getentry(archive, read.entry);
        uint32_t size = ARC_entrysize(archive, read.entry);
        ASSERT_NE(data, nullptr);
        ASSERT_GT(size, 0u);
        switch (read.kind) {
        case devdata::DemoKind::picture:
        case devdata::DemoKind::loadimage:
            EXPECT_TRUE(readpicture(data, size));
            break;
        case devdata::DemoKind::loadfont:
        case devdata::DemoKind::loadindexed: {
            // The header is ten bytes, with width at 4, height at 6 and bits a pixel at 8, and the
            // pixels follow. The size is asserted first because the reads below would otherwise
            // run past a short entry. A 64 x 32 image needs at least 10 + 2048 = 2058 bytes.
            ASSERT_GE(size, 10u);
            const uint32_t width = BYTES_le16(data + 4), height = BYTES_le16(data + 6);
            EXPECT_EQ(BYTES_le16(data + 8), 8u);
            EXPECT_GT(width * height, 0u);
            EXPECT_GE(size, 10 + width * height);
            // Only the font form must also divide evenly: 256 x 16 passes, while 250 x 16 fails
            // because 250 % 32 is 26.
            if (read.kind == devdata::DemoKind::loadfont) {
                EXPECT_EQ(width % 32, 0u);
                EXPECT_EQ(height % 2, 0u);
            }
            break;
        }
        case devdata::DemoKind::animation: {
            // Opening leaves the player on frame 0, so the loop starts at 1: an animation of 10
            // frames takes 9 decode calls. A frame of -1 after them counts as failure.
            FlicPlayer player = {};
            FLIC_open(data, size, &player);
            EXPECT_EQ(player.frame, 0);
            EXPECT_GT(player.framecount, 1);
            for (int k = 1; k < player.framecount; k++)
                FLIC_decodeframe(&player);
            EXPECT_NE(player.frame, -1);
            FLIC_freeplayer(&player);
            break;
        }
        case devdata::DemoKind::font: {
            // The font is loaded from a copy, so anything the loader changes stays out of the
            // archive's own bytes. The copy lives to the end of the case, past FONT_free.
            std::vector<uint8_t> copy(data, data + size);
            int32_t slot = FONT_loadbytes(read.entry, copy.data(), size);
            ASSERT_GE(slot, 0);
            for (int32_t c = FONT_FIRSTGLYPH; c <= FONT_LASTGLYPH; c++)
                EXPECT_GT(FONT_advance(slot, c), 0) << c;
            FONT_free(slot);
            break;
        }
        case devdata::DemoKind::ffproject: {
            HostIFProject* project = IFLoadProjectPointer(data, nullptr);
            EXPECT_NE(project, nullptr);
            IFReleaseProject(project);
            break;
        }
        case devdata::DemoKind::titles: {
            // The entry is itself an archive, opened through its parent's handle. Its pictures are
            // read by index from the new handle, which is closed before the parent's entry is
            // released.
            ArchiveHandle titles = ARC_opensub(archive, read.entry);
            ASSERT_NE(titles, ARC_NONE);
            // The 40 screen pictures, then the replay's nine.
            for (int32_t n = 0; n < 40 + int32_t(devdata::DEMO_REPLAYPICTURES); n++)
                EXPECT_TRUE(readpicture(ARC_getentry(titles, n), ARC_entrysize(titles, n))) << n;
            ARC_close(titles);
            break;
        }
        case devdata::DemoKind::spriteset: {
            // SPR_loadset takes only an entry number, so the archive has to be set beforehand. It
            // is set back to ARC_NONE after the shutdown, so the sprite code does not keep a
            // handle that this loop closes later.
            SPR_setarchive(archive);
            const SpriteSet* set = SPR_loadset(read.entry);
            ASSERT_NE(set, nullptr);
            EXPECT_GT(set->sequencecount, 0u);
            EXPECT_GT(set->framewordcount, 0u);
            // Asserted, because with no frames the loop below would pass without checking
            // anything.
            ASSERT_GT(set->framecount, 0u);
            for (uint32_t n = 0; n < set->framecount; n++) {
                SpriteFrame frame;
                ASSERT_TRUE(SPR_frame(set, n, &frame));
                EXPECT_NE(frame.pixels, nullptr) << n;
            }
            SPR_shutdown();
            SPR_setarchive(ARC_NONE);
            break;
        }
        case devdata::DemoKind::model:
            // Null is the passing answer here, the reverse of the loaders above.
            EXPECT_EQ(MODEL_check(data, size), nullptr);
            break;
        case devdata::DemoKind::charmodel: {
            // Relocation works on a writable copy, which leaves the entry in the archive as it was
            // read.
            std::vector<uint8_t> copy(data, data + size);
            EXPECT_EQ(UNI_relocatemodel(copy.data(), size), 1u);
            break;
        }
        case devdata::DemoKind::uniformimage: {
            ASSERT_GE(size, 10u);
            const uint32_t width = BYTES_le16(data + 4), height = BYTES_le16(data + 6);
            EXPECT_GT(width * height, 0u);
            EXPECT_GE(size, 10 + width * height);
            break;
        }
        case devdata::DemoKind::colours:
            EXPECT_TRUE(size == 448 || size == 64) << size;
            break;
        case devdata::DemoKind::puffs: {
            // 4 bits a pixel, 8 x 4 cells of 16 x 16.
            ASSERT_GE(size, 10u);
            const uint32_t width = BYTES_le16(data + 4), height = BYTES_le16(data + 6);
            // Only the low five bits of this word are compared, so higher bits may be set. At two
            // pixels a byte, 128 x 64 takes 4096 bytes, which makes the least size 4106.
            EXPECT_EQ(BYTES_le16(data + 8) & 31, 4u);
            EXPECT_EQ(width, 128u);
            EXPECT_EQ(height, 64u);
            EXPECT_GE(size, 10 + width * height / 2);
            break;
        }
        case devdata::DemoKind::soundbank:
            // The engine links it (the sound tests play every patch); here its frame.
            ASSERT_GE(size, uint32_t(SND_BANK_TABLE));
            EXPECT_GT(BYTES_le16(data + SND_BANK_ENTRIES), 0u);
            // The bank states its own length, so a cut-off or padded entry fails here.
            EXPECT_EQ(BYTES_le32(data + SND_BANK_SIZE), size);
            break;
        case devdata::DemoKind::soundtrack:
            // The table takes four bytes for each part; the strict comparison demands at least one
            // byte after it.
            EXPECT_GT(size, uint32_t(TRK_BENDTABLES + 4 * TRK_PARTS));
            break;
        case devdata::DemoKind::tileset: {
            // Tile images, map and palette in turn; every cell names a tile of its set.
            const int32_t part = (read.entry - devdata::DEMO_ENDZONE) % 3;
            if (part == 1) {
                ASSERT_GE(size, 4u);
                const uint32_t columns = BYTES_le16(data), rows = BYTES_le16(data + 2);
                EXPECT_GT(columns * rows, 0u);
                EXPECT_EQ(size, 4 + 2 * columns * rows);
                const uint8_t* tiles = ARC_getentry(archive, read.entry - 1);
                ASSERT_NE(tiles, nullptr);
                // The low ten bits of a cell are its tile number and the upper six are ignored
                // here. The first word of the tile entry is the tile count, so with 100 tiles 99
                // passes and 100 fails.
                for (uint32_t i = 0; i < columns * rows; ++i)
                    EXPECT_LT(BYTES_le16(data + 4 + 2 * i) & 0x3FFu, BYTES_le16(tiles)) << read.entry;
            } else if (part == 0) {
                ASSERT_GE(size, 8u);
                const uint32_t depth = BYTES_le16(data + 6);
                EXPECT_TRUE(depth == 8 || depth == 16);
                // Eight header bytes, then count x both dimensions x depth in bits. For 100 tiles
                // of 8 x 8 that is 6408 bytes at depth 8 and 12808 at depth 16.
                EXPECT_EQ(size, 8 + BYTES_le16(data) * BYTES_le16(data + 2) * BYTES_le16(data + 4) * depth / 8);
            } else {
                EXPECT_EQ(size, 512u);
            }
            break;
        }
        case devdata::DemoKind::glyphset: {
            // Jersey digits hold 10 glyphs; letters and labels more.
            const GlyphSet set = {data, size};
            EXPECT_GE(GLYPH_count(&set), 10u);
            // Fetching the last glyph shows that the data reaches as far as the count claims.
            Glyph glyph;
            EXPECT_TRUE(GLYPH_get(&set, GLYPH_count(&set) - 1, &glyph));
            break;
        }
        case devdata::DemoKind::palettes:
            EXPECT_EQ(size % 32, 0u);
            break;
        case devdata::DemoKind::secondtexture:
            ASSERT_GE(size, 10u + 256 * 256);
            EXPECT_EQ(BYTES_le16(data + 4), 256u);
            EXPECT_EQ(BYTES_le16(data + 6), 256u);
            EXPECT_EQ(BYTES_le16(data + 8), 8u);
            break;
        case devdata::DemoKind::fieldpicture: {
            ASSERT_GE(size, 10u);
            const uint32_t width = BYTES_le16(data + 4), height = BYTES_le16(data + 6);
            EXPECT_EQ(BYTES_le16(data + 8), 8u);
            EXPECT_GT(width * height, 0u);
            // An exact size, unlike the images above: 512 bytes must follow the pixels, so 256 x
            // 256 comes to 66058.
            EXPECT_EQ(size, 10 + width * height + 512);
            break;
        }
        case devdata::DemoKind::coachblock:
            // 14 offsets, each to a script inside the block.
            ASSERT_GE(size, 14u * 4);
            for (uint32_t i = 0; i < 14; ++i)
                EXPECT_LT(BYTES_le32(data + 4 * i), size) << i;
            break;
        case devdata::DemoKind::playbook: {
            // The one pass the game makes over a book; it fits its slot.
            BookCheck check;
            EXPECT_TRUE(PLAY_checkbook({data, size}, &check)) << read.entry;
            // Entry numbers decide the side: 103 to 105 and everything from 137 up are defence, so
            // 136 is still held to the offence limit.
            const bool defence = (read.entry >= 103 && read.entry <= 105) || read.entry >= 137;
            EXPECT_LE(size, defence ? PLAY_DEFENCEBYTES : PLAY_OFFENCEBYTES) << read.entry;
            break;
        }
        case devdata::DemoKind::assignmentlibrary:
            EXPECT_TRUE(EDIT_checklibrary({data, size}));
            break;
        case devdata::DemoKind::diagramglyphs:
            EXPECT_TRUE(PLAY_checkglyphs({data, size}));
            break;
        // Rosters and prim sets never get this far. Any other kind without a case passes on having
        // data and a size above zero.
        default:
            break;
        }
        ARC_release(archive, read.entry);
    }
    // The loop closes an archive only when the next one begins, so the last is still open here.
    if (archive != ARC_NONE) ARC_close(archive);
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

// The death test runs in a child process that starts the test afresh.
class DemoSetMissing : public DemoSetRead {
protected:
    void SetUp() override
    {
        // The flag belongs to the whole process, so the old style is kept and put back in TearDown
        // for the tests that follow.
        style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        DemoSetRead::SetUp();
    }
    void TearDown() override
    {
        DemoSetRead::TearDown();
        GTEST_FLAG_SET(death_test_style, style);
    }
    std::string style;
};

// ARC_open must print the folder list and leave the child process with code 1. Each leading .*
// stands for the temporary folder, whose path differs from run to run.
TEST_F(DemoSetMissing, AMissingArchiveIsNamedWithEveryFolderSearched)
{
    // With the disc: the program folder, its rosters folder and the disc's eight.
    EXPECT_EXIT(ARC_open("nowhere.dat", 12), ::testing::ExitedWithCode(1),
                "Data archive \"nowhere.dat\" not found; searched: .*/game/, .*/game/rosters/, "
                ".*/KORVAK99/korvak99/sound/, .*screens/, .*teams/, .*pictures/, .*misc/, .*rosters/, "
                ".*cinema/, .*video/\n.*Unable To Access The Korvak Football CD!");
}

class DemoSetNoDisc : public DemoSetMissing {
protected:
    // Set in the constructor because gtest builds the fixture before it calls SetUp, which reads
    // the flag.
    DemoSetNoDisc() { withdisc = false; }
};

// Without a disc the list stops after the two program folders and the message says which label was
// sought. The pattern has no end anchor, so text printed after that line is allowed.
TEST_F(DemoSetNoDisc, AMissingArchiveIsNamedBeforeTheDiscIsAskedFor)
{
    EXPECT_EXIT(ARC_open("nowhere.dat", 12), ::testing::ExitedWithCode(1),
                "Data archive \"nowhere.dat\" not found; searched: .*/game/, .*/game/rosters/; no title disc "
                "\"KORVAK99\" was found \\(PIGSKIN_DISC\\)\n");
}

} // namespace
