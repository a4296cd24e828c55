// The face library of the logic library, fed one feature per stored person at
// start and one per person enrolled later: a feature that gets no answer, or
// is refused, holds nothing up. The client starts, stays responsive and leaves
// no message box waiting, and the next person enrolled reaches the library.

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
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kFaceCamera = "192.168.1.20";
constexpr qint64 kFaceStallBoundMs = 1000;

void configureFaceSite()
{
    const QByteArray site = QByteArray("{\"seed\":5,\"clock\":{\"mode\":\"realtime\"},\"devices\":[{\"address\":\"")
                            + kFaceCamera
                            + "\",\"port\":8000,\"user\":\"admin\",\"password\":\"907385\",\"serial\":\"SIM-IPC-0020\","
                              "\"style\":1,\"channels\":1,\"online\":true,\"faceCapture\":true}]}";
    QCOMPARE(VellixSim_configure(site.constData()), 0);
}

void storeFaceCamera()
{
    SourceDatabase store;
    QVERIFY(store.connectSqlite());
    QVERIFY(store.createTable());
    DEVICE device;
    device.deviceId = 1;
    device.name = QStringLiteral("gate camera");
    device.ip = QString::fromLatin1(kFaceCamera);
    device.port = 8000;
    device.user = QStringLiteral("admin");
    device.passwd = QStringLiteral("907385");
    device.addingMode = QStringLiteral("1");
    device.style = QStringLiteral("1");
    device.manufactory = 1;
    QVERIFY(store.addDevice(device));
    store.disconnectSqlite();
}

// Person id -> seed of the simulated face library.
QMap<int, int> simulatedFaces()
{
    const int size = VellixSim_faceLibrary(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_faceLibrary(text.data(), text.size());
    text.truncate(size);
    QMap<int, int> persons;
    for (const QJsonValue &entry : QJsonDocument::fromJson(text).array())
        persons.insert(entry.toObject().value("person").toInt(), entry.toObject().value("seed").toInt());
    return persons;
}

} // namespace

class SilentFaceLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void featureWithoutAnswerOrRefused();
};

void SilentFaceLibraryTest::featureWithoutAnswerOrRefused()
{
    TestDataFolder folder;
    seedDataFolder();
    configureFaceSite();
    storeFaceCamera();
    {
        QSettings config(folder.filePath("config.ini"), QSettings::IniFormat);
        config.setValue("system/enablesmart", 1);
        config.setValue("system/syslayout", 1);
    }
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
    session.setRestartLauncher([] { return true; });
    ClientSession::prepareApplication(*qApp);
    QVERIFY(session.claimInstance());
    LoginTyper typer(QStringLiteral("admin"), QStringLiteral("first-secret"));
    QVERIFY(session.login());
    MainWindow *window = session.mainWindow();
    stalls.reset();
    QTRY_VERIFY_WITH_TIMEOUT(Faults::requestCount(CMD_FACE_ADD) >= 2, 10000);
    QVERIFY(VellixSim_waitIdle(5000) == 1);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QCOMPARE(simulatedFaces().keys(), QList<int>());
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
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaces().value(3), 202, 10000);
    QCOMPARE(simulatedFaces().size(), 1);
    // The dialog's own words: the face read, the person stored.
    QCOMPARE(boxes.texts, QStringList({QStringLiteral("Recognition Successfull!"), QStringLiteral("Add Successfull!")}));

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
    Faults::recordFigures(QStringLiteral("silent and refusing face library (903)"),
                          QStringLiteral("start not held up, no box, the next enrolled person reaches the library"),
                          QStringLiteral("903 silent 1, refused 1; longest stall after login %1 ms; boxes: %2")
                              .arg(startStall)
                              .arg(boxes.texts.join(QStringLiteral(", "))));
}

QTEST_MAIN(SilentFaceLibraryTest)
#include "tst_silent_face_library.moc"
