#pragma once
// "loginconfig.txt": the last user of the login dialog in one line without a
// line end: "11" + name (keep password, automatic login), "10" + name (keep
// password only) or "0000". No password is ever written to it.

#include <QString>

class LoginConfigFile
{
public:
    struct Flags
    {
        bool keepPassword = false;
        bool autoLogin = false;
        QString userName; // empty unless one of the flags is on
    };

    explicit LoginConfigFile(const QString &fileName = defaultFileName());

    static QString defaultFileName() { return QStringLiteral("./loginconfig.txt"); }

    // Any line that does not start with "10" or "11" (an empty one included)
    // means both flags off.
    static Flags parse(const QString &line);
    static QString format(bool keepPassword, bool autoLogin, const QString &userName);
    // The line after a logout: the automatic-login flag (index 1) becomes "0".
    static QString withoutAutoLogin(const QString &line);

    QString fileName() const { return m_fileName; }
    // Creates the file empty when it does not exist. Empty when it cannot be read.
    QString readLine() const;
    Flags read() const { return parse(readLine()); }
    // Replaces the file as a whole, so an interrupted write keeps the old line.
    bool writeLine(const QString &line) const;
    bool write(bool keepPassword, bool autoLogin, const QString &userName) const
    {
        return writeLine(format(keepPassword, autoLogin, userName));
    }
    // For the logout: clears the automatic-login flag; a missing file stays missing.
    bool clearAutoLogin() const;

private:
    QString m_fileName;
};
