/*
 * Keeps the one line that tells the login dialog which user to preset and whether to log in
 * unasked. Reading runs from the file through firstLine to parse, writing from format through
 * writeLine to OwnerOnlyFile; a logout reads the line, clears one character and writes it back. A
 * failed read gives an empty line, which parses as both flags off.
 */
#include "shell/LoginConfigFile.h"

#include "db/OwnerOnlyFile.h"
#include "shell/ShellLogging.h"

#include <QDebug>
#include <QFile>

namespace {
// The first line without its end (a hand-edited file may carry one). The text ends
// at a NUL, as it does when written back, so that a logout keeps the name it read.
QString firstLine(QFile &file)
{
    QByteArray line = file.readLine();
    // Cut at the NUL first, then trim: "11bob\r\n" and "11bob\n\0x" both give "11bob".
    const int nul = line.indexOf('\0');
    if (nul >= 0)
        line.truncate(nul);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}
} // namespace

LoginConfigFile::LoginConfigFile(const QString &fileName) : m_fileName(fileName) {}

LoginConfigFile::Flags LoginConfigFile::parse(const QString &line)
{
    Flags flags;
    if (line.startsWith(QLatin1String("10"))) {
        flags.keepPassword = true;
    } else if (line.startsWith(QLatin1String("11"))) {
        flags.keepPassword = true;
        flags.autoLogin = true;
    } else {
        return flags;
    }
    // "11alice" gives both flags and "alice"; "0000" has already left with an empty name.
    flags.userName = line.mid(2);
    return flags;
}

QString LoginConfigFile::format(bool keepPassword, bool autoLogin, const QString &userName)
{
    // Tested first, so automatic login wins even without keepPassword; parse turns "11" into both
    // flags.
    if (autoLogin)
        return QStringLiteral("11") + userName;
    if (keepPassword)
        return QStringLiteral("10") + userName;
    return QStringLiteral("0000");
}

QString LoginConfigFile::withoutAutoLogin(const QString &line)
{
    if (line.isEmpty())
        return line;
    QString cleared = line;
    // "11alice" becomes "10alice"; a lone "1" has no index 1 and grows to "10".
    if (cleared.size() == 1)
        cleared.append(QLatin1Char('0'));
    else
        cleared[1] = QLatin1Char('0');
    return cleared;
}

QString LoginConfigFile::readLine() const
{
    QFile file(m_fileName);
    if (!file.exists()) {
        if (!OwnerOnlyFile::createEmpty(m_fileName))
            qCDebug(lcShell) << Q_FUNC_INFO << "Open failed." << m_fileName;
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcShell) << Q_FUNC_INFO << "Open failed." << m_fileName;
        return QString();
    }
    return firstLine(file);
}

bool LoginConfigFile::writeLine(const QString &line) const
{
    // The line names the operator who logs in by himself: for his eyes only.
    QString error;
    if (!OwnerOnlyFile::write(m_fileName, line.toUtf8(), &error)) {
        qCDebug(lcShell) << Q_FUNC_INFO << "Open failed." << m_fileName << error;
        return false;
    }
    return true;
}

bool LoginConfigFile::clearAutoLogin() const
{
    // Checked here because readLine would create the missing file.
    if (!QFile::exists(m_fileName))
        return false;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcShell) << Q_FUNC_INFO << "Open failed." << m_fileName;
        return false;
    }
    const QString line = firstLine(file);
    // Closed before writeLine replaces it, as some systems refuse to replace an open file.
    file.close();
    return writeLine(withoutAutoLogin(line));
}
