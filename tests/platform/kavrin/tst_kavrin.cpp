// The configuration dialog stand-in: it shows the device's connection without
// its password, reports its closing, and goes with its object.

#include "Kavrin.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Each test opens a dialog through Init on a fresh object with a parent widget of its own, then
// inspects it through dialog(), so the tests share no state and can run in any order.
class TestKavrin : public QObject
{
    Q_OBJECT
private slots:
    void showsTheConnectionWithoutPassword();
    void closingReportsFinished();
    void deletingTheObjectClosesTheDialog();
};

void TestKavrin::showsTheConnectionWithoutPassword()
{
    QWidget parent;
    Kavrin kavrin;
    QVERIFY(kavrin.Init("192.168.1.10", 8000, "admin", "secret-907385", &parent));
    QVERIFY(kavrin.dialog()->isVisible());
    QCOMPARE(kavrin.dialog()->findChild<QLabel *>("addressValue")->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(kavrin.dialog()->findChild<QLabel *>("portValue")->text(), QStringLiteral("8000"));
    QCOMPARE(kavrin.dialog()->findChild<QLabel *>("userValue")->text(), QStringLiteral("admin"));
    // The search is recursive, so a password shown in a label other than the three above fails
    // too; the loop looks for the word the test password begins with.
    const QList<QLabel *> labels = kavrin.dialog()->findChildren<QLabel *>();
    for (QLabel *label : labels)
        QVERIFY(!label->text().contains(QLatin1String("secret")));
    // One dialog per object.
    QVERIFY(!kavrin.Init("192.168.1.11", 8000, "admin", "x", &parent));
}

void TestKavrin::closingReportsFinished()
{
    QWidget parent;
    Kavrin kavrin;
    QSignalSpy finished(&kavrin, &Kavrin::finished);
    kavrin.Init("192.168.1.10", 8000, "admin", "", &parent);
    kavrin.dialog()->close();
    // Runs the event loop while waiting, so a signal sent after close() returns still counts; a
    // second one seen by then would fail the comparison.
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(!kavrin.dialog());
}

void TestKavrin::deletingTheObjectClosesTheDialog()
{
    QWidget parent;
    // Declared outside the block to outlive the object; a QPointer turns null once its widget is
    // destroyed.
    QPointer<QWidget> dialog;
    {
        Kavrin kavrin;
        kavrin.Init("192.168.1.10", 8000, "admin", "", &parent);
        dialog = kavrin.dialog();
        // Without this check, a dialog that never opened would pass the last one.
        QVERIFY(dialog);
    }
    QVERIFY(!dialog);
}

QTEST_MAIN(TestKavrin)
#include "tst_kavrin.moc"
