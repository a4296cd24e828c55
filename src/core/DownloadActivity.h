#pragma once
// How many downloads of the client have begun and not finished (running, or
// paused with a partial file). The download window names how to count them;
// pieces that must not reach into playback ask here, such as the exit question.

#include <functional>

class DownloadActivity
{
public:
    static DownloadActivity &instance();

    // owner: the one that counts; only it can take its counter back.
    void setCounter(const void *owner, std::function<int()> counter);
    void clearCounter(const void *owner);
    // 0 while nothing counts.
    int unfinished() const;

private:
    DownloadActivity() = default;
    const void *m_owner = nullptr;
    std::function<int()> m_counter;
};
