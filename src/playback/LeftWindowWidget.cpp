/*
 * Paints the column of numbered window names with a frame around the selected row, and turns mouse
 * positions into rows through RowGeometry. Rows count from 0 inside, while the signal, the slot
 * and the channel source count windows from 1. A press selects and reports a row; a drag fills the
 * popup from channelNameOf, and a release or leaving the column hides it.
 */
#include "playback/LeftWindowWidget.h"

#include "core/CCommon.h"
#include "playback/RowGeometry.h"
#include "playback/WindowChannelSource.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

using namespace RowGeometry;

LeftWindowWidget::LeftWindowWidget(QWidget *parent)
    : QWidget(parent)
    , m_popup(new QLabel(this, Qt::Dialog | Qt::FramelessWindowHint))
{
    setFixedHeight(kAreaHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContentsMargins(0, 0, 0, 0);
    m_popup->setStyleSheet(QStringLiteral("QLabel{ background-color:white; }"));
    m_popup->hide();
}

// Takes a window number: 1 selects the first row, 0 gives -1 and so clears the frame, and numbers
// outside 0 to kRowCount change nothing.
void LeftWindowWidget::setSelectedRow(int row)
{
    if (row < 0 || row > kRowCount)
        return;
    m_selectedRow = row - 1;
    update();
}

// Falls back in steps: the channel's name, then the device's name, then a fixed text, which also
// serves while no source or no CCommon exists.
QString LeftWindowWidget::channelNameOf(int window) const
{
    int deviceId = 0;
    int channel = 0;
    QString name;
    if (m_source && CCommon::hasInstance()) {
        m_source->getWndDeviceChannel(deviceId, channel, window);
        CCommon *common = CCommon::Instance();
        CHANNEL channelRecord;
        if (common->getChannelByWaynum(&channelRecord, deviceId, channel))
            name = channelRecord.name;
        DEVICE device;
        if (name.isEmpty() && common->getDevice(&device, deviceId))
            name = device.name;
    }
    return name.isEmpty() ? tr("channel not exists!") : name;
}

void LeftWindowWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const QColor line(199, 202, 202);
    painter.setPen(line);
    painter.drawLine(width() - 1, 0, width() - 1, height());
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QString word = tr("window");
    for (int i = 0; i < kRowCount; ++i) {
        painter.setPen(QColor(51, 51, 51));
        painter.drawText(5, int(kRowPitch * i - 1 + 0.7 * kRowPitch), word + QString::number(i + 1));
        painter.setPen(line);
        painter.drawLine(0, kRowPitch * (i + 1) - 1, width(), kRowPitch * (i + 1) - 1);
    }
    if (m_selectedRow >= 0) {
        painter.setPen(QColor(QStringLiteral("#0782ec")));
        painter.drawRect(0, rowTop(m_selectedRow), width(), 29);
    }
}

void LeftWindowWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = rowAtY(event->localPos().y());
    if (row < 0)
        return;
    m_selectedRow = row;
    emit rowSelected(row + 1);
    update();
}

// Without mouse tracking Qt sends moves only while a button is held, so this handles a drag.
void LeftWindowWidget::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAtY(event->localPos().y());
    if (row < 0)
        return;
    m_selectedRow = row;
    m_popup->setText(channelNameOf(row + 1));
    m_popup->adjustSize();
    // The popup is a window of its own and needs screen coordinates; 12 pixels to the right keep
    // it clear of the pointer.
    m_popup->move(mapToGlobal(QPoint(event->pos().x() + 12, event->pos().y())));
    m_popup->show();
}

void LeftWindowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_popup->hide();
    QWidget::mouseReleaseEvent(event);
}

void LeftWindowWidget::leaveEvent(QEvent *event)
{
    m_popup->hide();
    QWidget::leaveEvent(event);
}
