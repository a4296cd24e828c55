// The shipped Chinese translation must cover every tr() text of the sources:
// lupdate scans src/ into a scratch .ts and every text it finds needs a
// finished translation that keeps the source's %1-style placeholders. Texts
// handed to a file's own translation helper are invisible to lupdate unless
// marked with QT_TRANSLATE_NOOP, so a bare literal there is reported too.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message of a .ts file. An entry whose message has no translation element keeps finished
// false and an empty translations list.
struct Entry
{
    QString context;
    QString source;
    QString comment;
    QStringList translations; // one per numerus form
    bool finished = false;

    // Two messages are the same text only if context, source and comment all agree. The 0x1f
    // separator cannot occur in XML 1.0 text, so context "A" with source "BC" never yields the key
    // of context "AB" with source "C".
    QString key() const { return context + QChar(0x1f) + source + QChar(0x1f) + comment; }
    QString describe() const
    {
        QString text = context + QStringLiteral(": \"") + source + QLatin1Char('"');
        if (!comment.isEmpty())
            text += QStringLiteral(" (") + comment + QLatin1Char(')');
        return text;
    }
};

// Walks the XML once and returns the messages in file order. On malformed input it returns what
// was read so far and sets *error; on success *error is left untouched, so callers must pass in an
// empty string.
QList<Entry> readTs(const QByteArray &bytes, QString *error)
{
    QList<Entry> entries;
    QXmlStreamReader xml(bytes);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The context's name precedes its messages, so it is remembered here and copied into
            // each message until the next name element.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Entry entry;
            entry.context = context;
            // Runs to the message's own end tag. readElementText() below stops on the child's end
            // tag, so it never swallows that one; the atEnd() test ends the loop on truncated
            // input.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("message")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    entry.comment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    const QStringRef type = xml.attributes().value(QLatin1String("type"));
                    // Only a translation without a type attribute counts as finished, so
                    // "unfinished" and "vanished" are both rejected.
                    entry.finished = type.isEmpty();
                    // A numerus message holds its forms in <numerusform> children.
                    QString plain;
                    // Read token by token because readElementText() by default raises an error
                    // when it meets a child element such as numerusform.
                    while (!xml.atEnd()) {
                        xml.readNext();
                        if (xml.isCharacters())
                            plain += xml.text();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                            entry.translations.append(xml.readElementText());
                        else if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                            break;
                    }
                    // Without numerus forms the plain text is the single translation, even when it
                    // is empty: an empty element gives one empty string, which untranslated() then
                    // reports. With forms present, the whitespace collected between them is
                    // dropped.
                    if (entry.translations.isEmpty())
                        entry.translations.append(plain);
                }
            }
            entries.append(entry);
        }
    }
    if (xml.hasError() && error)
        *error = xml.errorString();
    return entries;
}

// Returns the distinct markers in sorted order, so order, repetition and the L flag do not matter:
// "%2 of %1" and "%1: %L2, %1" both give %1, %2. A numerus %n is not matched, so a form may leave
// it out.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+"));
    QStringList found;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured().remove(QLatin1Char('L')));
    found.sort();
    found.removeDuplicates();
    return found;
}

// Texts of `wanted` without a usable translation in `shipped`.
QStringList untranslated(const QList<Entry> &wanted, const QList<Entry> &shipped)
{
    // Indexed by key for lookup; if the shipped file repeats a key, the last entry wins.
    QHash<QString, Entry> byKey;
    for (const Entry &entry : shipped)
        byKey.insert(entry.key(), entry);
    QStringList problems;
    // Each wanted entry yields at most one problem, because every branch that reports one leaves
    // the entry. checkFindsGaps() counts on that when it expects exactly one.
    for (const Entry &entry : wanted) {
        const auto found = byKey.constFind(entry.key());
        if (found == byKey.constEnd()) {
            problems.append(entry.describe() + QStringLiteral(" is missing"));
            continue;
        }
        if (!found->finished) {
            problems.append(entry.describe() + QStringLiteral(" is unfinished"));
            continue;
        }
        // Every numerus form must pass by itself, so one good form does not hide an empty one.
        for (const QString &translation : found->translations) {
            if (translation.trimmed().isEmpty()) {
                problems.append(entry.describe() + QStringLiteral(" has an empty translation"));
                break;
            }
            // Compared as sets of markers: source "Save %1" gives [%1] and a translation without
            // it gives [], which is reported; an extra %2 would be reported as well.
            if (placeholders(translation) != placeholders(entry.source)) {
                problems.append(entry.describe() + QStringLiteral(" loses or adds a placeholder: \"")
                                + translation + QLatin1Char('"'));
                break;
            }
        }
    }
    return problems;
}

// PATH is tried first, then the binaries folder of the Qt in use and a common Qt 5 location. The
// result is empty when none has the program, which the caller must check.
QString findLupdate()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("lupdate"),
                                                 {QLibraryInfo::location(QLibraryInfo::BinariesPath),
                                                  QStringLiteral("/usr/lib/qt5/bin")});
    return program;
}

// "file:line: call" for every string literal passed straight to a helper whose
// name speaks of translating (translated("Text")); QCoreApplication::translate
// and QT_TRANSLATE_NOOP take their literals where lupdate reads them.
QStringList hiddenLiterals(const QString &fileName, const QString &content)
{
    // Needs a quote right after the opening parenthesis, so translated("Text") matches while
    // translated(kTitles[i]) and translated(QT_TRANSLATE_NOOP(...)) do not. The upper-case macro
    // name does not fit the pattern itself either.
    static const QRegularExpression call(QStringLiteral("\\b(\\w*[Tt]ranslat\\w*)\\s*\\(\\s*\""));
    QStringList found;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().startsWith(QLatin1String("//")))
            continue;
        auto it = call.globalMatch(lines.at(i));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // Only the exact name translate is exempt; a name that merely contains it, such as
            // translated, is still reported.
            if (match.captured(1) == QLatin1String("translate"))
                continue;
            // The source line goes in with the last arg() call, so a %1 inside it is not taken for
            // a marker by a later one. The index starts at 0, hence i + 1.
            found.append(QStringLiteral("%1:%2: %3").arg(fileName).arg(i + 1).arg(lines.at(i).trimmed()));
        }
    }
    return found;
}

// Builds one context holding one message; translationXml is inserted as raw XML, so a caller can
// choose the type attribute or the numerus forms.
QByteArray message(const QString &context, const QString &source, const QString &translationXml)
{
    // The three-argument arg() replaces all markers in one pass. With chained calls the %1 of a
    // source like "Save %1" would become the lowest marker and take the translation meant for %3.
    return QStringLiteral("<context><name>%1</name><message><source>%2</source>%3</message></context>")
        .arg(context, source, translationXml)
        .toUtf8();
}

QByteArray ts(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"zh_CN\">" + body
           + "</TS>";
}

} // namespace

// Two data-driven tests first prove on small made-up inputs that untranslated() and
// hiddenLiterals() notice what they should; the other two apply the same helpers to the real
// source tree.
class TestTranslationComplete : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the _data slot of the same name and runs it once per row, so the
    // two names must stay in step.
    void checkFindsGaps_data();
    void checkFindsGaps();
    void hiddenLiteralsAreFound_data();
    void hiddenLiteralsAreFound();
    void shippedTranslationCoversSources();
    void noTextHiddenFromTheScanner();
};

void TestTranslationComplete::checkFindsGaps_data()
{
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QString>("problem"); // empty: no problem expected

    // Differs from the wanted message in context and source, so the lookup by key finds nothing.
    const QByteArray other = message("Other", "Save", "<translation>保存</translation>");
    QTest::newRow("finished") << ts(message("Dialog", "Save %1", "<translation>保存 %1</translation>"))
                              << QString();
    QTest::newRow("missing") << ts(other) << QStringLiteral("is missing");
    QTest::newRow("unfinished")
        << ts(message("Dialog", "Save %1", "<translation type=\"unfinished\">保存 %1</translation>"))
        << QStringLiteral("is unfinished");
    QTest::newRow("vanished")
        << ts(message("Dialog", "Save %1", "<translation type=\"vanished\">保存 %1</translation>"))
        << QStringLiteral("is unfinished");
    // Holds a single space, which shows that blank text counts as empty after trimming.
    QTest::newRow("empty") << ts(message("Dialog", "Save %1", "<translation> </translation>"))
                           << QStringLiteral("empty translation");
    QTest::newRow("lost placeholder") << ts(message("Dialog", "Save %1", "<translation>保存</translation>"))
                                      << QStringLiteral("placeholder");
    // The first form is complete, so the row fails only if the second is checked too.
    QTest::newRow("numerus form empty")
        << ts(message("Dialog", "Save %1",
                      "<translation><numerusform>保存 %1</numerusform><numerusform></numerusform></translation>"))
        << QStringLiteral("empty translation");
}

void TestTranslationComplete::checkFindsGaps()
{
    QFETCH(QByteArray, shipped);
    QFETCH(QString, problem);

    QString error;
    // Has the shape of a fresh lupdate scan, with an empty unfinished translation. Only the key
    // and the source of a wanted entry are used, so its own state does not matter.
    const QList<Entry> wanted = readTs(ts(message("Dialog", "Save %1", "<translation type=\"unfinished\"></translation>")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QList<Entry> present = readTs(shipped, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QStringList problems = untranslated(wanted, present);
    if (problem.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
        QVERIFY2(problems.first().startsWith(QStringLiteral("Dialog: \"Save %1\"")), qPrintable(problems.first()));
    }
}

// Each row is one line of code as it might stand in a source file, with whether a literal in it
// would escape lupdate.
void TestTranslationComplete::hiddenLiteralsAreFound_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("helper with a literal") << "label->setText(translated(\"Business\"));" << true;
    QTest::newRow("helper with a marked literal")
        << "label->setText(translated(QT_TRANSLATE_NOOP(\"Home\", \"Business\")));" << false;
    QTest::newRow("helper with a variable") << "label->setText(translated(kTitles[i]));" << false;
    QTest::newRow("translate with its context") << "QCoreApplication::translate(\"Home\", text);" << false;
    QTest::newRow("tr") << "label->setText(tr(\"Business\"));" << false;
    QTest::newRow("comment") << "// translated(\"Business\") is not code" << false;
}

void TestTranslationComplete::hiddenLiteralsAreFound()
{
    QFETCH(QString, line);
    QFETCH(bool, hidden);
    QCOMPARE(hiddenLiterals(QStringLiteral("a.cpp"), line).size(), hidden ? 1 : 0);
}

void TestTranslationComplete::noTextHiddenFromTheScanner()
{
    const QString top = qEnvironmentVariable("TALVEX_SOURCE_DIR");
    QVERIFY2(!top.isEmpty(), "TALVEX_SOURCE_DIR names no source tree");
    QStringList found;
    int files = 0;
    QDirIterator it(top + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        ++files;
        // Paths are made relative to the source tree, so a report reads like src/file.cpp:12:
        // followed by the line.
        found += hiddenLiterals(QDir(top).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    // A wrong source folder would give no files and so no findings; without this check the test
    // would then pass.
    QVERIFY2(files > 10, "no sources found");
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("texts lupdate cannot see; mark them with QT_TRANSLATE_NOOP:\n")
                        + found.join(QLatin1Char('\n'))));
}

// Compares a fresh scan of src/ with the committed .ts by key. Shipped entries that the sources no
// longer use are not reported.
void TestTranslationComplete::shippedTranslationCoversSources()
{
    const QString top = qEnvironmentVariable("TALVEX_SOURCE_DIR");
    QVERIFY2(!top.isEmpty(), "TALVEX_SOURCE_DIR names no source tree");
    const QString lupdate = findLupdate();
    QVERIFY2(!lupdate.isEmpty(), "lupdate not found on PATH nor in Qt's binaries folder");

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString scanned = scratch.filePath(QStringLiteral("scan_zh_CN.ts"));
    QProcess process;
    // Merges stderr into the output, so the failure messages below show everything lupdate
    // printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The target is a new file in the scratch folder, so it holds only texts found in this scan
    // and the committed .ts stays unchanged.
    process.start(lupdate, {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none"),
                            top + QStringLiteral("/src"), QStringLiteral("-ts"), scanned});
    QVERIFY2(process.waitForFinished(120000), "lupdate did not finish");
    const QByteArray output = process.readAll();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());

    QFile scanFile(scanned);
    QVERIFY2(scanFile.open(QIODevice::ReadOnly), output.constData());
    QString error;
    const QList<Entry> wanted = readTs(scanFile.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Guards against a scan that succeeds but finds little, which would leave almost nothing to
    // check.
    QVERIFY2(wanted.size() > 100, "lupdate found almost no texts; the scan is broken");

    QFile shippedFile(top + QStringLiteral("/resources/translations/talvex_zh_CN.ts"));
    QVERIFY2(shippedFile.open(QIODevice::ReadOnly), qPrintable(shippedFile.fileName()));
    const QList<Entry> shipped = readTs(shippedFile.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QStringList problems = untranslated(wanted, shipped);
    // arg() is applied to the heading before the problems are appended. Applied to the joined
    // text, it would also replace the %1 markers quoted in them.
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) lack a Chinese translation; run scripts/update-translations.sh "
                                       "and translate them:\n")
                            .arg(problems.size())
                        + problems.join(QLatin1Char('\n'))));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTranslationComplete)
#include "tst_translation_complete.moc"
