/*
 * Lays out four caption and value rows above a read-only description, below a header that
 * paintEvent draws itself. setDetails replaces all the values for a plan, while updateAlarm
 * changes only channel and time. The widgets hold the only copy of the texts, and the getters read
 * them back. A language change renews the captions and the header but leaves the values as they
 * were given.
 */
#include "planview/PushDetails.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QTextEdit>
#include <QVBoxLayout>

PushDetails::PushDetails(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // The painted header takes the top 55 pixels.
    layout->setContentsMargins(5, 55, 5, 5);
    auto *grid = new QGridLayout;
    for (int row = 0; row < 4; ++row) {
        m_captions[row] = new QLabel(this);
        // At least 75 pixels; longer captions ("Alarm Channel:") are not cut.
        m_captions[row]->setMinimumWidth(75);
        // Top-aligned, as their values are: a value of several lines (the
        // channels, each on its line) starts beside its caption. Each caption
        // fills the column, so that all of them end at the column's right edge
        // however long the longest is.
        m_captions[row]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(m_captions[row], row, 0);
    }
    m_name = new QLabel(this);
    m_time = new QLabel(this);
    m_channel = new QLabel(this);
    m_type = new QLabel(this);
    // This order must match the caption order in translateLanguage: name, time, channel, type.
    QLabel *const values[4] = {m_name, m_time, m_channel, m_type};
    for (int row = 0; row < 4; ++row) {
        values[row]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(values[row], row, 1, Qt::AlignLeft);
    }
    layout->addLayout(grid);
    auto *block = new QVBoxLayout;
    m_descriptionCaption = new QLabel(this);
    m_description = new QTextEdit(this);
    m_description->setReadOnly(true);
    // Stands in until the first setDetails.
    m_description->setPlainText(QStringLiteral("......"));
    m_description->setStyleSheet(QStringLiteral(
        "QTextEdit {border: 1px solid #d4d4d4;background: #f0f0f0;selection-background-color: darkgray;}"));
    block->addWidget(m_descriptionCaption);
    block->addWidget(m_description);
    layout->addLayout(block);
    // Comes last because it writes to the caption labels, which have no text before.
    translateLanguage();
}

void PushDetails::translateLanguage()
{
    m_captions[0]->setText(tr("Event Name:"));
    m_captions[1]->setText(tr("Time:"));
    m_captions[2]->setText(tr("Alarm Channel:"));
    m_captions[3]->setText(tr("Event Type:"));
    m_descriptionCaption->setText(tr("Event Description:"));
    // The header is painted, not a label, so only a repaint shows it in the new language.
    update();
}

void PushDetails::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

void PushDetails::setDetails(const QString &name, const QString &time, const QStringList &channels,
                             const QString &description, const QString &typeName)
{
    m_name->setText(name);
    m_time->setText(time);
    // One channel per line; an empty list empties the label.
    m_channel->setText(channels.join(QLatin1Char('\n')));
    m_type->setText(typeName);
    m_description->setPlainText(description);
}

// Replaces the whole channel list with this one name; name, type and description stay.
void PushDetails::updateAlarm(const QString &channelName, const QString &time)
{
    m_channel->setText(channelName);
    m_time->setText(time);
}

QString PushDetails::nameText() const { return m_name->text(); }
QString PushDetails::timeText() const { return m_time->text(); }
QString PushDetails::channelText() const { return m_channel->text(); }
QString PushDetails::typeText() const { return m_type->text(); }
QString PushDetails::descriptionText() const { return m_description->toPlainText(); }

void PushDetails::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass has to draw this itself for a style sheet background to appear. It goes
    // first, or it would cover the header.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The text baseline at 30 and the line at 40 both lie within the 55 pixels the layout leaves
    // free.
    painter.drawText(QPoint(5, 30), tr("Event Details"));
    painter.setPen(QColor(QStringLiteral("#c8cacc")));
    painter.drawLine(0, 40, width(), 40);
    // Ended before the base handler runs, so that no second painter could meet an active one on
    // this widget.
    painter.end();
    QWidget::paintEvent(event);
}
