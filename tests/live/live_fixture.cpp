/*
 * Brings up a simulated site, logs the client in to it and shows one video window for the tests to
 * play in. The constructor runs in a fixed order: the bridge is created, the site configured, the
 * encoder added and logged in, and only then is the window built. A failed step warns and lets the
 * test go on. BoxWatcher works beside this: it polls for modal message boxes, records each one it
 * finds and answers it so that the test can continue.
 */
#include "live_fixture.h"

#include "TestDataFolder.h"
#include "videogrid/PlayVideoWidget.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

QByteArray liveSite()
{
    QJsonArray devices;
    devices.append(QJsonObject{{"address", "192.168.1.10"}, {"port", 8000}, {"user", "admin"},
                               {"password", "907385"}, {"serial", "SIM-NVR-0001"}, {"typeText", "NVR-4"},
                               {"style", 1}, {"channels", 4}, {"online", true},
                               {"streams", QJsonObject{{"main", QJsonArray{1920, 1080, 4096, 25}},
                                                       {"sub", QJsonArray{704, 576, 512, 10}}}},
                               {"noSignal", QJsonArray{4}},
                               {"channelNames", QJsonArray{"Yard", "Gate"}}});
    QJsonObject site{{"seed", 7},
                     {"clock", QJsonObject{{"mode", "manual"}, {"start", 1700000000}}},
                     {"devices", devices}};
    return QJsonDocument(site).toJson(QJsonDocument::Compact);
}

} // namespace

LiveFixture::LiveFixture() : m_folder(std::make_unique<TestDataFolder>())
{
    initWidgetResources();
    m_bridge.create();
    if (VellixSim_configure(liveSite().constData()) != 0)
        qWarning("the live test site was refused");
    // The name given here shows up in the client's lists as "channel 1" to "channel 4", which the
    // tree tests search for.
    m_bridge.addFirstEncoder(4, QStringLiteral("channel"));
    if (!m_bridge.logIn())
        qWarning("device 1 did not log in");
    // Cleared after the login, so that a test finds only the requests it caused itself.
    BridgeFixture::clearLog();

    m_top.resize(400, 340);
    m_screen = new SingleScreen(&m_top, 1);
    m_screen->setGeometry(10, 10, 352, 292);
    m_top.show();
    if (!QTest::qWaitForWindowExposed(&m_top))
        qWarning("the test window was not exposed");
}

LiveFixture::~LiveFixture()
{
    // The window goes while the bridge still exists. Deleting it also takes it out of m_top's
    // children, so m_top does not delete it a second time.
    delete m_screen;
    m_bridge.destroy();
}

PLAYDATA LiveFixture::channel(int waynum, int stream)
{
    PLAYDATA play;
    play.deviceId = QStringLiteral("1");
    play.channelId = 100 + waynum;
    play.waynum = waynum;
    play.stream = stream;
    play.wndIndex = 1;
    return play;
}

bool LiveFixture::play(int waynum, int stream)
{
    const PLAYDATA play = channel(waynum, stream);
    m_screen->setPlayData(play);
    m_screen->openStream(play);
    m_bridge.settle();
    m_screen->setLiveState(true);
    return QTest::qWaitFor([this] { return sinkOf(m_screen->videoWidget()) != nullptr; }, 5000);
}

QWidget *LiveFixture::sinkOf(QWidget *widget)
{
    // Only direct children count, so a sink that belongs to a widget nested deeper is not taken
    // for this one's.
    return widget ? widget->findChild<QWidget *>(QStringLiteral("vellixSink"), Qt::FindDirectChildrenOnly) : nullptr;
}

VellixSimWindowInfo LiveFixture::windowInfo(int handle) const
{
    VellixSimWindowInfo info;
    VellixSim_windowInfo(handle, &info);
    return info;
}

const QString BoxWatcher::kEnterKey = QStringLiteral("<Enter>");

BoxWatcher::BoxWatcher(const QString &answer) : answer(answer)
{
    // A modal box runs its own event loop inside the call that opened it, so the test cannot act
    // until the box closes. The timer still fires in that loop.
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The title is read from the first label found among the box's children, so it depends on
        // the order in which the box creates them.
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        titles << (labels.isEmpty() ? QString() : labels.first()->text());
        texts << box->text();
        if (this->answer == kEnterKey) {
            // Where the operator's Enter lands: the box's focused button.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            return;
        }
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == this->answer) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        // With no matching button the box is closed, or the call that opened it would never return
        // to the test.
        box->close();
    });
    m_poll.start();
}

QStringList BoxWatcher::boxes() const
{
    QStringList shown;
    for (int i = 0; i < titles.size() && i < texts.size(); ++i)
        shown << titles.at(i) + QLatin1Char('|') + texts.at(i);
    return shown;
}
