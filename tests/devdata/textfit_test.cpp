// The demo set's screens keep their texts apart and inside their boxes: for
// each screen, the prims it shows together, read from the set's "holding.dat"
// through the prm layer and measured in the set's fonts as the program loads
// them, with every text slot at the widest value the program writes into it
// (from the program's own tables where it keeps them, else its formats).  A
// text over another text, a text partly on a box and partly off it, and a
// text on no box are each a fault, listed by prim, slot and place.
#include "devdata/demoset.h"
#include "devdata/playbook_writer.h"
#include "frontend/feprims.h"
#include "game/fieldtext.h"
#include "game/statsscreen.h"
#include "graphics/font.h"
#include "graphics/prm.h"
#include "platform/archive.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"
#include "support/textfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using support::FitSlots;

constexpr uint32_t FONTDIRECTORY = 48;
constexpr int32_t MENUSET = 59; // the front end's prims, and the pause menus'

// ---- the values the program writes -------------------------------------------------------------

std::vector<std::string> numbers(int32_t first, int32_t last, const char* format = "%d")
{
    std::vector<std::string> values;
    for (int32_t n = first; n <= last; ++n) {
        char text[16];
        std::snprintf(text, sizeof text, format, n);
        values.push_back(text);
    }
    return values;
}

std::vector<std::string> with(std::vector<std::string> values, const std::vector<std::string>& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// Seconds as "m:ss" (minutes at width, as the format gives them) up to last.
std::vector<std::string> clocks(int32_t last, const char* format)
{
    std::vector<std::string> values;
    for (int32_t s = 0; s <= last; ++s) {
        char text[16];
        std::snprintf(text, sizeof text, format, s / 60, s % 60);
        values.push_back(text);
    }
    return values;
}

// The play-calling header's scores, in the header font's large digits.
std::vector<std::string> largescores()
{
    static constexpr char LARGE[] = ")!@#$%^&*(";
    std::vector<std::string> values = numbers(0, 99);
    for (std::string& v : values)
        for (char& c : v)
            c = LARGE[c - '0'];
    return values;
}

// The demo playbooks' window titles and play names: each side's
// formations' prefixes (the defence's titles, a family list's) and the
// offence's "prefix - label", and every play's name.
struct BookTexts {
    std::vector<std::string> titles[2], names[2];
};

BookTexts booktexts()
{
    BookTexts texts;
    for (int32_t side = 0; side < 2; ++side) {
        const bool defence = side == 0;
        std::set<std::string> titles, names;
        for (bool arcade : {false, true})
            for (int32_t number = 0; number < static_cast<int32_t>(devdata::DEMO_TEAMS); ++number) {
                const devdata::PlaybookDesc book = devdata::demo_playbookdesc(defence, number, arcade);
                for (const devdata::BookFormation& f : book.formations) {
                    titles.insert(f.prefix);
                    if (!defence) titles.insert(f.prefix + " - " + f.label);
                }
                for (const devdata::BookPlay& p : book.plays)
                    names.insert(p.name);
            }
        texts.titles[side].assign(titles.begin(), titles.end());
        texts.names[side].assign(names.begin(), names.end());
    }
    return texts;
}

// The in-game STATS screen's cards as each category shows them with its
// columns scrolled from first: on the card the category's title, "NAME" over
// the names and the second lines of the eight columns' labels from first (a
// label of one line there); on the card above it the labels' first lines.
struct StatsCards {
    std::string name;
    FitSlots card, upper;
};

std::vector<StatsCards> statscards()
{
    std::vector<StatsCards> cards;
    for (int32_t category = 0; category < STATSSCREEN_CATEGORIES; ++category) {
        StatsScreenModel model{};
        model.category = category;
        const int32_t columns = STATSSCREEN_columns(&model), shown = FE_STATSCOLUMNS - 1;
        for (int32_t first = 0; first <= std::max(0, columns - shown); ++first) {
            StatsCards stats{
                std::string(STATSSCREEN_categories[category].title) + " from column " + std::to_string(first), {}, {}};
            stats.card.own[FE_STATSCARDHEADING] = {STATSSCREEN_categories[category].title};
            stats.card.own[FE_STATSCARDHEADER] = {"NAME"};
            for (int32_t c = 1; c <= shown; ++c) {
                std::string top = STATSSCREEN_label(&model, first + c - 1, 0);
                std::string bottom = STATSSCREEN_label(&model, first + c - 1, 1);
                if (bottom.empty()) std::swap(top, bottom);
                if (!top.empty()) stats.upper.own[FE_STATSCARDHEADER + c] = {top};
                if (!bottom.empty()) stats.card.own[FE_STATSCARDHEADER + c] = {bottom};
            }
            cards.push_back(stats);
        }
    }
    return cards;
}

// ---- the screens -----------------------------------------------------------------------------

struct Placed {
    uint16_t prim;
    FitSlots slots;
    int32_t dy = 0; // drawn that far below its place
};

struct Screen {
    std::string name;
    int32_t set;   // entry of "holding.dat" the prims come from
    bool frontend; // the front end's fonts over its backdrop; else the game's, over the field
    std::vector<Placed> prims;
};

// A menu prim's two columns from FE_FIRSTSLOT: the rows' labels, then their choices.
FitSlots menuslots(const std::vector<std::vector<std::string>>& labels,
                   const std::vector<std::vector<std::string>>& choices)
{
    FitSlots slots;
    const auto rows = static_cast<uint8_t>(labels.size());
    for (uint8_t r = 0; r < rows; ++r) {
        slots.own[FE_FIRSTSLOT + r] = labels[r];
        if (r < choices.size() && !choices[r].empty()) slots.own[FE_secondslot(rows) + r] = choices[r];
    }
    return slots;
}

std::vector<Screen> screens()
{
    const BookTexts books = booktexts();
    // The play-calling screen's header: down, distance, ball on, quarter,
    // clock and play clock, and the two scores; its windows' titles, the
    // nine play names a side and the three buttons' labels (the keyboard's
    // keys, or a pad's buttons).
    FitSlots header;
    header.own[14] = {"1", "2", "3", "4", "-"};
    header.own[15] = with(numbers(1, 99), {"GOAL", "-"});
    header.own[16] = numbers(0, 50);
    header.own[11] = {"1", "2", "3", "4", "OT", "-"};
    header.own[12] = with(clocks(15 * 60, "%2d:%02d"), {"-"});
    header.own[13] = with(numbers(0, 40, ":%02d"), {"-"});
    FitSlots scores;
    scores.own[1] = scores.own[2] = largescores();
    const std::vector<std::string> buttons = {"-", "BTN 1", "BTN 2", "BTN 3", "S", "D", "F"};
    FitSlots deffamily, offfamily, defplay, offplay;
    deffamily.own[58] = defplay.own[58] = books.titles[0];
    offfamily.own[59] = offplay.own[59] = books.titles[1];
    for (int32_t i = 0; i < 9; ++i) {
        defplay.own[49 + i] = books.names[0];
        offplay.own[74 + i] = books.names[1];
    }
    for (int32_t b = 0; b < 3; ++b) {
        defplay.own[83 + b] = buttons;
        offplay.own[86 + b] = buttons;
    }

    // The scoreboard: the quarter's name, then the scores, quarter, clock,
    // play clock, down, yards to go and ball on in the global slots.
    FitSlots board;
    board.own[1] = {"1ST QTR", "2ND QTR", "3RD QTR", "4TH QTR", "OVERTIME", "FINAL"};
    const int32_t s = static_cast<int32_t>(MSG_SCOREBOARDSLOT);
    board.global[s] = board.global[s + 1] = numbers(0, 99);
    board.global[s + 2] = {"1", "2", "3", "4", "OT"};
    board.global[s + 3] = with(clocks(59, "%d:%02d"), clocks(15 * 60, "%d:%02d"));
    board.global[s + 4] = with(numbers(0, 59, ": %02d"), {"1: 00", "-"});
    board.global[s + 5] = {"1", "2", "3", "4", "-"};
    board.global[s + 6] = with(numbers(1, 99), {"GL", "-"});
    board.global[s + 7] = numbers(0, 50);

    // The menus: their rows' labels and choices as the screens write them.
    const FitSlots mainmenu = menuslots({{"START GAME"},
                                         {"GAME MODE"},
                                         {"GAME STYLE"},
                                         {"QTR LENGTH"},
                                         {"PLAYBOOK PROFILE"},
                                         {"GAME OPTIONS"},
                                         {"FRONT OFFICE"},
                                         {"ALL - TIME RECORDS"},
                                         {"REMOTE PLAY"},
                                         {"SAVE / LOAD"},
                                         {"KORVAK 101"},
                                         {"SYSTEM SETTINGS"},
                                         {"CREDITS"}},
                                        {{},
                                         {"DEMO GAME"},
                                         {"TRADITIONAL", "ARCADE", "ONE BUTTON"},
                                         numbers(1, 15, "%d MINUTES"),
                                         {"NEW", "LOAD/SAVE/DELETE"},
                                         {},
                                         {},
                                         {},
                                         {"IPX", "TCP/IP", "SERIAL", "MODEM"}});
    const FitSlots system = menuslots({{"CONFIGURE CONTROLLER"}, {"SOUND OPTIONS"}, {"DETAIL SETTINGS"}}, {});
    const std::vector<std::string> volume = numbers(0, 127);
    const FitSlots sound = menuslots({volume, volume, volume, volume, {"SOUND TYPE"}},
                                     {{" "}, {" "}, {" "}, {" "}, {"STEREO", "MONO", "DOLBY SUR", "DSOUND 3D"}});

    // The statistics screens' cards: heading and column headers.
    FitSlots gamestats, injuries;
    gamestats.own[FE_STATSCARDHEADING] = {"GAME STATS"};
    const std::vector<std::string> injuryheaders = {"PLAYER", "INJURY", "POS", "OUT"};
    for (int32_t c = 0; c < static_cast<int32_t>(injuryheaders.size()); ++c)
        injuries.own[FE_STATSCARDHEADER + c] = {injuryheaders[size_t(c)]};

    const int32_t game = devdata::DEMO_GAMEPRIMS;
    std::vector<Screen> list = {
        {"play calling, the family lists",
         game,
         false,
         {{devdata::DEMO_PCALLHEADERA, header},
          {devdata::DEMO_PCALLHEADERB, scores},
          {devdata::DEMO_PCALLDEFFAMILY, deffamily},
          {devdata::DEMO_PCALLOFFFAMILY, offfamily}}},
        {"play calling, the play pages",
         game,
         false,
         {{devdata::DEMO_PCALLHEADERA, header},
          {devdata::DEMO_PCALLHEADERB, scores},
          {devdata::DEMO_PCALLDEFPLAY, defplay},
          {devdata::DEMO_PCALLOFFPLAY, offplay}}},
        {"the scoreboard", game, false, {{devdata::DEMO_SCOREBOARDPRIM, board}}},
        {"MAINmenu", MENUSET, true, {{FE_PRIM_MAINMENU, mainmenu}}},
        {"SYSTEMoptions", MENUSET, true, {{FE_PRIM_SYSTEMOPTIONS, system}}},
        {"SOUNDoptions", MENUSET, true, {{FE_PRIM_SOUNDOPTIONS, sound}}},
        {"GAME STATS", MENUSET, false, {{FE_PRIM_GAMESTATSCARD, gamestats}, {FE_PRIM_GAMESTATSTABLE, {}}}},
        {"INJURY REPORT", MENUSET, false, {{FE_PRIM_STATSCARD, injuries}, {FE_PRIM_STATSTABLE, {}}}},
    };
    for (const StatsCards& cards : statscards())
        list.push_back({"PLAYER STATS, " + cards.name,
                        MENUSET,
                        false,
                        {{FE_PRIM_STATSCARD, cards.card},
                         {FE_PRIM_STATSCARD, cards.upper, -FE_STATSHEADERRISE},
                         {FE_PRIM_STATSTABLE, {}}}});
    return list;
}

// The rules on small screens of a text or two and a box or two: what each
// lists, and what it leaves alone.
TEST(TextFitFaults, EachRuleListsItsFaultAndNoOther)
{
    using support::FitBox;
    using support::FitText;
    const FitBox panel{"panel", {0, 0, 100, 100}, 10, 1};
    struct Case {
        const char* name;
        std::vector<FitText> texts;
        std::vector<FitBox> boxes;
        std::vector<std::string> kinds; // the word each fault's line carries, in order
    };
    const Case cases[] = {
        {"apart on a panel", {{"a", "A", {10, 10, 30, 17}, 8, 6}, {"b", "B", {40, 10, 60, 17}, 8, 6}}, {panel}, {}},
        {"over each other",
         {{"a", "A", {10, 10, 30, 17}, 8, 6}, {"b", "B", {25, 12, 60, 19}, 8, 6}},
         {panel},
         {"over"}},
        {"closer than two spaces",
         {{"a", "A", {10, 10, 30, 17}, 8, 6}, {"b", "B", {34, 10, 60, 17}, 8, 6}},
         {panel},
         {"runs into"}},
        {"close but on lines of their own",
         {{"a", "A", {10, 10, 30, 17}, 8, 6}, {"b", "B", {10, 19, 30, 26}, 8, 6}},
         {panel},
         {}},
        {"across the panel's edge", {{"a", "A", {90, 10, 110, 17}, 8, 6}}, {panel}, {"past the box"}},
        {"on the field", {{"a", "A", {110, 10, 130, 17}, 8, 6}}, {panel}, {"on no box"}},
        {"over a small box on its panel",
         {{"a", "A", {10, 10, 40, 17}, 8, 6}},
         {panel, {"knob", {20, 12, 24, 16}, 10, 2}},
         {"over the box"}},
        {"across a board drawn over the panel",
         {{"a", "A", {10, 48, 40, 55}, 8, 6}},
         {panel, {"board", {0, 0, 100, 50}, 10, 2}},
         {"past the box"}},
        {"on a box drawn over the edge of another",
         {{"a", "A", {10, 48, 40, 55}, 8, 6}},
         {{"board", {0, 0, 100, 50}, 10, 1}, {"box", {0, 40, 100, 60}, 10, 2}},
         {}},
        {"wholly under a box drawn over it",
         {{"a", "A", {10, 10, 30, 17}, 8, 6}, {"b", "B", {12, 12, 32, 19}, 8, 6}},
         {panel, {"popup", {0, 0, 50, 50}, 4, 1}},
         {}},
        {"partly under a box drawn over it",
         {{"a", "A", {40, 10, 60, 17}, 8, 6}},
         {panel, {"popup", {0, 0, 50, 50}, 4, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::FitScreen screen;
        screen.texts = c.texts;
        screen.boxes = c.boxes;
        const std::vector<std::string> faults = support::textfit_faults(screen);
        ASSERT_EQ(faults.size(), c.kinds.size()) << (faults.empty() ? "" : faults.front());
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.kinds[i]), std::string::npos) << faults[i];
    }
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(32 << 20, 1024);
        drive = std::make_unique<support::DataDrive>();
        for (const char* name : {"holding.dat", "fonts01.dat"}) {
            support::write_file(drive->folder() / name, devdata::demo_archive(name));
            for (const devdata::DemoArchive& a : devdata::demo_archives())
                if (std::string(a.name) == name) directory[name == std::string("holding.dat")] = a.directorybytes;
        }
        holding = ARC_open("holding.dat", directory[1]);
        ASSERT_NE(holding, ARC_NONE);
        ASSERT_GE(FONT_openarchive(0, 0, 0, "fonts01.dat", directory[0]), 0);
        // As the programs load them: the game's field fonts 3, 1, 2; the
        // front end's styles take 2, 3, 1, 3 and the game's 3, 3, 1, 2.
        const int32_t f3 = FONT_load(3), f1 = FONT_load(1), f2 = FONT_load(2);
        ASSERT_GE(f3, 0);
        ASSERT_GE(f1, 0);
        ASSERT_GE(f2, 0);
        const int32_t front[4] = {f2, f3, f1, f3}, field[4] = {f3, f3, f1, f2};
        std::copy(front, front + 4, frontfonts);
        std::copy(field, field + 4, gamefonts);
    }
    void TearDown() override
    {
        prmFreePrims();
        FONT_closeall();
        if (holding != ARC_NONE) ARC_close(holding);
        drive.reset();
        support::heap_stop(true);
    }

    std::unique_ptr<support::DataDrive> drive;
    uint32_t directory[2] = {FONTDIRECTORY, 0};
    ArchiveHandle holding = ARC_NONE;
    int32_t frontfonts[4] = {}, gamefonts[4] = {};
};

TEST_F(TextFit, EveryScreensTextsStandApartInsideTheirBoxes)
{
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        prmFreePrims();
        ASSERT_NE(prmLoadPrims(holding, screen.set), nullptr);
        support::FitScreen fit;
        // The layouts are drawn at their places on the 640 x 480 screen
        // (wider screens centre the whole layout, every prim alike).
        if (screen.frontend) support::textfit_addbox(fit, "backdrop", {0, 0, 640, 480});
        for (const Placed& placed : screen.prims)
            EXPECT_TRUE(support::textfit_addprim(fit, placed.prim, 0, placed.dy,
                                                 screen.frontend ? frontfonts : gamefonts, placed.slots))
                << "prim " << placed.prim;
        EXPECT_FALSE(fit.texts.empty()) << "the screen's texts measured";
        std::string listed;
        const std::vector<std::string> faults = support::textfit_faults(fit);
        for (const std::string& fault : faults)
            listed += "  " + fault + "\n";
        EXPECT_TRUE(faults.empty()) << screen.name << ": " << faults.size() << " faults\n" << listed;
    }
}

} // namespace
