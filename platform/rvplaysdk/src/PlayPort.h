#pragma once
// One playback channel: its source (a file or a fed stream), its play state
// and the thread that decodes frames and calls the host back. Every control
// returns an RVPLAY_ERR_* code; callbacks run on the port's thread without
// the port's lock held, so they may call back into the library.

#include "DavSource.h"
#include "TestPattern.h"
#include "rvplaysdk_surface.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class PlayPort
{
public:
    explicit PlayPort(int32_t number) : m_number(number) {}
    ~PlayPort() { close(); }
    PlayPort(const PlayPort &) = delete;
    PlayPort &operator=(const PlayPort &) = delete;

    uint32_t openFile(const char *path);
    uint32_t openStream(uint32_t bufferBytes);
    uint32_t inputData(const uint8_t *data, uint32_t length);
    uint32_t closeFile();
    uint32_t closeStream();
    void close();
    uint32_t setStreamOpenMode(uint32_t mode);

    uint32_t play(RVPLAY_Window window);
    uint32_t stop();
    uint32_t pause(bool paused);
    uint32_t changeSpeed(int step);
    uint32_t step(int direction);
    uint32_t setPosition(float position);
    uint32_t position(float *position) const;
    uint32_t setCurrentFrame(uint32_t frame);
    uint32_t refresh();

    uint32_t setDrawCallback(RVPLAY_DrawCallBack function, intptr_t user);
    uint32_t setDecodeCallback(RVPLAY_DecodeCallBack function);
    uint32_t setVisibleDecodeCallback(RVPLAY_DecodeCallBack function, intptr_t user);
    uint32_t setFileEndCallback(RVPLAY_FileEndCallBack function, intptr_t user);
    uint32_t setFileRefCallback(RVPLAY_FileRefCallBack function, intptr_t user);
    uint32_t setFileEndMessage(uint32_t window, uint32_t message);
    uint32_t setDecodeStreams(uint32_t streams);
    uint32_t setSwitch(int which, bool on);   // ordinal of the switch
    uint32_t setDisplayFrames(uint32_t frames);
    uint32_t setRenderMode(uint32_t mode);
    uint32_t setDisplayRegion(uint32_t region, const RVPLAY_Rect *rect, RVPLAY_Window window, bool enable);
    uint32_t refreshRegion(uint32_t region);
    uint32_t colour(int32_t *values[4]) const;
    uint32_t setColour(const int32_t values[4]);
    uint32_t pictureSize(int32_t *width, int32_t *height) const;
    uint32_t capture(const char *path, uint32_t format) const;

    uint32_t resetBuffer(uint32_t type);
    uint32_t bufferValue(uint32_t type, uint32_t *value) const;
    uint32_t setVolume(uint32_t volume);
    uint32_t volume() const;

    uint32_t fileSeconds(uint32_t *seconds) const;
    uint32_t playedSeconds(uint32_t *seconds) const;
    uint32_t playedFrames(uint32_t *frames) const;
    uint32_t totalFrames(uint32_t *frames) const;
    uint32_t currentFrame(uint32_t *frame) const;
    uint32_t query(uint32_t type, char *buffer, int32_t size, int32_t *returned) const;

    uint32_t startRecord(uint32_t kind, uint32_t flags);
    uint32_t stopRecord();
    uint32_t startConvert(uint32_t kind, uint32_t width, uint32_t height);
    uint32_t stopConvert();

private:
    using Clock = std::chrono::steady_clock;

    void run(unsigned generation);
    void startThread();
    void stopThread();
    // With the lock held: whether frame `frame` can be shown now (parsing stream bytes as needed).
    bool available(int64_t frame);
    int64_t knownFrames() const;
    Clock::duration frameInterval() const;
    void deliver(std::unique_lock<std::mutex> &lock, int64_t frame);
    bool paced() const;

    const int32_t m_number;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    // Each stop starts a new generation; a thread runs only while its own is current.
    unsigned m_generation = 0;

    DavSource m_source;
    uint32_t m_openMode = RVPLAY_STREAM_REALTIME;
    bool m_playing = false;
    bool m_paused = false;
    int m_steps = 0;                 // +1 one frame forward, -1 one back
    int m_speed = 0;                 // RVPLAY_SPEED_*
    int64_t m_next = 0;              // frame to show next
    int64_t m_shown = -1;            // frame shown last
    uint32_t m_played = 0;
    bool m_endReported = false;
    bool m_indexReported = false;
    RVPLAY_Window m_window = 0;

    RVPLAY_DrawCallBack m_draw = nullptr;
    intptr_t m_drawUser = 0;
    RVPLAY_DecodeCallBack m_decode = nullptr;
    RVPLAY_DecodeCallBack m_visibleDecode = nullptr;
    intptr_t m_visibleUser = 0;
    RVPLAY_FileEndCallBack m_fileEnd = nullptr;
    intptr_t m_fileEndUser = 0;
    RVPLAY_FileRefCallBack m_fileRef = nullptr;
    intptr_t m_fileRefUser = 0;
    uint32_t m_decodeStreams = 3;

    uint32_t m_displayFrames = 15;
    uint32_t m_renderMode = 0;
    uint32_t m_fileEndWindow = 0, m_fileEndMessage = 0;
    bool m_ivsTrack = false, m_fastOpen = false;
    RVPLAY_Rect m_regions[16] = {};
    int32_t m_colour[4] = {64, 64, 64, 64};
    uint32_t m_volume = 0xffff;
    bool m_recording = false;
    bool m_converting = false;

    TestPattern m_pattern;
    RVPLAY_Surface m_surface;
};
