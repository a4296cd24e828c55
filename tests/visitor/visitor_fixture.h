#pragma once
// What the person-library tests share: a data folder of their own, the bridge
// over the simulated site with its devices logged in, face captures injected
// through the simulator and delivered by the alarm delivery centre, and a hand
// that answers message boxes.

#include "core/bridge_fixture.h"
#include "visitor/VisitorRecords.h"

#include <QJsonArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class Popwindow;
class QWidget;
class TestDataFolder;

struct FaceCapture
{
    int seed = 101;
    bool raw = false;
    bool snapshot = true;
    int type = 151;
};

class VisitorFixture
{
public:
    VisitorFixture();
    ~VisitorFixture();

    CCommon *bridge() const { return m_bridge.bridge(); }
    BridgeFixture &simulator() { return m_bridge; }
    QString dataFolder() const;

    // Logs the site's devices in (captures reach logged-in sessions only).
    void loginSite();
    // Names device 1, the site's first encoder, "NVR": the device that opens the
    // door. Adds it to the model when it is not there yet, and logs it in.
    void addDoorRecorder();
    // Logs in the devices of the model that are not online yet; true when
    // device 1 is online.
    bool logInDevices();
    // The same site with a face feature of that many values (the default is 128).
    void setFaceFeatureLength(int length);
    // Injects one capture at the site's camera and hands it to the listeners.
    bool injectCapture(const FaceCapture &capture);
    // Hands whatever the bridge holds to the listeners, all of it.
    static void deliverAlarms();

    // A person with a feature whose first value is the seed.
    static perinfo person(int personId, const QString &name, int org, int seed = 0);
    // A person with the feature the simulated library extracts from the face of that seed.
    static perinfo facePerson(int personId, const QString &name, int org, int seed);

private:
    std::unique_ptr<TestDataFolder> m_folder;
    BridgeFixture m_bridge;
};

// Answers every message box with the given button and keeps its texts.
class BoxAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit BoxAnswerer(const QString &button = QStringLiteral("Ok"));
    void setButton(const QString &button) { m_button = button; }
    // Answers with a key pressed in the box instead (Enter, Escape), or with the button again for 0.
    void setKey(int key) { m_key = key; }
    // How often it looks for a box: 5 ms unless a test that opens many asks for less.
    void setPollInterval(int ms) { m_poll.setInterval(ms); }
    // Runs inside the open box's event loop, before the box is answered.
    std::function<void(const QString &text)> whileOpen;
    // When set, only the boxes of the texts it takes are answered here: while
    // one answerer's whileOpen runs, boxes that open inside it need another.
    std::function<bool(const QString &text)> takes;
    QStringList texts;

private:
    QString m_button;
    int m_key = 0;
    QTimer m_poll;
};

// Chooses the entry of that text in every context menu that opens, and keeps
// the entries each one offered.
class MenuChooser : public QObject
{
    Q_OBJECT
public:
    explicit MenuChooser(const QString &entry);
    QList<QStringList> offered;

private:
    QString m_entry;
    QTimer m_poll;
};

// New files readable by everybody, as the usual default is, while it lives.
// The client's look while it lives: its resources, its style sheet and its tips.
class ClientLook
{
public:
    ClientLook();
    ~ClientLook();
};

class OpenFileMode
{
public:
    OpenFileMode();
    ~OpenFileMode();

private:
    unsigned m_previous = 0;
};

// Whether only the file's owner may read or write it.
bool isOwnerOnly(const QString &path);

// The organisation name window on show, null when there is none.
Popwindow *shownNameWindow();

namespace VisitorSim {

// The switches of the door outputs the simulator saw, in order.
QJsonArray outputHistory();
// The persons in the simulator's face library: {person, seed} each.
QJsonArray faceLibrary();

} // namespace VisitorSim

namespace VisitorTexts {

// "first" .. "last", one text per number.
QStringList numbers(int first, int last);
// Each character as a key press with its text, as a keyboard or an input
// method sends it (the key clicks of the test library take Latin-1 only).
void type(QWidget *box, const QString &text);

} // namespace VisitorTexts
