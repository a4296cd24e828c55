#pragma once
// How many downloads of the client have begun and not finished (running, or
// paused with a partial file). The download window names how to count them;
// pieces that must not reach into playback ask here, such as the questions
// before the client exits, logs out or restarts.

#include <QCoreApplication>
#include <QString>

#include <functional>

class DownloadActivity
{
    Q_DECLARE_TR_FUNCTIONS(DownloadActivity)

public:
    static DownloadActivity &instance();

    // owner: the one that counts; only it can take its counter back.
    void setCounter(const void *owner, std::function<int()> counter);
    void clearCounter(const void *owner);
    // 0 while nothing counts.
    int unfinished() const;
    // The question before the client ends (exit, logout, restart), which stops
    // the unfinished downloads and deletes their partial files: with such
    // downloads it first says how many.
    QString questionBeforeEnding(const QString &question) const;

private:
    DownloadActivity() = default;
    const void *m_owner = nullptr;
    std::function<int()> m_counter;
};
