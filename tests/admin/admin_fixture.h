#pragma once
// What the administration tests share: a data folder with the logs store,
// a hand that answers the program's message boxes, and users and roles put
// straight into the store.

#include "db/NlogRecords.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class TestDataFolder;

// Answers every message box with one button and keeps the texts it saw.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    // "Yes", "No", "Ok", or "" to close the box without an answer.
    void setButton(const QString &button) { m_button = button; }
    QStringList texts;

private:
    QTimer m_poll;
    QString m_button;
};

// A fresh data folder; the stores and the bridge are released at the end.
class AdminFolder
{
public:
    AdminFolder();
    ~AdminFolder();
    QString filePath(const QString &name) const;

private:
    TestDataFolder *m_folder;
};

namespace AdminFixture {

int addRole(const QString &name, int rights);
// A user with its password hashed; 0 when refused. A password's hash is made
// once in a run and stored for every later user with that password.
int addUser(const QString &name, const QString &password, int role, int rights);
// Many users at once, all with the password "pw". False when a row was refused.
bool addUsers(const QStringList &names, int role, int rights);
// The stored row of a user; id 0 when there is none.
UserDBInfo user(const QString &name);
RoleDBInfo role(const QString &name);
int userCount();

} // namespace AdminFixture

#include <functional>

class QDialog;

namespace AdminFixture {
// Runs `start` (which opens the dialog modally) and, once the dialog shows,
// `whileOpen`; returns after `start` returned.
void whileDialogOpen(QDialog *dialog, const std::function<void()> &start, const std::function<void()> &whileOpen);
} // namespace AdminFixture
