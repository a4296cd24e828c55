// The committed pictures are the generator's output: running it into a scratch
// folder must give the same files, byte for byte, and nothing committed may be
// left over from a picture the generator no longer draws.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Folders (under resources/) whose every .svg comes from the generator.
const QStringList kGeneratedFolders = {QStringLiteral("pictures"), QStringLiteral("skins"),
                                       QStringLiteral("data/Theme")};

// Paths come back relative to root, so the set for the scratch folder and the set for resources/
// can be compared name by name. Subfolders are searched too, and a folder that does not exist
// simply adds nothing.
QSet<QString> filesUnder(const QString &root, const QStringList &folders, const QStringList &patterns)
{
    QSet<QString> files;
    const QDir rootDir(root);
    for (const QString &folder : folders) {
        QDirIterator it(rootDir.filePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.insert(rootDir.relativeFilePath(it.next()));
    }
    return files;
}

// An unreadable or absent file gives the same empty array as an empty one. The caller relies on
// this to report a drawn file that has no committed counterpart.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPicturesReproducible : public QObject
{
    Q_OBJECT

private slots:
    void generatorRewritesTheCommittedPictures();
};

void TestPicturesReproducible::generatorRewritesTheCommittedPictures()
{
    const QString source = qEnvironmentVariable("TALVEX_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "TALVEX_SOURCE_DIR names the source tree");
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString resources = QDir(source).filePath(QStringLiteral("resources"));
    QProcess generator;
    // The script gets the scratch folder as its output argument, so the comparison below has fresh
    // files to set against the committed ones.
    generator.start(python, {QDir(resources).filePath(QStringLiteral("tools/make_pictures.py")), scratch.path()});
    QVERIFY(generator.waitForFinished(120000));
    QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
             generator.readAllStandardError().constData());

    // The two .qrc files lie beside the generated folders, not in them, so the folder scan cannot
    // find them and they are added by name.
    const QSet<QString> generated = filesUnder(scratch.path(), kGeneratedFolders, {QStringLiteral("*")})
                                    + QSet<QString>{QStringLiteral("pictures.qrc"), QStringLiteral("skins.qrc")};
    // With an almost empty set the loop below would compare next to nothing and pass.
    QVERIFY(generated.size() > 100);
    for (const QString &file : generated) {
        const QByteArray committed = contents(QDir(resources).filePath(file));
        QVERIFY2(!committed.isEmpty(), qPrintable(file + " is drawn but not committed"));
        QVERIFY2(committed == contents(QDir(scratch.path()).filePath(file)),
                 qPrintable(file + " differs from what the generator draws; run resources/tools/make_pictures.py"));
    }

    // The reverse check looks at .svg files only: a stale pictures/old.svg fails here, while
    // another kind of file kept in these folders is ignored.
    const QSet<QString> committedPictures = filesUnder(resources, kGeneratedFolders, {QStringLiteral("*.svg")});
    for (const QString &file : committedPictures)
        QVERIFY2(generated.contains(file), qPrintable(file + " is committed but no longer drawn by the generator"));
}

QTEST_GUILESS_MAIN(TestPicturesReproducible)
#include "tst_pictures_reproducible.moc"
