// Proves the test harness's guard: a connection that Qt refuses at run time must
// fail the test that makes it (CTest expects this test to fail).

#include <QObject>
#include <QtTest>

class TestConnectWarning : public QObject
{
    Q_OBJECT

signals:
    void ready();

private slots:
    void refusedConnectionFailsTheTest();
};

void TestConnectWarning::refusedConnectionFailsTheTest()
{
    QObject receiver;
    // Written by name on purpose: the slot does not exist, so Qt only warns.
    QVERIFY(!QObject::connect(this, SIGNAL(ready()), &receiver, SLOT(noSuchSlot())));
}

QTEST_GUILESS_MAIN(TestConnectWarning)
#include "tst_connect_warning.moc"
