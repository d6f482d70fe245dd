// Tests of save images and their files: the six layouts, chunk reads and
// writes with their sums, the load flags, hostile files, unsafe names, the
// write that fails half-way, the folder's listing and its free space, and
// the packed file form.
#include "platform/saveint.h"
#include "savetest.h"
#include "support/save_writer.h"

#include <cstring>

namespace {

using savetest::SaveFolder;
using support::get_le32_at;
using support::put_le32_at;
using Chunks = std::vector<std::pair<std::string, uint32_t>>;

// The chunks of an image as its walk finds them: tag and whole length.
Chunks walk(const uint8_t* image)
{
    // Starts at 12, behind the image header of tag, length and sum, and steps by each chunk's
    // whole length, so lengths must not be 0. In a profile image of 3996 bytes the one chunk is at
    // 12 with length 12 + 3972 = 3984, which brings the walk to 3996 and ends it. The loop stops
    // where no more than a bare 12-byte chunk header would fit.
    Chunks out;
    uint32_t length = BYTES_le32(image + 4);
    for (uint32_t at = 12; at < length - 12;) {
        uint32_t chunk = BYTES_le32(image + at + 4);
        out.emplace_back(std::string(reinterpret_cast<const char*>(image + at), 4), chunk);
        at += chunk;
    }
    return out;
}

// Gives a copy, not a view, so a test can keep it as a snapshot and compare it with the image
// after later calls.
std::vector<uint8_t> image_of(int16_t slot)
{
    return std::vector<uint8_t>(SAVE_image(slot), SAVE_image(slot) + SAVE_slotsize(slot));
}

// A good file of the custom-team layout, as the game writes one.
support::SaveImage teamfile(uint8_t seed)
{
    // The size comes out as the layout's 5295: 12 for the file header, 12 + 5255 for CTEM and 12 +
    // 4 for DATE. The seed sets the contents, so files of different seeds can be told apart.
    return support::make_save(support::save_chunks({{"CTEM", 5255}, {"DATE", 4}}, seed));
}

} // namespace

// Gives these tests their suite name. The fixture's SetUp opens a new store in a new folder for
// each test, so slot numbers start again at 0 and no files carry over.
class SaveImages : public SaveFolder {};

// The sizes are written out rather than taken from the layouts, so a changed chunk size or order
// shows up here. Each size is 12 for the header plus 12 for each chunk plus the data: the settings
// layout has 19300 bytes of data in six chunks, so 12 + 72 + 19300 = 19384.
TEST_F(SaveImages, EveryLayoutHasItsSizeAndChunksAndNoFreeSpace)
{
    struct Case {
        const SaveFileDescriptor* layout;
        uint32_t size;
        Chunks chunks; // tag and data size
    };
    const Case cases[] = {
        {&SAVE_settingslayout,
         19384,
         {{"AREC", 252}, {"ROST", 5208}, {"CREA", 6912}, {"USET", 6740}, {"CODE", 184}, {"DATE", 4}}},
        {&SAVE_seasonlayout,
         68004,
         {{"SEAS", 2944}, {"STAT", 52368}, {"ROST", 5208}, {"CREA", 6912}, {"SINJ", 484}, {"DATE", 4}}},
        {&SAVE_profilelayout, 3996, {{"USPR", 3972}}},
        {&SAVE_customteamlayout, 5295, {{"CTEM", 5255}, {"DATE", 4}}},
        {&SAVE_savedgamelayout, 23138, {{"SVGM", 23098}, {"DATE", 4}}},
        {&SAVE_replaylayout, 117942, {{"IRSV", 117902}, {"DATE", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunks[0].first);
        EXPECT_EQ(SAVE_imagesize(c.layout), c.size);
        // The images are not freed inside the loop, so the six layouts fill the six slots there
        // are. A seventh case would need SAVE_freeimage first.
        int16_t slot = SAVE_createimage(c.layout);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(SAVE_slotsize(slot), c.size);
        const uint8_t* image = SAVE_image(slot);
        EXPECT_EQ(std::memcmp(image, "KV98", 4), 0);
        EXPECT_EQ(BYTES_le32(image + 4), c.size);
        Chunks expected;
        for (const auto& [tag, size] : c.chunks)
            expected.emplace_back(tag, size + 12);
        // The walk gives whole chunk lengths, hence the 12 added to each data size. Comparing the
        // full list checks tags, lengths and order at once, and that the chunks fill the image to
        // its end.
        EXPECT_EQ(walk(image), expected) << "chunks in layout order, no FREE chunk";
        EXPECT_EQ(SAVE_chunkdata("FREE", slot), nullptr);
        EXPECT_EQ(SAVE_changed(slot), 0);
        // Rounds up to blocks of 8192 bytes: 19384 bytes take (19384 + 8191) / 8192 = 3 blocks,
        // and the 3996 bytes of a profile take 1.
        EXPECT_EQ(SAVE_imageblocks(slot), (c.size + 8191) / 8192);
    }
}

TEST_F(SaveImages, SixSlotsAtMostAndAFullImageTakesNoChunk)
{
    std::vector<int16_t> slots;
    for (int i = 0; i < 6; i++)
        slots.push_back(SAVE_createimage(&SAVE_profilelayout));
    // Slots are handed out from the lowest number up, and the next call answers -1 once the six
    // are taken.
    EXPECT_EQ(slots, (std::vector<int16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(SAVE_createimage(&SAVE_profilelayout), -1);
    EXPECT_EQ(SAVE_addchunk("XTRA", 0, 2), 0) << "no FREE chunk is left";
    SAVE_freeimage(3);
    EXPECT_EQ(SAVE_image(3), nullptr);
    // A freed slot answers like a missing chunk, with 0. The temporary vector lives until the end
    // of the full expression, so the destination is valid during the call.
    EXPECT_EQ(SAVE_readchunk("USPR", std::vector<uint8_t>(3972).data(), 3, 3972), 0);
    // The new image goes into the gap at 3, and its layout need not be the one that was freed
    // there.
    EXPECT_EQ(SAVE_createimage(&SAVE_customteamlayout), 3);
}

// Follows one image through write, read, file write, change in place and clear. The order matters:
// the changed mark must be set by the chunk write before the file write can be seen to clear it,
// and sealing must then set it again.
TEST_F(SaveImages, ChunkWritesSealAndMarkAndFileWritesClear)
{
    int16_t slot = SAVE_createimage(&SAVE_customteamlayout);
    std::vector<uint8_t> data(5255);
    // 7 is odd, so each run of 256 bytes holds 256 different values. A copy that is shifted by a
    // few bytes therefore fails the comparison, which a constant fill would not show.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(SAVE_writechunk("CTEM", data.data(), slot), -1);
    // Steps back from the data to the chunk's header: tag at 0, whole length at 4, byte sum of the
    // data at 8.
    const uint8_t* chunk = SAVE_chunkdata("CTEM", slot) - 12;
    EXPECT_EQ(BYTES_le32(chunk + 8), support::byte_sum(data.data(), data.size()));
    EXPECT_EQ(SAVE_changed(slot), 1);

    std::vector<uint8_t> back(5255);
    EXPECT_EQ(SAVE_readchunk("CTEM", back.data(), slot, 5255), -1);
    EXPECT_EQ(back, data);

    SaveWriteRequest request;
    SAVE_initrequest(&request, "TEAM.TEM0", slot);
    // The request takes its byte count from the slot's image: 12 + 5267 + 16 = 5295.
    EXPECT_EQ(request.bytes, 5295u);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_customteamlayout, 0), SAVE_DONE);
    EXPECT_EQ(SAVE_changed(slot), 0);
    std::vector<uint8_t> file = get("TEAM.TEM0");
    // For this layout the file is the image byte for byte, header included, so the write also
    // leaves the file's sum in the image in memory.
    EXPECT_EQ(file, image_of(slot));
    // The file's sum starts at byte 12, behind the field that holds it, and so covers the chunk
    // headers as well as their data.
    EXPECT_EQ(get_le32_at(file, 8), support::byte_sum(file.data() + 12, file.size() - 12));

    // Changes in place count once sealed; a clear gives zeros; a missing
    // chunk changes nothing.
    SAVE_chunkdata("DATE", slot)[0] = 9;
    // Writing through the data pointer alone leaves the chunk's sum stale, and a read would then
    // give zeros. Sealing takes the sum again and marks the image as changed.
    EXPECT_EQ(SAVE_sealchunk("DATE", slot), -1);
    EXPECT_EQ(SAVE_changed(slot), 1);
    // The answers differ between calls: reading, writing and sealing give -1 when done and 0 for a
    // missing chunk, while clearing gives the slot number when done and -1 for a missing chunk. In
    // slot 0 a successful clear therefore answers 0.
    EXPECT_EQ(SAVE_clearchunk("CTEM", slot), slot);
    EXPECT_EQ(SAVE_readchunk("CTEM", back.data(), slot, 5255), -1);
    EXPECT_EQ(back, std::vector<uint8_t>(5255, 0));
    // Taken after the clear, so the comparison at the end covers just the calls with the unknown
    // tag.
    std::vector<uint8_t> before = image_of(slot);
    EXPECT_EQ(SAVE_writechunk("NONE", data.data(), slot), 0);
    EXPECT_EQ(SAVE_clearchunk("NONE", slot), -1);
    EXPECT_EQ(SAVE_sealchunk("NONE", slot), 0);
    EXPECT_EQ(SAVE_chunkdata("NONE", slot), nullptr);
    EXPECT_EQ(image_of(slot), before);
}

TEST_F(SaveImages, ACorruptChunkReadsZerosOnceAndStaysZeros)
{
    int16_t slot = SAVE_createimage(&SAVE_profilelayout);
    std::vector<uint8_t> data(3972, 0x5A);
    SAVE_writechunk("USPR", data.data(), slot);
    // Turns 0x5A into 0xA5, which puts the data 75 above the stored sum. The damage is found only
    // when the chunk is next read.
    SAVE_chunkdata("USPR", slot)[100] ^= 0xFF; // damaged behind the store's back

    std::vector<uint8_t> back(3972, 1);
    // The first pass meets the wrong sum, and the second reads the chunk that pass left behind.
    // Both answer -1 as a good read does, so a caller can't tell from the result that its data was
    // lost.
    for (int read = 0; read < 2; read++) {
        SCOPED_TRACE(read);
        EXPECT_EQ(SAVE_readchunk("USPR", back.data(), slot, 3972), -1);
        EXPECT_EQ(back, std::vector<uint8_t>(3972, 0));
        // The four bytes before the data are the chunk's sum, and zeros add up to 0. The zeroed
        // chunk thus passes its own check from then on.
        EXPECT_EQ(BYTES_le32(SAVE_chunkdata("USPR", slot) - 4), 0u) << "resealed as zeros";
    }
}

// The load flags: 0x08 skips both checks, 0x10 the magic, 0x04 stores the
// sum instead of checking it; 0x01 and 0x02 change nothing.
TEST_F(SaveImages, ReadFlagsChooseTheChecks)
{
    struct Case {
        const char* what;
        bool badmagic, badsum;
        uint32_t flags;
        int32_t result;
    };
    // The damaged rows differ from the good file in just the magic, just the sum, or both, so each
    // flag is seen with the check it skips and with the one it must leave on. The last row joins
    // 0x10 and 0x04, since neither alone would load that file.
    const Case cases[] = {
        {"good", false, false, 0, SAVE_DONE},
        {"good, settings flags", false, false, 0x03, SAVE_DONE},
        {"bad magic", true, false, 0, SAVE_FAILED},
        {"bad magic, flags 2", true, false, 0x02, SAVE_FAILED},
        {"bad magic, no checks", true, false, 0x08, SAVE_DONE},
        {"bad magic, any magic", true, false, 0x10, SAVE_DONE},
        {"bad sum", false, true, 0, SAVE_FAILED},
        {"bad sum, stored", false, true, 0x04, SAVE_DONE},
        {"bad sum, no checks", false, true, 0x08, SAVE_DONE},
        {"bad sum, any magic", false, true, 0x10, SAVE_FAILED},
        {"both bad, any magic and stored", true, true, 0x14, SAVE_DONE},
    };
    int16_t slot = SAVE_createimage(&SAVE_customteamlayout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::SaveImage file = teamfile(3);
        uint32_t sum = get_le32_at(file.bytes, 8);
        // The file's sum covers the bytes from 12 on, so spoiling byte 0 leaves it right, and
        // raising the sum by 1 leaves the magic right.
        if (c.badmagic) file.bytes[0] = 'X';
        if (c.badsum) put_le32_at(file.bytes, 8, sum + 1);
        put("TEAM.TEM0", file.bytes);
        // Each file has the same contents, so a team left from the case before would look like a
        // load. Cleared first, the chunk holds the file's data only if this read put it there.
        SAVE_clearchunk("CTEM", slot);
        SaveFileEntry e = entry("TEAM", "TEM0");
        EXPECT_EQ(SAVE_readfile(&e, slot, &SAVE_customteamlayout, c.flags), c.result);
        ASSERT_NE(SAVE_image(slot), nullptr) << "the slot is kept whatever the flags";
        std::vector<uint8_t> team(5255);
        SAVE_readchunk("CTEM", team.data(), slot, 5255);
        if (c.result == SAVE_DONE) {
            // The team starts at 24: 12 bytes of file header and 12 of chunk header.
            EXPECT_EQ(team, std::vector<uint8_t>(file.bytes.begin() + 24, file.bytes.begin() + 24 + 5255));
            // With 0x04 the image gets the sum worked out from the data. Without it the file's own
            // field is kept, so a wrong sum let through by 0x08 stays in the image as sum + 1.
            EXPECT_EQ(BYTES_le32(SAVE_image(slot) + 8), (c.flags & 0x04) ? sum : get_le32_at(file.bytes, 8));
        } else {
            EXPECT_EQ(team, std::vector<uint8_t>(5255, 0));
        }
    }
}

// Files whose lengths would walk or copy outside the image are refused
// whatever the flags; the slot and the file stay as they were.
TEST_F(SaveImages, HostileFilesAreRefusedAndChangeNothing)
{
    const support::SaveImage good = teamfile(11);
    const size_t size = good.bytes.size();
    const size_t second = good.chunk_at[1];
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Changes one 32-bit field of the good file and then reseals it, so that the refusal comes
    // from the length under test and not from a stale sum.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good.bytes;
        put_le32_at(bytes, at, value);
        support::reseal_save(bytes);
        return bytes;
    };
    // Here header and file agree on 5395 bytes, but the layout's image has 5295. The 100 bytes
    // added after resealing are zeros and add nothing to a byte sum.
    std::vector<uint8_t> longer = with(4, static_cast<uint32_t>(size + 100));
    longer.resize(size + 100);
    auto made = [](const std::vector<std::pair<std::string, uint32_t>>& chunks) {
        return support::make_save(support::save_chunks(chunks, 11)).bytes;
    };
    // The first three made files keep the right total of 5295, so only the tags or the chunk
    // lengths give them away. The DATE chunk is 16 bytes long, so 17 passes the end by one.
    // 0xFFFFFFF8 added to offset 12 wraps to 4 in 32 bits, which would send an unchecked walk
    // backwards into the header.
    std::vector<Case> cases = {
        {"empty", {}},
        // Chunks that lie inside the image but are not the layout's.
        {"chunks of the layout swapped in length", made({{"DATE", 5255}, {"CTEM", 4}})},
        {"a chunk renamed", made({{"CTEM", 5255}, {"CODE", 4}})},
        {"a chunk one byte short", made({{"CTEM", 5254}, {"DATE", 5}})},
        {"11 bytes", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 11)},
        {"first chunk length 0", with(12 + 4, 0)},
        {"first chunk length 11", with(12 + 4, 11)},
        {"first chunk past the image", with(12 + 4, static_cast<uint32_t>(size))},
        {"last chunk past the image", with(second + 4, 17)},
        {"last chunk length 0", with(second + 4, 0)},
        {"chunk length wraps", with(12 + 4, 0xFFFFFFF8u)},
        {"header length past the file", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 100)},
        {"header length past the image", longer},
        {"header length short", with(4, static_cast<uint32_t>(size - 16))},
        {"header length huge", with(4, 0xFFFFFFFFu)},
        {"bad magic",
         [&] {
             std::vector<uint8_t> bytes = good.bytes;
             // Makes the magic KV97. The sum needs no resealing, as it does not cover the first 12
             // bytes.
             bytes[3] = '7';
             return bytes;
         }()},
    };
    int16_t slot = SAVE_createimage(&SAVE_customteamlayout);
    // Fills the slot with data of its own, so that a load that stops part-way shows as a
    // difference from the snapshot. An empty image would hide zeros copied into it.
    std::vector<uint8_t> mine(5255, 0x42);
    SAVE_writechunk("CTEM", mine.data(), slot);
    const std::vector<uint8_t> live = image_of(slot);
    SaveFileEntry e = entry("TEAM", "TEM0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("TEAM.TEM0", c.bytes);
        // 0x1C is 0x04, 0x08 and 0x10 together, the loosest reading there is. The length and
        // layout checks must hold even then.
        for (uint32_t flags : {0u, 0x02u, 0x08u, 0x1Cu}) {
            SCOPED_TRACE(flags);
            // The bad magic is the one case that flags may let through: 0x18 covers 0x08 and 0x10,
            // either of which skips that check. With 0 and 0x02 it is still refused.
            if (std::string(c.what) == "bad magic" && (flags & 0x18)) continue;
            EXPECT_EQ(SAVE_readfile(&e, slot, &SAVE_customteamlayout, flags), SAVE_FAILED);
            EXPECT_EQ(image_of(slot), live);
            EXPECT_EQ(get("TEAM.TEM0"), c.bytes);
        }
    }
    std::filesystem::remove(savedir() / "TEAM.TEM0");
    EXPECT_EQ(SAVE_readfile(&e, slot, &SAVE_customteamlayout, 0), SAVE_FAILED) << "a missing file";
    EXPECT_EQ(image_of(slot), live);
    EXPECT_EQ(SAVE_readfile(&e, 5, &SAVE_customteamlayout, 0), SAVE_FAILED) << "a free slot";
}

// An image changed behind the store's back: a layout chunk shorter than the
// layout gives it is neither written through nor read past its destination.
TEST_F(SaveImages, ChunksOffTheLayoutAreNeverOverrun)
{
    int16_t slot = SAVE_createimage(&SAVE_customteamlayout);
    uint8_t* image = SAVE_image(slot);
    // The two chunks trade lengths but still fill the image exactly: CTEM runs from 12 to 28 and
    // DATE from 28 to 28 + 5267 = 5295. Only the sizes are off, and a walk still ends where it
    // should.
    SAVE_makechunk(image + 12, "CTEM", 12 + 4);
    SAVE_makechunk(image + 28, "DATE", 12 + 5255);
    EXPECT_EQ(SAVE_chunkdata("CTEM", slot), nullptr) << "shorter than the layout";
    EXPECT_NE(SAVE_chunkdata("DATE", slot), nullptr) << "at least the layout's size";

    uint8_t date[4] = {1, 2, 3, 4};
    // The chunk holds 5255 bytes and the destination 4. The read is refused as a whole rather than
    // cut short, so the four bytes keep their values.
    EXPECT_EQ(SAVE_readchunk("DATE", date, slot, sizeof date), 0) << "larger than the destination";
    EXPECT_EQ(std::vector<uint8_t>(date, date + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    std::vector<uint8_t> team(5255, 7);
    // The other way round the read goes ahead: the chunk's 4 bytes are copied and the rest of the
    // destination keeps its 7s. SAVE_chunkdata gives no pointer to the same chunk, because its
    // caller would expect the layout's 5255 bytes there.
    EXPECT_EQ(SAVE_readchunk("CTEM", team.data(), slot, 5255), -1);
    EXPECT_EQ(team[3], 0);
    EXPECT_EQ(team[4], 7) << "only the chunk's own bytes are copied";
}

namespace {

// Takes the place of HOST_filewrite in SAVE_writeroutine and so has its signature. It really
// writes the first half before it reports failure, so a partly written file exists when the store
// starts to clean up.
bool writehalf(HostFile* file, const void* data, uint32_t count, uint32_t* written)
{
    HOST_filewrite(file, data, count / 2, written);
    return false;
}

} // namespace

TEST_F(SaveImages, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    int16_t slot = SAVE_createimage(&SAVE_savedgamelayout);
    std::vector<uint8_t> game(23098, 1);
    SAVE_writechunk("SVGM", game.data(), slot);
    SaveWriteRequest request;
    SAVE_initrequest(&request, "EXHIB.SAV0", slot);
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_savedgamelayout, 0), SAVE_DONE);
    const std::vector<uint8_t> old = get("EXHIB.SAV0");

    // The new contents differ from the old in each byte of the game, so any part of the failed
    // write that reached the file would show.
    std::fill(game.begin(), game.end(), 2);
    SAVE_writechunk("SVGM", game.data(), slot);
    SAVE_writeroutine = writehalf;
    // An EXPECT and not an ASSERT: the test must go on to the next line, because the write routine
    // is global and would otherwise stay broken for the tests after this one.
    EXPECT_EQ(SAVE_writefile(&request, &SAVE_savedgamelayout, 0), SAVE_FAILED);
    SAVE_writeroutine = HOST_filewrite;
    EXPECT_EQ(get("EXHIB.SAV0"), old);
    EXPECT_EQ(names(savedir()), std::vector<std::string>{"EXHIB.SAV0"}) << "no temporary file is left";
    EXPECT_EQ(SAVE_changed(slot), 1) << "the changes are still unsaved";

    // The same request and slot work again once the routine is back, so a failed write leaves
    // nothing to reset before a retry.
    ASSERT_EQ(SAVE_writefile(&request, &SAVE_savedgamelayout, 0), SAVE_DONE);
    EXPECT_EQ(get("EXHIB.SAV0"), image_of(slot));
    EXPECT_EQ(names(savedir()), std::vector<std::string>{"EXHIB.SAV0"});
}

TEST_F(SaveImages, NamesThatLeaveTheSaveFolderAreRefused)
{
    int16_t slot = SAVE_createimage(&SAVE_customteamlayout);
    put("TEAM.TEM0", teamfile(1).bytes);
    std::filesystem::create_directories(home / "sub");
    // Covers parent folders and subfolders with both separators, drive prefixes, control
    // characters and the store's own temporary name. On Windows case is ignored and trailing dots
    // and spaces are dropped, so "~saving.tmp." would be that temporary file again and " . " would
    // shrink to nothing.
    const char* const bad[] = {"..\\EVIL.TEM0",
                               "../EVIL.TEM0",
                               "sub\\EVIL.TEM0",
                               "sub/EVIL.TEM0",
                               "C:EVIL.TEM0",
                               "C:\\EVIL.TEM0",
                               "..",
                               ".",
                               "",
                               "EV\x01IL.TEM0",
                               "EVIL\n.TEM0",
                               "A..B",
                               "~SAVING.TMP",
                               "~saving.tmp.",
                               " . "};
    for (const char* name : bad) {
        SCOPED_TRACE(name);
        SaveWriteRequest request;
        SAVE_initrequest(&request, name, slot);
        EXPECT_EQ(SAVE_writefile(&request, &SAVE_customteamlayout, 0), SAVE_FAILED);
        std::string text = name;
        // Splits at the first dot, as the listing does: "../EVIL.TEM0" becomes an empty name and
        // the extension "./EVIL.TEM0". Reading and deleting thus get the bad text in two parts and
        // must refuse what the parts form together.
        size_t dot = text.find('.');
        SaveFileEntry e = entry(text.substr(0, dot), dot == std::string::npos ? "" : text.substr(dot + 1));
        EXPECT_EQ(SAVE_readfile(&e, slot, &SAVE_customteamlayout, 0), SAVE_FAILED);
        EXPECT_EQ(SAVE_deletefile(&e), SAVE_FAILED);
    }
    // The folders are looked at as well as the results: a write that escaped and still answered
    // SAVE_FAILED would leave a file in one of them.
    EXPECT_EQ(names(home), (std::vector<std::string>{"save", "sub"}));
    EXPECT_EQ(names(home / "sub"), std::vector<std::string>{});
    EXPECT_EQ(names(savedir()), std::vector<std::string>{"TEAM.TEM0"});

    // A plain name is deleted by the same call, so the refusals above are due to the names. The
    // second delete fails because the file is gone.
    SaveFileEntry e = entry("TEAM", "TEM0");
    EXPECT_EQ(SAVE_deletefile(&e), SAVE_DONE);
    EXPECT_EQ(names(savedir()), std::vector<std::string>{});
    EXPECT_EQ(SAVE_deletefile(&e), SAVE_FAILED);
}

TEST_F(SaveImages, TheListingSplitsNamesAndSkipsWhatIsNoSaveFile)
{
    // Must come before the first put, which brings the save folder into being. A missing folder
    // counts as an empty one.
    EXPECT_EQ(SAVE_listfiles(), 0) << "no save folder yet";
    put("KRVK99 SETTINGS", std::vector<uint8_t>(19384, 0));
    put("team one.TEM0", std::vector<uint8_t>(5295, 0));
    put("a.b.c", std::vector<uint8_t>(3, 0));
    put("~SAVING.TMP", std::vector<uint8_t>(9, 0));
    std::filesystem::create_directories(savedir() / "folder.SEA0");
    ASSERT_EQ(SAVE_listfiles(), 3);
    struct Expected {
        const char *name, *extension, *label;
        uint32_t size;
    };
    // The order is neither that of the puts nor that of plain bytes, where "K" comes before "a":
    // letter case does not count. "a.b.c" is split at its first dot, and a name without a dot gets
    // an empty extension.
    const Expected expected[] = {{"a", "b.c", "a.b.c", 3},
                                 {"KRVK99 SETTINGS", "", "KRVK99 SETTINGS", 19384},
                                 {"team one", "TEM0", "team one.TEM0", 5295}};
    for (uint32_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const SaveFileEntry* e = SAVE_fileentry(static_cast<int32_t>(i));
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->name, expected[i].name);
        EXPECT_STREQ(e->extension, expected[i].extension);
        EXPECT_STREQ(e->namecopy, expected[i].name);
        EXPECT_STREQ(e->extensioncopy, expected[i].extension);
        EXPECT_STREQ(e->label, expected[i].label);
        EXPECT_EQ(e->size, expected[i].size);
        EXPECT_EQ(e->position, i);
        // Takes exactly four characters, so the field needs no terminator.
        EXPECT_EQ(std::string(e->gamecode, 4), "XT4W");
    }
    // Valid positions run from 0 to 2. One past the end and a negative position both give null,
    // and so does position 0 once the list is freed.
    EXPECT_EQ(SAVE_fileentry(3), nullptr);
    EXPECT_EQ(SAVE_fileentry(-1), nullptr);
    SAVE_freelist();
    EXPECT_EQ(SAVE_fileentry(0), nullptr);
}

TEST_F(SaveImages, BlocksAndFreeSpaceOfTheSaveDevice)
{
    // The largest count checks the rounding for overflow: 0xFFFFFFFF + 8191 wraps to 8190 in 32
    // bits, which would give 0 blocks instead of 524288.
    for (auto [bytes, blocks] :
         {std::pair<uint32_t, uint32_t>{0, 0}, {1, 1}, {8192, 1}, {8193, 2}, {0xFFFFFFFF, 524288}})
        EXPECT_EQ(SAVE_blocks(bytes), blocks) << bytes;

    // 1048576 / 8192 = 128 blocks. The device counts as full once less than one whole block is
    // free, so 8192 bytes are still usable and 8191 are not.
    setfree(1 << 20);
    EXPECT_EQ(SAVE_devicestatus(0), SAVE_USABLE);
    EXPECT_EQ(SAVE_freeblocks(), 128u);
    setfree(8 * 1024);
    EXPECT_EQ(SAVE_devicestatus(1), SAVE_USABLE);
    setfree(8 * 1024 - 1);
    EXPECT_EQ(SAVE_devicestatus(0), SAVE_FULL);
    EXPECT_EQ(SAVE_devicestamp(0), SAVE_FULL);
    EXPECT_EQ(SAVE_freeblocks(), 0u);

    // The two devices are the one folder; they only take turns.
    EXPECT_EQ(SAVE_currentdevice(), 0);
    // Switching also answers with the new device's status, which is SAVE_FULL because the free
    // space is still 8191 bytes. With two devices, going back from 0 leads to 1.
    EXPECT_EQ(SAVE_nextdevice(), SAVE_FULL);
    EXPECT_EQ(SAVE_currentdevice(), 1);
    SAVE_nextdevice();
    EXPECT_EQ(SAVE_currentdevice(), 0);
    SAVE_prevdevice();
    EXPECT_EQ(SAVE_currentdevice(), 1);

    // A program on a drive that does not exist has no save device.
    HOST_setcommandline("\"Q:\\GAME\\pigskin3d\"");
    // The store has to be opened again to take its folder from the new command line. TearDown puts
    // the command line back.
    openstore();
    EXPECT_STREQ(save_folder(), "Q:\\GAME\\save\\");
    EXPECT_EQ(SAVE_devicestatus(0), SAVE_NODEVICE);
    EXPECT_EQ(SAVE_freeblocks(), 0u);
    EXPECT_EQ(SAVE_listfiles(), 0);
}

namespace {

// Counts of the hook calls of the layout below. They outlive a single test, so a test sets them to
// 0 before it relies on them.
int32_t loads = 0;
int32_t saves = 0;

// Every other byte of 8 is kept in 4.
void packhalf(const void* data, void* destination)
{
    // Keeps bytes 0, 2, 4 and 6, so {1, 0, 2, 0, 3, 0, 4, 0} becomes {1, 2, 3, 4}. The odd bytes
    // are lost.
    for (int i = 0; i < 4; i++)
        static_cast<uint8_t*>(destination)[i] = static_cast<const uint8_t*>(data)[2 * i];
}

void unpackhalf(void* destination, const void* source)
{
    // Puts zeros where packhalf dropped bytes. Data comes back unchanged only if its odd bytes
    // were 0, which is why the test uses such data.
    for (int i = 0; i < 8; i++)
        static_cast<uint8_t*>(destination)[i] = i % 2 == 0 ? static_cast<const uint8_t*>(source)[i / 2] : 0;
}

// HALF has 8 bytes in the image and 4 in the file. PLAIN has no packed size and no routines and
// keeps its 6 bytes in both. Tags in an image are four letters long, so the test reaches this
// chunk as PLAI.
const SaveChunkSpec PACKED_CHUNKS[] = {{"HALF", 8, 4, nullptr, packhalf, unpackhalf, 0},
                                       {"PLAIN", 6, 0, nullptr, nullptr, nullptr, 0}};
// The first hook runs on reading and the second on writing. Each uses the comma operator to count
// its call and then return 0.
const SaveFileDescriptor PACKED = {SAVE_PACKED, 2, [](uint8_t*) { return loads++, 0; },
                                   [](uint8_t*) { return saves++, 0; }, PACKED_CHUNKS};

} // namespace

TEST_F(SaveImages, PackedLayoutsWriteAndReadTheirPackedForm)
{
    EXPECT_EQ(SAVE_imagesize(&PACKED), 12u + 20 + 18);
    // Only the data shrinks in the packed form, not the 12-byte headers: HALF takes 12 + 4 = 16
    // bytes instead of 20, which makes the file 46 bytes against an image of 50.
    EXPECT_EQ(SAVE_packedsize(&PACKED), 12u + 16 + 18);
    int16_t slot = SAVE_createimage(&PACKED);
    const uint8_t half[8] = {1, 0, 2, 0, 3, 0, 4, 0};
    const uint8_t plain[6] = {9, 8, 7, 6, 5, 4};
    SAVE_writechunk("HALF", half, slot);
    SAVE_writechunk("PLAI", plain, slot);
    EXPECT_EQ(SAVE_imageblocks(slot), 1u);
    SaveWriteRequest request;
    SAVE_initrequest(&request, "PACKED.DAT", slot);
    // Set to 0 after the image is made, so the counts belong to the file calls alone.
    saves = loads = 0;
    ASSERT_EQ(SAVE_writefile(&request, &PACKED, 0), SAVE_DONE);
    EXPECT_EQ(saves, 1);
    std::vector<uint8_t> form = get("PACKED.DAT");
    ASSERT_EQ(form.size(), 46u);
    EXPECT_EQ(std::vector<uint8_t>(form.begin() + 24, form.begin() + 28), (std::vector<uint8_t>{1, 2, 3, 4}));

    int16_t other = SAVE_createimage(&PACKED);
    SaveFileEntry e = entry("PACKED", "DAT");
    ASSERT_EQ(SAVE_readfile(&e, other, &PACKED, 0), SAVE_DONE);
    EXPECT_EQ(loads, 1);
    // The whole images are compared, so the chunk headers and sums built from the packed file must
    // match the first image too, not just the data.
    EXPECT_EQ(image_of(other), image_of(slot));

    // The second chunk starts at 12 + 16 = 28 in the packed file, and its length follows its
    // 4-byte tag. The true length is 18.
    put_le32_at(form, 28 + 4, 99); // the second chunk's length
    put("PACKED.DAT", form);
    // The slot still holds what the good file gave it. Clearing HALF makes it differ from the
    // file, so a load that unpacked the first chunk before refusing the second would show.
    SAVE_clearchunk("HALF", other);
    const std::vector<uint8_t> live = image_of(other);
    EXPECT_EQ(SAVE_readfile(&e, other, &PACKED, 0), SAVE_FAILED);
    EXPECT_EQ(image_of(other), live);
}
