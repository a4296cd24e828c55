/*
 * Builds a fixed-size dialog without a system frame, so it paints its own background and lets the
 * mouse drag it. Clicks on its buttons are queued to the slots; Save ends the dialog as accepted,
 * while Cancel and the corner button close it. A press notes where in the window the cursor is,
 * and the moves that follow keep the window at that offset until a release.
 */
#include "event/ExportWidget.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ExportWidget::ExportWidget(QWidget *parent) : QDialog(parent)
{
    setFixedSize(640, 480);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Lets the corners that paintEvent's rounded rectangle leaves out show what lies behind the
    // window.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 10, 20, 10);
    auto *grid = new QGridLayout;
    m_browse = new QPushButton(tr("Browser"), this);
    grid->addWidget(m_browse, 1, 2);
    auto *buttons = new QHBoxLayout;
    m_save = new QPushButton(tr("Save"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addStretch();
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    const QString style = QStringLiteral("QPushButton{ min-width:80px;min-height:25px;border:1px solid #0785ec;"
                                         "border-radius:3px;color:#353535;background:#c8c9cd; }"
                                         "QPushButton::hover{ color:#333333;background:#888888; }");
    for (QPushButton *button : {m_browse, m_save, m_cancel})
        button->setStyleSheet(style);
    m_close = new QPushButton(this);
    m_close->setFixedSize(40, 28);
    // Placed by hand, outside the layout: at the fixed width of 640 it starts at x 600. A
    // resizable window would have to move it again.
    m_close->move(width() - 40, 0);
    m_close->setAccessibleName(tr("Close"));
    m_close->setStyleSheet(QStringLiteral(
        "QPushButton{ background-image:url(:/sysButton/close);border-style:hidden; }"
        "QPushButton:hover{ border-style:hidden;background-image:url(:/sysButton/close_hover); }"
        "QPushButton:pressed{ border-style:hidden;background-image:url(:/sysButton/close_pressed); }"));
    // Queued, so that a slot runs from the event loop once the button has finished handling its
    // click.
    connect(m_browse, &QPushButton::clicked, this, &ExportWidget::onSlotClickedChoose, Qt::QueuedConnection);
    connect(m_save, &QPushButton::clicked, this, &ExportWidget::onSlotClickedSave, Qt::QueuedConnection);
    connect(m_cancel, &QPushButton::clicked, this, &ExportWidget::onSlotClickedCancel, Qt::QueuedConnection);
    connect(m_close, &QPushButton::clicked, this, &ExportWidget::onSlotClickedCancel, Qt::QueuedConnection);
}

void ExportWidget::onSlotClickedChoose()
{
    QFileDialog::getOpenFileName(this, tr("Select a directory"), QStringLiteral("."),
                                 tr("Image Files(*.jpg *.bmp *.png)"));
}

void ExportWidget::onSlotClickedSave()
{
    accept();
}

void ExportWidget::onSlotClickedCancel()
{
    // Closing a visible QDialog rejects it, so a caller waiting in exec() gets Rejected.
    close();
}

void ExportWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = true;
    // A press at (500, 300) on a window at (400, 200) stores (100, 100); a move to (520, 310) then
    // puts the window at (420, 210).
    m_offset = event->globalPos() - pos();
    QDialog::mousePressEvent(event);
}

void ExportWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release ends the drag, not just the left one's.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void ExportWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_offset);
    QDialog::mouseMoveEvent(event);
}

void ExportWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(QStringLiteral("#ffffff")));
    painter.setBrush(QColor(QStringLiteral("#ffffff")));
    painter.drawRoundedRect(rect(), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The two ends keep their proportions at the band's height; the middle picture is stretched
    // over the width left between them.
    const auto band = [&](const char *left, const char *content, const char *right, int height, int y) {
        const QPixmap l = QPixmap(QLatin1String(left)).scaledToHeight(height);
        const QPixmap c = QPixmap(QLatin1String(content)).scaledToHeight(height);
        const QPixmap r = QPixmap(QLatin1String(right)).scaledToHeight(height);
        painter.drawPixmap(0, y, l);
        painter.drawPixmap(width() - r.width(), y, r);
        painter.drawPixmap(QRect(l.width(), y, width() - l.width() - r.width(), height), c);
    };
    band(":/background/top_bg_left", ":/background/top_bg_content", ":/background/top_bg_right", 50, 0);
    // The lower band starts at 480 - 30 = 450 and so ends on the window's lower edge.
    band(":/background/btm_bg_left", ":/background/btm_bg_content", ":/background/btm_bg_right", 30, height() - 30);
}
