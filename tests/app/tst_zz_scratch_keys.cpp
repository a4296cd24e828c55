/*
 * Logs where keyboard focus goes when Tab is pressed again and again from the device table of the
 * resource pages. One slot starts a client session with the simulated NVR, clicks a table cell to
 * fix the starting point, then sends each Tab to whichever widget holds the focus at that moment.
 * Its checks cover the setup alone; the focus order is printed for reading, not compared with
 * anything.
 */
#include "app_fixture.h"
#include "TestDataFolder.h"
#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "db/SqlNlogDatabase.h"
#include "resource/ResourceManege.h"
#include "resource/DeviceManage.h"
#include "resource/Encoder.h"
#include "resource/HasManageDeviceWidget.h"
#include "resource/ManageDeviceTable.h"
#include "shell/MainWindow.h"
#include "widgets/WidgetSetup.h"
#include <QtTest>

class Scratch : public QObject
{
    Q_OBJECT
private slots:
    void walk();
};

static QString describe(QWidget *w)
{
    if (!w) return "null";
    QStringList chain;
    for (QWidget *p = w; p; p = p->parentWidget())
        chain << QString("%1(%2)").arg(p->metaObject()->className(), p->objectName());
    QString text;
    if (auto *b = qobject_cast<QAbstractButton *>(w)) text = b->text();
    // The chain holds the widget and at most four ancestors. Text and chain go in through one
    // arg() call, so a "%6" inside a button's text is not taken for the chain's placeholder.
    return QString("vis=%1 size=%2x%3 visRegion=%4 text=%5 :: %6").arg(w->isVisible()).arg(w->width()).arg(w->height())
        .arg(w->visibleRegion().boundingRect().width()).arg(text, chain.mid(0, 5).join(" < "));
}

void Scratch::walk()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storeSimulatedNvr());
    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("scratch-keys"));
    QVERIFY(window);
    window->show();
    QApplication::setActiveWindow(window);
    auto *resources = window->findChild<ResourceManege *>();
    window->showResourceManage();
    QTRY_VERIFY(resources->isVisible());
    ManageDeviceTable *managed = resources->deviceManage()->encoderPage()->managedDevices()->table();
    QTRY_VERIFY(managed->rowCount() >= 1);
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the table.
    QTest::mouseClick(managed->viewport(), Qt::LeftButton, {}, managed->visualRect(managed->model()->index(0, 2)).center());
    qDebug() << "after click:" << describe(QApplication::focusWidget());
    // Tab order is a ring, so the walk needs a fixed bound to end.
    for (int i = 0; i < 45; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f) { qDebug() << "no focus"; break; }
        QTest::keyClick(f, Qt::Key_Tab);
        qDebug() << i << describe(QApplication::focusWidget());
    }
    tearDownSession(session);
    releaseStores();
}

QTEST_MAIN(Scratch)
#include "tst_zz_scratch_keys.moc"
