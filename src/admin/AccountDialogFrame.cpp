#include "admin/AccountDialogFrame.h"

#include "widgets/YMessageBox.h"

#include <QMouseEvent>
#include <QPainter>

AccountDialogFrame::AccountDialogFrame(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setFixedSize(535, 412);
    setStyleSheet(QStringLiteral(
        "QDialog{background:#ffffff;}"
        "QWidget{color:#343434;font-size:12px;font-family:\"微软雅黑\";}"
        "QLineEdit,QComboBox{min-height:24px;border:1px solid #c9c8cd;background:#ffffff;}"
        "QTreeWidget{border:1px solid #c9c8cd;}"
        "QPushButton{min-width:72px;min-height:24px;border:1px solid #c9c8cd;background:#ffffff;}"
        "QPushButton:hover,QPushButton:pressed{border:1px solid #32b332;color:#333333;}"
        "QCheckBox::indicator:unchecked{image:url(:/common/checkbox);}"
        "QCheckBox::indicator:checked{image:url(:/common/checkbox_checked);}"));
}

void AccountDialogFrame::showNotice(const QString &text)
{
    YMessageBox::showMessage(this, m_messageTitle, text, YMessageBox::Ok);
}

void AccountDialogFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.save();
    painter.setPen(QColor(QStringLiteral("#c9c8cd")));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.restore();
    painter.fillRect(QRect(0, 0, width(), 5), QColor(QStringLiteral("#5555dd")));
}

void AccountDialogFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPosition = event->pos();
    }
    QDialog::mousePressEvent(event);
}

void AccountDialogFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        move(event->globalPos() - m_pressPosition);
    QDialog::mouseMoveEvent(event);
}

void AccountDialogFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QDialog::mouseReleaseEvent(event);
}
