#include "visitor_fixture.h"

#include "TestDataFolder.h"

#include "core/MessageCenter.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QPushButton>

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
    m_bridge.settle();
    deliverAlarms();
    return sent > 0;
}

void VisitorFixture::deliverAlarms()
{
    MessageCenter *center = MessageCenter::instance();
    center->onSlotDispatchAlarmMessage();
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

BoxAnswerer::BoxAnswerer(const QString &button) : m_button(button)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answering").toBool())
            return;
        box->setProperty("answering", true);
        texts.append(box->text());
        if (whileOpen)
            whileOpen(box->text());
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

namespace VisitorTexts {

QStringList numbers(int first, int last)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace VisitorTexts
