#pragma once
// A logged-in bridge over the simulator (manual clock) and a shown video window
// of 352 x 292: the surface is 348 x 288 at (2, 2) with the default aspect.

#include "core/bridge_fixture.h"
#include "videogrid/SingleScreen.h"

#include <QJsonObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class TestDataFolder;

// How long the simulated devices take to answer a request.
constexpr int kReplyMs = 200;

class LiveFixture
{
public:
    LiveFixture();
    ~LiveFixture();

    CCommon *bridge() const { return m_bridge.bridge(); }
    BridgeFixture &simulator() { return m_bridge; }
    QWidget &top() { return m_top; }
    SingleScreen &screen() { return *m_screen; }

    // Device 1 is the site's NVR: four channels, channel 2 named "Gate",
    // channel 4 without a signal.
    static PLAYDATA channel(int waynum, int stream = 0);
    // Opens the channel in the window through the window's own request and
    // waits for the simulator's sink to appear.
    bool play(int waynum, int stream = 0);
    // The simulator's sink over a widget, null when there is none.
    static QWidget *sinkOf(QWidget *widget);
    VellixSimWindowInfo windowInfo(int handle) const;

private:
    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_bridge;
    QWidget m_top;
    SingleScreen *m_screen;
};

// Answers the modal message boxes the client shows, keeping their titles and
// texts: a mouse click on the button captioned `answer`, or the Enter key when
// `answer` is kEnterKey; a box without that button is closed.
class BoxWatcher : public QObject
{
public:
    static const QString kEnterKey;

    explicit BoxWatcher(const QString &answer = QStringLiteral("Ok"));
    QString answer;
    QStringList titles;
    QStringList texts;
    // "title|text" of every box, oldest first.
    QStringList boxes() const;

private:
    QTimer m_poll;
};
