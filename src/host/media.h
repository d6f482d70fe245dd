// The media stand-in's common ground: result codes, class and format
// identifiers, media types, media samples and the per-thread start of the
// component library.  With media_graph.h (the filter graph with its control
// and seeking) and media_renderer.h (the base renderer filter) it stands in
// for the streaming-media framework: a graph that plays uncompressed AVI
// files into renderer filters of the caller, on a streaming thread of its own.
#pragma once

#include <cstdint>

// ---- results -------------------------------------------------------------------

using HostResult = int32_t; // below 0 a failure; 0 and above a success

constexpr HostResult HOST_result(uint32_t code)
{
    return static_cast<HostResult>(code);
}

// A kernel error code as a result (the framework's HRESULT_FROM_WIN32).
constexpr HostResult HOST_resultfromerror(uint32_t error)
{
    return error == 0 ? 0 : HOST_result(0x80070000u | (error & 0xFFFFu));
}

constexpr bool HOST_failed(HostResult result)
{
    return result < 0;
}

constexpr HostResult HOST_S_OK = 0;
constexpr HostResult HOST_S_FALSE = 1;
constexpr HostResult HOST_E_NOTIMPL = HOST_result(0x80004001u);
constexpr HostResult HOST_E_NOINTERFACE = HOST_result(0x80004002u);
constexpr HostResult HOST_E_POINTER = HOST_result(0x80004003u);
constexpr HostResult HOST_E_FAIL = HOST_result(0x80004005u);
constexpr HostResult HOST_E_UNEXPECTED = HOST_result(0x8000FFFFu);
constexpr HostResult HOST_E_OUTOFMEMORY = HOST_result(0x8007000Eu);
constexpr HostResult HOST_E_INVALIDARG = HOST_result(0x80070057u);
constexpr HostResult HOST_CLASS_E_NOAGGREGATION = HOST_result(0x80040110u);
constexpr HostResult HOST_REGDB_E_CLASSNOTREG = HOST_result(0x80040154u);
constexpr HostResult HOST_CO_E_NOTINITIALIZED = HOST_result(0x800401F0u);
constexpr HostResult HOST_VFW_E_ALREADY_CONNECTED = HOST_result(0x80040204u);
constexpr HostResult HOST_VFW_E_NOT_CONNECTED = HOST_result(0x80040209u);
constexpr HostResult HOST_VFW_E_CANNOT_RENDER = HOST_result(0x80040218u);
constexpr HostResult HOST_VFW_E_WRONG_STATE = HOST_result(0x80040227u);
constexpr HostResult HOST_VFW_E_TYPE_NOT_ACCEPTED = HOST_result(0x8004022Au);
constexpr HostResult HOST_VFW_E_INVALID_FILE_FORMAT = HOST_result(0x8004022Fu);
constexpr HostResult HOST_VFW_E_UNKNOWN_FILE_TYPE = HOST_result(0x80040240u);
constexpr HostResult HOST_VFW_S_PARTIAL_RENDER = HOST_result(0x00040242u);
constexpr HostResult HOST_VFW_E_SAMPLE_TIME_NOT_SET = HOST_result(0x80040249u);
constexpr HostResult HOST_VFW_E_UNSUPPORTED_STREAM = HOST_result(0x80040265u);

// ---- identifiers ---------------------------------------------------------------

// A class, type or format identifier in the framework's memory order: a
// 32-bit and two 16-bit little-endian words, then eight bytes.
struct HostGuid {
    uint8_t bytes[16];
};

// Builds an identifier from its written form {a-b-c-d}, d holding the last
// eight bytes in written order.
constexpr HostGuid HOST_guid(uint32_t a, uint16_t b, uint16_t c, uint64_t d)
{
    HostGuid guid{};
    for (int i = 0; i < 4; ++i)
        guid.bytes[i] = static_cast<uint8_t>(a >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        guid.bytes[4 + i] = static_cast<uint8_t>(b >> (8 * i));
        guid.bytes[6 + i] = static_cast<uint8_t>(c >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        guid.bytes[8 + i] = static_cast<uint8_t>(d >> (56 - 8 * i));
    return guid;
}

// Byte for byte.
bool HOST_guidequal(const HostGuid& a, const HostGuid& b);

inline constexpr HostGuid HOST_MEDIATYPE_VIDEO = HOST_guid(0x73646976, 0x0000, 0x0010, 0x800000AA00389B71);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB1 = HOST_guid(0xE436EB78, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB4 = HOST_guid(0xE436EB79, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB8 = HOST_guid(0xE436EB7A, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB565 = HOST_guid(0xE436EB7B, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB555 = HOST_guid(0xE436EB7C, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB24 = HOST_guid(0xE436EB7D, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_MEDIASUBTYPE_RGB32 = HOST_guid(0xE436EB7E, 0x524F, 0x11CE, 0x9F530020AF0BA770);
inline constexpr HostGuid HOST_FORMAT_VIDEOINFO = HOST_guid(0x05589F80, 0xC356, 0x11CE, 0xBF0100AA0055595A);
inline constexpr HostGuid HOST_TIME_FORMAT_MEDIA_TIME = HOST_guid(0x7B785574, 0x8C82, 0x11CF, 0xBC0C00AA00AC74F6);
inline constexpr HostGuid HOST_TIME_FORMAT_FRAME = HOST_guid(0x7B785570, 0x8C82, 0x11CF, 0xBC0C00AA00AC74F6);
inline constexpr HostGuid HOST_CLSID_FILTERGRAPH = HOST_guid(0xE436EBB3, 0x524F, 0x11CE, 0x9F530020AF0BA770);

// ---- media types ---------------------------------------------------------------

// Bitmap compressions: plain RGB, and RGB with channel masks.
constexpr uint32_t HOST_BI_RGB = 0;
constexpr uint32_t HOST_BI_BITFIELDS = 3;

// The type of a video stream as its source offers it to a renderer.
struct HostMediaType {
    HostGuid majortype;
    HostGuid subtype;
    HostGuid formattype;
    uint32_t samplesize;     // bytes of one frame: rows padded to 4 bytes
    int64_t avgtimeperframe; // 100-ns units
    int32_t width;
    int32_t height; // below 0: the rows run top-down
    uint16_t bitcount;
    uint32_t compression; // HOST_BI_*
    uint32_t masks[3];    // red, green, blue of 16- and 32-bit pixels
    uint32_t palettecount;
    uint32_t palette[256]; // 0x00RRGGBB
};

// ---- media samples -------------------------------------------------------------

// One frame on its way from the source to a renderer; valid only during the
// renderer's call that receives it.
struct HostMediaSample;

HostResult HOST_samplegetpointer(HostMediaSample* sample, uint8_t** buffer);
// The bytes of the buffer that hold the frame.
int32_t HOST_samplegetactualdatalength(HostMediaSample* sample);
// Stream time of the frame in 100-ns units, counted from the start of its
// segment and divided by the rate; HOST_VFW_E_SAMPLE_TIME_NOT_SET without.
HostResult HOST_samplegettime(HostMediaSample* sample, int64_t* start, int64_t* stop);
// The frame's number in the file, and the next one.
HostResult HOST_samplegetmediatime(HostMediaSample* sample, int64_t* start, int64_t* stop);

// ---- the component library -----------------------------------------------------

constexpr uint32_t HOST_CLSCTX_INPROC_SERVER = 0x1;

// Starts the component library for the calling thread: HOST_S_OK the first
// time, HOST_S_FALSE when it was started already.  Each start needs an end.
HostResult HOST_coinitialize();
void HOST_couninitialize();
bool HOST_coisinitialized();
