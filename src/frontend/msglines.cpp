// Message templates: "~A".."~Z" replaced by the arguments, then the text
// wrapped greedily into the lines of a MessageLines array.
#include "frontend/menu.h"
#include "graphics/font.h"
#include "platform/heap.h"

#include <cstring>

namespace {

// The argument a placeholder letter names, or null.
const char* MENU_argument(const TemplateArgs* args, char letter)
{
    int32_t index = static_cast<unsigned char>(letter) - 64;
    if (!args || index < 1 || index > args->count) return nullptr;
    return args->texts[index - 1];
}

// The template with its placeholders replaced, in a heap buffer.
char* MENU_expand(const char* text, const TemplateArgs* args)
{
    size_t length = 0;
    for (const char* at = text; *at; at++) {
        if (*at != '~') {
            length++;
            continue;
        }
        if (!at[1]) break;
        if (const char* argument = MENU_argument(args, at[1])) length += std::strlen(argument);
        at++;
    }
    auto* out = static_cast<char*>(MEM_allocorfail(0, static_cast<uint32_t>(length + 1), "MENU_formatlines"));
    char* to = out;
    for (const char* at = text; *at; at++) {
        if (*at != '~') {
            *to++ = *at;
            continue;
        }
        if (!at[1]) break;
        if (const char* argument = MENU_argument(args, at[1]))
            for (const char* a = argument; *a; a++)
                *to++ = *a;
        at++;
    }
    *to = '\0';
    return out;
}

struct Wrap {
    char* text;
    MessageLines* lines;
    int32_t next = 0; // the next free line
    int32_t width;
    int32_t font;

    // The width of text[from, to).
    int32_t measure(size_t from, size_t to)
    {
        char kept = text[to];
        text[to] = '\0';
        int32_t pixels = FONT_textwidth(font, text + from);
        text[to] = kept;
        return pixels;
    }
    bool fits(size_t from, size_t to) { return measure(from, to) <= width; }
    // Stores text[from, to) as the next line; false when the array is full.
    bool emit(size_t from, size_t to)
    {
        if (to <= from) return true;
        if (next >= static_cast<int32_t>(lines->count)) return false;
        size_t count = to - from;
        auto* line = static_cast<char*>(MEM_allocorfail(0, static_cast<uint32_t>(count + 1), "MENU_formatlines"));
        std::memcpy(line, text + from, count);
        line[count] = '\0';
        lines->texts[next++] = line;
        return true;
    }
};

void MENU_wrap(Wrap& wrap)
{
    const char* text = wrap.text;
    size_t start = 0;
    bool blank = false; // the candidate holds a blank
    size_t lastblank = 0;
    for (size_t i = 0;;) {
        char c = text[i];
        if (c != ' ' && c != '|' && c != '\0') {
            i++;
            continue;
        }
        if (!wrap.fits(start, i)) {
            if (blank) {
                if (!wrap.emit(start, lastblank)) return;
                start = lastblank + 1;
            } else {
                // A word wider than the line: as much of it as fits, at least
                // one character.
                size_t end = i - 1 > start ? i - 1 : start + 1;
                while (end > start + 1 && !wrap.fits(start, end))
                    end--;
                if (!wrap.emit(start, end)) return;
                start = end;
            }
            blank = false;
            continue; // the same separator again, for the rest
        }
        if (c == ' ') {
            blank = true;
            lastblank = i++;
            continue;
        }
        if (!wrap.emit(start, i) || c == '\0') return;
        start = ++i;
        blank = false;
    }
}

} // namespace

void MENU_formatlines(const char* text, const TemplateArgs* args, MessageLines* lines, int32_t width, int32_t font)
{
    for (uint32_t i = 0; i < lines->count; i++)
        lines->texts[i] = nullptr;
    char* expanded = MENU_expand(text ? text : "", args);
    Wrap wrap{expanded, lines, 0, width, font};
    MENU_wrap(wrap);
    MEM_free(0, expanded);
}

void MENU_freelines(MessageLines* lines)
{
    for (uint32_t i = 0; i < lines->count; i++) {
        if (lines->texts[i]) MEM_free(0, const_cast<char*>(lines->texts[i]));
        lines->texts[i] = nullptr;
    }
}
