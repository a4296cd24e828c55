#pragma once
// Every test works in a data folder of its own: the working folder is the
// client's one data folder, so a temporary one keeps tests apart.

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestDataFolder
{
public:
    TestDataFolder() : m_previous(QDir::currentPath())
    {
        QVERIFY2(m_folder.isValid(), "cannot create a temporary data folder");
        QDir::setCurrent(m_folder.path());
    }
    ~TestDataFolder() { QDir::setCurrent(m_previous); }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_folder;
};
