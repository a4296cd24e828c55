/*
 * Adds up the unfinished download tasks that registered counters report and words the question
 * asked before the client ends. Owners register a callback under their own address; pending() runs
 * the callbacks afresh on each call and keeps no total, and questionBeforeEnding() turns the
 * counts into one line per non-zero kind. One instance serves the whole process.
 */
#include "core/DownloadActivity.h"

#include <QStringList>

DownloadActivity &DownloadActivity::instance()
{
    static DownloadActivity activity;
    return activity;
}

void DownloadActivity::setCounter(const void *owner, std::function<Pending()> counter)
{
    m_counters.set(owner, std::move(counter));
}

// An owner must call this before anything its callback uses goes away, since pending() runs each
// callback still registered.
void DownloadActivity::clearCounter(const void *owner)
{
    m_counters.clear(owner);
}

DownloadActivity::Pending DownloadActivity::pending() const
{
    Pending sum;
    for (const auto &entry : m_counters.entries())
        sum += entry.second();
    return sum;
}

QString DownloadActivity::questionBeforeEnding(const QString &question, const Pending &tasks) const
{
    QStringList lines;
    // Plural forms: English reads them from its own small translation.
    if (tasks.begun > 0)
        lines << tr("%n downloads are not finished. They will be stopped and their partial files deleted.", nullptr,
                    tasks.begun);
    if (tasks.pausedEmpty > 0)
        lines << tr("%n downloads are paused with no partial file. They will be removed from the download list.",
                    nullptr, tasks.pausedEmpty);
    if (tasks.waiting > 0)
        lines << tr("%n downloads are waiting to start. They will be removed from the download list.", nullptr,
                    tasks.waiting);
    if (tasks.saving > 0)
        lines << tr("%n alarm recordings are being saved. The saves will stop; their files keep what was saved.",
                    nullptr, tasks.saving);
    // The question stays last, so with all counts at zero the result is the question alone.
    lines << question;
    return lines.join(QLatin1Char('\n'));
}

QString DownloadActivity::questionAfterChange(const QString &question, const Pending &tasks) const
{
    return tr("The downloads changed while the question was open.") + QLatin1Char('\n')
           + questionBeforeEnding(question, tasks);
}
