/*
 * Runs the visitor tests against simulated devices and acts for the operator. A VisitorFixture
 * sets up resources and the bridge; devices are then logged in, and an injected capture goes
 * through the simulator into MessageCenter, which is stepped by hand before the call returns.
 * BoxAnswerer and MenuChooser watch from timers for a modal box or a popup menu, so they have to
 * be alive before the click that opens one. Free functions beside them find windows, read the
 * simulator's JSON and type text key by key.
 */
#include "visitor_fixture.h"

#include "TestDataFolder.h"
#include "VisitorDeskHand.h"

#include "core/MessageCenter.h"
#include "visitor/Popwindow.h"
#include "widgets/ToolTipLook.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

VisitorFixture::VisitorFixture() : m_folder(std::make_unique<TestDataFolder>())
{
    initWidgetResources();
    m_bridge.create(true);
}

VisitorFixture::~VisitorFixture()
{
    MessageCenter::release();
    // The tests' observers capture their locals, which are gone by now.
    if (bridge())
        bridge()->setPostObserver({});
    m_bridge.destroy();
}

QString VisitorFixture::dataFolder() const
{
    return m_folder->path();
}

void VisitorFixture::addDoorRecorder()
{
    DEVICE recorder;
    // Device 1 is renamed in place if it exists and added otherwise, so a second call does not add
    // a second recorder.
    const bool known = bridge()->getDevice(&recorder, 1);
    if (!known)
        recorder = BridgeFixture::device(1, kSimDevices[0]);
    recorder.name = QStringLiteral("NVR");
    if (known)
        bridge()->modifyDevice(1, recorder);
    else
        bridge()->addDevice(recorder);
    QVERIFY(logInDevices());
}

bool VisitorFixture::logInDevices()
{
    return m_bridge.logIn();
}

void VisitorFixture::setFaceFeatureLength(int length)
{
    // The test site of the bridge fixture: devices that stay keep their sessions.
    QJsonObject site = QJsonDocument::fromJson(BridgeFixture::siteJson()).object();
    site.insert(QStringLiteral("faceFeatureLength"), length);
    // The whole site is sent again with the one value changed; 0 means the simulator took it, and
    // the next line checks that the bridge reports the new length.
    QCOMPARE(VellixSim_configure(QJsonDocument(site).toJson(QJsonDocument::Compact).constData()), 0);
    QCOMPARE(int(bridge()->getFaceFeatureLength()), length);
}

void VisitorFixture::loginSite()
{
    m_bridge.addSiteDevices();
    bridge()->reloginDevices();
    m_bridge.settle();
}

bool VisitorFixture::injectCapture(const FaceCapture &capture)
{
    VellixSimSmart smart = {};
    smart.personSeed = capture.seed;
    smart.raw = capture.raw ? 1 : 0;
    smart.noSnapshot = capture.snapshot ? 0 : 1;
    const int sent = VellixSim_injectSmart(kSimDevices[1].address, kSimDevices[1].port, 1, capture.type, &smart);
    // Settling comes first, as deliverAlarms() could otherwise run before the event is queued.
    m_bridge.settle();
    deliverAlarms();
    return sent > 0;
}

void VisitorFixture::deliverAlarms()
{
    MessageCenter *center = MessageCenter::instance();
    center->onSlotDispatchAlarmMessage();
    // The cap of 1000 steps keeps a queue that goes on refilling from hanging the test.
    for (int round = 0; round < 1000 && center->pendingCount() > 0; ++round)
        center->deliverStep();
}

perinfo VisitorFixture::person(int personId, const QString &name, int org, int seed)
{
    perinfo p;
    p.personId = personId;
    VisitorText::write(p.name, name);
    p.sex = personId % 2;
    p.org = org;
    p.type = 1;
    VisitorText::write(p.certificate, QStringLiteral("ID%1").arg(personId));
    VisitorText::write(p.company, QStringLiteral("Unit %1").arg(personId));
    const uint32_t first = uint32_t(seed);
    std::memcpy(p.characterCode, &first, sizeof first);
    return p;
}

perinfo VisitorFixture::facePerson(int personId, const QString &name, int org, int seed)
{
    perinfo p = person(personId, name, org);
    giveSimulatedFace(p, seed);
    return p;
}

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        // The property marks a box being answered: whileOpen and the key click can run events, the
        // timer fires again, and the same box would be answered twice. A box that takes() turns
        // down is left open for something else to answer.
        if (!box || !box->isVisible() || box->property("answering").toBool() || (takes && !takes(box->text())))
            return;
        box->setProperty("answering", true);
        texts.append(box->text());
        if (whileOpen)
            whileOpen(box->text());
        if (m_key) {
            // Where a key goes: the widget with the focus, when the box holds it.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key(m_key));
            return;
        }
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == m_button) {
                button->click();
                return;
            }
        }
        box->close();
    });
    m_poll.start();
}

MenuChooser::MenuChooser(const QString &entry) : m_entry(entry)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu->property("choosing").toBool())
            return;
        menu->setProperty("choosing", true);
        QStringList entries;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == m_entry)
                chosen = action;
        }
        offered.append(entries);
        // Closing the menu lets the click that opened it return; offered keeps the entries, so a
        // test can see what was there instead.
        if (!chosen) {
            menu->close();
            return;
        }
        // As the operator does: the entry under the pointer, then Enter.
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    m_poll.start();
}

// With 022 a file created with mode 0666 gets 0644, so one that turns out owner-only was made so
// by the code under test and not by the user's umask.
OpenFileMode::OpenFileMode() : m_previous(umask(022)) {}

OpenFileMode::~OpenFileMode()
{
    umask(mode_t(m_previous));
}

bool isOwnerOnly(const QString &path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return (permissions & QFileDevice::ReadOwner) && !(permissions & others);
}

namespace VisitorSim {

namespace {

QJsonArray jsonArrayOf(int (*read)(char *, int))
{
    // The first call, without a buffer, gives the length; the second fills the buffer, which has
    // one byte more for the closing zero. That byte is cut off again before parsing.
    const int size = read(nullptr, 0);
    QByteArray text(size + 1, '\0');
    read(text.data(), text.size());
    text.truncate(size);
    return QJsonDocument::fromJson(text).array();
}

} // namespace

QJsonArray outputHistory()
{
    return jsonArrayOf(VellixSim_outputHistory);
}

QJsonArray faceLibrary()
{
    return jsonArrayOf(VellixSim_faceLibrary);
}

} // namespace VisitorSim

Popwindow *shownNameWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Popwindow *>(top); window && window->isVisible())
            return window;
    }
    return nullptr;
}

namespace VisitorTexts {

QStringList numbers(int first, int last)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

void type(QWidget *box, const QString &text)
{
    // One key event per character, so the box accepts or refuses each by itself, as with real
    // keys. The character travels as the event's text, which is why Key_unknown will do, and goes
    // to the box directly, whatever has the focus.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace VisitorTexts

ClientLook::ClientLook()
{
    initWidgetResources();
    qApp->setStyleSheet(loadStyleSheet());
    ToolTipLook::install();
}

// The sheet belongs to the application, so it would otherwise style the windows of the next test
// as well.
ClientLook::~ClientLook()
{
    qApp->setStyleSheet(QString());
}
