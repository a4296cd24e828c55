/*
 * Appends one compact JSON object per line for each request and notice, once open has succeeded.
 * SimMessageText builds the object, request and notice add direction and time, and write puts it
 * out under the mutex.
 */
#include "SimEventLog.h"

#include "SimMessageText.h"

#include <QJsonDocument>

void SimEventLog::open(const QString &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_file.close();
    m_enabled = false;
    // An empty path leaves the log off, after any earlier file has been closed.
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        qWarning("vellix-sim: cannot open the log %s", qPrintable(path));
    else
        m_enabled = true;
}

void SimEventLog::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_enabled = false;
    m_file.close();
}

void SimEventLog::request(const LogicMessage &block, qint64 timeMs)
{
    if (!m_enabled)
        return;
    QJsonObject object = SimMessageText::request(block);
    object.insert(QStringLiteral("dir"), QStringLiteral("request"));
    object.insert(QStringLiteral("time"), double(timeMs));
    write(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void SimEventLog::notice(const LogicMessage &block, qint64 timeMs)
{
    if (!m_enabled)
        return;
    QJsonObject object = SimMessageText::notice(block);
    object.insert(QStringLiteral("dir"), QStringLiteral("notice"));
    object.insert(QStringLiteral("time"), double(timeMs));
    write(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void SimEventLog::write(const QByteArray &line)
{
    // The file is tested again under the lock, since m_enabled was read without it and close may
    // have run meanwhile. Holding the lock for both writes keeps lines from different threads
    // whole.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file.isOpen())
        return;
    m_file.write(line);
    m_file.write("\n");
    m_file.flush();
}
