// The alarm delivery centre: listener types and registration, sounds by alarm
// family, paced in-order delivery, and listeners that re-enter the event loop or
// change the listener list while they are being served.

#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/MessageCenter.h"

#include <QDir>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Counts destroyed notices so the tests can check that the centre deletes what it took; init()
// sets it back to zero for each test.
int g_deleted = 0;

class CountedNotice : public DEVICENOTICE
{
public:
    ~CountedNotice() override { ++g_deleted; }
};

// Returns a heap notice whose owner becomes whoever takes it, here the waiting list and then the
// centre. The tests vary subType, which selects the sound, and channel, which serves as the
// notice's identity in the order checks.
DEVICENOTICE *alarm(int type, int channel)
{
    auto *notice = new CountedNotice;
    notice->type = 801;
    notice->subType = type;
    notice->channel = channel;
    notice->result = 1;
    return notice;
}

class Listener : public MessageDispatcher
{
public:
    explicit Listener(int type = 1) { dispatcherType = type; }
    void dispatchAlarmMessage(DEVICENOTICE *notice) override
    {
        // The number is copied because the notice is deleted once served. It is recorded before
        // the callback runs, so it shows even while that callback is still busy.
        channels.append(notice->channel);
        // Most tests set no callback, and calling an empty std::function would throw.
        if (onAlarm)
            onAlarm(notice);
    }
    QList<int> channels;
    std::function<void(DEVICENOTICE *)> onAlarm;
};

} // namespace

class TestMessageCenter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void popupStatusServesOnlyAlwaysOnListeners();
    void doubleRegistration();
    void soundByAlarmFamily_data();
    void soundByAlarmFamily();
    void noSoundWhileSoundIsOff();
    void fiveAlarmsArriveInOrderOneStepApart();
    void stormIsWorkedOffInAboutTenSteps();
    void tickDuringDeliveryQueuesBehind();
    void listenerUnregisteredDuringDeliveryGetsNothingMore();
    void listenerMayRegisterDuringDelivery();
    void nestedEventLoopInsideListener();
    void releaseDropsUndelivered();
    void defaultSourceNeverCreatesTheBridge();

private:
    void take(const QList<DEVICENOTICE *> &notices);

    TestDataFolder *m_folder = nullptr;
    MessageCenter *m_center = nullptr;
    // Owns the notices until the centre's next tick fetches them.
    QList<DEVICENOTICE *> m_waiting;
    QStringList m_played;
};

void TestMessageCenter::init()
{
    m_folder = new TestDataFolder;
    g_deleted = 0;
    m_played.clear();
    m_center = MessageCenter::instance();
    // The swap hands over the whole batch and the ownership with it, so a second tick finds
    // nothing left and cleanup() cannot delete a notice twice.
    m_center->setAlarmSource([this](QList<DEVICENOTICE *> &notices) { notices.swap(m_waiting); });
    m_center->setSoundPlayer([this](const QString &path) { m_played.append(path); });
}

// The test's listeners were locals and are gone by now, so the centre goes first, before it could
// serve them again. What it never fetched is still in m_waiting and is deleted here. The data
// folder goes last, after the singletons that may use it.
void TestMessageCenter::cleanup()
{
    MessageCenter::release();
    m_center = nullptr;
    qDeleteAll(m_waiting);
    m_waiting.clear();
    GlobalDataCenter::release();
    delete m_folder;
    m_folder = nullptr;
}

// Runs one tick by hand: the centre fetches the batch through the source and delivers one step
// before returning. Later steps need deliverStep() or a running event loop.
void TestMessageCenter::take(const QList<DEVICENOTICE *> &notices)
{
    m_waiting.append(notices);
    m_center->onSlotDispatchAlarmMessage();
}

// Type 0 listeners follow the popup switch, while types 1 and 2 are served regardless. An alarm
// missed while the switch is off is not made up later: popup ends with channel 2 alone.
void TestMessageCenter::popupStatusServesOnlyAlwaysOnListeners()
{
    Listener popup(0), bar(1), events(2);
    m_center->registerDispatcher(&popup);
    m_center->registerDispatcher(&bar);
    m_center->registerDispatcher(&events);
    QVERIFY(m_center->popupStatus());
    QVERIFY(!m_center->soundStatus());

    m_center->setPopupStatus(false);
    take({alarm(2, 1)});
    QCOMPARE(popup.channels.size(), 0);
    QCOMPARE(bar.channels, QList<int>{1});
    QCOMPARE(events.channels, QList<int>{1});

    m_center->setPopupStatus(true);
    take({alarm(2, 2)});
    QCOMPARE(popup.channels, QList<int>{2});
    QCOMPARE(bar.channels, (QList<int>{1, 2}));
    QCOMPARE(g_deleted, 2);
}

// Each registration counts, so a listener entered twice gets channel 5 twice. Null is ignored both
// ways.
void TestMessageCenter::doubleRegistration()
{
    Listener twice, once;
    m_center->registerDispatcher(&twice);
    m_center->registerDispatcher(&once);
    m_center->registerDispatcher(&twice);
    m_center->registerDispatcher(nullptr);
    take({alarm(1, 5)});
    QCOMPARE(twice.channels, (QList<int>{5, 5}));
    QCOMPARE(once.channels, QList<int>{5});

    // One call removes both entries, so channel 6 reaches the other listener alone.
    m_center->unregisterDispatcher(&twice);
    m_center->unregisterDispatcher(nullptr);
    take({alarm(1, 6)});
    QCOMPARE(twice.channels.size(), 2);
    QCOMPARE(once.channels, (QList<int>{5, 6}));
}

// The key is the entry below SoundFile in the settings, and an empty key means silence. Types 186
// and 190 share a sound but 187 between them has none, so the zone family is not a plain number
// range.
void TestMessageCenter::soundByAlarmFamily_data()
{
    QTest::addColumn<int>("alarmType");
    QTest::addColumn<QString>("key");
    QTest::newRow("video loss") << 1 << "videolost";
    QTest::newRow("motion") << 2 << "motiondetect";
    QTest::newRow("video blocking") << 3 << "videoblock";
    QTest::newRow("external input") << 4 << "outalarm";
    QTest::newRow("face 151") << 151 << "facedetect";
    QTest::newRow("face 56") << 56 << "facedetect";
    QTest::newRow("line 185") << 185 << "linebreak";
    QTest::newRow("zone 186") << 186 << "zonebreak";
    QTest::newRow("zone 190") << 190 << "zonebreak";
    QTest::newRow("187 plays nothing") << 187 << "";
    QTest::newRow("offline plays nothing") << 233 << "";
    QTest::newRow("disk error plays nothing") << 232 << "";
}

void TestMessageCenter::soundByAlarmFamily()
{
    QFETCH(int, alarmType);
    QFETCH(QString, key);
    const QString programFolder = GlobalDataCenter::instance()->programFolder();
    // Sound is off in a fresh centre. No listener is registered here, so playing does not depend
    // on one.
    m_center->setSoundStatus(true);
    take({alarm(alarmType, 1)});
    if (key.isEmpty()) {
        QCOMPARE(m_played, QStringList());
    } else {
        // What the settings file names for the family, read without the centre's getters.
        const QSettings config(QDir(programFolder).filePath("config.ini"), QSettings::IniFormat);
        const QString configured = config.value("SoundFile/" + key).toString();
        // An absent setting would read as an empty string; this check stops that from passing as a
        // configured sound.
        QVERIFY2(configured.startsWith(programFolder + "/wave/"), qPrintable(configured));
        QCOMPARE(m_played, QStringList{configured});
    }
}

void TestMessageCenter::noSoundWhileSoundIsOff()
{
    take({alarm(2, 1)});
    QCOMPARE(m_played, QStringList());
}

void TestMessageCenter::fiveAlarmsArriveInOrderOneStepApart()
{
    Listener listener;
    m_center->registerDispatcher(&listener);
    take({alarm(2, 1), alarm(2, 2), alarm(2, 3), alarm(2, 4), alarm(2, 5)});
    // The first at once, then one per 10 ms step.
    QCOMPARE(listener.channels, QList<int>{1});
    // No event loop has run since take(), so the centre's timer cannot have delivered channel 2
    // already.
    QCOMPARE(m_center->deliverStep(), 1);
    QCOMPARE(listener.channels, (QList<int>{1, 2}));
    // The waiting macro spins the event loop, which lets the centre's own timer deliver the rest.
    QTRY_COMPARE(listener.channels, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(m_center->pendingCount(), 0);
    QCOMPARE(g_deleted, 5);
}

void TestMessageCenter::stormIsWorkedOffInAboutTenSteps()
{
    Listener listener;
    m_center->registerDispatcher(&listener);
    QList<DEVICENOTICE *> storm;
    for (int i = 0; i < 1000; ++i)
        storm.append(alarm(2, i));
    take(storm);
    // Starts at one because take() has already delivered the first step.
    int steps = 1;
    // The cap of 100 ends the loop even if the queue never shrinks.
    while (m_center->pendingCount() > 0 && steps < 100) {
        m_center->deliverStep();
        ++steps;
    }
    // Eleven steps for 1000 notices means about 91 or more per step on average. A tenth of what
    // remains each time would not do: after eleven steps over 300 would still wait.
    QVERIFY2(steps <= 11, qPrintable(QString::number(steps)));
    QCOMPARE(listener.channels.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(listener.channels[i], i);
}

void TestMessageCenter::tickDuringDeliveryQueuesBehind()
{
    Listener listener;
    m_center->registerDispatcher(&listener);
    take({alarm(1, 1), alarm(1, 2), alarm(1, 3)});
    QCOMPARE(m_center->pendingCount(), 2);
    // This tick delivers one step too, and it serves channel 2 from the older batch, hence two
    // deletions in all.
    take({alarm(1, 4), alarm(1, 5)});
    QCOMPARE(g_deleted, 2);
    QTRY_COMPARE(listener.channels, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(g_deleted, 5);
}

void TestMessageCenter::listenerUnregisteredDuringDeliveryGetsNothingMore()
{
    Listener first, second;
    // The first listener is served before the second, so the removal takes effect within the same
    // notice and the second does not even get channel 1.
    first.onAlarm = [&](DEVICENOTICE *) { m_center->unregisterDispatcher(&second); };
    m_center->registerDispatcher(&first);
    m_center->registerDispatcher(&second);
    take({alarm(1, 1), alarm(1, 2)});
    QTRY_COMPARE(first.channels, (QList<int>{1, 2}));
    QCOMPARE(second.channels, QList<int>());
}

void TestMessageCenter::listenerMayRegisterDuringDelivery()
{
    Listener first, late;
    first.onAlarm = [&](DEVICENOTICE *notice) {
        // Without this condition channel 2 would register the listener again, and a double entry
        // is served twice.
        if (notice->channel == 1)
            m_center->registerDispatcher(&late);
    };
    m_center->registerDispatcher(&first);
    take({alarm(1, 1), alarm(1, 2)});
    QTRY_COMPARE(first.channels, (QList<int>{1, 2}));
    // Joins from the next notice on.
    QCOMPARE(late.channels, QList<int>{2});
}

// While one listener blocks in its own event loop, ticks may queue alarms but must not deliver.
// Otherwise channel 2 would overtake channel 1 at the second listener, which is still waiting its
// turn.
void TestMessageCenter::nestedEventLoopInsideListener()
{
    Listener modal, counter;
    int depth = 0;
    int deepest = 0;
    modal.onAlarm = [&](DEVICENOTICE *notice) {
        ++depth;
        deepest = qMax(deepest, depth);
        if (notice->channel == 1) {
            // Like a modal box: more alarms come and ticks run while it is open.
            QEventLoop loop;
            QTimer::singleShot(30, this, [&] { take({alarm(1, 4), alarm(1, 5)}); });
            // The loop stays open well past the 30 ms batch, leaving time for several 10 ms steps
            // that must hold back.
            QTimer::singleShot(120, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    };
    m_center->registerDispatcher(&modal);
    m_center->registerDispatcher(&counter);
    take({alarm(1, 1), alarm(1, 2), alarm(1, 3)});
    QTRY_COMPARE(counter.channels, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(modal.channels, (QList<int>{1, 2, 3, 4, 5}));
    // A delivery started inside the open loop would have raised the depth to 2.
    QCOMPARE(deepest, 1);
    QCOMPARE(g_deleted, 5);
}

void TestMessageCenter::releaseDropsUndelivered()
{
    take({alarm(1, 1), alarm(1, 2), alarm(1, 3)});
    // A notice is used up even when nobody listens; the other two are still queued and are deleted
    // by the release.
    QCOMPARE(g_deleted, 1);
    MessageCenter::release();
    QCOMPARE(g_deleted, 3);
    m_center = MessageCenter::instance();
}

void TestMessageCenter::defaultSourceNeverCreatesTheBridge()
{
    // A centre left over after teardown: its ticks must not start the library again.
    MessageCenter::release();
    // The new centre lacks the source set in init(), so the tick below runs the default one.
    m_center = MessageCenter::instance();
    QVERIFY(!CCommon::hasInstance());
    m_center->onSlotDispatchAlarmMessage();
    QVERIFY(!CCommon::hasInstance());
    QCOMPARE(m_center->pendingCount(), 0);
}

QTEST_MAIN(TestMessageCenter)
#include "tst_message_center.moc"
