// Every style sheet of the client reads without a word from Qt's style sheet
// parser: the client's own sheet as it is embedded, and every sheet written in
// the code. Qt drops what it cannot read (a colour it cannot parse leaves its
// rule without colour) and says so only on its message log.

#include "widgets_fixture.h"

#include "widgets/WidgetSetup.h"

#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

namespace {

QStringList g_parserWords;
QtMessageHandler g_previousHandler = nullptr;

void keepParserWords(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("QCssParser")) || message.contains(QLatin1String("Could not parse")))
        g_parserWords << message;
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// What Qt's parser says while `act` runs.
QStringList parserWordsDuring(const std::function<void()> &act)
{
    g_parserWords.clear();
    g_previousHandler = qInstallMessageHandler(keepParserWords);
    act();
    qInstallMessageHandler(g_previousHandler);
    return g_parserWords;
}

// What Qt's parser says of a sheet set on a widget, and of every colour the
// sheet names, painted by a widget: Qt reads a colour only when a rule with it
// is drawn.
QStringList parserWordsOn(const QString &sheet)
{
    static const QRegularExpression colour(
        QStringLiteral("\\b(rgba?|hsla?|hsva?)\\s*\\([^)]*\\)|#[0-9a-fA-F]{3,8}\\b"));
    return parserWordsDuring([&sheet] {
        QWidget probe;
        probe.setStyleSheet(sheet);
        probe.ensurePolished();
        QRegularExpressionMatchIterator it = colour.globalMatch(sheet);
        while (it.hasNext()) {
            QWidget painted;
            painted.setAttribute(Qt::WA_StyledBackground);
            painted.resize(4, 4);
            const QString named = it.next().captured();
            painted.setStyleSheet(QStringLiteral("QWidget{ background-color:%1; color:%1; }").arg(named));
            painted.grab();
        }
    });
}

QString unescaped(const QString &literal)
{
    QString text;
    for (int i = 0; i < literal.size(); ++i) {
        if (literal.at(i) == QLatin1Char('\\') && i + 1 < literal.size()) {
            const QChar next = literal.at(++i);
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            text += literal.at(i);
        }
    }
    return text;
}

struct WrittenSheet
{
    QString where;
    QString text;
};

// The runs of adjacent string literals in a source file that hold a rule
// ("selector{ ... }") or that are handed to setStyleSheet; %1 and the like,
// filled in at run time, stand for a number.
QList<WrittenSheet> sheetsOfSource(const QString &fileName, const QString &shownName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString code = QString::fromUtf8(file.readAll());
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression between(QStringLiteral("^(\\s|//[^\\n]*\\n|\\)?\\s*QStringLiteral\\()*$"));
    static const QRegularExpression rule(
        QStringLiteral("^\\s*[\\w#.:*][\\s\\w#.:,>*!\\-\\[\\]=\"]*\\{[^{}]*:[^{}]*\\}"));
    static const QRegularExpression setter(
        QStringLiteral("setStyleSheet\\(\\s*(QStringLiteral\\(|QString\\(|QLatin1String\\()?\\s*$"));
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QList<WrittenSheet> sheets;
    QString run;
    int runStart = -1;
    int runEnd = -1;
    const auto close = [&] {
        if (runStart < 0)
            return;
        const bool handedToSetter = setter.match(code.left(runStart)).hasMatch();
        if (handedToSetter || rule.match(run).hasMatch()) {
            const int line = code.leftRef(runStart).count(QLatin1Char('\n')) + 1;
            sheets.append({QStringLiteral("%1:%2").arg(shownName).arg(line),
                           QString(run).replace(placeholder, QStringLiteral("1"))});
        }
        run.clear();
        runStart = -1;
    };
    QRegularExpressionMatchIterator it = literal.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int lineStart = code.lastIndexOf(QLatin1Char('\n'), match.capturedStart()) + 1;
        if (code.midRef(lineStart, match.capturedStart() - lineStart).trimmed().startsWith(QLatin1String("#include")))
            continue;
        if (runStart >= 0 && !between.match(code.mid(runEnd, match.capturedStart() - runEnd)).hasMatch())
            close();
        if (runStart < 0)
            runStart = match.capturedStart();
        run += unescaped(match.captured(1));
        runEnd = match.capturedEnd();
    }
    close();
    return sheets;
}

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void clientSheetReads();
    void writtenSheetReads_data();
    void writtenSheetReads();
};

// The whole sheet, and each colour in it on a widget that paints it.
void TestStyleSheets::clientSheetReads()
{
    const QString sheet = loadStyleSheet();
    QVERIFY(!sheet.isEmpty());
    const QStringList words = parserWordsOn(sheet);
    QVERIFY2(words.isEmpty(), qPrintable(words.join(QLatin1Char('\n'))));
}

void TestStyleSheets::writtenSheetReads_data()
{
    QTest::addColumn<QString>("sheet");
    // The source tree's, not the build tree's folder of that name.
    QDir sourceFolder = QFileInfo(QFINDTESTDATA("../../src/widgets/YMessageBox.cpp")).dir();
    QVERIFY(sourceFolder.cdUp());
    const QString sources = sourceFolder.path();
    QStringList files;
    QDirIterator it(sources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String(".cpp")) || file.endsWith(QLatin1String(".h")))
            files << file;
    }
    files.sort();
    int count = 0;
    for (const QString &file : qAsConst(files)) {
        const QString shownName = file.mid(sources.size() + 1);
        for (const WrittenSheet &sheet : sheetsOfSource(file, shownName)) {
            QTest::newRow(qPrintable(sheet.where)) << sheet.text;
            ++count;
        }
    }
    // The code sets sheets in well over a hundred places.
    QVERIFY2(count > 150, qPrintable(QString::number(count)));
}

// The sheet on a widget, and every colour it names on a widget that paints it.
void TestStyleSheets::writtenSheetReads()
{
    QFETCH(QString, sheet);
    const QStringList words = parserWordsOn(sheet);
    QVERIFY2(words.isEmpty(), qPrintable(words.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestStyleSheets)
#include "tst_style_sheets.moc"
