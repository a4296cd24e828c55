#pragma once
// One picture of what a video window shows, taken into the capture folder. The
// live menu and the window's tool bar both take it here, so that both refuse
// the same way and only a request that went out shows the capture flash.

#include <QCoreApplication>
#include <QString>

class SingleScreen;

class WindowCapture
{
    Q_DECLARE_TR_FUNCTIONS(WindowCapture)

public:
    enum Result {
        Posted,
        NoDevice,       // the window names no device
        FolderUnusable, // the capture folder cannot be made or written
        Refused,        // the library did not take the request (device offline)
    };

    // How long a live capture's reply is awaited before the window says it
    // never came.
    static constexpr int kReplyTimeoutMs = 10000;
    static void setReplyTimeoutMs(int ms);

    // Posts the capture for the window (the playback capture when playback is
    // true) and shows the flash when it went out.
    static Result take(SingleScreen *window, bool playback);
    // What the operator is told when a capture did not go out; empty for Posted.
    static QString failureText(Result result, const QString &folder);
    // take() and, when it failed, a message to the operator.
    static Result takeOrTell(SingleScreen *window, bool playback);
};
