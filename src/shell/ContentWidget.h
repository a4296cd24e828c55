#pragma once
// The home dashboard: a "Business" panel of large tiles (one per work area), a
// "Statistics" panel with the alarm chart for today, this week or this month,
// and a "Toolkit" panel of small tiles for the administrative pages. A tile
// only reports its click; the main window opens the page.

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>

class BarChart;
class QComboBox;
class QLabel;
class QSplitter;
class QTimer;
class SkinButtonWidget;
class SkinToolButton;

class ContentWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRefreshIntervalMs = 300000;

    explicit ContentWidget(QWidget *parent = nullptr);
    ~ContentWidget() override;

    enum BusinessTile { MonitorTile, EventTile, PlaybackTile, HandleTile, PlanningTile, ResourceTile, VisitorsTile,
                        ProfileTile, BusinessTileCount };
    enum ToolkitTile { UserTile, BasicTile, FileTile, VersionTile, ToolkitTileCount };

    SkinButtonWidget *businessTile(BusinessTile tile) const { return m_businessTiles[tile]; }
    SkinToolButton *toolkitTile(ToolkitTile tile) const { return m_toolkitTiles[tile]; }
    QComboBox *rangeSelector() const { return m_rangeSelector; }
    BarChart *chart() const { return m_chart; }
    QTimer *refreshTimer() const { return m_timer; }
    // What "today" is for the ranges (the local date unless a test says otherwise).
    void setTodaySource(std::function<QDate()> today) { m_today = std::move(today); }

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

public slots:
    void translateLanguage();
    void onSlotShowStatistic(const QString &text);
    void onSlotShowHistogram(const QString &tmStart, const QString &tmEnd);
    void onSlotTimerEvent();
    void onSlotInitSkin(bool bDefault = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *createTitleStrip(QLabel *&label, QWidget *parent);
    QWidget *createBusinessPanel();
    QWidget *createStatisticsPanel();
    QWidget *createToolkitPanel();
    void applyTextLook(bool bDefault);

    SkinButtonWidget *m_businessTiles[BusinessTileCount] = {};
    SkinToolButton *m_toolkitTiles[ToolkitTileCount] = {};
    QComboBox *m_rangeSelector = nullptr;
    BarChart *m_chart = nullptr;
    QTimer *m_timer = nullptr;
    QLabel *m_businessTitle = nullptr;
    QLabel *m_statisticsTitle = nullptr;
    QLabel *m_toolkitTitle = nullptr;
    QWidget *m_businessStrip = nullptr;
    QWidget *m_businessArea = nullptr;
    QWidget *m_businessPanel = nullptr;
    QWidget *m_statisticsStrip = nullptr;
    QWidget *m_statisticsContent = nullptr;
    QWidget *m_statisticsPanel = nullptr;
    QWidget *m_toolkitStrip = nullptr;
    QWidget *m_toolkitList = nullptr;
    QWidget *m_toolkitPanel = nullptr;
    QWidget *m_separator = nullptr;
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
    QSplitter *m_horizontalSplitter = nullptr;
    QSplitter *m_verticalSplitter = nullptr;
    std::function<QDate()> m_today;
};
