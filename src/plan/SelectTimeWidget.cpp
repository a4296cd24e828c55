/*
 * Lets the operator enter the start and end times of a day's periods and tick the weekdays that
 * get them. Schedule bytes go in through setTime, which turns them into rows of time edits. OK
 * runs applyPeriods, which reads the rows back, refuses a reversed period, and otherwise emits the
 * day flags together with the rebuilt day bytes. The window has no system frame, so it paints its
 * own shadow and background and moves itself by mouse dragging.
 */
#include "plan/SelectTimeWidget.h"

#include "plan/WeekSchedule.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <qdrawutil.h>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>

SelectTimeWidget::SelectTimeWidget(QWidget *parent) : QWidget(parent), m_shadow(QStringLiteral(":/background/shadow"))
{
    initUi();
}

void SelectTimeWidget::initUi()
{
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    // The translucent background lets the shadow drawn in paintEvent blend with whatever lies
    // behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(400, 265);
    WindowPlacement::centreOnFirstShow(this);
    setStyleSheet(QStringLiteral("QWidget{border-radius: 3px;}"));

    auto *grid = new QGridLayout(this);
    auto *note = new QLabel(tr("note:must be 15"), this);
    note->setFixedHeight(15);
    grid->addWidget(note, 0, 1, 1, 3);
    // Period n sits in grid row n, while the object names and both lists count from 0: period 1 is
    // start_time0 and m_starts.at(0). The day boxes take grid row 7, so kMaxPeriods may not exceed
    // 6 without moving them and the buttons.
    for (int n = 1; n <= ArmPeriods::kMaxPeriods; ++n) {
        auto *caption = new QLabel(tr("Period ") + QString::number(n), this);
        caption->setFixedSize(50, 15);
        auto *start = new QTimeEdit(this);
        auto *end = new QTimeEdit(this);
        start->setObjectName(QStringLiteral("start_time%1").arg(n - 1));
        end->setObjectName(QStringLiteral("end_time%1").arg(n - 1));
        for (QTimeEdit *edit : {start, end}) {
            edit->setDisplayFormat(QStringLiteral("HH:mm"));
            edit->setFixedWidth(72);
        }
        grid->addWidget(caption, n, 0);
        grid->addWidget(start, n, 1);
        grid->addWidget(end, n, 2);
        m_starts.append(start);
        m_ends.append(end);
    }
    auto *days = new QHBoxLayout;
    const QString names[7] = {tr("Mon"), tr("Tues"), tr("Wed"), tr("Thur"), tr("Fri"), tr("Sat"), tr("Sun")};
    for (const QString &name : names) {
        auto *box = new QCheckBox(name, this);
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator:unchecked {image: url(:/common/checkbox);}"
                                          "QCheckBox::indicator:checked {image: url(:/common/checkbox_checked);}"));
        days->addWidget(box);
        m_dayBoxes.append(box);
    }
    grid->addLayout(days, 7, 0, 1, 3);
    m_ok = new QPushButton(tr("OK"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {m_ok, m_cancel}) {
        button->setFixedWidth(72);
        button->setStyleSheet(QStringLiteral(
            "QPushButton{min-width:80px;min-height:25px;border:1px solid #888888;border-radius: 3;color:#353535;"
            "background:#c8c9cd; }QPushButton::hover{ color:#333333;background:#888888;}"));
    }
    grid->addWidget(m_ok, 8, 1);
    grid->addWidget(m_cancel, 8, 2);
    // A refused period leaves the window open with the typed times intact, so the operator can
    // correct them.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (applyPeriods() == 0)
            close();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void SelectTimeWidget::setCurrentDay(int day)
{
    m_day = day;
    // Day 1 ticks box 0. A day outside 1 to 7 is still stored, but dayBox gives null for it and no
    // box is ticked.
    if (QCheckBox *box = dayBox(day))
        box->setChecked(true);
}

void SelectTimeWidget::setTime(const QByteArray &day)
{
    // The rows are reached with at(), so periodsOfDay must not return more periods than there are
    // rows.
    const QList<ArmPeriods::Period> periods = ArmPeriods::periodsOfDay(day);
    for (int row = 0; row < periods.size(); ++row) {
        m_starts.at(row)->setTime(periods.at(row).start);
        m_ends.at(row)->setTime(periods.at(row).end);
    }
}

QList<ArmPeriods::Period> SelectTimeWidget::periods() const
{
    QList<ArmPeriods::Period> periods;
    for (int row = 0; row < m_starts.size(); ++row)
        periods.append({m_starts.at(row)->time(), m_ends.at(row)->time()});
    return periods;
}

int SelectTimeWidget::applyPeriods()
{
    const QList<ArmPeriods::Period> entered = periods();
    // The result is a row index from 0, negative when no period is reversed; the message adds 1,
    // so index 2 is reported as period 3.
    const int reversed = ArmPeriods::firstReversedPeriod(entered);
    if (reversed >= 0) {
        YMessageBox::showMessage(this, tr("Information"),
                                 tr("Period ") + QString::number(reversed + 1)
                                     + tr(",Begin time must less than end time!"),
                                 YMessageBox::Ok);
        return -1;
    }
    // The flags start as seven zero bytes and stay in Monday-first box order: with Monday and
    // Wednesday ticked, bytes 0 and 2 become 0xAF. With no box ticked the signal still goes out,
    // with zero flags.
    QByteArray flags(7, '\0');
    for (int i = 0; i < m_dayBoxes.size(); ++i) {
        if (m_dayBoxes.at(i)->isChecked())
            flags[i] = char(WeekSchedule::kArmed);
    }
    emit signalSelectWeekTime(flags, ArmPeriods::dayOfPeriods(entered));
    return 0;
}

void SelectTimeWidget::mousePressEvent(QMouseEvent *event)
{
    // The offset from the window corner to the cursor stays fixed during a drag. Pressed at (500,
    // 300) with the window at (400, 200) it is (100, 100), so a move to (520, 310) puts the window
    // at (420, 210).
    m_dragOffset = event->globalPos() - pos();
    m_dragging = event->button() == Qt::LeftButton;
}

void SelectTimeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
}

void SelectTimeWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void SelectTimeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The shadow picture's frame: 5 px at the sides, 3 px on top, 7 px below.
    const QMargins frame(5, 3, 5, 7);
    qDrawBorderPixmap(&painter, rect(), frame, m_shadow, m_shadow.rect(), frame);
    // The background fills what the shadow frame leaves free: 390 x 255 of the 400 x 265 window.
    const QRect inner = rect().marginsRemoved(frame);
    painter.setPen(QColor(250, 250, 250));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawRoundedRect(inner, 2, 1);
}
