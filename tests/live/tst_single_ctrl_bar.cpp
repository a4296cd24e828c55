// The window tool bar: one signal per button press with the bound window, the
// Playback debounce, the Sound toggle reset on leaving, the playback tool set,
// and its pictures.

#include "videogrid/SingleCtrlBar.h"
#include "videogrid/VolumeSlider.h"
#include "widgets/WidgetSetup.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Drives a SingleCtrlBar by clicking its buttons or calling its slots, then reads the outcome from
// signal spies, state getters, button style sheets and visibility. Each bar is built inside its
// test on a local parent, so no toggle state passes from one test or data row to the next. What
// the tests share is the widget resources, which initTestCase loads once before the rest runs; the
// picture test reads ":/" paths. The last test looks at VolumeSlider alone, without a bar.
class TestSingleCtrlBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pressesCarryStateAndIndex_data();
    void pressesCarryStateAndIndex();
    void playbackPressesWithinOneSecondEmitOnce();
    void soundToggleResetsOnLeave();
    void playbackToolSet();
    void resetButtons();
    void picturesAreDrawn_data();
    void picturesAreDrawn();
    void volumeSliderRange();
};

void TestSingleCtrlBar::initTestCase()
{
    initWidgetResources();
}

void TestSingleCtrlBar::pressesCarryStateAndIndex_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("PTZ") << int(SingleCtrlBar::Ptz);
    QTest::newRow("Record") << int(SingleCtrlBar::Record);
    QTest::newRow("RectZoom") << int(SingleCtrlBar::RectZoom);
    QTest::newRow("Talk") << int(SingleCtrlBar::Talk);
    QTest::newRow("Sound") << int(SingleCtrlBar::Sound);
}

// Runs once per row of the data function. The first click must report the toggle as on and the
// second as off, both with the index given to setIndex (7) and not the 1 passed to the
// constructor.
void TestSingleCtrlBar::pressesCarryStateAndIndex()
{
    QFETCH(int, button);
    QWidget parent;
    SingleCtrlBar bar(&parent, 1);
    bar.setIndex(7);
    QSignalSpy ptz(&bar, &SingleCtrlBar::cloudTerraceSignal);
    QSignalSpy record(&bar, &SingleCtrlBar::recordSignal);
    QSignalSpy zoom(&bar, &SingleCtrlBar::magnifySignal);
    QSignalSpy talk(&bar, &SingleCtrlBar::talkBackSignal);
    QSignalSpy sound(&bar, &SingleCtrlBar::volumeCtrlSignal);
    // Indexed by the numeric value of SingleCtrlBar::Button, so the order here must follow that
    // enum. Places 2 and 3 are null because no data row uses them; a row with such a value would
    // dereference null on the next line.
    QSignalSpy *spies[] = {&ptz, &record, nullptr, nullptr, &zoom, &talk, &sound};
    QSignalSpy &spy = *spies[button];

    bar.button(SingleCtrlBar::Button(button))->click();
    // Waits for the first signal before clicking again, so the two presses can't merge even if the
    // bar emits from the event loop.
    QTRY_COMPARE(spy.size(), 1);
    bar.button(SingleCtrlBar::Button(button))->click();
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0), QVariantList({true, 7}));
    QCOMPARE(spy.at(1), QVariantList({false, 7}));
    // Adding up every spy shows that the two clicks reached no other signal: only the chosen spy
    // may account for the total of 2.
    int total = 0;
    for (QSignalSpy *other : spies)
        total += other ? other->size() : 0;
    QCOMPARE(total, 2);
}

// The toggle flips on every call, while the signal is held back during the debounce. Call 1 flips
// to on and emits true, call 2 flips to off silently, and call 3, after the wait, flips to on
// again. That is why the last signal carries true and not false.
void TestSingleCtrlBar::playbackPressesWithinOneSecondEmitOnce()
{
    QWidget parent;
    SingleCtrlBar bar(&parent, 3);
    QSignalSpy playback(&bar, &SingleCtrlBar::playbackSignal);
    bar.playBack();
    bar.playBack();
    QCOMPARE(playback.size(), 1);
    QCOMPARE(playback.first(), QVariantList({true, 3}));
    // The toggle flipped twice; once the second is over the next press emits its flip.
    QVERIFY(!bar.isPlaybackOn());
    QVERIFY(bar.isDebouncing());
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isDebouncing(), 3000);
    QCOMPARE(playback.size(), 1);
    bar.playBack();
    QCOMPARE(playback.size(), 2);
    QCOMPARE(playback.last(), QVariantList({true, 3}));
}

void TestSingleCtrlBar::soundToggleResetsOnLeave()
{
    QWidget parent;
    SingleCtrlBar bar(&parent, 2);
    QSignalSpy sound(&bar, &SingleCtrlBar::volumeCtrlSignal);
    bar.show();
    bar.volumeCtrl();
    QCOMPARE(sound.last(), QVariantList({true, 2}));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers the event synchronously, so the checks below can follow at once and no
    // real pointer is needed.
    QApplication::sendEvent(&bar, &leave);
    QVERIFY(!bar.isVisible());
    // If the toggle stayed on after leaving, the press below would flip it to off and report false
    // instead of true.
    QVERIFY(!bar.isSoundToggled());
    // Coming back, the next press opens the sound again.
    bar.volumeCtrl();
    QCOMPARE(sound.last(), QVariantList({true, 2}));
}

void TestSingleCtrlBar::playbackToolSet()
{
    QWidget parent;
    SingleCtrlBar bar(&parent, 1);
    // isVisible() is true only if all ancestors are shown as well; without this every button would
    // count as hidden.
    parent.show();
    bar.show();
    bar.setPlaybckToolkit(false);
    for (int i = 0; i < SingleCtrlBar::ButtonCount; ++i)
        QCOMPARE(bar.button(SingleCtrlBar::Button(i))->isVisible(), i == SingleCtrlBar::Sound);
    bar.setPlaybckToolkit(true);
    for (int i = 0; i < SingleCtrlBar::ButtonCount; ++i) {
        const bool shown = i == SingleCtrlBar::Sound || i == SingleCtrlBar::Capture || i == SingleCtrlBar::RectZoom;
        QCOMPARE(bar.button(SingleCtrlBar::Button(i))->isVisible(), shown);
    }
}

void TestSingleCtrlBar::resetButtons()
{
    QWidget parent;
    SingleCtrlBar bar(&parent, 1);
    // Everything is switched on first, otherwise the checks after resetButtons() would pass on a
    // bar that was off from the start.
    bar.setPtzOn(true);
    bar.setRecordOn(true);
    bar.setTalkOn(true);
    bar.setSoundOn(true);
    bar.setSoundToggled(true);
    QVERIFY(bar.button(SingleCtrlBar::Record)->styleSheet().contains(QLatin1String("record_on")));
    bar.resetButtons();
    QVERIFY(!bar.isPtzOn() && !bar.isRecordOn() && !bar.isTalkOn() && !bar.isSoundOn() && !bar.isSoundToggled());
    QVERIFY(!bar.button(SingleCtrlBar::Record)->styleSheet().contains(QLatin1String("record_on")));
    QVERIFY(bar.button(SingleCtrlBar::Sound)->styleSheet().contains(QLatin1String("volume_off1")));
}

void TestSingleCtrlBar::picturesAreDrawn_data()
{
    QTest::addColumn<QString>("path");
    const char *names[] = {"cloud", "cloud_select", "cloud_on", "cloud_on_select", "record", "record_select",
                           "record_on", "record_on_select", "screenshort", "screenshort-select", "playback",
                           "playback_select", "playback_on", "playback_on_select", "search", "search-select",
                           "talkback", "talkback_select", "talkback_on", "talkback_on_select", "volume_off1",
                           "volume_off_hover1", "voice_on", "voice_on_hover"};
    // The row name is also the file name in the resource path: "cloud" loads
    // ":/singleCtrlBar/cloud".
    for (const char *name : names)
        QTest::newRow(name) << QStringLiteral(":/singleCtrlBar/%1").arg(QLatin1String(name));
    QTest::newRow("captureflash") << QStringLiteral(":/singleScreen/captureflash");
}

void TestSingleCtrlBar::picturesAreDrawn()
{
    QFETCH(QString, path);
    const QImage picture(path);
    // A null image means the path is not in the resources or its content can't be decoded.
    QVERIFY2(!picture.isNull(), qPrintable(path));
    // Something is drawn: more than one colour and opaque pixels.
    QSet<QRgb> colours;
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            colours.insert(picture.pixel(x, y));
            opaque += qAlpha(picture.pixel(x, y)) > 200 ? 1 : 0;
        }
    }
    // At least three distinct ARGB values are needed, so a flat shape on a plain transparent
    // ground would not pass.
    QVERIFY(colours.size() > 2);
    // More than a tenth of the area must be nearly opaque: a 20 x 20 picture needs over 40 such
    // pixels.
    QVERIFY(opaque > picture.width() * picture.height() / 10);
}

void TestSingleCtrlBar::volumeSliderRange()
{
    VolumeSlider slider(Qt::Vertical);
    QCOMPARE(slider.minimum(), 0);
    QCOMPARE(slider.maximum(), 100);
    QCOMPARE(slider.size(), QSize(20, 80));
}

QTEST_MAIN(TestSingleCtrlBar)
#include "tst_single_ctrl_bar.moc"
