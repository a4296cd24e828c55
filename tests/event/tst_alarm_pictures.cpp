// The picture of an event card: the bytes a device handed over with its alarm,
// or the file it wrote. One past the picture limit is not decoded: the card
// shows no picture and a log line names it.

#include "PictureFiles.h"
#include "TestDataFolder.h"
#include "event/AlarmPictureFile.h"
#include "event/EventPlayWidget.h"
#include "event/LayoutLabel.h"
#include "widgets/PictureLimits.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

void setPicturePath(EventDBInfo &event, const QString &path)
{
    const QByteArray utf8 = path.toUtf8();
    QVERIFY(size_t(utf8.size()) < sizeof event.picture);
    memcpy(event.picture, utf8.constData(), size_t(utf8.size()) + 1);
}

void setBytes(EventDBInfo &event, const QByteArray &bytes)
{
    event.datalen = bytes.size();
    event.data = new unsigned char[size_t(bytes.size())];
    memcpy(event.data, bytes.constData(), size_t(bytes.size()));
}

} // namespace

class TestAlarmPictures : public QObject
{
    Q_OBJECT
private slots:
    void pictureWithinTheLimit_data();
    void pictureWithinTheLimit();
    // The processing dialog's picture and the alarm player's still read the file the same way.
    void processingViewsReadWithinTheLimit_data();
    void processingViewsReadWithinTheLimit();
};

void TestAlarmPictures::pictureWithinTheLimit_data()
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
        QTest::addRow("%s past the real limit, 8192 x 8193", source)
            << asBytes << claimingJpeg(QSize(8192, 8193)) << false << false;
    }
}

void TestAlarmPictures::pictureWithinTheLimit()
{
    QFETCH(bool, asBytes);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lowered);
    QFETCH(bool, shown);
    TestDataFolder folder;
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);

    EventDBInfo event;
    if (asBytes) {
        // The file it names is not there: only the bytes can give the card a picture.
        setPicturePath(event, folder.filePath("missing.jpg"));
        setBytes(event, bytes);
    } else {
        QVERIFY(PictureFiles::write(folder.filePath("alarm.jpg"), bytes));
        setPicturePath(event, folder.filePath("alarm.jpg"));
    }
    if (!shown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^alarm picture refused, larger decoded than"));
    LayoutLabel card;
    card.resize(200, 150);
    card.setEventInfo(event);
    QCOMPARE(card.pixmap(Qt::ReturnByValue).isNull(), !shown);
    if (shown)
        QCOMPARE(card.pixmap(Qt::ReturnByValue).size(), QSize(200, 150));

    // Painting tries the file again (a device may write it after its alarm),
    // but never one found past the limit.
    card.grab();
    QCOMPARE(card.pixmap(Qt::ReturnByValue).isNull(), !shown);
}

void TestAlarmPictures::processingViewsReadWithinTheLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lowered");
    QTest::addColumn<bool>("shown");
    using namespace PictureFiles;
    QTest::newRow("just within") << real(withinTestLimit()) << true << true;
    QTest::newRow("just past") << real(pastTestLimit()) << true << false;
    QTest::newRow("past the real limit, 8192 x 8193") << claimingJpeg(QSize(8192, 8193)) << false << false;
}

void TestAlarmPictures::processingViewsReadWithinTheLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lowered);
    QFETCH(bool, shown);
    TestDataFolder folder;
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);
    const QString path = folder.filePath("alarm.jpg");
    QVERIFY(PictureFiles::write(path, bytes));

    if (!shown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^alarm picture refused, larger decoded than"));
    QCOMPARE(AlarmPictureFile::read(path).isNull(), !shown);

    if (!shown)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^alarm picture refused, larger decoded than"));
    EventPlayWidget player;
    player.resize(320, 240);
    player.pictureArea()->resize(320, 200);
    player.setPicture(path);
    QCOMPARE(player.pictureArea()->pixmap(Qt::ReturnByValue).isNull(), !shown);
}

QTEST_MAIN(TestAlarmPictures)
#include "tst_alarm_pictures.moc"
