#include "playback/QueryRecordWidget.h"

#include "playback/PlaybackWidget.h"
#include "shell/BottomWidget.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Video windows draw again only after a move or resize has settled.
constexpr int kRedrawDelayMs = 300;
} // namespace

QueryRecordWidget::QueryRecordWidget(QWidget *parent)
    : DropShadowWidget(parent), m_page(new PlaybackWidget), m_content(new QWidget), m_outer(new QVBoxLayout(this)),
      m_alarmBar(new BottomWidget(this)), m_icon(new QLabel(this)), m_title(new QLabel(this)),
      m_returnButton(new PushButton(this)), m_maxButton(new PushButton(this)), m_closeButton(new PushButton(this))
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_content->setStyleSheet(QStringLiteral("QWidget{ background:#dededf; }"));
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    contentLayout->addWidget(m_page);
    m_outer->setSpacing(0);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->addWidget(m_content);
    m_alarmBar->hide();

    m_icon->setGeometry(5, 5, 30, 30);
    m_icon->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-playback"))
                          .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_icon->hide();
    m_title->setGeometry(50, 5, 110, 35);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_title->hide();
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    m_returnButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/returntowidget")
                                             : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton})
        button->hide();
    translateLanguage();

    connect(m_closeButton, &QPushButton::clicked, this, &QueryRecordWidget::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &QueryRecordWidget::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &QueryRecordWidget::returnToParentSlot);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &QueryRecordWidget::onSlotChangedSkin);
}

void QueryRecordWidget::translateLanguage()
{
    m_title->setText(tr("Playback"));
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
}

void QueryRecordWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    DropShadowWidget::changeEvent(event);
}

bool QueryRecordWidget::hasAlarmBar() const
{
    return m_outer->indexOf(m_alarmBar) >= 0;
}

void QueryRecordWidget::setDragoutMode()
{
    m_dragout = true;
    updateModeLayout();
    m_page->setDragoutFlag(true);
}

void QueryRecordWidget::setEmbeddedMode()
{
    m_dragout = false;
    updateModeLayout();
    m_page->setDragoutFlag(false);
}

void QueryRecordWidget::closePlayback(bool stopAll)
{
    m_page->closePlayback(stopAll);
}

void QueryRecordWidget::setScreenUpdatesEnabled(bool enabled)
{
    m_page->setWndUpdatesEnabled(enabled);
}

void QueryRecordWidget::queryrecordSlot()
{
    setScreenUpdatesEnabled(true);
}

void QueryRecordWidget::updateModeLayout()
{
    m_icon->setVisible(m_dragout);
    m_title->setVisible(m_dragout);
    if (!m_dragout) {
        m_outer->setContentsMargins(0, 0, 0, 0);
        if (hasAlarmBar()) {
            m_outer->removeWidget(m_alarmBar);
            m_alarmBar->hide();
        }
        for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton})
            button->hide();
        return;
    }
    // A dragged-out window that is not full screen keeps its one size.
    if (!m_fullScreen && size() != QSize(DragoutWidth, DragoutHeight))
        resize(DragoutWidth, DragoutHeight);
    m_outer->setContentsMargins(0, TitleStripHeight, 0, 0);
    if (!hasAlarmBar()) {
        m_outer->addWidget(m_alarmBar);
        m_alarmBar->show();
    }
    int x = width() - m_closeButton->width();
    m_closeButton->move(x, 0);
    x -= m_maxButton->width();
    m_maxButton->move(x, 0);
    x -= m_returnButton->width();
    m_returnButton->move(x, 0);
    for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton}) {
        button->show();
        button->raise();
    }
}

void QueryRecordWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

void QueryRecordWidget::resetMaxButton()
{
    m_fullScreen = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
}

void QueryRecordWidget::minAndMaxClicked()
{
    setScreenUpdatesEnabled(false);
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen) {
        m_fullScreen = false;
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        showNormal();
    } else {
        m_fullScreen = true;
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
    }
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    QTimer::singleShot(kRedrawDelayMs, this, &QueryRecordWidget::queryrecordSlot);
}

void QueryRecordWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow();
}

void QueryRecordWidget::returnToParentSlot()
{
    resetMaxButton();
    emit returnToWidget();
}

void QueryRecordWidget::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    if (m_dragout)
        updateModeLayout();
    update();
}

void QueryRecordWidget::paintEvent(QPaintEvent *)
{
    if (!m_dragout)
        return;
    QPainter painter(this);
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(QRect(0, 0, width() - 1, TitleStripHeight - 1));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void QueryRecordWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Embedded or full screen, the window stays put.
    if (!m_dragout || m_fullScreen)
        return;
    DropShadowWidget::mouseMoveEvent(event);
}
