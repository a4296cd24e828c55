#pragma once
// The downloads the client would drop if it ended now: those begun and not
// finished (running, or paused with a partial file) and those that wait to
// start (queued behind their channel's download, or never started). The
// download window names how to count them; pieces that must not reach into
// playback ask here, such as the questions before the client exits, logs out
// or restarts.

#include <QCoreApplication>
#include <QString>

#include <functional>

class DownloadActivity
{
    Q_DECLARE_TR_FUNCTIONS(DownloadActivity)

public:
    static DownloadActivity &instance();

    struct Pending
    {
        // Begun and not finished: stopped, their partial files deleted.
        int begun = 0;
        // Never begun: dropped from the list, nothing was written.
        int waiting = 0;
    };

    // owner: the one that counts; only it can take its counter back.
    void setCounter(const void *owner, std::function<Pending()> counter);
    void clearCounter(const void *owner);
    // Nothing while nothing counts.
    Pending pending() const;
    // The question before the client ends (exit, logout, restart), which drops
    // every download task: with such tasks it first says how many and what
    // becomes of them.
    QString questionBeforeEnding(const QString &question) const;

private:
    DownloadActivity() = default;
    const void *m_owner = nullptr;
    std::function<Pending()> m_counter;
};
