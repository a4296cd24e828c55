/*
 * Builds the picture area with its overlays and turns button clicks into signals; starting,
 * stopping, capturing and saving are left to whoever receives them. That receiver reports back
 * through resetPlayState, showCaptureFlash and the record mark methods. The playing and saving
 * flags change with the click itself, before any result is known. While video is enabled, moving
 * the mouse in and out shows and hides the play and close buttons.
 */
#include "event/EventPlayWidget.h"

#include "event/AlarmPictureFile.h"
#include "shell/MainWindow.h"
#include "widgets/IrRegularButton.h"
#include "widgets/PushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EventPlayWidget::EventPlayWidget(QWidget *parent) : QWidget(parent)
{
    resize(246, 174);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    m_picture = new QLabel(this);
    m_picture->setMinimumSize(244, 172);
    m_picture->setStyleSheet(QStringLiteral("QLabel{ background-color:#000; color:#ffffff;}"));
    // The label gets a native window of its own, whose id playWindowId hands out; the second
    // attribute keeps its parents from being made native along with it.
    m_picture->setAttribute(Qt::WA_NativeWindow);
    m_picture->setAttribute(Qt::WA_DontCreateNativeAncestors);
    layout->addWidget(m_picture);

    auto *inside = new QVBoxLayout(m_picture);
    inside->setSpacing(0);
    inside->setContentsMargins(0, 0, 0, 0);
    // This stretch pushes the row of buttons to the bottom, and the one in the row pushes them to
    // the right.
    inside->addStretch();
    auto *corner = new QHBoxLayout;
    corner->setSpacing(6);
    corner->setContentsMargins(6, 6, 6, 6);
    corner->addStretch();
    m_capture = new PushButton(m_picture);
    m_capture->setImageName(QStringLiteral(":/common/capture"));
    m_capture->setImageMask(true);
    m_capture->setToolTip(tr("Capture"));
    m_capture->setAccessibleName(tr("Capture"));
    m_download = new PushButton(m_picture);
    m_download->setImageName(QStringLiteral(":/common/save"));
    m_download->setImageMask(true);
    m_download->setToolTip(tr("Download"));
    m_download->setAccessibleName(tr("Download"));
    corner->addWidget(m_capture);
    corner->addWidget(m_download);
    inside->addLayout(corner);

    // The overlays from here on are in no layout; placeOverlays positions the play button, the
    // close button and the flash, while the mark stays where it is put.
    m_play = new PushButton(m_picture);
    m_play->setImageName(QStringLiteral(":/event/play"));
    m_play->setAccessibleName(tr("Play"));
    m_close = new PushButton(m_picture);
    m_close->setImageName(QStringLiteral(":/singleScreen/close"));
    m_close->setImageMask(true);
    m_close->setAccessibleName(tr("Close"));
    // Hidden until the mouse enters, see enterEvent.
    m_close->hide();
    m_recordMark = new QLabel(m_picture);
    m_recordMark->setFixedSize(20, 20);
    m_recordMark->move(2, 2);
    m_recordMark->setPixmap(QPixmap(QStringLiteral(":/common/rec")));
    m_recordMark->setStyleSheet(QStringLiteral("QLabel{ background:transparent; }"));
    m_recordMark->hide();
    m_flash = new IrRegularButton(m_picture);
    const QString flash = QStringLiteral(":/singleScreen/captureflash");
    // The same image for all three names, so the flash looks alike in each button state.
    m_flash->setImageNames(flash, flash, flash);
    m_flash->setFixedSize(55, 47);
    m_flash->hide();
    // The library draws into the picture area: the overlays need windows of their own.
    for (QWidget *overlay : std::initializer_list<QWidget *>{m_flash, m_play, m_close, m_capture, m_download,
                                                             m_recordMark})
        overlay->setAttribute(Qt::WA_NativeWindow);
    for (QWidget *overlay : std::initializer_list<QWidget *>{m_flash, m_play, m_close})
        overlay->setAttribute(Qt::WA_DontCreateNativeAncestors);
    for (PushButton *button : {m_play, m_close, m_capture, m_download})
        connect(button, &PushButton::clicked, this, &EventPlayWidget::onSlotClickedButton);

    // The timer repeats by nature; timeoutSlot stops it at the first timeout, so it acts as a
    // single one-second hold.
    m_playPending.setInterval(1000);
    connect(&m_playPending, &QTimer::timeout, this, &EventPlayWidget::timeoutSlot);
    // Without a main window the player still works, it just never pauses its repainting.
    if (g_mainWindow)
        connect(g_mainWindow, &MainWindow::winFullStatusNow, this, &EventPlayWidget::onSlotDrawUpdateEnable);
    // Gives the overlays a place before the first resize event arrives.
    placeOverlays();
}

EventPlayWidget::~EventPlayWidget()
{
    m_playPending.stop();
}

int EventPlayWidget::playWindowId() const
{
    return int(m_picture->winId());
}

void EventPlayWidget::placeOverlays()
{
    // Centred in the whole widget: a button 46 wide in a width of 246 starts at x 100.
    m_play->move((width() - m_play->width()) / 2, (height() - m_play->height()) / 2);
    m_close->move(m_picture->width() - m_close->width() - 3, 2);
    m_flash->move((m_picture->width() - m_flash->width()) / 2, (m_picture->height() - m_flash->height()) / 2);
}

void EventPlayWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void EventPlayWidget::setPicture(const QString &path)
{
    // Kept so that resetPlayState can bring the still picture back after a playback.
    m_picturePath = path;
    const QPixmap picture = AlarmPictureFile::read(path);
    // An unreadable picture clears the label, so the one of the previous alarm does not stay.
    // Otherwise it is stretched to the label's present size without keeping its proportions.
    m_picture->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaled(m_picture->size(), Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation));
}

void EventPlayWidget::setVideoEnabled(bool on)
{
    // The mouse handlers and resetPlayState test this flag too, or they would bring the hidden
    // buttons back.
    m_videoEnabled = on;
    for (PushButton *button : {m_play, m_close, m_capture, m_download})
        button->setVisible(on);
}

void EventPlayWidget::resetPlayState(bool hideMark)
{
    // Only the widget's own state goes back; no signal is sent, so the receiver of a stop can call
    // this without starting another round.
    m_playing = false;
    m_saving = false;
    m_picture->setPixmap(AlarmPictureFile::read(m_picturePath));
    if (hideMark)
        m_recordMark->hide();
    if (m_videoEnabled) {
        m_play->show();
        m_close->show();
    }
}

void EventPlayWidget::showCaptureFlash(bool on)
{
    if (on) {
        // Raised first, so that the other overlays do not cover it.
        m_flash->raise();
        m_flash->show();
    } else {
        m_flash->hide();
    }
}

void EventPlayWidget::showRecordMark()
{
    m_saving = true;
    m_recordMark->show();
}

void EventPlayWidget::hideRecordMark()
{
    m_saving = false;
    m_recordMark->hide();
}

bool EventPlayWidget::isRecordMarkShown() const
{
    // Asks for the mark's own state; isVisible would also be false whenever a parent is not shown.
    return !m_recordMark->isHidden();
}

void EventPlayWidget::onSlotClickedButton()
{
    // The four buttons share this slot and are told apart by the sender, so a direct call finds
    // none and does nothing.
    QObject *button = sender();
    if (button == m_capture) {
        emit signalEventCapture();
    } else if (button == m_download) {
        // One button both starts and ends saving. The mark and m_saving change before the signal
        // goes out, so a receiver already reads the new state.
        if (m_saving) {
            hideRecordMark();
            emit signalEventStopSave();
        } else {
            showRecordMark();
            emit signalEventSave();
        }
    } else if (button == m_play) {
        // Further play clicks are dropped until the one-second hold is over, which keeps a double
        // click from starting two playbacks.
        if (m_pending)
            return;
        m_pending = true;
        m_playing = true;
        m_play->hide();
        m_playPending.start();
        emit signalStartPlayback();
    } else if (button == m_close) {
        // The hold is not lifted here, so play pressed again within the same second is still
        // ignored.
        m_playing = false;
        m_close->hide();
        emit signalStopPlayback();
    }
}

void EventPlayWidget::onSlotDrawUpdateEnable(bool isOn)
{
    if (!m_playing)
        return;
    // Off stops Qt's painting of the picture at once; on lets it resume 50 ms later, through
    // onSlotTimerOut.
    if (isOn)
        QTimer::singleShot(50, this, &EventPlayWidget::onSlotTimerOut);
    else
        m_picture->setUpdatesEnabled(false);
}

void EventPlayWidget::onSlotTimerOut()
{
    m_picture->setUpdatesEnabled(true);
}

void EventPlayWidget::timeoutSlot()
{
    m_pending = false;
    m_playPending.stop();
}

void EventPlayWidget::enterEvent(QEvent *event)
{
    if (m_videoEnabled) {
        // While a playback runs only the close button appears, as there is nothing to start.
        m_play->setVisible(!m_playing);
        m_close->show();
    }
    QWidget::enterEvent(event);
}

void EventPlayWidget::leaveEvent(QEvent *event)
{
    if (m_videoEnabled) {
        // An idle player keeps its play button when the mouse leaves; only a running one hides it.
        if (m_playing)
            m_play->hide();
        m_close->hide();
    }
    QWidget::leaveEvent(event);
}
