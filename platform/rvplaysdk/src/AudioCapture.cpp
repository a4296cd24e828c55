/*
 * Runs one thread that hands the same silent block to a callback at a steady pace. open() checks
 * the format and starts the thread; close() raises the quit flag under the mutex and wakes it.
 */
#include "AudioCapture.h"

#include <chrono>

uint32_t AudioCapture::open(RVPLAY_AudioCallBack function, int32_t bitsPerSample, int32_t sampleRate,
                            int32_t samplesPerBlock, intptr_t user)
{
    // A block holds at most one second of sound.
    if (!function || (bitsPerSample != 8 && bitsPerSample != 16) || sampleRate < 1000 || sampleRate > 48000
        || samplesPerBlock < 1 || samplesPerBlock > sampleRate)
        return RVPLAY_ERR_BAD_ARGUMENT;
    if (m_thread.joinable())
        return RVPLAY_ERR_WRONG_STATE;
    // Silence: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit ones.
    std::vector<uint8_t> block(size_t(samplesPerBlock) * size_t(bitsPerSample / 8), bitsPerSample == 8 ? 0x80 : 0);
    m_quit = false;
    m_thread = std::thread(&AudioCapture::run, this, function, std::move(block), sampleRate, samplesPerBlock, user);
    return RVPLAY_ERR_NONE;
}

uint32_t AudioCapture::close()
{
    if (!m_thread.joinable())
        return RVPLAY_ERR_WRONG_STATE;
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    // A callback may call close() itself, and a thread cannot join itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
    return RVPLAY_ERR_NONE;
}

void AudioCapture::run(RVPLAY_AudioCallBack function, std::vector<uint8_t> block, int32_t sampleRate,
                       int32_t samplesPerBlock, intptr_t user)
{
    using namespace std::chrono;
    // 160 samples at 8000 Hz give 20000 microseconds.
    const auto interval = microseconds(int64_t(samplesPerBlock) * 1000000 / sampleRate);
    auto due = steady_clock::now() + interval;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_until(lock, due, [this] { return m_quit; })) {
        // Unlocked, so that the callback can call close().
        lock.unlock();
        function(block.data(), uint32_t(block.size()), user);
        lock.lock();
        // Counted from the due time, not from now, so callback time adds no drift.
        due += interval;
    }
}
