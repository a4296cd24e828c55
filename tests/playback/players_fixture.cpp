/*
 * Brings a simulated device online for playback tests and lets them drive it. The constructor
 * makes the data folder, the widget resources and the bridge, then logs in; the helpers work on
 * that one bridge. Simulated time moves by advance(), which recordFile() calls itself while it
 * waits for a download. A BoxAnswerer has to be in place before the call that raises a message
 * box.
 */
#include "players_fixture.h"

#include "TestDataFolder.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadFinishedWidget.h"
#include "resource/HasManageDeviceWidget.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

PlayersFixture::PlayersFixture() : m_folder(std::make_unique<TestDataFolder>())
{
    initWidgetResources();
    m_bridge.create();
    m_bridge.addFirstEncoder(4, QStringLiteral("channel"));
    // A failed login just warns, and the fixture is still constructed.
    if (!m_bridge.logIn())
        qWarning("device 1 did not log in");
    BridgeFixture::clearLog();
}

PlayersFixture::~PlayersFixture()
{
    // The bridge goes while the store and the folder still exist: m_folder is destroyed after this
    // body, and after m_bridge, being declared before it.
    m_bridge.destroy();
    // The store keeps the data folder it was opened in; the next test has its own.
    SqlNlogDatabase::release();
}

bool PlayersFixture::storeRecorder()
{
    DEVICE recorder;
    if (!bridge()->getDevice(&recorder, 1))
        return false;
    // As a device added in the list: it says how many channels it has.
    QList<CHANNEL> channels;
    bridge()->getChannelsOfDevice(channels, 1);
    // Written back when the counts differ, for example 0 told and 4 channels listed; the local
    // copy is corrected too, as it is what gets stored below.
    if (recorder.vedioInNum != channels.size()) {
        recorder.vedioInNum = channels.size();
        bridge()->modifyDevice(1, recorder);
    }
    return BridgeFixture::storeDevice(recorder);
}

bool PlayersFixture::deleteRecorderInDeviceList()
{
    HasManageDeviceWidget devices;
    devices.setDeviceType(1);
    devices.fillTable();
    // Set up before the slot runs: the modal box holds that call until it is answered.
    BoxAnswerer answerer(QStringLiteral("Yes"));
    devices.deleteDeviceSlot(1);
    DEVICE gone;
    return !bridge()->getDevice(&gone, 1);
}

QString PlayersFixture::dataFolder() const
{
    return m_folder->path();
}

int64_t PlayersFixture::now()
{
    // Milliseconds to whole seconds, the fraction dropped: 12999 gives 12.
    return VellixSim_now() / 1000;
}

void PlayersFixture::advance(int64_t ms)
{
    m_bridge.advance(ms);
    m_bridge.settle();
}

QString PlayersFixture::recordFile(const QString &folder, int channel, int seconds)
{
    const int64_t end = now() - 60;
    // With now() at 1000 and 30 seconds asked, the span is 910 to 940.
    const RecordAttribute span = RecordAttribute::forRange(end - seconds, end);
    bridge()->downloadRecord(QStringLiteral("1"), channel, span, folder);
    // Gives up after 200 steps of 500 ms, 100 simulated seconds.
    for (int step = 0; step < 200; ++step) {
        advance(500);
        // The first call asks for the size, the second fills the buffer, whose extra byte is cut
        // off before parsing.
        const int size = VellixSim_files(nullptr, 0);
        QByteArray text(size + 1, '\0');
        VellixSim_files(text.data(), text.size());
        text.truncate(size);
        for (const QJsonValue &file : QJsonDocument::fromJson(text).array()) {
            const QJsonObject entry = file.toObject();
            if (entry.value("complete").toBool() && entry.value("path").toString().startsWith(folder))
                return entry.value("path").toString();
        }
    }
    return QString();
}

VellixSimWindowInfo PlayersFixture::windowInfo(int handle)
{
    VellixSimWindowInfo info;
    VellixSim_windowInfo(handle, &info);
    return info;
}

QImage PlayersFixture::simulatorPicture(int handle, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    // RGB32 takes four bytes a pixel, so the rows lie without padding and can be filled as one
    // array.
    if (VellixSim_windowPicture(handle, size.width(), size.height(), reinterpret_cast<uint32_t *>(picture.bits())) != 1)
        return QImage();
    return picture;
}

QWidget *PlayersFixture::sinkOf(QWidget *widget)
{
    return widget ? widget->findChild<QWidget *>(QStringLiteral("vellixSink"), Qt::FindDirectChildrenOnly) : nullptr;
}

QImage PlayersFixture::grabOf(QWidget *widget)
{
    // The same format as simulatorPicture(), so the two images can be compared.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

BoxAnswerer::BoxAnswerer(const QString &button)
    : m_button(button), m_watch([this](YMessageBox *box) { answer(box); })
{
}

void BoxAnswerer::answer(YMessageBox *box)
{
    // Kept before the click, which may close the box.
    texts.append(box->text());
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == m_button) {
            button->click();
            return;
        }
    }
    // No button has that text: the box is closed so that the test does not hang in it.
    box->close();
}

QString refusedAsListed(const DownloadFinishedWidget *page, const QString &file)
{
    const QAbstractItemModel *rows = page->table()->model();
    for (int row = 0; row < page->rowCount(); ++row) {
        if (page->rowAt(row).path != file)
            continue;
        // The channel, then the span: the row's second and third cells.
        const QString shown =
            QStringLiteral("%1 %2").arg(rows->index(row, 1).data().toString(), rows->index(row, 2).data().toString());
        return QStringLiteral("The span %1 is downloaded already. Delete it from the downloaded list to download it "
                              "again.")
            .arg(shown.trimmed());
    }
    return QString();
}
