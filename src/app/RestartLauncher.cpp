/*
 * Finds the restart program and starts it detached, passing the client's path as argument and its
 * process id in the environment; false means that no program was found or that the start failed.
 */
#include "app/RestartLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace RestartLauncher {

QString restartProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Tovik"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("Tovik"));
}

bool restartApplication()
{
    const QString program = restartProgram();
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments({QCoreApplication::applicationFilePath()});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The detached program is not our child: tell it which process to outlive.
    environment.insert(QStringLiteral("TOVIK_CLIENT_PID"), QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    // The client looks for its data in the working folder, so the restart program begins in the
    // same one.
    process.setWorkingDirectory(QDir::currentPath());
    return process.startDetached();
}

} // namespace RestartLauncher
