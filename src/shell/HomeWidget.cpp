/*
 * Stacks two widgets in one page and relays their signals. The constructor does all the work: it
 * builds an outer layout holding a padded centre area and the bottom bar, then connects each child
 * signal straight to a signal of this class. No state is kept beyond the two child pointers, whose
 * widgets Qt's parent ownership deletes.
 */
#include "shell/HomeWidget.h"

#include "shell/BottomWidget.h"
#include "shell/ContentWidget.h"

#include <QVBoxLayout>

HomeWidget::HomeWidget(QWidget *parent) : QWidget(parent)
{
    resize(1024, 670);
    // The Dialog flag makes this a top-level window even when a parent is given.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto *mainLayout = new QVBoxLayout;
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("center_widget"));
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setSpacing(0);
    // The margin leaves the dashboard 1014 of the 1024 pixels in width at the initial size.
    centreLayout->setContentsMargins(5, 5, 5, 5);

    m_dashboard = new ContentWidget(this);
    m_dashboard->setObjectName(QStringLiteral("content_widget"));
    m_bottomBar = new BottomWidget(this);

    // Adding it to this layout makes the dashboard a child of the centre widget, although it was
    // created with the page as its parent.
    centreLayout->addWidget(m_dashboard);
    mainLayout->addWidget(centre);
    // Stretch 0 and the bottom alignment hold the bar to its preferred height, while the expanding
    // centre takes the rest.
    mainLayout->addWidget(m_bottomBar, 0, Qt::AlignBottom);
    setLayout(mainLayout);

    // Signals are joined to signals, so no slots are needed in between. A new signal of the
    // dashboard or the bar needs a line here before listeners of this page can receive it.
    connect(m_dashboard, &ContentWidget::showRealMonitorDlg, this, &HomeWidget::showRealMonitorDlg);
    connect(m_dashboard, &ContentWidget::showEventCenterDlg, this, &HomeWidget::showEventCenterDlg);
    connect(m_dashboard, &ContentWidget::showRecordPlaybackDlg, this, &HomeWidget::showRecordPlaybackDlg);
    connect(m_dashboard, &ContentWidget::showEventDealwithDlg, this, &HomeWidget::showEventDealwithDlg);
    connect(m_dashboard, &ContentWidget::showPlanningConfigDlg, this, &HomeWidget::showPlanningConfigDlg);
    connect(m_dashboard, &ContentWidget::showResourseConfigDlg, this, &HomeWidget::showResourseConfigDlg);
    connect(m_dashboard, &ContentWidget::showVistorDlg, this, &HomeWidget::showVistorDlg);
    connect(m_dashboard, &ContentWidget::showProfileDlg, this, &HomeWidget::showProfileDlg);
    connect(m_dashboard, &ContentWidget::showUserManageDlg, this, &HomeWidget::showUserManageDlg);
    connect(m_dashboard, &ContentWidget::showBasicSetupDlg, this, &HomeWidget::showBasicSetupDlg);
    connect(m_dashboard, &ContentWidget::showFileSetupDlg, this, &HomeWidget::showFileSetupDlg);
    connect(m_dashboard, &ContentWidget::showVersionSetupDlg, this, &HomeWidget::showVersionSetupDlg);
    connect(m_bottomBar, &BottomWidget::onClickedTotal, this, &HomeWidget::onClickedTotal);
    connect(m_bottomBar, &BottomWidget::onClickedAlarm, this, &HomeWidget::onClickedAlarm);
    connect(m_bottomBar, &BottomWidget::onClickedImportant, this, &HomeWidget::onClickedImportant);
    connect(m_bottomBar, &BottomWidget::onClickedNormal, this, &HomeWidget::onClickedNormal);
    connect(m_bottomBar, &BottomWidget::onClickedNotice, this, &HomeWidget::onClickedNotice);
    // onClickedShutPopup stays unconnected here: the popup switch already goes
    // through the delivery centre to every bar.
}

HomeWidget::~HomeWidget() = default;

void HomeWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
