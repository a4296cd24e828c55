#pragma once
// An operator who answers every standard message box with the Enter key, where
// the key lands: the box's focused button, or the box itself. Keeps the texts
// of the boxes it answered, and those of boxes that did not lie whole on their
// screen, so that the operator could not see all of them.

#include "ModalBoxWatch.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QtTest>

class EnterOnBoxes
{
public:
    QStringList texts;
    QStringList offScreen;

private:
    void answer(YMessageBox *box)
    {
        texts.append(box->text());
        if (!box->screen()->availableGeometry().contains(box->frameGeometry()))
            offScreen.append(box->text());
        QWidget *focused = QApplication::focusWidget();
        if (!focused || focused->window() != box)
            focused = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(focused, Qt::Key_Return);
    }

    ModalBoxWatch m_watch{[this](YMessageBox *box) { answer(box); }};
};
