#pragma once
// Audio capture of the stand-in: there is no microphone behind it, so it
// hands silent blocks to the callback at the pace of the sample rate.

#include "rvplaysdk.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class AudioCapture
{
public:
    ~AudioCapture() { close(); }
    uint32_t open(RVPLAY_AudioCallBack function, int32_t bitsPerSample, int32_t sampleRate,
                  int32_t samplesPerBlock, intptr_t user);
    uint32_t close();

private:
    void run(RVPLAY_AudioCallBack function, std::vector<uint8_t> block, int32_t sampleRate,
             int32_t samplesPerBlock, intptr_t user);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_quit = false;
};
