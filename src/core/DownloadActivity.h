#pragma once
// The downloads the client would drop if it ended now: those begun and not
// finished (running, or paused with a partial file), those paused without a
// partial file, those that wait to start (queued behind their channel's download,
// or never started), and the alarm panes' saves under way. The download window
// and each alarm pane name how to count theirs, and the counts add up; pieces
// that must not reach into playback ask here, such as the questions before the
// client exits, logs out or restarts.

#include "core/OwnedEntries.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class DownloadActivity
{
    Q_DECLARE_TR_FUNCTIONS(DownloadActivity)

public:
    static DownloadActivity &instance();

    struct Pending
    {
        // Running, or stopped with a partial file: stopped, their partial files deleted.
        int begun = 0;
        // Asked to start and stopped without a partial file (a start the
        // device refused or never answered, a pause before the first byte, a
        // file that could not be written whole and went): dropped from the
        // list, there is no file to delete.
        int pausedEmpty = 0;
        // Never begun: dropped from the list, nothing was written.
        int waiting = 0;
        // An alarm pane saving what it plays: the save stops with the client,
        // and its file keeps what was saved until then.
        int saving = 0;

        bool any() const { return begun + pausedEmpty + waiting + saving > 0; }
        bool operator==(const Pending &other) const
        {
            return begun == other.begun && pausedEmpty == other.pausedEmpty && waiting == other.waiting
                   && saving == other.saving;
        }
        Pending &operator+=(const Pending &other)
        {
            begun += other.begun;
            pausedEmpty += other.pausedEmpty;
            waiting += other.waiting;
            saving += other.saving;
            return *this;
        }
        bool operator!=(const Pending &other) const { return !(*this == other); }
    };

    // owner: the one that counts, with one counter (a second replaces the
    // first); only it can take its counter back.
    void setCounter(const void *owner, std::function<Pending()> counter);
    void clearCounter(const void *owner);
    // The sum of every counter; nothing while nothing counts.
    Pending pending() const;
    // The question before the client ends (exit, logout, restart), which drops
    // every download task: with such tasks it first says how many and what
    // becomes of them.
    QString questionBeforeEnding(const QString &question) const { return questionBeforeEnding(question, pending()); }
    QString questionBeforeEnding(const QString &question, const Pending &tasks) const;
    // The same question asked again because the downloads changed while it was
    // open: it says so first, then names what is pending now.
    QString questionAfterChange(const QString &question, const Pending &tasks) const;

private:
    DownloadActivity() = default;
    OwnedEntries<std::function<Pending()>> m_counters;
};
