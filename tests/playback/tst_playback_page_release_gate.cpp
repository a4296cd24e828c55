// Each playback page holds back the releases of the channels it is searching,
// whatever other pages come and go: a release from an alarm pane waits for the
// page's search, whose own release covers it.

#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayCtrlBar.h"
#include "playback/SearchBusyOverlay.h"
#include "playback_page_fixture.h"

#include "VellixSim.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

class TestPlaybackPageReleaseGate : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void paneReleaseWaitsForThePagesSearch_data();
    void paneReleaseWaitsForThePagesSearch();
};

void TestPlaybackPageReleaseGate::paneReleaseWaitsForThePagesSearch_data()
{
    QTest::addColumn<bool>("newerPageClosed");
    QTest::newRow("a newer page open") << false;
    QTest::newRow("a newer page closed") << true;
}

// Two alarm panes play channel 1; the first saves. The page searches channel
// 1 on a recorder that honours the release, and while the answer comes the
// second pane's Play closes the first one's playback, which ends its save.
void TestPlaybackPageReleaseGate::paneReleaseWaitsForThePagesSearch()
{
    QFETCH(bool, newerPageClosed);
    VellixSim_honourSearchStop(1);
    auto newerPage = std::make_unique<PlaybackWidget>();
    if (newerPageClosed)
        newerPage.reset();

    QWidget panes;
    panes.resize(820, 345);
    auto *saving = new EventRecordvideoWidget(&panes);
    saving->setGeometry(0, 0, 400, 345);
    auto *other = new EventRecordvideoWidget(&panes);
    other->setGeometry(410, 0, 400, 345);
    panes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panes));
    EventDBInfo alarm;
    alarm.dev = 1;
    alarm.chan = 1;
    alarm.alarmtype = 3;
    qstrncpy(alarm.alarmtime,
             simulatedNow().addSecs(-600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8().constData(),
             sizeof alarm.alarmtime);
    saving->setEventInfo(&alarm);
    other->setEventInfo(&alarm);
    QTest::mouseClick(saving->ctrlBar()->button(PlayCtrlBar::Play), Qt::LeftButton);
    m_fixture->simulator().settle();
    QTest::mouseClick(saving->ctrlBar()->button(PlayCtrlBar::SaveAs), Qt::LeftButton);
    QVERIFY(saving->isSaving());

    listChannelsInPanel();
    const EarlierAndLaterSpans spans(false);
    BridgeFixture::clearLog();
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 2000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    runUntil([] { return false; }, 500);
    QVERIFY(m_page->isSearching());
    QTest::mouseClick(other->ctrlBar()->button(PlayCtrlBar::Play), Qt::LeftButton);
    m_fixture->simulator().settle();
    QTRY_VERIFY(!saving->isSaving());
    QCOMPARE(searchRequests(), QList<int>{501});

    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(spans.earlierBegin, spans.earlierEnd));
    // One release, after the search's end.
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));
}

QTEST_MAIN(TestPlaybackPageReleaseGate)
#include "tst_playback_page_release_gate.moc"
