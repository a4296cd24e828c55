/*
 * Lays out a frameless dialog once in the constructor and lets setInfo() fill it for each use.
 * Both ways out pass through okOperate() or cancelOperate() when a button is clicked; these report
 * the check box by signal before they close the dialog. Since the window has no title bar of its
 * own, the mouse handlers move it, sharing m_dragging and the two offsets.
 */
#include "widgets/MsgBox.h"

#include <QBitmap>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>

MsgBox::MsgBox(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(360, 160);
    setFixedSize(360, 160);
    QPainterPath outline; // the box is fixed in size, so its rounded mask is set once
    outline.addRoundedRect(QRectF(rect()), 4, 4);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    m_closeButton = new QPushButton(this);
    m_closeButton->setGeometry(330, 0, 22, 23);
    m_closeButton->setStyleSheet(QStringLiteral("QPushButton{ image:url(:/sysButton/exit);color:#cdcdcd;border:none; }"
                                                "QPushButton:hover{ image:url(:/sysButton/exit-hover);color:#cdcdcd; }"));

    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("labelOne"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setWeight(QFont::Bold);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setGeometry(0, 0, 310, 30);

    m_iconLabel = new QLabel(this);
    // The icon is stretched to the 36 x 36 label, whatever size the pixmap has.
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setGeometry(20, 50, 36, 36);

    m_textLabel = new QLabel(this);
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignTop);
    m_textLabel->setGeometry(65, 60, 260, 50);

    m_checkBox = new QCheckBox(this);
    m_checkBox->setStyleSheet(QStringLiteral("background:transparent;"));
    m_checkBox->setGeometry(10, 125, 160, 25);
    m_checkBox->hide();

    const QString buttonStyle = QStringLiteral("QPushButton{ border:1px solid #bababa;color:#333333; }"
                                               "QPushButton:hover{ color:red; }"
                                               "QPushButton:pressed{ color:gray; }");
    m_okButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    for (QPushButton *button : {m_okButton, m_cancelButton}) {
        button->setObjectName(QStringLiteral("pushButtonTwo"));
        button->setFixedSize(70, 25);
        button->setStyleSheet(buttonStyle);
    }
    m_okButton->move(200, 125);
    m_cancelButton->move(280, 125);

    connect(m_okButton, &QPushButton::clicked, this, &MsgBox::okOperate);
    connect(m_closeButton, &QPushButton::clicked, this, &MsgBox::cancelOperate);
    connect(m_cancelButton, &QPushButton::clicked, this, &MsgBox::cancelOperate);

    m_closeButton->setToolTip(tr("close"));
    // The button shows a picture and no text, so a screen reader needs this name.
    m_closeButton->setAccessibleName(tr("close"));
    m_checkBox->setText(tr("remenber"));
    // The captions are kept apart from the buttons because setInfo() decides which button carries
    // which.
    m_okText = tr("ok");
    m_cancelText = tr("cancel");
}

// Can be called again on the same box: the tick is cleared, and visibility and captions are set
// anew. A null icon is replaced by the style's warning icon.
void MsgBox::setInfo(const QString &title, const QString &text, const QPixmap &icon, bool hideCheckBox, bool hideOk)
{
    m_titleLabel->setText(QStringLiteral("  ") + title);
    m_textLabel->setText(text);
    QPixmap picture = icon;
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(m_iconLabel->size());
    m_iconLabel->setPixmap(picture);
    m_checkBox->setChecked(false);
    m_checkBox->setHidden(hideCheckBox);
    m_okButton->setHidden(hideOk);
    // With the ok button hidden, the cancel button carries the ok caption. The single button still
    // runs cancelOperate(), so the dialog's result is a rejection.
    if (hideOk) {
        m_cancelButton->setText(m_okText);
    } else {
        m_okButton->setText(m_okText);
        m_cancelButton->setText(m_cancelText);
    }
}

// Blocks until the box is closed. The box lives on the stack and has no parent, so it is gone once
// the result is returned.
int MsgBox::showAttention(const QString &title, const QString &text)
{
    MsgBox box;
    box.setInfo(title, text, QPixmap(QStringLiteral(":/icon/attention")), true, true);
    return box.exec();
}

void MsgBox::okOperate()
{
    // isHidden() tells whether the check box itself was hidden, whatever the state of the dialog
    // around it. Without a check box on offer, no signal is sent and the caller has just the
    // dialog's result.
    if (!m_checkBox->isHidden())
        emit msgChecked(m_checkBox->isChecked(), true);
    accept();
}

// Serves the close button as well as the cancel button. With the check box on offer, a one-button
// box sends okMessageHidden, as its button reads as ok; a two-button box sends msgChecked with ok
// false.
void MsgBox::cancelOperate()
{
    if (!m_checkBox->isHidden()) {
        if (m_okButton->isHidden())
            emit okMessageHidden(m_checkBox->isChecked());
        else
            emit msgChecked(m_checkBox->isChecked(), false);
    }
    reject();
}

void MsgBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = true;
    // The offset is the pointer's distance from the window's corner, and subtracting it while
    // dragging keeps the same spot under the pointer. Pressed at (500, 400) with the box at (450,
    // 380), it is (50, 20); a move to (510, 400) puts the box at (460, 380).
    m_offsetX = event->globalPos().x() - pos().x();
    m_offsetY = event->globalPos().y() - pos().y();
}

void MsgBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - QPoint(m_offsetX, m_offsetY));
}

void MsgBox::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_dragging = false;
}

void MsgBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xdd, 0xe0, 0xe0));
}
