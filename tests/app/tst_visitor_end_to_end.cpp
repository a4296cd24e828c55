// The running client with the person library and the visitor desk: the stored
// persons reach the simulated face library at start, the operator opens
// "Profile" from the home page, adds an organisation and enrols a person and a
// blacklisted one from face captures of the simulated camera; at the desk the
// enrolled person walks in and is let through, the blacklisted one is refused.
// A blacklisted person matched while the operator fills in a manual release is
// asked about at its "Ok": a No keeps the form and the door shut, a Yes opens
// the door once, with a pass that names her. The match panel shows its
// captions whole and its values beside them at the sizes the client opens with.

#include "app_fixture.h"

#include "MatchPanelWords.h"
#include "ModalBoxWatch.h"
#include "TestDataFolder.h"
#include "VisitorDeskHand.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "shell/HomeWidget.h"
#include "shell/ContentWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "visitor/AccessOperatorWidget.h"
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
#include "widgets/PushButton.h"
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

const char *const kDeskCamera = "192.168.1.20";
// The faces of Alice and of the blacklisted Mallory, as the simulated camera sees them.
const int kAliceFace = 101;
const int kMalloryFace = 303;

// The switches of the door outputs the simulator saw: output, value.
using DoorSwitches = QList<QPair<int, int>>;
const DoorSwitches kDoorPulse{{0, 1}, {0, 0}};

DoorSwitches outputHistory()
{
    const int size = VellixSim_outputHistory(nullptr, 0);
    QByteArray text(size + 1, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    text.truncate(size);
    DoorSwitches switches;
    for (const QJsonValue &entry : QJsonDocument::fromJson(text).array())
        switches.append({entry.toObject().value("output").toInt(), entry.toObject().value("value").toInt()});
    return switches;
}

bool injectFace(int seed)
{
    VellixSimSmart smart = {};
    smart.personSeed = seed;
    smart.raw = 1;
    return VellixSim_injectSmart(kDeskCamera, 8000, 1, 151, &smart) >= 1;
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

// A person stored by an earlier run, with the face of that seed.
perinfo enrolledFace(int personId, const QString &name, int org, int seed)
{
    perinfo person;
    person.personId = personId;
    VisitorText::write(person.name, name);
    person.org = org;
    person.type = 1;
    giveSimulatedFace(person, seed);
    return person;
}

} // namespace

class VisitorEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void enrolSimulatedPersonsAndAdmitAtDesk();
    void blacklistedShownDuringReleaseIsAskedAtOk_data();
    void blacklistedShownDuringReleaseIsAskedAtOk();
    void matchPanelShowsWholeWordsInTheClient_data();
    void matchPanelShowsWholeWordsInTheClient();
};

void VisitorEndToEndTest::enrolSimulatedPersonsAndAdmitAtDesk()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kDeskCamera, folder.filePath("config.ini")));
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
    QTRY_COMPARE_WITH_TIMEOUT(outputHistory().mid(switchesBefore), kDoorPulse, 10000);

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

void VisitorEndToEndTest::blacklistedShownDuringReleaseIsAskedAtOk_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("verdict");
    // The rows and the door's switches the result on show left.
    QTest::addColumn<QStringList>("visitsShown");
    QTest::addColumn<DoorSwitches>("doorShown");
    QTest::newRow("Alice on show at opening")
        << kAliceFace << true << "Audit through, please release!" << QStringList{"Alice"} << kDoorPulse;
    QTest::newRow("a stranger on show at opening")
        << 404 << false << "No pass,please manually release!" << QStringList{} << DoorSwitches{};
}

void VisitorEndToEndTest::blacklistedShownDuringReleaseIsAskedAtOk()
{
    QFETCH(int, face);
    QFETCH(bool, known);
    QFETCH(QString, verdict);
    QFETCH(QStringList, visitsShown);
    QFETCH(DoorSwitches, doorShown);

    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kDeskCamera, folder.filePath("config.ini"), true));
    {
        SqlVistorDatabase earlier;
        QCOMPARE(earlier.addPersonInfo(enrolledFace(1, QStringLiteral("Alice"), 1, kAliceFace), 128), 0);
        QCOMPARE(earlier.addPersonInfo(enrolledFace(2, QStringLiteral("Mallory"), -1, kMalloryFace), 128), 0);
    }
    const QString visitsFile = folder.filePath(QString::fromLatin1(SqlVistorDatabase::kFileName));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("visitor-door-rule").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary(), (QMap<int, int>{{1, kAliceFace}, {2, kMalloryFace}}), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1
                                 && CCommon::Instance()->getDeviceStatus(2) == 1,
                             20000);
    const DoorSwitches doorAtStart = outputHistory();

    // The home page's "Visitors" tile opens the desk.
    auto *desk = qobject_cast<VisitorSystemWidget *>(window->workArea(TitleWidget::VistorSys).widget);
    QVERIFY(desk);
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::VisitorsTile)->pictureButton(),
                      Qt::LeftButton);
    QCOMPARE(window->stackedPages()->currentWidget(), desk);
    VisitorRegisterWidget *registration = desk->registerPage();
    MatchResultWidget *panel = registration->matchResult();
    AccessOperatorWidget *operatorPanel = registration->operatorPanel();
    QTRY_VERIFY(operatorPanel->releaseButton()->isVisible());

    // The face on show when the operator opens the release form.
    if (!known)
        VellixSim_setNextMatch(0, nullptr, nullptr);
    QVERIFY(injectFace(face));
    QTRY_COMPARE_WITH_TIMEOUT(panel->statusText(), verdict, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(outputHistory().mid(doorAtStart.size()), doorShown, 10000);
    QList<StoredVisit> visits = visitsInFile(visitsFile);
    QStringList names;
    for (const StoredVisit &visit : visits)
        names << visit.name;
    QCOMPARE(names, visitsShown);
    const DoorSwitches doorAtOpening = outputHistory();

    fillReleaseForm(operatorPanel, AccessRegisterWidget::ArtificialCognition);
    AccessRegisterWidget *form = operatorPanel->registerForm();
    const QString memo = form->memoEdit()->toPlainText();
    QVERIFY(!memo.isEmpty());

    // Mallory walks in while the form is open: shown, recorded, kept out.
    QTRY_VERIFY_WITH_TIMEOUT(!registration->isMatching(), 5000);
    QTRY_VERIFY(registration->gate().mayStart());
    QVERIFY(injectFace(kMalloryFace));
    QTRY_COMPARE_WITH_TIMEOUT(panel->statusText(), QStringLiteral("BLACK!"), 10000);
    QCOMPARE(panel->personInfo()->nameValue->text(), QStringLiteral("Mallory"));
    visits = visitsInFile(visitsFile);
    QCOMPARE(visits.size(), visitsShown.size() + 1);
    QCOMPARE(visits.last().name, QStringLiteral("Mallory"));
    QCOMPARE(visits.last().passReason, int(VisitorMatch::Blacklisted));

    // The operator answers No to the first question and Yes to the next, with the mouse.
    QStringList asked;
    const ModalBoxWatch hand([&](YMessageBox *box) {
        if (box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        asked << box->text();
        const QString answer = asked.size() == 1 ? QStringLiteral("No") : QStringLiteral("Yes");
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == answer) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const QString question = QStringLiteral("Mallory is on the blacklist. Open the door anyway?");

    // No: no pass, no door, and the form keeps what was typed.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(asked, QStringList{question});
    QVERIFY(form->isVisible());
    QCOMPARE(form->reasonBox()->currentIndex(), int(AccessRegisterWidget::ArtificialCognition));
    QCOMPARE(form->memoEdit()->toPlainText(), memo);
    QCOMPARE(visitsInFile(visitsFile).size(), visitsShown.size() + 1);
    QCOMPARE(panel->statusText(), QStringLiteral("BLACK!"));

    // Ok again, and Yes: the door pulses once, after the pass of Mallory is stored.
    QTest::mouseClick(form->okButton(), Qt::LeftButton);
    QCOMPARE(asked, (QStringList{question, question}));
    QTRY_COMPARE_WITH_TIMEOUT(outputHistory().mid(doorAtOpening.size()), kDoorPulse, 10000);
    QVERIFY(!form->isVisible());
    visits = visitsInFile(visitsFile);
    QCOMPARE(visits.size(), visitsShown.size() + 2);
    QCOMPARE(visits.last().personId, 2);
    QCOMPARE(visits.last().name, QStringLiteral("Mallory"));
    QCOMPARE(visits.last().passReason, int(VisitorMatch::ManualRelease));
    QCOMPARE(visits.last().memo, memo);

    tearDownSession(session);
    releaseStores();
}

void VisitorEndToEndTest::matchPanelShowsWholeWordsInTheClient_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("1220 x 768, as the visitor layout opens") << QSize(1220, 768);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
}

// The person matched at the desk, read as drawn in the running client (its
// style sheet, its frame): every caption whole with its colon, no value drawn
// over a caption, a value that does not fit ends with "…" and is whole in its tip.
void VisitorEndToEndTest::matchPanelShowsWholeWordsInTheClient()
{
    QFETCH(QSize, windowSize);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(setUpFaceCameraSite(kDeskCamera, folder.filePath("config.ini")));
    const QString name = QStringLiteral("Mallory Blackwood-Fairweather");
    const QString company = QStringLiteral("Talvex Ltd, security and visitor services");
    {
        SqlVistorDatabase earlier;
        perinfo person = enrolledFace(1, name, 1, kAliceFace);
        person.sex = 1;
        VisitorText::write(person.company, company);
        QCOMPARE(earlier.addPersonInfo(person, 128), 0);
    }
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("visitor-panel-words").toUtf8());
    initWidgetResources();

    ClientSession session;
    QVERIFY(logInAsAdmin(session));
    MainWindow *window = session.mainWindow();
    window->resize(windowSize);
    QTRY_COMPARE_WITH_TIMEOUT(simulatedFaceLibrary().value(1), kAliceFace, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    auto *desk = qobject_cast<VisitorSystemWidget *>(window->workArea(TitleWidget::VistorSys).widget);
    QVERIFY(desk);
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::VisitorsTile)->pictureButton(),
                      Qt::LeftButton);
    QCOMPARE(window->stackedPages()->currentWidget(), desk);
    MatchResultWidget *panel = desk->registerPage()->matchResult();
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(injectFace(kAliceFace));
    PersonalInfoWidget *details = panel->personInfo();
    QTRY_COMPARE_WITH_TIMEOUT(details->nameValue->fullText(), name, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(window->size(), windowSize);

    const QStringList faults = matchPanelWordFaults(panel, name, QStringLiteral("Female"), QStringLiteral("ID"), company);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // The short words whole, and of a long name more than its first letters.
    QCOMPARE(details->sexValue->text(), QStringLiteral("Female"));
    QCOMPARE(details->typeValue->text(), QStringLiteral("ID"));
    QVERIFY2(details->nameValue->text().startsWith(QStringLiteral("Mallory Black")),
             qPrintable(details->nameValue->text()));

    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(VisitorEndToEndTest)
#include "tst_visitor_end_to_end.moc"
