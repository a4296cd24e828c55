#include "core/DownloadActivity.h"

#include <QStringList>

DownloadActivity &DownloadActivity::instance()
{
    static DownloadActivity activity;
    return activity;
}

void DownloadActivity::setCounter(const void *owner, std::function<Pending()> counter)
{
    m_owner = owner;
    m_counter = std::move(counter);
}

void DownloadActivity::clearCounter(const void *owner)
{
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_counter = nullptr;
}

DownloadActivity::Pending DownloadActivity::pending() const
{
    return m_counter ? m_counter() : Pending();
}

QString DownloadActivity::questionBeforeEnding(const QString &question) const
{
    const Pending tasks = pending();
    QStringList lines;
    // English has no translation file, so each singular is a text of its own.
    if (tasks.begun > 0)
        lines << (tasks.begun == 1
                      ? tr("%n download is not finished. It will be stopped and its partial file deleted.", nullptr,
                           tasks.begun)
                      : tr("%n downloads are not finished. They will be stopped and their partial files deleted.",
                           nullptr, tasks.begun));
    if (tasks.waiting > 0)
        lines << (tasks.waiting == 1
                      ? tr("%n download is waiting to start. It will be removed from the download list.", nullptr,
                           tasks.waiting)
                      : tr("%n downloads are waiting to start. They will be removed from the download list.",
                           nullptr, tasks.waiting));
    lines << question;
    return lines.join(QLatin1Char('\n'));
}
