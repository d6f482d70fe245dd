// Message templates and help texts: placeholders, the greedy wrap, the lines
// array's capacity, and the help sections with their phrases.
#include "frontend/help.h"
#include "frontend/screentest.h"

#include <string>
#include <vector>

namespace {

using namespace screentest;

class Lines : public ScreenTest {
protected:
    // The template formatted into capacity lines of width pixels.
    std::vector<std::string> format(const char* text, std::vector<const char*> args, uint32_t capacity, int32_t width)
    {
        std::vector<const char*> texts(capacity, "stale");
        MessageLines lines = {capacity, texts.data()};
        TemplateArgs arguments = {static_cast<int32_t>(args.size()), args.data()};
        MENU_formatlines(text, &arguments, &lines, width, font);
        std::vector<std::string> out;
        for (const char* line : texts)
            out.push_back(line ? line : "-");
        MENU_freelines(&lines);
        for (const char* line : texts)
            EXPECT_EQ(line, nullptr);
        return out;
    }
    int32_t width(const char* text) const { return FONT_textwidth(font, text); }
};

TEST_F(Lines, TemplatesExpandAndWrap)
{
    struct Case {
        const char* text;
        std::vector<const char*> args;
        uint32_t capacity;
        const char* fits; // the widest text a line takes
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A null argument loses its placeholder; the text around it stays.
        {"A~BB ~AC", {"XY", nullptr}, 2, "ABBBBBB", {"AB XYC", "-"}},
        // Placeholders beyond the arguments, or not letters, are dropped.
        {"A~Z~9B~", {"X"}, 1, "ABBBBBB", {"AB"}},
        // Words wrap at the last blank that fits; the blank goes.
        {"AA BB CC DD", {}, 3, "AA BB", {"AA BB", "CC DD", "-"}},
        // A word wider than the line is split.
        {"ABCDEFGHIJ", {}, 4, "ABCD", {"ABCD", "EFGH", "IJ", "-"}},
        // '|' breaks; two separators in a row make no line.
        {"AB|CD||EF", {}, 4, "ABCDEFGH", {"AB", "CD", "EF", "-"}},
        // What does not fit in the array is dropped.
        {"AA BB CC DD EE", {}, 2, "AA", {"AA", "BB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format(c.text, c.args, c.capacity, width(c.fits)), c.lines);
    }
}

TEST_F(Lines, HelpSectionsExpandTheirPhrases)
{
    struct Case {
        const char* text;
        int32_t section;
        std::string expected;
    };
    const Case cases[] = {
        {"KEYS@MOUSE@PAD", 0, "KEYS"},
        {"KEYS@MOUSE@PAD", 1, "MOUSE"},
        {"KEYS@MOUSE@PAD", 2, "PAD"},
        {"ESC = ~9.", 0, "ESC = PREVIOUS SCREEN."},
        {"~1X", 0, "PRESS F1 FOR KEYBOARD HELPX"},
        {"~13", 0, "~G ~I SCROLLBAR = SCROLL"},
        {"~G ~I", 0, "~G ~I"},
        {"A~15B~99C", 0, "ABC"}, // phrases above 14 are skipped
        {"KEYS@MOUSE", 2, ""},   // a section beyond the '@' count
        {"~", 0, "~"},
    };
    char out[HELP_BYTES];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HELP_extract(out, c.text, c.section);
        EXPECT_EQ(std::string(out), c.expected);
    }
    // The output is cut at 499 characters.
    std::string many;
    for (int i = 0; i < 10; i++)
        many += "~0";
    HELP_extract(out, many.c_str(), 0);
    EXPECT_EQ(std::string(out).size(), HELP_BYTES - 1);
}

TEST_F(Lines, HelpGlyphsBecomeTheFontsArrows)
{
    std::vector<std::string> lines =
        format("~G ~I ~H ~J", std::vector<const char*>(HELP_glyphs.texts, HELP_glyphs.texts + HELP_GLYPHS), 1, 500);
    EXPECT_EQ(lines, (std::vector<std::string>{"[ ] \\ ^"}));
}

} // namespace
