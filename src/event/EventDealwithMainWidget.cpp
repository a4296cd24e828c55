#include "event/EventDealwithMainWidget.h"

#include "event/LeftEventListWidget.h"
#include "event/LeftLogListWidget.h"
#include "event/RightEventTypeWidget.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

EventDealwithMainWidget::EventDealwithMainWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);

    m_icon = new QLabel(this);
    m_icon->setFixedSize(30, 30);
    m_icon->move(5, 5);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-eventpro"))
                          .scaled(30, 30, Qt::IgnoreAspectRatio));
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_title->setFont(QFont());
    m_title->setFixedSize(110, 35);
    m_title->move(50, 5);

    m_return = new PushButton(this);
    m_max = new PushButton(this);
    m_close = new PushButton(this);
    m_return->setImageName(QStringLiteral(":/sysButton/returntowidget"));
    m_max->setImageName(QStringLiteral(":/sysButton/max"));
    m_close->setImageName(QStringLiteral(":/sysButton/close"));
    for (PushButton *button : {m_return, m_max, m_close})
        button->hide();
    if (!Theme::instance()->isDefaultSkin()) {
        m_return->setImageName(QStringLiteral(":/skin_sysButton/dragreturn"));
        m_max->setImageName(QStringLiteral(":/skin_sysButton/max"));
    }

    m_content = new QWidget(this);
    m_splitter = new QSplitter(Qt::Horizontal, m_content);
    m_pages = new QStackedWidget(m_splitter);
    m_eventTable = new LeftEventListWidget(this);
    m_logTable = new LeftLogListWidget(this);
    m_searchPanel = new RightEventTypeWidget(this);
    m_searchPanel->setFixedWidth(200);
    m_pages->addWidget(m_eventTable);
    m_pages->addWidget(m_logTable);
    m_pages->setCurrentIndex(0);
    m_splitter->setHandleWidth(6);
    m_splitter->addWidget(m_pages);
    m_splitter->addWidget(m_searchPanel);
    auto *inner = new QVBoxLayout(m_content);
    inner->setSpacing(0);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->addWidget(m_splitter);
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(m_content);

    m_title->setText(tr("Event Processing"));
    m_return->setToolTip(tr("Return"));
    m_max->setToolTip(tr("Max"));
    m_close->setToolTip(tr("Close"));
    initConnections();
}

void EventDealwithMainWidget::initConnections()
{
    connect(m_max, &PushButton::clicked, this, &EventDealwithMainWidget::minAndMaxClicked);
    connect(m_close, &PushButton::clicked, this, &EventDealwithMainWidget::closeClicked);
    connect(m_return, &PushButton::clicked, this, &EventDealwithMainWidget::returnToParentSlot);
    connect(m_searchPanel, &RightEventTypeWidget::currentChanged, this, &EventDealwithMainWidget::onSlotChangedIndex);
    connect(m_searchPanel, &RightEventTypeWidget::goSearchLog, this, &EventDealwithMainWidget::onSlotGotoSearch,
            Qt::DirectConnection);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &EventDealwithMainWidget::onSlotChangedSkin);
}

void EventDealwithMainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_title->setText(tr("Event Processing"));
        m_return->setToolTip(tr("Return"));
        m_max->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
        m_close->setToolTip(tr("Close"));
    }
    DropShadowWidget::changeEvent(event);
}

void EventDealwithMainWidget::refreshEventList()
{
    m_eventTable->refreshPinned();
}

void EventDealwithMainWidget::clearAllLists()
{
    m_eventTable->clearEventList();
    m_logTable->clearLogList();
    m_searchPanel->resetConditions();
}

void EventDealwithMainWidget::setEmbeddedMode()
{
    m_dragout = false;
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    for (PushButton *button : {m_return, m_max, m_close})
        button->hide();
}

void EventDealwithMainWidget::setDragoutMode()
{
    m_dragout = true;
    m_outerLayout->setContentsMargins(0, 40, 0, 0);
    placeTitleButtons();
    for (PushButton *button : {m_return, m_max, m_close})
        button->show();
}

void EventDealwithMainWidget::placeTitleButtons()
{
    int right = width();
    for (PushButton *button : {m_close, m_max, m_return}) {
        right -= button->width();
        button->move(right, 0);
    }
}

void EventDealwithMainWidget::showAndHandleThisEvent(EventDBInfo &info, bool bShowPop)
{
    m_eventTable->showAndHandleThisEvent(info, bShowPop);
}

void EventDealwithMainWidget::onSlotChangedIndex(int index)
{
    m_pages->setCurrentIndex(index);
}

void EventDealwithMainWidget::onSlotGotoSearch(SearchEventInfo &cond)
{
    const int tab = m_searchPanel->currentTabIndex();
    if (tab == 0)
        m_eventTable->onClickedSearchLog(cond);
    else if (tab == 1)
        m_logTable->onClickedSearchLog(cond);
    else
        return;
    m_pages->setCurrentIndex(tab);
}

void EventDealwithMainWidget::receiveDealwithList(EventDBInfo &) {}

void EventDealwithMainWidget::resetMaxButton()
{
    m_fullScreen = false;
    m_max->setImageName(QStringLiteral(":/sysButton/max"));
    m_max->setToolTip(tr("Max"));
}

void EventDealwithMainWidget::closeClicked()
{
    resetMaxButton();
    m_close->update();
    emit closeWindow();
}

void EventDealwithMainWidget::returnToParentSlot()
{
    resetMaxButton();
    m_return->update();
    emit returnToWidget();
}

void EventDealwithMainWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_max->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
        m_max->setToolTip(tr("Max"));
        showNormal();
        m_fullScreen = false;
    } else {
        m_max->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                        : QStringLiteral(":/skin_sysButton/normal"));
        m_max->setToolTip(tr("Normal"));
        showFullScreen();
        m_fullScreen = true;
    }
    m_max->update();
}

void EventDealwithMainWidget::onSlotChangedSkin(bool isDefault)
{
    m_return->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                     : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_max->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
}

void EventDealwithMainWidget::mousePressEvent(QMouseEvent *event)
{
    DropShadowWidget::mousePressEvent(event);
}

void EventDealwithMainWidget::mouseReleaseEvent(QMouseEvent *event)
{
    DropShadowWidget::mouseReleaseEvent(event);
}

void EventDealwithMainWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragout && !m_fullScreen)
        DropShadowWidget::mouseMoveEvent(event);
    else
        event->ignore();
}

void EventDealwithMainWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor frame(QStringLiteral("#dde0e0"));
    painter.fillRect(rect(), frame);
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)), Qt::white);
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, 39)));
        painter.fillRect(QRect(QPoint(0, 40), QPoint(width() - 1, 44)), frame);
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void EventDealwithMainWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    if (!m_dragout)
        return;
    m_outerLayout->setContentsMargins(0, 40, 0, 0);
    placeTitleButtons();
}
