/* The video-clip library: plays one video file at a time into a triple frame
 * buffer that the caller owns.  The caller fills a ClipContext, calls
 * dsPlayFile once, drives playback with dsSetOperation (1 first) and takes
 * the newest frame with dsGetFrame, typically once per frame of its own
 * display loop; operation 7 ends the context's use.  All three run on the
 * thread that called dsPlayFile.  A plain C interface. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(CLIPSHOW_BUILD)
#define CLIPSHOW_API __attribute__((visibility("default")))
#else
#define CLIPSHOW_API
#endif

/* Wide characters of the path field, terminator included. */
#define CLIP_PATHCHARS 64

/* Pixel formats (context format) and their bytes per pixel in the frame size. */
enum {
    CLIP_FORMAT_RGB1 = 0,   /* 1 byte counted per pixel */
    CLIP_FORMAT_RGB4 = 1,   /* 1 */
    CLIP_FORMAT_RGB8 = 2,   /* 1 */
    CLIP_FORMAT_RGB565 = 3, /* 2 */
    CLIP_FORMAT_RGB555 = 4, /* 2 */
    CLIP_FORMAT_RGB24 = 5,  /* 3 */
    CLIP_FORMAT_RGB32 = 6   /* 4 */
};

/* Operations of dsSetOperation. */
enum {
    CLIP_OP_RUN = 1, /* clear the pending frames; run, or pause when running; rate 1.0 */
    CLIP_OP_STOP = 2,
    CLIP_OP_PAUSE = 3,
    CLIP_OP_FORWARD = 4,    /* 30 frames on, at most to the end */
    CLIP_OP_BACK = 5,       /* 30 frames back, at least to the start */
    CLIP_OP_NORMALRATE = 6, /* rate 1.0; recorded as CLIP_OP_RUN */
    CLIP_OP_CLOSE = 7       /* the callback gets the frame last taken; everything is released */
};

typedef struct ClipContext ClipContext;

/* Called at the end of the stream (from the next dsGetFrame) and on close,
 * with the frame the caller took last; the result is ignored. */
typedef int32_t (*ClipFrameCallback)(ClipContext* context, uint8_t* frame);

/* Owned, allocated and freed by the caller. */
struct ClipContext {
    uint16_t path[CLIP_PATHCHARS];    /* set by dsPlayFile from its path text */
    uint16_t width;                   /* frame width in pixels */
    uint16_t height;                  /* frame height in pixels */
    int32_t format;                   /* CLIP_FORMAT_* */
    uint8_t* frame_memory;            /* three frames of bytes per pixel x width x height, one after the other;
                                         a frame holds the picture's rows from the top down, each packed (width x
                                         the subtype's bits per pixel, in whole bytes), whatever row padding and
                                         order the file stores; the rest of the frame is zero */
    void* renderer;                   /* set by dsPlayFile; null after a failure and after close */
    ClipFrameCallback frame_callback; /* set by the caller; may be null */
};

/* Builds the player for the file around the context; playback waits for
 * operation 1.  A positive result on success; a negative one (the context
 * then has no renderer and nothing is left behind) when the path does not fit
 * the path field, the format is unknown, or the file cannot be opened or has
 * no video in the context's format. */
CLIPSHOW_API int32_t dsPlayFile(const char* path, ClipContext* context);

/* The newest complete frame when running and a frame arrived since the last
 * call, else null.  The frame stays untouched until the next call. */
CLIPSHOW_API uint8_t* dsGetFrame(ClipContext* context);

/* 1 for every operation except 7, which gives 0; unknown operations do
 * nothing but are recorded (they end the stream's wait for the caller). */
CLIPSHOW_API int32_t dsSetOperation(ClipContext* context, int32_t operation);

#ifdef __cplusplus
}
#endif
