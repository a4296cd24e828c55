// The face library of the logic library, fed one feature per stored person at
// start and one per person enrolled later: a feature that gets no answer, or
// is refused, holds nothing up. The client starts, stays responsive and leaves
// no message box waiting, and the next person enrolled reaches the library.
// A person whose own feature is refused or never answered is not reported as
// added: the dialog says so and keeps the form, nothing of the person stays
// stored, and saving again once the library answers enrols them.

#include "app_fixture.h"
#include "faults_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "plan/EventPlanManage.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "visitor/FaceFeatureAdd.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/ProFileWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorRecords.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QTimer>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kFaceCamera = "192.168.1.20";
constexpr qint64 kFaceStallBoundMs = 1000;

// Opens the person-library's add dialog and fills it for one visitor whose face
// the camera then captures; null when the dialog did not open or its feature never came.
QPointer<GuestEditWindow> openFilledDialog(MainWindow *window, QObject *context, int seed)
{
    QPointer<GuestEditWindow> dialog;
    auto *profile = qobject_cast<ProFileWidget *>(window->workArea(TitleWidget::Profile).widget);
    if (!profile)
        return dialog;
    emit window->homePage()->showProfileDlg();
    if (!QTest::qWaitFor([&] { return profile->isVisible(); }, 5000))
        return dialog;
    GuestInfoWindow *guests = profile->guestPage();
    guests->orgTree()->addGroup(QStringLiteral("Visitors"));
    QObject::connect(guests, &GuestInfoWindow::editWindowOpened, context,
                     [&](QWidget *opened) { dialog = qobject_cast<GuestEditWindow *>(opened); });
    guests->addButton()->click();
    if (dialog.isNull())
        return dialog;
    dialog->nameEdit()->setText(QStringLiteral("Walker"));
    dialog->numberEdit()->setText(QStringLiteral("ID-%1").arg(seed));
    dialog->unitEdit()->setText(QStringLiteral("Acme"));
    dialog->onOrgPicked(QStringLiteral("Visitors"), OrganisationKey::make(0, 1));
    dialog->takePicButton()->click();
    VellixSimSmart smart = {};
    smart.personSeed = seed;
    smart.raw = 1;
    if (VellixSim_injectSmart(kFaceCamera, 8000, 1, 151, &smart) < 1)
        return QPointer<GuestEditWindow>();
    if (!QTest::qWaitFor([&] { return dialog.isNull() || dialog->isFeatureReady(); }, 10000))
        return QPointer<GuestEditWindow>();
    return dialog;
}

} // namespace

class SilentFaceLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void featureWithoutAnswerOrRefused();
    void enrolledFeatureRefusedOrUnanswered_data();
    void enrolledFeatureRefusedOrUnanswered();
    void enrolledFeatureTakenDespiteItsPostResult();
};

void SilentFaceLibraryTest::featureWithoutAnswerOrRefused()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kFaceCamera, folder.filePath("config.ini")));
    {
        // Two persons enrolled in an earlier run.
        SqlVistorDatabase earlier;
        for (int id : {1, 2}) {
            perinfo person;
            person.personId = id;
            VisitorText::write(person.name, QStringLiteral("Earlier %1").arg(id));
            person.sex = 0;
            person.org = 1;
            person.type = 1;
            person.characterCode[0] = char(id);
            QCOMPARE(earlier.addPersonInfo(person, 128), 0);
        }
    }
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("silent-face-library").toUtf8());
    initWidgetResources();
    VellixSim_clearLog();
    // The first feature gets no answer and is not taken; the second is refused.
    VellixSim_override(CMD_FACE_ADD, -1, -1, 1);
    VellixSim_override(CMD_FACE_ADD, -1, 0, 1);

    BoxAnswerer boxes;
    StallMeter stalls;
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    stalls.reset();
    QTRY_VERIFY_WITH_TIMEOUT(Faults::requestCount(CMD_FACE_ADD) >= 2, 10000);
    QVERIFY(VellixSim_waitIdle(5000) == 1);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QCOMPARE(simulatedFaceLibrary().keys(), QList<int>());
    QCOMPARE(boxes.titles, QStringList());
    const qint64 startStall = stalls.longestMs();
    QVERIFY2(startStall < kFaceStallBoundMs, qPrintable(QString::number(startStall)));

    // The next person enrolled reaches the face library.
    auto *profile = qobject_cast<ProFileWidget *>(window->workArea(TitleWidget::Profile).widget);
    QVERIFY(profile);
    emit window->homePage()->showProfileDlg();
    QTRY_VERIFY(profile->isVisible());
    GuestInfoWindow *guests = profile->guestPage();
    guests->orgTree()->addGroup(QStringLiteral("Visitors"));
    QPointer<GuestEditWindow> dialog;
    connect(guests, &GuestInfoWindow::editWindowOpened, this,
            [&](QWidget *opened) { dialog = qobject_cast<GuestEditWindow *>(opened); });
    guests->addButton()->click();
    QVERIFY(!dialog.isNull());
    dialog->nameEdit()->setText(QStringLiteral("Walker"));
    dialog->numberEdit()->setText(QStringLiteral("ID-202"));
    dialog->unitEdit()->setText(QStringLiteral("Acme"));
    dialog->onOrgPicked(QStringLiteral("Visitors"), OrganisationKey::make(0, 1));
    dialog->takePicButton()->click();
    VellixSimSmart smart = {};
    smart.personSeed = 202;
    smart.raw = 1;
    QVERIFY(VellixSim_injectSmart(kFaceCamera, 8000, 1, 151, &smart) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isFeatureReady(), 10000);
    dialog->saveButton()->click();
    QTRY_VERIFY(dialog.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(3), 202, 10000);
    QCOMPARE(simulatedFaceLibrary().size(), 1);
    // The dialog's own words: the face read, the person stored.
    QCOMPARE(boxes.texts, QStringList({QStringLiteral("Recognition Successfull!"), QStringLiteral("Add Successfull!")}));

    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("silent and refusing face library (903)"),
                          QStringLiteral("start not held up, no box, the next enrolled person reaches the library"),
                          QStringLiteral("903 silent 1, refused 1; longest stall after login %1 ms; boxes: %2")
                              .arg(startStall)
                              .arg(boxes.texts.join(QStringLiteral(", "))));
}

void SilentFaceLibraryTest::enrolledFeatureRefusedOrUnanswered_data()
{
    QTest::addColumn<int>("result");  // the 903 reply's outcome
    QTest::addColumn<int>("delayMs"); // < 0: no reply at all
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << -1 << 0 << "The face library refused the face: the person was not added!";
    QTest::newRow("no answer") << int(VELLIX_SIM_KEEP_RESULT) << -1
                               << "The face library did not answer: the person was not added!";
}

void SilentFaceLibraryTest::enrolledFeatureRefusedOrUnanswered()
{
    QFETCH(int, result);
    QFETCH(int, delayMs);
    QFETCH(QString, message);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kFaceCamera, folder.filePath("config.ini")));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("silent-face-enrolment").toUtf8());
    initWidgetResources();
    VellixSim_clearLog();
    // The wait is the client's own; shortened so the silent row does not idle for long.
    FaceFeatureAdd::setReplyTimeoutMs(1500);

    BoxAnswerer boxes;
    StallMeter stalls;
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    QPointer<GuestEditWindow> dialog = openFilledDialog(window, this, 202);
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isFeatureReady());
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Recognition Successfull!")});
    VellixSim_override(CMD_FACE_ADD, result, delayMs, 1);
    const int addsBefore = Faults::requestCount(CMD_FACE_ADD);
    // While the answer is awaited the dialog is busy: no second save, no close.
    bool busySeen = false;
    QObject busyProbe;
    QTimer::singleShot(delayMs < 0 ? 200 : 0, &busyProbe, [&] {
        busySeen = dialog && dialog->isAwaitingFaceLibrary() && !dialog->saveButton()->isEnabled()
                   && !dialog->closeButton()->isEnabled();
    });
    stalls.reset();
    dialog->saveButton()->click();
    QCOMPARE(Faults::requestCount(CMD_FACE_ADD), addsBefore + 1);
    QCOMPARE(boxes.texts.last(), message);
    QVERIFY(!boxes.texts.contains(QStringLiteral("Add Successfull!")));
    if (delayMs < 0)
        QVERIFY(busySeen);
    const qint64 waitStall = stalls.longestMs();
    QVERIFY2(waitStall < kFaceStallBoundMs, qPrintable(QString::number(waitStall)));

    // The form is kept for another try; nothing of the person stays stored.
    QCoreApplication::processEvents();
    QVERIFY(!dialog.isNull());
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isAwaitingFaceLibrary());
    QVERIFY(dialog->saveButton()->isEnabled());
    QVERIFY(dialog->closeButton()->isEnabled());
    QCOMPARE(dialog->nameEdit()->text(), QStringLiteral("Walker"));
    QVERIFY(dialog->isFeatureReady());
    QList<perinfo> persons;
    SqlVistorDatabase::instance()->getPersonRecord(persons);
    QCOMPARE(persons.size(), 0);
    QVERIFY(!QFile::exists(GuestEditWindow::photoFolder() + QStringLiteral("/1.jpg")));
    // A silent library may still have taken the feature: the person taken back,
    // the library is refilled from the store, so no id the next enrolment hands
    // out again still carries that face.
    QTRY_VERIFY_WITH_TIMEOUT(!simulatedFaceLibrary().contains(1), 5000);

    // The library answers again: the same form enrols the person.
    dialog->saveButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    QTRY_VERIFY(dialog.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(1), 202, 10000);
    persons.clear();
    SqlVistorDatabase::instance()->getPersonRecord(persons);
    QCOMPARE(persons.size(), 1);
    QCOMPARE(VisitorText::read(persons.first().name), QStringLiteral("Walker"));
    QVERIFY(QFile::exists(GuestEditWindow::photoFolder() + QStringLiteral("/1.jpg")));

    FaceFeatureAdd::setReplyTimeoutMs(FaceFeatureAdd::kReplyTimeoutMs);
    tearDownSession(session);
    releaseStores();
    Faults::recordFigures(QStringLiteral("face of an enrolled person %1 (903)").arg(QTest::currentDataTag()),
                          QStringLiteral("no \"Add Successfull!\", a message, form kept, nothing stored; next save enrols"),
                          QStringLiteral("longest stall while waiting %1 ms; boxes: %2")
                              .arg(waitStall)
                              .arg(boxes.texts.join(QStringLiteral(", "))));
}

// A library may answer the post non-zero yet take the feature and reply: the
// reply decides, and the feature block it hands back is freed once.
void SilentFaceLibraryTest::enrolledFeatureTakenDespiteItsPostResult()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kFaceCamera, folder.filePath("config.ini")));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("face-post-result").toUtf8());
    initWidgetResources();
    VellixSim_clearLog();

    BoxAnswerer boxes;
    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QPointer<GuestEditWindow> dialog = openFilledDialog(session.mainWindow(), this, 303);
    QVERIFY(!dialog.isNull());
    QTRY_COMPARE(boxes.texts, QStringList{QStringLiteral("Recognition Successfull!")});

    VellixSim_postResult(CMD_FACE_ADD, 1, 1);
    dialog->saveButton()->click();
    QCOMPARE(boxes.texts.last(), QStringLiteral("Add Successfull!"));
    QTRY_VERIFY(dialog.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(1), 303, 10000);
    QList<perinfo> persons;
    SqlVistorDatabase::instance()->getPersonRecord(persons);
    QCOMPARE(persons.size(), 1);

    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(SilentFaceLibraryTest)
#include "tst_silent_face_library.moc"
