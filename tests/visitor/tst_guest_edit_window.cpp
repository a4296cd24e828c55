// The person edit dialog: a face capture of the simulated camera enrols a
// person with its photo in "facedb"; captures that are not for it change
// nothing; messages never open inside a delivery and captures arriving while
// one is open are kept; refused input and a refusing store keep it open; the
// guest page lists a person added from its "Add" at once.

#include "visitor_fixture.h"

#include "PictureFiles.h"
#include "text_fit_fixture.h"

#include "core/LogicBuffer.h"
#include "core/MessageCenter.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/OrgTree.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/OrganisationKey.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/Label.h"
#include "widgets/PictureLimits.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMenu.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "VellixSim.h"

namespace {

// A small JPEG with a dark block on a plain ground. The shade goes into the red channel and its
// complement into the green one, so it must stay within 0 to 255: a shade of 40 gives the colour
// (40, 215, 128). JPEG is lossy, so the tests check whether a picture can be loaded, not its
// pixels.
QByteArray jpegBytes(int shade)
{
    QImage image(64, 80, QImage::Format_RGB32);
    image.fill(QColor(shade, 255 - shade, 128));
    QPainter painter(&image);
    painter.fillRect(10, 10, 20, 30, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A face capture as the bridge hands it over: raw picture bytes, no file.
DEVICENOTICE *captureNotice(int type, int subType, const QByteArray &picture)
{
    // The picture is copied into a LogicBuffer block that the notice takes over, so the caller's
    // byte array may go away at once. The caller owns the notice itself: tests that call
    // dispatchAlarmMessage directly keep it in a unique_ptr, while the message box test hands it
    // to the alarm source.
    auto *notice = new DEVICENOTICE;
    notice->type = type;
    notice->subType = subType;
    notice->result = subType;
    notice->adoptRawData(LogicBuffer::copyOf(picture.constData(), picture.size(), 1));
    notice->rawLength = picture.size();
    return notice;
}

// The names the person table lists, top to bottom.
QStringList listedNames(const GuestTable *table)
{
    // Column 1 holds the name. A row without an item there still adds an empty string, so the list
    // is as long as the table and a half-filled row fails a comparison instead of vanishing from
    // it.
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << (table->item(row, 1) ? table->item(row, 1)->text() : QString());
    return names;
}

// Fills in what the operator types or selects, but neither the organisation nor the capture, which
// each test adds or leaves out by itself. The two box indexes show up again in the stored person:
// the gender index 1 as sex 1, the credential index 2 as type 3, one higher than the index.
void fillForm(GuestEditWindow &dialog, const QString &name)
{
    dialog.nameEdit()->setText(name);
    dialog.numberEdit()->setText(QStringLiteral("NO-1"));
    dialog.unitEdit()->setText(QStringLiteral("Acme"));
    dialog.sexBox()->setCurrentIndex(1);
    dialog.credentialBox()->setCurrentIndex(2);
}

// A dialog on show, filled in for that name in organisation 1, "Staff".
QPointer<GuestEditWindow> openFilledForStaff(const QString &name)
{
    // Made on the heap and held by a QPointer, because the dialog deletes itself after a
    // successful save and the pointer then reads as null. The key is built from the parent and the
    // organisation's own number, here 0 and 1; the caller has to store that organisation first.
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    fillForm(*dialog, name);
    dialog->onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    return dialog;
}

} // namespace

// Captures reach the dialog in two ways. Tests of the dialog alone pass a captureNotice to
// dispatchAlarmMessage, while those that follow the whole path log the site in and call
// injectCapture. A test that needs a save to succeed must also start the notice timer, because the
// save waits for the answer to its 903.
class TestGuestEditWindow : public QObject
{
    Q_OBJECT
private slots:
    // Person ids are expected to start at 1 in each test, and one test even drops the person
    // table, so no row may go on with the store of the row before.
    void cleanup() { SqlVistorDatabase::release(); }
    void captureEnrolsPerson_data();
    void captureEnrolsPerson();
    void capturesNotTaken_data();
    void capturesNotTaken();
    void captureWithinThePictureLimit_data();
    void captureWithinThePictureLimit();
    void captureWhileMessageBoxOpenIsKept();
    void refusedInputKeepsDialogOpen_data();
    void refusedInputKeepsDialogOpen();
    void refusingStoreKeepsDialogOpen();
    void blacklistSaveAndContinue();
    void organisationMenuFollowsTree();
    void organisationNamesShowAsTyped();
    void saveAndContinueNeedsNewCapture();
    void saveAndContinueKeepsOrganisationAndUnit();
    void unwritablePhotoRefused();
    void featureLengthPastFieldRefused_data();
    void featureLengthPastFieldRefused();
    void clickedOrganisationIsStored_data();
    void clickedOrganisationIsStored();
    void personWithoutExistingOrganisationRefused();
    void organisationMenuLeavesArePlainEntries();
    void genderBoxShowsWholeWords_data();
    void genderBoxShowsWholeWords();
    void chosenOrganisationReadsWhole_data();
    void chosenOrganisationReadsWhole();
    void addedPersonListedAtOnce_data();
    void addedPersonListedAtOnce();
    void photoReplacesLinkAtItsPlace_data();
    void photoReplacesLinkAtItsPlace();
};

// The two flags say how the picture travels with the capture: as bytes in the notice, as a
// snapshot file, or both. Each way must end in the same stored person and photo.
void TestGuestEditWindow::captureEnrolsPerson_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("snapshot");
    QTest::newRow("snapshot file") << false << true;
    QTest::newRow("raw bytes without a file") << true << false;
    QTest::newRow("raw bytes and file") << true << true;
}

void TestGuestEditWindow::captureEnrolsPerson()
{
    QFETCH(bool, raw);
    QFETCH(bool, snapshot);
    VisitorFixture fixture;
    const OpenFileMode openFiles;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    // Stands for the guest page, which frees the feature blocks of the 903 replies.
    FaceLibrarySync replies;
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = openFilledForStaff(QStringLiteral("Alice"));
    QCOMPARE(dialog->organisationButton()->text(), QStringLiteral("Staff"));
    dialog->takePicButton()->click();
    QVERIFY(dialog->isCaptureArmed());
    // The button stays off while the dialog is armed, so one press asks for one capture; the
    // capture that is taken disarms the dialog and turns the button on again.
    QVERIFY(!dialog->takePicButton()->isEnabled());

    QVERIFY(fixture.injectCapture({101, raw, snapshot, 151}));
    QVERIFY(dialog->isFeatureReady());
    QVERIFY(!dialog->isCaptureArmed());
    QVERIFY(dialog->takePicButton()->isEnabled());
    // The feature is ready as soon as the capture is delivered, but the message is opened later
    // from the event loop, so its text has to be waited for.
    QTRY_COMPARE(boxes.texts, QStringList{"Recognition Successfull!"});

    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });
    // The photo folder does not exist yet, which makes the save create it as well as write the
    // file.
    QVERIFY(!QDir(GuestEditWindow::photoFolder()).exists());
    dialog->saveButton()->click();
    // The click returns only after the save has had its answer and the box was closed, so the text
    // can be compared without waiting. The dialog's own deletion comes later, through the event
    // loop, and is waited for below.
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    // One person costs one 903: a save must not reset the face library with 901 and fill it again.
    QCOMPARE(posted, QList<int>{903});
    QTRY_VERIFY(dialog.isNull());

    perinfo stored;
    // The store was empty, so the new person has id 1, and the same number names the photo, 1.jpg.
    // The record keeps the absolute path of that file.
    QVERIFY(store->getPersonInfoById(stored, 1));
    QCOMPARE(VisitorText::read(stored.name), QStringLiteral("Alice"));
    QCOMPARE(stored.org, 1);
    QCOMPARE(stored.sex, 1);
    QCOMPARE(stored.type, 3);
    const QString photo = QDir(fixture.dataFolder()).absoluteFilePath("facedb/1.jpg");
    QCOMPARE(VisitorText::read(stored.picturePath), photo);
    QVERIFY(!QImage(photo).isNull());
    // A face is the operator's alone, like the store that names it.
    QVERIFY(isOwnerOnly(photo));
    // The simulator's synthetic face code marks the feature of a recognised face.
    uint32_t marker = 0;
    // Copies the first four bytes out of the feature, so nothing depends on the field's element
    // type or its alignment.
    std::memcpy(&marker, stored.characterCode, sizeof marker);
    QCOMPARE(marker, 0x46414345u);

    fixture.simulator().settle();
    QCOMPARE(LogicBuffer::liveBlocks(), 0);
}

// The sub-types 151 to 156 are the faces the dialog takes, so the rows try both ends and the
// values just outside, 150 and 157. The last two rows fail on one other condition each: the dialog
// is not armed, or the notice is of type 801 instead of 804.
void TestGuestEditWindow::capturesNotTaken_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<bool>("taken");
    QTest::newRow("face 151 while armed") << true << 804 << 151 << true;
    QTest::newRow("face 156 while armed") << true << 804 << 156 << true;
    QTest::newRow("sub-type 150") << true << 804 << 150 << false;
    QTest::newRow("sub-type 157") << true << 804 << 157 << false;
    QTest::newRow("not armed") << false << 804 << 151 << false;
    QTest::newRow("plain alarm") << true << 801 << 151 << false;
}

void TestGuestEditWindow::capturesNotTaken()
{
    QFETCH(bool, armed);
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(bool, taken);
    VisitorFixture fixture;
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    if (armed)
        dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(type, subType, jpegBytes(40)));
    dialog.dispatchAlarmMessage(notice.get());
    QCOMPARE(dialog.isFeatureReady(), taken);
    // A capture that is not taken must leave the armed state as it was: sub-type 150 while armed
    // gives true && !false, so the dialog goes on waiting, and the row that was never armed stays
    // unarmed.
    QCOMPARE(dialog.isCaptureArmed(), armed && !taken);
}

void TestGuestEditWindow::captureWithinThePictureLimit_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("lowered"); // tried under the tests' lowered limit
    QTest::addColumn<QString>("message");
    using namespace PictureFiles;
    // The figures in the text follow from the bytes a pixel takes: 8192 x 8192 x 4 and 8192 x 4096
    // x 8 both make 268,435,456 bytes, which is 256 MB.
    const QString tooLarge = QStringLiteral("The picture is too large decoded, please choose one that takes at most "
                                            "256 MB in memory (8192 x 8192 pixels of 8-bit colour, 8192 x 4096 of "
                                            "16-bit)!");
    QTest::newRow("just within") << real(withinTestLimit()) << true << "Recognition Successfull!";
    QTest::newRow("just past") << real(pastTestLimit()) << true << tooLarge;
    // One line of pixels more than the limit allows: 8192 x 8193 x 4 is 32,768 bytes past 256 MB.
    // This row runs under the real limit, the two above under a lowered one that small pictures
    // can reach.
    QTest::newRow("past the real limit, 8192 x 8193") << claimingJpeg(QSize(8192, 8193)) << false << tooLarge;
}

// The operator asked for the capture: one past the picture limit is not decoded,
// a message says why, and the dialog waits for the next capture.
void TestGuestEditWindow::captureWithinThePictureLimit()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, lowered);
    QFETCH(QString, message);
    const bool taken = message == QLatin1String("Recognition Successfull!");
    // Declared outside the condition so that a lowered limit holds until the test returns; inside
    // the braces of the if it would end before the capture is dispatched.
    std::unique_ptr<PictureLimits::ScopedLimit> limit;
    if (lowered)
        limit = std::make_unique<PictureLimits::ScopedLimit>(PictureFiles::kTestLimit);
    VisitorFixture fixture;
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    dialog.takePicture();
    // Has to be announced before the dispatch that logs it. QtTest also fails the test if the
    // announced warning does not come, so this checks the log entry as well as silencing it.
    if (!taken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^visitor photo refused, larger decoded than"));
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, picture));
    dialog.dispatchAlarmMessage(notice.get());
    QCOMPARE(dialog.isFeatureReady(), taken);
    QCOMPARE(dialog.isCaptureArmed(), !taken);
    QTRY_COMPARE(boxes.texts, QStringList{message});
}

void TestGuestEditWindow::captureWhileMessageBoxOpenIsKept()
{
    VisitorFixture fixture;
    QList<DEVICENOTICE *> waiting;
    // Hands over each waiting notice once. Without the clear, the next delivery would return the
    // same pointers again, after the message centre has already dealt with them.
    MessageCenter::instance()->setAlarmSource([&](QList<DEVICENOTICE *> &out) {
        out.append(waiting);
        waiting.clear();
    });
    GuestEditWindow dialog;
    dialog.show();
    dialog.takePicture();
    BoxAnswerer boxes;
    bool readyInsideBox = false;
    // Reacts to the failure message only. The second box, for the capture that succeeds, would
    // otherwise bring a third capture from inside this handler.
    boxes.whileOpen = [&](const QString &text) {
        if (text != QLatin1String("picture load fail!"))
            return;
        // A capture that comes while the box is open is delivered and taken.
        waiting.append(captureNotice(804, 152, jpegBytes(200)));
        VisitorFixture::deliverAlarms();
        // Noted while the first box is still open: the final state alone would not show whether
        // the capture was taken at once or only after the box was closed.
        readyInsideBox = dialog.isFeatureReady();
    };
    // The bytes are no picture, so the dialog stays armed and the failure message is queued. Once
    // the event loop opens that box, the handler above delivers a good capture, and its success
    // message follows as the second text.
    waiting.append(captureNotice(804, 151, QByteArray("not a picture")));
    VisitorFixture::deliverAlarms();
    // Nothing was shown inside the delivery.
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(dialog.isCaptureArmed());
    QTRY_COMPARE(boxes.texts, (QStringList{"picture load fail!", "Recognition Successfull!"}));
    QVERIFY(readyInsideBox);
    QCOMPARE(MessageCenter::instance()->pendingCount(), 0);
}

// Each of the first three rows empties one text field; the others leave out the organisation or
// the capture. The expected text therefore also fixes which check answers first when more than one
// thing is missing.
void TestGuestEditWindow::refusedInputKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<bool>("organisation");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "name" << true << true << "Name is empty!";
    QTest::newRow("number") << "number" << true << true << "Number is empty!";
    QTest::newRow("unit") << "unit" << true << true << "Unit is empty!";
    QTest::newRow("organisation") << "" << false << true << "Organization is empty!";
    QTest::newRow("feature") << "" << true << false << "Feature is empty!";
}

void TestGuestEditWindow::refusedInputKeepsDialogOpen()
{
    QFETCH(QString, emptied);
    QFETCH(bool, organisation);
    QFETCH(bool, capture);
    QFETCH(QString, message);
    VisitorFixture fixture;
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    fillForm(*dialog, QStringLiteral("Bob"));
    if (emptied == QLatin1String("name"))
        dialog->nameEdit()->clear();
    else if (emptied == QLatin1String("number"))
        dialog->numberEdit()->clear();
    else if (emptied == QLatin1String("unit"))
        dialog->unitEdit()->clear();
    // This pick carries an empty key, which names no organisation:
    // personWithoutExistingOrganisationRefused makes the same pick and is told that the
    // organisation is empty. The rows for name, number, unit and feature thus lack an organisation
    // too, and their own messages must come before that one.
    if (organisation)
        dialog->onOrgPicked(QString(), QString());
    if (capture) {
        dialog->takePicture();
        std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(90)));
        dialog->dispatchAlarmMessage(notice.get());
        QTRY_COMPARE(boxes.texts.size(), 1);
    }
    // Drops the text about the capture, so that the comparison below sees only what the save says,
    // and sees that it says one thing.
    boxes.texts.clear();
    QCOMPARE(dialog->save(false), -1);
    QCOMPARE(boxes.texts, QStringList{message});
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
    // The next free id is still 1, so the refused save stored nobody.
    QCOMPARE(SqlVistorDatabase::instance()->getNextPersonId(), 1);
    delete dialog;
}

void TestGuestEditWindow::refusingStoreKeepsDialogOpen()
{
    VisitorFixture fixture;
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("x", 3, 0), 0);
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    fillForm(*dialog, QStringLiteral("Carol"));
    dialog->onOrgPicked(QStringLiteral("x"), OrganisationKey::make(0, 3));
    dialog->takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(90)));
    dialog->dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    // Uses the store's own connection, so the table disappears from the very database the dialog
    // will write to. It is dropped after the capture, which leaves storing the person as the step
    // that fails.
    QSqlQuery drop(QSqlDatabase::database(SqlVistorDatabase::instance()->connectionName()));
    QVERIFY(drop.exec("drop table table_person"));
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });

    QCOMPARE(dialog->save(false), -1);
    QCOMPARE(boxes.texts.last(), QStringLiteral("The person could not be stored!"));
    // The face library must not learn of a person the store has refused, or it would recognise a
    // face that belongs to no record.
    QVERIFY(posted.isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("Carol"));
    // The photo is named after the id the person would have had, 1. It must not be left behind,
    // since no stored person refers to it.
    QVERIFY(!QFile::exists(GuestEditWindow::photoFolder() + "/1.jpg"));
    delete dialog;
}

void TestGuestEditWindow::blacklistSaveAndContinue()
{
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    // In this mode the organisation is fixed to -1 and its button is off, so the loop below picks
    // none. Both the mode and the caption have to survive each save, or the second person would
    // land outside the blacklist.
    dialog.setBlackMode(true);
    QVERIFY(!dialog.organisationButton()->isEnabled());
    for (const QString name : {"First", "Second"}) {
        fillForm(dialog, name);
        dialog.takePicture();
        // The length of the name sets the shade, so the two persons get different pictures: 5 x 20
        // = 100 for "First" and 6 x 20 = 120 for "Second".
        std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(name.size() * 20)));
        dialog.dispatchAlarmMessage(notice.get());
        QVERIFY(dialog.isFeatureReady());
        dialog.saveAndContinueButton()->click();
        QCOMPARE(dialog.record().org, -1);
        QCOMPARE(dialog.organisationButton()->text(), QStringLiteral("Black Person"));
        QVERIFY(dialog.nameEdit()->text().isEmpty());
    }
    QList<perinfo> blacklist;
    SqlVistorDatabase::instance()->getPersonRecord(blacklist, -1);
    QCOMPARE(blacklist.size(), 2);
    QCOMPARE(blacklist[0].personId, 1);
    QCOMPARE(blacklist[1].personId, 2);
    QCOMPARE(VisitorText::read(blacklist[1].name), QStringLiteral("Second"));
}

void TestGuestEditWindow::organisationMenuFollowsTree()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("A", 1, 0), 0);
    QCOMPARE(store->addOrg("A1", 2, 1), 0);
    QCOMPARE(store->addOrg("B", 12000, 0), 0);
    QCOMPARE(store->addOrg("Orphan", 4, 77), 0);
    GuestEditWindow dialog;
    QStringList keys;
    // A std::function rather than a plain lambda, because it calls itself for each sub-menu. An
    // organisation with children keeps its key as the object name of its menu, one without
    // children in its action, so the two cases are read differently.
    const std::function<void(QMenu *)> collect = [&](QMenu *menu) {
        for (QAction *entry : menu->actions()) {
            if (QMenu *subMenu = entry->menu()) {
                keys << subMenu->objectName() + '=' + subMenu->title();
                collect(subMenu);
            } else {
                keys << YMenu::keyOf(entry) + '=' + entry->text();
            }
        }
    };
    collect(dialog.organisationMenu());
    // Sorting takes the order of the menu out of the comparison; only the keys, the titles and the
    // number of entries count.
    keys.sort();
    // In these keys the parent comes first, then the organisation, then a closing 0: A1, number 2
    // under 1, reads 0001 0002 0. For B the number 12000 needs more than four digits, and both
    // parts are ten digits wide. "Orphan" is absent, because its parent 77 does not exist.
    QCOMPARE(keys, (QStringList{"000000000000000120000=B", "000000010=A", "000100020=A1"}));
    // An entry chosen inside a sub-menu reaches the dialog with that organisation's key.
    QMenu *a = dialog.organisationMenu()->actions().first()->menu();
    QVERIFY(a);
    a->actions().first()->trigger();
    QCOMPARE(dialog.record().org, 2);
    QCOMPARE(dialog.organisationButton()->text(), QStringLiteral("A1"));
}

// An "&" in an organisation's name is no shortcut mark: the menu, its sub-menu
// and the button show the name as typed (Qt shows a caption as its icon text).
void TestGuestEditWindow::organisationNamesShowAsTyped()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("R&D", 1, 0), 0);
    QCOMPARE(store->addOrg("Lab & Co", 2, 1), 0);
    GuestEditWindow dialog;
    QAction *department = dialog.organisationMenu()->actions().first();
    // The icon text is the caption with its shortcut marks taken out. A raw "R&D" would come back
    // as "RD", so the caption has to hold "R&&D" for this to match.
    QCOMPARE(department->iconText(), QStringLiteral("R&D"));
    QVERIFY(department->menu());
    QAction *lab = department->menu()->actions().first();
    QCOMPARE(lab->iconText(), QStringLiteral("Lab & Co"));
    lab->trigger();
    QCOMPARE(dialog.record().org, 2);
    // The button has no icon text of its own, so its caption goes through a temporary action that
    // takes out the marks in the same way.
    QCOMPARE(QAction(dialog.organisationButton()->text()).iconText(), QStringLiteral("Lab & Co"));
}

// Over the organisation button's menu, at its first use and after: an
// organisation without children is a plain entry (no arrow to an empty
// pop-up), highlighted under the pointer, and a click on it picks it.
void TestGuestEditWindow::organisationMenuLeavesArePlainEntries()
{
    VisitorFixture fixture;
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("A", 1, 0), 0);
    QCOMPARE(store->addOrg("A1", 2, 1), 0);
    QCOMPARE(store->addOrg("B", 3, 0), 0);
    GuestEditWindow dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The entries clicked at each use, from the top menu down; the last is a leaf.
    const QList<QStringList> uses{{"A"}, {"B"}, {"A", "A1"}, {"B"}};
    for (const QStringList &path : uses) {
        QStringList seen;
        // The button runs the menu in a loop of its own: the hand acts inside it.
        QTimer::singleShot(0, &dialog, [&] {
            QMenu *menu = dialog.organisationMenu();
            for (int step = 0; step < path.size(); ++step) {
                QAction *entry = nullptr;
                for (QAction *action : menu->actions())
                    entry = action->text() == path[step] ? action : entry;
                // A missing entry is written down and the menu closed. Merely returning would
                // leave the menu's loop running and the test hanging; this way the comparison of
                // the seen entries reports which one was missing.
                if (!entry || !menu->isVisible()) {
                    seen << "no " + path[step];
                    menu->close();
                    return;
                }
                const QPoint centre = menu->actionGeometry(entry).center();
                // The pointer comes from below the entry: a menu takes no notice
                // of a pointer that has not moved since it opened.
                QTest::mouseMove(menu, QPoint(centre.x(), menu->height() - 2));
                QTest::mouseMove(menu, centre);
                seen << QStringLiteral("%1 %2 %3")
                            .arg(entry->text(), menu->activeAction() == entry ? "highlighted" : "not highlighted",
                                 entry->menu() ? "with arrow" : "plain");
                if (step + 1 < path.size()) {
                    // Resting on it opens its pop-up beside it.
                    QMenu *subMenu = entry->menu();
                    // Opened by hand at the entry's right edge, so the test does not depend on how
                    // long the pointer must rest before the menu opens it.
                    subMenu->popup(menu->mapToGlobal(menu->actionGeometry(entry).topRight()));
                    menu = subMenu;
                    continue;
                }
                // Only the last entry of the path is clicked. The click picks the organisation and
                // closes the menu, which lets the click on the button return.
                QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
            }
        });
        QTest::mouseClick(dialog.organisationButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog.organisationMenu()->isVisible());
        // Only A has children.
        QStringList expected;
        // For the path A, A1 this gives "A highlighted with arrow" and "A1 highlighted plain".
        for (const QString &title : path)
            expected << title + (title == "A" ? " highlighted with arrow" : " highlighted plain");
        QCOMPARE(seen, expected);
        QCOMPARE(dialog.organisationButton()->text(), path.last());
    }
}

void TestGuestEditWindow::genderBoxShowsWholeWords_data()
{
    QTest::addColumn<QString>("gender");
    QTest::newRow("male") << "Male";
    QTest::newRow("female") << "Female";
}

// Under the client's style sheet the gender box shows the chosen word whole,
// apart from its caption, as every other text of the dialog.
void TestGuestEditWindow::genderBoxShowsWholeWords()
{
    QFETCH(QString, gender);
    VisitorFixture fixture;
    qApp->setStyleSheet(loadStyleSheet());
    GuestEditWindow dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox *box = dialog.sexBox();
    // Chosen with the keyboard, as the operator may.
    box->setFocus();
    // "Male" is the first entry and already chosen, so only the row for "Female" presses a key.
    if (gender == QLatin1String("Female"))
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), gender);

    // QComboBox keeps its own way of filling this option protected, so the parts the style needs
    // are set by hand. The style then tells how wide the field for the text is, without the arrow
    // and the frame.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = box->currentText();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(box->fontMetrics().horizontalAdvance(gender) <= field.width(),
             qPrintable(QStringLiteral("%1 px for %2").arg(field.width()).arg(gender)));
    QLabel *caption = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        caption = label->text() == QLatin1String("Gender:") ? label : caption;
    QVERIFY(caption);
    // Both rectangles are mapped to the dialog, because positions relative to different parents
    // could not be compared.
    const QRect captionRect(caption->mapTo(&dialog, QPoint()), caption->size());
    const QRect boxRect(box->mapTo(&dialog, QPoint()), box->size());
    QVERIFY(captionRect.right() < boxRect.left());
    // Measured while the style sheet is still in force. The sheet is then taken off before the
    // last check, since a failing check returns at once and would leave it to the tests that
    // follow.
    const QStringList cut = TextFit::cutTexts(&dialog);
    qApp->setStyleSheet(QString());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestGuestEditWindow::saveAndContinueNeedsNewCapture()
{
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    dialog.show();
    fillForm(dialog, QStringLiteral("First"));
    dialog.onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(40)));
    dialog.dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    dialog.saveAndContinueButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    // Saving must clear both the feature and the picture shown; a feature left over would enrol
    // the next person with the face of the one before.
    QVERIFY(!dialog.isFeatureReady());
    QVERIFY(dialog.photoFrame()->pixmap(Qt::ReturnByValue).isNull());

    // The next person, without a capture of their own, is refused.
    fillForm(dialog, QStringLiteral("Second"));
    // Picked again so that the capture is the only thing missing and the refusal can have no other
    // cause.
    dialog.onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });
    dialog.saveButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Feature is empty!"));
    QVERIFY(posted.isEmpty());
    QList<perinfo> persons;
    SqlVistorDatabase::instance()->getPersonRecord(persons);
    QCOMPARE(persons.size(), 1);
    QCOMPARE(VisitorText::read(persons.first().name), QStringLiteral("First"));
    // The second person would have had id 2, so no photo of that number may exist.
    QVERIFY(!QFile::exists(GuestEditWindow::photoFolder() + "/2.jpg"));
}

// Guests of one organisation and unit come one after the other: the next
// one needs only their own name, number and capture.
void TestGuestEditWindow::saveAndContinueKeepsOrganisationAndUnit()
{
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    dialog.show();
    fillForm(dialog, QStringLiteral("First"));
    dialog.onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> first(captureNotice(804, 151, jpegBytes(40)));
    dialog.dispatchAlarmMessage(first.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    dialog.saveAndContinueButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    // Name and number belong to one person and are cleared; unit and organisation are kept, both
    // in what the dialog shows and in the record it will store.
    QVERIFY(dialog.nameEdit()->text().isEmpty());
    QVERIFY(dialog.numberEdit()->text().isEmpty());
    QCOMPARE(dialog.unitEdit()->text(), QStringLiteral("Acme"));
    QCOMPARE(dialog.organisationButton()->text(), QStringLiteral("Staff"));
    QCOMPARE(dialog.record().org, 1);

    // The next guest: name, number and a capture of their own, nothing else.
    dialog.nameEdit()->setText(QStringLiteral("Second"));
    dialog.numberEdit()->setText(QStringLiteral("NO-2"));
    dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> second(captureNotice(804, 151, jpegBytes(60)));
    dialog.dispatchAlarmMessage(second.get());
    // The third text: recognition and save of the first person, then recognition of the second.
    QTRY_COMPARE(boxes.texts.size(), 3);
    dialog.saveButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    QList<perinfo> persons;
    SqlVistorDatabase::instance()->getPersonRecord(persons);
    QCOMPARE(persons.size(), 2);
    // Going through a const view keeps the loop from detaching the list, which would copy the
    // records.
    for (const perinfo &person : qAsConst(persons)) {
        QCOMPARE(person.org, 1);
        QCOMPARE(VisitorText::read(person.company), QStringLiteral("Acme"));
    }
}

void TestGuestEditWindow::unwritablePhotoRefused()
{
    VisitorFixture fixture;
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    // A plain file where the photo folder should be: no photo can be written.
    QFile blocker(GuestEditWindow::photoFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    fillForm(*dialog, QStringLiteral("Dora"));
    dialog->onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    dialog->takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(70)));
    dialog->dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });

    // The photo is written before anything that could not be taken back: when that fails, no 903
    // has gone out and the next id is still 1.
    QCOMPARE(dialog->save(false), -1);
    QCOMPARE(boxes.texts.last(), QStringLiteral("The photo could not be written!"));
    QVERIFY(posted.isEmpty());
    QCOMPARE(SqlVistorDatabase::instance()->getNextPersonId(), 1);
    QVERIFY(!dialog.isNull());
    delete dialog;
}

void TestGuestEditWindow::featureLengthPastFieldRefused_data()
{
    // The limit itself is still allowed; the first refused length is one more than the field
    // holds.
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the whole field") << perinfo::kMaxFeatureCount << true;
    QTest::newRow("one past the field") << perinfo::kMaxFeatureCount + 1 << false;
    QTest::newRow("far past the field") << 60000 << false;
}

void TestGuestEditWindow::featureLengthPastFieldRefused()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    VisitorFixture fixture;
    // Sets the feature length the simulator reports. The bridge has to report the same value
    // before the dialog is built, or the row would test some other length.
    const QByteArray site = QStringLiteral(R"({"seed": 7, "clock": {"mode": "manual", "start": 1700000000},
        "faceFeatureLength": %1, "devices": []})").arg(length).toUtf8();
    QCOMPARE(VellixSim_configure(site.constData()), 0);
    QCOMPARE(int(fixture.bridge()->getFaceFeatureLength()), length);
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    dialog.show();
    fillForm(dialog, QStringLiteral("Eve"));
    dialog.onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(30)));
    dialog.dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts.first(),
             accepted ? QStringLiteral("Recognition Successfull!") : QStringLiteral("Feature is too long!"));
    QCOMPARE(dialog.isFeatureReady(), accepted);

    // Stands for the guest page, which frees the feature blocks of the 903 replies.
    FaceLibrarySync replies;
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });
    const perinfo person = VisitorFixture::person(9, QStringLiteral("Stored"), 1, 5);
    // The person is not in the store; only the posting is tested. postFeature is given no length,
    // so it has to compare the reported one with the field itself: past the field it returns a
    // negative value and posts nothing, as copying that many values would read beyond the record.
    QCOMPARE(FaceLibrarySync::postFeature(person.personId, person.characterCode) >= 0, accepted);
    QCOMPARE(posted, accepted ? QList<int>{903} : QList<int>{});
    fixture.simulator().settle();
}

void TestGuestEditWindow::clickedOrganisationIsStored_data()
{
    QTest::addColumn<QString>("path"); // the entries clicked, from the top menu down
    QTest::addColumn<int>("org");
    // A is clicked although A1 lies below it: an organisation with children must be stored as
    // itself and not as one of them.
    QTest::newRow("top-level organisation") << "A" << 1;
    QTest::newRow("other top-level organisation") << "B" << 3;
    QTest::newRow("child organisation") << "A/A1" << 2;
}

void TestGuestEditWindow::clickedOrganisationIsStored()
{
    QFETCH(QString, path);
    QFETCH(int, org);
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("A", 1, 0), 0);
    QCOMPARE(store->addOrg("A1", 2, 1), 0);
    QCOMPARE(store->addOrg("B", 3, 0), 0);
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    fillForm(*dialog, QStringLiteral("Fay"));
    QMenu *menu = dialog->organisationMenu();
    // popup() returns at once, unlike the button, which runs the menu in its own loop, so the
    // clicks can be written here in plain order.
    menu->popup(dialog->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QStringList titles = path.split('/');
    for (int step = 0; step < titles.size(); ++step) {
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == titles[step])
                entry = action;
        }
        QVERIFY(entry);
        if (step + 1 < titles.size()) {
            // Resting on an entry opens its organisation's own pop-up beside it.
            QMenu *subMenu = entry->menu();
            subMenu->popup(menu->mapToGlobal(menu->actionGeometry(entry).topRight()));
            QVERIFY(QTest::qWaitForWindowExposed(subMenu));
            menu = subMenu;
            continue;
        }
        // Reached for the last title only; by then the menu is the pop-up that holds it, so "A/A1"
        // is clicked in the sub-menu of A.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }
    QCOMPARE(dialog->organisationButton()->text(), titles.last());
    QCOMPARE(dialog->record().org, org);

    dialog->takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(50)));
    dialog->dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    dialog->saveButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    perinfo stored;
    QVERIFY(store->getPersonInfoById(stored, 1));
    // Compares what reached the database: the button's caption and the dialog's record could both
    // be right while another number was stored.
    QCOMPARE(stored.org, org);
    QTRY_VERIFY(dialog.isNull());
    fixture.simulator().settle();
}

void TestGuestEditWindow::personWithoutExistingOrganisationRefused()
{
    VisitorFixture fixture;
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    BoxAnswerer boxes;
    GuestEditWindow dialog;
    dialog.show();
    fillForm(dialog, QStringLiteral("Gil"));
    // A press on the top menu itself names no organisation.
    dialog.onOrgPicked(QString(), QString());
    dialog.takePicture();
    std::unique_ptr<DEVICENOTICE> notice(captureNotice(804, 151, jpegBytes(20)));
    dialog.dispatchAlarmMessage(notice.get());
    QTRY_COMPARE(boxes.texts.size(), 1);
    QList<int> posted;
    fixture.bridge()->setPostObserver([&](const LogicMessage &message, int) { posted << message.code; });
    QCOMPARE(dialog.save(true), -1);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Organization is empty!"));
    QVERIFY(posted.isEmpty());
    QCOMPARE(SqlVistorDatabase::instance()->getNextPersonId(), 1);
}

void TestGuestEditWindow::addedPersonListedAtOnce_data()
{
    QTest::addColumn<int>("pressed");    // the organisation pressed in the tree before "Add"; 0: none
    QTest::addColumn<int>("stored");     // persons Staff holds before
    QTest::addColumn<QString>("save");   // the button pressed
    QTest::addColumn<bool>("refused");   // the face library refuses the face
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Staff pressed") << 1 << 2 << "Save" << false << QStringList{"S1", "S2", "Eve"};
    QTest::newRow("Guests pressed") << 2 << 2 << "Save" << false << QStringList{"S1", "S2", "Eve"};
    QTest::newRow("nothing pressed") << 0 << 2 << "Save" << false << QStringList{"S1", "S2", "Eve"};
    QTest::newRow("Save and Continue") << 1 << 2 << "Save and Continue" << false << QStringList{"S1", "S2", "Eve"};
    // Twelve persons and the new one make 13. With eight on a page the second page holds the 9th
    // to the 13th, so the table has to turn to the page that shows Eve.
    QTest::newRow("past the first page") << 1 << 12 << "Save" << false << QStringList{"S9", "S10", "S11", "S12", "Eve"};
    // The expected list is left empty because a refused save is compared with what the table
    // listed before.
    QTest::newRow("refused by the face library") << 1 << 2 << "Save" << true << QStringList{};
}

// "Add" on the guest page, the form filled in, the face taken from the camera
// and saved: the table lists the new person without another press on the tree.
void TestGuestEditWindow::addedPersonListedAtOnce()
{
    QFETCH(int, pressed);
    QFETCH(int, stored);
    QFETCH(QString, save);
    QFETCH(bool, refused);
    QFETCH(QStringList, listed);
    VisitorFixture fixture;
    // The notice pump runs as in the client: a save waits for the face library's answer.
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    QCOMPARE(store->addOrg("Staff", 1, 0), 0);
    QCOMPARE(store->addOrg("Guests", 2, 0), 0);
    for (int id = 1; id <= stored; ++id)
        QCOMPARE(store->addPersonInfo(VisitorFixture::person(id, QStringLiteral("S%1").arg(id), 1), 4), 0);
    // One person in the other organisation, so a table that mixed the two or stayed on "Guests"
    // would list G1 and fail.
    QCOMPARE(store->addPersonInfo(VisitorFixture::person(stored + 1, QStringLiteral("G1"), 2), 4), 0);
    GuestInfoWindow page;
    page.resize(1000, 470);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    fixture.simulator().settle();
    OrgTree *tree = page.orgTree();
    GuestTable *table = page.table();
    if (pressed != 0) {
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->itemOfOrg(pressed)).center());
        QCOMPARE(table->currentOrg(), pressed);
    }
    const QStringList before = listedNames(table);

    QPointer<GuestEditWindow> dialog;
    // The page makes the dialog itself, so the test gets hold of it through this signal. It must
    // be connected before the click; a window of another kind would turn into null and fail the
    // check below.
    connect(&page, &GuestInfoWindow::editWindowOpened, this,
            [&dialog](QWidget *window) { dialog = qobject_cast<GuestEditWindow *>(window); });
    QTest::mouseClick(page.addButton(), Qt::LeftButton);
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QCOMPARE(dialog->titleLabel()->caption(), QStringLiteral("Add Guest"));
    QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Eve"));
    QTest::keyClicks(dialog->numberEdit(), QStringLiteral("NO-7"));
    QTest::keyClicks(dialog->unitEdit(), QStringLiteral("Acme"));
    QMenu *menu = dialog->organisationMenu();
    menu->popup(dialog->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *staff = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("Staff"))
            staff = action;
    }
    QVERIFY(staff);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(staff).center());
    QCOMPARE(dialog->record().org, 1);
    BoxAnswerer boxes;
    QTest::mouseClick(dialog->takePicButton(), Qt::LeftButton);
    QVERIFY(fixture.injectCapture({101, true, false, 151}));
    QTRY_COMPARE(boxes.texts, QStringList{"Recognition Successfull!"});

    // Set only now, after the 903 requests of the page's own refill have been settled, so that the
    // refusal meets the request of the save.
    if (refused)
        VellixSim_override(903, -1, 0, 1);
    QPushButton *button = save == QLatin1String("Save") ? dialog->saveButton() : dialog->saveAndContinueButton();
    QTest::mouseClick(button, Qt::LeftButton);
    // Recognition and the result of the save: exactly one further message, whichever way it ends.
    QCOMPARE(boxes.texts.size(), 2);
    QCOMPARE(boxes.texts.last(), refused ? QStringLiteral("The face library refused the face: the person was not added!")
                                         : QStringLiteral("Add Successfull!"));
    if (refused) {
        // Nothing was added: the table lists what it did.
        QCOMPARE(table->currentOrg(), pressed != 0 ? pressed : -1);
        QCOMPARE(listedNames(table), before);
    } else {
        QCOMPARE(table->currentOrg(), 1);
        QCOMPARE(tree->currentItem(), tree->itemOfOrg(1));
        QCOMPARE(listedNames(table), listed);
    }
    // Only a plain Save that succeeds closes the dialog. "Save and Continue" or a refusal leaves
    // it on show. The null check comes first, because the dialog may already be deleted.
    QCOMPARE(!dialog.isNull() && dialog->isVisible(), save != QLatin1String("Save") || refused);
    if (dialog)
        dialog->close();
    fixture.simulator().settle();
}

void TestGuestEditWindow::photoReplacesLinkAtItsPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to another file") << true;
    QTest::newRow("a link to nothing") << false;
}

// A link left at the place of the next person's photo: the photo takes the
// link's place, and the file it leads to (or its absence) stays as it was.
void TestGuestEditWindow::photoReplacesLinkAtItsPlace()
{
    QFETCH(bool, targetExists);
    VisitorFixture fixture;
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    QCOMPARE(SqlVistorDatabase::instance()->addOrg("Staff", 1, 0), 0);
    // Away from the photo folder, so a write that followed the link would change or create a file
    // here, where the checks below can see it.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("kept.jpg"));
    const QByteArray kept("not a photo of this person");
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kept), kept.size());
    }
    // The folder is normally made by the save; here it has to exist beforehand, or there would be
    // no place for the link. The store is empty, so 1.jpg is the name the next photo gets.
    QVERIFY(QDir().mkpath(GuestEditWindow::photoFolder()));
    const QString photo = GuestEditWindow::photoFolder() + QStringLiteral("/1.jpg");
    QVERIFY(QFile::link(target, photo));

    FaceLibrarySync replies;
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = openFilledForStaff(QStringLiteral("Alice"));
    QTest::mouseClick(dialog->takePicButton(), Qt::LeftButton);
    QVERIFY(fixture.injectCapture({101, true, false, 151}));
    QTRY_COMPARE(boxes.texts, QStringList{"Recognition Successfull!"});
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    QTRY_VERIFY(dialog.isNull());

    const QFileInfo written(photo);
    // Has to be asked apart from isFile(), which looks at what a link leads to and would accept a
    // link to a plain file.
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile());
    QVERIFY(!QImage(photo).isNull());
    QVERIFY(isOwnerOnly(photo));
    // Covers both rows: an existing target is still there, and a missing one was not created
    // through the link.
    QCOMPARE(QFile::exists(target), targetExists);
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
    }
    fixture.simulator().settle();
}

void TestGuestEditWindow::chosenOrganisationReadsWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    QTest::newRow("Chinese and English") << QStringLiteral("中心Visitors Centre") << true;
    QTest::newRow("short") << QStringLiteral("Staff") << true;
    QTest::newRow("longer than the row")
        << QStringLiteral("Talvex Regional Visitors and Deliveries Centre, North Gate 北门访客中心") << false;
}

// The organisation chosen from the button's menu, under the client's style
// sheet: the button shows the whole name, or a head of it ending with "…" and
// the whole name in its tip, never a middle cut at both ends.
void TestGuestEditWindow::chosenOrganisationReadsWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    initWidgetResources();
    // The destructor takes the style sheet off even when a check returns early. Being declared
    // before the dialog, it ends after it, so the dialog keeps the sheet for its whole life.
    struct ClientSheet
    {
        ClientSheet() { qApp->setStyleSheet(loadStyleSheet()); }
        ~ClientSheet() { qApp->setStyleSheet(QString()); }
    } sheet;
    VisitorFixture fixture;
    QCOMPARE(SqlVistorDatabase::instance()->addOrg(name.toUtf8(), 1, 0), 0);
    GuestEditWindow dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QMenu *menu = dialog.organisationMenu();
    menu->popup(dialog.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QVERIFY(!menu->actions().isEmpty());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
    QCOMPARE(dialog.record().org, 1);
    QPushButton *button = dialog.organisationButton();
    QCoreApplication::processEvents();
    if (fits) {
        QCOMPARE(button->text(), name);
    } else {
        QVERIFY2(button->text().endsWith(QChar(0x2026)), qPrintable(button->text()));
        // Without its last character, the "…", the caption must be the beginning of the name:
        // "Talvex Reg…" passes, while a piece from the middle of the name does not.
        QVERIFY(name.startsWith(button->text().chopped(1)));
        QCOMPARE(button->toolTip(), name);
    }
    // What the button says fits in it, and the button in its row.
    QVERIFY2(button->sizeHint().width() <= button->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(button->sizeHint().width()).arg(button->width())));
    const QRect unit(dialog.unitEdit()->mapTo(&dialog, QPoint(0, 0)), dialog.unitEdit()->size());
    // QRect's right() is the last pixel inside, so one is added: a field at 100 that is 200 wide
    // has right() 299, and a button ending at 300 is still flush with it.
    QVERIFY(button->mapTo(&dialog, QPoint(button->width(), 0)).x() <= unit.right() + 1);
}

// The include that follows is needed because a class with Q_OBJECT is declared in this .cpp file,
// so its generated code has to be compiled here too.
QTEST_MAIN(TestGuestEditWindow)
#include "tst_guest_edit_window.moc"
