// The frameless base window's drag and close rule, and the image button's clicks.

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "widgets/DropShadowWidget.h"
#include "widgets/PushButton.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

// `button` is the one that causes the event and `held` the ones down afterwards, as Qt reports
// them: a left press holds LeftButton, its release passes NoButton.
void sendMouseHeld(QWidget *target, QEvent::Type type, const QPoint &localPos, Qt::MouseButtons held,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, localPos, target->mapToGlobal(localPos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press on the button, drag the pointer by `offset` (the window follows while
// it is dragged), release where the pointer ends, relative to the button.
void pressDragRelease(PushButton *button, const QPoint &offset)
{
    const QPoint start(button->width() / 2, button->height() / 2);
    // Taken before the press and kept in screen coordinates, because the window may move and shift
    // everything measured relative to the button.
    const QPoint globalStart = button->mapToGlobal(start);
    sendMouseHeld(button, QEvent::MouseButtonPress, start, Qt::LeftButton);
    const QPoint globalEnd = globalStart + offset;
    // The pointer moved by `offset`; the button maps it after any window move.
    QMouseEvent move(QEvent::MouseMove, button->mapFromGlobal(globalEnd), globalEnd, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    // Mapped anew, since the window has moved by now: after a drag by (120, 80) the release falls
    // on the middle of the button again, as it would under a real pointer.
    QMouseEvent release(QEvent::MouseButtonRelease, button->mapFromGlobal(globalEnd), globalEnd, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Exists only to have a signal that can be connected to the window's close, since the window tells
// such a close from a direct call.
class CloseTrigger : public QObject
{
    Q_OBJECT
signals:
    void fire();
};

} // namespace

class FramelessWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareShellTests(); }
    void init();
    void cleanup();

    void buttonTakesThePictureSize();
    void plainClickEmitsOnce();
    void releaseOutsideGivesNoClick();
    void dragOfTheWindowNeverClicks();
    void dragMovesTheWindow();
    void missingVariantsShowTheBasePicture_data();
    void missingVariantsShowTheBasePicture();
    void keysDoNotClick();
    void closeOnlyThroughASignal();
    void moveWithoutButtonEndsAStaleDrag();

private:
    TestDataFolder m_folder;
    DropShadowWidget *m_window = nullptr;
    // A child of m_window and deleted with it, so it is valid only between init and cleanup.
    PushButton *m_button = nullptr;
};

void FramelessWindowTest::init()
{
    m_window = new DropShadowWidget;
    // The tests reckon from this position and size, for example 100 + 120 and 100 + 80 in
    // dragOfTheWindowNeverClicks.
    m_window->setGeometry(100, 100, 400, 300);
    m_button = new PushButton(m_window);
    m_button->setImageName(QStringLiteral(":/sysButton/close"));
    m_button->move(300, 20);
    m_window->show();
    // Positions are mapped to the screen and back, so the window must really be up before a test
    // starts.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void FramelessWindowTest::cleanup()
{
    // Takes the button along, as its parent; a separate delete of m_button would free it twice.
    delete m_window;
    m_window = nullptr;
}

void FramelessWindowTest::buttonTakesThePictureSize()
{
    const QPixmap picture(QStringLiteral(":/sysButton/close"));
    // Without this a missing resource would go unnoticed, because its size and that of the button
    // could both be empty.
    QVERIFY(!picture.isNull());
    QCOMPARE(m_button->size(), picture.size());

    PushButton missing;
    missing.setImageName(QStringLiteral(":/sysButton/no-such-picture"));
    QCOMPARE(missing.size(), QSize(0, 0));
}

void FramelessWindowTest::plainClickEmitsOnce()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    // A zero offset still sends a move with the button held, so this also shows that a move of no
    // distance does not count as a drag.
    pressDragRelease(m_button, QPoint(0, 0));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().first().toBool(), false);
    // The pointer is still over the button after the release, so it goes to Hover and not back to
    // its resting state.
    QCOMPARE(m_button->state(), int(PushButton::Hover));
}

void FramelessWindowTest::releaseOutsideGivesNoClick()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    sendMouseHeld(m_button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    QCOMPARE(m_button->state(), int(PushButton::Pressed));
    // x = -30 lies left of the button. No move is sent in between, so it is the place of the
    // release, not a drag, that prevents the click.
    sendMouseHeld(m_button, QEvent::MouseButtonRelease, QPoint(-30, 5), Qt::NoButton);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(m_button->state(), int(PushButton::Pressed));
}

void FramelessWindowTest::dragOfTheWindowNeverClicks()
{
    // The window follows the pointer, so the release lands on the button again:
    // dragging the window by its close button must not close it.
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    pressDragRelease(m_button, QPoint(120, 80));
    // The drag began on the button, yet the window moved from (100, 100) by (120, 80).
    QCOMPARE(m_window->pos(), QPoint(220, 180));
    QCOMPARE(clicks.count(), 0);

    // The next plain click counts again.
    pressDragRelease(m_button, QPoint(0, 0));
    QCOMPARE(clicks.count(), 1);
}

void FramelessWindowTest::dragMovesTheWindow()
{
    const QPoint start(50, 50);
    sendMouseHeld(m_window, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QVERIFY(m_window->isDragging());
    // The target is worked out on the screen: the window should go from (100, 100) by (-40, 25) to
    // (60, 125).
    const QPoint global = m_window->mapToGlobal(start) + QPoint(-40, 25);
    QMouseEvent move(QEvent::MouseMove, m_window->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_window, &move);
    QCOMPARE(m_window->pos(), QPoint(60, 125));
    QCOMPARE(m_window->size(), QSize(400, 300)); // moved, never resized
    sendMouseHeld(m_window, QEvent::MouseButtonRelease, m_window->mapFromGlobal(global), Qt::NoButton);
    QVERIFY(!m_window->isDragging());

    // A right-button press starts nothing.
    sendMouseHeld(m_window, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    QVERIFY(!m_window->isDragging());
}

void FramelessWindowTest::missingVariantsShowTheBasePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hover variant present") << ":/sysButton/close" << int(PushButton::Hover) << ":/sysButton/close_hover";
    QTest::newRow("pressed variant present")
        << ":/sysButton/close" << int(PushButton::Pressed) << ":/sysButton/close_pressed";
    // Variants may be named with an underscore or with a dash. These two rows cover the dash, the
    // two above the underscore.
    QTest::newRow("dash-named hover variant") << ":/sysButton/exit" << int(PushButton::Hover) << ":/sysButton/exit-hover";
    QTest::newRow("dash-named pressed variant")
        << ":/sysButton/exit" << int(PushButton::Pressed) << ":/sysButton/exit-pressed";
    // With neither kind of variant in the resources, the base picture is shown.
    QTest::newRow("no hover variant") << ":/toolWidget/home" << int(PushButton::Hover) << ":/toolWidget/home";
    QTest::newRow("no pressed variant") << ":/toolWidget/home" << int(PushButton::Pressed) << ":/toolWidget/home";
    // A state number that stands for no known state also falls back to the base picture.
    QTest::newRow("unknown state") << ":/sysButton/close" << 7 << ":/sysButton/close";
}

void FramelessWindowTest::missingVariantsShowTheBasePicture()
{
    QFETCH(QString, name);
    QFETCH(int, state);
    QFETCH(QString, expected);
    // Neither shown nor given a parent: the picture for a state can be asked for without bringing
    // the button into that state.
    PushButton button;
    button.setImageName(name);
    QVERIFY(samePicture(button.pictureFor(state), QPixmap(expected)));
}

void FramelessWindowTest::keysDoNotClick()
{
    QSignalSpy clicks(m_button, &QPushButton::clicked);
    // A QPushButton normally clicks on Space when it has the focus, so the button gets it to make
    // the test meaningful.
    m_button->setFocus();
    QTest::keyClick(m_button, Qt::Key_Space);
    QTest::keyClick(m_button, Qt::Key_Return);
    // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
    QTest::keyClick(m_button, Qt::Key_Enter);
    QCOMPARE(clicks.count(), 0);
}

void FramelessWindowTest::closeOnlyThroughASignal()
{
    // A direct call is refused: close returns false and the window stays up.
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());

    CloseTrigger trigger;
    // Both objects live in the same thread, so the connection is direct and the window has handled
    // the close before the emit below returns.
    connect(&trigger, &CloseTrigger::fire, m_window, &QWidget::close);
    emit trigger.fire();
    QVERIFY(!m_window->isVisible());
}

void FramelessWindowTest::moveWithoutButtonEndsAStaleDrag()
{
    // A window that tracks the mouse hears moves without a button held.
    m_window->setMouseTracking(true);
    // Left without a release on purpose, so the window still believes it is being dragged.
    sendMouseHeld(m_window, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    QVERIFY(m_window->isDragging());
    // The release went elsewhere; a later move without the button must not
    // carry the window along.
    const QPoint before = m_window->pos();
    // Both button arguments are NoButton, as in a move with nothing held; the pointer shifts by
    // (40, 40), which a drag still in force would pass on to the window.
    sendMouseHeld(m_window, QEvent::MouseMove, QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_window->pos(), before);
    QVERIFY(!m_window->isDragging());
}

// The moc file below also covers CloseTrigger, since both classes with Q_OBJECT are defined in
// this source file.
QTEST_MAIN(FramelessWindowTest)
#include "tst_frameless_window.moc"
