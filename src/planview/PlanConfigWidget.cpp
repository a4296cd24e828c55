#include "planview/PlanConfigWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "planview/PlanViewRules.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewWidget.h"
#include "shell/PushButton.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kRedrawDelayMs = 300;
enum Page { EditorPage = 0, TablePage = 1, ListPage = 2 };
} // namespace

PlanConfigWidget::PlanConfigWidget(QWidget *parent) : DropShadowWidget(parent)
{
    setMinimumSize(352, 288);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(30, 30);
    m_iconLabel->move(5, 5);
    m_iconLabel->setPixmap(QPixmap(QStringLiteral(":/toolWidget/yuan-doc")).scaled(30, 30));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_titleLabel->setFixedSize(110, 35);
    m_titleLabel->move(50, 5);
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    m_returnButton = new PushButton(this);
    m_returnButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/returntowidget")
                                             : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton = new PushButton(this);
    m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    m_closeButton = new PushButton(this);
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton})
        button->hide();

    m_bar = new PlanConfigCtrlBar(this);
    m_editor = new PlanViewSetWidget(this);
    m_editor->setGridType();
    m_tiles = new PlanViewWidget(this);
    m_table = new PlanConfigTable(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_editor);
    m_pages->addWidget(m_table);
    m_pages->addWidget(m_tiles);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 5, 0, 0);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_pages);
    m_pages->setCurrentIndex(ListPage);

    connect(m_bar, &PlanConfigCtrlBar::planViewClicked, this, &PlanConfigWidget::showPlanView, Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::planEventClicked, this, &PlanConfigWidget::showPlanEvent,
            Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::delAllPlan, this, &PlanConfigWidget::delAllPlanSlot, Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::addNewPlan, this, &PlanConfigWidget::addNewPlanSlot, Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::addNewPlanViewSignal, this, &PlanConfigWidget::savePlanViewSlot,
            Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::modifyPlanviewSuccessSignal, this,
            &PlanConfigWidget::modifyPlanviewSuccessSlot, Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::cancel, this, &PlanConfigWidget::cancelPlanViewSlot, Qt::QueuedConnection);
    connect(m_tiles, &PlanViewWidget::addNewPlanView, this, &PlanConfigWidget::addNewPlanViewSlot);
    connect(m_tiles, &PlanViewWidget::modifyPlanViewSignal, this, &PlanConfigWidget::showModifyPlanViewSlot,
            Qt::QueuedConnection);
    connect(m_maxButton, &QPushButton::clicked, this, &PlanConfigWidget::minAndMaxClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &PlanConfigWidget::closeClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &PlanConfigWidget::returnToParentSlot);
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &PlanConfigWidget::ReceiveNoticeSlot);
    // Channels leave an open edit when their device goes or the model rebuilds them.
    connect(bridge, &CCommon::signalDeleteDevice, this, &PlanConfigWidget::deviceDeleted);
    connect(bridge, &CCommon::deviceTableChanged, m_editor, &PlanViewSetWidget::removeMissingChannels,
            Qt::QueuedConnection);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &PlanConfigWidget::onSlotChangedSkin);
    connect(this, &PlanConfigWidget::signalDoneNavigation, m_bar, &PlanConfigCtrlBar::planEventSlot);
    connect(m_table, &PlanConfigTable::signalModify, m_bar, &PlanConfigCtrlBar::addNewPlanSlot);
    changeEvent(nullptr);
}

PlanConfigWidget::~PlanConfigWidget() = default;

void PlanConfigWidget::setQuestion(std::function<int(const QString &, const QString &)> ask)
{
    m_ask = std::move(ask);
}

// ---- Modes and title strip

void PlanConfigWidget::setDragoutMode()
{
    m_dragout = true;
    updateModeLayout();
    update();
}

void PlanConfigWidget::setEmbeddedMode()
{
    m_dragout = false;
    updateModeLayout();
    update();
}

void PlanConfigWidget::updateModeLayout()
{
    if (!m_dragout) {
        m_layout->setContentsMargins(5, 5, 5, 5);
        for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton})
            button->hide();
        return;
    }
    m_layout->setContentsMargins(5, 45, 5, 5);
    const int close = m_closeButton->width();
    const int max = m_maxButton->width();
    m_closeButton->move(width() - close, 0);
    m_maxButton->move(width() - close - max, 0);
    m_returnButton->move(width() - close - max - m_returnButton->width(), 0);
    for (PushButton *button : {m_returnButton, m_maxButton, m_closeButton})
        button->show();
}

void PlanConfigWidget::setScreenUpdatesEnabled(bool on) { m_editor->setScreenUpdatesEnabled(on); }
void PlanConfigWidget::resetPlanViewEditor() { m_editor->resetEditor(); }
void PlanConfigWidget::cancelEdits()
{
    if (m_wizard) {
        discardWizard();
        EventPlanManage::ClearCurrentData();
        EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    }
    if (!m_editor->isIdle())
        m_editor->resetEditor();
    m_pages->setCurrentIndex(ListPage);
    m_bar->planViewSlot();
}

void PlanConfigWidget::refreshCurrentPage() { m_pages->setCurrentIndex(m_pages->currentIndex()); }

void PlanConfigWidget::resetMaxButton()
{
    m_maximized = false;
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    m_maxButton->setToolTip(tr("Max"));
}

void PlanConfigWidget::minAndMaxClicked()
{
    setScreenUpdatesEnabled(false);
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_maximized) {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
        m_maxButton->setToolTip(tr("Max"));
        showNormal();
        m_maximized = false;
    } else {
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
        m_maxButton->setToolTip(tr("Normal"));
        showFullScreen();
        m_maximized = true;
    }
    QTimer::singleShot(kRedrawDelayMs, this, &PlanConfigWidget::planconfigSlot);
}

void PlanConfigWidget::closeClicked()
{
    resetMaxButton();
    m_closeButton->resetState();
    emit closeWindow();
}

void PlanConfigWidget::returnToParentSlot()
{
    resetMaxButton();
    emit returnToWidget();
}

void PlanConfigWidget::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    update();
}

// ---- Event-plan pages

void PlanConfigWidget::createWizard()
{
    if (m_wizard)
        return;
    // Owned by the page stack once added; deleted when discarded.
    m_wizard = new PlanEvent;
    m_pages->addWidget(m_wizard);
    connect(m_wizard, &PlanEvent::cancelNavigation, this, &PlanConfigWidget::cancelNavigationSlot);
    connect(m_wizard, &PlanEvent::finishNavigation, this, &PlanConfigWidget::finishNavigationSlot);
}

void PlanConfigWidget::discardWizard()
{
    if (!m_wizard)
        return;
    CCommon::Instance()->setPlanEditing(false);
    m_pages->removeWidget(m_wizard);
    m_wizard->deleteLater();
    m_wizard = nullptr;
}

void PlanConfigWidget::addNewPlanSlot()
{
    CCommon::Instance()->setPlanEditing(true);
    createWizard();
    m_pages->setCurrentWidget(m_wizard);
}

void PlanConfigWidget::cancelNavigationSlot()
{
    emit signalDoneNavigation();
    discardWizard();
    EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::finishNavigationSlot()
{
    emit signalDoneNavigation();
    discardWizard();
    m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::showPlanEvent()
{
    if (CCommon::Instance()->isPlanEditing() && m_wizard)
        m_pages->setCurrentWidget(m_wizard);
    else
        m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::delAllPlanSlot() { m_table->deleteSelectedPlans(); }

// ---- View-plan pages

void PlanConfigWidget::showPlanView()
{
    if (m_wizard) {
        // An open wizard is only thrown away when the operator says so.
        const QString title = tr("Plan Config");
        const QString text = tr("Discard the alarm plan being edited?");
        const int answer = m_ask ? m_ask(title, text)
                                 : YMessageBox::showMessage(this, title, text, YMessageBox::Yes | YMessageBox::No);
        if (answer != YMessageBox::Yes) {
            m_bar->planEventSlot();
            return;
        }
        discardWizard();
    }
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    m_table->uncheckHeader();
    if (m_editor->isIdle()) {
        m_pages->setCurrentIndex(ListPage);
        return;
    }
    if (CCommon::Instance()->getPlanViewEditId() != -1) {
        setScreenUpdatesEnabled(false);
        QTimer::singleShot(kRedrawDelayMs, this, &PlanConfigWidget::planViewSetWidgetUpdateSlot);
    }
    m_pages->setCurrentIndex(EditorPage);
}

void PlanConfigWidget::addNewPlanViewSlot()
{
    CCommon *bridge = CCommon::Instance();
    bridge->setPlanViewEditing(true);
    m_editor->setTourMode();
    m_editor->setIdle(false);
    m_editor->show();
    m_pages->setCurrentIndex(EditorPage);
    const int id = bridge->getMaxPlanViewId() + 1;
    m_editor->setPlanName(PlanViewRules::offeredName(tr("View Plan_"), id - 1));
    bridge->loadPlanViewEdit(id, 2);
}

void PlanConfigWidget::showModifyPlanViewSlot(int planviewId)
{
    CCommon *bridge = CCommon::Instance();
    bridge->setPlanViewEditing(true);
    PLANVIEW plan;
    QList<CHANNELBIND> rows;
    PlanViewDatabase store;
    store.connectSqlite();
    store.getPlanView(&plan, planviewId);
    store.getChannelBind(planviewId, rows);
    store.disconnectSqlite();
    m_editor->setIdle(false);
    m_editor->setMemoText(plan.demo);
    m_editor->setPlanName(plan.name);
    m_editor->splitGrid(plan.wndNum);
    m_editor->setTableRows(plan.wndNum);
    QMap<int, QList<CHANNELBIND>> tableBinds;
    QMap<int, QList<PLAYDATA>> gridBinds;
    for (const CHANNELBIND &row : qAsConst(rows)) {
        tableBinds[row.wndIndex].append(row);
        PLAYDATA play;
        play.channelId = row.channelId;
        play.stream = row.frameType;
        play.waynum = row.waynum;
        play.deviceId = QString::number(row.deviceId);
        play.wndIndex = row.wndIndex;
        gridBinds[row.wndIndex].append(play);
    }
    m_editor->setTourMode();
    m_editor->setLoadedName(plan.name);
    m_editor->setTableBinds(tableBinds);
    m_editor->setGridBinds(gridBinds);
    m_editor->show();
    m_pages->setCurrentIndex(EditorPage);
    m_editor->setModifyMode(true);
    m_editor->setEditId(planviewId);
    bridge->loadPlanViewEdit(planviewId, 1);
}

void PlanConfigWidget::savePlanViewSlot(int planviewId)
{
    m_tiles->addPlanViewSuccessSlot(planviewId);
    m_pages->setCurrentIndex(ListPage);
}

void PlanConfigWidget::modifyPlanviewSuccessSlot(int planviewId)
{
    m_tiles->refreshTile(planviewId);
    m_pages->setCurrentIndex(ListPage);
}

void PlanConfigWidget::cancelPlanViewSlot()
{
    m_pages->setCurrentIndex(ListPage);
    m_bar->planViewSlot();
}

void PlanConfigWidget::ReceiveNoticeSlot(void *p)
{
    // A 402 reply alone removes nothing: the device is still there. Its channels
    // leave an open edit only when the device is deleted (deviceDeleted) or the
    // model no longer has them (removeMissingChannels).
    Q_UNUSED(p);
}

void PlanConfigWidget::deviceDeleted(int deviceId)
{
    CCommon::Instance()->removeDeviceFromPlanViewEdit(deviceId);
    m_editor->removeDeviceBinds(deviceId);
}

// ---- Painting and mouse

void PlanConfigWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#dde0e0")));
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)), Qt::white);
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        painter.setPen(QPen(theme->getColor(), 1, Qt::SolidLine));
        painter.setBrush(theme->getColor());
        painter.drawRect(0, 0, width() - 1, 39);
        painter.fillRect(0, 40, width(), 5, QColor(QStringLiteral("#dde0e0")));
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void PlanConfigWidget::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

void PlanConfigWidget::mousePressEvent(QMouseEvent *event) { DropShadowWidget::mousePressEvent(event); }

void PlanConfigWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragout && !m_maximized)
        DropShadowWidget::mouseMoveEvent(event);
}

void PlanConfigWidget::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange) {
        m_titleLabel->setText(tr("Plan Config"));
        m_returnButton->setToolTip(tr("Return"));
        m_maxButton->setToolTip(m_maximized ? tr("Normal") : tr("Max"));
        m_closeButton->setToolTip(tr("Close"));
    }
    if (event)
        DropShadowWidget::changeEvent(event);
}
