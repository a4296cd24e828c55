#include "visitor/ProFileWidget.h"

#include "shell/PushButton.h"
#include "visitor/BlackGuestWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "widgets/Theme.h"
#include "widgets/YTabTitle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

ProFileWidget::ProFileWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(5, 5, 30, 30);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/toolWidget/profile")).scaled(30, 30));
    m_titleLabel = new QLabel(tr("Profile"), this);
    m_titleLabel->setGeometry(50, 5, 110, 35);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));

    m_closeButton = new PushButton(this);
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_maxButton = new PushButton(this);
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
    m_returnButton = new PushButton(this);
    m_returnButton->setImageName(QStringLiteral(":/sysButton/returntowidget"));
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    if (!Theme::instance()->isDefaultSkin()) {
        m_returnButton->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_maxButton->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }
    m_iconLabel->hide();
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
        button->hide();

    m_blackPage = new BlackGuestWindow;
    m_stack = new QStackedWidget;
    m_guestPage = new GuestInfoWindow;
    m_stack->addWidget(m_guestPage);
    m_stack->addWidget(m_blackPage);
    m_stack->setCurrentIndex(0);

    m_tabTitle = new YTabTitle;
    m_tabTitle->setTabCount(2);
    m_tabTitle->setTabText(0, tr("Guest"));
    m_tabTitle->setTabText(1, tr("Black"));

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->addWidget(m_tabTitle);
    m_layout->addWidget(m_stack);

    connect(m_maxButton, &QPushButton::clicked, this, &ProFileWidget::minAndMaxClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ProFileWidget::closeClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &ProFileWidget::returnToParentSlot);
    connect(m_tabTitle, &YTabTitle::signalCurrentTabChange, m_stack, &QStackedWidget::setCurrentIndex);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &ProFileWidget::onSlotChangedSkin);
}

void ProFileWidget::setWindowMode(bool windowMode)
{
    m_windowMode = windowMode;
    updateWindowMode();
}

void ProFileWidget::updateWindowMode()
{
    if (m_windowMode) {
        m_layout->setContentsMargins(5, 45, 5, 5);
        const int closeWidth = m_closeButton->width();
        const int maxWidth = m_maxButton->width();
        const int returnWidth = m_returnButton->width();
        m_returnButton->move(width() - closeWidth - maxWidth - returnWidth, 0);
        m_maxButton->move(width() - closeWidth - maxWidth, 0);
        m_closeButton->move(width() - closeWidth, 0);
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->show();
    } else {
        m_layout->setContentsMargins(5, 5, 5, 5);
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->hide();
    }
}

void ProFileWidget::resizeEvent(QResizeEvent *event)
{
    updateWindowMode();
    m_iconLabel->setVisible(m_windowMode);
    QWidget::resizeEvent(event);
}

void ProFileWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        showNormal();
        m_fullScreen = false;
    } else {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
        m_fullScreen = true;
    }
}

void ProFileWidget::closeClicked()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_closeButton->resetState();
    emit closeWindow();
}

void ProFileWidget::returnToParentSlot()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    emit returnToWidget();
}

void ProFileWidget::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
}

void ProFileWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    painter.drawRect(rect());
    painter.fillRect(rect(), QColor(QStringLiteral("#dde0e0")));
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)), Qt::white);
    if (m_windowMode) {
        if (Theme::instance()->isDefaultSkin()) {
            painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, 39)), QColor(7, 130, 237));
            painter.fillRect(QRect(QPoint(0, 40), QPoint(width() - 1, 44)), QColor(QStringLiteral("#dde0e0")));
        } else {
            const QPixmap skin = Theme::instance()->getSkinPixmap(false);
            if (!skin.isNull())
                painter.drawPixmap(0, 0, skin);
        }
    }
    QWidget::paintEvent(event);
}

void ProFileWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_fullScreen) {
        m_dragWindowStart = pos();
        m_dragPointerStart = event->globalPos();
        m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void ProFileWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && m_windowMode && !m_fullScreen)
        move(m_dragWindowStart + event->globalPos() - m_dragPointerStart);
    QWidget::mouseMoveEvent(event);
}

void ProFileWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
