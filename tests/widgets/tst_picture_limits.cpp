// The one picture limit of the client: the size is read from the header, and a
// picture past the limit is never decoded, whatever its few bytes.

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "widgets/PictureLimits.h"

#include <QtTest>

// Checks which pictures PictureLimits lets through, and that a refused one yields no image. The
// first test uses bytes whose header claims a size and runs against the default limit. The other
// two lower the limit with ScopedLimit, so that small real pictures can fall on either side of it.
// Data functions supply the bytes and the expected verdict, and the test functions put them
// through check, readFile and readData.
class TestPictureLimits : public QObject
{
    Q_OBJECT
private slots:
    void headerDecides_data();
    void headerDecides();
    void readsWithinTheLimit_data();
    void readsWithinTheLimit();
    void decodedFormatCounts_data();
    void decodedFormatCounts();
};

void TestPictureLimits::headerDecides_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Kept as int, so the enum needs no registration as a meta type to travel through the data
    // table.
    QTest::addColumn<int>("verdict");
    using namespace PictureFiles;
    // At four bytes a pixel this is 8192 x 8192 x 4 = 268,435,456 bytes, which still fits: the
    // limit is inclusive.
    QTest::newRow("BMP at the limit, 8192 x 8192") << claimingBmp(QSize(8192, 8192)) << int(PictureLimits::Fits);
    // 16384 x 4096 gives the same 67,108,864 pixels, so the area counts and not the longer side.
    QTest::newRow("BMP of the limit's area, 16384 x 4096")
        << claimingBmp(QSize(16384, 4096)) << int(PictureLimits::Fits);
    // One more row adds 8192 x 4 = 32,768 bytes and tips the verdict.
    QTest::newRow("BMP a row past, 8192 x 8193") << claimingBmp(QSize(8192, 8193)) << int(PictureLimits::TooLarge);
    QTest::newRow("BMP 16000 x 16000") << claimingBmp(QSize(16000, 16000)) << int(PictureLimits::TooLarge);
    QTest::newRow("JPEG at the limit") << claimingJpeg(QSize(8192, 8192)) << int(PictureLimits::Fits);
    QTest::newRow("JPEG a column past, 8193 x 8192")
        << claimingJpeg(QSize(8193, 8192)) << int(PictureLimits::TooLarge);
    // 40000 x 40000 x 4 is 6,400,000,000 bytes, more than a 32-bit integer can hold.
    QTest::newRow("JPEG 40000 x 40000") << claimingJpeg(QSize(40000, 40000)) << int(PictureLimits::TooLarge);
    QTest::newRow("not a picture") << QByteArray("just text, long enough to be looked at") << int(PictureLimits::Unreadable);
    // Sixteen bits a channel decode to eight bytes a pixel: half the area fits.
    QTest::newRow("PNG at the limit, 8192 x 8192") << claimingPng(QSize(8192, 8192), 8) << int(PictureLimits::Fits);
    // 8192 x 4096 x 8 is again 268,435,456 bytes, exactly what the 8-bit picture of twice the area
    // takes.
    QTest::newRow("16-bit PNG of half the area, 8192 x 4096")
        << claimingPng(QSize(8192, 4096), 16) << int(PictureLimits::Fits);
    QTest::newRow("16-bit PNG 8192 x 8192") << claimingPng(QSize(8192, 8192), 16) << int(PictureLimits::TooLarge);
}

void TestPictureLimits::headerDecides()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, verdict);
    TestDataFolder folder;
    // The name promises nothing: the content decides.
    QVERIFY(PictureFiles::write(QStringLiteral("picture.png"), bytes));
    QCOMPARE(int(PictureLimits::check(QStringLiteral("picture.png"))), verdict);
    // Only refused pictures are read further; for the rest the verdict of check is enough here.
    if (verdict == PictureLimits::TooLarge) {
        const PictureLimits::Picture file = PictureLimits::readFile(QStringLiteral("picture.png"));
        QCOMPARE(int(file.verdict), verdict);
        QVERIFY(file.image.isNull());
        // The declared size survives the refusal, so a caller can still name it. 8192 is the
        // smallest width among the refused rows.
        QVERIFY(file.declared.width() >= 8192);
        // The same bytes from memory must be refused just as they are from a file.
        const PictureLimits::Picture data = PictureLimits::readData(bytes);
        QCOMPARE(int(data.verdict), verdict);
        QVERIFY(data.image.isNull());
    }
}

void TestPictureLimits::readsWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format"); // named to readData, as the alarm and capture readers do
    QTest::addColumn<int>("verdict");
    using namespace PictureFiles;
    QTest::newRow("JPEG within") << real(withinTestLimit()) << QByteArray("JPEG") << int(PictureLimits::Fits);
    QTest::newRow("JPEG past") << real(pastTestLimit()) << QByteArray("JPEG") << int(PictureLimits::TooLarge);
    QTest::newRow("PNG within, no format named") << real(withinTestLimit(), "PNG") << QByteArray()
                                                 << int(PictureLimits::Fits);
    QTest::newRow("PNG past, no format named") << real(pastTestLimit(), "PNG") << QByteArray()
                                               << int(PictureLimits::TooLarge);
    // As QImage::loadFromData with a format: bytes of another format are not taken.
    QTest::newRow("PNG named JPEG") << real(withinTestLimit(), "PNG") << QByteArray("JPEG")
                                    << int(PictureLimits::Unreadable);
    // Twenty bytes are too few to hold the picture, and the verdict is Unreadable, not TooLarge.
    QTest::newRow("truncated JPEG") << real(withinTestLimit()).left(20) << QByteArray("JPEG")
                                    << int(PictureLimits::Unreadable);
}

void TestPictureLimits::readsWithinTheLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(int, verdict);
    TestDataFolder folder;
    // The limit needs a named variable: an unnamed temporary would be destroyed at the end of this
    // statement, before the reads below.
    const PictureLimits::ScopedLimit limit(PictureFiles::kTestLimit);
    QCOMPARE(PictureLimits::maxDecodedBytes(), PictureFiles::kTestLimit);
    // A null format leaves readData to find the format from the bytes. A named one, as in the "PNG
    // named JPEG" row, restricts it.
    const PictureLimits::Picture data =
        PictureLimits::readData(bytes, format.isEmpty() ? nullptr : format.constData());
    QCOMPARE(int(data.verdict), verdict);
    // The image is null exactly when the verdict is not Fits, so either may be tested.
    QCOMPARE(data.image.isNull(), verdict != PictureLimits::Fits);
    // readFile takes no format, so only rows without one can expect the same verdict from both
    // readers.
    if (format.isEmpty()) {
        QVERIFY(PictureFiles::write(QStringLiteral("picture"), bytes));
        const PictureLimits::Picture file = PictureLimits::readFile(QStringLiteral("picture"));
        QCOMPARE(int(file.verdict), verdict);
        QCOMPARE(file.image.isNull(), verdict != PictureLimits::Fits);
    }
    // A picture that fits comes back at its full size, not scaled down.
    if (verdict == PictureLimits::Fits)
        QCOMPARE(data.image.size(), PictureFiles::withinTestLimit());
}

// What a picture takes decoded is what its decoded format takes, whatever the
// pixels: a picture the limit lets through never takes more.
void TestPictureLimits::decodedFormatCounts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("verdict");
    using namespace PictureFiles;
    // 64 x 32 x 8 = 16,384 bytes, the test limit itself.
    QTest::newRow("16-bit PNG 64 x 32, the limit decoded") << real16(QSize(64, 32)) << int(PictureLimits::Fits);
    QTest::newRow("16-bit PNG 64 x 64, twice the limit decoded")
        << real16(QSize(64, 64)) << int(PictureLimits::TooLarge);
    // Half the bytes a pixel allow twice the area: 64 x 64 x 4 is 16,384 again.
    QTest::newRow("8-bit PNG 64 x 64") << real(QSize(64, 64), "PNG") << int(PictureLimits::Fits);
    // An 8-bit grey picture is shown as a 32-bit pixmap: it counts four bytes a pixel.
    QImage grey(64, 65, QImage::Format_Grayscale8);
    // At one byte a pixel the grey picture would take 64 x 65 = 4,160 bytes and pass. At four it
    // takes 16,640, which is 256 over the limit.
    grey.fill(128);
    QByteArray greyBytes;
    QBuffer buffer(&greyBytes);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "PNG");
    QTest::newRow("grey PNG 64 x 65") << greyBytes << int(PictureLimits::TooLarge);
}

void TestPictureLimits::decodedFormatCounts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, verdict);
    const PictureLimits::ScopedLimit limit(PictureFiles::kTestLimit);
    const PictureLimits::Picture picture = PictureLimits::readData(bytes);
    QCOMPARE(int(picture.verdict), verdict);
    QCOMPARE(picture.image.isNull(), verdict != PictureLimits::Fits);
    // Holds for refused pictures too, since a null image has a size of 0 bytes.
    QVERIFY(picture.image.sizeInBytes() <= PictureFiles::kTestLimit);
}

QTEST_MAIN(TestPictureLimits)
#include "tst_picture_limits.moc"
