// pigskinsw's on-screen text queue: the reduced printf, the lines drawn once
// in the next frame, the load timer and the page and palette debug views.
#include "graphics/display.h"
#include "platform/heap.h"
#include "raster/setup.h"
#include "softbuild/display.h"
#include "softbuild/texstore.h"
#include "softbuild/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One heap block: the fields, then the text.
struct TextLine {
    TextLine* next;
    int16_t x;
    int16_t y;
    // Points just past this struct in the same heap block, so freeing the line frees its text too.
    char* text;
};

TextLine* head = nullptr;
// Null exactly when head is null; the two are set and reset together.
TextLine* tail = nullptr;
// Overwritten by every SW_queuetext call, so each line copies its text out of it.
char formatbuffer[SW_FORMATBYTES];
uint32_t timerstart = 0;

constexpr int32_t ABOVE = 8; // lines are drawn this far above their y
constexpr int32_t TIMERX = 250;
constexpr int32_t TIMERY = 20;
constexpr uint32_t TICKSPERSECOND = 60;

// Appends up to the buffer's last byte; the NUL always fits.
struct Writer {
    char* out;
    // Stops at SW_FORMATBYTES - 1, so it is also a valid index for the closing NUL.
    uint32_t at = 0;
    void put(char c)
    {
        if (at < SW_FORMATBYTES - 1) out[at++] = c;
    }
    void put(const char* text)
    {
        // A null string adds nothing, so %s accepts a null argument.
        for (; text && *text; ++text)
            put(*text);
    }
};

} // namespace

// The destination must have room for SW_FORMATBYTES bytes; longer output is cut there without
// notice.
void SW_formattext(char* destination, const char* format, va_list arguments)
{
    Writer w{destination};
    // The longest number is "-2147483648", 11 characters and a NUL.
    char number[16];
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            w.put(*p);
            continue;
        }
        ++p;
        // Width, precision and l are skipped without effect: "%5d" prints as "%d", and "%ld" still
        // reads a 32-bit argument, so callers must pass one.
        while ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'l')
            ++p;
        // A format that ends inside a specifier stops here; otherwise the loop's ++p would step
        // over the NUL.
        if (!*p) break;
        switch (*p) {
        case 'd':
        case 'i':
            std::snprintf(number, sizeof number, "%d", va_arg(arguments, int32_t));
            w.put(number);
            break;
        case 'x':
            std::snprintf(number, sizeof number, "%08x", va_arg(arguments, uint32_t));
            w.put(number);
            break;
        case 's':
            w.put(va_arg(arguments, const char*));
            break;
        default:
            // Prints the character itself and takes no argument: "%%" gives one percent sign,
            // while "%u" prints "u" and leaves its value for the next specifier.
            w.put(*p);
            break;
        }
    }
    destination[w.at] = '\0';
}

void SW_queuetext(int32_t x, int32_t y, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SW_formattext(formatbuffer, format, arguments);
    va_end(arguments);
    const size_t length = std::strlen(formatbuffer);
    auto* line = static_cast<TextLine*>(MEM_alloc(0, static_cast<uint32_t>(sizeof(TextLine) + length + 1)));
    // Without memory the line is dropped silently and the queue stays as it was.
    if (!line) return;
    line->next = nullptr;
    line->x = static_cast<int16_t>(x);
    line->y = static_cast<int16_t>(y);
    line->text = reinterpret_cast<char*>(line + 1);
    // Runs up to and including length, so the NUL is copied as well; ASCII lower case becomes
    // upper case on the way.
    for (size_t i = 0; i <= length; i++) {
        const char c = formatbuffer[i];
        line->text[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (tail)
        tail->next = line;
    else
        head = line;
    tail = line;
}

void SW_cleartextlist()
{
    for (TextLine* line = head; line;) {
        // Read before the free, since the link lies in the block being released.
        TextLine* next = line->next;
        MEM_free(0, line);
        line = next;
    }
    // A tail left behind would make the next SW_queuetext write into a freed line.
    head = tail = nullptr;
}

// Counts from 0 at the oldest line and gives null past the end; the pointer holds until the list
// is cleared.
const char* SW_queuedtext(uint32_t n)
{
    const TextLine* line = head;
    for (; line && n; line = line->next)
        n--;
    return line ? line->text : nullptr;
}

void SW_drawtextlist()
{
    // With nothing queued there is no present either.
    if (!head) return;
    SW_begin2d();
    for (const TextLine* line = head; line; line = line->next)
        SW_drawtext(line->x, line->y - ABOVE, line->text);
    SW_cleartextlist();
    DISP_present();
}

void LOAD_timerstart()
{
    timerstart = DISP_gameticks;
}

void LOAD_timershow()
{
    const uint32_t t = DISP_gameticks - timerstart;
    // 150 ticks give 2 whole seconds and a rest of 30 ticks, halved to 15 thirtieths: "2 (15/30)
    // SEC." once queued.
    SW_queuetext(TIMERX, TIMERY, "%ld (%ld/30) sec.", static_cast<int32_t>(t / TICKSPERSECOND),
                 static_cast<int32_t>((t % TICKSPERSECOND) / 2));
}

void SW_showtexpage(uint32_t page)
{
    if (!RAST_target.pixels || page >= SW_PAGES) return;
    const uint32_t bytes = RAST_targetdepth == 16 ? 2 : 1;
    const uint8_t* source = RAST_targetdepth == 16
                                ? reinterpret_cast<const uint8_t*>(SW_page16(static_cast<uint16_t>(page)))
                                : SW_page8(static_cast<uint16_t>(page));
    // The stored pages must have the target's pixel size, or the row copies would read with the
    // wrong stride.
    if (!source || SW_store.pagebytes != SW_PAGESIDE * SW_PAGESIDE * bytes) return;
    const uint32_t rows = std::min<uint32_t>(SW_PAGESIDE, RAST_target.height);
    const uint32_t rowbytes = std::min<uint32_t>(SW_PAGESIDE, RAST_target.width) * bytes;
    for (uint32_t y = 0; y < rows; y++)
        std::memcpy(RAST_target.pixels + static_cast<ptrdiff_t>(y) * RAST_target.pitch,
                    source + y * SW_PAGESIDE * bytes, rowbytes);
}

void SW_showpalette()
{
    // 128 / 8 makes 16 squares a side, one for each of the 256 indices.
    constexpr uint32_t SIDE = 128, SQUARE = 8;
    if (!RAST_target.pixels || RAST_targetdepth != 8) return;
    const uint32_t rows = std::min<uint32_t>(SIDE, RAST_target.height);
    const uint32_t columns = std::min<uint32_t>(SIDE, RAST_target.width);
    // The column gives the high four bits and the row the low four: pixel x 20, y 9 lies in column
    // 2, row 1 and gets index 33.
    for (uint32_t y = 0; y < rows; y++)
        for (uint32_t x = 0; x < columns; x++)
            RAST_target.pixels[static_cast<ptrdiff_t>(y) * RAST_target.pitch + x] =
                static_cast<uint8_t>(16 * (x / SQUARE) + y / SQUARE);
}
