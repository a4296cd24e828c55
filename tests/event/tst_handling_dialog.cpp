// The alarm handling dialog: the form's checks and writes, the person and
// opinion kept whole in their byte limits, and the tabs starting and stopping
// the live and recording panes of the simulated site.

#include "core/CCommon.h"
#include "core/MessageCenter.h"
#include "db/SqlEventDatabase.h"
#include "event/DealwithTabWidget.h"
#include "event/EventDealwithWidget.h"
#include "event/EventMessages.h"
#include "players_fixture.h"
#include "widgets/EventChangeStore.h"

#include <QComboBox>
#include <QDateTime>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// A dialog is built anew for every test and data row. Most tests call stored() to put one alarm in
// the database and the form, press a button, and compare the row read back with what the dialog
// shows.
class HandlingDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handleStoresTheResultAndCloses();
    void handledEventIsRefusedBeforeThePersonCheck();
    void emptyPersonIsRefused();
    void alarmIsRefusedOnceConfirmed_data();
    void alarmIsRefusedOnceConfirmed();
    void updateRaisesTwiceThenNothing();
    void longTextsAreCutOnCharacters();
    void typingStopsAtWhatTheStoreKeeps_data();
    void typingStopsAtWhatTheStoreKeeps();
    void refusedWriteKeepsTheDialogOpen();
    void tabLeavesTheOpinion();
    void tabsStartAndStopThePanes();

private:
    EventDBInfo stored(int level = 2, int dealresult = 0);
    // Values by position: 0 level, 1 result, 2 state, 3 marked, 4 person, 5 contact, 6 opinion.
    // Empty if the id is not stored.
    QList<QVariant> row(int id) const;

    std::unique_ptr<PlayersFixture> m_fixture;
    std::unique_ptr<QWidget> m_owner;
    // Owned by m_owner as its Qt child, so it is not deleted here and dangles between cleanup and
    // the next init.
    DealwithTabWidget *m_dialog = nullptr;
    QStringList m_messages;
};

void HandlingDialogTest::init()
{
    // The fixture comes first, as the table and the dialog are set up on top of it.
    m_fixture = std::make_unique<PlayersFixture>();
    registerSharedMetaTypes();
    SqlEventDatabase::instance()->createTable();
    m_owner = std::make_unique<QWidget>();
    m_dialog = new DealwithTabWidget(m_owner.get());
    m_messages.clear();
    // Messages to the operator are collected as text, so a test can check both their wording and
    // their number.
    EventMessages::setShower([this](QWidget *, const QString &, const QString &text) { m_messages << text; });
}

void HandlingDialogTest::cleanup()
{
    // Deletes the dialog while the database and message centre still exist. Both hooks are then
    // cleared, since they may capture this object or a test's local list, and the singletons are
    // released before the fixture goes.
    m_owner.reset();
    EventMessages::setShower(nullptr);
    EventChangeStore::setFailureReporter(nullptr);
    SqlEventDatabase::release();
    MessageCenter::release();
    m_fixture.reset();
}

EventDBInfo HandlingDialogTest::stored(int level, int dealresult)
{
    EventDBInfo event;
    event.alarmtype = event.alarmsubtype = 3;
    event.alarmlevel = level;
    event.dealresult = dealresult;
    event.dev = 1;
    event.chan = 2;
    event.marked = 1;
    // Ten minutes before the fixture's present time, so the alarm already lies in the past.
    copyFixedText(event.alarmtime,
                  QDateTime::fromSecsSinceEpoch(PlayersFixture::now() - 600).toString("yyyy-MM-dd hh:mm:ss"));
    // The batch takes pointers, and the insert writes the new id into event; the update below
    // needs that id.
    QList<EventDBInfo *> batch{&event};
    SqlEventDatabase::instance()->batAddAlarmEvent(batch);
    // Writes marked and dealresult directly, so the row has the wanted start state whatever the
    // insert stores for them.
    QSqlQuery(SqlEventDatabase::instance()->database())
        .exec(QStringLiteral("update table_alarm set marked=1, dealresult=%1 where id=%2").arg(dealresult).arg(event.id));
    m_dialog->setEventInfo(&event);
    // Shown here so that a later isHidden or isVisible tells whether the dialog closed itself.
    m_dialog->show();
    return event;
}

QList<QVariant> HandlingDialogTest::row(int id) const
{
    QSqlQuery query(SqlEventDatabase::instance()->database());
    query.exec(QStringLiteral("select alarmlevel, dealresult, dealstate, marked, deal_man, link_info, dealview "
                              "from table_alarm where id=%1").arg(id));
    QList<QVariant> values;
    // Without a matching row the list stays empty, and callers that use at() would then fail hard.
    if (query.next()) {
        for (int i = 0; i < 7; ++i)
            values << query.value(i);
    }
    return values;
}

void HandlingDialogTest::handleStoresTheResultAndCloses()
{
    const EventDBInfo event = stored();
    QSignalSpy changed(m_dialog, &DealwithTabWidget::eventInfoChanged);
    EventDealwithWidget *form = m_dialog->form();
    // The second entry of the result box is the one stored as 1002.
    form->resultBox()->setCurrentIndex(1);
    form->personEdit()->setText(QStringLiteral("K"));
    form->handleButton()->click();
    // Level 2 is untouched, the result is 1002 and the state 100, and the mark that stored() had
    // set is cleared. Contact and opinion were left blank and are stored as empty texts.
    QCOMPARE(row(event.id), (QList<QVariant>{2, 1002, 100, 0, "K", "", ""}));
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->tabs()->currentIndex(), 0);
    QVERIFY(m_messages.isEmpty());
}

void HandlingDialogTest::handledEventIsRefusedBeforeThePersonCheck()
{
    const EventDBInfo event = stored(2, 1001);
    // Both reasons to refuse now hold, handled already and no person. The single message expected
    // below shows which check comes first.
    m_dialog->form()->personEdit()->clear();
    m_dialog->form()->handleButton()->click();
    QCOMPARE(m_messages, QStringList{"Alarm has handled already!"});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(row(event.id).at(1).toInt(), 1001);
}

void HandlingDialogTest::emptyPersonIsRefused()
{
    const EventDBInfo event = stored();
    QSignalSpy changed(m_dialog, &DealwithTabWidget::eventInfoChanged);
    // The person is left blank on purpose; the refusal must neither write nor send the signal.
    m_dialog->form()->handleButton()->click();
    QCOMPARE(m_messages, QStringList{"person must be offered!"});
    QVERIFY(changed.isEmpty());
    QCOMPARE(row(event.id).at(1).toInt(), 0);
}

void HandlingDialogTest::alarmIsRefusedOnceConfirmed_data()
{
    QTest::addColumn<int>("dealresult");
    QTest::addColumn<bool>("refused");
    // Only a result of 0 lets the alarm button act; 100 is the value it writes itself, so a second
    // confirmation is refused as well.
    QTest::newRow("new") << 0 << false;
    QTest::newRow("confirmed") << 100 << true;
    QTest::newRow("done") << 1001 << true;
    QTest::newRow("ignored") << 1002 << true;
}

void HandlingDialogTest::alarmIsRefusedOnceConfirmed()
{
    QFETCH(int, dealresult);
    QFETCH(bool, refused);
    const EventDBInfo event = stored(2, dealresult);
    m_dialog->form()->alarmButton()->click();
    QCOMPARE(m_messages.size(), refused ? 1 : 0);
    // Accepting closes the dialog, refusing leaves it open. No person is entered here, so this
    // button does not ask for one.
    QCOMPARE(m_dialog->isVisible(), refused);
    QCOMPARE(row(event.id).at(1).toInt(), refused ? dealresult : 100);
}

void HandlingDialogTest::updateRaisesTwiceThenNothing()
{
    const EventDBInfo event = stored(2);
    QSignalSpy raised(m_dialog, &DealwithTabWidget::upgradeEventInfo);
    // Level 2 goes to 3, then to 4. The third press finds the highest level and must neither write
    // nor signal.
    for (int press = 0; press < 3; ++press)
        m_dialog->form()->updateButton()->click();
    QCOMPARE(raised.size(), 2);
    QCOMPARE(row(event.id).first().toInt(), 4);
    // lastlevel holds the level before the latest raise: 3 once the level is 4.
    QCOMPARE(m_dialog->form()->eventInfo().lastlevel, 3);
    QVERIFY(m_dialog->isVisible());
}

void HandlingDialogTest::longTextsAreCutOnCharacters()
{
    const EventDBInfo event = stored();
    EventDealwithWidget *form = m_dialog->form();
    // Eleven three-byte characters do not fit in 31 bytes: ten are kept.
    form->personEdit()->setText(QStringLiteral("张").repeated(11));
    // The Latin letter shifts the byte count: 1 + 10 × 3 = 31 fills the limit exactly, and an
    // eleventh character would need 34.
    form->contactEdit()->setText(QStringLiteral("a") + QStringLiteral("李").repeated(11));
    // 170 characters take 510 bytes and a 171st would make 513, over the 511 that are kept.
    // setText and setPlainText set the whole text at once, so this covers long texts that were
    // never typed.
    form->opinionEdit()->setPlainText(QStringLiteral("意").repeated(200));
    form->handleButton()->click();
    const QList<QVariant> values = row(event.id);
    QCOMPARE(values.at(4).toString(), QStringLiteral("张").repeated(10));
    QCOMPARE(values.at(5).toString(), QStringLiteral("a") + QStringLiteral("李").repeated(10));
    QCOMPARE(values.at(6).toString(), QStringLiteral("意").repeated(170));
}

void HandlingDialogTest::typingStopsAtWhatTheStoreKeeps_data()
{
    QTest::addColumn<int>("field");  // 0 person, 1 contact, 2 opinion
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // One byte per character, so 31 of the 208 remain.
    const QString latinName = QStringLiteral("x").repeated(208);
    QTest::newRow("long person") << 0 << latinName << latinName.left(31);
    QTest::newRow("person in three-byte characters") << 0 << QStringLiteral("张").repeated(11)
                                                     << QStringLiteral("张").repeated(10);
    // 30 bytes, within the limit: nothing may be cut.
    QTest::newRow("person that fits") << 0 << QStringLiteral("张").repeated(10) << QStringLiteral("张").repeated(10);
    QTest::newRow("contact") << 1 << QStringLiteral("a") + QStringLiteral("李").repeated(11)
                             << QStringLiteral("a") + QStringLiteral("李").repeated(10);
    QTest::newRow("opinion") << 2 << QStringLiteral("意").repeated(200) << QStringLiteral("意").repeated(170);
    // Here the byte limit is met exactly, which the three-byte characters above cannot do.
    QTest::newRow("latin opinion") << 2 << QStringLiteral("o").repeated(600) << QStringLiteral("o").repeated(511);
}

void HandlingDialogTest::typingStopsAtWhatTheStoreKeeps()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    const EventDBInfo event = stored();
    EventDealwithWidget *form = m_dialog->form();
    // Handling needs a person, so one is entered when another field is tested. For field 0 the
    // typed text is the person.
    if (field != 0)
        QTest::keyClicks(form->personEdit(), QStringLiteral("K"));
    QWidget *edit = field == 0 ? static_cast<QWidget *>(form->personEdit())
                  : field == 1 ? static_cast<QWidget *>(form->contactEdit())
                               : static_cast<QWidget *>(form->opinionEdit());
    // Each character as a key press with its text, as a keyboard or an input method sends it.
    for (const QChar character : typed)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    // The field shows what will be stored: nothing more is cut behind the operator's back.
    const QString shown = field == 2 ? form->opinionEdit()->toPlainText() : static_cast<QLineEdit *>(edit)->text();
    QCOMPARE(shown, kept);
    form->handleButton()->click();
    // Person, contact and opinion are values 4, 5 and 6 of row(), in the order of the field
    // numbers.
    QCOMPARE(row(event.id).at(4 + field).toString(), kept);
}

void HandlingDialogTest::refusedWriteKeepsTheDialogOpen()
{
    const EventDBInfo event = stored();
    QStringList failures;
    EventChangeStore::setFailureReporter([&](QWidget *, const QString &, const QString &text) { failures << text; });
    // The trigger aborts every update of the table. It is created after stored(), which runs an
    // update of its own.
    QSqlQuery(SqlEventDatabase::instance()->database())
        .exec(QStringLiteral("create trigger refuse before update on table_alarm begin select raise(abort,'no'); end"));
    QSignalSpy changed(m_dialog, &DealwithTabWidget::eventInfoChanged);
    m_dialog->form()->personEdit()->setText(QStringLiteral("K"));
    m_dialog->form()->handleButton()->click();
    QCOMPARE(failures.size(), 1);
    QVERIFY(changed.isEmpty());
    QVERIFY(m_dialog->isVisible());
    // The form's event must not keep the new result when the database refused it, or a second try
    // would be turned away as handled already.
    QCOMPARE(m_dialog->form()->eventInfo().dealresult, 0);
}

// Tab goes on from the opinion, as from every box: no tab character is stored.
void HandlingDialogTest::tabLeavesTheOpinion()
{
    const EventDBInfo event = stored();
    EventDealwithWidget *form = m_dialog->form();
    // Needed only so that the handle button accepts the form at the end.
    QTest::keyClicks(form->personEdit(), QStringLiteral("K"));
    QWidget *window = form->opinionEdit()->window();
    window->activateWindow();
    // Keyboard focus exists only in an active window; without this wait the hasFocus check below
    // could pass for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(window));
    form->opinionEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->opinionEdit(), QStringLiteral("noted"));
    QTest::keyClick(form->opinionEdit(), Qt::Key_Tab);
    QVERIFY(!form->opinionEdit()->hasFocus());
    QCOMPARE(form->opinionEdit()->toPlainText(), QStringLiteral("noted"));
    form->handleButton()->click();
    // The stored text is checked as well as the box, so a tab character added on the way to the
    // database would show.
    QCOMPARE(row(event.id).at(6).toString(), QStringLiteral("noted"));
}

void HandlingDialogTest::tabsStartAndStopThePanes()
{
    stored();
    // Drops what was logged while the dialog was set up, so only requests caused by the tabs are
    // counted.
    BridgeFixture::clearLog();
    m_dialog->tabs()->setCurrentIndex(1);
    // Lets the simulated site work off its pending requests before the log is read.
    m_fixture->simulator().settle();
    // Opening the second tab sends request 201 once, and leaving it sends 203 once.
    QCOMPARE(BridgeFixture::requests(201).size(), 1);
    QCOMPARE(BridgeFixture::requests(201).first().value("p2").toInt(), 1);
    m_dialog->tabs()->setCurrentIndex(0);
    m_fixture->simulator().settle();
    QCOMPARE(BridgeFixture::requests(203).size(), 1);
    m_dialog->tabs()->setCurrentIndex(1);
    m_fixture->simulator().settle();
    // The tab is opened again and settled before the log is cleared, so the live pane is running
    // and everything logged from here comes from the exit button.
    BridgeFixture::clearLog();
    m_dialog->exitButton()->click();
    m_fixture->simulator().settle();
    // Closing stops the live video (the return to the first tab stops it once more).
    QVERIFY(!BridgeFixture::requests(203).isEmpty());
    // Going back to the first tab while closing must not start the video again.
    QVERIFY(BridgeFixture::requests(201).isEmpty());
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->tabs()->currentIndex(), 0);
}

QTEST_MAIN(HandlingDialogTest)
#include "tst_handling_dialog.moc"
