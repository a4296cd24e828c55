#pragma once
// An operator who answers every standard message box with the Enter key, where
// the key lands: the box's focused button, or the box itself. Keeps the texts
// of the boxes it answered, and those of boxes that did not lie whole on their
// screen, so that the operator could not see all of them.

#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QtTest>

class EnterOnBoxes : public QObject
{
public:
    EnterOnBoxes()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
                offScreen.append(box->text());
            QWidget *focused = QApplication::focusWidget();
            if (!focused || focused->window() != box)
                focused = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focused, Qt::Key_Return);
        });
        m_poll.start();
    }

    QStringList texts;
    QStringList offScreen;

private:
    QTimer m_poll;
};
