/*
 * Lays out the day buttons, the date label and the axis buttons, and passes each click on as a
 * signal. It moves no day and no axis itself: the receiver does the work and writes the new day
 * back through setDateText. The label's text is the only record of the viewed day, and the date
 * getters parse it each time.
 */
#include "playback/OperatorToolwidget.h"

#include "widgets/PushButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Writing today's date and reading the label back share this format, so text given to setDateText
// must follow it for currentDate to work.
const char kDateFormat[] = "yyyy-MM-dd";
const char kDayButtonStyle[] =
    "QPushButton{ background-color:#ffffff; color:#616161;border:1px solid #c8c9cc; width:57px; height:22px; }"
    "QPushButton:hover{ background-color:#dfe8f0; color:#449aea; }"
    "QPushButton:pressed{ background-color:#449aea; color:#ffffff; }";

} // namespace

OperatorToolwidget::OperatorToolwidget(QWidget *parent)
    : QWidget(parent)
    , m_prevDay(new QPushButton(this))
    , m_nextDay(new QPushButton(this))
    , m_dateLabel(new QLabel(this))
    , m_shiftLeft(new PushButton(this))
    , m_shiftRight(new PushButton(this))
    , m_zoomIn(new PushButton(this))
    , m_zoomOut(new PushButton(this))
    , m_mark(new PushButton(this))
{
    // A plain QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "OperatorToolwidget{ background:#ffffff; } QWidget{ font-family:\"微软雅黑\"; font-size:12px; }"));
    m_prevDay->setStyleSheet(QLatin1String(kDayButtonStyle));
    m_nextDay->setStyleSheet(QLatin1String(kDayButtonStyle));
    m_dateLabel->setStyleSheet(QStringLiteral("QLabel{ color:#434343; }"));
    m_dateLabel->setText(QDate::currentDate().toString(QLatin1String(kDateFormat)));
    m_shiftLeft->setImageName(QStringLiteral(":/iconButton/axis-left"));
    m_shiftRight->setImageName(QStringLiteral(":/iconButton/axis-right"));
    m_zoomIn->setImageName(QStringLiteral(":/iconButton/axis-expand"));
    m_zoomOut->setImageName(QStringLiteral(":/iconButton/axis-collapse"));
    m_mark->setImageName(QStringLiteral(":/iconButton/topmost"));

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_prevDay);
    layout->addWidget(m_nextDay);
    // Stretches on both sides keep the date label between the day buttons and the axis buttons.
    layout->addStretch();
    layout->addWidget(m_dateLabel);
    layout->addStretch();
    for (PushButton *button : {m_shiftLeft, m_shiftRight, m_zoomIn, m_zoomOut, m_mark})
        layout->addWidget(button);

    // Signals are connected straight to signals, so a click on a day button leaves the label as it
    // is until setDateText is called.
    connect(m_prevDay, &QPushButton::clicked, this, &OperatorToolwidget::select_prevday);
    connect(m_nextDay, &QPushButton::clicked, this, &OperatorToolwidget::select_nextday);
    connect(m_shiftLeft, &QPushButton::clicked, this, &OperatorToolwidget::left_axis);
    connect(m_shiftRight, &QPushButton::clicked, this, &OperatorToolwidget::right_axis);
    connect(m_zoomIn, &QPushButton::clicked, this, &OperatorToolwidget::zoomin_axis);
    connect(m_zoomOut, &QPushButton::clicked, this, &OperatorToolwidget::zoomout_axis);
    connect(m_mark, &QPushButton::clicked, this, &OperatorToolwidget::mark_axis);
    retranslate();
}

void OperatorToolwidget::retranslate()
{
    m_prevDay->setText(tr("prev day"));
    m_nextDay->setText(tr("next day"));
    // Built anew at each call so that tr uses the current language; a static table would keep the
    // first one.
    const struct
    {
        PushButton *button;
        QString text;
    } tips[] = {{m_shiftLeft, tr("ShiftLeft")},
                {m_shiftRight, tr("ShiftRight")},
                {m_zoomIn, tr("ZoomIn")},
                {m_zoomOut, tr("ZoomOut")},
                {m_mark, tr("Mark")}};
    for (const auto &tip : tips) {
        tip.button->setToolTip(tip.text);
        // The axis buttons are given an image but no text here, so the accessible name lets a
        // screen reader announce them.
        tip.button->setAccessibleName(tip.text);
    }
}

void OperatorToolwidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OperatorToolwidget::setDateText(const QString &text)
{
    m_dateLabel->setText(text);
}

QDate OperatorToolwidget::currentDate() const
{
    // Text that does not match the format gives an invalid date: "2024-05-07" parses, an empty
    // label or "2024-02-30" does not.
    return QDate::fromString(m_dateLabel->text(), QLatin1String(kDateFormat));
}

void OperatorToolwidget::getDate(QDate &date) const
{
    // An empty label leaves the caller's date alone. Other text overwrites it, with an invalid
    // date if it cannot be parsed.
    if (!m_dateLabel->text().isEmpty())
        date = currentDate();
}
