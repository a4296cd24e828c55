// The running client with the person library and the visitor desk: the stored
// persons reach the simulated face library at start, the operator opens
// "Profile" from the home page, adds an organisation and enrols a person and a
// blacklisted one from face captures of the simulated camera; at the desk the
// enrolled person walks in and is let through, the blacklisted one is refused.

#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/BlackGuestWindow.h"
#include "visitor/ProFileWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "visitor/VisitorSystemWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

namespace {

const char *const kCamera = "192.168.1.20";

QList<QPair<int, int>> outputHistory()
{
    const int size = VellixSim_outputHistory(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    text.truncate(size);
    QList<QPair<int, int>> switches;
    for (const QJsonValue &entry : QJsonDocument::fromJson(text).array())
        switches.append({entry.toObject().value("output").toInt(), entry.toObject().value("value").toInt()});
    return switches;
}

bool injectFace(int seed)
{
    VellixSimSmart smart = {};
    smart.personSeed = seed;
    smart.raw = 1;
    return VellixSim_injectSmart(kCamera, 8000, 1, 151, &smart) >= 1;
}

// Enrols one person through a dialog of the person library from a capture of the face.
bool enrol(GuestEditWindow *dialog, const QString &name, int seed, bool pickOrganisation)
{
    if (!dialog)
        return false;
    dialog->nameEdit()->setText(name);
    dialog->numberEdit()->setText(QStringLiteral("ID-%1").arg(seed));
    dialog->unitEdit()->setText(QStringLiteral("Acme"));
    if (pickOrganisation)
        dialog->onOrgPicked(QStringLiteral("Visitors"), OrganisationKey::make(0, 1));
    dialog->takePicButton()->click();
    if (!injectFace(seed))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!dialog->isFeatureReady() && waited.elapsed() < 10000)
        QTest::qWait(20);
    if (!dialog->isFeatureReady())
        return false;
    QPointer<GuestEditWindow> watched = dialog;
    dialog->saveButton()->click();
    return QTest::qWaitFor([&] { return watched.isNull(); }, 5000);
}

} // namespace

class VisitorEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void enrolSimulatedPersonsAndAdmitAtDesk();
};

void VisitorEndToEndTest::enrolSimulatedPersonsAndAdmitAtDesk()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kCamera, folder.filePath("config.ini")));
    {
        // A person enrolled in an earlier run.
        SqlVistorDatabase earlier;
        perinfo person;
        person.personId = 1;
        VisitorText::write(person.name, QStringLiteral("Earlier"));
        person.sex = 0;
        person.org = 1;
        person.type = 1;
        person.characterCode[0] = 9;
        QCOMPARE(earlier.addPersonInfo(person, 128), 0);
    }
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("visitor-end-to-end").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(simulatedFaceLibrary().contains(1), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);

    // The home page's "Profile" tile opens the person library.
    auto *profile = qobject_cast<ProFileWidget *>(window->workArea(TitleWidget::Profile).widget);
    QVERIFY(profile);
    emit window->homePage()->showProfileDlg();
    QCOMPARE(window->stackedPages()->currentWidget(), profile);
    QTRY_VERIFY(profile->isVisible());

    GuestInfoWindow *guests = profile->guestPage();
    guests->orgTree()->addGroup(QStringLiteral("Visitors"));
    QPointer<GuestEditWindow> dialog;
    connect(guests, &GuestInfoWindow::editWindowOpened, this,
            [&](QWidget *opened) { dialog = qobject_cast<GuestEditWindow *>(opened); });
    guests->addButton()->click();
    QVERIFY(!dialog.isNull());
    // The simulated camera sees the person's face.
    BoxAnswerer answerer;
    QVERIFY(enrol(dialog, QStringLiteral("Walker"), 202, true));

    perinfo stored;
    QVERIFY(SqlVistorDatabase::instance()->getPersonInfoById(stored, 2));
    QCOMPARE(VisitorText::read(stored.name), QStringLiteral("Walker"));
    QCOMPARE(stored.org, 1);
    QVERIFY(!QImage(folder.filePath("facedb/2.jpg")).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(2), 202, 10000);

    // A blacklisted person, enrolled from the "Black" page.
    QPointer<GuestEditWindow> black;
    connect(profile->blackPage(), &BlackGuestWindow::editWindowOpened, this,
            [&](QWidget *opened) { black = qobject_cast<GuestEditWindow *>(opened); });
    profile->blackPage()->addButton()->click();
    QVERIFY(enrol(black, QStringLiteral("Mallory"), 303, false));
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(3), 303, 10000);

    // The desk: the enrolled person walks in and is let through.
    auto *desk = qobject_cast<VisitorSystemWidget *>(window->workArea(TitleWidget::VistorSys).widget);
    QVERIFY(desk);
    emit window->homePage()->showVistorDlg();
    QCOMPARE(window->stackedPages()->currentWidget(), desk);
    VisitorRegisterWidget *registration = desk->registerPage();
    const int switchesBefore = outputHistory().size();
    QVERIFY(injectFace(202));
    QTRY_COMPARE_WITH_TIMEOUT(registration->matchResult()->statusText(),
                              QStringLiteral("Audit through, please release!"), 10000);
    QCOMPARE(registration->matchResult()->personInfo()->nameValue->text(), QStringLiteral("Walker"));
    QTRY_COMPARE_WITH_TIMEOUT(outputHistory().mid(switchesBefore), (QList<QPair<int, int>>{{0, 1}, {0, 0}}), 10000);

    // The blacklisted one is shown, recorded and kept out.
    QTRY_VERIFY_WITH_TIMEOUT(!registration->isMatching(), 5000);
    // Extractions are spaced: the next capture is matched once the gate lets one start.
    QTRY_VERIFY(registration->gate().mayStart());
    QVERIFY(injectFace(303));
    QTRY_COMPARE_WITH_TIMEOUT(registration->matchResult()->statusText(), QStringLiteral("BLACK!"), 10000);
    QCOMPARE(outputHistory().size(), switchesBefore + 2);
    QList<VistorDBInfo> visits;
    SqlVistorDatabase::instance()->getVistorRecordPage(VistorDBInfo(), 0, 10, visits);
    QCOMPARE(visits.size(), 2);
    QCOMPARE(visits[0].passReason, int(VisitorMatch::Blacklisted));
    QCOMPARE(VisitorText::read(visits[0].name), QStringLiteral("Mallory"));
    QCOMPARE(visits[1].passReason, int(VisitorMatch::AutoRecognition));
    QCOMPARE(VisitorText::read(visits[1].name), QStringLiteral("Walker"));

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!SqlVistorDatabase::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

QTEST_MAIN(VisitorEndToEndTest)
#include "tst_visitor_end_to_end.moc"
