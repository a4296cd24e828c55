// The shaped button: sized and masked by its picture, press and release reported apart.

#include "widgets_fixture.h"

#include "widgets/IrRegularButton.h"

#include <QSignalSpy>
#include <QtTest>

// Checks a button that takes its size and outline from a picture and reports the two halves of a
// mouse click through one signal of its own. Events are sent straight to the button, and spies
// count both that signal and the standard QPushButton ones. Each test uses a fresh button and
// gives it its pictures first, since size and mask depend on them.
class TestIrRegularButton : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void pressThenRelease();
    void otherButtonsAreIgnored();
    void shapeFollowsPicture();
};

void TestIrRegularButton::pressThenRelease()
{
    IrRegularButton button;
    button.setImageNames(QStringLiteral(":/resourceManage/right"), QStringLiteral(":/resourceManage/right_hover"),
                         QStringLiteral(":/resourceManage/right_press"));
    button.show();
    QSignalSpy states(&button, &IrRegularButton::mouseClicked);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QSignalSpy pressed(&button, &QPushButton::pressed);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(12, 12));
    // The usual press handling of QPushButton must not take place, so the button is not down and
    // neither clicked nor pressed is emitted below.
    QVERIFY(!button.isDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(states.count(), 2);
    // The argument tells the halves apart: 0 for the press, 1 for the release.
    QCOMPARE(states.at(0).at(0).toInt(), 0);
    QCOMPARE(states.at(1).at(0).toInt(), 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 0);
}

void TestIrRegularButton::otherButtonsAreIgnored()
{
    IrRegularButton button;
    button.setImageNames(QStringLiteral(":/pointPatro/add"), QStringLiteral(":/pointPatro/add"),
                         QStringLiteral(":/pointPatro/add"));
    button.show();
    QSignalSpy states(&button, &IrRegularButton::mouseClicked);
    // Pressed inside the picture, so only the choice of mouse button can explain the silence.
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(8, 8));
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(8, 8));
    QCOMPARE(states.count(), 0);
}

void TestIrRegularButton::shapeFollowsPicture()
{
    IrRegularButton button;
    button.setImageNames(QStringLiteral(":/resourceManage/left"), QStringLiteral(":/resourceManage/left_hover"),
                         QStringLiteral(":/resourceManage/left_press"));
    QCOMPARE(button.size(), QSize(24, 24));
    // The round picture: its centre is part of the button, the corners are not.
    QVERIFY(button.mask().contains(QPoint(12, 12)));
    QVERIFY(!button.mask().contains(QPoint(0, 0)));
}

QTEST_MAIN(TestIrRegularButton)
#include "tst_irregular_button.moc"
