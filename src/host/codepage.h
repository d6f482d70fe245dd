// The system code page: conversion between the program's 8-bit text and
// wide (16-bit) text, as the kernel's MultiByteToWideChar and
// WideCharToMultiByte do with the system code page.  This host's code page is
// UTF-8, so the file names of the host's folders come through unchanged.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t HOST_ERROR_NO_UNICODE_TRANSLATION = 1113;

// Converts zero-terminated 8-bit text into out, terminator included, and
// returns the number of wide characters written.  With out_chars 0 only
// returns the number needed.  0 on failure, with the error: the text does not
// fit (HOST_ERROR_INSUFFICIENT_BUFFER; nothing useful is left in out), is not
// valid in the code page (HOST_ERROR_NO_UNICODE_TRANSLATION) or is null
// (HOST_ERROR_INVALID_PARAMETER).  Text is never cut.
int HOST_multibytetowide(const char* text, uint16_t* out, int out_chars);

// Converts zero-terminated wide text into 8-bit text; false (with the error)
// for unpaired surrogates or a null text.
bool HOST_widetomultibyte(const uint16_t* text, std::string* out);
