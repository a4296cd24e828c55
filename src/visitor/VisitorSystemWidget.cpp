#include "visitor/VisitorSystemWidget.h"

#include "shell/BottomWidget.h"
#include "shell/PushButton.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorRegisterWidget.h"
#include "widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char *const kSelectedTab = "background-color:white;color:#32b431;border-top-style:solid;border-top-width:2px;"
                                 "border-top-color:#32b431;";
const char *const kOtherTab = "background-color:#f1f8fb;color:#323535;border-style:hidden;border-bottom-style:solid;"
                              "border-bottom-width:1px;;border-bottom-color:lightgray;";

} // namespace

// ---- VisitorCtrlBar

VisitorCtrlBar::VisitorCtrlBar(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedHeight(35);
    resize(500, 30);
    setStyleSheet(QStringLiteral("QWidget{ background-color:white;border:none; }"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_registerButton = new QPushButton(tr("Access registration"));
    m_recordButton = new QPushButton(tr("Access record"));
    for (QPushButton *button : {m_registerButton, m_recordButton}) {
        button->setFixedSize(120, 35);
        button->setFont(font);
    }
    m_registerButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_recordButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_registerButton);
    layout->addWidget(m_recordButton);
    layout->addStretch();
    connect(m_registerButton, &QPushButton::clicked, this, &VisitorCtrlBar::showRegisterInOutPage);
    connect(m_recordButton, &QPushButton::clicked, this, &VisitorCtrlBar::showRecordInOutPage);
}

void VisitorCtrlBar::showRegisterInOutPage()
{
    m_registerButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_recordButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    emit showRegisterInOutPageSignal();
}

void VisitorCtrlBar::showRecordInOutPage()
{
    m_recordButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_registerButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    emit showRecordInOutPageSignal();
}

void VisitorCtrlBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(QColor(241, 248, 251));
    painter.setBrush(QColor(241, 248, 251));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// ---- VisitorSystemWidget

VisitorSystemWidget::VisitorSystemWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setMinimumSize(352, 288);
    m_ctrlBar = new VisitorCtrlBar;
    m_queryPage = new VisitorLogingQueryWidget;
    m_registerPage = new VisitorRegisterWidget;
    m_pages = new QStackedWidget;
    m_pages->setContentsMargins(5, 0, 5, 0);
    m_pages->addWidget(m_registerPage);
    m_pages->addWidget(m_queryPage);
    m_bottomBar = new BottomWidget;
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(5, 5, 5, 5);
    m_layout->addWidget(m_ctrlBar);
    m_layout->addWidget(m_pages);
    m_layout->addWidget(m_bottomBar);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(5, 5, 30, 30);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan_vistor")).scaled(30, 30));
    m_titleLabel = new QLabel(tr("Visitor"), this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_titleLabel->setGeometry(50, 5, 110, 35);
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
    for (QWidget *frame : {static_cast<QWidget *>(m_closeButton), static_cast<QWidget *>(m_maxButton),
                           static_cast<QWidget *>(m_returnButton), static_cast<QWidget *>(m_iconLabel),
                           static_cast<QWidget *>(m_titleLabel)})
        frame->hide();
    initConnections();
}

void VisitorSystemWidget::initConnections()
{
    connect(m_pages, &QStackedWidget::currentChanged, this, &VisitorSystemWidget::changeCurrentTimeSlot);
    connect(m_maxButton, &QPushButton::clicked, this, &VisitorSystemWidget::minAndMaxClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &VisitorSystemWidget::closeClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &VisitorSystemWidget::returnToParentSlot);
    connect(m_ctrlBar, &VisitorCtrlBar::showRecordInOutPageSignal, this,
            &VisitorSystemWidget::showRecordInOutPageSlot);
    connect(m_ctrlBar, &VisitorCtrlBar::showRegisterInOutPageSignal, this,
            &VisitorSystemWidget::showRegisterInOutPageSlot);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &VisitorSystemWidget::onSlotChangedSkin);
}

void VisitorSystemWidget::showRecordInOutPageSlot()
{
    m_pages->setCurrentIndex(1);
}

void VisitorSystemWidget::showRegisterInOutPageSlot()
{
    m_pages->setCurrentIndex(0);
}

void VisitorSystemWidget::changeCurrentTimeSlot(int index)
{
    if (index == 1)
        m_queryPage->resetStopTime();
}

void VisitorSystemWidget::setWindowMode(bool windowMode)
{
    m_windowMode = windowMode;
    placeFrame();
}

void VisitorSystemWidget::placeFrame()
{
    const QList<QWidget *> frame{m_returnButton, m_maxButton, m_closeButton, m_iconLabel, m_titleLabel};
    if (!m_windowMode) {
        m_layout->setContentsMargins(5, 5, 5, 5);
        for (QWidget *widget : frame)
            widget->hide();
        return;
    }
    m_layout->setContentsMargins(5, 45, 5, 5);
    const int closeX = width() - m_closeButton->width();
    m_closeButton->move(closeX, 0);
    m_maxButton->move(closeX - m_maxButton->width(), 0);
    m_returnButton->move(m_maxButton->x() - m_returnButton->width(), 0);
    for (QWidget *widget : frame)
        widget->show();
}

void VisitorSystemWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFrame();
}

void VisitorSystemWidget::minAndMaxClicked()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_maximised) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        showNormal();
        m_maximised = false;
    } else {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
        m_maximised = true;
    }
    m_maxButton->resetState();
}

void VisitorSystemWidget::closeClicked()
{
    m_maximised = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_closeButton->resetState();
    emit closeWindow();
}

void VisitorSystemWidget::returnToParentSlot()
{
    m_maximised = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
    m_returnButton->resetState();
    emit returnToWidget();
}

void VisitorSystemWidget::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
}

void VisitorSystemWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#dde0e0")));
    painter.fillRect(rect().adjusted(5, 5, -5, -5), Qt::white);
    if (!m_windowMode)
        return;
    if (Theme::instance()->isDefaultSkin()) {
        painter.setPen(QColor(7, 130, 237));
        painter.setBrush(QColor(7, 130, 237));
        painter.drawRect(0, 0, width() - 1, 39);
        painter.fillRect(QRect(0, 40, width(), 5), QColor(QStringLiteral("#dde0e0")));
    } else {
        const QPixmap skin = Theme::instance()->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void VisitorSystemWidget::mousePressEvent(QMouseEvent *event)
{
    if (!m_maximised && event->button() == Qt::LeftButton) {
        m_windowPos = pos();
        m_pressPos = event->globalPos();
        m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void VisitorSystemWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_maximised && m_dragging && m_windowMode)
        move(m_windowPos + event->globalPos() - m_pressPos);
    QWidget::mouseMoveEvent(event);
}

void VisitorSystemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
