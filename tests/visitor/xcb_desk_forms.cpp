// On a real X server (run under xvfb-run with the xcb platform): the desk's
// release form and refusal dialog closed the way a window manager closes a
// window (its title bar's close, Alt+F4). That decides nothing, as Cancel, and
// the next opening, about whoever is on show then, starts empty.

#include "visitor_fixture.h"
#include "xcb_pointer_fixture.h"
#include "xcb_windows_fixture.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorRegisterWidget.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

namespace {

int storedVisits()
{
    QSqlQuery query(SqlVistorDatabase::instance()->database());
    if (!query.exec(QStringLiteral("select count(*) from vistorInfoTable")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

int doorOpenings(VisitorFixture &fixture)
{
    fixture.simulator().settle();
    int openings = 0;
    for (const QJsonValue &output : VisitorSim::outputHistory())
        openings += output.toObject().value(QStringLiteral("value")).toInt() == 1;
    return openings;
}

} // namespace

class DeskFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { SqlVistorDatabase::release(); }
    void closedFormDecidesNothingAndReopensEmpty_data();
    void closedFormDecidesNothingAndReopensEmpty();
};

void DeskFormsTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

void DeskFormsTest::closedFormDecidesNothingAndReopensEmpty_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("release form, Artificial cognition") << "release";
    QTest::newRow("release form, Foreign visitor") << "foreign";
    QTest::newRow("refusal dialog") << "refusal";
}

void DeskFormsTest::closedFormDecidesNothingAndReopensEmpty()
{
    QFETCH(QString, form);
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    VisitorFixture fixture;
    fixture.loginSite();
    fixture.addDoorRecorder();
    QSettings(QStringLiteral("config.ini"), QSettings::IniFormat).setValue("system/syslayout", 1);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(2, QStringLiteral("Mallory"), -1), 4), 0);
    VisitorRegisterWidget page;
    page.setGeometry(20, 20, 1200, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // Mallory at the camera, matched by the simulated library.
    const int mallory = 2;
    const int similarity = 95;
    VellixSim_setNextMatch(1, &mallory, &similarity);
    QVERIFY(fixture.injectCapture({101, true, true, 151}));
    QCOMPARE(page.captureCount(), 1);
    fixture.simulator().settle();
    QTRY_COMPARE(page.matchResult()->statusText(), QStringLiteral("BLACK!"));
    const int visits = storedVisits();
    QCOMPARE(visits, 1);

    AccessOperatorWidget *panel = page.operatorPanel();
    AccessRegisterWidget *releaseForm = panel->registerForm();
    RefuseAccessWidget *refusal = panel->refuseDialog();
    const bool refusing = form == QLatin1String("refusal");
    QPushButton *opener = refusing ? panel->refuseButton() : panel->releaseButton();
    QWidget *window = refusing ? static_cast<QWidget *>(refusal) : releaseForm;
    QVERIFY(pointer.click(opener, opener->rect().center()));
    QTRY_VERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (refusing) {
        QTest::keyClicks(refusal->reasonEdit(), QStringLiteral("no appointment"));
    } else if (form == QLatin1String("foreign")) {
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClicks(releaseForm->visitorEdit(), QStringLiteral("Walk-in"));
    } else {
        QTest::keyClick(releaseForm->reasonBox(), Qt::Key_Down);
        QTest::keyClicks(releaseForm->memoEdit(), QStringLiteral("known face"));
    }

    BoxAnswerer boxes(QStringLiteral("Yes"));
    QVERIFY(XcbWindows::askToClose(XcbWindows::Window(window->winId())));
    QTRY_VERIFY(!window->isVisible());
    // Nothing decided: Mallory is still on show, nothing stored, the door shut.
    QCOMPARE(page.matchResult()->statusText(), QStringLiteral("BLACK!"));
    QVERIFY(page.personOnShow());
    QCOMPARE(storedVisits(), visits);
    QCOMPARE(doorOpenings(fixture), 0);
    QVERIFY(boxes.texts.isEmpty());

    // Opened again, nothing of the closed one is left to be released or refused.
    QVERIFY(pointer.click(opener, opener->rect().center()));
    QTRY_VERIFY(window->isVisible());
    if (refusing) {
        QVERIFY(refusal->reasonEdit()->toPlainText().isEmpty());
        QVERIFY(pointer.click(refusal->cancelButton(), refusal->cancelButton()->rect().center()));
    } else {
        QCOMPARE(releaseForm->reasonBox()->currentIndex(), int(AccessRegisterWidget::NoReason));
        QVERIFY(releaseForm->memoEdit()->toPlainText().isEmpty());
        QVERIFY(releaseForm->visitorEdit()->text().isEmpty());
        QVERIFY(pointer.click(releaseForm->cancelButton(), releaseForm->cancelButton()->rect().center()));
    }
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(storedVisits(), visits);
    QCOMPARE(doorOpenings(fixture), 0);
}

QTEST_MAIN(DeskFormsTest)
#include "xcb_desk_forms.moc"
