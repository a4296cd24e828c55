#include "visitor/Popwindow.h"

#include "visitor/VisitorRecords.h"
#include "widgets/TextByteLimit.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

Popwindow::Popwindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::centreOnFirstShow(this);
    m_edit = new QLineEdit;
    TextByteLimit::limitBytes(m_edit, ginfo::kNameBytes);
    m_ok = new QPushButton(tr("OK"));
    m_cancel = new QPushButton(tr("Cancel"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_edit, 0, 0, 1, 2);
    grid->addWidget(m_ok, 1, 0);
    grid->addWidget(m_cancel, 1, 1);
    connect(m_ok, &QPushButton::clicked, this, &Popwindow::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_edit, &QLineEdit::returnPressed, this, &Popwindow::accept);
}

void Popwindow::accept()
{
    if (m_edit->text().isEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Name is empty!"), YMessageBox::Ok);
        return;
    }
    emit signalName(m_edit->text());
    close();
}

void Popwindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened from a context menu, the window would leave the keyboard where it
    // was: the name typed next belongs in the box.
    activateWindow();
    m_edit->setFocus(Qt::PopupFocusReason);
}

void Popwindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(7, 130, 237));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
