// Matches the door stayed shut for at the visitor desk: a match of anyone
// while an open form has seen a blacklisted person, while a refusal is
// entered, or while the door's device is offline or drops the switch-on
// leaves the door shut, its row and the panel say so, and the desk's line
// tells whom it held, for each cause how many times, in words that stay true
// once the cause has passed.


#include "desk_fixture.h"
#include "text_fit_fixture.h"

#include "MatchPanelWords.h"
#include "VisitorDeskHand.h"
#include "workbook_fixture.h"

#include "core/LogicBuffer.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/WidgetSetup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <memory>

class TestDeskHeldMatches : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SqlVistorDatabase::release(); }
    void heldMatchReadsAsKeptShut_data();
    void heldMatchReadsAsKeptShut();
    void heldMatchesToldInTheOpenForm_data();
    void heldMatchesToldInTheOpenForm();
    void eachCauseKeepsItsCount();
    void heldLineKeepsTheLatestPersons();
    void heldLinesLeaveThePanelWhole_data();
    void heldLinesLeaveThePanelWhole();
    void refusalHoldsTheDoorUntilItCloses_data();
    void refusalHoldsTheDoorUntilItCloses();
};

void TestDeskHeldMatches::heldMatchReadsAsKeptShut_data()
{
    QTest::addColumn<int>("shown"); // when the form or dialog opened
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("toldAfterFour");
    using namespace DeskTexts;
    QTest::newRow("Mallory on show, release form open") << 2 << "release" << aliceHeld << aliceHeldFor({{byForm, 4}});
    QTest::newRow("Alice on show, refusal being entered")
        << 1 << "refuse" << aliceHeldByRefusal << aliceHeldFor({{byRefusal, 4}});
    // The recorder's loss also ends the link that carried Alice's first
    // switch-on: that door may not have opened, and the line says so too.
    QTest::newRow("Alice on show, recorder offline")
        << 1 << "offline" << aliceHeldOffline + '\n' + aliceLinkLost << aliceHeldFor({{byOffline, 4}}) + '\n' + aliceLinkLost;
    // The recorder went offline as it dropped the first switch-on: two causes, each with its count.
    QTest::newRow("Alice on show, recorder drops the switch-on")
        << 1 << "dropped" << aliceHeldFor({{bySwitchOnDropped, 1}}) + '\n' + aliceLinkLost
        << aliceHeldFor({{bySwitchOnDropped, 1}, {byOffline, 3}}) + '\n' + aliceLinkLost;
}

// Alice matched while an open form keeps the door shut: the operator is told,
// the panel shows no pass, and her row says the door stayed shut wherever it
// is read: Access record, its type filter and the export.
void TestDeskHeldMatches::heldMatchReadsAsKeptShut()
{
    QFETCH(int, shown);
    QFETCH(QString, action);
    QFETCH(QString, told);
    QFETCH(QString, toldAfterFour);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {shown}, {95});
    const int openings = doorOpenings(fixture).size();
    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = action == QLatin1String("refuse");
    if (refusal)
        openRefusal(panel);
    else if (action == QLatin1String("release"))
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    else if (action == QLatin1String("offline"))
        QVERIFY(setRecorderOnline(fixture, false));
    else
        desk.dropRecorderAtSwitchOn();
    if (QTest::currentTestFailed())
        return;

    // Told once, on the desk's line, however often she comes: nothing modal
    // between the operator and her form.
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(desk.heldLine(), told);
    for (int again = 0; again < 3; ++again)
        showFace(fixture, desk, {1}, {95});
    // Each cause that turned her back, and how often it did.
    QCOMPARE(desk.heldLine(), toldAfterFour);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(doorOpenings(fixture).size(), openings);
    QCOMPARE(desk.page->matchResult()->statusText(), DeskTexts::keptShut);
    QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.size(), 1 + 4);
    for (int held = 1; held <= 4; ++held) {
        QCOMPARE(rows.at(rows.size() - held).personId, 1);
        QCOMPARE(rows.at(rows.size() - held).passReason, int(VisitorMatch::DoorHeld));
    }
    if (refusal) {
        // The refusal still names Alice, and opens nothing.
        QVERIFY(panel->refuseDialog()->isVisible());
        QTest::mouseClick(panel->refuseDialog()->okButton(), Qt::LeftButton);
        rows = visitsInFile(fixture);
        QCOMPARE(rows.last().name, QStringLiteral("Alice"));
        QCOMPARE(rows.last().passReason, int(VisitorMatch::Refused));
        QCOMPARE(rows.last().memo, QStringLiteral("no appointment"));
        QCOMPARE(doorOpenings(fixture).size(), openings);
    }

    VisitorLogingQueryWidget records;
    records.resize(1200, 600);
    records.show();
    QVERIFY(QTest::qWaitForWindowExposed(&records));
    // Only the match that opened the door reads as a pass: Alice's first, when
    // she was on show, unless the recorder's link was lost since.
    const bool lost = action == QLatin1String("offline") || action == QLatin1String("dropped");
    const QList<QStringList> passed =
        shown == 1 && !lost ? QList<QStringList>{{"Alice", "AutoRecog"}} : QList<QStringList>{};
    QCOMPARE(accessRecord(records, VisitorMatch::AutoRecognition, QStringLiteral("Alice")), passed);
    QList<QStringList> keptShut;
    for (int held = 0; held < 4; ++held)
        keptShut << QStringList{"Alice", "Door kept shut"};
    QCOMPARE(accessRecord(records, VisitorMatch::DoorHeld), keptShut);
    QCOMPARE(exportedRows(records, QDir::current().filePath(QStringLiteral("held.xlsx"))), keptShut);
}

void TestDeskHeldMatches::heldMatchesToldInTheOpenForm_data()
{
    QTest::addColumn<QSize>("pageSize");
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("shown"); // when the form opened
    QTest::addColumn<QString>("why"); // the cause the desk's line gives
    // The room the page gets in the client's window at 1220 x 768 and 1024 x 768.
    const QList<QPair<const char *, QSize>> sizes{{"1220 x 768", QSize(1200, 593)}, {"1024 x 768", QSize(1004, 593)}};
    for (const auto &size : sizes) {
        QTest::addRow("%s, release form open over Mallory", size.first)
            << size.second << "release" << 2 << DeskTexts::byForm;
        QTest::addRow("%s, refusal of Alice being entered", size.first)
            << size.second << "refuse" << 1 << DeskTexts::byRefusal;
    }
}

// Matches held while the operator types in a form are told in that form too,
// as the desk's line tells them and as they come: under its buttons, clear of
// every box and button, while the keyboard stays in the box she types in.
void TestDeskHeldMatches::heldMatchesToldInTheOpenForm()
{
    QFETCH(QSize, pageSize);
    QFETCH(QString, form);
    QFETCH(int, shown);
    QFETCH(QString, why);
    ClientLook look;
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    desk.page->resize(pageSize);
    showFace(fixture, desk, {shown}, {95});
    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    const bool refusal = form == QLatin1String("refuse");
    QWidget *window = nullptr;
    QLabel *line = nullptr;
    QWidget *typing = nullptr;
    if (refusal) {
        openRefusal(panel);
        window = panel->refuseDialog();
        line = panel->refuseDialog()->heldLine();
        typing = panel->refuseDialog()->reasonEdit();
    } else {
        fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
        window = panel->registerForm();
        line = panel->registerForm()->heldLine();
        typing = panel->registerForm()->memoEdit();
        // From the pass reason into the memo, as she goes on typing there.
        QTest::mouseClick(typing, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(QApplication::focusWidget(), typing);
    const QSize ownSize = window->size();
    const QPoint placed = window->pos();
    QVERIFY(!line->isVisibleTo(window));

    const QString alice = DeskTexts::aliceHeldFor({{why, 1}});
    const QString aliceTwice = DeskTexts::aliceHeldFor({{why, 2}});
    const QString chinese = DeskTexts::heldFor(QString::fromUtf8("张三丰李四王五赵"), {{why, 1}});
    const QList<QPair<int, QString>> matches{{1, alice},
                                             {1, aliceTwice},
                                             {3, aliceTwice + QStringLiteral("\n") + chinese},
                                             {1, chinese + QStringLiteral("\n") + DeskTexts::aliceHeldFor({{why, 3}})}};
    for (const auto &match : matches) {
        showFace(fixture, desk, {match.first}, {95});
        QCoreApplication::processEvents();
        const QString told = match.second;
        QCOMPARE(desk.heldLine(), told);
        QVERIFY(line->isVisibleTo(window));
        QCOMPARE(line->text(), told);
        QCOMPARE(line->textFormat(), Qt::PlainText);
        // Inside the form, wholly drawn, over nothing and under nothing.
        const QRect where = line->geometry();
        QVERIFY(window->rect().contains(where));
        QVERIFY(where.height() >= line->heightForWidth(where.width()));
        QCOMPARE(window->childAt(where.center()), static_cast<QWidget *>(line));
        for (QWidget *control : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->isVisibleTo(window) && control->focusPolicy() != Qt::NoFocus)
                QVERIFY2(!control->geometry().intersects(where), qPrintable(control->metaObject()->className()));
        }
        // The form grew down for the words: nothing she works with moved.
        QCOMPARE(window->pos(), placed);
        QCOMPARE(window->width(), ownSize.width());
        // The keyboard stays in her box: what she types goes on there.
        QVERIFY(window->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), typing);
    }
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(", still typing"));
    QVERIFY(qobject_cast<QTextEdit *>(typing)->toPlainText().endsWith(QStringLiteral(", still typing")));
    QCOMPARE(boxes.texts, QStringList{});

    // Given up and opened again: the line reads as the desk's does now.
    QTest::keyClick(typing, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QTest::mouseClick(refusal ? panel->refuseButton() : panel->releaseButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(line->text(), desk.heldLine());
    QVERIFY(line->isVisibleTo(window));
    QVERIFY(window->rect().contains(line->geometry()));
    if (!refusal) {
        QTest::keyClick(window, Qt::Key_Escape);
        return;
    }
    // Alice, on show, refused: she leaves the line, and the dialog opens again
    // with the one still waiting, as short as that needs.
    const int grown = window->height();
    QTest::keyClicks(typing, QStringLiteral("no appointment"));
    QTest::mouseClick(panel->refuseDialog()->okButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(desk.heldLine(), chinese);
    QTest::mouseClick(panel->refuseButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(line->text(), chinese);
    QVERIFY(window->rect().contains(line->geometry()));
    QVERIFY(window->height() < grown);
    QTest::keyClick(window, Qt::Key_Escape);
}

// Alice held twice while a form that saw Mallory was open, twice while a
// refusal was entered and once while the recorder was offline: the line
// names each cause with its own count, and reads the same once the form,
// the refusal and the outage are over, in the desk and in the next form.
void TestDeskHeldMatches::eachCauseKeepsItsCount()
{
    using namespace DeskTexts;
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    BoxAnswerer boxes;
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    showFace(fixture, desk, {2}, {95});
    fillReleaseForm(panel, AccessRegisterWidget::ArtificialCognition);
    if (QTest::currentTestFailed())
        return;
    showFace(fixture, desk, {1}, {95});
    showFace(fixture, desk, {1}, {95});
    QTest::mouseClick(panel->registerForm()->cancelButton(), Qt::LeftButton);
    QVERIFY(!panel->registerForm()->isVisible());
    QCOMPARE(desk.heldLine(), aliceHeldFor({{byForm, 2}}));

    openRefusal(panel);
    if (QTest::currentTestFailed())
        return;
    showFace(fixture, desk, {1}, {95});
    showFace(fixture, desk, {1}, {95});
    QTest::mouseClick(panel->refuseDialog()->cancelButton(), Qt::LeftButton);
    QVERIFY(!panel->refuseDialog()->isVisible());
    const QString formAndRefusal = aliceHeldFor({{byForm, 2}, {byRefusal, 2}});
    QCOMPARE(desk.heldLine(), formAndRefusal);

    QVERIFY(setRecorderOnline(fixture, false));
    showFace(fixture, desk, {1}, {95});
    QVERIFY(setRecorderOnline(fixture, true));
    fixture.simulator().advance(10000);
    fixture.simulator().settle();
    const QString told = aliceHeldFor({{byForm, 2}, {byRefusal, 2}, {byOffline, 1}});
    QCOMPARE(desk.heldLine(), told);

    // The next form tells what happened before it, in the same words.
    QTest::mouseClick(panel->releaseButton(), Qt::LeftButton);
    QVERIFY(panel->registerForm()->isVisible());
    QCOMPARE(panel->registerForm()->heldLine()->text(), told);
    QTest::mouseClick(panel->registerForm()->cancelButton(), Qt::LeftButton);
    // Five matches held, each stored as held; nothing opened.
    QCOMPARE(doorOpenings(fixture), QStringList{});
    QCOMPARE(boxes.texts, QStringList{});

    // Let in at last: she leaves the line.
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
    QCOMPARE(desk.heldLine(), QString());
}

// Persons held one after another while the door's device is offline: the
// line tells the latest three, the latest last; a fourth makes the one held
// longest ago give way, never the one just held.
void TestDeskHeldMatches::heldLineKeepsTheLatestPersons()
{
    using namespace DeskTexts;
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    const QString chinese = QString::fromUtf8("张三丰李四王五赵");
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(5, QStringLiteral("Bob"), 4), 4), 0);
    QCOMPARE(SqlVistorDatabase::instance()->addPersonInfo(VisitorFixture::person(6, QStringLiteral("Carol"), 4), 4), 0);
    QVERIFY(desk.show());
    QVERIFY(setRecorderOnline(fixture, false));
    const QList<QPair<int, QString>> persons{{1, QStringLiteral("Alice")}, {3, chinese}, {5, QStringLiteral("Bob")},
                                             {6, QStringLiteral("Carol")}};
    QStringList told;
    for (const auto &person : persons) {
        showFace(fixture, desk, {person.first}, {95});
        told << heldFor(person.second, {{byOffline, 1}});
        QCOMPARE(desk.heldLine(), told.mid(std::max(0, int(told.size()) - 3)).join(QLatin1Char('\n')));
    }
    QCOMPARE(doorOpenings(fixture), QStringList{});
}

void TestDeskHeldMatches::heldLinesLeaveThePanelWhole_data()
{
    QTest::addColumn<QSize>("pageSize");
    // The room the page gets in the client's window at 1220 x 768 and 1024 x 768.
    QTest::newRow("1220 x 768") << QSize(1200, 593);
    QTest::newRow("1024 x 768") << QSize(1004, 593);
}

// Two persons held while a refusal is entered, in the client's style: the
// panel still shows the person matched whole, her memo box with its lines
// and the similarity uncut, and the held line whole.
void TestDeskHeldMatches::heldLinesLeaveThePanelWhole()
{
    QFETCH(QSize, pageSize);
    ClientLook look;
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    desk.page->resize(pageSize);
    BoxAnswerer boxes;
    openRefusal(desk.page->operatorPanel());
    if (QTest::currentTestFailed())
        return;
    showFace(fixture, desk, {3}, {92});
    showFace(fixture, desk, {1}, {92});
    QCOMPARE(desk.heldLine().count(QLatin1Char('\n')), 1);
    QTest::keyClick(desk.page->operatorPanel()->refuseDialog(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    MatchResultWidget *result = desk.page->matchResult();
    QTextEdit *memo = result->personInfo()->memo;
    QCOMPARE(memo->toPlainText(), QStringLiteral("similarity:%92"));
    const QFontMetrics metrics(memo->font());
    const QRect text = metrics.boundingRect(memo->toPlainText());
    // The memo box as tall as it is made, two lines of it in view, the similarity on one of them.
    QVERIFY2(memo->height() >= memo->minimumHeight(), qPrintable(QStringLiteral("%1 px high").arg(memo->height())));
    QVERIFY2(memo->viewport()->height() >= 2 * metrics.lineSpacing(),
             qPrintable(QStringLiteral("%1 px high").arg(memo->viewport()->height())));
    QVERIFY2(memo->viewport()->width() >= text.width() + 2 * int(memo->document()->documentMargin()),
             qPrintable(QStringLiteral("%1 px wide for %2").arg(memo->viewport()->width()).arg(text.width())));
    QLabel *held = result->heldNoticeLabel();
    QVERIFY(held->isVisible());
    QVERIFY(held->height() >= held->heightForWidth(held->width()));
    QVERIFY(result->rect().contains(held->geometry()));
    // Nothing of the panel is drawn over another part or cut at its edge.
    const QStringList cut = TextFit::cutTexts(result);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList overlapping = TextFit::overlappingLabels(result);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QLatin1Char('\n'))));
}

void TestDeskHeldMatches::refusalHoldsTheDoorUntilItCloses_data()
{
    QTest::addColumn<QString>("close");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("the window's close") << "close";
}

// Alice matched while a refusal of nobody is entered waits; once the dialog
// is gone, however it went, her next match opens the door again.
void TestDeskHeldMatches::refusalHoldsTheDoorUntilItCloses()
{
    QFETCH(QString, close);
    VisitorFixture fixture;
    Desk desk(fixture, Desk::atTheDoor);
    QVERIFY(desk.show());
    showFace(fixture, desk, {}, {});
    BoxAnswerer boxes;
    RefuseAccessWidget *dialog = desk.page->operatorPanel()->refuseDialog();
    openRefusal(desk.page->operatorPanel());
    if (QTest::currentTestFailed())
        return;
    showFace(fixture, desk, {1}, {95});
    QCOMPARE(desk.heldLine(), DeskTexts::aliceHeldByRefusal);
    QCOMPARE(doorOpenings(fixture), QStringList{});
    if (close == QLatin1String("OK"))
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    else if (close == QLatin1String("Cancel"))
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    else
        dialog->close();
    QVERIFY(!dialog->isVisible());

    showFace(fixture, desk, {1}, {95});
    QCOMPARE(doorOpenings(fixture), QStringList{"1"});
    QCOMPARE(desk.page->matchResult()->statusText(), QStringLiteral("Audit through, please release!"));
    const QList<StoredVisit> rows = visitsInFile(fixture);
    QCOMPARE(rows.first().passReason, int(VisitorMatch::DoorHeld));
    QCOMPARE(rows.last().passReason, int(VisitorMatch::AutoRecognition));
    // She is in: the line no longer names her.
    QCOMPARE(desk.heldLine(), QString());
    QCOMPARE(boxes.texts, QStringList{});
}

QTEST_MAIN(TestDeskHeldMatches)
#include "tst_desk_held_matches.moc"
