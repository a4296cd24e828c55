#pragma once
// A process-wide connection name ("connect_1" to "connect_3") shared by the
// bridge's handles and the short-lived stores. Each user acquires the name for
// the span of one action and releases it afterwards; the registration is
// closed and removed only when its last user releases it, so registering or
// removing the name never invalidates a handle that is still in use.

#include <QSqlDatabase>
#include <QString>

class SharedConnection
{
public:
    SharedConnection(const QString &connectionName, const QString &fileName);
    ~SharedConnection();
    SharedConnection(const SharedConnection &) = delete;
    SharedConnection &operator=(const SharedConnection &) = delete;

    // Registers (or joins) the connection and opens the file when needed.
    // False when this object already holds it.
    bool acquire();
    void release();
    bool isAcquired() const { return m_acquired; }
    // An invalid handle while the connection is not acquired.
    QSqlDatabase database() const { return m_database; }

    // How many holders the name has right now.
    static int users(const QString &connectionName);

private:
    QString m_connectionName;
    QString m_fileName;
    QSqlDatabase m_database;
    bool m_acquired = false;
};
