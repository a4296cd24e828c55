/*
 * Shows a round modal box whose timer both turns the picture and measures the waiting time.
 * startBusy and stopBusy only run the timer; showing and hiding go separately through setVisible,
 * which also hands the keyboard over and back.
 */
#include "widgets/BusyWidget.h"

#include <QApplication>

BusyWidget::BusyWidget(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(66, 66);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setStyleSheet(QStringLiteral("background-repeat:no-repeat;border-style:solid;border-radius:33px;"
                                 "background-image:url(:/busyWidget/dot1)"));
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &BusyWidget::changePicture);
}

void BusyWidget::startBusy(int msec)
{
    // Kept beside the timer because the elapsed time is worked out as interval times ticks.
    m_interval = msec;
    m_timer.start(msec);
    m_pictureNumber = 1;
    m_ticks = 0;
}

void BusyWidget::stopBusy()
{
    m_timer.stop();
    m_pictureNumber = 1;
    m_ticks = 0;
}

void BusyWidget::changePicture()
{
    setStyleSheet(QStringLiteral("background-repeat:no-repeat;border-style:solid;border-radius:24px;"
                                 "background-image:url(:/busyWidget/dot%1)")
                      .arg(m_pictureNumber));
    // Steps through pictures 1 to 12: 11 gives 12, and 12 gives 0 + 1 = 1.
    m_pictureNumber = m_pictureNumber % 12 + 1;
    ++m_ticks;
    // Multiplying before dividing keeps short intervals from rounding to 0: at 200 ms the limit is
    // reached on tick 150 (30000 / 1000 = 30). The timer runs on afterwards, so the count starts
    // afresh until stopBusy.
    if (m_interval * m_ticks / 1000 >= TimeoutSeconds) {
        m_ticks = 0;
        m_pictureNumber = 1;
        emit connectTimeout();
    }
}

void BusyWidget::setVisible(bool visible)
{
    // A repeated show or hide must not overwrite or use up the remembered control.
    if (visible == isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (visible) {
        QWidget *focused = QApplication::focusWidget();
        m_keyboardBefore = focused && focused->window() != this ? focused : nullptr;
        QDialog::setVisible(true);
        return;
    }
    // Read before hiding, since a hidden window is no longer the active one.
    const bool hadKeyboard = isActiveWindow();
    QDialog::setVisible(false);
    QWidget *blocked = parentWidget() ? parentWidget()->window() : nullptr;
    const QPointer<QWidget> before = m_keyboardBefore;
    m_keyboardBefore = nullptr;
    if (!hadKeyboard || !blocked || !blocked->isVisible())
        return;
    // The control may have been deleted, hidden or disabled during the wait; the window is then
    // activated without choosing a control.
    if (before && before->window() == blocked && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::ActiveWindowFocusReason);
    blocked->activateWindow();
}
