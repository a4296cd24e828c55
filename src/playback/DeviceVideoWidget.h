#pragma once
// The "device" side panel of the playback page: channels ticked in the
// organisation tree, or one view plan of the view tree, a span, and under
// "Senior Search" a record type or an ATM card. "Search" checks the input and
// hands on a RecordSearchCond (or the view plan's key); "Cut" and "Down" serve
// the cut span and the download window, which the panel owns.

#include "playback/SearchPanelChecks.h"
#include "records/SharedRecords.h"

#include <QDateTime>
#include <QVariant>
#include <QWidget>

class ContentTitleWidget;
class GroupPosTree;
class HCalendarWidget;
class PushButton;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SearchSpanRows;
class VideoDownloadWidget;
class ViewWidget;

class DeviceVideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeviceVideoWidget(QWidget *parent = nullptr);
    ~DeviceVideoWidget() override;

    // 0 with the condition in out, or -1 after a message (out unchanged).
    int getSearchCondition(QVariant &out);
    // The same without a message box or focus change, for refreshes that run unattended.
    int searchConditionQuietly(QVariant &out) const;
    void resetCondition();
    void hideCalendar();
    void newDownloadTask(TaskDownInfo &task);

    // 0 organisation tree, 1 view tree.
    int searchMode() const { return m_searchMode; }
    GroupPosTree *orgTree() const { return m_orgTree; }
    ViewWidget *viewTree() const { return m_viewTree; }
    ContentTitleWidget *orgTitle() const { return m_orgTitle; }
    ContentTitleWidget *viewTitle() const { return m_viewTitle; }
    ContentTitleWidget *advanceTitle() const { return m_advanceTitle; }
    QWidget *advancedArea() const { return m_advanced; }
    QDateTimeEdit *beginEdit() const;
    QDateTimeEdit *endEdit() const;
    QRadioButton *eventOption() const { return m_eventOption; }
    QRadioButton *atmOption() const { return m_atmOption; }
    QComboBox *recordTypeList() const { return m_recordTypes; }
    QLineEdit *cardEdit() const { return m_card; }
    QPushButton *searchButton() const { return m_search; }
    PushButton *cutButton() const { return m_cut; }
    PushButton *downButton() const { return m_down; }
    HCalendarWidget *calendar() const { return m_calendar; }
    VideoDownloadWidget *downloadWidget() const { return m_download; }

signals:
    void onSignalSearchRecord(QVariant cond);
    void onSignalCutRecord();
    void onSignalDownRecord();
    void signalDeviceOffline(int devId);
    void signalResetTimelineHistory();
    void planviewDoubleClicked(QString key);
    void currentSelectPlanviewId(int id);
    // A view plan was stored with that many windows.
    void addPlanViewSuccess(int viewId, int wndNum);

public slots:
    void onClickSearchRecord();
    void onClickCutRecord();
    void onClickDownRecord();
    void onClickResetRule();
    void popCalenderStart();
    void popCalenderStop();
    void selectCurrentCalender(QDateTime date);
    void ExpandOrgTree();
    void CollapseOrgTree();
    void ExpandViewList();
    void CollapseViewList();
    void ExpandAdvanceCondition();
    void CollapseAdvanceCondition();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTrees();
    QWidget *buildTimes();
    QWidget *buildConditions();
    void retranslate();
    void showOrgTree(bool org);
    SearchPanelChecks::DeviceCondition conditionInput() const;
    void refuse(const SearchPanelChecks::Result &result);

    int m_searchMode = 0;
    QWidget *m_sections[3] = {};
    ContentTitleWidget *m_orgTitle = nullptr;
    GroupPosTree *m_orgTree = nullptr;
    ContentTitleWidget *m_viewTitle = nullptr;
    ViewWidget *m_viewTree = nullptr;
    SearchSpanRows *m_span = nullptr;
    ContentTitleWidget *m_advanceTitle = nullptr;
    QWidget *m_advanced = nullptr;
    QRadioButton *m_eventOption = nullptr;
    QComboBox *m_recordTypes = nullptr;
    QRadioButton *m_atmOption = nullptr;
    QLabel *m_cardLabel = nullptr;
    QLineEdit *m_card = nullptr;
    QLabel *m_cashLabel = nullptr;
    QLineEdit *m_cash = nullptr;
    QRadioButton *m_intelliOption = nullptr;
    QLabel *m_intelliLabel = nullptr;
    QComboBox *m_intelliRules = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_search = nullptr;
    PushButton *m_cut = nullptr;
    PushButton *m_down = nullptr;
    HCalendarWidget *m_calendar = nullptr;
    VideoDownloadWidget *m_download = nullptr;
};
