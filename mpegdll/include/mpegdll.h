/* mpegdll: the MP3 decoder library that the saver loads at run time and binds by export name.
   Plain C interface: one player per process, driven from one thread, playing on a thread of its own. */
#ifndef MPEGDLL_H
#define MPEGDLL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define MPEGDLL_EXPORT __attribute__((visibility("default")))
#else
#define MPEGDLL_EXPORT
#endif

/* Error codes reported by MpegLastError; 0 means the last call succeeded. */
enum {
  MPEGDLL_OK = 0,
  MPEGDLL_DECODER_ERROR = 1,  /* internal decoder error */
  MPEGDLL_INCORRECT_MODE = 2, /* the call does not fit the player's mode */
  MPEGDLL_INPUT_ERROR = 3,    /* the file or stream cannot be opened, read or decoded */
  MPEGDLL_NON_SEEKABLE = 4,   /* the stream cannot go back to its start */
  MPEGDLL_OUTPUT_FAILURE = 5  /* the sound device or the output file cannot be opened or written */
};

/* Player modes reported by GetPlayerMode. */
enum {
  MPEGDLL_MODE_CLOSED = 0,  /* nothing open */
  MPEGDLL_MODE_STOPPED = 1, /* a stream is open and not playing */
  MPEGDLL_MODE_PAUSED = 2,
  MPEGDLL_MODE_PLAYING = 3,
  MPEGDLL_MODE_ENDED = 4 /* the stream has played to its end (or to the end position) */
};

/* Output modes for SetOutputDevice. */
enum {
  MPEGDLL_OUTPUT_DEVICE = 0, /* the default sound device */
  MPEGDLL_OUTPUT_PCMFILE = 2 /* raw PCM: 16-bit signed, native byte order, the stream's rate and channels */
};

/* Stream mode: the six callbacks handed to Open, in the order open, close, restart, read, seek, size. The
   first argument of each is the context given to Open; "stream" is the pointer that the open callback stored.
   A Boolean is one byte, nonzero for true. Seek's move method is 0 from the start, 1 from the current
   position, 2 from the end; its result is the new position or -1. Size reports -1 when unknown. Read reports
   0 bytes at the end. The callbacks run on the thread that reads: Open's caller while opening, the playback
   thread while playing. */
typedef void (*MpegOpenStreamProc)(void* context, uint8_t* nonseekable, void** stream);
typedef void (*MpegCloseStreamProc)(void* context, void* stream);
typedef void (*MpegRestartStreamProc)(void* context, void* stream, uint8_t* result);
typedef void (*MpegReadStreamProc)(void* context, void* stream, void* buffer, int32_t bytesWanted,
                                   int32_t* bytesRead, uint8_t* result);
typedef void (*MpegSeekStreamProc)(void* context, void* stream, int32_t bytes, int32_t moveMethod,
                                   int32_t* result);
typedef void (*MpegStreamSizeProc)(void* context, void* stream, int32_t* result);

/* The nineteen exports. Positions and lengths are in milliseconds. */
MPEGDLL_EXPORT int32_t init(void); /* nonzero when ready */
MPEGDLL_EXPORT void deinit(void);
MPEGDLL_EXPORT void Open(const char* fileName, int32_t fromStream, MpegOpenStreamProc openStream,
                         MpegCloseStreamProc closeStream, MpegRestartStreamProc restartStream,
                         MpegReadStreamProc readStream, MpegSeekStreamProc seekStream,
                         MpegStreamSizeProc streamSize, void* context);
MPEGDLL_EXPORT void Pause(int32_t resume); /* 0 pauses, 1 resumes */
MPEGDLL_EXPORT void Restart(void);         /* plays again from the start position */
MPEGDLL_EXPORT void Stop(void);
MPEGDLL_EXPORT void SetPriority(
    int32_t priority); /* a Windows thread priority, -15 (idle) .. 15 (time critical) */
MPEGDLL_EXPORT void SetOutputDevice(int32_t mode, const char* fileName);
/* Starts playback on the library's thread; 0 when started. When the stream has played to its end the
   byte at endFlag is set to 1 with an atomic store. A start or end position of 0 means the stream's own. */
MPEGDLL_EXPORT int32_t Play(int32_t startPos, int32_t endPos, uint8_t* endFlag);
MPEGDLL_EXPORT void Close(void);
MPEGDLL_EXPORT int32_t GetFrequency(void); /* sampling rate in Hz */
MPEGDLL_EXPORT int32_t GetBitrate(void);   /* kbit/s of the current frame */
MPEGDLL_EXPORT int32_t GetLayer(void);     /* MPEG audio layer, 1 to 3 */
MPEGDLL_EXPORT int32_t GetPlayerMode(void);
MPEGDLL_EXPORT int32_t GetCurrentPos(void);
MPEGDLL_EXPORT int32_t GetLength(void);
MPEGDLL_EXPORT void ResetPlayerMode(void); /* an ended stream counts as stopped again */
MPEGDLL_EXPORT void Seek(int32_t position);
MPEGDLL_EXPORT int32_t LastError(void);

#ifdef __cplusplus
}
#endif

#endif
