#include "core/DownloadActivity.h"

DownloadActivity &DownloadActivity::instance()
{
    static DownloadActivity activity;
    return activity;
}

void DownloadActivity::setCounter(const void *owner, std::function<int()> counter)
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

int DownloadActivity::unfinished() const
{
    return m_counter ? m_counter() : 0;
}

QString DownloadActivity::questionBeforeEnding(const QString &question) const
{
    const int downloads = unfinished();
    if (downloads <= 0)
        return question;
    // English has no translation file, so its singular is a text of its own.
    const QString ending =
        downloads == 1
            ? tr("%n download is not finished. It will be stopped and its partial file deleted.", nullptr, downloads)
            : tr("%n downloads are not finished. They will be stopped and their partial files deleted.", nullptr,
                 downloads);
    return ending + QLatin1Char('\n') + question;
}
