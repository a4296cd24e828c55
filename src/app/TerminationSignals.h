#pragma once
// Turns SIGTERM and SIGINT into a Qt signal on the GUI thread, so that they end
// the program through its normal teardown.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Whether a signal came, served or not: work that keeps the event loop
    // waiting (the build-up) asks this between its steps.
    static bool requested();

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
