#pragma once
// Looks every few milliseconds for a standard message box the application
// shows modally, and hands each visible one to the test's hand: the box runs
// its own event loop, so the test answers it from a timer.

#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

class ModalBoxWatch : public QObject
{
public:
    explicit ModalBoxWatch(std::function<void(YMessageBox *)> hand) : m_hand(std::move(hand))
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                m_hand(box);
        });
        m_poll.start();
    }

private:
    std::function<void(YMessageBox *)> m_hand;
    QTimer m_poll;
};
