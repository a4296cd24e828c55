#pragma once
// What the client tests share: a data folder seeded like the run command
// seeds it, a hand that answers message boxes and one that types into the
// login dialog.

#include <QObject>
#include <QStringList>
#include <QTimer>

// Copies the shipped defaults (theme, languages, sounds) into the working folder.
void seedDataFolder();

// A key of the single-instance segment of this test alone.
QString uniqueInstanceKey(const char *name);

class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    QStringList titles;
    QStringList texts;

private:
    QString m_button;
    QTimer m_poll;
};

// Types the user and password into the login dialog once it runs, then
// presses its login button.
class LoginTyper : public QObject
{
    Q_OBJECT
public:
    LoginTyper(const QString &user, const QString &password);
    bool typed = false;

private:
    QString m_user;
    QString m_password;
    QTimer m_poll;
};
