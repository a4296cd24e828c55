// talvex-playhost: plays a ".dav" recording through the RVPlayPlus plug-in in
// a window, to check the plug-in by eye. With --until-end it quits at the end
// of the file and prints the frames shown (for checks without a screen).
#include "PlayHostWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileDialog>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a .dav recording through RVPlayPlus."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the .dav recording"));
    const QCommandLineOption untilEnd(QStringLiteral("until-end"),
                                      QStringLiteral("Quit at the end of the file and print the frames shown."));
    const QCommandLineOption fast(QStringLiteral("fast"), QStringLiteral("Start this many speed steps faster."),
                                  QStringLiteral("steps"), QStringLiteral("0"));
    parser.addOptions({untilEnd, fast});
    parser.process(app);

    QString path = parser.positionalArguments().value(0);
    if (path.isEmpty())
        path = QFileDialog::getOpenFileName(nullptr, QObject::tr("Recording"), QString(),
                                            QObject::tr("Recordings (*.dav)"));
    if (path.isEmpty())
        return 2;

    PlayHostWindow window;
    window.show();
    if (!window.play(path)) {
        QTextStream(stderr) << window.status() << '\n';
        return 1;
    }
    window.speedUp(parser.value(fast).toInt());
    if (parser.isSet(untilEnd)) {
        QObject::connect(&window, &PlayHostWindow::fileEnded, &app, [&window] {
            QTextStream(stdout) << "frames shown: " << window.framesShown() << '\n' << window.status() << '\n';
            QApplication::quit();
        }, Qt::QueuedConnection);
    }
    return app.exec();
}
