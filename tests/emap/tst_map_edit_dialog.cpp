// The map dialog's Save: its checks and messages, the picture judged by its
// content, and the copy into the map picture folder.

#include "emap_fixture.h"

#include "PictureFiles.h"

#include "emap/EMapEditWidget.h"
#include "emap/MapPictureFolder.h"
#include "emap/MapText.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Fills in the map edit dialog, presses its buttons and then looks at three results: the dialog's
// verdict, the record from getMapInfo() and the files in the picture folder. save_data() pairs a
// name and a kind of picture with the expected message; save() has pictureOf() make the file,
// presses Save through runSave() and compares. The other tests cover the description's length,
// pictures that are left where they are, clashing file names and Cancel. init() gives every test
// and data row its own fixture, which the checks that count files depend on.
enum PictureKind {
    NoFile,
    GoodPicture,
    TextNamedJpg,
    TruncatedPng,
    OverLong,
    HugeDecoded,
    WidePicture16Bit,
    HugeFile,
    Missing
};

struct SaveCase
{
    QString name;
    PictureKind picture;
    bool addMode;
    QString message; // empty: accepted
};

// SHA-1 gives 20 bytes even for an empty file, so an empty result means the file could not be
// opened.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

} // namespace

// Lets a whole SaveCase travel through QVariant, which addColumn() and QFETCH need. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SaveCase)

class MapEditDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void save_data();
    void save();
    void descriptionCutAt255Bytes();
    void unchangedPictureNotCopied();
    void pictureInsideFolderUsedInPlace();
    void samePictureNamesKeepBothPictures();
    void cancelRejects();

private:
    QString pictureOf(PictureKind kind);
    bool runSave(EMapEditWidget &dialog);

    std::unique_ptr<MapFixture> m_fixture;
};

void MapEditDialogTest::init()
{
    m_fixture = std::make_unique<MapFixture>();
}

void MapEditDialogTest::cleanup()
{
    m_fixture.reset();
}

// Makes the file for one kind and returns its path. The files go into "in", apart from the map
// picture folder, so an accepted one has to be copied to get there.
QString MapEditDialogTest::pictureOf(PictureKind kind)
{
    // QFile creates files but not folders, so the cases that open a file directly need this one
    // first.
    QDir(m_fixture->folder()).mkpath(QStringLiteral("in"));
    const QString folder = m_fixture->folder() + QStringLiteral("/in/");
    switch (kind) {
    case NoFile:
        return QString();
    case GoodPicture:
        return m_fixture->writePicture(QStringLiteral("in/plan.png"), QSize(320, 240));
    case TextNamedJpg: {
        QFile file(folder + QStringLiteral("notes.jpg"));
        file.open(QIODevice::WriteOnly);
        file.write("this is not a picture\n");
        return file.fileName();
    }
    case TruncatedPng: {
        const QString path = m_fixture->writePicture(QStringLiteral("in/cut.png"), QSize(320, 240));
        QFile file(path);
        // ReadWrite keeps the bytes already there; WriteOnly alone would empty the file before the
        // resize.
        file.open(QIODevice::ReadWrite);
        // The half that stays holds the PNG signature and the size header, so the picture still
        // announces 320 x 240 and the loss shows when its pixels are decoded.
        file.resize(file.size() / 2);
        return path;
    }
    case OverLong: {
        // Small decoded; only its width breaks a rule.
        QImage wide(16385, 10, QImage::Format_RGB32);
        // A new QImage has undefined pixels. Decoded it takes 16385 * 10 * 4 bytes, about 640 KiB,
        // far below the memory limit, while its width is one pixel over the 16384 allowed.
        wide.fill(Qt::white);
        const QString path = folder + QStringLiteral("wide.png");
        wide.save(path, "PNG");
        return path;
    }
    case HugeDecoded: {
        // A bitmap header of 8193 x 8192 pixels, 32 bits each (just over 256 MiB
        // decoded), and a few rows of data: only the header may be read.
        QByteArray bytes("BM");
        // Append makes the stream continue after "BM"; opened for plain writing it would start at
        // position 0 and overwrite the two letters.
        QDataStream out(&bytes, QIODevice::Append);
        // Bitmap headers are little-endian, while QDataStream writes big-endian by default.
        out.setByteOrder(QDataStream::LittleEndian);
        // The pixels start at byte 54: 14 bytes of file header, "BM" included, and 40 of the
        // information header written next.
        out << quint32(54 + 4096) << quint32(0) << quint32(54);
        // 8193 * 8192 * 4 is 268468224 bytes, one column (32768 bytes) more than 256 MiB. Both
        // sides stay under 16384, so the length rule is not the one broken.
        out << quint32(40) << qint32(8193) << qint32(8192) << quint16(1) << quint16(32) << quint32(0)
            << quint32(0) << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        // A full row would take 8193 * 4 = 32772 bytes, so these 4096 are far from a complete
        // picture. The expected "too large decoded" message can therefore come from the header's
        // numbers but not from a finished decode.
        bytes.append(QByteArray(4096, '\xff'));
        QFile file(folder + QStringLiteral("huge.bmp"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    case WidePicture16Bit: {
        // 16000 x 4100 pixels, fewer than 8192 x 8192, of 16 bits a channel:
        // eight bytes a pixel, about 500 MiB decoded (only its header is read).
        QFile file(folder + QStringLiteral("wide16.png"));
        file.open(QIODevice::WriteOnly);
        // 16000 * 4100 is 65600000 pixels. At four bytes each that is 262400000 bytes, within the
        // limit of 268435456; at eight bytes it is 524800000. The depth alone decides this case,
        // so a check that counts pixels would let it pass.
        file.write(PictureFiles::claimingPng(QSize(16000, 4100), 16));
        return file.fileName();
    }
    case HugeFile: {
        // A good picture followed by zeros up to one byte past 200 MiB (a sparse file).
        const QString path = m_fixture->writePicture(QStringLiteral("in/padded.png"), QSize(320, 240));
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        // 209715201 bytes, where 209715200 are allowed. The picture at the front is a small valid
        // one, so the file size is the rule broken.
        file.resize(200ll * 1024 * 1024 + 1);
        return path;
    }
    case Missing:
        // The path is only named here; no file is created for it.
        return folder + QStringLiteral("gone.png");
    }
    return QString();
}

// Shows the dialog, clicks Save and tells whether that accepted it. The click is handled before
// mouseClick() returns, so the result can be read at once, and the callers set up their
// BoxAnswerer beforehand for messages raised meanwhile.
bool MapEditDialogTest::runSave(EMapEditWidget &dialog)
{
    // Clears any earlier verdict, so that Accepted can come only from this click.
    dialog.setResult(0);
    dialog.show();
    // A window that does not appear gives false just as a refusal does. In save() the two still
    // differ, because no message was collected.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    return dialog.result() == QDialog::Accepted;
}

void MapEditDialogTest::save_data()
{
    QTest::addColumn<SaveCase>("row");
    const QString chinese21(21, QChar(0x5317)); // 63 UTF-8 bytes
    QTest::newRow("name and picture") << SaveCase{QStringLiteral("Site"), GoodPicture, true, {}};
    // With both fields empty one message covers the two, instead of the name's or the picture's
    // own.
    QTest::newRow("nothing") << SaveCase{{}, NoFile, true, QStringLiteral("Map can't be null!")};
    QTest::newRow("no picture") << SaveCase{QStringLiteral("Site"), NoFile, true, QStringLiteral("Url can't be null!")};
    QTest::newRow("no name") << SaveCase{{}, GoodPicture, true, QStringLiteral("Map name can't be null!")};
    QTest::newRow("63 bytes") << SaveCase{chinese21, GoodPicture, true, {}};
    // 63 + 1 = 64 bytes but only 22 characters, so this row fails if the length is counted in
    // characters.
    QTest::newRow("64 bytes") << SaveCase{chinese21 + QLatin1Char('a'), GoodPicture, true,
                                          QStringLiteral("name is too long!")};
    const QString refused = QStringLiteral("Pictures are not supported,please choose another!");
    QTest::newRow("text file named .jpg") << SaveCase{QStringLiteral("Site"), TextNamedJpg, true, refused};
    QTest::newRow("truncated png") << SaveCase{QStringLiteral("Site"), TruncatedPng, true, refused};
    // Each picture too large is told the rule it broke.
    QTest::newRow("16385 x 10 pixels") << SaveCase{
        QStringLiteral("Site"), OverLong, true,
        QStringLiteral("The picture is too long, please choose one whose sides are at most 16384 pixels!")};
    // Both sizes named in the message are the same limit: 8192 * 8192 * 4 and 8192 * 4096 * 8 are
    // each 268435456 bytes.
    const QString overDecoded = QStringLiteral("The picture is too large decoded, please choose one that takes at "
                                               "most 256 MB in memory (8192 x 8192 pixels of 8-bit colour, 8192 x "
                                               "4096 of 16-bit)!");
    QTest::newRow("decoded size over the limit, 8193 x 8192 of 8-bit")
        << SaveCase{QStringLiteral("Site"), HugeDecoded, true, overDecoded};
    QTest::newRow("decoded size over the limit, 16000 x 4100 of 16-bit")
        << SaveCase{QStringLiteral("Site"), WidePicture16Bit, true, overDecoded};
    QTest::newRow("file over 200 MB") << SaveCase{
        QStringLiteral("Site"), HugeFile, true,
        QStringLiteral("The picture file is too large, please choose one of at most 200 MB!")};
    // A file that is not there gets the same answer as one that cannot be decoded.
    QTest::newRow("missing file") << SaveCase{QStringLiteral("Site"), Missing, true, refused};
    // "Depot" and "Depot gate" are stored by save() before the dialog opens; a top-level map and a
    // hot zone below it both block the name.
    QTest::newRow("taken name when adding")
        << SaveCase{QStringLiteral("Depot"), GoodPicture, true, QStringLiteral("Hot zone already exists!")};
    QTest::newRow("taken hot-zone name when adding")
        << SaveCase{QStringLiteral("Depot gate"), GoodPicture, true, QStringLiteral("Hot zone already exists!")};
    // The same name passes when changing, since a map that keeps its name would otherwise collide
    // with its own row.
    QTest::newRow("taken name when changing") << SaveCase{QStringLiteral("Depot"), GoodPicture, false, {}};
}

void MapEditDialogTest::save()
{
    QFETCH(SaveCase, row);
    const MapDBInfo depot = m_fixture->addMap(QStringLiteral("Depot"), 0);
    // Passing the first map's id as parent makes this one a hot zone on it.
    m_fixture->addMap(QStringLiteral("Depot gate"), depot.id);
    const QString picture = pictureOf(row.picture);
    EMapEditWidget dialog;
    dialog.setAddMode(row.addMode);
    dialog.nameEdit()->setText(row.name);
    dialog.pictureEdit()->setText(picture);
    // Collects the text of each message box; it must be in place before Save is clicked.
    BoxAnswerer boxes;

    const bool accepted = runSave(dialog);

    QCOMPARE(accepted, row.message.isEmpty());
    QCOMPARE(boxes.texts, row.message.isEmpty() ? QStringList() : QStringList{row.message});
    // Bad input loses nothing entered, and nothing is copied before the checks pass.
    QCOMPARE(dialog.nameEdit()->text(), row.name);
    QCOMPARE(dialog.pictureEdit()->text(), picture);
    const QStringList copied = QDir(MapPictureFolder::path()).entryList(QDir::Files);
    // Listing a folder that does not exist gives an empty list, so a refused row passes whether or
    // not the folder was created.
    QCOMPARE(copied.size(), accepted ? 1 : 0);
    MapDBInfo out;
    dialog.getMapInfo(out);
    if (accepted) {
        QCOMPARE(MapText::read(out.name), row.name);
        QCOMPARE(MapText::read(out.url), QDir(MapPictureFolder::path()).absoluteFilePath(QStringLiteral("plan.png")));
        // Compares content, since a file of the right name could still be an incomplete copy.
        QCOMPARE(fileHash(MapText::read(out.url)), fileHash(picture));
    } else {
        // After a refusal the record carries no name, although the field still shows what was
        // typed.
        QCOMPARE(out.name[0], '\0');
    }
}

void MapEditDialogTest::descriptionCutAt255Bytes()
{
    EMapEditWidget dialog;
    dialog.nameEdit()->setText(QStringLiteral("Site"));
    dialog.pictureEdit()->setText(pictureOf(GoodPicture));
    dialog.describeEdit()->setPlainText(QString(100, QChar(0x00e9))); // 200 bytes
    // appendPlainText() starts a new paragraph, so the text is 200 + 1 + 100 = 301 bytes. Of these
    // 255 stay: the accented letters, the line break and 54 of the x.
    dialog.describeEdit()->appendPlainText(QString(100, QLatin1Char('x')));
    BoxAnswerer boxes;

    QVERIFY(runSave(dialog));

    MapDBInfo out;
    dialog.getMapInfo(out);
    QCOMPARE(int(strlen(out.mark)), 255);
    QVERIFY(MapText::read(out.mark).startsWith(QString(100, QChar(0x00e9))));
}

void MapEditDialogTest::unchangedPictureNotCopied()
{
    const QString picture = pictureOf(GoodPicture);
    // The stored picture lies outside the map picture folder, so a needless copy would show up
    // there.
    MapDBInfo stored = m_fixture->addMap(QStringLiteral("Site"), 0, picture);
    EMapEditWidget dialog;
    dialog.setAddMode(false);
    dialog.setMapInfo(stored);
    // Typed after setMapInfo(), which loads the stored record into the dialog. The picture field
    // is left as loaded.
    dialog.nameEdit()->setText(QStringLiteral("Site north"));
    BoxAnswerer boxes;

    QVERIFY(runSave(dialog));

    MapDBInfo out;
    dialog.getMapInfo(out);
    QCOMPARE(MapText::read(out.url), picture);
    QCOMPARE(MapText::read(out.name), QStringLiteral("Site north"));
    QVERIFY(QDir(MapPictureFolder::path()).entryList(QDir::Files).isEmpty());
}

void MapEditDialogTest::pictureInsideFolderUsedInPlace()
{
    // The folder has to exist before a picture can be written into it; "mapimg" below the
    // fixture's folder is that same place.
    QDir().mkpath(MapPictureFolder::path());
    const QString inside = m_fixture->writePicture(QStringLiteral("mapimg/floor.png"), QSize(200, 100));
    const QByteArray before = fileHash(inside);
    EMapEditWidget dialog;
    dialog.nameEdit()->setText(QStringLiteral("Site"));
    dialog.pictureEdit()->setText(inside);
    BoxAnswerer boxes;

    QVERIFY(runSave(dialog));

    MapDBInfo out;
    dialog.getMapInfo(out);
    QCOMPARE(MapText::read(out.url), QFileInfo(inside).absoluteFilePath());
    QCOMPARE(QDir(MapPictureFolder::path()).entryList(QDir::Files), QStringList{QStringLiteral("floor.png")});
    // Guards against copying the file onto itself, which could empty or alter it.
    QCOMPARE(fileHash(inside), before);
}

void MapEditDialogTest::samePictureNamesKeepBothPictures()
{
    QDir(m_fixture->folder()).mkpath(QStringLiteral("a"));
    QDir(m_fixture->folder()).mkpath(QStringLiteral("b"));
    // The two pictures differ in size and so in hash; if the second save replaced the first copy,
    // the comparison below would fail.
    const QString first = m_fixture->writePicture(QStringLiteral("a/plan.png"), QSize(300, 200));
    const QString second = m_fixture->writePicture(QStringLiteral("b/plan.png"), QSize(200, 300));
    QStringList stored;
    // The first element spells out std::pair so that the list's type can be deduced; the second is
    // converted to it. A new dialog for each round makes the second save meet the copy left by the
    // first.
    for (const auto &[name, picture] : {std::pair{QStringLiteral("North"), first}, {QStringLiteral("South"), second}}) {
        EMapEditWidget dialog;
        dialog.nameEdit()->setText(name);
        dialog.pictureEdit()->setText(picture);
        BoxAnswerer boxes;
        QVERIFY(runSave(dialog));
        MapDBInfo out;
        dialog.getMapInfo(out);
        stored.append(MapText::read(out.url));
    }

    QCOMPARE(QFileInfo(stored[0]).fileName(), QStringLiteral("plan.png"));
    // The name is already taken by the first copy, so the second gets a number before its
    // extension.
    QCOMPARE(QFileInfo(stored[1]).fileName(), QStringLiteral("plan_1.png"));
    QCOMPARE(fileHash(stored[0]), fileHash(first));
    QCOMPARE(fileHash(stored[1]), fileHash(second));
    // No half-written copy is left behind.
    QCOMPARE(QDir(MapPictureFolder::path()).entryList(QDir::Files).size(), 2);
}

void MapEditDialogTest::cancelRejects()
{
    EMapEditWidget dialog;
    dialog.nameEdit()->setText(QStringLiteral("Site"));
    dialog.pictureEdit()->setText(pictureOf(GoodPicture));
    // Rejected is also the value a new dialog starts with. Presetting Accepted proves that the
    // button changed it.
    dialog.setResult(QDialog::Accepted);

    dialog.cancelButton()->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    MapDBInfo out;
    dialog.getMapInfo(out);
    QCOMPARE(out.name[0], '\0');
    // Not even the folder may appear, as nothing is to be copied on Cancel.
    QVERIFY(!QFileInfo::exists(MapPictureFolder::path()));
}

// Provides main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(MapEditDialogTest)
#include "tst_map_edit_dialog.moc"
