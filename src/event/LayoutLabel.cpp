/*
 * Draws the body of an event card: the snapshot is the label's pixmap, and paintEvent writes time,
 * channel and type over it. setEventInfo tries the picture bytes in the record first and turns to
 * the picture file when they give no image. While the label has no pixmap, each paint tries the
 * file again, unless it was found too large.
 */
#include "event/LayoutLabel.h"

#include "event/AlarmPictureFile.h"
#include "event/EventChannelText.h"
#include "event/EventLogging.h"
#include "event/EventTypeTexts.h"
#include "widgets/PictureLimits.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QPainter>

LayoutLabel::LayoutLabel(QWidget *parent) : QLabel(parent) {}

// These six differ only in the type they pass, 100 to 105. They write through text unchecked, so
// it must not be null.
void LayoutLabel::atmTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(100, code); }
void LayoutLabel::ssbTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(101, code); }
void LayoutLabel::bzsTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(102, code); }
void LayoutLabel::faceTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(103, code); }
void LayoutLabel::plateTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(104, code); }
void LayoutLabel::staffCountTypeName(int code, QString *text) { *text = EventTypeTexts::subTypeText(105, code); }

void LayoutLabel::setEventInfo(EventDBInfo &info)
{
    m_event = info;
    const QDateTime time =
        QDateTime::fromString(QString::fromUtf8(m_event.alarmtime), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Drops the year; a time that does not parse gives an empty text instead of the previous
    // event's.
    m_timeText = time.isValid() ? time.toString(QStringLiteral("MM-dd hh:mm:ss")) : QString();
    m_channelText = EventChannelText::forCard(m_event);
    setToolTip(m_channelText);

    // The refusal belonged to the previous event's file.
    m_pictureRefused = false;
    QImage raw;
    if (m_event.datalen > 0 && m_event.data) {
        // fromRawData does not copy: bytes is a view of the event's data and must not be kept
        // beyond it.
        const QByteArray bytes =
            QByteArray::fromRawData(reinterpret_cast<const char *>(m_event.data), m_event.datalen);
        raw = AlarmPictureFile::judged(PictureLimits::readData(bytes, "JPEG"), QStringLiteral("(the notice's bytes)"));
    }
    if (!raw.isNull()) {
        setPixmap(QPixmap::fromImage(raw.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    } else {
        // An event that names no file falls back to the built-in picture.
        m_picturePath = m_event.picture[0] ? QString::fromUtf8(m_event.picture) : QStringLiteral(":/event/alarm-test");
        const QImage picture = readPictureFile();
        if (!picture.isNull())
            setPixmap(QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    m_typeText = EventTypeTexts::bodyTypeLine(m_event.alarmtype, m_event.alarmsubtype);
    update();
}

QImage LayoutLabel::readPictureFile()
{
    const PictureLimits::Picture picture = PictureLimits::readFile(m_picturePath);
    // A picture past the limit stays past it: it is not read again on each paint.
    m_pictureRefused = picture.verdict == PictureLimits::TooLarge;
    return AlarmPictureFile::judged(picture, m_picturePath);
}

void LayoutLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    if (pixmap(Qt::ReturnByValue).isNull()) {
        // No pixmap and no path: there is no file to try, so the card is black.
        if (m_picturePath.isEmpty()) {
            painter.fillRect(rect(), Qt::black);
        } else if (!m_pictureRefused) {
            // The device may write the file after its notice came.
            const QImage picture = readPictureFile();
            // The label was already drawn without the picture; setPixmap asks for another paint,
            // which shows it.
            if (!picture.isNull())
                setPixmap(QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        }
    }
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    const int a = metrics.averageCharWidth();
    const int bottom = rect().bottom();
    const QPen pen = painter.pen();
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    painter.drawText(QPoint(rect().left() + 4, bottom - h / 2), m_timeText + QStringLiteral("  "));
    const int w = 20 * a;
    painter.setPen(QColor(QStringLiteral("#ff88ff")));
    // The time is placed by its baseline but the channel by the top of a box, hence the extra 3h/4
    // that brings them onto one line: with h 16 and bottom 199, the baseline is 191 and the box's
    // top 179. The box is 20 average characters wide, and longer names are elided.
    painter.drawText(QRect(rect().right() - w - 4, bottom - h / 2 - 3 * h / 4, w, h), Qt::AlignRight,
                     metrics.elidedText(m_channelText, Qt::ElideRight, w));
    QFont big = font();
    big.setPixelSize(20);
    painter.setFont(big);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_typeText);
    painter.setPen(pen);
}
