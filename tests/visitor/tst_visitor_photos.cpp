// Visitor photos on the registration page and in the photo window: captures
// handed over as bytes or files, and the person library's photo files. One
// past the picture limit is not decoded: the panel keeps what it showed and a
// log line names the photo.

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "visitor/Picwindow.h"
#include "visitor/RegistrationPanels.h"
#include "widgets/PictureLimits.h"

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

const char *const kRefused = "^visitor photo refused, larger decoded than";

// The picture of a capture list's newest thumbnail.
QPixmap newestThumbnail(const VisitorRegisterListWidget &list)
{
    if (list.icons().isEmpty())
        return QPixmap();
    QPixmap found;
    for (const QLabel *label : list.icons().last()->findChildren<QLabel *>()) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull())
            found = pixmap;
    }
    return found;
}

} // namespace

class TestVisitorPhotos : public QObject
{
    Q_OBJECT
private slots:
    void photoWithinTheLimit_data();
    void photoWithinTheLimit();
};

void TestVisitorPhotos::photoWithinTheLimit_data()
{
    QTest::addColumn<bool>("asBytes");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lowered"); // tried under the tests' lowered limit
    QTest::addColumn<bool>("shown");
    using namespace PictureFiles;
    for (const bool asBytes : {false, true}) {
        const char *source = asBytes ? "bytes" : "file";
        QTest::addRow("%s just within", source) << asBytes << real(withinTestLimit()) << true << true;
        QTest::addRow("%s just past", source) << asBytes << real(pastTestLimit()) << true << false;
        // Bytes are read as JPEG only, as before; a file as whatever its content is.
        QTest::addRow("%s past the real limit, 8192 x 8193", source)
            << asBytes << (asBytes ? claimingJpeg(QSize(8192, 8193)) : claimingBmp(QSize(8192, 8193))) << false
            << false;
    }
}

void TestVisitorPhotos::photoWithinTheLimit()
{
    QFETCH(bool, asBytes);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lowered);
    QFETCH(bool, shown);
    TestDataFolder folder;
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);
    const QString path = folder.filePath("facedb/7.jpg");
    QVERIFY(PictureFiles::write(path, bytes));
    const auto *raw = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int readers = asBytes ? 2 : 4;
    if (!shown) {
        for (int reader = 0; reader < readers; ++reader)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(kRefused));
    }

    VisitorCaptureWidget capture;
    VisitorRegisterListWidget list;
    if (asBytes) {
        capture.showPictureData(raw, bytes.size());
        list.addPictureData(QStringLiteral("10:00:00"), raw, bytes.size());
    } else {
        capture.showPictureFile(path);
        list.addPictureFile(QStringLiteral("10:00:00"), path);
    }
    QCOMPARE(capture.picture().isNull(), !shown);
    QCOMPARE(list.count(), 1);
    QCOMPARE(newestThumbnail(list).isNull(), !shown);
    if (asBytes)
        return;

    // The matched person's photo and the photo window read the stored file.
    MatchResultWidget match;
    const QSize placeholder = match.picture().size();
    match.setPicture(path);
    QCOMPARE(match.picture().size(), shown ? PictureFiles::withinTestLimit() : placeholder);
    Picwindow window;
    window.setPicture(path);
    QCOMPARE(window.picture().isNull(), !shown);
}

QTEST_MAIN(TestVisitorPhotos)
#include "tst_visitor_photos.moc"
