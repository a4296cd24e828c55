#pragma once
// The home page: the dashboard above a bottom status bar. It passes their
// signals on under the same names, so the main window connects to one object.

#include <QWidget>

class BottomWidget;
class ContentWidget;

class HomeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HomeWidget(QWidget *parent = nullptr);
    ~HomeWidget() override;

    ContentWidget *dashboard() const { return m_dashboard; }
    BottomWidget *bottomBar() const { return m_bottomBar; }

signals:
    void showRealMonitorDlg();
    void showEventCenterDlg();
    void showRecordPlaybackDlg();
    void showEventDealwithDlg();
    void showPlanningConfigDlg();
    void showResourseConfigDlg();
    void showVistorDlg();
    void showProfileDlg();
    void showUserManageDlg();
    void showBasicSetupDlg();
    void showFileSetupDlg();
    void showVersionSetupDlg();
    void onClickedTotal();
    void onClickedAlarm();
    void onClickedImportant();
    void onClickedNormal();
    void onClickedNotice();
    void onClickedShutPopup();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContentWidget *m_dashboard = nullptr;
    BottomWidget *m_bottomBar = nullptr;
};
