#include "shell/lockscreen.h"

#include "shell/LoginAuthenticator.h"
#include "shell/ScreenLock.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <qdrawutil.h>

namespace {
const int LockPictureSide = 64;
} // namespace

lockscreen::lockscreen(QWidget *parent) : QWidget(parent)
{
    m_shadow.load(QStringLiteral(":/background/shadow"));
    m_lock.load(QStringLiteral(":/lock/lock_2"));

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // Nothing keeps the window after the unlock; the next lock makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    initWidgets();
    translateLanguage();
    resize(m_lock.size());
}

void lockscreen::initWidgets()
{
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    // The message sits beside the lock picture, which is painted at the panel's top left.
    m_messageLabel->setFixedHeight(LockPictureSide);
    m_messageLabel->setContentsMargins(LockPictureSide - 6, 0, 0, 0);
    QFont messageFont(QStringLiteral("微软雅黑"));
    messageFont.setPointSize(9);
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setStyleSheet(QStringLiteral("font-size:9pt;"));

    m_userLabel = new QLabel(this);
    m_userLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_passwordLabel = new QLabel(this);
    m_passwordLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QString editStyle = QStringLiteral("QLineEdit:hover{border: 1px solid rgb(17,130,237);border-radius:2}");
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("userEdit"));
    m_userEdit->setStyleSheet(editStyle);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setStyleSheet(editStyle);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_unlockButton = new QPushButton(this);
    m_unlockButton->setObjectName(QStringLiteral("unlockButton"));
    m_unlockButton->setFixedSize(90, 30);
    const QColor colour = Theme::instance()->getColor();
    m_unlockButton->setStyleSheet(
        QStringLiteral("background-color:rgb(%1,%2,%3);color:white;width:90;height:30;font:bold 15px;border-radius:3")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue()));
    m_unlockButton->setAutoDefault(false);
    connect(m_unlockButton, &QPushButton::clicked, this, &QWidget::close);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(14, 3, 18, 14);
    grid->setVerticalSpacing(6);
    grid->addWidget(m_messageLabel, 0, 0, 1, 2);
    grid->addWidget(m_userLabel, 1, 0);
    grid->addWidget(m_userEdit, 1, 1);
    grid->addWidget(m_passwordLabel, 2, 0);
    grid->addWidget(m_passwordEdit, 2, 1);
    grid->addWidget(m_unlockButton, 3, 0, 1, 2, Qt::AlignCenter);
    // The window's size follows the collapsed or expanded look, not the panel.
    grid->setSizeConstraint(QLayout::SetNoConstraint);

    for (QWidget *widget : panelWidgets())
        widget->hide();
}

void lockscreen::translateLanguage()
{
    m_messageLabel->setText(tr("The screen is locked, \n Enter the current user name and password to unlock."));
    m_userLabel->setText(tr("UserName:"));
    m_passwordLabel->setText(tr("PassWord:"));
    m_unlockButton->setText(tr("UNLOCK"));
}

void lockscreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

QList<QWidget *> lockscreen::panelWidgets() const
{
    return {m_messageLabel, m_userLabel, m_passwordLabel, m_userEdit, m_passwordEdit, m_unlockButton};
}

void lockscreen::expand()
{
    m_expanded = true;
    resize(expandedSize());
    for (QWidget *widget : panelWidgets())
        widget->show();
    if (m_foldedField) {
        // The operator goes on typing where the keyboard was.
        m_foldedField->setFocus();
        if (m_foldedSelectionStart >= 0)
            m_foldedField->setSelection(m_foldedSelectionStart, m_foldedSelectionLength);
        else
            m_foldedField->setCursorPosition(m_foldedCursor);
        m_foldedField = nullptr;
    } else if (!m_userEdit->hasFocus() && !m_passwordEdit->hasFocus()) {
        offerNextField();
    }
    update();
}

void lockscreen::offerNextField()
{
    // A name kept from a refused try is most often right: the keyboard goes on
    // to the password, so typing it never overwrites the name.
    QLineEdit *field = m_userEdit->text().isEmpty() ? m_userEdit : m_passwordEdit;
    field->setFocus();
    field->end(false);
}

void lockscreen::collapse()
{
    m_foldedField = m_passwordEdit->hasFocus() ? m_passwordEdit : m_userEdit->hasFocus() ? m_userEdit : nullptr;
    if (m_foldedField) {
        m_foldedCursor = m_foldedField->cursorPosition();
        m_foldedSelectionStart = m_foldedField->selectionStart();
        m_foldedSelectionLength = m_foldedField->selectedText().size();
    }
    for (QWidget *widget : panelWidgets())
        widget->hide();
    m_expanded = false;
    resize(m_lock.size());
    update();
}

void lockscreen::centreOn(const QRect &area)
{
    move(WindowPlacement::centredIn(area, size()));
}

void lockscreen::closeEvent(QCloseEvent *event)
{
    if (LoginAuthenticator::checkUnlock(m_userEdit->text(), m_passwordEdit->text())) {
        event->accept();
        return;
    }
    event->ignore();
    refuse();
}

void lockscreen::refuse()
{
    // The name is kept; the password is typed again from empty.
    m_passwordEdit->clear();
    // The box opens over the panel, under the pointer: the pointer has not left.
    m_refusing = true;
    YMessageBox::showMessage(this, tr("Tip Info"), tr("user name and/or password are invalid. Please try again."),
                             YMessageBox::Ok);
    m_refusing = false;
    m_foldedField = nullptr;
    offerNextField();
}

void lockscreen::showEvent(QShowEvent *event)
{
    // While shown the client is locked: nothing else may open over this window.
    ScreenLock::instance()->hold(this);
    QWidget::showEvent(event);
}

void lockscreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a real hide (the accepted unlock) ends the lock, not an unmap by the desktop.
    if (!event->spontaneous())
        ScreenLock::instance()->release(this);
}

void lockscreen::keyPressEvent(QKeyEvent *event)
{
    const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!m_expanded) {
        // A key opens the panel as a click does, rather than checking fields the
        // operator cannot see; a typed character goes on to the field.
        expand();
        QWidget *field = focusWidget();
        if (!confirm && field && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                            event->count());
            QApplication::sendEvent(field, &typed);
        }
        return;
    }
    if (confirm) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void lockscreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressTimer.start();
    }
    m_dragOffset = event->globalPos() - pos();
    QWidget::mousePressEvent(event);
}

void lockscreen::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void lockscreen::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    if (event->button() == Qt::LeftButton && m_pressTimer.isValid()) {
        const qint64 pressed = m_pressTimer.elapsed();
        m_pressTimer.invalidate();
        if (isClick(pressed))
            expand();
    }
    QWidget::mouseReleaseEvent(event);
}

void lockscreen::leaveEvent(QEvent *event)
{
    // The refusal's box takes the pointer from the panel without its leaving.
    if (m_expanded && !m_refusing)
        collapse();
    QWidget::leaveEvent(event);
}

void lockscreen::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_expanded) {
        painter.drawPixmap(rect(), m_lock);
        return;
    }
    const int w = width();
    const int h = height();
    if (!m_shadow.isNull()) {
        // The shadow picture as a frame: corners unscaled, edges stretched, no middle.
        const QMargins frame(5, 3, 5, 7);
        painter.save();
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(rect().marginsRemoved(frame))));
        qDrawBorderPixmap(&painter, rect(), frame, m_shadow);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRect(QPoint(5, 3), QPoint(w - 6, h - 8)), 2, 1);
    painter.drawPixmap(QRect(5, 3, LockPictureSide, LockPictureSide), m_lock);
}
