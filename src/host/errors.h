// The kernel's error codes, as the file system, the registry and the media
// calls of the host return or set them (HOST_lasterror).
#pragma once

#include <cstdint>

// Gives the host calls one shared set of Win32 error numbers as typed compile-time constants, with
// no state or functions of its own.
constexpr uint32_t HOST_ERROR_SUCCESS = 0;
constexpr uint32_t HOST_ERROR_FILE_NOT_FOUND = 2;
constexpr uint32_t HOST_ERROR_PATH_NOT_FOUND = 3;
constexpr uint32_t HOST_ERROR_ACCESS_DENIED = 5;
constexpr uint32_t HOST_ERROR_INVALID_HANDLE = 6;
constexpr uint32_t HOST_ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr uint32_t HOST_ERROR_INVALID_DRIVE = 15;
// Marks the normal end of a directory listing rather than a fault, so a loop over files should
// tell it from the other codes.
constexpr uint32_t HOST_ERROR_NO_MORE_FILES = 18;
constexpr uint32_t HOST_ERROR_WRITE_PROTECT = 19;
constexpr uint32_t HOST_ERROR_NOT_READY = 21;
constexpr uint32_t HOST_ERROR_GEN_FAILURE = 31;
constexpr uint32_t HOST_ERROR_SHARING_VIOLATION = 32;
constexpr uint32_t HOST_ERROR_HANDLE_EOF = 38;
constexpr uint32_t HOST_ERROR_BAD_NETPATH = 53;
constexpr uint32_t HOST_ERROR_FILE_EXISTS = 80;
constexpr uint32_t HOST_ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t HOST_ERROR_DISK_FULL = 112;
// Distinct from HOST_ERROR_MORE_DATA below, though both concern a buffer that is too small;
// callers may test for either one, so the two are not interchangeable.
constexpr uint32_t HOST_ERROR_INSUFFICIENT_BUFFER = 122;
constexpr uint32_t HOST_ERROR_INVALID_NAME = 123;
constexpr uint32_t HOST_ERROR_NEGATIVE_SEEK = 131;
constexpr uint32_t HOST_ERROR_DIR_NOT_EMPTY = 145;
constexpr uint32_t HOST_ERROR_ALREADY_EXISTS = 183;
constexpr uint32_t HOST_ERROR_FILENAME_EXCED_RANGE = 206;
constexpr uint32_t HOST_ERROR_MORE_DATA = 234;
// Means an operation has started and is still running, not that it failed.
constexpr uint32_t HOST_ERROR_IO_PENDING = 997;
constexpr uint32_t HOST_ERROR_FILE_INVALID = 1006;
constexpr uint32_t HOST_ERROR_USER_MAPPED_FILE = 1224;
