// The play diagrams painted from hand-made glyphs into a small 4-bit buffer:
// plain and mirrored, a formation without a diagram, receivers with and
// without their button labels, and where the labels go.
#include "devdata/archive_writer.h"
#include "plays/diagram.h"
#include "plays/playbook.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace support;
using Bytes = std::vector<uint8_t>;
constexpr int32_t WIDTH = 24, HEIGHT = 16;

class DiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap_start(16 << 20, 4096);
        drive = std::make_unique<DataDrive>();
        // Players 2 x 2 (the carrier's a diagonal), routes 1 x 3, buttons 2 x 2.
        const devdata::GlyphDesc player{0, 0, {"##", "##"}};
        const devdata::GlyphDesc carrier{0, 0, {"#.", ".#"}};
        const devdata::GlyphDesc route{0, 0, {"#", "#", "#"}};
        const devdata::GlyphDesc button{0, 0, {"##", "##"}};
        std::vector<std::vector<devdata::GlyphDesc>> lists = {{button}, {carrier}, {carrier}, {player},
                                                              {route},  {player},  {route}};
        std::vector<devdata::ArchiveMember> members(BOOKS_IGDIRECTORY / devdata::ARCHIVE_ENTRYBYTES);
        members[PLAY_GLYPHENTRY].data = write_glyphentry(lists);
        write_file(drive->folder() / "ig.dat", devdata::make_archive(members).bytes);
        PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ARC_open("ig.dat", BOOKS_IGDIRECTORY), PLAY_COACHENTRY,
                       PLAY_GLYPHENTRY);
    }
    void TearDown() override
    {
        PLAY_freebooks();
        ARC_close(ARC_findbyname("ig.dat"));
        drive.reset();
        heap_stop(true);
    }
    // Players 0 and 1 at the spots given, the others off the picture.
    static Bytes layout(uint8_t x0, uint8_t v0, uint8_t x1, uint8_t v1)
    {
        Bytes cells(DIAGRAM_LAYOUTBYTES, 0);
        for (uint32_t i = 0; i < 11; ++i)
            cells[2 * i] = 200;
        cells[0] = x0;
        cells[1] = v0;
        cells[2] = x1;
        cells[3] = v1;
        return cells;
    }
    std::vector<std::string> paint(const Bytes& cells, const Bytes& summary, bool mirrored)
    {
        Bytes buffer(WIDTH / 2 * HEIGHT, 0);
        ByteSpan l = {cells.data(), cells.size()}, s = {summary.data(), summary.size()};
        if (mirrored)
            PLAY_drawdiagrammirrored(WIDTH, HEIGHT, buffer.data(), l, s, 0);
        else
            PLAY_drawdiagram(WIDTH, HEIGHT, buffer.data(), l, s, 0);
        std::vector<std::string> rows;
        for (int32_t y = 0; y < HEIGHT; ++y) {
            std::string row;
            for (int32_t x = 0; x < WIDTH / 2; ++x) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", buffer[y * WIDTH / 2 + x]);
                row += hex;
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::unique_ptr<DataDrive> drive;
};

// Player 0 with route 0, player 1 the ball carrier without a route.
Bytes carriersummary()
{
    Bytes summary(PLAYSUMMARY_BYTES, 0);
    for (uint32_t i = 0; i < 11; ++i)
        summary[i] = 0xFF;
    summary[0] = 0;
    summary[11] = 0x81;
    return summary;
}

TEST_F(DiagramTest, ShadowsThenColoursPlainAndMirrored)
{
    // Shadows (1) at the spots, colours 2 pixels up and left: player 0 in
    // colour 1 (2), the carrier in colour 3 (4).
    const std::vector<std::string> plain = {
        "000000000000000000000000", "000000000000000000000000", "002200000000000000000000", "002200000000000000000000",
        "002011000000000000000000", "000011000000000000000000", "000010004000000000000000", "000000000400000000000000",
        "000000000010000000000000", "000000000001000000000000", "000000000000000000000000", "000000000000000000000000",
        "000000000000000000000000", "000000000000000000000000", "000000000000000000000000", "000000000000000000000000"};
    EXPECT_EQ(paint(layout(4, 1, 10, 3), carriersummary(), false), plain);
    // Mirrored about x = 120: the same spots from the other side, each glyph
    // drawn right to left, the colours 2 pixels up and right.
    const std::vector<std::string> mirrored = {
        "000000000000000000000000", "000000000000000000000000", "000000220000000000000000", "000000220000000000000000",
        "000011020000000000000000", "000011000000000000000000", "000001000000040000000000", "000000000000400000000000",
        "000000000001000000000000", "000000000010000000000000", "000000000000000000000000", "000000000000000000000000",
        "000000000000000000000000", "000000000000000000000000", "000000000000000000000000", "000000000000000000000000"};
    EXPECT_EQ(paint(layout(115, 1, 109, 3), carriersummary(), true), mirrored);
}

TEST_F(DiagramTest, NoDiagramPaintsNothing)
{
    Bytes cells = layout(4, 1, 10, 3);
    cells[24] = 0xFF;
    for (const std::string& row : paint(cells, carriersummary(), false))
        EXPECT_EQ(row, std::string(WIDTH, '0'));
}

TEST_F(DiagramTest, ReceiversAreMarkedAndLabelledWhenSymbolsAreOn)
{
    // An editor's pass summary: five places, the fourth empty (slot 7).
    Bytes summary(PLAYSUMMARY_BYTES, 0xFF);
    summary[11] = 5;
    summary[12] = 0x1F;
    const uint16_t codes[5] = {0x0FFF, 0x1FFF, 0x0FFF, 0x7FFF, 0x1FFF};
    for (uint32_t i = 0; i < 5; ++i)
        BYTES_putle16(&summary[13 + 2 * i], codes[i]);
    const Bytes cells = layout(6, 2, 14, 2);
    PLAY_setdiagramsymbols(0);
    std::vector<std::string> off = paint(cells, summary, false);
    // Both receivers in colour 3, no labels.
    EXPECT_EQ(off[4], "000044000000440000000000");
    EXPECT_EQ(off[6], "000000110000001100000000");
    size_t labels = 0;
    PLAY_setdiagramsymbols(1);
    std::vector<std::string> on = paint(cells, summary, false);
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x)
            if (on[y][x] != off[y][x]) {
                EXPECT_EQ(on[y][x], '4') << x << "," << y;
                ++labels;
            }
    // The four shown labels, 2 x 2 pixels each, where nothing else was drawn;
    // the empty place's label is not drawn.
    EXPECT_EQ(labels, 16u);
}

// A label whose first place overlaps a drawn player moves to the right of
// its receiver; one with every place outside the picture takes the last.
TEST_F(DiagramTest, LabelsTakeTheFirstFreePlace)
{
    constexpr int32_t W = 40, H = 16;
    auto pixel = [](const Bytes& b, int32_t x, int32_t y) {
        const uint8_t byte = b[static_cast<size_t>(y * W / 2 + x / 2)];
        return (x & 1) == 0 ? byte >> 4 : byte & 0x0F;
    };
    // Receiver 0 in slot 0; nothing else in the summary.
    Bytes summary(PLAYSUMMARY_BYTES, 0xFF);
    summary[11] = 1;
    summary[12] = 0x10;
    BYTES_putle16(&summary[13], 0x0FFF);
    PLAY_setdiagramsymbols(1);

    // Slot 0 at (8, 6): its label starts at (7, 8); below it, at (5, 6),
    // lies slot 1's shadow, so the label goes right: (7 + 2 + 2, 8 - 6).
    Bytes cells = layout(8, 2, 5, 2);
    Bytes buffer(W / 2 * H, 0);
    PLAY_drawdiagram(W, H, buffer.data(), {cells.data(), cells.size()}, {summary.data(), summary.size()}, 0);
    for (auto [x, y] : {std::pair{11, 2}, std::pair{12, 2}, std::pair{11, 3}, std::pair{12, 3}})
        EXPECT_EQ(pixel(buffer, x, y), 4) << x << "," << y;
    EXPECT_EQ(pixel(buffer, 5, 6), 1); // the shadow, not a label

    // Slot 0 at 41: every place lies past the picture's usable columns (32
    // on), so the label takes the last, (40 - 2, 8 - 6).
    cells = layout(41, 2, 200, 0);
    std::fill(buffer.begin(), buffer.end(), 0);
    PLAY_drawdiagram(W, H, buffer.data(), {cells.data(), cells.size()}, {summary.data(), summary.size()}, 0);
    for (auto [x, y] : {std::pair{38, 2}, std::pair{39, 2}, std::pair{38, 3}, std::pair{39, 3}})
        EXPECT_EQ(pixel(buffer, x, y), 4) << x << "," << y;
}

// When every place of a label overlaps drawn pixels, the place with the
// fewest overlapped pixels wins, though it comes after others in the order.
TEST_F(DiagramTest, LabelsTakeThePlaceWithTheFewestOverlaps)
{
    constexpr int32_t W = 40, H = 24;
    // A picture already painted all over (colour 5), with holes: the label's
    // sixth place (3 right of its spot, 2 up) has one pixel left painted, its
    // eighth place (3 right, 10 up) two; all other places four.
    Bytes buffer(W / 2 * H, 0x55);
    auto clear = [&](int32_t x, int32_t y) {
        uint8_t& byte = buffer[static_cast<size_t>(y * W / 2 + x / 2)];
        byte = static_cast<uint8_t>((x & 1) == 0 ? byte & 0x0F : byte & 0xF0);
    };
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t byte = buffer[static_cast<size_t>(y * W / 2 + x / 2)];
        return (x & 1) == 0 ? byte >> 4 : byte & 0x0F;
    };
    // Receiver 0 in slot 0 at (12, 4): its label starts at (11, 12).
    Bytes summary(PLAYSUMMARY_BYTES, 0xFF);
    summary[11] = 1;
    summary[12] = 0x10;
    BYTES_putle16(&summary[13], 0x0FFF);
    PLAY_setdiagramsymbols(1);
    for (auto [x, y] : {std::pair{15, 10}, std::pair{16, 10}, std::pair{15, 11}, std::pair{15, 2}, std::pair{16, 2}})
        clear(x, y);
    const Bytes cells = layout(12, 4, 200, 0);
    PLAY_drawdiagram(W, H, buffer.data(), {cells.data(), cells.size()}, {summary.data(), summary.size()}, 0);
    for (auto [x, y] : {std::pair{15, 10}, std::pair{16, 10}, std::pair{15, 11}, std::pair{16, 11}})
        EXPECT_EQ(pixel(x, y), 4) << x << "," << y;
    EXPECT_EQ(pixel(15, 2), 0);
    EXPECT_EQ(pixel(16, 2), 0);
}

} // namespace
