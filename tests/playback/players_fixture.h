#pragma once
// A logged-in bridge over the simulator (manual clock) for the players: device
// 1 is the site's NVR with four channels recorded continuously for days.

#include "ModalBoxWatch.h"
#include "core/bridge_fixture.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class TestDataFolder;
class QWidget;

class PlayersFixture
{
public:
    PlayersFixture();
    ~PlayersFixture();

    CCommon *bridge() const { return m_bridge.bridge(); }
    BridgeFixture &simulator() { return m_bridge; }
    QString dataFolder() const;

    // Simulated now, seconds since 1970.
    static int64_t now();
    // Has the simulator download `seconds` of the channel's recording that ended
    // a minute ago into folder; the complete ".dav" path, empty on failure.
    QString recordFile(const QString &folder, int channel, int seconds);
    // Moves the simulated clock and delivers what became due.
    void advance(int64_t ms);
    // The stores hold device 1 as the device list has it.
    bool storeRecorder();
    // The operator deletes device 1 (stored) in the device list, by its row's Delete, and says Yes.
    bool deleteRecorderInDeviceList();

    static VellixSimWindowInfo windowInfo(int handle);
    // What the simulator draws into the window at the given size.
    static QImage simulatorPicture(int handle, const QSize &size);
    static QWidget *sinkOf(QWidget *widget);
    static QImage grabOf(QWidget *widget);

private:
    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_bridge;
};

// Answers every modal message box with the given button and keeps its texts.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    QStringList texts;

private:
    void answer(YMessageBox *box);

    QString m_button;
    ModalBoxWatch m_watch;
};

class DownloadFinishedWidget;

// The refusal to download again a span the downloaded list holds in that file,
// naming it as its row shows it: the channel, then the span. Empty when no row
// holds the file.
QString refusedAsListed(const DownloadFinishedWidget *page, const QString &file);
