// The user settings: the default record written and read back from the
// settings file at its stated offsets, hostile records mended field by field,
// the load rules for controllers and the display, the entered codes, the
// option words the settings apply, and the front end's text formatters.
#include "frontend/femode.h"
#include "frontend/filekinds.h"
#include "frontend/usersettings.h"
#include "game/options.h"
#include "game/penalty.h"
#include "game/state.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/bytes.h"
#include "platform/savetest.h"
#include "sound/fx.h"

#include <cstring>

namespace {

constexpr uint32_t FILEHEADER = 12; // the file's header before its first chunk
constexpr uint32_t CHUNKHEADER = 12;

// Puts the low byte first, so the result doesn't depend on the host's byte order: 0x2C then 0x01
// gives 300. Nothing checks the range, so callers make sure that at + 1 lies inside the vector.
uint16_t le16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at)
{
    // Each byte is widened before its shift; a byte of 0x80 or more shifted by 24 as a plain int
    // would run into the sign bit.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// An independent walk of a saved file's chunks: the data of the tagged one.
std::vector<uint8_t> filechunk(const std::vector<uint8_t>& file, const char* tag)
{
    size_t at = FILEHEADER;
    // Each chunk: tag, length (header included), sum, data.
    while (at + CHUNKHEADER <= file.size()) {
        uint32_t length = le32(file, at + 4);
        // A length below the 12-byte chunk header would hold the walk in place or move it into the
        // middle of a chunk, and one past the end would copy bytes the file doesn't have. Either
        // ends the walk, and the caller gets the empty vector.
        if (length < CHUNKHEADER || at + length > file.size()) break;
        // Four bytes are compared with no terminator, so the tag must have at least four
        // characters.
        if (std::memcmp(&file[at], tag, 4) == 0)
            return {file.begin() + long(at + CHUNKHEADER), file.begin() + long(at + length)};
        at += length;
    }
    return {};
}

// Gives each test a new settings image in the settings save slot and a reset live record. Tests
// put a record into the image with store(), run the front end's load or apply calls, and look at
// the result either in the live settings or, through stored(), in the image. The slot and the live
// record are globals, so both are kept in SetUp and put back in TearDown.
class Settings : public savetest::SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        kept = FE_saveslots[FE_KIND_SETTINGS];
        FE_saveslots[FE_KIND_SETTINGS] = SAVE_createimage(&SAVE_settingslayout);
        // Copied before the reset, so that TearDown can put back the record that was live before
        // the test.
        live = FE_usersettings;
        FE_resetsettings();
    }
    void TearDown() override
    {
        FE_usersettings = live;
        FE_saveslots[FE_KIND_SETTINGS] = kept;
        // The controllers test registers two slots. Clearing the count here also covers a test
        // that a failed ASSERT ended early.
        CTRL_slotcount = 0;
        SaveFolder::TearDown();
    }
    static UserSettings defaults()
    {
        UserSettings record;
        FE_defaultrecord(&record);
        return record;
    }
    // Writes into the save image only; FE_usersettings doesn't change until a test calls
    // FE_loadsettings. A failed ASSERT leaves this helper but not the test that called it.
    static void store(const UserSettings& record)
    {
        ASSERT_EQ(SAVE_writechunk("USET", record.bytes, FE_saveslots[FE_KIND_SETTINGS]), -1);
    }
    // Reads from the save image and not from FE_usersettings, which lets a test tell what a load
    // wrote back from what it holds in memory.
    static UserSettings stored()
    {
        UserSettings record;
        SAVE_readchunk("USET", record.bytes, FE_saveslots[FE_KIND_SETTINGS], USET_BYTES);
        return record;
    }
    int16_t kept = -1;
    UserSettings live;
};

} // namespace

TEST_F(Settings, TheDefaultsLandInTheFileAtTheirOffsets)
{
    FE_loadsettings();
    FE_applysettings();
    SAVE_savesettingsfile();
    std::vector<uint8_t> file = get("KRVK99 SETTINGS");
    std::vector<uint8_t> uset = filechunk(file, "USET");
    // Fatal on purpose: the checks below index up to byte 6724 and beyond, and would read past the
    // end of a short or missing chunk.
    ASSERT_EQ(uset.size(), USET_BYTES);
    EXPECT_EQ(uset[0], 1);
    // The offsets are written as numbers and not with the USET_ constants, so a constant that
    // moves, and with it the layout of saved files, fails here.
    EXPECT_EQ(le16(uset, 1), 300);
    EXPECT_EQ(uset[4], 1);
    EXPECT_EQ(uset[11], 70);
    EXPECT_EQ(uset[12], 120);
    EXPECT_EQ(uset[14], 90);
    EXPECT_EQ(uset[38], 2);
    EXPECT_EQ(uset[43], SND_defaultratecode()) << "an unset rate takes the code of the default rate in use";
    EXPECT_EQ(le16(uset, 46), 640);
    EXPECT_EQ(le16(uset, 48), 480);
    EXPECT_EQ(le16(uset, 50), 0xFFFF);
    // A controller record takes 416 bytes from byte 68, and 0xFF in its first byte marks it as
    // empty. The space up to 6724 holds 16 such records, (6724 - 68) / 416, and one configuration
    // byte for each slot follows.
    for (uint32_t n = 0; n < USET_SLOTS; n++) {
        EXPECT_EQ(uset[68 + 416 * n], 0xFF) << n;
        EXPECT_EQ(uset[6724 + n], 0) << n;
    }
    // One level for each penalty, in bytes 19 to 37, right up to the byte at 38 checked above.
    // Entry 10 is 7, which is also the fallback the next test expects for it.
    const uint8_t penalties[19] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 3, 3, 3, 3, 3, 7};
    EXPECT_EQ(std::vector<uint8_t>(uset.begin() + 19, uset.begin() + 38),
              std::vector<uint8_t>(penalties, penalties + 19));
    std::vector<uint8_t> codes = filechunk(file, "CODE");
    ASSERT_EQ(codes.size(), CODE_BYTES);
}

TEST_F(Settings, HostileRecordsTakeTheirDefaultsFieldByField)
{
    struct Case {
        const char* name;
        uint32_t offset;
        uint8_t bad;
        uint8_t fallback;
    };
    // Each row breaks one byte. The fallbacks are not all ordinary values: a bad rate returns to
    // 0xFF, the unset mark, and a bad penalty returns to the default of its own entry, 7 for entry
    // 10.
    const Case cases[] = {
        {"skill", USET_SKILL, 3, 1},
        {"injuries", USET_INJURIES, 2, 1},
        {"volume", USET_VOLUME2, 128, 120},
        {"output mode", USET_OUTPUTMODE, 4, 0},
        {"rate", USET_AUDIORATE, 9, 0xFF},
        {"players", USET_PLAYERS, 4, 2},
        {"penalty", USET_PENALTIES + 10, 9, 7},
        {"shadows", USET_SHADOWS, 7, 1},
        {"config", USET_CONFIGS + 3, 5, 0},
    };
    for (const Case& c : cases) {
        UserSettings record = defaults();
        record.bytes[USET_PLAYERS] = 3; // one good change stays
        // Written after the good change, because the players case uses the same byte: there the 4
        // replaces the 3, the validator gives 2, and the check that the 3 survived is skipped.
        record.bytes[c.offset] = c.bad;
        EXPECT_EQ(FE_validatesettings(&record), 1) << c.name;
        EXPECT_EQ(record.bytes[c.offset], c.fallback) << c.name;
        if (c.offset != USET_PLAYERS) {
            EXPECT_EQ(record.bytes[USET_PLAYERS], 3) << c.name;
        }
    }
    struct Wide {
        const char* name;
        uint32_t offset;
        uint16_t bad;
        uint16_t fallback;
    };
    // These fields are two bytes wide. The bad widths, 700 and 900, lie away from widths such as
    // 640 and 800 that the tests store as good ones, and a bad largest width returns to 0xFFFF,
    // which stands for none known.
    const Wide wide[] = {{"quarter 0", USET_QUARTERLENGTH, 0, 300},
                         {"quarter 90", USET_QUARTERLENGTH, 90, 300},
                         {"quarter 960", USET_QUARTERLENGTH, 960, 300},
                         {"width", USET_SCREENWIDTH, 700, 640},
                         {"largest", USET_SCREENSIZE, 900, 0xFFFF}};
    for (const Wide& c : wide) {
        UserSettings record = defaults();
        // The quarter length starts at the odd offset 1, so it is written byte by byte and not
        // through a uint16_t pointer.
        BYTES_putle16(record.bytes + c.offset, c.bad);
        EXPECT_EQ(FE_validatesettings(&record), 1) << c.name;
        EXPECT_EQ(BYTES_le16(record.bytes + c.offset), c.fallback) << c.name;
    }

    // A name without its terminator, and a key map with an entry outside its
    // section: the record is dropped and its configuration cleared.
    UserSettings record = defaults();
    // Slot 2's record; its configuration byte is USET_CONFIGS + 2, and the two have to be dropped
    // together.
    uint8_t* controller = record.bytes + USET_CONTROLLERS + 2 * USET_CONTROLLERBYTES;
    // Fills the whole name field, leaving no zero byte within it to end the string.
    std::memset(controller, 'A', USET_NAMEBYTES);
    std::memset(controller + USET_KEYMAPAT, 0, CTRL_KEYMAPBYTES);
    record.bytes[USET_CONFIGS + 2] = 4;
    EXPECT_EQ(FE_validatesettings(&record), 1);
    EXPECT_EQ(controller[0], USET_NORECORD);
    EXPECT_EQ(record.bytes[USET_CONFIGS + 2], 0);
    // A short, terminated name makes the slot count as filled again, so the second drop comes from
    // the key map and not from the name.
    controller[0] = 'P';
    controller[1] = 0;
    BYTES_putle32(controller + USET_KEYMAPAT, 7); // section 7 does not exist
    EXPECT_EQ(FE_validatesettings(&record), 1);
    EXPECT_EQ(controller[0], USET_NORECORD);
}

TEST_F(Settings, AZeroFilledRecordLoadsTheDefaults)
{
    store(UserSettings{});
    FE_loadsettings();
    UserSettings expected = defaults();
    EXPECT_EQ(USET_u16(USET_QUARTERLENGTH), 300);
    EXPECT_EQ(USET_u8(USET_VOLUME2), 120);
    // Compares every byte of the image, so it also covers the fields that the two checks above
    // don't name, and shows that the load writes the mended record back.
    EXPECT_EQ(std::memcmp(stored().bytes, expected.bytes, USET_BYTES), 0) << "the stored record is the default";
}

TEST_F(Settings, ControllersMatchByNameAndTheDisplayDecidesTheResolution)
{
    // Two registered slots whose devices have product names.
    CTRL_devicecount = 2;
    std::strcpy(CTRL_devices[0].name, "Demo Keyboard Deluxe");
    std::strcpy(CTRL_devices[1].name, "Demo Pad");
    CTRL_slotcount = 2;
    for (uint16_t slot = 0; slot < 2; slot++) {
        // Slot n reads device n, so slot 0 takes the keyboard's name and slot 1 the pad's.
        CTRL_slots[slot].device = slot;
        CTRL_slots[slot].keymaps[CTRL_MODEFIELD] = KeyMap{};
    }
    // Neither 0 nor the 2 stored below, so the 0 expected after the load shows that the load
    // itself reset the slot.
    CTRL_buttonconfig[1] = 4;

    // Takes a copy. The slot's own map keeps its old entry 9 until the load installs the stored
    // one.
    KeyMap map = *CTRL_getkeymap(0, CTRL_MODEFIELD);
    map.entries[9].bit = 30; // a key of its own
    UserSettings record = defaults();
    uint8_t* first = record.bytes + USET_CONTROLLERS;
    std::strcpy(reinterpret_cast<char*>(first), "DEMO KEYBOARD DELUXE"); // another letter case
    CTRL_keymapwrite(&map, first + USET_KEYMAPAT);
    record.bytes[USET_CONFIGS] = 3;
    // The second record stands in slot 1's place but carries a name that slot's device doesn't
    // have, so neither its map nor its configuration may be used.
    uint8_t* second = first + USET_CONTROLLERBYTES;
    std::strcpy(reinterpret_cast<char*>(second), "Another Pad");
    CTRL_keymapwrite(CTRL_getkeymap(1, CTRL_MODEFIELD), second + USET_KEYMAPAT);
    record.bytes[USET_CONFIGS + 1] = 2;
    // Made on this display, with 800 the largest width but 1024 stored.
    DisplayGuid guid;
    DISP_getdeviceguid(&guid);
    // The record carries this display's id, so its largest width of 800 still counts. The stored
    // 1024 is above it, and the load falls back to 640 x 480 while keeping the 800.
    std::memcpy(record.bytes + USET_DISPLAYID, guid.bytes, USET_DISPLAYIDBYTES);
    BYTES_putle16(record.bytes + USET_SCREENSIZE, 800);
    BYTES_putle16(record.bytes + USET_SCREENWIDTH, 1024);
    BYTES_putle16(record.bytes + USET_SCREENHEIGHT, 768);
    store(record);

    FE_loadsettings();
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[9].bit, 30u) << "the same name installs the map";
    EXPECT_EQ(CTRL_buttonconfig[0], 3);
    EXPECT_EQ(CTRL_buttonconfig[1], 0) << "another name keeps the default";
    EXPECT_EQ(USET_u8(USET_CONFIGS + 1), 0);
    EXPECT_EQ(stored().bytes[USET_CONFIGS + 1], 0) << "and the stored byte is cleared";
    EXPECT_EQ(stored().bytes[USET_CONFIGS], 3);
    EXPECT_EQ(USET_u16(USET_SCREENWIDTH), 640);
    EXPECT_EQ(USET_u16(USET_SCREENHEIGHT), 480);
    EXPECT_EQ(USET_u16(USET_SCREENSIZE), 800);

    // Another display forgets the largest width.
    record.bytes[USET_DISPLAYID] ^= 0x5A;
    // 800 x 600 would fit the stored limit of 800, so the fall to 640 comes from the changed
    // display id alone.
    BYTES_putle16(record.bytes + USET_SCREENWIDTH, 800);
    BYTES_putle16(record.bytes + USET_SCREENHEIGHT, 600);
    store(record);
    FE_loadsettings();
    EXPECT_EQ(USET_u16(USET_SCREENSIZE), 0xFFFF);
    EXPECT_EQ(USET_u16(USET_SCREENWIDTH), 640);
    EXPECT_EQ(std::memcmp(FE_usersettings.bytes + USET_DISPLAYID, guid.bytes, USET_DISPLAYIDBYTES), 0);
    // TearDown clears only the slot count, so the device count and slot 0's configuration are put
    // back here.
    CTRL_devicecount = 0;
    CTRL_buttonconfig[0] = 0;
}

TEST_F(Settings, TheOptionsReachTheGame)
{
    UserSettings record = defaults();
    record.bytes[USET_SKILL] = 2;
    record.bytes[USET_INJURIES] = 1;
    record.bytes[USET_COMMENTARY] = 1;
    record.bytes[USET_FATIGUE] = 0;
    record.bytes[USET_PASSING] = 1;
    record.bytes[USET_ONEBUTTON] = 1;
    record.bytes[USET_PENALTIES + 4] = 8;
    BYTES_putle16(record.bytes + USET_QUARTERLENGTH, 600);
    // Set straight into the live record, with no load and no validation between, so the checks
    // below see only what the apply calls do.
    FE_usersettings = record;
    FE_applyoptions();
    EXPECT_EQ(GAME_state.skill, 2);
    EXPECT_EQ(GAME_state.injurieson, 1);
    EXPECT_EQ(GAME_options.commentary, 1);
    EXPECT_EQ(GAME_state.fatigueon, 0);
    EXPECT_EQ(GAME_options.passing, 1);
    EXPECT_EQ(GAME_options.onebutton, 1);
    EXPECT_EQ(PEN_getlevel(4), 8);
    FE_applysettings();
    EXPECT_EQ(GAME_state.quarterlength, 600);
    EXPECT_EQ(GAME_options.onebutton, 0) << "until the front end ends";
    // The record still asks for injuries; the style overrides it only while it is 1, and going
    // back to 0 below brings the injuries back without touching the record.
    GAME_state.style = 1;
    FE_applyinjuries();
    EXPECT_EQ(GAME_state.injurieson, 0) << "no injuries in arcade style";
    GAME_state.style = 0;
    FE_applyinjuries();
    EXPECT_EQ(GAME_state.injurieson, 1);
    // Penalty levels are kept outside the fixture's record, so entry 4 goes back to its default of
    // 3 by hand.
    PEN_setlevel(4, 3);
}

TEST_F(Settings, CodesAreClearedAndEveryLookupAnswersOne)
{
    uint8_t codes[CODE_BYTES];
    // A filler other than zero tells the bytes that FE_clearcodes clears from those it leaves
    // alone.
    std::memset(codes, 0xEE, sizeof codes);
    codes[0] = 200; // more than the chunk holds
    CODE_scramble("HIDDEN", codes + 1);
    ASSERT_EQ(SAVE_writechunk("CODE", codes, FE_saveslots[FE_KIND_SETTINGS]), -1);
    // One code that is stored, one that isn't and an empty one: the answer is 1 for all three, so
    // it doesn't depend on the chunk's contents.
    EXPECT_EQ(FE_checkcode("HIDDEN"), 1);
    EXPECT_EQ(FE_checkcode("OTHER"), 1);
    EXPECT_EQ(FE_checkcode(""), 1);
    EXPECT_EQ(codes[1], 'H' ^ CODE_SCRAMBLE);
    FE_clearcodes();
    SAVE_readchunk("CODE", codes, FE_saveslots[FE_KIND_SETTINGS], CODE_BYTES);
    for (uint32_t i = 0; i < CODE_CLEARBYTES; i++)
        ASSERT_EQ(codes[i], 0) << i;
    // Byte 181 keeps its filler, so the clearing stops at CODE_CLEARBYTES and doesn't reach the
    // end of the chunk.
    EXPECT_EQ(codes[181], 0xEE);
}

TEST(FrontEndText, MoneyAndWinningFractions)
{
    // One unit is 35 thousand: 28 gives 980K and 29 gives 1,015K, which moves to millions. Zero
    // shows 140K, the amount of four units. From a hundred million on there are two decimals in
    // place of three, as 3000 units show.
    const std::pair<int32_t, const char*> money[] = {
        {0, "$140K"}, {28, "$980K"}, {29, "$1.015M"}, {300, "$10.500M"}, {3000, "$105.00M"}};
    for (const auto& [units, text] : money) {
        char out[16];
        FE_moneytext(units, out);
        EXPECT_STREQ(out, text) << units;
    }
    // The record is wins, losses and ties, with a tie counting as half a win: 0-3-1 is 0.5 / 4, or
    // .125. With no games played the text is .000, so nothing is divided by zero. Only a full
    // 1.000 has a digit before the point.
    const struct {
        uint8_t record[3];
        const char* text;
    } fractions[] = {
        {{0, 0, 0}, ".000"}, {{5, 0, 0}, "1.000"}, {{1, 1, 0}, ".500"}, {{1, 19, 0}, ".050"}, {{0, 3, 1}, ".125"}};
    for (const auto& f : fractions)
        EXPECT_STREQ(FE_winpercenttext(f.record), f.text);
}

TEST(FrontEndText, TeamPicturesByKindAndMode)
{
    EXPECT_EQ(FE_teamimageindex(3, 1), 142);
    EXPECT_EQ(FE_teamimageindex(3, 0), 3 + 387) << "outside the front end";
    // A team number without a picture gives -1 and not an index.
    EXPECT_EQ(FE_teamimageindex(40, 0), -1);
}
