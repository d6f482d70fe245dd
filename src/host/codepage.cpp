// The system code page stand-in: UTF-8 against UTF-16.
#include "host/codepage.h"

#include "host/hostfs.h"
#include "host/thread.h"

#include <vector>

namespace {

// The 0 serves both callers: as a count of no characters, and as false where HOST_widetomultibyte
// returns it.
int codepage_fail(uint32_t error)
{
    HOST_setlasterror(error);
    return 0;
}

// Decodes one UTF-8 sequence at text; 0 when it is not a valid one (overlong
// forms, surrogates and values past U+10FFFF are not).
int codepage_decode(const unsigned char* text, uint32_t* code)
{
    // The bits under mask must equal lead for a form to match; length counts the bytes with the
    // lead byte, and least is the smallest value that needs that many bytes.
    struct Form {
        unsigned char mask, lead;
        int length;
        uint32_t least;
    };
    static const Form forms[] = {
        {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    for (const Form& form : forms) {
        // The forms exclude each other, so at most one matches. A stray continuation byte such as
        // 0x80 matches none and falls through to the final 0.
        if ((text[0] & form.mask) != form.lead) continue;
        // The inverted mask keeps the lead byte's payload. For 0xC3 0xA9 that is 3, and the loop
        // makes it (3 << 6) | 0x29 = 0xE9.
        uint32_t value = text[0] & static_cast<unsigned char>(~form.mask);
        for (int i = 1; i < form.length; ++i) {
            if ((text[i] & 0xC0) != 0x80) // also stops at the terminator
                return 0;
            value = (value << 6) | (text[i] & 0x3F);
        }
        // The bytes 0xC0 0x80 decode to 0, which is below the two-byte least of 0x80, so they are
        // refused.
        if (value < form.least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        *code = value;
        return form.length;
    }
    return 0;
}

} // namespace

int HOST_multibytetowide(const char* text, uint16_t* out, int out_chars)
{
    if (!text || out_chars < 0 || (out_chars > 0 && !out)) return codepage_fail(HOST_ERROR_INVALID_PARAMETER);
    // The text is converted here first, so out is written only once the whole text is known to be
    // valid and to fit.
    std::vector<uint16_t> wide;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        uint32_t code;
        int length = codepage_decode(at, &code);
        if (length == 0) return codepage_fail(HOST_ERROR_NO_UNICODE_TRANSLATION);
        at += length;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits 0x3D give 0xD83D and its lower ten
            // bits 0x200 give 0xDE00.
            code -= 0x10000;
            wide.push_back(static_cast<uint16_t>(0xD800 | (code >> 10)));
            wide.push_back(static_cast<uint16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<uint16_t>(code));
        }
    }
    wide.push_back(0);
    // The terminator is counted, so an empty text needs 1 and a return of 0 can only mean failure.
    int needed = static_cast<int>(wide.size());
    if (out_chars == 0) return needed;
    if (needed > out_chars) return codepage_fail(HOST_ERROR_INSUFFICIENT_BUFFER);
    std::copy(wide.begin(), wide.end(), out);
    return needed;
}

bool HOST_widetomultibyte(const uint16_t* text, std::string* out)
{
    if (!text || !out) return codepage_fail(HOST_ERROR_INVALID_PARAMETER);
    std::string result;
    for (const uint16_t* at = text; *at; ++at) {
        uint32_t code = *at;
        // Reading at[1] stays within the text, since at[0] is not zero and the next unit is at
        // worst the terminator.
        if (code >= 0xD800 && code <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (at[1] - 0xDC00);
            // Steps over the low surrogate; the loop's own step then passes the high one's place.
            ++at;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // The result is still local here, so the caller's string keeps its old content on
            // failure.
            return codepage_fail(HOST_ERROR_NO_UNICODE_TRANSLATION);
        }
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            // 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    *out = std::move(result);
    return true;
}
