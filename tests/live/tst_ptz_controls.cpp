// The PTZ panel's own controls: the tab header, the picture sliders and their
// shared style, the lens buttons, and the panel's plain rules.

#include "live/MySlider.h"
#include "live/MySliderStyle.h"
#include "live/PTZStatusButton.h"
#include "live/PTZTabWidget.h"
#include "live/PtzRules.h"
#include "live/Slider.h"
#include "live/StepSliderWidget.h"
#include "widgets/WidgetSetup.h"

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Checks the small parts of the PTZ panel one at a time, without a bridge or a simulated library.
// Each case builds its own widgets or calls a plain rule directly, so the cases do not depend on
// their order. The one thing the sliders have in common is their style object, whose lifetime has
// a test of its own. Signals that come one event-loop turn late are counted twice: at once, when
// there must be none, and again after the events have run.
class PtzControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all cases, since several of them use pictures from the program's resources.
    void initTestCase() { initWidgetResources(); }

    void navigateEmitsOnceAfterTheClickReturns();
    void assistantTabDoesNothing();
    void disableThenEnableEndsOnTheFirstTab_data();
    void disableThenEnableEndsOnTheFirstTab();

    void slidersRepaintAfterOneIsDestroyed();
    void sliderWithoutRangeDrawsNothing();
    void leftClickJumpsToTheStep();
    void firstPicturesStay();
    void lensButtonReportsPressAndRelease_data();
    void lensButtonReportsPressAndRelease();

    void nextPresetNumber_data();
    void nextPresetNumber();
    void presetNames_data();
    void presetNames();
    void utf8Prefix_data();
    void utf8Prefix();
    void padButtonsStayInsideThePad();
};

// The signal must come after the click handler has returned, so whoever receives it does not run
// inside the handling of the mouse event.
void PtzControlsTest::navigateEmitsOnceAfterTheClickReturns()
{
    PTZTabWidget header;
    header.setTabsEnabled(true);
    QSignalSpy tours(&header, &PTZTabWidget::spotPatroClicked);
    QTest::mouseClick(header.tab(2), Qt::LeftButton);
    // Still 0 here: the signal is only queued. The next line lets the event loop deliver it.
    QCOMPARE(tours.count(), 0);
    QTRY_COMPARE(tours.count(), 1);
    // One more turn of the event loop, to catch a second signal from the same click.
    QCoreApplication::processEvents();
    QCOMPARE(tours.count(), 1);
    QCOMPARE(header.currentTab(), 2);
    QCOMPARE(header.tab(2)->styleSheet(), PTZTabWidget::selectedSheet());
}

// A click on the third tab neither sends its signal nor moves the selection away from tab 1, even
// when the tabs are enabled.
void PtzControlsTest::assistantTabDoesNothing()
{
    PTZTabWidget header;
    header.setTabsEnabled(true);
    QSignalSpy any(&header, &PTZTabWidget::additionalFunctionClicked);
    QTest::mouseClick(header.tab(3), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(any.count(), 0);
    QCOMPARE(header.currentTab(), 1);
}

void PtzControlsTest::disableThenEnableEndsOnTheFirstTab_data()
{
    QTest::addColumn<int>("current");
    QTest::newRow("preset tab") << 1;
    QTest::newRow("tour tab") << 2;
    QTest::newRow("assistant tab") << 3;
}

void PtzControlsTest::disableThenEnableEndsOnTheFirstTab()
{
    QFETCH(int, current);
    PTZTabWidget header;
    header.setTabsEnabled(true);
    // Reaches the starting tab through its slot, without a click. Tab 1 needs no step, since the
    // header starts there.
    if (current == 2)
        header.spotPatroSlot();
    else if (current == 3)
        header.additionalFunctionSlot();
    // Attached after the starting tab was chosen, so it counts only what the disabling and
    // enabling send.
    QSignalSpy presets(&header, &PTZTabWidget::prePosClicked);
    header.setTabsEnabled(false);
    for (int tab = 1; tab <= 3; ++tab) {
        QVERIFY(!header.tab(tab)->isEnabled());
        // While disabled, no tab may look selected, not even the one that was current.
        QVERIFY(header.tab(tab)->styleSheet() != PTZTabWidget::selectedSheet());
    }
    header.setTabsEnabled(true);
    QCOMPARE(header.currentTab(), 1);
    // One signal for each of the two calls of setTabsEnabled(), whichever tab was current before.
    QCOMPARE(presets.count(), 2);
    QCOMPARE(header.tab(1)->styleSheet(), PTZTabWidget::selectedSheet());
    QVERIFY(header.tab(1)->isEnabled());
}

// The sliders share one style object, and a widget does not own the style it is given. Destroying
// one slider must therefore leave the style alive for the others, and for sliders made later.
void PtzControlsTest::slidersRepaintAfterOneIsDestroyed()
{
    auto first = std::make_unique<StepSliderWidget>();
    StepSliderWidget second;
    QCOMPARE(first->slider()->style(), second.slider()->style());
    QStyle *shared = MySliderStyle::shared();
    first.reset();
    QCOMPARE(MySliderStyle::shared(), shared);
    QCOMPARE(second.slider()->style(), shared);
    second.setValue(3);
    // Drawing the remaining slider makes it use the style after the first slider is gone.
    const QImage picture = second.grab().toImage();
    QVERIFY(!picture.isNull());
    StepSliderWidget third;
    QCOMPARE(third.slider()->style(), shared);
}

// With equal ends, as in 4 to 4, there is no span on which to place the handle, so nothing is
// drawn. The same slider with the range 0 to 8 then shows that the blank picture came from the
// range.
void PtzControlsTest::sliderWithoutRangeDrawsNothing()
{
    MySlider slider(Qt::Horizontal);
    const QPixmap cursor(QStringLiteral(":/ptz/step_cursor"));
    slider.setSliderPixmaps(nullptr, &cursor, &cursor);
    slider.resize(140, 20);
    slider.setRange(4, 4);
    QImage blank(slider.size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QImage drawn = blank;
    // Empty render flags leave out the window background, so any changed pixel was drawn by the
    // slider itself.
    slider.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(drawn, blank);
    slider.setRange(0, 8);
    slider.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    QVERIFY(drawn != blank);
}

// An ordinary slider moves by a page when its groove is clicked; this one goes straight to the
// clicked place, with a single change signal.
void PtzControlsTest::leftClickJumpsToTheStep()
{
    StepSliderWidget widget;
    widget.setValue(0);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy values(&widget, &StepSliderWidget::valueChanged);
    MySlider *slider = widget.slider();
    // Two pixels from the right end falls on the last step, 8.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 2, slider->height() / 2));
    QCOMPARE(widget.value(), 8);
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.first().first().toInt(), 8);
}

// Each picture can be set once. The first call leaves the groove empty, so the second fills it
// with the blue 6 x 6 one, while both handle pictures stay at the red 4 x 4.
void PtzControlsTest::firstPicturesStay()
{
    MySlider slider(Qt::Horizontal);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    QPixmap blue(6, 6);
    blue.fill(Qt::blue);
    slider.setSliderPixmaps(nullptr, &red, &red);
    slider.setSliderPixmaps(&blue, &blue, &blue);
    QCOMPARE(slider.sliderPixmap(MySlider::GroovePicture).size(), QSize(6, 6));
    QCOMPARE(slider.sliderPixmap(MySlider::HandlePicture).size(), QSize(4, 4));
    QCOMPARE(slider.sliderPixmap(MySlider::PressedHandlePicture).size(), QSize(4, 4));
    // An index past the last picture gives an empty pixmap.
    QVERIFY(slider.sliderPixmap(3).isNull());
}

// The left button reports 0 on press and 1 on release; the other buttons report nothing.
void PtzControlsTest::lensButtonReportsPressAndRelease_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("left") << int(Qt::LeftButton) << QList<int>({0, 1});
    QTest::newRow("right") << int(Qt::RightButton) << QList<int>();
    QTest::newRow("middle") << int(Qt::MiddleButton) << QList<int>();
}

void PtzControlsTest::lensButtonReportsPressAndRelease()
{
    QFETCH(int, button);
    QFETCH(QList<int>, expected);
    Slider row;
    QSignalSpy plus(&row, &Slider::plus);
    QSignalSpy pushClicks(static_cast<QPushButton *>(row.plusButton()), &QPushButton::clicked);
    QTest::mousePress(row.plusButton(), Qt::MouseButton(button));
    // The button does not go down as a push button would; it only passes the event on, which is
    // also why clicked() stays silent.
    QVERIFY(!row.plusButton()->isDown());
    QTest::mouseRelease(row.plusButton(), Qt::MouseButton(button));
    QCOMPARE(plus.count(), 0); // one event-loop turn later
    // With nothing expected this is true at once, so the events are run once more below to let an
    // unwanted signal arrive.
    QTRY_COMPARE(plus.count(), expected.size());
    QCoreApplication::processEvents();
    QList<int> states;
    for (const QList<QVariant> &signal : plus)
        states << signal.first().toInt();
    QCOMPARE(states, expected);
    QCOMPARE(pushClicks.count(), 0);
}

// The next number is the largest one held plus 1, up to 65535. Beyond that the answer is 0,
// meaning there is no number to give.
void PtzControlsTest::nextPresetNumber_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("expected");
    QTest::newRow("none held") << 0 << 1;
    QTest::newRow("one above the largest") << 41 << 42;
    QTest::newRow("the last the library takes") << 65534 << 65535;
    QTest::newRow("no room left") << 65535 << 0;
    QTest::newRow("stored beyond the library") << 70000 << 0;
}

void PtzControlsTest::nextPresetNumber()
{
    QFETCH(int, largest);
    QFETCH(int, expected);
    QCOMPARE(PtzRules::nextPresetNumber(largest), expected);
}

// Names are compared with upper and lower case kept apart: with "Door" already held, "door" is
// accepted.
void PtzControlsTest::presetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("new") << "Yard" << int(PtzRules::NameCheck::Accepted);
    QTest::newRow("same case") << "Door" << int(PtzRules::NameCheck::Repeated);
    QTest::newRow("other case") << "door" << int(PtzRules::NameCheck::Accepted);
    QTest::newRow("empty") << "" << int(PtzRules::NameCheck::Empty);
}

void PtzControlsTest::presetNames()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    QCOMPARE(int(PtzRules::checkPresetName({QStringLiteral("Door"), QStringLiteral("Gate")}, name)), expected);
}

void PtzControlsTest::utf8Prefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    const QString wang = QString::fromUtf8("\xe7\x8e\x8b"); // three bytes
    QTest::newRow("fits") << "admin" << 31 << "admin";
    QTest::newRow("ascii cut") << "administrator" << 5 << "admin";
    // Eleven characters take 33 bytes. Ten of them fill 30, and the 31st byte would be only a part
    // of the eleventh, so that character is dropped whole.
    QTest::newRow("cut inside a character") << QString(11, wang.at(0)) << 31 << QString(10, wang.at(0));
    QTest::newRow("cut at a character's end") << QString(11, wang.at(0)) << 33 << QString(11, wang.at(0));
    // "ab" and one character take 5 bytes; a second character would make 8, over the limit of 6.
    QTest::newRow("mixed") << (QStringLiteral("ab") + wang + wang) << 6 << (QStringLiteral("ab") + wang);
}

void PtzControlsTest::utf8Prefix()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    const QByteArray cut = PtzRules::utf8Prefix(text, limit);
    QVERIFY(cut.size() <= limit);
    // Decoding back shows that no character was split, since a part of one would not come back as
    // the expected text.
    QCOMPARE(QString::fromUtf8(cut), expected);
}

// Takes the sizes from the real pictures, so exchanging a picture for a larger one is checked
// against the pad as well.
void PtzControlsTest::padButtonsStayInsideThePad()
{
    QVector<QSize> sizes;
    for (const PtzRules::PadButton &button : PtzRules::PadButtons)
        sizes << QPixmap(QStringLiteral(":/ptz/ptz_") + QLatin1String(button.picture)).size();
    const QVector<QPoint> positions = PtzRules::padPositions(sizes);
    QCOMPARE(positions.size(), 9);
    const QRect pad(0, 0, 156, 156);
    for (int i = 0; i < 9; ++i) {
        // A picture that cannot be loaded has an empty size; the message then names it.
        QVERIFY2(!sizes[i].isEmpty(), PtzRules::PadButtons[i].picture);
        QVERIFY2(pad.contains(QRect(positions[i], sizes[i])), PtzRules::PadButtons[i].picture);
    }
    // Laid out round the centre: up above it, down below, left and right beside.
    const QRect centre(positions[4], sizes[4]);
    // The nine buttons are numbered row by row, three to a row: 1 is up, 3 left, 4 the centre, 5
    // right and 7 down.
    QVERIFY(QRect(positions[1], sizes[1]).center().y() < centre.top());
    QVERIFY(QRect(positions[7], sizes[7]).center().y() > centre.bottom());
    QVERIFY(QRect(positions[3], sizes[3]).right() < centre.left());
    QVERIFY(QRect(positions[5], sizes[5]).left() > centre.right());
}

QTEST_MAIN(PtzControlsTest)
#include "tst_ptz_controls.moc"
