#pragma once
// One person's face feature posted to the logic library's face library (903)
// whose answer the poster waits for: a person the library refused, or that
// never got an answer, cannot be matched at the door and must not be reported
// as enrolled.
//
// The wait turns the event loop, so the notice pump keeps delivering replies and
// the GUI keeps painting. The feature block is claimed while its reply is
// awaited: the face library's reply handler leaves a claimed block to its
// waiter, and frees it as usual when the waiter gave up before it came.

#include <QObject>

#include <cstdint>

class FaceFeatureAdd : public QObject
{
    Q_OBJECT
public:
    enum Outcome {
        Accepted,
        Refused,   // the library answered with a failure
        NoAnswer,  // no answer within the reply time-out
        NotPosted, // nothing could be posted (no feature length)
    };

    // How long an answer is awaited, as for the client's other requests.
    static constexpr int kReplyTimeoutMs = 10000;
    static void setReplyTimeoutMs(int ms);

    explicit FaceFeatureAdd(QObject *parent = nullptr);
    ~FaceFeatureAdd() override;

    // Posts the first n values of the person's feature (n as the library reports
    // it now) and returns once the reply came or the time-out passed.
    Outcome addAndWait(int personId, const uint8_t *characterCode);

    // Whether the block is a feature whose reply a waiter still expects.
    static bool isAwaited(const void *block);

signals:
    void answered();

private:
    void onDeviceNotice(void *notice);
    void stopAwaiting();

    void *m_block = nullptr;
    Outcome m_outcome = NoAnswer;
};
