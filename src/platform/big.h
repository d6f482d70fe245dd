// BIG archive directories held in memory: the two directory forms, entry
// lookup by name (ignoring case) or number.
// Every routine takes the number of bytes held at base (the whole archive),
// and reads nothing past them: an entry that runs past them, or whose data
// lies outside them, ends the directory.
#pragma once

#include "platform/bytes.h" // getbe, getle, putbe, putle

#include <cstdint>

// 1: the 0xC0FB form, 2: the "BIGF" form, 0: neither.
int bigform(const uint8_t* base, uint32_t length);
// The directory's length in bytes as its header gives it, 0 for neither form.
uint32_t bigdirsize(const uint8_t* base, uint32_t length);
// The entry count field (informational), 0 for neither form.
uint32_t bigcount(const uint8_t* base, uint32_t length);

// The first entry whose name equals name ignoring case, or with a null name
// the entry with that number (0 is the first).  Returns the entry's name
// inside the directory and its offset and size (each out may be null), or
// null with both set to 0.
const char* bigfind(const uint8_t* base, uint32_t length, const char* name, int32_t number, uint32_t* offset,
                    uint32_t* size);
// As bigfind, and reports an entry that is not there.
const char* locatebigentry(const uint8_t* base, uint32_t length, const char* name, int32_t number, uint32_t* offset,
                           uint32_t* size);

// The entry's offset, 0 for a null name or a missing entry.
uint32_t bigentryoffset(const uint8_t* base, uint32_t length, const char* name);
// base + the entry's offset, null when missing (or its offset is 0).
const uint8_t* bigentrybyname(const uint8_t* base, uint32_t length, const char* name);
const uint8_t* bigentrybynumber(const uint8_t* base, uint32_t length, int32_t number);
// Copies the entry's name into buffer (capacity bytes, cut to fit) and returns
// it; null with an empty buffer when there is no such entry.
char* bigentryname(const uint8_t* base, uint32_t length, int32_t number, char* buffer, uint32_t capacity);

// Resolves a list of entry names separated by ',': out[i] gets base + the
// offset of the i-th name, or null (reported) when it is missing.  Returns
// the last lookup's result.
const uint8_t* locatebigs(const uint8_t* base, uint32_t length, const char* list, const uint8_t** out);
